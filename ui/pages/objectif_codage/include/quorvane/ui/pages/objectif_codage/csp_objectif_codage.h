#pragma once
// The symbology choice page (page 0): one catalogue row at a time, chosen through the coding
// choice menu or the arrows; the row shown becomes the current coding when it is validated.
#include "quorvane/ui/pages/objectif_codage/catalogue_codages.h"
#include "quorvane/ui/window/classe_page.h"
#include "quorvane/ui/window/pages.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace ui {
class label_lien;
}

class csp_objectif_codage : public ui::classe_page, public ui::interface_page {
    Q_OBJECT
public:
    explicit csp_objectif_codage(QWidget* parent = nullptr);
    QWidget* widget() override { return this; }

    void maj_depuis(ui::genre_maj genre) override;
    bool teste_valide_saisie(bool silencieux) override;
    void activer_interface(bool b);

    // Pops the coding choice menu at a screen point (the top-left corner is 4 pixels lower).
    void menu_codage(int x, int y);
    // Applies a menu choice: shows the entry the chosen item designates; nothing otherwise.
    void applique_choix(const objectif_codage::element_menu& choisi);

    int64_t indice_codage = 0;

    // Seams: the menu pop-up (returns the chosen item, or nothing when dismissed), the page
    // switch of the main window, the web page opening.
    std::function<std::optional<objectif_codage::element_menu>(const objectif_codage::element_menu&, QPoint)>
        choix_menu;
    std::function<void(int64_t page, int64_t origine)> montrer_page;
    std::function<void(const QString& chemin)> ouvre_web;

    QLabel* label_titre;
    QPushButton* bt_codage;
    QLineEdit* tf_codage;
    // The two arrows, in one control (one self-learning step).
    QWidget* bt_surf;
    QToolButton* bt_surf_haut;
    QToolButton* bt_surf_bas;
    ui::label_lien* lien_objectif_options;
    QLabel* image_exemple;
    QLabel* label_legende;
    QPlainTextEdit* ta_usage;
    QPlainTextEdit* ta_contenu;
    ui::label_lien* lien_web;
    QPushButton* bt_aide;

    void bt_surf_Up();
    void bt_surf_Down();

    // The self-learning texts (also the contextual help).
    static QString texte_formation_page();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void init_formation_page(QString& texte, QString& url) override;
    void init_formation_controles() override;

private:
    void affiche_ligne();
};

namespace objectif_codage {
// Registers the page with the main window's page registry.
void inscrit_page();
}

#pragma once
// The server documentation window: four pages of text explaining the server function, paged by
// two arrows, with a link to the matching section of the online documentation. One instance for
// the run, made hidden on first use; closing only hides it. Pages 1 to 3 keep the server
// settings page's self-learning step in step with the page shown.
#include <QMainWindow>
#include <QList>
#include <functional>
#include <optional>

#include "quorvane/ui/server/fenetres/commun.h"

class QLabel;
class QPlainTextEdit;

namespace ui {
class fleche_droite;
class fleche_gauche;
class label_lien;
}

namespace ui_serveur {

class w_serveur_documentation : public QMainWindow {
    Q_OBJECT
public:
    static w_serveur_documentation& instance();
    static bool existe();
    static void detruit();

    // Who asks for a page: a link of the settings page, or the window's own arrows.
    enum class origine_page { lien, bouton };
    // Shows page 1 to 4.
    void montre(int64_t page, origine_page origine);

    struct page_doc {
        QString titre;
        QString texte;
        QString ancre;
    };
    // The four pages (page 3 without the self-learning sentence).
    static const QList<page_doc>& pages();
    static QString phrase_formation();

    // The text area's contextual menu: each row with the command it runs (none for the
    // separator), and what the commands do.
    enum class commande_doc { copier, tout_selectionner };
    struct ligne_contextuelle {
        ligne_menu ligne;
        std::optional<commande_doc> commande;
    };
    QList<ligne_contextuelle> menu_contextuel() const;
    void action_menu_contextuel(commande_doc commande);

    int64_t numero_courant = 0;
    bool positionnee = false;
    bool minimisee = false;
    int x = 0, y = 0, w = 0, h = 0;

    QLabel* label_titre = nullptr;
    QPlainTextEdit* ta_texte = nullptr;
    ui::fleche_gauche* bt_moins = nullptr;
    ui::fleche_droite* bt_plus = nullptr;
    ui::label_lien* lien_serveur_documentation = nullptr;

    // The server settings page's self-learning step (the page installs it).
    static inline std::function<void(int64_t)> maj_w_formation;
    // The pointer's screen position (tests set it).
    static inline std::function<QPoint()> position_souris;

    // Before a show: over the window on display.
    void setVisible(bool visible) override;

protected:
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    w_serveur_documentation();
};

} // namespace ui_serveur

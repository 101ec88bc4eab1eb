#pragma once
// The automatic font page (page 8): the current barcode font with its description, and the
// operator's standing choices on installing it at launch and during barcode creation,
// uninstalling the font it replaces, and uninstalling fonts at quit. A choice installs nothing
// at once: the create-one page and the output windows read the values, and the quit broadcast
// runs the automatic uninstall.
#include "quorvane/fonts/types.h"
#include "quorvane/ui/window/classe_page.h"
#include "quorvane/ui/window/pages.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class label_lien;
class label_post_it;
}

namespace polices_auto {

// What the page reads of its neighbours (the create-one page, the coding page, the output
// windows); each answers as a run without that neighbour would until it is installed.
struct voisins_polices_auto {
    // The name of the current coding as the coding page shows it.
    std::function<QString()> nom_codage;
    // The create-one page: the nominal size of the current font, the caption pop-up's text and
    // whether its row gives a caption.
    std::function<int64_t()> corps_nominal;
    std::function<QString()> texte_legende;
    std::function<bool()> avec_legende;
    // The help note on the current font (the create-one page knows its parts).
    std::function<void()> post_it_police;
    // The output windows: shown for a page, hidden, their self-learning steps for a page.
    std::function<void(int64_t onglet)> w_sortie_montrer;
    std::function<void()> w_sortie_cacher;
    std::function<void(ui::classe_page* page)> w_sortie_ajout_controles_formation;
};
voisins_polices_auto& voisins();

// The description of the current font from the coding name, nominal size, caption text and
// whether the caption row gives a caption.
QString description_police(const QString& codage, int64_t corps, const QString& legende, bool avec_legende);

// The choices as the page holds them (defaults while there is no page).
struct choix_polices {
    polices_fonctions::enum_polices_statut statut_lancement = polices_fonctions::statut_ne_pas_installer;
    polices_fonctions::enum_polices_statut statut_fonctionnement_installer = polices_fonctions::statut_ne_pas_installer;
    bool statut_fonctionnement_desinstaller = false;
};
choix_polices choix_courants();

} // namespace polices_auto

class csp_polices_auto : public ui::classe_page, public ui::interface_page {
    Q_OBJECT
public:
    explicit csp_polices_auto(QWidget* parent = nullptr);
    ~csp_polices_auto() override;
    QWidget* widget() override { return this; }

    void montrer() override;
    void cacher(ui::quoi_cacher quoi) override;
    void import_export_parametres(ui::cycle_parametres quoi, ui::sens_parametres sens) override;
    void maj_depuis(ui::genre_maj genre) override;

    // The create-one page's font name changed: the page's copy follows it.
    void maj_police_courante(const QString& nom);

    polices_fonctions::enum_polices_statut statut_lancement = 0;
    polices_fonctions::enum_polices_statut statut_fonctionnement_installer = 0;
    bool statut_fonctionnement_desinstaller = false;

    QLabel* label_titre;
    QGroupBox* gb_police_courante;
    QLineEdit* tf_police_courante;
    QLabel* label_objectif;
    ui::label_post_it* lien_apropos_police;
    QGroupBox* gb_lancement;
    QComboBox* popup_lancement;
    QGroupBox* gb_fonctionnement;
    QComboBox* popup_fonctionnement_installer;
    QComboBox* popup_fonctionnement_desinstaller;
    QGroupBox* gb_fermeture;
    QComboBox* popup_fermeture;
    QPushButton* bt_aide;
    QPushButton* bt_enregistrer_restaurer;
    ui::label_lien* lien_creer_unit;

protected:
    void init_formation_page(QString& texte, QString& url) override;
    void init_formation_controles() override;
    void ouverture() override;

private:
    void cree_controles();
    void relie_controles();
    void remplit_popups();
    void regle_installation(QComboBox* popup, polices_fonctions::enum_polices_statut& propriete);
    void popup_fonctionnement_desinstaller_Change();
    void popup_fermeture_Change();
};

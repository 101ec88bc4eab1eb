#pragma once
// The welcome page (page 13): welcome, news of the version, self-learning and expert stages,
// and the "don't show at start-up" box mirrored with the self-learning window's.
#include "quorvane/ui/window/classe_page.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/pages.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace ui {

class label_centre;
class label_lien;

class cp_accueil : public classe_page {
    Q_OBJECT
public:
    explicit cp_accueil(QWidget* parent = nullptr);

    // The stage shown last.
    stade_accueil stade_reel = accueil_bienvenue;
    int64_t hauteur_initiale_label_message = 230;
    // The stage taken each time the page is shown (the news after an earlier version's
    // preferences).
    stade_accueil stade_initial = accueil_bienvenue;

    void affiche_stade_accueil(stade_accueil stade);
    void maj_depuis(genre_maj genre);
    void import_export_parametres(cycle_parametres quoi, sens_parametres sens);
    // The self-learning mode is left: the expert stage when this page is on display.
    void transfert_en_cacher_w_formation();

    // The stage texts.
    static QString titre(stade_accueil stade);
    static QString texte(stade_accueil stade);

    QLabel* label_titre() const { return label_titre_; }
    label_centre* label_message() const { return label_message_; }
    label_lien* lien_version_5() const { return lien_version_5_; }
    label_lien* lien_polices_manu() const { return lien_polices_manu_; }
    label_lien* lien_polices_auto() const { return lien_polices_auto_; }
    QCheckBox* cb_ne_pas_afficher_au_demarrage() const { return cb_; }
    QPushButton* bt_expert() const { return bt_expert_; }
    QPushButton* bt_ok() const { return bt_ok_; }

protected:
    void init_formation_page(QString& texte, QString& url) override;
    void ouverture() override;

private:
    void ok();
    void lien_police(int64_t page);

    QLabel* canvas_logo_ = nullptr;
    QLabel* label_titre_ = nullptr;
    label_centre* label_message_ = nullptr;
    label_lien* lien_polices_manu_ = nullptr;
    label_lien* lien_polices_auto_ = nullptr;
    QCheckBox* cb_ = nullptr;
    label_lien* lien_version_5_ = nullptr;
    QPushButton* bt_formation_ = nullptr;
    QPushButton* bt_expert_ = nullptr;
    QPushButton* bt_ok_ = nullptr;
};

} // namespace ui

#pragma once
// The error-list window: the server's error history. It shows the records of the error memo and
// takes in the deposit's new records once a second while on screen; timed display (an 8-second
// gauge, then hidden), permanent display, or blocked display (a flashing notice and "Unlock the
// server") whenever a blocking server error stands. At quit it stops its refresh.
#include "quorvane/ui/server/comptes_a_rebours.h"
#include "quorvane/ui/server/fenetres/commun.h"
#include "quorvane/ui/server/modele_erreurs.h"

class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QTimer;

namespace ui {
class textfield_entier_positif;
}

namespace ui_serveur {

class w_serveur_erreurs_liste : public fenetre_serveur {
    Q_OBJECT
public:
    static w_serveur_erreurs_liste& instance();
    static bool existe();
    // Deletes the instance (tests).
    static void detruit();

    // Shows the window in the display mode asked for (0 timed, any other permanent).
    void montrer(int64_t mode);
    void cacher();
    // The refresh timer's tick (tests call it).
    void tick();
    // The application quits: the scan is asked to stop and the refresh ends, once.
    void fermeture_application();

    modele_erreurs& modele() { return modele_; }
    const affichage_erreurs_liste& affichage() const { return affichage_; }

    QLabel* label_titre = nullptr;
    QListView* lb_erreurs = nullptr;
    QLabel* label_bloque = nullptr;
    QPushButton* bt_debloquer = nullptr;
    QProgressBar* pb_jauge = nullptr;
    QPushButton* bt_arreter_tempo = nullptr;
    QLabel* label_garder = nullptr;
    ui::textfield_entier_positif* tf_nb_non_purge = nullptr;
    QLabel* label_erreurs = nullptr;
    QPushButton* bt_afficher = nullptr;
    QPushButton* bt_vider = nullptr;
    QPushButton* bt_fermer = nullptr;
    // Says that the history could not be cleared or the records-kept value not saved.
    QLabel* label_avis = nullptr;
    QTimer* timer_maj = nullptr;

protected:
    void avant_fermeture() override { fermeture_application(); }
    bool quitte_au_clavier() override;
    void resizeEvent(QResizeEvent* e) override;
    void enterEvent(QEnterEvent* e) override;

private:
    w_serveur_erreurs_liste();
    void applique();
    void suite(suite_fenetre s);
    void apres_rafraichissement();
    modele_erreurs modele_;
    affichage_erreurs_liste affichage_;
    bool fenetre_initialisee_ = false;
    bool fermee_ = false;
};

} // namespace ui_serveur

#pragma once
// The server-only window: the whole interface of a server-only run. It starts hidden; a later
// plain launch ("Mont") brings it on screen. It offers to go on as a single server (hide), to
// switch the running instance to all operator functions, or to quit, and links to the error
// history, the server folders and the online documentation. While on screen it is the window
// on display.
#include "quorvane/ui/server/fenetres/commun.h"

#include <functional>

class QLabel;
class QPushButton;

namespace ui {
class label_lien;
}

namespace ui_serveur {

class w_serveur_seul : public fenetre_serveur {
    Q_OBJECT
public:
    static w_serveur_seul& instance();
    static bool existe();
    // Closes and deletes the instance (the switch to all functions; tests).
    static void detruit();

    // The start of a server-only run: made hidden. par_commutateur: "-o" asked for it.
    static void cree_cachee(bool par_commutateur);
    // Brings the window back on screen (a later launch, the reopen event).
    void restore_depuis_minimisee();
    // A later plain launch: shown when off screen, else only brought forward.
    void montre_par_lancement();
    // "Quit running Quorvane": off screen, then the application quits.
    void bt_arreter_Action();
    // The operator's quit of the run from a server window: "Quit running Quorvane" while this
    // window serves, else the application's quit (the "Close" of an instance started only to
    // show a report).
    static void quitte_la_session();

    bool minimisee = true;

    QLabel* label_titre = nullptr;
    QLabel* label_sous_titre = nullptr;
    QLabel* label_message = nullptr;
    ui::label_lien* lien_dossiers = nullptr;
    ui::label_lien* lien_w_erreur = nullptr;
    ui::label_lien* lien_documentation = nullptr;
    QPushButton* bt_obtenir_toutes_fonctions = nullptr;
    QPushButton* bt_arreter = nullptr;
    QPushButton* bt_poursuivre = nullptr;

    // The switch to all functions in this instance, page 6 first (the module installs it).
    static inline std::function<void()> vers_toutes_fonctions;

protected:
    void changeEvent(QEvent* e) override;
    bool quitte_au_clavier() override;

private:
    explicit w_serveur_seul(bool par_commutateur);
    void met_hors_ecran();
};

} // namespace ui_serveur

#pragma once
// What the pages, the self-learning window and the help notes need of the main window and of
// the application object. The main window installs these hooks when it is made; until then
// every hook answers as a run without a main window would. Main thread only.
#include "quorvane/ui/widgets/voisins.h"
#include "quorvane/ui/window/pages.h"

#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>

namespace ui {

// The stages of the welcome page.
enum stade_accueil : int64_t {
    accueil_bienvenue = 0,   // the welcome and the choice of a mode
    accueil_nouveautes = 1,  // the news of this version
    accueil_formation = 2,   // the self-learning mode
    accueil_expert = 3,      // the expert mode
};

struct hote_pages {
    // Number of the page on display (w_main.contenu_courant); -1 while none.
    std::function<int64_t()> contenu_courant;
    // The last tab page left (w_main.contenu_onglet_precedent); 0 when none yet.
    std::function<int64_t()> contenu_onglet_precedent;
    // w_main.montrer(page, origine).
    std::function<void(int64_t page, int64_t origine)> montrer;
    // w_main.maj_formation(m): debut sends every page to step 0, another move the page on display.
    std::function<void(mouvement_formation m)> maj_formation;
    // w_main.maj_depuis(kind): the change broadcast.
    std::function<void(genre_maj genre)> maj_depuis;
    // The check mark of the "Contextual help" menu item.
    std::function<bool()> aide_contextuelle;
    // Sets or clears the check mark of the "Self learning mode" menu item.
    std::function<void(bool)> coche_menu_formation;
    // The main window's frame on screen (left, top, width, height); empty while none.
    std::function<QRect()> cadre_w_main;
    // The welcome page: its start-up box takes this value (mirror of the self-learning window's).
    std::function<void(bool)> case_accueil;
    // The welcome page moves to its expert stage when it is on display.
    std::function<void()> transfert_en_cacher_w_formation;
    // The welcome page shows one of its stages (the self-learning switch asks for
    // accueil_formation).
    std::function<void(stade_accueil stade)> affiche_stade_accueil;
    // The start-up stage of the application (serveur::stade: stade_toutes_fonctions while the
    // launch is under way, stade_interface_prete once the interface is ready).
    std::function<int64_t()> stade_lancement;
    // Ends the all-functions launch (idempotent: a second call does nothing).
    std::function<void()> lancement_termine;
};

// The installed hooks.
hote_pages& hote();

// Each hook with its default when it is not installed.
int64_t hote_contenu_courant();
int64_t hote_contenu_onglet_precedent();
void hote_montrer(int64_t page, int64_t origine);
bool hote_aide_contextuelle();
int64_t hote_stade_lancement();

} // namespace ui

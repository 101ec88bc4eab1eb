#pragma once
// The operator interface's side of the application object: the all-functions launch with its
// splash, the end of that launch, the quit confirmation of the pages, the window reactivation,
// the help and save/restore menus of the pages' buttons, the contextual-help setting and the
// self-learning chapter list.
#include "quorvane/ui/window/pages.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QWidget;

namespace serveur {
class hote;
}

namespace ui {

class interface_page;

// What the launch needs of the pages to come (self-learning window, version page).
struct voisins_lancement {
    // The welcome page's "don't show at start-up" box, as the self-learning window mirrors it.
    std::function<bool()> ne_pas_afficher_au_demarrage;
    // The version page's update check at launch (`ouvre_sur_version`: the launch opens on that
    // page). It calls `fini` once, maybe at once, with true when a newer version must be
    // announced; the launch goes on from there.
    std::function<void(bool ouvre_sur_version, std::function<void(bool prevenir)> fini)> verifie_version_web;
    // Whether Alt and Control are both held down at quit.
    std::function<bool()> alt_et_control;
    // The server-only window, made the window on display by a reactivation outside mode 5.
    std::function<QWidget*()> w_serveur_seul;
};
voisins_lancement& voisins_du_lancement();

// Minimum splash time, in ticks of 1/60 s, and its conversion to a timer period.
inline constexpr int64_t ticks_splash = 90;
int64_t ticks_vers_ms(int64_t ticks);
// The tick clock (tests replace it); by default a monotonic clock at 60 ticks a second.
extern std::function<int64_t()> horloge_ticks;

// The all-functions launch: the main window comes up on the about page, the preference file is
// read and broadcast, the first page is chosen and the update check starts; once it has
// answered, the launch ends when 90 ticks have passed since the window was shown (or at once
// when that time is over). A click on the splash ends it at once, or as soon as the check has
// answered when it is still under way. A page the operator chooses meanwhile ends it at once on
// that page. `ecran_initial` is the page a caller asked for (0: none); `fichier` a file to act
// on once the interface is ready.
void lancement_toutes_fonctions_en_tempo_apropos(serveur::hote& app, int64_t ecran_initial, const QString& fichier);
// Ends the launch once: stage 4, the first page, then the kept file. Later calls do nothing.
// While the update check is under way, the end waits for its answer.
void lancement_termine_toutes_fonctions();
// Ends the launch at once on `page`, which the operator chose before its end (the main window's
// page switch calls it, with the switch's `origine`): stage 4, `page` shown, the kept file. A
// newer version is announced by a message over that page, never by the version page, whether
// the check has answered or answers later; none over the version page itself.
void lancement_termine_sur_page(int64_t page, int64_t origine);
// Whether the launch's end is still to come (the splash waits).
bool lancement_en_attente();

// The pages' answer to a quit while the interface is ready: the file pages may keep a running
// job; the coding page stores a valid coding silently; the preference file is written (or,
// with Alt and Control held down, destroyed, left or written as the operator chooses).
bool accepte_quitter();

// Brings the application forward and makes the main window (mode 5) or the server-only window
// the window on display, no longer minimised.
void reactive_toutes_fenetres(serveur::hote& app);

// The help menu of a page's help button and the save/restore menu: the rows, each with what it
// does, and the seam that pops a menu up (the chosen row's place in the list, -1 when dismissed).
enum class commande_contextuelle { formation, aide_contextuelle, documentation, recentrer, enregistrer, restaurer };
struct ligne_contextuelle {
    QString texte;
    bool cochee = false;
    commande_contextuelle commande = commande_contextuelle::formation;
};
QList<ligne_contextuelle> lignes_bouton_aide(const interface_page* page);
QStringList lignes_bouton_enregistrer_restaurer();
extern std::function<qsizetype(const QList<ligne_contextuelle>&, QPoint)> choix_menu_contextuel;
void gere_bouton_aide(QWidget* bouton, const interface_page* page);
void gere_bouton_enregistrer_restaurer(QWidget* bouton);
// The seam the help menu's last row uses: the output window back over the main window.
extern std::function<void()> w_sortie_recentre;

// The application's own setting of the cascade: the contextual-help mark ("globale", "aide").
void import_export_specifiques(cycle_parametres quoi, sens_parametres sens);

// The self-learning chapter list: 22 rows, a tag per row (the page shown, -1 for a separator
// or an action row) and what choosing the row does.
enum class action_chapitre { page, documentation, sortie, separateur };
struct chapitre {
    QString texte;   // empty for a separator
    int64_t tag;
    action_chapitre action = action_chapitre::page;
};
const QList<chapitre>& chapitres_formation();
// Fills the self-learning window's pop-up with its rows, through the window's two adders
// (each raises the row counter, which starts at -1).
void w_formation_initialise(
    const std::function<void(int64_t& n, const QString& texte, int64_t tag, action_chapitre action)>& ajout_ligne,
    const std::function<void(int64_t& n)>& ajout_separateur);

// Installs the main window as the settings cascade's participant (preference and state files).
void installe_participants_reglages();

} // namespace ui

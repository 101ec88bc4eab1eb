#pragma once
// The countdowns of the server windows, driven by ticks that the windows' timers (or the tests)
// call: the command-line echo window, the launch-mode preview window and the error-list window.
// They hold the state the windows show (gauge, captions, which controls are visible) and tell
// the window what to do after each event; the windows only copy that state to their widgets.
//
// The echo window calls montre_et_attend() before its modal loop, tick() from its 100 ms timer,
// stop_timer() from the clicks on its labels, background and help button, bt_stop(),
// bt_quitter() and cb_ne_plus_afficher(); it closes itself when an answer is `fermer`.
// The preview window does the same with its own events and applies `ecran_initial`.
// The error-list window calls montrer(), tick() from its 1000 ms timer, bt_arreter_tempo(),
// bt_debloquer(), bt_fermer() and, at quit, fermeture_application().
#include "quorvane/ui/server/memo_erreurs.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace ui_serveur {

// A countdown of `duree` ms counted in ticks of `periode` ms; the clock is never read.
class compte_a_rebours {
public:
    compte_a_rebours(int64_t periode, int64_t duree) : periode_(periode), duree_(duree) {}
    // Adds one period; true when the duration is reached.
    bool avance()
    {
        cumul_ += periode_;
        return cumul_ >= duree_;
    }
    void remet() { cumul_ = 0; }
    int64_t cumul() const { return cumul_; }
    int64_t periode() const { return periode_; }
    // The gauge (0 to 100): the product in integers, the division as a real number.
    double jauge() const { return cumul_ < duree_ ? double(cumul_ * 100) / double(duree_) : 100.0; }

private:
    int64_t periode_, duree_;
    int64_t cumul_ = 0;
};

// What a window does after an event.
enum class suite_fenetre { rien, fermer, cacher, quitter };

// ---- Command-line echo window ----------------------------------------------------------------

class echo_ligne_commande {
public:
    // The text above the words; words: how many the command line was split into.
    static QString texte_ligne_decomposee(qsizetype mots);
    // The words, one a line.
    static QString texte_mots(const QStringList& mots);

    // Starts the countdown (the window then shows modally).
    void montre_et_attend();
    // One 100 ms tick; `fermer` at the 80th. Ticks after the window has closed do nothing.
    suite_fenetre tick();
    // Stops a running countdown and opens the choices; false when it was not running.
    bool stop_timer();
    // "Stop the tempo" / "Go on" (or Return).
    suite_fenetre bt_stop();
    // "Quit": the start-up stage becomes 7, so the command line is not executed.
    suite_fenetre bt_quitter();
    // "Do not show at upcoming launches": the setting and the server settings file at once.
    // False when the file could not be written.
    bool cb_ne_plus_afficher(bool coche);

    // What the window shows.
    bool compte() const { return etat_ == etat::compte; }
    bool ferme() const { return etat_ == etat::ferme; }
    double jauge() const { return jauge_; }
    bool jauge_visible() const { return etat_ != etat::arrete; }
    QString legende_stop() const;
    int gauche_stop() const;  // 437, or 512 once stopped
    int largeur_stop() const; // 183, or 108 once stopped
    // "Quit" and the check box: hidden below the window's edge (top 454) until stopped (398).
    bool choix_visibles() const { return etat_ == etat::arrete; }
    int haut_choix() const { return choix_visibles() ? 398 : 454; }

private:
    enum class etat { pret, compte, arrete, ferme };
    etat etat_ = etat::pret;
    compte_a_rebours compte_{100, 8000};
    double jauge_ = 0;
};

// ---- Launch-mode preview window ------------------------------------------------------------------

// The message of the server-only window and of the preview window. Its first paragraph says why
// the program runs that way: the saved setting, or the switch of the command line ("-o", "-w";
// par_commutateur true) that asked for it.
QString texte_message_serveur_seul(bool par_commutateur);
QString texte_message_previsu(bool par_commutateur);

class previsu_lancement {
public:
    // The rows of the help menu, in the order of its texts; aucun when it is dismissed.
    enum class item_aide : int64_t { aucun = -1, onglet_transcrire = 0, documentation = 1 };
    // The texts of the help menu.
    static QStringList items_aide();

    // Starts the countdown.
    void montre();
    suite_fenetre tick();
    bool stop_timer();
    // The button "Stop the tempo" / "OK" (or Return).
    suite_fenetre bt_quitter();
    // The help menu: stops the countdown, then the chosen item.
    suite_fenetre choix_aide(item_aide item);
    // Applies the radio buttons: the launch mode in force, and the saved one when asked to
    // remember the choice (with or without the operator interface).
    void traite_choix_operateur();

    // Radio buttons: 0 "start with operator interface" / "memorize this choice", 1 the other.
    int radio_lancer = 1;
    int radio_memoriser = 1;

    bool compte() const { return etat_ == etat::compte; }
    bool ferme() const { return etat_ == etat::ferme; }
    double jauge() const { return jauge_; }
    bool jauge_visible() const { return etat_ != etat::arrete; }
    QString legende_bouton() const { return etat_ == etat::arrete ? QStringLiteral("OK") : QStringLiteral("Stop the tempo"); }
    int gauche_bouton() const { return etat_ == etat::arrete ? 537 : 437; }
    int largeur_bouton() const { return etat_ == etat::arrete ? 83 : 183; }
    // Set to 6 when the window asks for the server settings page first.
    int64_t ecran_initial() const { return ecran_initial_; }
    // False when a remembered choice could not be saved (the window may say so).
    bool enregistrement_reussi() const { return enregistrement_reussi_; }

private:
    suite_fenetre applique_et_ferme();
    enum class etat { pret, compte, arrete, ferme };
    etat etat_ = etat::pret;
    compte_a_rebours compte_{100, 8000};
    double jauge_ = 0;
    int64_t ecran_initial_ = 0;
    bool enregistrement_reussi_ = true;
};

// ---- Error-list window ---------------------------------------------------------------------------

class affichage_erreurs_liste {
public:
    explicit affichage_erreurs_liste(memo_erreurs& memo) : memo_(memo) {}

    enum class disposition { temporisee, permanente, bloquee };
    // The layout for a display mode (0 timed, any other permanent); blocked whenever a blocking
    // server error stands. The timed layout restarts its countdown.
    void maj_interface(int64_t mode);
    // Showing: the layout; when the window was hidden, the refresh (rows arrive before it is on
    // screen). `deja_visible`: the window was already shown.
    void montrer(int64_t mode, bool deja_visible);
    // One 1000 ms tick: the refresh, then the flashing of a blocked server or the countdown.
    suite_fenetre tick();
    suite_fenetre bt_arreter_tempo();
    // "Unlock the server": the scan goes on; the window hides for report type 3.
    suite_fenetre bt_debloquer();
    // "Close", and the end of the countdown: hide, or quit in a relaunch shown for a report.
    suite_fenetre bt_fermer() const;
    // The application quits: the scan is asked to stop (the instance cuts the memo down itself).
    void fermeture_application();

    disposition etat() const { return disposition_; }
    bool label_bloque_visible() const { return label_bloque_; }
    bool bt_debloquer_visible() const { return disposition_ == disposition::bloquee; }
    QString legende_debloquer() const { return legende_debloquer_; }
    bool jauge_visible() const { return disposition_ == disposition::temporisee; }
    double jauge() const { return jauge_; }
    // "Keep at most", its field, "errors in the next session", "Show", "Clear", "Close".
    bool rangee_permanente_visible() const { return disposition_ != disposition::temporisee; }

private:
    memo_erreurs& memo_;
    disposition disposition_ = disposition::permanente;
    compte_a_rebours compte_{1000, 8000};
    double jauge_ = 0;
    bool label_bloque_ = false;
    QString legende_debloquer_ = QStringLiteral("Unlock the server");
};

} // namespace ui_serveur

#pragma once
// What the server engine needs of the application object, the windows and the dialogs. The
// application installs its implementation at start; the default one keeps the launch values,
// shows nothing and answers "Cancel". Every window call comes on the main thread.
#include "quorvane/core/question_boutons.h"
#include "quorvane/platform/table_processus.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>

namespace serveur {

// Launch modes (`lancement_reel`).
enum lancement : int64_t {
    lancement_sans_reglages = 0, lancement_parametres = 1, lancement_serveur_seul = 2,
    lancement_previsu = 3, lancement_toutes_fonctions = 5, lancement_fichier = 7,
    lancement_relance_rapport = 8, lancement_relance_vide = 9,
};

// Start-up stages (`stade_lancement`).
enum stade : int64_t {
    stade_open = 1, stade_toutes_fonctions = 3, stade_interface_prete = 4,
    stade_serveur_seul_prepare = 5, stade_serveur_seul = 6, stade_quitter_echo = 7,
    stade_rapport = 8,
};

// Where a report stands among the others: the kernel's start of the run it comes from (a report
// of a run started later is newer), or the instant of an event of this instance.
using ordre_rapport = plateforme::ordre_depart;
// The order of what happens now.
inline ordre_rapport ordre_rapport_maintenant() { return plateforme::ordre_maintenant(); }

class hote {
public:
    virtual ~hote() = default;

    // Application object: launch mode in force (`lancement`), start-up stage (`stade`) and the
    // launch mode of a plain launch (settings file).
    virtual int64_t lancement_reel() const { return lancement_reel_; }
    virtual void definit_lancement_reel(int64_t v) { lancement_reel_ = v; }
    virtual int64_t stade_lancement() const { return stade_lancement_; }
    virtual void definit_stade_lancement(int64_t v) { stade_lancement_ = v; }
    virtual int64_t lancement_selon_preferences_operateur() const { return lancement_operateur_; }
    virtual void definit_lancement_selon_preferences_operateur(int64_t v) { lancement_operateur_ = v; }
    // A state file kept until the operator interface is up.
    virtual void definit_fi_lecture_lancement(const QString& chemin) { (void)chemin; }
    virtual QString fi_lecture_lancement() const { return {}; }
    // A document handed by the desktop to the running instance (a state file given alone to a
    // later launch). By default: a relaunch showing its report opens the full interface and
    // restores it at the end of the launch; otherwise the window on display comes forward and
    // the file is restored once the operator confirms.
    virtual void ouvre_document(const QString& chemin);
    // A later plain launch reaching this instance ("Mont"): the desktop's reopen, main thread.
    // By default the window on display comes forward once the interface is up (stage 4 or 6);
    // nothing in any other stage. True: handled.
    virtual bool Event_HandleAppleEvent_reouvre();
    // The next state file handed over while the interface was starting ("" when none): the
    // launch offers each in turn once it has offered its own.
    virtual QString prend_etat_recu() { return {}; }
    // Quits the application from the main thread's event loop.
    virtual void quitter_par_timer() {}
    virtual void lancer_interface_operateur() {}
    virtual void reactive_toutes_fenetres() {}
    // Whether a window is on display (the main window or the server-only window).
    virtual bool fenetre_affichee() const { return false; }
    // Whether an operator can see a blocking error and unlock the scan (windows can be shown).
    // Without one, the scan sets a blocked file aside, serves the others and tries it again.
    virtual bool operateur_present() const { return false; }
    // Whether this run reaches a display: a command-line run then has an instance with windows
    // show its report, which takes the records of the error deposit. Taken to be so by default:
    // the records wait for a window.
    virtual bool affichage_disponible() const { return true; }

    // Windows, main thread only.
    // Brings the main window forward (shows it, clears its minimised flag, restores the
    // secondary windows, or only activates the application when it is visible).
    virtual void montre_w_main() {}
    // The same for the server-only window.
    virtual void montre_w_serveur_seul() {}
    // The error-list window in a display mode (the report type, or 1 when asked by the operator).
    virtual void montre_erreurs_liste(int64_t comment_montrer) { (void)comment_montrer; }
    // The simple error window: a kind letter ("D", "L", any other) followed by the message, placed
    // among the messages on screen by its order, newest on top.
    virtual void montre_erreur_simple(const QString& message, const ordre_rapport& ordre) { (void)message; (void)ordre; }

    // Dialogs, main thread only.
    virtual void message(const QString& texte) { (void)texte; }
    virtual bool proposition_ok_annuler(const QString& question) { (void)question; return false; }
    // Shows the buttons in order (the first rightmost) with the message in a scrolling area and
    // answers the row pressed, none when dismissed; the asker's question_boutons gives its meaning.
    virtual bibliotheque::rang_bouton proposition_boutons_long(const QString& message, const QStringList& boutons)
    { (void)message; (void)boutons; return std::nullopt; }
    // A report under a title with its one button; nothing to answer.
    virtual void proposition_multi_boutons_titre(const QString& titre, const QString& message,
                                                 const QString& b1, const QString& cle)
    { (void)titre; (void)message; (void)b1; (void)cle; }
    virtual void copie_presse_papiers(const QString& texte) { (void)texte; }
    virtual void ouvre_dossier(const QString& chemin) { (void)chemin; }
    // Restores a state file (checks it, applies it and reports the outcome itself); by default
    // preferences::importe_fichier_etat.
    virtual void importe_fichier_etat(const QString& chemin);

private:
    std::atomic<int64_t> lancement_reel_{lancement_toutes_fonctions};
    std::atomic<int64_t> stade_lancement_{0};
    std::atomic<int64_t> lancement_operateur_{0};
};

// The host in use: the installed one, else a default one. Install before the scan starts;
// the object must outlive every server call.
hote& hote_courant();
void installe_hote(hote* h);

} // namespace serveur

#pragma once
// The application object: the launch decision, the command-line run, the hand-over to the
// permanent instance, application events and quitting.
#include "quorvane/app/interface_operateur.h"
#include "quorvane/app/transcription_instantanee.h"
#include "quorvane/core/preferences.h"
#include "quorvane/server/hote.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QList>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

class QTimer;

namespace plateforme {
class verrou_nomme;
}

namespace app {

// Launch modes and start-up stages are the server's (the server layer reads them too).
using serveur::lancement;
using serveur::stade;
using enum serveur::lancement;
using enum serveur::stade;

// Set (to "1") for an instance started with a report on its standard input.
inline constexpr const char* variable_rapport_entree = "QUORVANE_RELAUNCH_REPORT_STDIN";

// A report and the order of the run it comes from.
struct rapport_ordonne {
    QString texte;
    serveur::ordre_rapport ordre;
};

class application : public serveur::hote {
public:
    explicit application(interface_operateur* interface, livraison* livreur);
    ~application() override;

    // The whole decision of a run, once, before any window exists.
    void Event_Open(const QString& recue, const QString& executable);
    // The process's arguments as received: a path given as one argument (after "-p", or alone)
    // is taken from them unchanged. Set before Event_Open.
    void definit_arguments(const QStringList& arguments) { arguments_ = arguments; }
    // Whether windows can open in this session (a display): a failing command-line run then
    // hands its report to a new instance, which loads the interface to show it, even when this
    // run itself loaded none.
    // Asked only when needed: reaching a display may take time a command-line run has not.
    void definit_affichage_disponible(std::function<bool()> f) { affichage_disponible_ = std::move(f); }
    void definit_affichage_disponible(bool v) { affichage_disponible_ = [v] { return v; }; }

    // Single switch and the general error text.
    void lc_execute_un_parametre();
    QString lc_compose_message_erreur() const;

    // The relaunch report "erreur.txt": exporte writes lc_rapport_erreur, importe reads it (and
    // removes the file), together with a report handed over on standard input. True when the
    // hand-over can go on. Under the relaunch lock: an import keeps it until the run has tried
    // the session.
    bool relancer_par_shell_prepare(preferences::sens_parametres sens);
    // Starts a new instance of the program with the single argument "-@" (no shell). With
    // reports, that instance gets them, with their orders, on its standard input (reports that
    // could not be saved).
    void relancer_par_shell(const QList<rapport_ordonne>& rapports = {});
    // The report a failed run handed over on standard input, taken at the start of the run.
    void definit_rapport_transmis(const QString& rapport) { rapport_transmis_ = rapport; }

    // Events and quitting. A later plain launch reaching this instance is the desktop's reopen.
    bool Event_HandleAppleEvent_reouvre() override;
    void Event_OpenDocument(const QString& chemin);
    void Event_Activate();
    bool Event_CancelClose();
    bool accepte_quitter();
    void quitter_depuis_operateur();
    // An ending signal: the run ends without any question, whatever is on screen. Every event
    // loop is left (a dialog's too); the run then stops the jobs as "Close and quit" does, saves
    // the preferences, stops the scan thread and releases the session (Event_CancelClose).
    void fin_imposee();
    // Whether the run is ending: it quit, or an ending signal came.
    bool fin_en_cours() const { return quitte_.load() || fin_imposee_.load(); }
    // The process is ending under the run (exit() called by a library, as Qt does when its
    // display connection breaks): the jobs, the scan thread and the batch engine's threads are
    // stopped and the session released (once, from any thread); whatever does not stop in time,
    // the process ends within a bound all the same.
    void arrete_avant_fin();
    // The same, then the process ends with `statut` without running what is left of its end.
    [[noreturn]] void fin_abrupte(int statut);
    // Whether the run asked to quit, and the exit status once it has.
    bool quitte() const { return quitte_.load(); }
    int code_sortie() const { return code_sortie_; }
    // The object that the run's timers and queued calls go through, made on first use and
    // living in the Qt application's thread. A run without an event loop never makes it, and so
    // sets up none of Qt's thread data.
    QObject* contexte();

    // serveur::hote
    int64_t lancement_reel() const override { return lancement_reel_.load(); }
    void definit_lancement_reel(int64_t v) override { lancement_reel_ = v; }
    int64_t stade_lancement() const override { return stade_lancement_.load(); }
    void definit_stade_lancement(int64_t v) override { stade_lancement_ = v; }
    int64_t lancement_selon_preferences_operateur() const override { return lancement_operateur_.load(); }
    void definit_lancement_selon_preferences_operateur(int64_t v) override { lancement_operateur_ = v; }
    void definit_fi_lecture_lancement(const QString& chemin) override;
    // The open-document path of a state file handed over by a later launch.
    void ouvre_document(const QString& chemin) override;
    QString prend_etat_recu() override;
    void quitter_par_timer() override;
    void lancer_interface_operateur() override;
    void reactive_toutes_fenetres() override;
    bool fenetre_affichee() const override;
    bool operateur_present() const override { return interface_ != nullptr; }
    bool affichage_disponible() const override { return affichage_disponible_ && affichage_disponible_(); }
    void montre_w_main() override;
    void montre_w_serveur_seul() override;
    void montre_erreurs_liste(int64_t comment_montrer) override;
    void montre_erreur_simple(const QString& message, const serveur::ordre_rapport& ordre) override;
    void message(const QString& texte) override;
    bool proposition_ok_annuler(const QString& question) override;
    bibliotheque::rang_bouton proposition_boutons_long(const QString& message, const QStringList& boutons) override;
    void proposition_multi_boutons_titre(const QString& titre, const QString& message,
                                         const QString& b1, const QString& cle) override;
    void copie_presse_papiers(const QString& texte) override;
    void ouvre_dossier(const QString& chemin) override;
    void importe_fichier_etat(const QString& chemin) override;

    // Properties of the run.
    int64_t ecran_initial = 0;
    bool preferences_serveur_acquises = false;
    QString lc_rapport_erreur;
    QString fi_lecture_lancement() const override;

private:
    // Says on standard error, and in a window where the run has one (`fenetre`), what could not
    // be handed to the running instance, and why; the run then ends with a failure code.
    void dit_non_transmis(const QString& quoi, int cause, bool fenetre = true);
    // The reports of lc_rapport_erreur, each with the order of its run: the order it came with
    // from another run, else this run's.
    QList<rapport_ordonne> rapports() const;
    // lc_rapport_erreur made of these reports, after those in hand when `a_la_suite`.
    void definit_rapports(const QList<rapport_ordonne>& rapports, bool a_la_suite = false);
    // The reports that could not be handed to the running instance, with the cause of the last.
    struct non_transmis {
        QList<rapport_ordonne> rapports;
        int cause = 0;
    };
    // Hands each report of lc_rapport_erreur to the instance that holds the permanent session.
    non_transmis transmet_rapports();
    // Shows the reports that could not be handed over: in this run's windows (true: the run
    // stays until they are closed), or, without windows but with a display, through a new
    // instance.
    bool montre_non_transmis(const non_transmis& restes);

    // The parameter text of the launch and the words made from it.
    struct mots_lancement {
        QString texte;
        QStringList mots;
        QString chemin; // the path word, if any
        bool chemin_apres_p = false;
    };

    // Stages of the launch decision, in the order Event_Open runs them.
    void lit_preferences_serveur();
    QString texte_lancement(const QString& recue, const QString& executable);
    mots_lancement decoupe_mots(const QString& texte);
    bool echo_arrete_lancement(const QString& recue, const mots_lancement& l);
    void ignore_parametres_sans_reglages(const QString& texte);
    // Says on standard error the origin settings files the settings import passed over or
    // refused, unless a report already carries them.
    void dit_origine_refusee();
    // Those files, one line each after `avant`, for a report or a window that then carries them
    // ("" when none); they are not said again.
    QString prend_origine_refusee(const QString& avant);
    // Shows them in a window (the run has one), when a report did not carry them.
    void montre_origine_refusee();
    void execute_mots(const mots_lancement& l);
    void execute_chemin(const QString& chemin, bool apres_p);
    bool termine_ligne_commande();
    void fin_ligne_commande();
    void session_permanente(bool sans_mots);
    QString verifie_chemin(const QString& chemin, bool apres_p) const;
    void quitte_maintenant();
    void demande_fin_instance_permanente();
    // After the session was found taken: true (said, exit status 1) when its lock file could not
    // be used at all.
    bool dit_session_refusee();
    // Says a refusal of the launch on standard error and in a window where the run has one; the
    // run then fails. False (nothing said) for an empty text.
    bool dit_refus(const QString& refus);
    // Starts the instance that shows the failed run's report: through "erreur.txt", or, when the
    // report cannot be saved there, handed to it directly (and said on standard error).
    void relance_pour_rapport();
    // Leaves the relaunch lock: the one a new instance took with its reports, or the one a
    // failed run holds while it hands its report over.
    void libere_verrou_relance();
    // Adds the report handed over on standard input to lc_rapport_erreur (after the saved one
    // when `deja`); true when a report is then in hand.
    bool prend_rapport_transmis(bool deja);

    interface_operateur* interface_;
    livraison* livreur_;
    std::atomic<int64_t> lancement_reel_{0};
    std::atomic<int64_t> stade_lancement_{0};
    std::atomic<int64_t> lancement_operateur_{0};
    mutable QMutex verrou_fichier_;
    QString fi_lecture_lancement_;
    // The origin settings files passed over or refused at launch, and why ("" when none).
    QString origine_refusee_;
    QStringList etats_recus_;
    QString executable_;
    QStringList arguments_;
    std::once_flag contexte_fait_;
    std::unique_ptr<QObject> contexte_;
    QTimer* timer_quitter_ = nullptr;
    std::atomic<bool> quitte_{false};
    std::atomic<bool> question_en_cours_{false};
    std::atomic<bool> fin_imposee_{false};
    std::atomic<bool> arret_avant_fin_fait_{false};
    bool premier_activate_realise_ = false;
    std::function<bool()> affichage_disponible_;
    QString rapport_transmis_;
    // The orders of the first reports of lc_rapport_erreur, those that came from other runs.
    QList<serveur::ordre_rapport> ordres_rapports_;
    // Held by a new instance from the reading of the saved reports until it has tried the session.
    std::unique_ptr<plateforme::verrou_nomme> verrou_relance_;
    // What a new instance says of a saved report it could not read ("" when none).
    QString rapport_illisible_;
    // Why the last export of the relaunch report failed (errno), 0 when it did not.
    int cause_rapport_ = 0;
    int code_sortie_ = 0;
};

} // namespace app

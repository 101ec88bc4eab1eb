#pragma once
// The server engine: the watched folder tree, instructions files, internal instructions, the scan
// thread, the retrying file operations, the server settings file, error records and display, and
// the permanent-session mutex. Paths are absolute native paths ("" stands for no item).
#include "quorvane/server/hote.h"
#include "quorvane/core/preferences.h"
#include "quorvane/platform/codec.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

namespace serveur {

// ---- Shared state -------------------------------------------------------------------------

// A text shared by the scan thread and the main thread.
class texte_partage {
public:
    QString valeur() const { QMutexLocker l(&m_); return t_; }
    void definit(const QString& t) { QMutexLocker l(&m_); t_ = t; }
    void vide() { definit({}); }
    bool vierge() const { QMutexLocker l(&m_); return t_.isEmpty(); }
private:
    mutable QMutex m_;
    QString t_;
};

extern std::atomic<bool> serveur_arret_scan_demande;  // stop request for the scan thread
extern std::atomic<bool> serveur_scan_en_cours;       // the scan loop runs
extern std::atomic<bool> serveur_en_erreur_bloquante; // a blocking error stands: no scan pass
extern texte_partage serveur_erreur_dossier;          // why the main folder is unusable
extern texte_partage serveur_erreur_sous_dossier;     // why the subfolder asked for is unusable

// Report types (`serveur_rapport_type`): what the engine does with a failure that cannot go into
// a results file. A blocking failure is always recorded and shown.
enum type_rapport : int64_t {
    rapport_montre_un_temps = 0,          // recorded, the error list shown in its timed display
    rapport_montre_jusqu_a_fermeture = 1, // recorded, the error list shown until closed
    rapport_enregistre_seul = 2,          // recorded only
    rapport_message_simple = 3,           // the simple error window, nothing recorded
};
constexpr bool rapport_valide(int64_t r) { return r >= rapport_montre_un_temps && r <= rapport_message_simple; }

// Server settings (settings file).
extern std::atomic<int64_t> serveur_rapport_type;           // type_rapport
extern std::atomic<int64_t> serveur_nb_erreurs_gardees;     // 0..99, 5 by default
extern std::atomic<int64_t> serveur_afficher_ligne_commande; // 0 or 1

// The words of the command line, as the start-up filled them (shown by the echo window).
QStringList serveur_t_parametres_lc();
void definit_serveur_t_parametres_lc(const QStringList& mots);

// ---- Watched folder tree -------------------------------------------------------------------

// Who asks for a folder of the tree; it decides whether a missing folder is made and which
// problems are reported. scan: makes nothing, says nothing; traite: a request being treated;
// operateur: the operator, refused a main folder it cannot write; open: another launch handing
// over a request, says nothing.
enum class mode_fi_dossier { scan, traite, operateur, open };
QString serveur_fi_dossier(mode_fi_dossier mode);
QString serveur_fi_dossier_instructions(mode_fi_dossier mode);
QString serveur_fi_dossier_resultats(mode_fi_dossier mode);
QString serveur_fi_dossier_erreurs(mode_fi_dossier mode);
// "Result_<numero>.txt" of the Results folder (mode operateur), existing or not.
QString serveur_fi_fichier_resultat(int64_t numero);
// Checks and creates the tree; the problems found, "" when none.
QString serveur_verifie_cree_dossiers();
// What the permanent instance says before it serves the tree when a folder of it is not this
// account's own (nor root's) or is a link, naming that folder; "" when the tree may be served.
QString serveur_arbre_refuse();
// Called with a folder of the tree just before this process makes it (tests make it there, as
// another launch would). Each call replaces the previous hook; an empty function removes it.
void installe_avant_creation_dossier(std::function<void(const QString& chemin)> f);
// Checks the tree, opens the folders for the operator and warns about the problems.
void serveur_ouvre_dossiers();
// init: path files into the existing main folder; cree: into dossier; transmet: shows their
// paths and offers to copy them.
enum class mode_fi_paths { init, cree, transmet };
void serveur_fi_paths(mode_fi_paths mode, const QString& dossier);
// One path file: contenu, or the executable's path when empty, in that encoding.
void serveur_fi_path_create(const QString& dossier, const QString& nom, const QString& contenu,
                            plateforme::encodage encodage);
void serveur_lance_doc_html(const QString& ancre);

// ---- Result file names -------------------------------------------------------------------------

// "Result_<n>.txt": the published answer to process number n, the name clients wait for.
QString nom_resultat(int64_t numero);
// The scan's hidden form ".Pre_<n>_<key>.txt", whose key names the instructions file it answers.
// The scan writes the whole result under it, removes the instructions file, then gives the result
// its final name: a restart tells from the key which of the last two steps is left to do, so an
// answer is published once, never lost and never published again for a later request.
QString nom_resultat_cache(int64_t numero, const QString& nom_instructions);
// The key of an instructions file's name (16 hexadecimal digits of a digest of its bytes).
QString cle_instructions(const QString& nom_instructions);
// The number and key of a hidden scan result's name; false for any other name.
bool lit_nom_resultat_cache(const QString& nom, int64_t& numero, QString& cle);
// "-f" first writes "Pre_<n>.txt": it removes no instructions file, so it has nothing to recover,
// and its visible name is never taken by the scan's recovery for one of its own.
QString nom_resultat_ligne_commande(int64_t numero);

// ---- Retrying file operations --------------------------------------------------------------

// Time-outs in milliseconds. True when done (or, for delete and move, the item was gone).
bool serveur_multi_delete(const QString& fi, int64_t delai);
bool serveur_multi_rename(const QString& fi, const QString& nom, int64_t delai);
// dossier: a folder, or serveur_corbeille() for the Trash.
bool serveur_multi_moveFileTo(const QString& fi, const QString& dossier, int64_t delai);
// bom: 3 EF BB BF, 2 FF FE, -2 FE FF, other none; encodage: a code of plateforme::codage_depuis_code
// without mark ("MR", "WL1", "U8", "U16", "U61"). The file appears only complete.
bool serveur_multi_write(const QString& fi, int bom, const QString& texte, const QString& encodage,
                         int64_t delai);
// The same with bytes already encoded.
bool serveur_multi_write_octets(const QString& fi, const QByteArray& octets, int64_t delai);
// The name that stands for the Trash in serveur_multi_moveFileTo.
QString serveur_corbeille();
// Moves a bad file of the Instructions folder into the Errors folder; the message to report.
QString serveur_transfere_fi_en_erreurs(const QString& fichier, const QString& raison);
// Called with the path of a file of the Instructions folder just before the scan takes it out of
// that folder (deleted, put in the Trash or moved to the Errors folder); tests replace the file
// there, as a client would. Each call replaces the previous hook; an empty function removes it.
void installe_avant_retrait(std::function<void(const QString& chemin)> f);

// ---- Instructions files ----------------------------------------------------------------------

// Where a file comes from: 0 after -p, 1 alone on the command line, 2 the folder scan,
// 3 designated by the operator, 4 the test run of the client-programming page.
enum origine_fichier : int64_t { origine_p = 0, origine_ligne = 1, origine_scan = 2,
                                 origine_operateur = 3, origine_test = 4 };

// Processes one file; "" on success (origin 4: the process number, "0" for an internal
// instruction or a state file), otherwise the failure text.
QString serveur_traite_fi_tous(const QString& f, int64_t origine);
// Operator path: a failure is shown in the simple error window, kind "D".
void serveur_traite_fi_operateur(const QString& f, int64_t origine);

// Finishes what a stopped scan left in the Results folder: a hidden result whose instructions file
// is still in the Instructions folder is published and that file removed; one whose instructions
// file is gone is published; the scan's own temporary files are removed. At start (demarrage),
// hidden results of the earlier form ".Pre_<n>.txt" are published too.
void serveur_reprend_resultats_caches(bool demarrage);

// Largest instructions file (bigger ones are refused with a reason). Its data are streamed, so
// memory does not grow with it: the cap is what the time to answer and the result's disk space
// allow (about a minute of work, a result of a few GB).
inline constexpr int64_t taille_max_instructions = 2LL * 1024 * 1024 * 1024;
// Largest file read whole: one whose first part holds no instructions lines.
inline constexpr int64_t taille_max_lecture_entiere = 64LL * 1024 * 1024;

// ---- Internal instructions -------------------------------------------------------------------

// Writes an internal instruction file into the Instructions folder: contenu is "Quorvane" + the
// command ("Mont", "Erre", "Etat", "Quit") + its argument. Each call writes under its own unique
// name, which begins with `ordre` (the start of the run it comes from: this run's, or, for a report
// handed on, the run's that made it), so that the scan carries instructions out in the order their
// runs started, those of one run in the order sent, and a report is shown at its run's place. True
// when the file was handed over (most callers go on either way); its path then goes to *chemin
// when given; otherwise the errno of the failure goes to *cause when given.
bool serveur_fi_instruction_interne_cree(const QString& contenu, mode_fi_dossier contexte,
                                         QString* chemin = nullptr, int* cause = nullptr,
                                         const ordre_rapport& ordre = plateforme::ordre_de_ce_processus());
// Asks the operator, then restores the state file.
void serveur_execute_fi_etat_avec_confirmation(const QString& f);
// Offers the state files received with "Etat" on the main thread, one question at a time in
// the order they came: one received while a restore question is up waits for its answer.
void ft_scrut_execute_fichier_etat();

// ---- Scan thread -----------------------------------------------------------------------------

// Starts the scan thread once per run.
void serveur_run_en_thread();
// One pass over the Instructions folder, with what the earlier passes saw: the scan thread's
// passes, or those a caller runs while the thread does not. False when the folder is unusable.
bool serveur_scan_mono_dossier_instructions();
// Asks the scan thread to stop and waits for it at most delai_ms; true when it has stopped (or
// never ran).
bool serveur_arrete_scan(int64_t delai_ms);
// Sets the stop request and wakes the scan thread, without waiting.
void serveur_demande_arret_scan();
// Clears the blocking error (the unlock button) and wakes the scan thread.
void serveur_debloque();

// ---- Server settings file --------------------------------------------------------------------

inline constexpr int taille_preferences_serveur = 288;
// Import reads the settings file into memory. Export writes memory to it, keeping first a value
// that another process wrote since this one last read or wrote the file (unless this process
// changed that value itself meanwhile): every instance writes the file from its memory.
bool serveur_import_export_preferences_serveur(preferences::sens_parametres sens);
// Takes into memory, by the same rule, what another process wrote in the settings file since
// this one last read or wrote it (a box that shows a setting follows it).
void serveur_reprend_reglages_changes();
// The origin settings: ".Quorvane_6_server.bin" of the shared folder, else the installation's
// (in the resources folder); false when none was read and found valid.
bool serveur_import_preferences_origine();
// What the last origin import set aside or refused, one line a file with its path and why;
// "" when it passed over none.
QString serveur_origine_refusee();
// The 288 bytes of the current settings, and their reading (false: invalid, values untouched).
QByteArray serveur_preferences_octets();

// ---- Error records -----------------------------------------------------------------------------

extern const QString serveur_nom_mutex_depot_erreur; // "Mutex_serveur_depot_erreur"

// A named mutex taken with retries; one object per use.
class mutex_multi_try {
public:
    explicit mutex_multi_try(const QString& nom);
    ~mutex_multi_try();
    // Up to n tries, pausing 1, 2, 3... ms between them; none once the lock file is unusable.
    bool TryEnterProgressif(int64_t n);
    void Leave();
private:
    struct impl;
    QString nom_interne;
    impl* mutex_interne = nullptr;
};

// The lock file behind a named mutex of the settings folder.
QString chemin_mutex_reglages(const QString& nom);

// Records a failure as the report type asks; the text to show ("" for nothing). A record that
// could not be written is shown whatever the report type.
QString serveur_erreur_contextualise_enregistre_si_necessaire(const QString& message);
QString serveur_fi_fichier_erreurs_depot(preferences::sens_parametres sens);
QString serveur_fi_fichier_erreurs_memo(preferences::sens_parametres sens);
// Copies every line of the deposit to the end of the memo (each with the platform end of line)
// and deletes the deposit; the lines copied go to `lignes`. The caller holds the deposit mutex.
// On any failure (a full disk among them) the memo is cut back to its length before and the
// deposit stays: nothing is lost and nothing will be copied twice. False also when there is no
// deposit (the usual case).
bool serveur_transfere_depot_erreurs(const QString& depot, const QString& memo, QList<QByteArray>& lignes);
enum class issue_purge { faite, rien_a_faire, mutex_occupe, echec };
// The history at quit, whether a window showed it or not: under the deposit mutex (up to
// `tentatives` progressive tries) the deposit moves into the memo, then the memo keeps only its
// last serveur_nb_erreurs_gardees records, rewritten through a temporary file and a rename (none
// kept: the memo is deleted). Mutex busy: nothing changes, the deposit keeps its records for the
// next run. A settings folder that cannot be written: nothing is tried (echec when a memo is
// there).
issue_purge serveur_purge_memo_erreurs(int64_t tentatives = 50);
// The records that could not be appended to the deposit (no usable settings folder, a full disk)
// since they were last taken, the latest 100 at most, with the cause of the latest failure
// (errno); taking them clears them. Whoever says where the records are says these instead.
struct erreurs_non_enregistrees {
    QStringList enregistrements;
    int cause = 0;
};
erreurs_non_enregistrees serveur_prend_erreurs_non_enregistrees();
// The text under which a report goes to another instance: a record this run could not write is
// taken out of its unrecorded ones and handed on with its cause ("!<errno>@..."), so that the
// instance that shows it says that it is not in the history, and why. Any other text unchanged.
QString serveur_rapport_a_transmettre(const QString& texte);
// A record handed on as not recorded: its text (beginning with "@") and cause; false for any
// other text.
bool serveur_lit_non_enregistre(const QString& texte, QString& enregistrement, int& cause);

// ---- Error display -----------------------------------------------------------------------------

// A report shown by its kind (a record in the error list, any other in the simple error window,
// placed by its order there).
void serveur_erreur_affiche_si_non_vierge(const QString& texte, const ordre_rapport& ordre = ordre_rapport_maintenant());
void ft_serv_erreur_affiche_w_erreurs_liste();
void ft_serv_erreur_affiche_w_erreur_simple();
// Hands a text to the simple error window, shown by ft_serv_erreur_affiche_w_erreur_simple after
// those handed over before it, placed there by its order.
void definit_vt_serv_erreur_simple_message(const QString& t, const ordre_rapport& ordre = ordre_rapport_maintenant());
// How the error list shows when ft_serv_erreur_affiche_w_erreurs_liste next shows it (a report type).
void definit_vt_serv_erreurs_liste_comment_montrer(int64_t v);
// "The file "<name>", <how it came>, " (names with control characters are made harmless).
QString serveur_message_un_fi_erreur(const QString& f, int64_t origine);
// The four items of the error windows' show menu, in the order of `item_afficher`, and the action
// of a chosen item (none for a value outside the four).
enum class item_afficher : int64_t { dossier_instructions, dossier_resultats, dossier_erreurs, fenetre_principale };
QStringList serveur_items_bt_afficher();
void ft_serv_erreur_affiche_bt_afficher(item_afficher choix);
// Brings the main window (once the operator interface is ready) or the server-only window
// forward, on the main thread, as the launch stands when the main thread does it.
void ft_w_principale_montrer();

// ---- Permanent-session mutex -------------------------------------------------------------------

// The operations on the lock of the permanent session.
enum operation_session : int64_t {
    session_prendre = 0,        // acquire: true when this instance holds it
    session_tenue_ailleurs = 1, // test: true when another instance holds it
    session_liberer = 2,        // release
};
// Any other number gives false.
bool serveur_mutex_session_permanente(int64_t operation);
QString serveur_nom_mutex_session();
// Whether this instance holds the permanent session (it serves the watched folder).
bool serveur_session_tenue();
// After an acquire that failed or a test that found the session taken: what to tell when the
// lock file could not be used at all (another account's file, or one that cannot be opened), so
// that nobody may hold the session that requests would be handed to; "" otherwise.
QString serveur_session_refusee();
// The same for a quit request ("-q"): the server holding the session cannot be asked to quit,
// named by its process while it runs, with why; "" when the lock file could be used.
QString serveur_fin_refusee();
// The process that last took the permanent session, as it wrote itself in the lock file: its
// pid and start time; false when none is written.
bool serveur_detenteur_session(int64_t& pid, int64_t& debut);
// Whether that process still runs (a zombie has ended).
bool serveur_processus_en_vie(int64_t pid, int64_t debut);
// The process that holds the permanent session, as the kernel's table of locks numbers it (else
// as it wrote itself in the lock file, while it runs), read without taking anything; 0 when none
// can be named.
int64_t serveur_pid_detenteur_session();
// How far a quit request went with an instance that did not end: left in the Instructions
// folder, taken (its file removed by the instance) while the instance still holds its session,
// or taken and the session released.
enum class suite_demande_fin { non_prise, prise, session_liberee };
// What to tell of a permanent instance, process `pid`, that did not follow a quit request: its
// process, account and command line, its state as the system reads it, and a command that ends
// it (or who may run it); "" when the process is gone. An instance that took the request and
// still runs was kept running by its operator's answer: no command is given to end it then.
QString serveur_instance_sans_reponse(int64_t pid, suite_demande_fin suite = suite_demande_fin::non_prise);
// Whether it is sure, without taking the lock, that no instance holds the permanent session:
// there is no lock file (where none can be made, no instance can run), or the lock file is on a
// read-only file system, where nobody can take it any more, and the process recorded in it has
// ended.
bool serveur_session_sans_detenteur();

} // namespace serveur

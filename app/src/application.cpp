#include "quorvane/app/application.h"
#include "textes_app.h"

#include "quorvane/app/ligne_commande.h"
#include "quorvane/app/sortie_standard.h"
#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/messages.h"
#include "quorvane/core/preferences.h"
#include "quorvane/platform/chemins.h"
#include "quorvane/platform/cle_bibliotheque.h"
#include "quorvane/platform/codec.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/platform/fil_principal.h"
#include "quorvane/platform/fil_travail.h"
#include "quorvane/platform/table_processus.h"
#include "quorvane/platform/verrou_nomme.h"
#include "quorvane/server/serveur.h"
#include "quorvane/transcription/moteur_lot.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/time.h>
#include <unistd.h>

namespace app {
namespace {

// The launch modes a plain launch can be saved with: all functions, launch-mode preview, server
// only.
bool mode_lancement_enregistrable(int64_t mode)
{
    return mode == lancement_toutes_fonctions || mode == lancement_previsu || mode == lancement_serveur_seul;
}

// The relaunch report file is read whole up to this size (reports of many failed runs together
// stay far below it); a larger file is no report.
constexpr int64_t taille_max_rapport = 16 << 20;

// Reports of several failed runs that the same relaunch report file keeps, one after the other:
// each keeps its own kind letter, so each is shown under its own title. No report holds this
// character (command lines and paths cannot).
constexpr char16_t separateur_rapports = u'\0';

// The reports a report text holds, in their order.
QStringList rapports_de(const QString& texte)
{
    return texte.split(QChar(separateur_rapports), Qt::SkipEmptyParts);
}

// Reports handed to another run (the relaunch report file, reports on a new instance's standard
// input) each go with the order of the run that made them: this character, the order's text, this
// character again, then the report. No report begins with it (a kind letter, "@" or "!" does).
constexpr char16_t marque_ordre = u'\x01';

QString encadre(const QList<rapport_ordonne>& rapports)
{
    QStringList textes;
    for (const rapport_ordonne& r : rapports)
        textes << QChar(marque_ordre) + plateforme::texte_ordre(r.ordre) + QChar(marque_ordre) + r.texte;
    return textes.join(QChar(separateur_rapports));
}

// The reports of such a text with their orders; one without (an earlier build's) counts as the
// oldest.
QList<rapport_ordonne> lit_encadres(const QString& texte)
{
    constexpr qsizetype entete = plateforme::taille_texte_ordre + 2;
    QList<rapport_ordonne> r;
    for (const QString& t : rapports_de(texte)) {
        const std::optional<plateforme::ordre_depart> ordre =
            t.size() >= entete && t[0] == marque_ordre && t[entete - 1] == marque_ordre
            ? plateforme::lit_ordre(QStringView(t).sliced(1, plateforme::taille_texte_ordre))
            : std::nullopt;
        if (!ordre)
            r.append({t, {}});
        else if (t.size() > entete)
            r.append({t.mid(entete), *ordre});
    }
    return r;
}

// Why a record is not in the history.
QString avis_non_enregistre(int cause)
{
    return QStringLiteral("(This error could not be recorded in the history: ") + plateforme::fichiers::cause_ecriture(cause)
        + QStringLiteral(".)");
}

// A record handed on as not recorded, as it is shown: the record, then why it is not in the
// history. Any other text unchanged.
QString avec_non_enregistre(const QString& rapport)
{
    QString enregistrement;
    int cause = 0;
    if (!serveur::serveur_lit_non_enregistre(rapport, enregistrement, cause))
        return rapport;
    return enregistrement + bibliotheque::eol(2) + avis_non_enregistre(cause);
}

// A report as standard error says it: without its kind letter (a record keeps its "@").
QString sans_genre(const QString& rapport)
{
    const bool genre = rapport.startsWith(u'L') || rapport.startsWith(u'D') || rapport.startsWith(u'S');
    return genre ? rapport.mid(1) : avec_non_enregistre(rapport);
}

// A report as the simple error window shows it: a record (handed on from a command-line run)
// under the command-line title.
QString en_message_simple(const QString& rapport)
{
    const QString r = avec_non_enregistre(rapport);
    return r.startsWith(u'@') ? u'L' + r.mid(1) : r;
}

// What a new instance says of a relaunch report file it cannot read (errno `erreur`); the
// file is left as it is.
QString rapport_illisible(const QString& chemin, int erreur)
{
    namespace fs = plateforme::fichiers;
    QString pourquoi;
    switch (fs::genre_entree(chemin)) {
    case fs::genre::lien: pourquoi = QStringLiteral("it is a symbolic link, which is never followed"); break;
    case fs::genre::dossier: pourquoi = QStringLiteral("it is a folder"); break;
    case fs::genre::special: pourquoi = QStringLiteral("it is not a regular file (a named pipe, a socket or a device)"); break;
    default:
        pourquoi = erreur == EFBIG ? QStringLiteral("it is larger than %1 MiB, more than any report").arg(taille_max_rapport >> 20)
                                   : fs::texte_erreur(erreur).toLower();
        break;
    }
    return QStringLiteral("LA report of a failed run was waiting in \"") + chemin
        + QStringLiteral("\", but it could not be read: ") + pourquoi
        + QStringLiteral(". The file is left as it is.");
}

// The name of the lock that keeps a failed run's hand-over (to the running instance, or saved
// for a new one) and a new instance's taking of the saved reports with its try of the session
// (and, when that fails, its hand-over) apart, each whole: a report saved is read by the instance
// that takes the session, and a report that finds the session taken goes to it, so that reports
// arrive in the order of their runs.
const QString nom_verrou_relance = QStringLiteral("Mutex_relance_rapport");
// Longest wait for that lock: its holders only read or write a small file, try the session and
// start a process, but a busy machine may keep them from the processor for a while.
constexpr int attente_verrou_relance_ms = 30000;

// The relaunch lock, waited for (not held when its file cannot be used, or past the bound).
std::unique_ptr<plateforme::verrou_nomme> attend_verrou_relance()
{
    auto v = std::make_unique<plateforme::verrou_nomme>(serveur::chemin_mutex_reglages(nom_verrou_relance));
    v->attend(attente_verrou_relance_ms);
    return v;
}

// The native path of an existing item, valid from any folder: another instance resolves a
// relative path against its own folder.
QString chemin_natif_absolu(const QString& chemin)
{
    const QFileInfo fi(chemin);
    const QString canonique = fi.canonicalFilePath();
    return QDir::toNativeSeparators(canonique.isEmpty() ? QDir::current().absoluteFilePath(chemin) : canonique);
}

// Whether a path names an item as it is written (a link counts, even a broken one).
bool designe_un_element(const QString& chemin)
{
    const QFileInfo fi(chemin);
    return !chemin.isEmpty() && (fi.exists() || fi.isSymLink());
}

// Longest wait for the scan thread at quit; past it the quit goes on and says so.
constexpr int64_t attente_scan_ms = 5000;
// Longest wait of "-q" for the permanent instance to end: its scan reading the request, then
// its own bounded quit.
constexpr int64_t attente_fin_permanente_ms = 20000;
// An abrupt end (exit() under the run): the jobs and the scan thread have this long to stop, and
// the process ends at the latest after the bound.
constexpr int attente_fin_abrupte_ms = 700;
constexpr int borne_fin_abrupte_ms = 1200;

volatile sig_atomic_t statut_fin_abrupte = 1;

void fin_sur_borne(int) { ::_exit(statut_fin_abrupte); }

} // namespace

application::application(interface_operateur* interface, livraison* livreur)
    : interface_(interface), livreur_(livreur)
{
}

application::~application() = default;

QObject* application::contexte()
{
    std::call_once(contexte_fait_, [this] {
        contexte_ = std::make_unique<QObject>();
        if (const QCoreApplication* qa = QCoreApplication::instance(); qa && qa->thread() != contexte_->thread())
            contexte_->moveToThread(qa->thread());
    });
    return contexte_.get();
}

QString application::fi_lecture_lancement() const
{
    QMutexLocker l(&verrou_fichier_);
    return fi_lecture_lancement_;
}

void application::definit_fi_lecture_lancement(const QString& chemin)
{
    QMutexLocker l(&verrou_fichier_);
    fi_lecture_lancement_ = chemin;
}

// ---- Launch decision -----------------------------------------------------------------------

QString application::verifie_chemin(const QString& chemin, bool apres_p) const
{
    const QFileInfo fi(chemin);
    QString raison;
    if (chemin.isEmpty() || (!fi.exists() && !fi.isSymLink()))
        raison = textes_app::texte(textes_app::pas_un_chemin);
    else if (fi.isSymLink())
        raison = textes_app::texte(textes_app::chemin_alias);
    else if (fi.isDir())
        raison = textes_app::texte(textes_app::chemin_dossier);
    if (raison.isEmpty())
        return {};
    if (apres_p)
        return textes_app::texte(textes_app::parametres_trouves) + bibliotheque::eol(1)
            + QStringLiteral(" -p ") + chemin + bibliotheque::eol(1) + textes_app::texte(textes_app::seconde_partie) + raison;
    return textes_app::texte(textes_app::parametre_trouve) + bibliotheque::eol(1) + chemin + bibliotheque::eol(1)
        + textes_app::texte(textes_app::ce_parametre) + raison;
}

void application::Event_Open(const QString& recue, const QString& executable)
{
    executable_ = executable;
    stade_lancement_ = stade_open;
    lit_preferences_serveur();
    const mots_lancement lancement = decoupe_mots(texte_lancement(recue, executable));
    // The instance a failed run started shows the report it saved, and "-q" ends the running
    // instance (or finds none), settings read or not.
    const QString seul = lancement.mots.size() == 1 ? lancement.mots[0] : QString();
    const bool sans_reglages = egal(seul, QStringLiteral("-@")) || egal(seul, QStringLiteral("-q"));
    // Origin settings passed over go with the report of switches ignored for want of settings.
    if (preferences_serveur_acquises || sans_reglages || !lancement.texte.startsWith(u'-'))
        dit_origine_refusee();
    if (echo_arrete_lancement(recue, lancement))
        return;

    if (lancement.mots.isEmpty()) {
        lancement_reel_ = preferences_serveur_acquises ? lancement_operateur_.load() : int64_t(lancement_sans_reglages);
        session_permanente(true);
        return;
    }
    if (!preferences_serveur_acquises && !sans_reglages) {
        ignore_parametres_sans_reglages(lancement.texte);
        session_permanente(false);
        return;
    }
    execute_mots(lancement);
    if (!termine_ligne_commande())
        session_permanente(false);
    libere_verrou_relance();
}

void application::lit_preferences_serveur()
{
    // Server settings, else the origin settings of the installation (written at once).
    preferences_serveur_acquises = serveur::serveur_import_export_preferences_serveur(preferences::sens_parametres::importe);
    origine_refusee_.clear();
    if (!preferences_serveur_acquises) {
        preferences_serveur_acquises = serveur::serveur_import_preferences_origine();
        origine_refusee_ = serveur::serveur_origine_refusee();
        if (preferences_serveur_acquises)
            serveur::serveur_import_export_preferences_serveur(preferences::sens_parametres::exporte);
    }
}

QString application::texte_lancement(const QString& recue, const QString& executable)
{
    const QString texte = texte_parametres(recue, executable);
    if (!texte.isEmpty())
        return texte;
    // A document opened with the launch becomes the parameter text.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const QString document = fi_lecture_lancement();
    if (!document.isEmpty())
        definit_fi_lecture_lancement({});
    return document;
}

application::mots_lancement application::decoupe_mots(const QString& texte)
{
    mots_lancement l;
    l.texte = texte;
    if (texte.startsWith(u'-')) {
        lancement_reel_ = lancement_parametres;
        l.mots = mots_parametres(texte);
        if (l.mots.size() == 2 && egal(l.mots[0], QStringLiteral("-p"))) {
            // A path that came as one argument keeps its spaces, quotes and backslashes when it
            // names an item as it is (a client may still quote or escape it inside the argument).
            if (arguments_.size() == 2 && egal(arguments_[0], QStringLiteral("-p")) && designe_un_element(arguments_[1]))
                l.mots[1] = arguments_[1];
            l.chemin = l.mots[1];
            l.chemin_apres_p = true;
        }
    } else if (!texte.isEmpty()) {
        lancement_reel_ = lancement_fichier;
        if (arguments_.size() == 1 && !arguments_[0].startsWith(u'-') && designe_un_element(arguments_[0]))
            l.texte = arguments_[0];
        l.mots = {l.texte};
        l.chemin = l.texte;
    }
    serveur::definit_serveur_t_parametres_lc(l.mots);
    return l;
}

bool application::echo_arrete_lancement(const QString& recue, const mots_lancement& l)
{
    if (!echo_a_montrer(serveur::serveur_afficher_ligne_commande.load(), l.texte) || !interface_)
        return false;
    if (!interface_->montre_echo(recue, l.mots))
        return false;
    stade_lancement_ = stade_quitter_echo;
    // Quitting here delivers nothing of what the command line asked.
    if (!l.mots.isEmpty())
        code_sortie_ = 1;
    quitter_par_timer();
    return true;
}

void application::ignore_parametres_sans_reglages(const QString& texte)
{
    // A path given alone is simply not executed; switches are ignored with a recorded report.
    if (!texte.startsWith(u'-'))
        return;
    lc_rapport_erreur = textes_app::texte(textes_app::reglages_non_importes)
        + bibliotheque::eol(1) + textes_app::texte(textes_app::parametres_ignores);
    lc_rapport_erreur += prend_origine_refusee(bibliotheque::eol(2));
    // Said on standard error as by every launch; a run without windows says it once it knows
    // that nobody can see it (session_permanente).
    if (interface_)
        std::fprintf(stderr, "Quorvane: %s\n", qPrintable(lc_rapport_erreur));
    serveur::serveur_rapport_type = serveur::rapport_enregistre_seul;
    serveur::serveur_erreur_contextualise_enregistre_si_necessaire(lc_rapport_erreur);
    serveur::serveur_rapport_type = serveur::rapport_montre_un_temps;
    lancement_operateur_ = lancement_sans_reglages;
    lancement_reel_ = lancement_sans_reglages;
    // Shown whole under the command-line title.
    lc_rapport_erreur = QStringLiteral("L") + lc_rapport_erreur;
}

void application::dit_origine_refusee()
{
    for (const QString& ligne : origine_refusee_.split(u'\n', Qt::SkipEmptyParts))
        std::fprintf(stderr, "Quorvane: %s\n", qPrintable(ligne));
}

QString application::prend_origine_refusee(const QString& avant)
{
    if (origine_refusee_.isEmpty())
        return {};
    const QString r = avant + origine_refusee_.split(u'\n').join(bibliotheque::eol(1));
    origine_refusee_.clear();
    return r;
}

void application::montre_origine_refusee()
{
    if (const QString refus = prend_origine_refusee(QString()); !refus.isEmpty())
        proposition_multi_boutons_titre(textes_app::texte(textes_app::titre_serveur), refus, textes_app::texte(textes_app::ok),
                                        QString());
}

void application::execute_mots(const mots_lancement& l)
{
    if (!l.chemin.isEmpty() || l.chemin_apres_p)
        execute_chemin(l.chemin, l.chemin_apres_p);
    else if (l.mots.size() == 1)
        lc_execute_un_parametre();
    else if (l.mots.size() == 2)
        lc_rapport_erreur = lc_compose_message_erreur();
    else
        lc_rapport_erreur = lc_execute_plusieurs_parametres(l.mots, *livreur_);
}

void application::execute_chemin(const QString& chemin, bool apres_p)
{
    lc_rapport_erreur = verifie_chemin(chemin, apres_p);
    if (!lc_rapport_erreur.isEmpty())
        return;
    const bool seul = lancement_reel_ == lancement_fichier;
    definit_fi_lecture_lancement({});
    lc_rapport_erreur = serveur::serveur_traite_fi_tous(chemin, seul ? serveur::origine_ligne : serveur::origine_p);
    if (!seul)
        return;
    if (!lc_rapport_erreur.isEmpty()) {
        serveur::serveur_rapport_type = serveur::rapport_message_simple;
    } else if (!fi_lecture_lancement().isEmpty()) {
        // A saved state file: a plain launch that restores it once the interface is up.
        lancement_reel_ = lancement_operateur_.load();
    }
}

bool application::termine_ligne_commande()
{
    const int64_t mode = lancement_reel_.load();
    if (mode == lancement_parametres || mode == lancement_fichier) {
        fin_ligne_commande();
        return true;
    }
    if (mode == lancement_relance_vide) {
        quitter_par_timer();
        return true;
    }
    return false;
}

void application::fin_ligne_commande()
{
    if (!lc_rapport_erreur.isEmpty()) {
        code_sortie_ = 1;
        const QStringList mots = serveur::serveur_t_parametres_lc();
        // A client waiting on the clipboard or standard output gets nothing stale. The
        // clipboard is only touched for a clipboard request.
        if (!mots.isEmpty() && egal(mots[0], QStringLiteral("-c")))
            livreur_->presse_papiers(QString());
        ferme_sortie_standard();
        std::fprintf(stderr, "%s\n", lc_rapport_erreur.toLocal8Bit().constData());

        // A record that could not be written goes on with why, never as if it were in the history,
        // and standard error says so too.
        lc_rapport_erreur = serveur::serveur_rapport_a_transmettre(
            serveur::serveur_erreur_contextualise_enregistre_si_necessaire(lc_rapport_erreur));
        QString enregistrement;
        int cause = 0;
        if (serveur::serveur_lit_non_enregistre(lc_rapport_erreur, enregistrement, cause))
            std::fprintf(stderr, "%s\n", qPrintable(avis_non_enregistre(cause)));
        if (!lc_rapport_erreur.isEmpty()) {
            // Handed over whole under the lock: to the running instance, or saved for the one
            // that takes the session next.
            verrou_relance_ = attend_verrou_relance();
            if (serveur::serveur_mutex_session_permanente(serveur::session_tenue_ailleurs)) {
                if (!serveur::serveur_session_refusee().isEmpty()) {
                    libere_verrou_relance();
                    dit_session_refusee();
                } else {
                    const non_transmis restes = transmet_rapports();
                    libere_verrou_relance();
                    montre_non_transmis(restes);
                }
            } else if (interface_ || affichage_disponible()) {
                // Only an instance that can open a window is started to show the report; without
                // a display the report stays on standard error.
                relance_pour_rapport();
            }
            libere_verrou_relance();
        }
    }
    quitter_par_timer();
}

void application::session_permanente(bool sans_mots)
{
    // Without any window a report cannot be shown: the run says it and ends, instead of
    // staying as a session nobody sees.
    const QString etat = fi_lecture_lancement();
    const bool etat_a_restaurer =
        !etat.isEmpty() && !serveur::serveur_mutex_session_permanente(serveur::session_tenue_ailleurs);
    if (!interface_
        && (!lc_rapport_erreur.isEmpty() || lancement_reel_.load() == lancement_fichier || etat_a_restaurer)) {
        QStringList textes;
        for (const rapport_ordonne& r : rapports())
            textes << sans_genre(r.texte);
        if (textes.isEmpty() && etat_a_restaurer)
            textes << QStringLiteral("the state file \"") + etat
                    + QStringLiteral("\" can only be restored by the operator interface, which cannot be shown.");
        else if (textes.isEmpty())
            textes << QStringLiteral("the server function settings could not be read at launch; "
                                     "the file being launched has not been executed.");
        for (const QString& t : textes)
            std::fprintf(stderr, "Quorvane: %s\n", qPrintable(t));
        code_sortie_ = 1;
        if (!lc_rapport_erreur.isEmpty()) {
            if (serveur::serveur_mutex_session_permanente(serveur::session_tenue_ailleurs)) {
                // The instance that holds the session shows the reports.
                if (!dit_session_refusee())
                    montre_non_transmis(transmet_rapports());
            } else if (lancement_reel_.load() == lancement_sans_reglages && affichage_disponible()) {
                // Parameters ignored for want of settings: with a display and no instance to tell,
                // a new instance shows the report, as for a failed run.
                relance_pour_rapport();
            }
        }
        libere_verrou_relance();
        quitter_par_timer();
        return;
    }
    const bool session = serveur::serveur_mutex_session_permanente(serveur::session_prendre);
    // The saved reports were read before the session was tried: a run that failed meanwhile
    // saved nothing more, and one that fails now hands its report to the session's holder. An
    // instance that did not get the session hands its reports over before any later run does.
    if (session) {
        libere_verrou_relance();
        // A tree another account could change under the server is not served.
        if (dit_refus(serveur::serveur_arbre_refuse())) {
            serveur::serveur_mutex_session_permanente(serveur::session_liberer);
            quitter_par_timer();
            return;
        }
        serveur::serveur_verifie_cree_dossiers();
        serveur::serveur_fi_paths(serveur::mode_fi_paths::init, QString());
        // The reports this instance took are shown before any that the scan receives: those
        // came from later runs.
        if (!lc_rapport_erreur.isEmpty()) {
            stade_lancement_ = stade_rapport;
            for (const rapport_ordonne& r : rapports())
                serveur::serveur_erreur_affiche_si_non_vierge(r.texte, r.ordre);
        }
        // The scan runs before any window of the start-up waits for the operator (the settings
        // refused, the preview, a notice): whichever is on screen, the instance answers "-q". A
        // request that came while the reports above were shown is this instance's all the same.
        serveur::serveur_run_en_thread();
        if (lc_rapport_erreur.isEmpty())
            lancer_interface_operateur();
        return;
    }
    if (!serveur::serveur_session_refusee().isEmpty()) {
        libere_verrou_relance();
        dit_session_refusee();
        quitter_par_timer();
        return;
    }
    // What could not be handed over is said, with why, never dropped in silence.
    int cause = 0;
    if (sans_mots) {
        if (!serveur::serveur_fi_instruction_interne_cree(QStringLiteral("QuorvaneMont"), serveur::mode_fi_dossier::open,
                                                          nullptr, &cause))
            dit_non_transmis(QStringLiteral("the running server could not be asked to show its window"), cause);
    } else if (!etat.isEmpty()) {
        // The running instance works in a folder of its own: the path goes over whole.
        const QString chemin = chemin_natif_absolu(etat);
        if (!serveur::serveur_fi_instruction_interne_cree(QStringLiteral("QuorvaneEtat") + chemin,
                                                          serveur::mode_fi_dossier::open, nullptr, &cause))
            dit_non_transmis(QStringLiteral("the state file \"") + chemin
                                 + QStringLiteral("\" could not be handed to the running server"),
                             cause);
    } else if (!lc_rapport_erreur.isEmpty()) {
        // A report this run was to show (a relaunch, parameters ignored) is shown by that instance;
        // one that cannot be handed to it is shown here.
        const non_transmis restes = transmet_rapports();
        libere_verrou_relance();
        if (montre_non_transmis(restes))
            return;
    }
    libere_verrou_relance();
    quitter_par_timer();
}

application::non_transmis application::transmet_rapports()
{
    non_transmis restes;
    for (const rapport_ordonne& r : rapports()) {
        int cause = 0;
        if (serveur::serveur_fi_instruction_interne_cree(QStringLiteral("QuorvaneErre") + r.texte,
                                                         serveur::mode_fi_dossier::open, nullptr, &cause, r.ordre))
            continue;
        dit_non_transmis(QStringLiteral("this report could not be handed to the running server"), cause, false);
        restes.rapports << r;
        restes.cause = cause;
    }
    return restes;
}

bool application::montre_non_transmis(const non_transmis& restes)
{
    if (restes.rapports.isEmpty())
        return false;
    if (!interface_) {
        // A run without windows has an instance that has them show the reports, where there is a
        // display: it hands them over in turn, or shows them itself.
        if (affichage_disponible())
            relancer_par_shell(restes.rapports);
        return false;
    }
    // Shown by this instance, each under its own title, with why the running one does not show
    // it; closing the window ends the run.
    const QString avis = bibliotheque::eol(2) + QStringLiteral("(This report could not be handed to the running server: ")
        + plateforme::fichiers::cause_ecriture(restes.cause) + QStringLiteral(".)");
    lancement_reel_ = lancement_relance_rapport;
    stade_lancement_ = stade_rapport;
    for (const rapport_ordonne& r : restes.rapports)
        serveur::serveur_erreur_affiche_si_non_vierge(en_message_simple(r.texte) + avis, r.ordre);
    return true;
}

// A lock file of the permanent session that this account cannot use: whoever holds it is not
// this account's instance, so nothing is handed to it; the run says so and fails.
bool application::dit_session_refusee() { return dit_refus(serveur::serveur_session_refusee()); }

bool application::dit_refus(const QString& refus)
{
    if (refus.isEmpty())
        return false;
    std::fprintf(stderr, "Quorvane: %s\n", qPrintable(refus));
    if (interface_)
        interface_->message(refus);
    code_sortie_ = 1;
    return true;
}

// ---- Switches ------------------------------------------------------------------------------

QString application::lc_compose_message_erreur() const
{
    return app::lc_compose_message_erreur(serveur::serveur_t_parametres_lc());
}

void application::lc_execute_un_parametre()
{
    const QString mot = serveur::serveur_t_parametres_lc().value(0);
    if (egal(mot, QStringLiteral("-@"))) {
        rapport_illisible_.clear();
        // The relaunch lock stays held until the session has been tried.
        const bool rapport = relancer_par_shell_prepare(preferences::sens_parametres::importe);
        // A report file that cannot be read is said, after the reports in hand.
        if (!rapport_illisible_.isEmpty())
            definit_rapports({{rapport_illisible_, plateforme::ordre_de_ce_processus()}}, rapport);
        lancement_reel_ = rapport || !rapport_illisible_.isEmpty() ? lancement_relance_rapport : lancement_relance_vide;
    } else if (egal(mot, QStringLiteral("-o"))) {
        lancement_reel_ = lancement_serveur_seul;
    } else if (egal(mot, QStringLiteral("-w"))) {
        lancement_reel_ = lancement_previsu;
    } else if (egal(mot, QStringLiteral("-a"))) {
        lancement_reel_ = lancement_toutes_fonctions;
    } else if (egal(mot, QStringLiteral("-r"))) {
        lancement_reel_ = lancement_operateur_.load();
    } else if (egal(mot, QStringLiteral("-q"))) {
        // Where no instance can hold the session (its lock file not to be made, or left on a
        // read-only file system by a process that has ended), none runs: nothing to end.
        if (serveur::serveur_mutex_session_permanente(serveur::session_tenue_ailleurs)
            && !serveur::serveur_session_sans_detenteur() && !dit_refus(serveur::serveur_fin_refusee()))
            demande_fin_instance_permanente();
    } else {
        lc_rapport_erreur = lc_compose_message_erreur();
    }
}

// Hands "QuorvaneQuit" to the running permanent instance and waits until it has released its
// session. A request that cannot be handed over, or that the instance does not follow within the
// bound, fails with a line on standard error (the request left behind is taken back).
void application::demande_fin_instance_permanente()
{
    QString requete;
    int cause = 0;
    if (!serveur::serveur_fi_instruction_interne_cree(QStringLiteral("QuorvaneQuit"), serveur::mode_fi_dossier::operateur,
                                                      &requete, &cause)) {
        std::fprintf(stderr, "Quorvane: the quit request could not reach the running server: its "
                             "instructions folder cannot be written (%s).\n",
                     qPrintable(plateforme::fichiers::cause_ecriture(cause)));
        code_sortie_ = 1;
        return;
    }
    QElapsedTimer duree;
    duree.start();
    // Past the bound, the instance is named (`detenteur`: the process that holds the session, or
    // that held it), with what holds it and how to end it. `suite` tells how far the request went:
    // the request's file that the instance removed was taken.
    const auto depasse = [&](const auto& detenteur, const auto& suite) {
        if (!fin_imposee_.load() && duree.elapsed() <= attente_fin_permanente_ms)
            return false;
        const serveur::suite_demande_fin s = suite();
        QString texte = (s == serveur::suite_demande_fin::prise
                             ? QStringLiteral("the running server took the quit request but did not end within %1 seconds.")
                             : QStringLiteral("the running server did not end within %1 seconds of the quit request."))
                            .arg(attente_fin_permanente_ms / 1000);
        if (const QString nomme = serveur::serveur_instance_sans_reponse(detenteur(), s); !nomme.isEmpty())
            texte += u' ' + nomme;
        std::fprintf(stderr, "Quorvane: %s\n", qPrintable(texte));
        code_sortie_ = 1;
        return true;
    };
    // The instance releases its session before its process has ended: the answer waits for the
    // process it wrote in the lock file, so that the caller finds it gone.
    int64_t pid = 0, debut = -1;
    while (serveur::serveur_mutex_session_permanente(serveur::session_tenue_ailleurs)) {
        int64_t p = 0, d = -1;
        if (serveur::serveur_detenteur_session(p, d)) {
            pid = p;
            debut = d;
        }
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        // The request left is taken back; one the instance removed was taken.
        const auto reprise = [&] {
            return plateforme::fichiers::supprime(requete) == ENOENT ? serveur::suite_demande_fin::prise
                                                                     : serveur::suite_demande_fin::non_prise;
        };
        if (depasse([] { return serveur::serveur_pid_detenteur_session(); }, reprise))
            return;
        QThread::msleep(20);
    }
    while (serveur::serveur_processus_en_vie(pid, debut)) {
        if (depasse([&] { return pid; }, [] { return serveur::suite_demande_fin::session_liberee; }))
            return;
        QThread::msleep(5);
    }
}

// ---- Relaunch ------------------------------------------------------------------------------

void application::dit_non_transmis(const QString& quoi, int cause, bool fenetre)
{
    const QString texte = quoi + QStringLiteral(" (") + plateforme::fichiers::cause_ecriture(cause) + QStringLiteral(").");
    std::fprintf(stderr, "Quorvane: %s\n", qPrintable(texte));
    // Where the run has a window, said there too, as a refused launch is.
    if (interface_ && fenetre)
        interface_->message(texte.left(1).toUpper() + texte.mid(1));
    code_sortie_ = 1;
}

void application::libere_verrou_relance() { verrou_relance_.reset(); }

bool application::relancer_par_shell_prepare(preferences::sens_parametres sens)
{
    const bool exporte = sens == preferences::sens_parametres::exporte;
    const QString dossier = preferences::dossier_preferences(preferences::mode_de(sens));
    cause_rapport_ = 0;
    if (dossier.isEmpty()) {
        cause_rapport_ = preferences::cause_dossier_preferences(preferences::mode_de(sens));
        return exporte ? false : prend_rapport_transmis(false);
    }
    const QString chemin = dossier + QStringLiteral("/erreur.txt");

    // Reports of runs that fail at the same time are kept together, in the order they came,
    // never overwritten: under the relaunch lock, taken here unless the run holds it already. A
    // new instance keeps it until it has tried the session (libere_verrou_relance); an export
    // leaves it as it found it.
    const bool deja_tenu = verrou_relance_ && verrou_relance_->tenu();
    if (!deja_tenu)
        verrou_relance_ = attend_verrou_relance();

    bool resultat = false;
    if (exporte) {
        QString contenu = encadre(rapports());
        const plateforme::fichiers::lecture ancien = plateforme::fichiers::lit_fichier_regulier(chemin, taille_max_rapport);
        const QString precedent = ancien.erreur == 0 ? plateforme::decode(ancien.octets, plateforme::encodage::utf8) : QString();
        if (!precedent.isEmpty())
            contenu = precedent + QChar(separateur_rapports) + contenu;
        // Whole or not at all: a report cut by a full disk is never handed on as if complete.
        cause_rapport_ = plateforme::fichiers::ecrit_atomique(chemin, contenu.toUtf8(), 0600, true);
        resultat = cause_rapport_ == 0;
    } else {
        // Read whole within its bound, never blocking on something that is not a regular file.
        const plateforme::fichiers::lecture lu = plateforme::fichiers::lit_fichier_regulier(chemin, taille_max_rapport);
        if (lu.erreur == 0) {
            definit_rapports(lit_encadres(plateforme::decode(lu.octets, plateforme::encodage::utf8)));
            resultat = !lc_rapport_erreur.isEmpty();
            QFile::remove(chemin);
        } else if (lu.erreur != ENOENT) {
            rapport_illisible_ = rapport_illisible(chemin, lu.erreur);
        }
        resultat = prend_rapport_transmis(resultat);
    }
    if (exporte && !deja_tenu)
        libere_verrou_relance();
    return resultat;
}

bool application::prend_rapport_transmis(bool deja)
{
    if (rapport_transmis_.isEmpty())
        return deja;
    // Each report stays apart, under its own title.
    definit_rapports(lit_encadres(rapport_transmis_), deja);
    rapport_transmis_.clear();
    return !lc_rapport_erreur.isEmpty();
}

QList<rapport_ordonne> application::rapports() const
{
    QList<rapport_ordonne> r;
    const QStringList textes = rapports_de(lc_rapport_erreur);
    for (qsizetype i = 0; i < textes.size(); ++i)
        r.append({textes[i], i < ordres_rapports_.size() ? ordres_rapports_[i] : plateforme::ordre_de_ce_processus()});
    return r;
}

void application::definit_rapports(const QList<rapport_ordonne>& rapports, bool a_la_suite)
{
    QList<rapport_ordonne> tous = a_la_suite ? this->rapports() : QList<rapport_ordonne>{};
    tous += rapports;
    QStringList textes;
    ordres_rapports_.clear();
    for (const rapport_ordonne& r : tous) {
        if (r.texte.isEmpty())
            continue;
        textes << r.texte;
        ordres_rapports_ << r.ordre;
    }
    lc_rapport_erreur = textes.join(QChar(separateur_rapports));
}

void application::relancer_par_shell(const QList<rapport_ordonne>& rapports)
{
    // A new, independent instance with the single argument "-@": no shell, no inherited streams;
    // the library key reaches it through a pipe, never its environment, and so do reports.
    const QString programme = executable_.isEmpty() ? plateforme::chemins::chemin_executable() : executable_;
    if (rapports.isEmpty())
        plateforme::lance_detache(programme, {QStringLiteral("-@")});
    else
        plateforme::lance_detache(programme, {QStringLiteral("-@")}, encadre(rapports).toUtf8(),
                                  {QByteArray(variable_rapport_entree) + "=1"});
}

void application::relance_pour_rapport()
{
    if (relancer_par_shell_prepare(preferences::sens_parametres::exporte)) {
        relancer_par_shell();
        return;
    }
    // The window shows it all the same: the report goes to the new instance directly.
    std::fprintf(stderr, "Quorvane: this report could not be saved for a new instance to show (%s); it is handed "
                         "to that instance directly.\n",
                 qPrintable(plateforme::fichiers::cause_ecriture(cause_rapport_)));
    relancer_par_shell(rapports());
}

// ---- Events --------------------------------------------------------------------------------

bool application::Event_HandleAppleEvent_reouvre()
{
    // A relaunch showing its report opens the interface of the saved launch mode. Otherwise the
    // window of the run comes forward: a later launch is the operator's own request, whether or
    // not this instance was the active one.
    if (lancement_reel_.load() == lancement_relance_rapport) {
        lancement_reel_ = lancement_operateur_.load();
        lancer_interface_operateur();
        return true;
    }
    return hote::Event_HandleAppleEvent_reouvre();
}

void application::ouvre_document(const QString& chemin)
{
    // A state file handed over is offered, or the operator is told why not: never dropped.
    if (chemin.isEmpty() || !QFileInfo(chemin).isFile()) {
        message(textes_app::texte(textes_app::etat_transmis) + chemin + textes_app::texte(textes_app::etat_introuvable));
        return;
    }
    if (!interface_) {
        message(textes_app::texte(textes_app::etat_transmis) + chemin + textes_app::texte(textes_app::etat_sans_interface));
        return;
    }
    // The desktop's request: the window of the run comes forward, as for any document opened.
    const int64_t s = stade_lancement_.load();
    if (s == stade_interface_prete || s == stade_serveur_seul) {
        serveur::ft_w_principale_montrer();
    } else if (s != stade_rapport && QFileInfo(chemin).isFile()) {
        // Handed over by a later launch while this one starts (several files opened together):
        // offered after the launch's own file, each in turn, never in its place.
        QMutexLocker verrou(&verrou_fichier_);
        etats_recus_ << chemin;
        return;
    }
    Event_OpenDocument(chemin);
}

QString application::prend_etat_recu()
{
    QMutexLocker verrou(&verrou_fichier_);
    return etats_recus_.isEmpty() ? QString() : etats_recus_.takeFirst();
}

void application::Event_OpenDocument(const QString& chemin)
{
    // Only a regular file: a folder is ignored, and a device or a FIFO would hold the run.
    const QFileInfo fi(chemin);
    if (chemin.isEmpty() || !fi.isFile())
        return;
    const int64_t s = stade_lancement_.load();
    if (s == stade_interface_prete || s == stade_serveur_seul) {
        serveur::serveur_traite_fi_operateur(chemin, serveur::origine_operateur);
        return;
    }
    definit_fi_lecture_lancement(chemin);
    if (s == stade_rapport) {
        lancement_reel_ = lancement_toutes_fonctions;
        lancer_interface_operateur();
    }
}

void application::Event_Activate()
{
    if (lancement_reel_.load() != lancement_toutes_fonctions)
        return;
    if (!premier_activate_realise_) {
        premier_activate_realise_ = true;
        return;
    }
    if (interface_)
        interface_->rafraichit_polices();
}

bool application::accepte_quitter() { return interface_ ? interface_->accepte_quitter() : true; }

bool application::Event_CancelClose()
{
    bool annule = false;
    const bool imposee = fin_imposee_.load();
    if (imposee && interface_)
        interface_->impose_fin();
    if (stade_lancement_.load() == stade_interface_prete)
        annule = !accepte_quitter() && !imposee;
    if (!annule) {
        // The session is released only once every thread of the server has ended: a stop
        // reaches a running transcription within a read and a chunk, so the wait is bounded.
        if (!serveur::serveur_arrete_scan(attente_scan_ms)) {
            bibliotheque::msgdebug(QStringLiteral("Erreur en app.Event_CancelClose : le fil de scrutation ne s'arrête pas"));
            serveur::serveur_arrete_scan(-1);
        }
        // The batch engine's threads served the scan: none outlives it.
        transcription_bibliotheque::termine_equipe();
        // The instance cuts the error history down to the records kept, whether a window showed
        // it or not.
        if (serveur::serveur_session_tenue())
            serveur::serveur_purge_memo_erreurs();
        serveur::serveur_mutex_session_permanente(serveur::session_liberer);
    }
    return annule;
}

void application::arrete_avant_fin()
{
    if (arret_avant_fin_fait_.exchange(true))
        return;
    // The bound first: nothing below, nor what the end of the process runs after it, may hold
    // the end past it.
    struct sigaction sa {};
    sa.sa_handler = fin_sur_borne;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGALRM, &sa, nullptr);
    itimerval borne{};
    borne.it_value.tv_sec = borne_fin_abrupte_ms / 1000;
    borne.it_value.tv_usec = (borne_fin_abrupte_ms % 1000) * 1000;
    ::setitimer(ITIMER_REAL, &borne, nullptr);

    fin_imposee_ = true;
    // No new request is taken from now on; the one in hand stops within a record and a chunk
    // and leaves its file for the next server.
    serveur::serveur_demande_arret_scan();
    if (interface_)
        interface_->arrete_travaux(attente_fin_abrupte_ms);
    if (serveur::serveur_arrete_scan(attente_fin_abrupte_ms))
        transcription_bibliotheque::termine_equipe();
    // The pages' helpers (a clipboard read, memory given back) end on their own: none that has
    // returned is left unjoined.
    plateforme::fil_travail::attend_tous(attente_fin_abrupte_ms / 4);
    serveur::serveur_mutex_session_permanente(serveur::session_liberer);
}

void application::fin_abrupte(int statut)
{
    statut_fin_abrupte = statut;
    arrete_avant_fin();
    std::fflush(nullptr);
    ::_exit(statut);
}

void application::quitter_par_timer()
{
    // Without a Qt application (a standard-output or result-file request) there is no loop
    // to come back to: quit at once.
    if (!QCoreApplication::instance()) {
        quitte_maintenant();
        return;
    }
    QObject* contexte = this->contexte();
    if (QThread::currentThread() != contexte->thread()) {
        plateforme::fil_principal::poste_vers(contexte, [this] { quitter_par_timer(); });
        return;
    }
    if (!timer_quitter_) {
        timer_quitter_ = new QTimer(contexte);
        timer_quitter_->setInterval(1);
        QObject::connect(timer_quitter_, &QTimer::timeout, contexte, [this] {
            if (fin_imposee_.load()) {
                // Every event loop ends, a dialog's included; the end of the run follows once
                // they have unwound (execute).
                timer_quitter_->stop();
                QCoreApplication::exit(code_sortie_);
                return;
            }
            // One question at a time: a firing during the quit question waits. Once the operator's
            // answer has let the quit go on, a request that waited meanwhile is that same quit:
            // it asks nothing more and saves nothing of its own.
            if (question_en_cours_.load())
                return;
            timer_quitter_->stop();
            if (!quitte_.load())
                quitte_maintenant();
        });
    }
    if (!timer_quitter_->isActive())
        timer_quitter_->start();
}

void application::quitter_depuis_operateur() { quitte_maintenant(); }

void application::fin_imposee()
{
    fin_imposee_ = true;
    quitter_par_timer();
}

void application::quitte_maintenant()
{
    // The quit under way is the operator's: the preference file is as the answer left it.
    if (quitte_.load())
        return;
    question_en_cours_ = true;
    const bool annule = Event_CancelClose();
    question_en_cours_ = false;
    if (annule)
        return;
    quitte_ = true;
    // Qt first asks every window to close, and a window that refuses cancels its quit; the scan
    // thread is stopped and the session released by now, so the run ends all the same.
    QCoreApplication::quit();
    QCoreApplication::exit(code_sortie_);
}

// ---- Windows -------------------------------------------------------------------------------

void application::lancer_interface_operateur()
{
    if (interface_) {
        const QString fichier = fi_lecture_lancement();
        definit_fi_lecture_lancement({});
        // The launch-mode preview lets the operator (or its countdown) choose all functions or
        // server only.
        if (lancement_reel_.load() == lancement_previsu) {
            stade_lancement_ = stade_serveur_seul;
            if (interface_->lancer(lancement_previsu, ecran_initial, QString())) {
                // Quit from the preview: a plain quit, nothing of the launch goes on.
                quitter_par_timer();
                return;
            }
            if (fin_en_cours())
                return;
        }
        const int64_t mode = lancement_reel_.load();
        if (mode == lancement_toutes_fonctions) {
            // Settings that could not be read at launch (a relaunched instance opening all
            // functions) are saved with the fall-back's launch mode, never with one that the next
            // launch refuses.
            if (!mode_lancement_enregistrable(lancement_operateur_.load()))
                lancement_operateur_ = lancement_toutes_fonctions;
            interface_->lancer(lancement_toutes_fonctions, ecran_initial, fichier);
            serveur::serveur_import_export_preferences_serveur(preferences::sens_parametres::exporte);
        } else if (mode == lancement_serveur_seul) {
            stade_lancement_ = stade_serveur_seul_prepare;
            interface_->lancer(lancement_serveur_seul, ecran_initial, QString());
            stade_lancement_ = stade_serveur_seul;
            if (interface_->fenetre_affichee())
                montre_origine_refusee();
            if (fin_en_cours())
                return;
            if (!fichier.isEmpty())
                serveur::serveur_traite_fi_operateur(fichier, serveur::origine_operateur);
            for (QString suivant = prend_etat_recu(); !suivant.isEmpty(); suivant = prend_etat_recu())
                serveur::serveur_traite_fi_operateur(suivant, serveur::origine_operateur);
            return;
        } else {
            // Any other mode falls back to all functions, with the server settings' defaults.
            lancement_operateur_ = lancement_toutes_fonctions;
            lancement_reel_ = lancement_toutes_fonctions;
            interface_->lancer(lancement_toutes_fonctions, ecran_initial, fichier);
            const QStringList mots = serveur::serveur_t_parametres_lc();
            if (!preferences_serveur_acquises) {
                // Said for a launch without the operator's command line too (a plain launch, or the
                // relaunch's own "-@", whose reports were shown already), with the origin settings
                // refused and how to mend them.
                const bool relance = mots.size() == 1 && egal(mots[0], QStringLiteral("-@"));
                const bool ligne = !relance && !mots.isEmpty() && mots[0].startsWith(u'-');
                QString message = textes_app::texte(textes_app::reglages_non_importes) + bibliotheque::eol(2)
                    + textes_app::texte(textes_app::reglages_par_defaut);
                QString titre = textes_app::texte(textes_app::titre_serveur) + bibliotheque::eol(1)
                    + textes_app::texte(textes_app::erreur_reglages);
                if (ligne) {
                    message += bibliotheque::eol(2) + textes_app::texte(textes_app::parametres_ignores);
                    titre = textes_app::texte(textes_app::titre_serveur) + bibliotheque::eol(1)
                        + textes_app::texte(textes_app::erreur_ligne_commande);
                } else if (!relance && !mots.isEmpty()) {
                    message += bibliotheque::eol(2) + textes_app::texte(textes_app::fichier_non_execute);
                    titre = textes_app::texte(textes_app::titre) + bibliotheque::eol(1)
                        + textes_app::texte(textes_app::erreur_execution_fichier);
                }
                message += prend_origine_refusee(bibliotheque::eol(2));
                proposition_multi_boutons_titre(titre, message, textes_app::texte(textes_app::ok), QString());
            }
            serveur::serveur_import_export_preferences_serveur(preferences::sens_parametres::exporte);
        }
        // A quit taken while a window of the launch was up ("-q", a signal) ends the run there.
        if (fin_en_cours())
            return;
        // An interface that opened no window leaves the run as one without windows.
        if (interface_->fenetre_affichee()) {
            montre_origine_refusee();
            return;
        }
    }
    // No window can open here: the instance serves the watched folder (its scan runs since it took
    // the session) until asked to quit.
    std::fprintf(stderr, "%s\n", qPrintable(textes_app::texte(textes_app::sans_interface)));
}

void application::reactive_toutes_fenetres() { if (interface_) interface_->reactive_toutes_fenetres(); }
bool application::fenetre_affichee() const { return interface_ && interface_->fenetre_affichee(); }
void application::montre_w_main() { if (interface_) interface_->montre_w_main(); }
void application::montre_w_serveur_seul() { if (interface_) interface_->montre_w_serveur_seul(); }

void application::montre_erreurs_liste(int64_t comment_montrer)
{
    if (interface_) {
        interface_->montre_erreurs_liste(comment_montrer);
        return;
    }
    // Said as it is: the records that could not be kept go to standard error whole, with why.
    const serveur::erreurs_non_enregistrees perdues = serveur::serveur_prend_erreurs_non_enregistrees();
    const QString depot = plateforme::chemins::dossier_reglages() + QStringLiteral("/Quorvane_Server_New_Errors.txt");
    if (perdues.enregistrements.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(textes_app::texte(textes_app::erreurs_enregistrees) + depot));
        return;
    }
    std::fprintf(stderr, "%s\n",
                 qPrintable(textes_app::texte(textes_app::erreurs_non_enregistrees) + depot + QStringLiteral(" (")
                            + plateforme::fichiers::cause_ecriture(perdues.cause) + QStringLiteral("):")));
    for (const QString& r : perdues.enregistrements)
        std::fprintf(stderr, "%s\n", qPrintable(r));
}

void application::montre_erreur_simple(const QString& message, const serveur::ordre_rapport& ordre)
{
    if (interface_) {
        interface_->montre_erreur_simple(message, ordre);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(textes_app::texte(textes_app::prefixe_serveur) + message.mid(1)));
}

void application::message(const QString& texte)
{
    if (interface_)
        interface_->message(texte);
    else
        std::fprintf(stderr, "Quorvane: %s\n", qPrintable(texte));
}

bool application::proposition_ok_annuler(const QString& question)
{
    return interface_ && interface_->proposition_ok_annuler(question);
}

bibliotheque::rang_bouton application::proposition_boutons_long(const QString& message, const QStringList& boutons)
{
    return interface_ ? interface_->proposition_boutons(message, boutons) : std::nullopt;
}

void application::proposition_multi_boutons_titre(const QString& titre, const QString& message,
                                                  const QString& b1, const QString& cle)
{
    if (interface_)
        interface_->proposition_multi_boutons_titre(titre, message, b1, cle);
}

void application::copie_presse_papiers(const QString& texte)
{
    if (interface_)
        interface_->copie_presse_papiers(texte);
}

void application::ouvre_dossier(const QString& chemin)
{
    if (interface_)
        interface_->ouvre_url(QUrl::fromLocalFile(chemin).toString());
}

void application::importe_fichier_etat(const QString& chemin)
{
    if (interface_)
        interface_->importe_fichier_etat(chemin);
}

} // namespace app

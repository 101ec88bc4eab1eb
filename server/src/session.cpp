// The permanent-session mutex: one permanent server instance per server tree.
#include "interne_serveur.h"
#include "textes_serveur.h"
#include "quorvane/core/bibliotheque.h"
#include "quorvane/platform/chemins.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/platform/table_processus.h"
#include "quorvane/platform/verrou_nomme.h"
#include "quorvane/server/serveur.h"

#include <QFile>
#include <QStringList>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace serveur {
namespace {

std::unique_ptr<plateforme::verrou_nomme> mutex_session;
// When this instance took it (interne::prise_session_ns).
std::atomic<int64_t> prise_ns{0};
// Why the last acquire or test could not use the lock file (0: it could).
int refus_verrou = 0;

// The lock file lives beside the server tree it guards.
QString chemin_verrou()
{
    const QString d = plateforme::chemins::dossier_partage();
    // Made for the account: others may not put their own tree in its place, whatever the umask.
    plateforme::fichiers::cree_dossiers(d, 0755);
    return d + QStringLiteral("/.") + serveur_nom_mutex_session();
}

// How a launch's refusal goes on after the cause: the advice on removing the entry, the advice on
// the folder, or the system's words.
enum class suite_refus { conseil, dossier, systeme };

// Why the lock file could not be used, as the texts tell it.
struct refus_decrit {
    QString chemin;                              // the lock file
    QString raison;                              // why, told after its path
    suite_refus suite = suite_refus::conseil;
    int refus = 0;                               // the errno it is told by
};

refus_decrit decrit_refus()
{
    namespace t = textes_serveur;
    refus_decrit r;
    r.chemin = chemin_verrou();
    struct stat st;
    const bool vu = plateforme::fichiers::etat_entree(r.chemin, st);
    const bool autre_compte = vu && st.st_uid != ::geteuid();
    // What stands there first: a link or a folder is told as such, whoever made it.
    r.refus = refus_verrou;
    if (vu && (r.refus == EACCES || r.refus == EPERM) && (S_ISLNK(st.st_mode) || S_ISDIR(st.st_mode)))
        r.refus = S_ISLNK(st.st_mode) ? ELOOP : EISDIR;
    // Why, as truly as the system tells it: what helps differs.
    switch (r.refus) {
    case EROFS:
        r.suite = suite_refus::dossier;
        r.raison = t::texte(t::verrou_lecture_seule);
        break;
    case EACCES:
        if (!vu) {
            r.suite = suite_refus::dossier;
            r.raison = t::texte(t::verrou_dossier_interdit);
        } else {
            r.raison = autre_compte ? t::texte(t::verrou_autre_compte) + interne::compte_cite(st.st_uid)
                                    : t::texte(t::verrou_interdit);
        }
        break;
    case EPERM:
        if (!vu || (S_ISREG(st.st_mode) && !autre_compte))
            r.raison = t::texte(t::verrou_autre_ou_pas_regulier);
        else if (!S_ISREG(st.st_mode))
            r.raison = t::texte(t::verrou_pas_regulier);
        else
            r.raison = t::texte(t::verrou_autre_compte) + interne::compte_cite(st.st_uid);
        break;
    case EISDIR:
        r.raison = t::texte(t::verrou_dossier);
        break;
    case ELOOP:
        r.raison = t::texte(t::verrou_lien);
        break;
    default:
        r.suite = suite_refus::systeme;
        r.raison = t::texte(t::verrou_non_ouvert);
        break;
    }
    return r;
}

// The holder writes who it is in the lock file (an open of its own: the lock stays on its
// descriptor), so that "-q" can wait for that process to be gone.
void inscrit_detenteur()
{
    const QByteArray c = QFile::encodeName(chemin_verrou());
    const int fd = ::open(c.constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return;
    const int64_t pid = ::getpid();
    const QByteArray octets = QByteArray::number(pid) + ' ' + QByteArray::number(plateforme::debut_processus(pid)) + '\n';
    [[maybe_unused]] const ssize_t n = ::write(fd, octets.constData(), size_t(octets.size()));
    ::close(fd);
}

} // namespace

int64_t interne::prise_session_ns() { return prise_ns; }

bool serveur_detenteur_session(int64_t& pid, int64_t& debut)
{
    QFile f(chemin_verrou());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> champs = f.read(64).trimmed().split(' ');
    bool ok_pid = false, ok_debut = false;
    if (champs.size() != 2)
        return false;
    pid = champs[0].toLongLong(&ok_pid);
    debut = champs[1].toLongLong(&ok_debut);
    return ok_pid && ok_debut && pid > 0 && debut >= 0;
}

bool serveur_processus_en_vie(int64_t pid, int64_t debut) { return debut >= 0 && plateforme::debut_processus(pid) == debut; }

bool serveur_session_sans_detenteur()
{
    const QString chemin = chemin_verrou();
    struct stat st;
    if (!plateforme::fichiers::etat_entree(chemin, st))
        return errno == ENOENT;
    // Only a holder that took the lock before its file system became read-only can hold it; it
    // wrote itself in the file.
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
        || ::access(QFile::encodeName(chemin).constData(), W_OK) == 0 || errno != EROFS)
        return false;
    int64_t pid = 0, debut = -1;
    return !serveur_detenteur_session(pid, debut) || !serveur_processus_en_vie(pid, debut);
}

int64_t serveur_pid_detenteur_session()
{
    plateforme::verrou_nomme verrou(chemin_verrou());
    if (const int64_t pid = verrou.detenteur(); pid > 0)
        return pid;
    int64_t pid = 0, debut = -1;
    return serveur_detenteur_session(pid, debut) && serveur_processus_en_vie(pid, debut) ? pid : 0;
}

QString serveur_instance_sans_reponse(int64_t pid, suite_demande_fin suite)
{
    namespace t = textes_serveur;
    const QList<QByteArray> champs = plateforme::champs_processus(pid);
    const int64_t compte = plateforme::compte_processus(pid);
    if (champs.isEmpty() || compte < 0)
        return {};
    const QString numero = QString::number(pid);
    const QString cite = interne::compte_cite(uid_t(compte));
    QString texte = t::texte(t::sans_reponse_processus) + numero + t::texte(t::sans_reponse_compte) + cite;
    QStringList commande;
    for (const QString& mot : plateforme::commande_processus(pid))
        commande << bibliotheque::protege_shell(mot);
    if (!commande.isEmpty())
        texte += QStringLiteral(" (") + commande.join(u' ') + u')';
    // What ends it depends on what holds it: a stopped process takes a signal only once it goes
    // on; one that a debugger holds, only the signal that kills; one that waits on the system,
    // once that wait is over.
    const QByteArray etat = champs[0];
    QString fin = QStringLiteral("kill ") + numero;
    if (etat == "T") {
        texte += t::texte(t::etat_arrete);
        fin = QStringLiteral("kill -CONT ") + numero + QStringLiteral("; kill ") + numero;
    } else if (etat == "t") {
        texte += t::texte(t::etat_debogue);
        fin = QStringLiteral("kill -KILL ") + numero;
    } else if (etat == "D") {
        texte += t::texte(t::etat_attente_systeme);
    } else if (suite == suite_demande_fin::prise) {
        // The operator's answer kept it: not for this run to override with a signal.
        return texte + t::texte(t::etat_question).arg(QString::fromLatin1(etat));
    } else {
        texte += t::texte(suite == suite_demande_fin::session_liberee ? t::etat_fin_en_cours : t::etat_actif)
                     .arg(QString::fromLatin1(etat));
        fin += t::texte(t::pour_finir_sinon).arg(numero);
    }
    // Another account's process takes no signal from this one.
    const bool permis = ::kill(pid_t(pid), 0) == 0 || errno != EPERM;
    return texte + (permis ? t::texte(t::pour_finir) : t::texte(t::pour_finir_autre).arg(cite)) + fin;
}

QString serveur_nom_mutex_session()
{
    return QStringLiteral("org.quorvane.") + QStringLiteral("Quorvane").toLower() + QStringLiteral("_6_0.tmp");
}

QString serveur_session_refusee()
{
    if (refus_verrou == 0)
        return {};
    namespace t = textes_serveur;
    const refus_decrit r = decrit_refus();
    const QString texte = t::texte(t::verrou_session_refuse_debut) + r.chemin + r.raison;
    switch (r.suite) {
    case suite_refus::dossier:
        return texte + t::texte(t::verrou_aucun_serveur_dossier);
    case suite_refus::systeme:
        return texte + t::texte(t::verrou_aucun_serveur_erreur) + plateforme::fichiers::texte_erreur(r.refus) + u')';
    case suite_refus::conseil:
        break;
    }
    return texte + t::texte(t::verrou_aucun_serveur) + interne::conseil_retrait(r.chemin);
}

QString serveur_fin_refusee()
{
    if (refus_verrou == 0)
        return {};
    namespace t = textes_serveur;
    const refus_decrit r = decrit_refus();
    QString texte = t::texte(t::fin_refusee_debut);
    // The process written in the lock file, while it runs.
    struct stat st;
    int64_t pid = 0, debut = -1;
    if (plateforme::fichiers::etat_entree(r.chemin, st) && S_ISREG(st.st_mode) && serveur_detenteur_session(pid, debut)
        && serveur_processus_en_vie(pid, debut))
        texte += t::texte(t::fin_refusee_processus) + QString::number(pid) + u')';
    texte += t::texte(t::fin_refusee_suite) + r.chemin + r.raison;
    if (r.suite == suite_refus::systeme)
        texte += QStringLiteral(" (") + plateforme::fichiers::texte_erreur(r.refus) + u')';
    return texte + u'.';
}

bool serveur_session_tenue() { return mutex_session != nullptr; }

bool serveur_mutex_session_permanente(int64_t operation)
{
    switch (operation) {
    case session_prendre:
        if (mutex_session)
            return true;
        mutex_session = std::make_unique<plateforme::verrou_nomme>(chemin_verrou());
        // Read before the lock is taken: whatever a later run writes once it finds the session
        // held is dated at it or later.
        if (const int64_t avant = interne::horloge_fichiers_ns(); mutex_session->essaie()) {
            refus_verrou = 0;
            prise_ns = avant;
            inscrit_detenteur();
            return true;
        }
        refus_verrou = mutex_session->refus();
        mutex_session.reset();
        return false;
    case session_tenue_ailleurs: {
        if (mutex_session)
            return false;
        // Read, never taken: an instance starting at this instant still gets it.
        plateforme::verrou_nomme essai(chemin_verrou());
        const bool libre = essai.libre();
        refus_verrou = essai.refus();
        return !libre;
    }
    case session_liberer:
        mutex_session.reset();
        prise_ns = 0;
        return true;
    default:
        return false;
    }
}

} // namespace serveur

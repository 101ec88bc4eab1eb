// The scan thread: serves the Instructions folder, woken by file-system notifications.
#include "interne.h"
#include "noyau.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/server/serveur.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <ctime>
#include <unistd.h>

namespace serveur {
namespace {

namespace fs = plateforme::fichiers;

// Longest sleep of an idle scan: a pass runs at least this often even when no notification
// came (a file left for later, a file system that sends none).
constexpr int pause_secours_ms = 5000;
// Pause between passes when notifications cannot be had.
constexpr int pause_sans_notification_ms = 10;

std::mutex verrou_fil;
std::unique_ptr<QThread> fil;
std::atomic<int> fd_reveil{-1};
std::atomic<int64_t> demarrage_ns{0};

void reveille()
{
    const int fd = fd_reveil.load();
    if (fd >= 0) {
        const uint64_t un = 1;
        [[maybe_unused]] ssize_t n = ::write(fd, &un, sizeof un);
    }
}

// The notifications of the Instructions folder.
class veille {
public:
    veille() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~veille()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // Watches dossier; false when notifications cannot be had for it.
    bool suit(const QString& dossier)
    {
        if (fd_ < 0)
            return false;
        if (wd_ >= 0 && dossier == suivi_)
            return true;
        oublie();
        wd_ = ::inotify_add_watch(fd_, QFile::encodeName(dossier).constData(),
                                  IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF
                                      | IN_MOVE_SELF | IN_ONLYDIR);
        suivi_ = wd_ >= 0 ? dossier : QString();
        return wd_ >= 0;
    }
    void oublie()
    {
        if (wd_ >= 0)
            ::inotify_rm_watch(fd_, wd_);
        wd_ = -1;
        suivi_.clear();
    }
    // Waits for a notification, a wake-up or the time-out; empties what arrived.
    void attend(int ms)
    {
        pollfd p[2] = {{fd_reveil.load(), POLLIN, 0}, {fd_, POLLIN, 0}};
        const int n = fd_ >= 0 ? 2 : 1;
        int r;
        do
            r = ::poll(p, nfds_t(n), ms);
        while (r < 0 && errno == EINTR);
        vide();
    }
    void vide()
    {
        if (const int fr = fd_reveil.load(); fr >= 0) {
            uint64_t v;
            [[maybe_unused]] ssize_t n = ::read(fr, &v, sizeof v);
        }
        if (fd_ < 0)
            return;
        alignas(inotify_event) char tampon[8192];
        for (;;) {
            const ssize_t n = ::read(fd_, tampon, sizeof tampon);
            if (n <= 0)
                break;
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(tampon + i);
                if (e->wd == wd_ && (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF))) {
                    if (wd_ >= 0 && !(e->mask & IN_IGNORED))
                        ::inotify_rm_watch(fd_, wd_);
                    wd_ = -1;
                    suivi_.clear();
                }
                i += ssize_t(sizeof(inotify_event)) + e->len;
            }
        }
    }

private:
    int fd_;
    int wd_ = -1;
    QString suivi_;
};

QString message_verrouille(const QString& f)
{
    const QString e = noyau::eol(1);
    return QStringLiteral("The file \"") + interne::nom_affichable(f)
        + QStringLiteral("\", found in the instructions folder, is locked and cannot be destroyed or moved by Quorvane.")
        + e + QStringLiteral("This error causes the server to stop its scanning!") + e
        + QStringLiteral("Show the instructions folder and move or delete this file manually!");
}

// Reports one failure: records it as the report type asks and shows it on the main thread.
void signale(const QString& texte)
{
    if (!texte.isEmpty())
        serveur_erreur_affiche_si_non_vierge(serveur_erreur_contextualise_enregistre_si_necessaire(texte));
}

// One item of the snapshot.
QString traite_entree(const QString& chemin)
{
    switch (fs::genre_entree(chemin)) {
    case fs::genre::dossier:
    case fs::genre::absent:
    case fs::genre::inaccessible:
        return {};
    case fs::genre::lien:
        return serveur_transfere_fi_en_erreurs(chemin, QStringLiteral("is an alias."));
    case fs::genre::special:
        return serveur_transfere_fi_en_erreurs(chemin, QStringLiteral("is not a regular file."));
    case fs::genre::fichier:
        break;
    }
    if (fs::verrouille(chemin)) {
        serveur_en_erreur_bloquante = true;
        return message_verrouille(chemin);
    }
    return serveur_traite_fi_tous(chemin, origine_scan);
}

// One pass; false when the Instructions folder is not usable. dossier receives its path.
bool passe(QString& dossier)
{
    dossier = serveur_fi_dossier_instructions(QStringLiteral("scan"));
    if (dossier.isEmpty())
        return false;
    const QStringList noms = QDir(dossier).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& nom : noms) {
        if (serveur_arret_scan_demande)
            break;
        if (nom.startsWith(u'.') || nom.startsWith(u'_'))
            continue;
        const QString chemin = dossier + u'/' + nom;
        try {
            signale(traite_entree(chemin));
        } catch (...) {
            // One file's failure is that file's: it leaves the folder with its reason.
            try {
                signale(serveur_transfere_fi_en_erreurs(chemin, QStringLiteral("could not be processed due to an error.")));
            } catch (...) {
                serveur_en_erreur_bloquante = true;
            }
        }
        if (serveur_en_erreur_bloquante)
            break;
    }
    return true;
}

// Results published under their hidden name but not renamed before the previous run ended.
void publie_resultats_orphelins()
{
    const QString principal = serveur_fi_dossier(QStringLiteral("scan"));
    if (principal.isEmpty())
        return;
    const QDir d(principal + QStringLiteral("/Results"));
    const QDateTime seuil = QDateTime::currentDateTime().addSecs(-2);
    const QDateTime seuil_temporaires = QDateTime::currentDateTime().addSecs(-600);
    for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Unsorted)) {
        const QString nom = fi.fileName();
        if (nom.contains(QLatin1String(fs::marque_temporaire))) {
            if (fi.lastModified() < seuil_temporaires)
                fs::supprime(fi.filePath());
            continue;
        }
        if (!nom.startsWith(QLatin1String(".Pre_")) || !nom.endsWith(QLatin1String(".txt")) || fi.lastModified() > seuil)
            continue;
        const QString numero = nom.mid(5, nom.size() - 9);
        bool ok = false;
        if (numero.toLongLong(&ok) < 1 || !ok)
            continue;
        fs::renomme(fi.filePath(), d.filePath(QStringLiteral("Result_") + numero + QStringLiteral(".txt")), true);
    }
}

void boucle()
{
    struct fin_de_boucle {
        ~fin_de_boucle() { serveur_scan_en_cours = false; }
    } garde;
    veille v;
    try {
        publie_resultats_orphelins();
    } catch (...) {
    }
    while (!serveur_arret_scan_demande) {
        if (serveur_en_erreur_bloquante) {
            v.attend(100);
            continue;
        }
        // Watch first, then list: a file that arrives in between is seen by one or the other.
        bool veille_active = false;
        {
            const QString a_suivre = serveur_fi_dossier_instructions(QStringLiteral("scan"));
            veille_active = !a_suivre.isEmpty() && v.suit(a_suivre);
        }
        v.vide();
        QString dossier;
        bool utilisable = false;
        try {
            utilisable = passe(dossier);
        } catch (...) {
            utilisable = true;
        }
        if (serveur_arret_scan_demande)
            break;
        if (!utilisable) {
            v.oublie();
            v.attend(hote_courant().lancement_reel() == 5 ? 1000 : 100);
        } else if (veille_active && v.suit(dossier)) {
            v.attend(pause_secours_ms);
        } else {
            v.attend(pause_sans_notification_ms);
        }
    }
}

} // namespace

int64_t interne::demarrage_scan_ns() { return demarrage_ns; }

void serveur_scan_mono_dossier_instructions()
{
    QString dossier;
    passe(dossier);
}

void serveur_run_en_thread()
{
    std::lock_guard l(verrou_fil);
    if (fil)
        return;
    if (fd_reveil < 0)
        fd_reveil = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    serveur_arret_scan_demande = false;
    serveur_scan_en_cours = true;
    timespec maintenant{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &maintenant); // the clock of file times
    demarrage_ns = int64_t(maintenant.tv_sec) * 1000000000 + maintenant.tv_nsec;
    fil.reset(QThread::create(boucle));
    fil->setObjectName(QStringLiteral("serveur_scan"));
    fil->start();
}

void serveur_demande_arret_scan()
{
    serveur_arret_scan_demande = true;
    reveille();
}

bool serveur_arrete_scan(int64_t delai_ms)
{
    std::lock_guard l(verrou_fil);
    if (!fil)
        return true;
    serveur_demande_arret_scan();
    if (!fil->wait(QDeadlineTimer(delai_ms)))
        return false;
    fil.reset();
    return true;
}

void serveur_debloque()
{
    serveur_en_erreur_bloquante = false;
    reveille();
}

void serveur_reveille_scan() { reveille(); }

} // namespace serveur

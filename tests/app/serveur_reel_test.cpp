// The real program as a headless permanent server, measured as a client and an attacker would:
// requests of one huge line, quits in the middle of them, tree folders replaced by links.
#include "quorvane/server/parametre.h"
#include "quorvane/transcription/moteur_lot.h"
#include "quorvane/transcription/transcription.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include "quorvane/tests/support/attente.h"
#include "quorvane/tests/support/session_tenue.h"
#include "quorvane/tests/support/transcription_serveur.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUORVANE_SOUS_SANITISEUR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUORVANE_SOUS_SANITISEUR 1
#endif
#endif

namespace {

constexpr int attente_serveur_ms = 60000;
const QString programme_serveur = QStringLiteral(QUORVANE_BUILD_DIR "/quorvane");

#ifdef QUORVANE_SOUS_SANITISEUR
constexpr bool sous_sanitiseur = true;
#else
constexpr bool sous_sanitiseur = false;
#endif

// The longest request a server takes (2 GiB); a sanitizer build, many times slower, gets a
// smaller one, still longer than anything the engine would hold.
constexpr int64_t taille_longue = sous_sanitiseur ? (int64_t(256) << 20) : (int64_t(2) << 30);

QByteArray lit_tout(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// Whether a process runs (a zombie has ended: its files, locks included, are closed).
bool vivant(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray l = f.readAll();
    const qsizetype i = l.lastIndexOf(')');
    return i >= 0 && i + 2 < l.size() && l[i + 2] != 'Z';
}

// The threads of the server's work in a process: its scan, its long requests and the batch
// engine's threads.
int fils_serveur(qint64 pid)
{
    const QString taches = QStringLiteral("/proc/%1/task").arg(pid);
    int n = 0;
    for (const QString& t : QDir(taches).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QByteArray nom = lit_tout(taches + u'/' + t + QStringLiteral("/comm")).trimmed();
        n += nom == "serveur_scan" || nom == "serveur_long" || nom == "quorvane_lot";
    }
    return n;
}

// The peak resident memory of a process, in bytes (-1 when unknown).
int64_t pic_memoire(qint64 pid)
{
    for (const QByteArray& l : lit_tout(QStringLiteral("/proc/%1/status").arg(pid)).split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

QByteArray transcription(const char* parametre, const QString& donnee)
{
    classe_objet_transcripteur t;
    essais::prepare_transcripteur(*serveur::lit_parametre_transcription(QString::fromLatin1(parametre)), t);
    t.transcrit(donnee);
    return t.retour_chaine_resultat.toUtf8();
}

const QByteArray erreur_longueur = "Error: invalid number of chars";

class HeadlessServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        for (const char* d : {"appdata", "partage", "documents", "dehors"})
            ASSERT_TRUE(QDir(dossier.path()).mkpath(QString::fromLatin1(d)));
        // The origin server settings of a first run: launch code 1, report type 0, five records.
        QByteArray octets(288, '\0');
        const qint64 valeurs[] = {1, 0, 5, 0, 0};
        for (int i = 0; i < 5; ++i)
            qToBigEndian<qint64>(valeurs[i], octets.data() + 8 * i);
        ecrit(partage() + QStringLiteral("/.Quorvane_6_server.bin"), octets);
    }

    void TearDown() override
    {
        for (auto& p : serveurs)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(attente_serveur_ms);
            }
    }

    static void ecrit(const QString& chemin, const QByteArray& octets)
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << chemin.toStdString();
        f.write(octets);
    }

    QString partage() const { return dossier.path() + QStringLiteral("/partage"); }
    QString dehors() const { return dossier.path() + QStringLiteral("/dehors"); }
    QString arbre() const { return partage() + QStringLiteral("/Quorvane_Server"); }
    QString instructions() const { return arbre() + QStringLiteral("/Instructions"); }
    QString resultats() const { return arbre() + QStringLiteral("/Results"); }
    QString erreurs() const { return arbre() + QStringLiteral("/Errors"); }
    QString resultat(int n) const { return resultats() + QStringLiteral("/Result_%1.txt").arg(n); }
    QString depot() const { return dossier.path() + QStringLiteral("/appdata/Quorvane/Quorvane_Server_New_Errors.txt"); }

    QProcessEnvironment environnement() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("QUORVANE_APPDATA_DIR"), dossier.path() + QStringLiteral("/appdata"));
        e.insert(QStringLiteral("QUORVANE_SHARED_DIR"), partage());
        e.insert(QStringLiteral("QUORVANE_DOCUMENTS_DIR"), dossier.path() + QStringLiteral("/documents"));
        e.insert(QStringLiteral("TMPDIR"), dossier.path());
        e.remove(QStringLiteral("DISPLAY"));
        e.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return e;
    }

    // A permanent instance (-o, no display); ready once it holds the session and its folder.
    // limite_memoire: its address space, in bytes (0: none).
    QProcess* lance_serveur(int64_t limite_memoire = 0)
    {
        serveurs.push_back(std::make_unique<QProcess>());
        QProcess* p = serveurs.back().get();
        p->setProgram(programme_serveur);
        p->setArguments({QStringLiteral("-o")});
        p->setProcessEnvironment(environnement());
        p->setWorkingDirectory(dossier.path());
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(dossier.path() + QStringLiteral("/serveur.err"), QIODevice::Append);
        p->setChildProcessModifier([limite_memoire] {
            // A process group of its own: when the group of the tests becomes orphaned (its
            // leader ends) while this server is stopped, the kernel sends the whole group SIGHUP
            // and SIGCONT, and the server would quit on the hang-up.
            ::setpgid(0, 0);
            if (limite_memoire > 0) {
                const rlimit r{rlim_t(limite_memoire), rlim_t(limite_memoire)};
                ::setrlimit(RLIMIT_AS, &r);
            }
        });
        // Serving once past its launch checks, which come after it takes the session: the path
        // files are written then.
        const QString chemins = arbre() + QStringLiteral("/Quorvane.path_u16");
        QFile::remove(chemins);
        p->start();
        EXPECT_TRUE(p->waitForStarted(attente_serveur_ms));
        const auto pret = [&] {
            return QFileInfo(instructions()).isDir() && essais::session_tenue(partage()) && QFileInfo::exists(chemins);
        };
        EXPECT_TRUE(essais::attend(pret, attente_serveur_ms));
        return p;
    }

    // Runs the program with these arguments to its end; its exit code (-1 when it did not end).
    int lance(const QStringList& arguments) const { return lance_avec_erreurs(arguments).first; }

    // The running server makes a tree folder whenever it finds none: the link takes the folder's
    // place in one exchange, or the free name, never leaving the name free in between.
    static void remplace_par_lien(const QString& dossier_arbre, const QString& cible)
    {
        ASSERT_TRUE(QDir().mkpath(cible));
        const QByteArray arbre = QFile::encodeName(dossier_arbre);
        const QByteArray lien = arbre + ".lien";
        ASSERT_EQ(::symlink(QFile::encodeName(cible).constData(), lien.constData()), 0);
        ASSERT_TRUE(essais::attend(
            [&] {
                if (::renameat2(AT_FDCWD, lien.constData(), AT_FDCWD, arbre.constData(), RENAME_EXCHANGE) == 0)
                    return QDir(QFile::decodeName(lien)).removeRecursively();
                return errno == ENOENT
                    && ::renameat2(AT_FDCWD, lien.constData(), AT_FDCWD, arbre.constData(), RENAME_NOREPLACE) == 0;
            },
            attente_serveur_ms))
            << std::strerror(errno);
    }

    // Runs the program to its end: its exit code (-1 when it did not end) and standard error.
    std::pair<int, QByteArray> lance_avec_erreurs(const QStringList& arguments) const
    {
        QProcess p;
        p.setProgram(programme_serveur);
        p.setArguments(arguments);
        p.setProcessEnvironment(environnement());
        p.setWorkingDirectory(dossier.path());
        p.start();
        if (!p.waitForStarted(attente_serveur_ms) || !p.waitForFinished(attente_serveur_ms))
            return {-1, p.readAllStandardError()};
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError()};
    }

    // A client's way: written under a name the scan skips, then renamed into place.
    void depose(const QString& nom, const QByteArray& octets)
    {
        const QString temporaire = instructions() + QStringLiteral("/_") + nom;
        ecrit(temporaire, octets);
        ASSERT_TRUE(QFile::rename(temporaire, instructions() + u'/' + nom));
    }

    // A request of `taille` bytes: its header lines, then one datum of zeros (a hole that takes
    // no disk) up to `fin`, which ends the file.
    void depose_creuse(const QString& nom, const QByteArray& entete, int64_t taille, const QByteArray& fin = {})
    {
        const QString temporaire = instructions() + QStringLiteral("/_") + nom;
        {
            QFile f(temporaire);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(entete);
            ASSERT_TRUE(f.resize(taille - fin.size()));
            ASSERT_TRUE(f.seek(taille - fin.size()));
            f.write(fin);
        }
        ASSERT_EQ(QFileInfo(temporaire).size(), taille);
        ASSERT_TRUE(QFile::rename(temporaire, instructions() + u'/' + nom));
    }

    // Waits until the server opens a file of the Instructions folder named nom.
    bool attend_ouverture(int veille, const QByteArray& nom)
    {
        for (;;) {
            pollfd p{veille, POLLIN, 0};
            if (::poll(&p, 1, attente_serveur_ms) <= 0)
                return false;
            alignas(inotify_event) char tampon[8192];
            const ssize_t n = ::read(veille, tampon, sizeof tampon);
            if (n <= 0)
                return false;
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(tampon + i);
                if (e->len > 0 && QByteArray(e->name) == nom)
                    return true;
                i += ssize_t(sizeof(inotify_event)) + e->len;
            }
        }
    }

    // Where the server `pid` stands in the files of the Instructions folder it has open: the sum
    // of their read positions, -1 while it has none open.
    qint64 lecture_instructions(qint64 pid) const
    {
        const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
        const QString dans = QFileInfo(instructions()).canonicalFilePath() + u'/';
        qint64 position = -1;
        for (const QString& fd : QDir(fds).entryList(QDir::Files | QDir::System)) {
            if (!QFileInfo(fds + u'/' + fd).symLinkTarget().startsWith(dans))
                continue;
            QFile info(QStringLiteral("/proc/%1/fdinfo/").arg(pid) + fd);
            if (!info.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& ligne : info.readAll().split('\n'))
                if (ligne.startsWith("pos:"))
                    position = std::max<qint64>(position, 0) + ligne.mid(4).trimmed().toLongLong();
        }
        return position;
    }

    // Waits until `condition` holds while the server `pid` reads its long requests on: false once
    // its reading has stood still for the bound (a hung server), however long the whole reading
    // takes on a busy machine.
    template <typename F>
    bool attend_en_lisant(qint64 pid, F&& condition) const
    {
        QDeadlineTimer limite(attente_serveur_ms);
        qint64 position = lecture_instructions(pid);
        while (!condition()) {
            const qint64 p = lecture_instructions(pid);
            if (p != position) {
                position = p;
                limite.setRemainingTime(attente_serveur_ms);
            } else if (limite.hasExpired()) {
                return false;
            }
            QThread::msleep(10);
        }
        return true;
    }

    QTemporaryDir dossier;
    std::vector<std::unique_ptr<QProcess>> serveurs;
};

const QByteArray entete_p0110 = "\xC2\xA7Quorvane\n";

} // namespace

// A quit, by -q or by a signal, reaches a server busy with one line of 2 GiB: it ends normally
// and soon, it holds the session until its very end, and the request it did not finish is
// answered whole by the next server.
TEST_F(HeadlessServer, QuitReachesALongSingleLineRequest)
{
    for (const bool par_signal : {false, true}) {
        SCOPED_TRACE(par_signal ? "SIGTERM" : "-q");
        const int numero = par_signal ? 51 : 50;
        QProcess* p = lance_serveur();
        const qint64 pid = p->processId();
        const int veille = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(::inotify_add_watch(veille, QFile::encodeName(instructions()).constData(), IN_OPEN), 0);
        depose_creuse(QStringLiteral("long%1").arg(numero), entete_p0110 + QByteArray::number(numero) + "\nP0110\n",
                      taille_longue);
        ASSERT_TRUE(attend_ouverture(veille, "long" + QByteArray::number(numero)));
        ::close(veille);

        std::unique_ptr<QProcess> q;
        if (par_signal) {
            ::kill(pid_t(pid), SIGTERM);
        } else {
            q = std::make_unique<QProcess>();
            q->setProgram(programme_serveur);
            q->setArguments({QStringLiteral("-q")});
            q->setProcessEnvironment(environnement());
            q->start();
        }
        // The session stays held while any thread of the server's work runs: a second server
        // cannot take the tree while this one may still write in it.
        bool liberee_trop_tot = false;
        QElapsedTimer t;
        t.start();
        while (!p->waitForFinished(5) && t.elapsed() < attente_serveur_ms)
            liberee_trop_tot =
                liberee_trop_tot || (!essais::session_tenue(partage()) && vivant(pid) && fils_serveur(pid) > 0);
        ASSERT_EQ(p->state(), QProcess::NotRunning) << "still running " << t.elapsed() << " ms after the quit";
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << lit_tout(dossier.path() + QStringLiteral("/serveur.err")).toStdString();
        EXPECT_FALSE(liberee_trop_tot);
        EXPECT_FALSE(essais::session_tenue(partage()));
        if (q) {
            ASSERT_TRUE(q->waitForFinished(attente_serveur_ms));
        }
        // Either answered whole before the quit arrived, or left for the next server.
        if (QFileInfo::exists(resultat(numero))) {
            EXPECT_EQ(lit_tout(resultat(numero)), erreur_longueur);
        } else {
            EXPECT_TRUE(QFileInfo::exists(instructions() + QStringLiteral("/long%1").arg(numero)));
        }
    }
    QProcess* p = lance_serveur();
    ASSERT_TRUE(attend_en_lisant(p->processId(),
                                 [&] { return QFileInfo::exists(resultat(50)) && QFileInfo::exists(resultat(51)); }));
    EXPECT_EQ(lit_tout(resultat(50)), erreur_longueur);
    EXPECT_EQ(lit_tout(resultat(51)), erreur_longueur);
    EXPECT_EQ(lance({QStringLiteral("-q")}), 0);
    ASSERT_TRUE(p->waitForFinished(attente_serveur_ms));
    EXPECT_EQ(p->exitCode(), 0);
}

// A 2 GiB line without a line break (a sparse file, no disk used) costs the server no more than
// a small request: it runs within a memory limit far below the line's size, answers the line
// with the length error and the datum after it as usual.
TEST_F(HeadlessServer, TwoGigabyteLineInLittleMemory)
{
    // Address space for the program and a stack and a heap arena per thread of its pool, far
    // below the line's size. Sanitizers reserve far more than they use: the peak is checked
    // alone there.
    const int64_t limite = (int64_t(1) << 30) + int64_t(QThread::idealThreadCount()) * (int64_t(96) << 20);
    QProcess* p = lance_serveur(sous_sanitiseur ? 0 : limite);
    depose_creuse(QStringLiteral("creuse"), entete_p0110 + "60\nP0110\n", taille_longue, "\n590123412345");
    ASSERT_TRUE(attend_en_lisant(p->processId(), [&] { return QFileInfo::exists(resultat(60)); }))
        << lit_tout(dossier.path() + QStringLiteral("/serveur.err")).toStdString();
    EXPECT_EQ(lit_tout(resultat(60)), erreur_longueur + '\n' + transcription("P0110", QStringLiteral("590123412345")));
    if (!sous_sanitiseur) {
        const int64_t pic = pic_memoire(p->processId());
        EXPECT_GT(pic, 0);
        EXPECT_LT(pic, int64_t(256) << 20) << "peak " << (pic >> 20) << " MiB";
    }
    EXPECT_EQ(p->state(), QProcess::Running);
    EXPECT_EQ(lance({QStringLiteral("-q")}), 0);
    ASSERT_TRUE(p->waitForFinished(attente_serveur_ms));
    EXPECT_EQ(p->exitCode(), 0);
}

// Each folder of the tree replaced by a link to a folder outside it: the server never goes
// through it. Files outside keep their content and their place, each linked folder is reported,
// and once it is a folder again the waiting requests are served.
TEST_F(HeadlessServer, LinkedTreeFoldersLeadNowhere)
{
    QProcess* p = lance_serveur();
    const QByteArray victime = "a file outside the tree";
    const QByteArray requete = entete_p0110 + "41\nP0110\n590123412345";
    const QByteArray attendu = transcription("P0110", QStringLiteral("590123412345"));
    const auto retablit = [&](const QString& dossier_arbre) {
        ASSERT_TRUE(QFile::remove(dossier_arbre));
        ASSERT_TRUE(QDir().mkpath(dossier_arbre));
    };
    const auto contenu = [](const QString& d) {
        return QDir(d).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };

    // Results: an outside result of the same number is neither replaced nor removed.
    const QString dehors_resultats = dehors() + QStringLiteral("/resultats");
    remplace_par_lien(resultats(), dehors_resultats);
    ecrit(dehors_resultats + QStringLiteral("/Result_41.txt"), victime);
    depose(QStringLiteral("r41"), requete);
    ASSERT_TRUE(essais::attend([&] { return lit_tout(depot()).contains("\"r41\", found in the instructions folder, could not be processed!"); },
                               attente_serveur_ms)) << lit_tout(depot()).toStdString();
    EXPECT_EQ(lit_tout(dehors_resultats + QStringLiteral("/Result_41.txt")), victime);
    EXPECT_EQ(contenu(dehors_resultats), QStringList{QStringLiteral("Result_41.txt")});
    EXPECT_TRUE(QFileInfo::exists(instructions() + QStringLiteral("/r41")));
    retablit(resultats());
    ASSERT_TRUE(essais::attend([&] { return QFileInfo(resultat(41)).isFile(); }, attente_serveur_ms));
    EXPECT_EQ(lit_tout(resultat(41)), attendu);

    // Errors: an outside file of the bad request's name stays, and the bad request stays too.
    const QString dehors_erreurs = dehors() + QStringLiteral("/erreurs");
    remplace_par_lien(erreurs(), dehors_erreurs);
    ecrit(dehors_erreurs + QStringLiteral("/mauvais"), victime);
    depose(QStringLiteral("mauvais"), "not a request");
    ASSERT_TRUE(essais::attend([&] { return lit_tout(depot()).contains("\"mauvais\", found in the instructions folder"); },
                               attente_serveur_ms)) << lit_tout(depot()).toStdString();
    EXPECT_EQ(lit_tout(dehors_erreurs + QStringLiteral("/mauvais")), victime);
    EXPECT_EQ(contenu(dehors_erreurs), QStringList{QStringLiteral("mauvais")});
    EXPECT_TRUE(QFileInfo::exists(instructions() + QStringLiteral("/mauvais")));
    retablit(erreurs());
    ASSERT_TRUE(essais::attend([&] { return QFileInfo::exists(erreurs() + QStringLiteral("/mauvais")); }, attente_serveur_ms));

    // Instructions: a request waiting outside is neither served nor moved; the link is reported
    // once.
    const QString dehors_instructions = dehors() + QStringLiteral("/instructions");
    remplace_par_lien(instructions(), dehors_instructions);
    ecrit(dehors_instructions + QStringLiteral("/r42"), entete_p0110 + "42\nP0110\n590123412345");
    ASSERT_TRUE(essais::attend([&] { return lit_tout(depot()).contains("The instructions folder is is actually a file"); },
                               attente_serveur_ms)) << lit_tout(depot()).toStdString();
    // A later launch hands nothing over through the link either.
    lance({});
    EXPECT_EQ(contenu(dehors_instructions), QStringList{QStringLiteral("r42")});
    EXPECT_FALSE(QFileInfo::exists(resultat(42)));
    retablit(instructions());
    EXPECT_EQ(lit_tout(depot()).count("The instructions folder is is actually a file"), 1);

    EXPECT_EQ(p->state(), QProcess::Running);
    EXPECT_EQ(lance({QStringLiteral("-q")}), 0);
    ASSERT_TRUE(p->waitForFinished(attente_serveur_ms));
    EXPECT_EQ(p->exitCode(), 0);
    EXPECT_EQ(lit_tout(dehors_instructions + QStringLiteral("/r42")), entete_p0110 + "42\nP0110\n590123412345");
}

// "-q" succeeds only once the server has ended. A request that cannot reach the server (the
// tree's root or its Instructions folder replaced by a link) fails with a line on standard
// error, and the server goes on; once the folder is back, "-q" ends it.
TEST_F(HeadlessServer, QuitThatCannotReachTheServerFails)
{
    for (const bool racine : {false, true}) {
        SCOPED_TRACE(racine ? "tree root replaced by a link" : "Instructions folder replaced by a link");
        QProcess* p = lance_serveur();
        const QString dossier_arbre = racine ? arbre() : instructions();
        const QString cible = dehors() + (racine ? QStringLiteral("/arbre") : QStringLiteral("/instructions"));
        remplace_par_lien(dossier_arbre, cible);
        const auto [code, erreurs] = lance_avec_erreurs({QStringLiteral("-q")});
        EXPECT_NE(code, 0);
        EXPECT_TRUE(erreurs.contains("the quit request could not reach the running server")) << erreurs.toStdString();
        EXPECT_TRUE(QDir(cible).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        EXPECT_EQ(p->state(), QProcess::Running);
        EXPECT_TRUE(essais::session_tenue(partage()));

        ASSERT_TRUE(QFile::remove(dossier_arbre));
        ASSERT_TRUE(QDir().mkpath(dossier_arbre));
        const auto [code_fin, erreurs_fin] = lance_avec_erreurs({QStringLiteral("-q")});
        EXPECT_EQ(code_fin, 0) << erreurs_fin.toStdString();
        EXPECT_TRUE(erreurs_fin.isEmpty()) << erreurs_fin.toStdString();
        // Its answer came once the session was free.
        EXPECT_FALSE(essais::session_tenue(partage()));
        ASSERT_TRUE(p->waitForFinished(attente_serveur_ms));
        EXPECT_EQ(p->exitCode(), 0);
        ASSERT_TRUE(QDir(dehors()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(dehors()));
    }
}

// A server that does not follow the request within the bound (stopped here): "-q" fails, says
// so and takes its request back, so the server does not quit later by surprise.
TEST_F(HeadlessServer, QuitNotFollowedInTimeFailsAndIsTakenBack)
{
    QProcess* p = lance_serveur();
    const auto pid = pid_t(p->processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    const auto [code, erreurs] = lance_avec_erreurs({QStringLiteral("-q")});
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    EXPECT_NE(code, 0);
    EXPECT_TRUE(erreurs.contains("the running server did not end within")) << erreurs.toStdString();
    EXPECT_TRUE(QDir(instructions()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << QDir(instructions()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString();
    // Still serving.
    depose(QStringLiteral("r43"), entete_p0110 + "43\nP0110\n590123412345");
    ASSERT_TRUE(essais::attend([&] { return QFileInfo(resultat(43)).isFile(); }, attente_serveur_ms));
    EXPECT_EQ(p->state(), QProcess::Running);
    EXPECT_EQ(lance({QStringLiteral("-q")}), 0);
    ASSERT_TRUE(p->waitForFinished(attente_serveur_ms));
}

// A server that does not answer (stopped here) is named when "-q" gives up on it: its process,
// its account, its command, its state and how to end it. The command given, run as written by
// the account it is shown to, ends the server.
TEST_F(HeadlessServer, QuitNotFollowedNamesTheServerAndHowToEndIt)
{
    QProcess* p = lance_serveur();
    const auto pid = pid_t(p->processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    const auto [code, erreurs] = lance_avec_erreurs({QStringLiteral("-q")});
    EXPECT_NE(code, 0);
    const QString texte = QString::fromUtf8(erreurs);
    EXPECT_TRUE(texte.contains(QStringLiteral("the running server did not end within"))) << erreurs.toStdString();
    const QString compte = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    EXPECT_TRUE(texte.contains(QStringLiteral("process %1 of the account \"%2\"").arg(pid).arg(compte)))
        << erreurs.toStdString();
    EXPECT_TRUE(texte.contains(programme_serveur + QStringLiteral(" -o"))) << erreurs.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("stopped (state T"))) << erreurs.toStdString();

    // The mend, as the text gives it, run by a shell of this account.
    const QString avant = QStringLiteral("To end it, run: ");
    const qsizetype debut = texte.indexOf(avant);
    ASSERT_GE(debut, 0) << erreurs.toStdString();
    const QString commande = texte.mid(debut + avant.size()).section(u'\n', 0, 0).trimmed();
    EXPECT_TRUE(commande.contains(QString::number(pid))) << commande.toStdString();
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), commande});
    ASSERT_TRUE(shell.waitForFinished(attente_serveur_ms));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    const bool fini = p->waitForFinished(attente_serveur_ms);
    if (!fini)
        ::kill(pid, SIGCONT);
    ASSERT_TRUE(fini) << "the server did not end on \"" << commande.toStdString() << '"';
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_FALSE(essais::session_tenue(partage()));
}

// The instance cuts the error history down to the records kept (five here) when it ends, though
// no window ever showed it, whichever way it is asked to end.
TEST_F(HeadlessServer, QuitCutsTheHistoryDownToTheRecordsKept)
{
    const QString memo = dossier.path() + QStringLiteral("/appdata/Quorvane/Quorvane_Server_Errors.txt");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(memo).path()));
    const auto enregistrement = [](int i) { return "@record " + QByteArray::number(i) + "\nline " + QByteArray::number(i) + "\n"; };
    QByteArray neuf, cinq_a_neuf;
    for (int i = 1; i <= 9; ++i)
        neuf += enregistrement(i);
    for (int i = 5; i <= 9; ++i)
        cinq_a_neuf += enregistrement(i);
    struct cas {
        const char* nom;
        std::function<void(QProcess*)> termine;
    };
    const cas table[] = {
        {"-q", [&](QProcess*) { EXPECT_EQ(lance({QStringLiteral("-q")}), 0); }},
        {"SIGTERM", [](QProcess* p) { ASSERT_EQ(::kill(pid_t(p->processId()), SIGTERM), 0); }},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        ecrit(memo, neuf);
        QProcess* p = lance_serveur();
        c.termine(p);
        ASSERT_TRUE(p->waitForFinished(attente_serveur_ms));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(lit_tout(memo).toStdString(), cinq_a_neuf.toStdString());
    }
}

// Nobody takes the records of a server that no window watches: its deposit keeps the latest
// ones, as many as the records kept (five here), however many failures come, whether its scan
// found them or command-line runs beside it, which have no window either.
TEST_F(HeadlessServer, DepositKeepsTheLatestRecords)
{
    QProcess* p = lance_serveur();
    struct cas {
        const char* nom;
        std::function<void(const QString& marque)> echoue;
    };
    const cas table[] = {
        {"folder scan",
         [&](const QString& m) {
             depose(m, "not a request");
             ASSERT_TRUE(essais::attend([&] { return QFileInfo::exists(erreurs() + u'/' + m); }, attente_serveur_ms));
         }},
        {"-f", [&](const QString& m) { EXPECT_EQ(lance({"-f", "0", "U8", "10", "P0110", m}), 1); }},
        {"-p", [&](const QString& m) { EXPECT_EQ(lance({"-p", dehors() + u'/' + m}), 1); }},
    };
    const auto marque = [](int i) { return QStringLiteral("mauvais%1").arg(i, 2, 10, QLatin1Char('0')); };
    const auto enregistrements = [](const QByteArray& d) { return d.count("\n@") + (d.startsWith('@') ? 1 : 0); };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        QFile::remove(depot());
        for (int i = 1; i <= 12; ++i)
            c.echoue(marque(i));
        // The latest record is appended first, then the deposit is cut back to the records kept.
        QByteArray d;
        EXPECT_TRUE(essais::attend(
            [&] {
                d = lit_tout(depot());
                return d.contains(marque(12).toUtf8()) && enregistrements(d) == 5;
            },
            attente_serveur_ms))
            << d.toStdString();
        for (int i = 8; i <= 12; ++i)
            EXPECT_TRUE(d.contains(marque(i).toUtf8())) << i;
        EXPECT_FALSE(d.contains(marque(7).toUtf8()));
    }
    EXPECT_EQ(lance({QStringLiteral("-q")}), 0);
    ASSERT_TRUE(p->waitForFinished(attente_serveur_ms));
}

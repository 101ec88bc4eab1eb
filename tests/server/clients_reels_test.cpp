// A real server process used the way client programs use it: killed at exact system calls,
// requests written in place by slow writers and shell scripts, names that are not UTF-8.
#include "support.h"

#include "quorvane/server/parametre.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/tests/support/transcription_serveur.h"

#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <sys/inotify.h>
#include <unistd.h>

#include <csignal>
#include <memory>

using namespace serveur;

namespace {

class RealClients : public test_serveur::ServeurTest {
protected:
    void SetUp() override
    {
        ServeurTest::SetUp();
        cree_arbre();
    }
    void TearDown() override
    {
        for (size_t i = 0; i < groupes.size(); ++i)
            arrete(i);
        ServeurTest::TearDown();
    }

    // Kills the process group of server i (strace and the server it traces alike) and waits for
    // the process started.
    void arrete(size_t i)
    {
        if (groupes[i] > 0)   // never 0: that would be the test's own group
            ::kill(-groupes[i], SIGKILL);
        serveurs[i]->waitForFinished(30000);
    }

    // A server process to start, in a process group of its own: under strace, the server is
    // strace's child.
    QProcess* nouveau_serveur()
    {
        serveurs.push_back(std::make_unique<QProcess>());
        QProcess* p = serveurs.back().get();
        p->setChildProcessModifier([] { ::setpgid(0, 0); });
        return p;
    }

    // The processes of group `g` still alive (a zombie waiting for its parent is not).
    static int vivants_du_groupe(pid_t g)
    {
        int n = 0;
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile f(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            // pid (name) state ppid pgrp ...: the name may hold spaces, the rest follows its ')'.
            const QByteArray stat = f.readAll();
            const QList<QByteArray> champs = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
            if (champs.size() > 2 && champs[0] != "Z" && champs[2].toLongLong() == g)
                ++n;
        }
        return n;
    }

    // The server process, under strace when strace_arguments are given; arguments go to the server
    // started alone.
    QProcess* lance(const QStringList& strace_arguments = {}, const QStringList& arguments = {})
    {
        QProcess* p = nouveau_serveur();
        const QString aide = QStringLiteral(QUORVANE_BUILD_DIR "/aide_serveur");
        if (strace_arguments.isEmpty()) {
            p->setProgram(aide);
            p->setArguments(arguments);
        } else {
            p->setProgram(QStringLiteral("strace"));
            p->setArguments(QStringList{"-f", "-qq", "-o", "/dev/null"} + strace_arguments + QStringList{aide});
        }
        p->start();
        EXPECT_TRUE(p->waitForStarted(30000));
        groupes.push_back(pid_t(p->processId()));
        return p;
    }

    // A client's way: write under a name the scan skips, then rename into place.
    void depose(const QByteArray& nom, const QByteArray& octets)
    {
        const QString temporaire = instructions() + "/_depose";
        ecrit(temporaire, octets);
        ASSERT_EQ(::rename(QFile::encodeName(temporaire).constData(),
                           (QFile::encodeName(instructions()) + '/' + nom).constData()), 0);
    }
    QString resultat(int n) const { return resultats() + "/Result_" + QString::number(n) + ".txt"; }

    std::vector<std::unique_ptr<QProcess>> serveurs;
    std::vector<pid_t> groupes;   // the servers' process groups
};

QByteArray transcription(const QList<QByteArray>& donnees, const char* separateur = "\n")
{
    classe_objet_transcripteur t;
    essais::prepare_transcripteur(*lit_parametre_transcription(QStringLiteral("P0110")), t);
    QList<QByteArray> l;
    for (const QByteArray& d : donnees) {
        if (d.isEmpty()) {
            l << QByteArray();
            continue;
        }
        t.transcrit(QString::fromUtf8(d));
        l << t.retour_chaine_resultat.toUtf8();
    }
    return l.join(separateur);
}

QByteArray requete(int n) { return test_serveur::fichier_utf8(QByteArray::number(n), "P0110", "590123412345\n123"); }
QByteArray attendu(int) { return transcription({"590123412345", "123"}); }

// Counts the times a name is given to a file in a folder (created or renamed into it).
class compteur_publications {
public:
    explicit compteur_publications(const QString& dossier) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(fd_, QFile::encodeName(dossier).constData(), IN_MOVED_TO | IN_CREATE);
    }
    ~compteur_publications() { ::close(fd_); }
    int compte(const QByteArray& nom)
    {
        alignas(inotify_event) char tampon[8192];
        for (ssize_t n; (n = ::read(fd_, tampon, sizeof tampon)) > 0;)
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(tampon + i);
                if (e->len > 0 && QByteArray(e->name) == nom)
                    ++vus_;
                i += ssize_t(sizeof(inotify_event)) + e->len;
            }
        return vus_;
    }

private:
    int fd_;
    int vus_ = 0;
};

bool strace_disponible() { return !QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty(); }

} // namespace

// Killed just before the instructions file is removed, then restarted later: the answer is
// published once, and the request is not answered again.
TEST_F(RealClients, KilledBeforeTheRequestIsRemovedPublishesOnce)
{
    if (!strace_disponible())
        GTEST_SKIP() << "strace is missing";
    const QString demande = instructions() + "/r5";
    // The folder's files are named relative to the opened folder: the bare name is matched too.
    // The request leaves its name by a rename aside, then goes.
    QProcess* p = lance({"-P", demande, "-P", "r5", "-e", "trace=unlink,unlinkat,rename,renameat,renameat2", "-e",
                         "inject=unlink,unlinkat,rename,renameat,renameat2:signal=SIGKILL"});
    depose("r5", requete(5));
    ASSERT_TRUE(p->waitForFinished(30000));
    ASSERT_TRUE(existe(demande));
    ASSERT_FALSE(existe(resultat(5)));
    // The hidden result waited a while before the restart.
    for (const QString& nom : contenu(resultats()))
        vieillit(resultats() + u'/' + nom);

    compteur_publications publications(resultats());
    lance();
    depose("sonde", requete(6));
    ASSERT_TRUE(attend([&] { return existe(resultat(6)) && existe(resultat(5)) && !existe(demande); }));
    EXPECT_EQ(lit(resultat(5)), attendu(5));
    EXPECT_EQ(publications.compte("Result_5.txt"), 1);
    EXPECT_EQ(contenu(resultats()), (QStringList{"Result_5.txt", "Result_6.txt"}));
}

// Killed once the answered request is set aside in the server's private folder, just before it
// is deleted there: the restart finishes its removal and publishes the answer once, without
// answering the request again.
TEST_F(RealClients, KilledOnceTheRequestIsSetAsideIsNotAnsweredAgain)
{
    if (!strace_disponible())
        GTEST_SKIP() << "strace is missing";
    // The first delete that names the request is the one in the private folder.
    QProcess* p = lance({"-P", "r5", "-e", "trace=unlink,unlinkat", "-e", "inject=unlink,unlinkat:signal=SIGKILL"});
    depose("r5", requete(5));
    ASSERT_TRUE(p->waitForFinished(30000));
    ASSERT_FALSE(existe(instructions() + "/r5"));
    ASSERT_FALSE(existe(resultat(5)));
    const QStringList mis_de_cote = contenu(instructions());
    ASSERT_EQ(mis_de_cote.size(), 1);
    ASSERT_EQ(contenu(instructions() + u'/' + mis_de_cote[0]), QStringList{"r5"});

    compteur_publications publications(resultats());
    lance();
    // Once nothing waits in the Instructions folder, a probe served after it shows that the
    // server has done all it was going to do with the request.
    ASSERT_TRUE(attend([&] { return existe(resultat(5)) && contenu(instructions()).isEmpty(); }))
        << contenu(instructions()).join(' ').toStdString();
    depose("sonde", requete(6));
    ASSERT_TRUE(attend([&] { return existe(resultat(6)); }));
    EXPECT_EQ(lit(resultat(5)), attendu(5));
    EXPECT_EQ(publications.compte("Result_5.txt"), 1);
    EXPECT_EQ(contenu(instructions()), QStringList());
    EXPECT_EQ(contenu(resultats()), (QStringList{"Result_5.txt", "Result_6.txt"}));
}

// Killed at the rename that publishes the result, then restarted at once: the hidden result is
// published, not lost.
TEST_F(RealClients, KilledAtThePublishingRenameIsPublishedAtRestart)
{
    if (!strace_disponible())
        GTEST_SKIP() << "strace is missing";
    // The publishing rename is the second one that names the hidden result (the first gives
    // it its name; a rename relative to an opened folder is matched by its bare name).
    QProcess* p = lance({"-P", resultats() + "/" + nom_resultat_cache(5, "r5"), "-P", nom_resultat_cache(5, "r5"),
                         "-e", "trace=rename,renameat,renameat2", "-e", "inject=rename,renameat,renameat2:signal=SIGKILL:when=2"});
    depose("r5", requete(5));
    ASSERT_TRUE(p->waitForFinished(30000));
    ASSERT_FALSE(existe(instructions() + "/r5"));
    ASSERT_FALSE(existe(resultat(5)));

    lance();
    depose("sonde", requete(6));
    ASSERT_TRUE(attend([&] { return existe(resultat(6)); }));
    EXPECT_EQ(lit(resultat(5)), attendu(5));
    EXPECT_EQ(contenu(resultats()), (QStringList{"Result_5.txt", "Result_6.txt"}));
}

// Requests written in place, by a slow writer and by shell scripts that append line by line, are
// answered from their whole content, never from a part of it.
TEST_F(RealClients, RequestsWrittenInPlaceAreAnsweredWhole)
{
    lance();
    const QList<QByteArray> donnees{"590123412345", "123", "4006381333931", "12345678901"};

    std::vector<std::unique_ptr<QProcess>> scripts;
    for (int n = 11; n <= 20; ++n) {
        QByteArray script = "f='" + QFile::encodeName(instructions()) + "/s" + QByteArray::number(n)
            + "'; printf '\\302\\247Quorvane\\n' > \"$f\"; echo " + QByteArray::number(n) + " >> \"$f\"; echo P0110 >> \"$f\"";
        for (const QByteArray& d : donnees)
            script += "; echo " + d + " >> \"$f\"";
        scripts.push_back(std::make_unique<QProcess>());
        scripts.back()->start(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromUtf8(script)});
    }
    // A slow writer: one line per write, a short gap between them.
    for (int n = 1; n <= 10; ++n) {
        QFile f(instructions() + "/w" + QString::number(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xC2\xA7Quorvane\n" + QByteArray::number(n) + "\nP0110");
        f.flush();
        for (const QByteArray& d : donnees) {
            QThread::msleep(20);
            f.write("\n" + d);
            f.flush();
        }
    }
    for (auto& s : scripts)
        ASSERT_TRUE(s->waitForFinished(30000));

    ASSERT_TRUE(attend([&] {
        for (int n = 1; n <= 20; ++n)
            if (!existe(resultat(n)))
                return false;
        return contenu(instructions()).isEmpty();
    })) << contenu(instructions()).join(' ').toStdString();
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        // The scripts' last echo ends the file with a line end: one more, empty, datum.
        EXPECT_EQ(lit(resultat(n)), n <= 10 ? transcription(donnees) : transcription(donnees + QList<QByteArray>{""}));
    }
    EXPECT_EQ(contenu(erreurs()), QStringList());
}

// A name that is not valid UTF-8 is served, moved and reported like any other, under a readable
// form of its bytes.
TEST_F(RealClients, NamesThatAreNotUtf8AreServedAndMoved)
{
    lance();
    depose("r\xFF\xFE.txt", requete(30));
    depose("faux\xE9", "pas une demande");
    // Until the moved file is seen in the errors folder: a listing of the folder taken while the
    // server renames a file inside it may show neither of its two names.
    ASSERT_TRUE(attend([&] {
        return existe(resultat(30)) && !contenu(erreurs()).isEmpty() && contenu(instructions()).isEmpty();
    })) << contenu(instructions()).join(' ').toStdString();
    EXPECT_EQ(lit(resultat(30)), attendu(30));
    EXPECT_EQ(contenu(erreurs()), QStringList{"faux%E9"});
    EXPECT_TRUE(attend([&] { return lit(reglages() + "/Quorvane_Server_New_Errors.txt").contains("\"faux%E9\""); }));
}

// A long request does not hold up a small one dropped while it is being served.
TEST_F(RealClients, ALongRequestDoesNotHoldUpTheSmallOnes)
{
    lance({}, {"--retient", "long", temp.path()});
    QByteArray longue = "\xC2\xA7Quorvane\n40\nP0110";
    constexpr int lignes = 1000000;
    longue.reserve(longue.size() + 13 * lignes);
    for (int i = 0; i < lignes; ++i)
        longue += "\n590123412345";

    depose("long", longue);
    // Held by the server once it has begun to read the long request, until it is let go on.
    ASSERT_TRUE(attend([&] { return existe(temp.filePath("tenu")); }));
    depose("petit", requete(41));
    ASSERT_TRUE(attend([&] { return existe(resultat(41)); }));
    EXPECT_FALSE(existe(resultat(40)));
    EXPECT_EQ(lit(resultat(41)), attendu(41));
    ecrit(temp.filePath("lache"), {});
    ASSERT_TRUE(attend([&] { return existe(resultat(40)); }, 120000));
    const QByteArray r = lit(resultat(40));
    EXPECT_EQ(r.count('\n'), lignes - 1);
    EXPECT_TRUE(r.startsWith(transcription({"590123412345"}) + '\n'));
    EXPECT_EQ(contenu(instructions()), QStringList());
}

namespace {

// A request of `taille` bytes whose first datum is a hole of zeros (no disk used), written the
// client's way.
void depose_creuse(const QString& dossier, const QByteArray& nom, int n, int64_t taille, const QByteArray& fin)
{
    const QString temporaire = dossier + "/_creuse";
    {
        QFile f(temporaire);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(test_serveur::fichier_utf8(QByteArray::number(n), "P0110", {}));
        ASSERT_TRUE(f.resize(taille - fin.size()));
        ASSERT_TRUE(f.seek(taille - fin.size()));
        f.write(fin);
    }
    ASSERT_EQ(::rename(QFile::encodeName(temporaire).constData(), (QFile::encodeName(dossier) + '/' + nom).constData()), 0);
}

} // namespace

// The same kill with a request longer than any file read whole (65 MiB): the restarted server
// recognises it as the one answered, publishes the answer once and does not answer it again.
TEST_F(RealClients, KilledBeforeALargeRequestIsRemovedPublishesOnce)
{
    if (!strace_disponible())
        GTEST_SKIP() << "strace is missing";
    const QString demande = instructions() + "/r65";
    QProcess* p = lance({"-P", demande, "-P", "r65", "-e", "trace=unlink,unlinkat,rename,renameat,renameat2", "-e",
                         "inject=unlink,unlinkat,rename,renameat,renameat2:signal=SIGKILL"});
    depose_creuse(instructions(), "r65", 65, int64_t(65) << 20, "\n590123412345");
    ASSERT_TRUE(p->waitForFinished(60000));
    ASSERT_TRUE(existe(demande));
    ASSERT_FALSE(existe(resultat(65)));
    for (const QString& nom : contenu(resultats()))
        vieillit(resultats() + u'/' + nom);

    compteur_publications publications(resultats());
    lance();
    depose("sonde", requete(6));
    ASSERT_TRUE(attend([&] { return existe(resultat(6)) && existe(resultat(65)) && !existe(demande); }));
    const QByteArray attendu = "Error: invalid number of chars\n" + transcription({"590123412345"});
    EXPECT_EQ(lit(resultat(65)), attendu);
    // Served again, it would be published a second time, once its transcription is over.
    depose("sonde2", requete(7));
    ASSERT_TRUE(attend([&] { return existe(resultat(7)); }));
    EXPECT_EQ(publications.compte("Result_65.txt"), 1);
    EXPECT_EQ(contenu(resultats()), (QStringList{"Result_6.txt", "Result_65.txt", "Result_7.txt"}));
}

// The answer reaches the disk, and its name in the folder too, before the request is removed:
// a power loss after the removal cannot lose an answered request.
TEST_F(RealClients, ResultIsSyncedBeforeTheRequestGoes)
{
    if (!strace_disponible())
        GTEST_SKIP() << "strace is missing";
    const QString journal = temp.filePath("strace.log");
    QProcess* p = nouveau_serveur();
    p->setProgram(QStringLiteral("strace"));
    p->setArguments({"-f", "-qq", "-y", "-o", journal, "-e", "trace=fsync,fdatasync,unlink,unlinkat,rename,renameat,renameat2",
                     QStringLiteral(QUORVANE_BUILD_DIR "/aide_serveur")});
    p->start();
    const bool demarre = p->waitForStarted(30000);
    groupes.push_back(pid_t(p->processId()));
    ASSERT_TRUE(demarre);
    depose("r5", requete(5));
    ASSERT_TRUE(attend([&] { return existe(resultat(5)); }));
    arrete(groupes.size() - 1);
    // Nothing of the run outlives it: neither strace nor the server it traced.
    EXPECT_TRUE(attend([&] { return vivants_du_groupe(groupes.back()) == 0; }));

    // In the order of the calls: the hidden result synced, then its folder, then the request
    // removed (its name first given up by a rename aside).
    const QList<QByteArray> lignes = lit(journal).split('\n');
    const QByteArray cache = QFile::encodeName(nom_resultat_cache(5, "r5"));
    const QByteArray dossier_resultats = QFile::encodeName(resultats()) + '>';
    int fichier = -1, dossier = -1, retrait = -1;
    for (int i = 0; i < lignes.size(); ++i) {
        const QByteArray& l = lignes[i];
        if (fichier < 0 && (l.contains("fsync(") || l.contains("fdatasync(")) && l.contains(cache))
            fichier = i;
        else if (fichier >= 0 && dossier < 0 && l.contains("fsync(") && l.contains(dossier_resultats))
            dossier = i;
        else if (retrait < 0 && (l.contains("unlink") || l.contains("rename")) && l.contains("\"r5\""))
            retrait = i;
    }
    ASSERT_GE(retrait, 0) << lit(journal).toStdString();
    EXPECT_GE(fichier, 0) << lit(journal).toStdString();
    EXPECT_GT(dossier, fichier);
    EXPECT_LT(dossier, retrait);
}

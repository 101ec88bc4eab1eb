// The real program, run as a client would: every test has its own folders (settings, shared,
// documents), so the tests can run side by side. Waits are bounded, never timed.
#include "quorvane/app/transcription_instantanee.h"
#include "quorvane/platform/codec.h"
#include "quorvane/platform/texte.h"
#include "quorvane/server/parametre.h"
#include "quorvane/transcription/transcription.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include "quorvane/tests/support/attente.h"
#include "quorvane/tests/support/autre_compte.h"
#include "quorvane/tests/support/disque_plein.h"
#include "quorvane/tests/support/privileges.h"
#include "quorvane/tests/support/session_tenue.h"
#include "quorvane/tests/support/transcription_serveur.h"

#include <gtest/gtest.h>
#include <linux/fs.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int attente_ms = 30000;
const QString programme = QStringLiteral(QUORVANE_BUILD_DIR "/quorvane");

struct issue {
    bool fini = false;
    QProcess::ExitStatus statut = QProcess::CrashExit;
    int code = -1;
    QByteArray sortie, erreurs;
};

QByteArray lit(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

void ecrit(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << chemin.toStdString();
    f.write(octets);
}

QByteArray utf16le(const char* ascii)
{
    QByteArray r;
    for (const char* p = ascii; *p; ++p)
        r.append(*p).append('\0');
    return r;
}

QByteArray utf16be(const char* ascii)
{
    QByteArray r;
    for (const char* p = ascii; *p; ++p)
        r.append('\0').append(*p);
    return r;
}

using essais::attend;

// What the transcriber gives for the data, joined as a result file or standard output would.
QString transcrit(const char* parametre, const QStringList& donnees, const QString& separateur)
{
    const auto p = serveur::lit_parametre_transcription(QString::fromLatin1(parametre));
    if (!p)
        return QStringLiteral("<bad parameter>");
    classe_objet_transcripteur t;
    essais::prepare_transcripteur(*p, t);
    QStringList lignes;
    for (const QString& d : donnees) {
        t.transcrit(d);
        lignes << t.retour_chaine_resultat;
    }
    return lignes.join(separateur);
}

class RealProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        for (const char* d : {"appdata", "partage", "documents"})
            ASSERT_TRUE(QDir(dossier.path()).mkpath(QString::fromLatin1(d)));
        reglages_origine();
    }

    void TearDown() override
    {
        if (xvfb && xvfb->state() != QProcess::NotRunning) {
            ::kill(pid_t(xvfb->processId()), SIGCONT);
            xvfb->terminate();
            xvfb->waitForFinished(attente_ms);
        }
        for (auto& p : fond) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(attente_ms);
            }
        }
    }

    // The origin server settings a first run needs: launch code 1, report type 0 (or the one
    // given), five records kept, no echo window.
    void reglages_origine(qint64 type_rapport = 0)
    {
        QByteArray octets(288, '\0');
        const qint64 valeurs[] = {1, type_rapport, 5, 0, 0};
        for (int i = 0; i < 5; ++i)
            qToBigEndian<qint64>(valeurs[i], octets.data() + 8 * i);
        ecrit(partage() + QStringLiteral("/.Quorvane_6_server.bin"), octets);
    }

    QString appdata() const { return dossier.path() + QStringLiteral("/appdata"); }
    QString partage() const { return dossier.path() + QStringLiteral("/partage"); }
    // The runs use the parent folder all accounts share, `commun`, holding the server settings
    // of an installation.
    [[nodiscard]] bool utilise_dossier_commun(const essais::dossier_commun& commun)
    {
        extra.insert(QStringLiteral("QUORVANE_SHARED_DIR"), commun.chemin());
        return commun.valide()
            && QFile::copy(partage() + QStringLiteral("/.Quorvane_6_server.bin"),
                           commun.chemin() + QStringLiteral("/.Quorvane_6_server.bin"));
    }
    QString reglages() const { return appdata() + QStringLiteral("/Quorvane"); }
    QString arbre() const { return partage() + QStringLiteral("/Quorvane_Server"); }
    QString resultats() const { return arbre() + QStringLiteral("/Results"); }
    QString instructions() const { return arbre() + QStringLiteral("/Instructions"); }

    QProcessEnvironment environnement() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("QUORVANE_APPDATA_DIR"), appdata());
        e.insert(QStringLiteral("QUORVANE_SHARED_DIR"), partage());
        e.insert(QStringLiteral("QUORVANE_DOCUMENTS_DIR"), dossier.path() + QStringLiteral("/documents"));
        e.insert(QStringLiteral("TMPDIR"), dossier.path());
        e.remove(QStringLiteral("DISPLAY"));
        e.remove(QStringLiteral("WAYLAND_DISPLAY"));
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            e.insert(it.key(), it.value());
        return e;
    }

    void prepare(QProcess& p, const QStringList& arguments) const
    {
        p.setProgram(programme);
        p.setArguments(arguments);
        p.setProcessEnvironment(environnement());
        p.setWorkingDirectory(dossier.path());
    }

    // programme_lance: what runs the program with those arguments, when not the program itself.
    issue lance(const QStringList& arguments, const QString& programme_lance = {}) const
    {
        QProcess p;
        prepare(p, arguments);
        if (!programme_lance.isEmpty())
            p.setProgram(programme_lance);
        p.start();
        issue r;
        if (!p.waitForStarted(attente_ms))
            return r;
        p.closeWriteChannel();
        r.fini = p.waitForFinished(attente_ms);
        if (!r.fini) {
            p.kill();
            p.waitForFinished(attente_ms);
        }
        r.statut = p.exitStatus();
        r.code = p.exitCode();
        r.sortie = p.readAllStandardOutput();
        r.erreurs = p.readAllStandardError();
        return r;
    }

    // A permanent instance in the background; ready once it holds the session and watches its
    // Instructions folder.
    QProcess* lance_fond(const QStringList& arguments)
    {
        fond.push_back(std::make_unique<QProcess>());
        QProcess* p = fond.back().get();
        prepare(*p, arguments);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(erreurs_fond(fond.size() - 1));
        p->start();
        EXPECT_TRUE(p->waitForStarted(attente_ms));
        EXPECT_TRUE(attend([&] { return QFileInfo(instructions()).isDir() && essais::session_tenue(partage()); }));
        EXPECT_TRUE(repond());
        return p;
    }

    // Whether the permanent instance answers a request dropped into its folder (its result is
    // removed again).
    bool repond()
    {
        const QString temporaire = instructions() + QStringLiteral("/_sonde");
        const QString resultat = resultats() + QStringLiteral("/Result_999999999.txt");
        ecrit(temporaire, "\xC2\xA7Quorvane\n999999999\nP0110\n");
        if (!QFile::rename(temporaire, instructions() + QStringLiteral("/sonde")))
            return false;
        const bool ok = attend([&] { return QFileInfo::exists(resultat); });
        QFile::remove(resultat);
        return ok;
    }

    // A run in the background whose standard error goes to `journal`; false when it did not start.
    bool lance_avec_journal(QProcess& p, const QStringList& arguments, const QString& journal) const
    {
        prepare(p, arguments);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(journal);
        p.start();
        return p.waitForStarted(attente_ms);
    }

    // An X display of the test's own (Xvfb), ended with the test: its name (":N"), empty when Xvfb
    // is missing or did not start.
    QString affichage_du_test();

    QString erreurs_fond(size_t i) const { return dossier.path() + QStringLiteral("/fond_%1.err").arg(i); }

    // The runs that follow are shown on `ecran`, a display of the test's own, with no session bus.
    void montre_sur(const QString& ecran)
    {
        extra.insert(QStringLiteral("DISPLAY"), ecran);
        extra.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        extra.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), essais::sans_bus_de_session(dossier.path()));
    }

    QTemporaryDir dossier;
    QHash<QString, QString> extra;
    std::vector<std::unique_ptr<QProcess>> fond;
    std::unique_ptr<QProcess> xvfb;
};

// Each takes its run once: the argument is often the run itself (`lance(...)`).
#define EXPECT_LIVRE(r)                                                    \
    do {                                                                   \
        const issue& livre_ = (r);                                         \
        EXPECT_TRUE(livre_.fini);                                          \
        EXPECT_EQ(livre_.statut, QProcess::NormalExit);                    \
        EXPECT_EQ(livre_.code, 0) << livre_.erreurs.toStdString();         \
    } while (0)

#define EXPECT_REFUSE(r)                                                   \
    do {                                                                   \
        const issue& refuse_ = (r);                                        \
        EXPECT_TRUE(refuse_.fini);                                         \
        EXPECT_EQ(refuse_.statut, QProcess::NormalExit);                   \
        EXPECT_NE(refuse_.code, 0);                                        \
    } while (0)

const QString signe_section = QString(QChar(0x00A7));

} // namespace

TEST_F(RealProcess, StandardOutputEncodingsMarksAndSeparators)
{
    const char* e4 = "Error: invalid transcription parameter";
    const QByteArray l4(e4);
    struct cas {
        QStringList mots;
        QByteArray attendu;
    };
    const cas table[] = {
        {{"-s", "U8B", "10", "P0110", signe_section}, "\xEF\xBB\xBF"},
        {{"-s", "U16B", "10", "P0110", signe_section}, "\xFF\xFE"},
        {{"-s", "U61B", "10", "P0110", signe_section}, "\xFE\xFF"},
        {{"-s", "U61B", "10", "P0110", "123"},
         QByteArray("\xFE\xFF", 2) + utf16be("Error: invalid number of chars")},
        {{"-s", "MR", "10", "P2410", "a", "b"}, l4 + "\n" + l4},
        {{"-s", "WL1", "13", "P2410", "a", "b"}, l4 + "\r" + l4},
        {{"-s", "U8", "1310", "P2410", "a", "b"}, l4 + "\r\n" + l4},
        {{"-s", "U8", "2028", "P2410", "a", "b"}, l4 + "\xE2\x80\xA8" + l4},
        {{"-s", "U8B", "2029", "P2410", "a", "b"}, "\xEF\xBB\xBF" + l4 + "\xE2\x80\xA9" + l4},
        {{"-s", "U16", "10", "P2410", "a", "b"}, utf16le(e4) + utf16le("\n") + utf16le(e4)},
        {{"-s", "U16B", "13", "P2410", "a"}, QByteArray("\xFF\xFE", 2) + utf16le(e4)},
        {{"-s", "U61", "1310", "P2410", "a", "b"}, utf16be(e4) + utf16be("\r\n") + utf16be(e4)},
        {{"-s", "U61B", "10", "P2410", "a"}, QByteArray("\xFE\xFF", 2) + utf16be(e4)},
        // Parameter faults, each in its own way.
        {{"-s", "U8", "10", "P011", "a"}, l4},
        {{"-s", "U8", "10", "Q0110", "a", "b"}, l4 + "\n" + l4},
        {{"-s", "U8", "10", "P0A10", "a"}, l4},
        {{"-s", "U8", "10", "P0120", "a"}, l4},
        {{"-s", "U8", "10", "P011x", "a"}, l4},
        // Request faults: one line, no mark.
        {{"-s", "XX", "10", "P0110", "a"}, "Error: invalid encoding parameter in the command line"},
        {{"-s", "U8", "10"}, "Error: invalid number of parameters in the command line"},
        {{"-s", "U16B", "12", "P0110", "a"},
         QByteArray("\xFF\xFE", 2) + utf16le("Error: invalid end_of_line parameter in the command line")},
        // Letter case of switch, code and "P".
        {{"-S", "u8b", "10", "p0110", signe_section}, "\xEF\xBB\xBF"},
        // No data word: an empty result.
        {{"-s", "U8B", "10", "P0110"}, "\xEF\xBB\xBF"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.mots.join(u' ').toStdString());
        const issue r = lance(c.mots);
        EXPECT_LIVRE(r);
        EXPECT_EQ(r.sortie.toHex(' '), c.attendu.toHex(' '));
    }
}

TEST_F(RealProcess, StandardOutputCarriesTheTranscription)
{
    // Two data and an empty one: the transcriber's lines, CR LF between them, no end after.
    const issue r = lance({"-s", "U8", "1310", "P0110", "590123412345", signe_section, "400638133393"});
    EXPECT_LIVRE(r);
    const QString attendu = transcrit("P0110", {"590123412345"}, {}) + QStringLiteral("\r\n\r\n")
        + transcrit("P0110", {"400638133393"}, {});
    EXPECT_EQ(r.sortie, attendu.toUtf8());
    EXPECT_FALSE(r.sortie.startsWith("Error"));
}

TEST_F(RealProcess, DataWordsReachTheTranscriberAsWritten)
{
    struct cas {
        QStringList mots;
        const char* parametre;
        QStringList donnees;
    };
    const cas table[] = {
        // "A\ B" on the received line must not become "A B": two words, the first ending in "\".
        {{"-s", "U8", "10", "P1010", "AB\\", "C"}, "P1010", {"AB\\", "C"}},
        {{"-s", "U8", "10", "P1010", "\\"}, "P1010", {"\\"}},
        // "§32" is a space, "§34" a double quote.
        {{"-s", "U8", "10", "P0310*", "K" + signe_section + "32Z"}, "P0310*", {"K Z"}},
        {{"-s", "U8", "10", "P1010", signe_section + "34ABC" + signe_section + "34"}, "P1010", {"\"ABC\""}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.mots.join(u' ').toStdString());
        const issue r = lance(c.mots);
        EXPECT_LIVRE(r);
        EXPECT_EQ(QString::fromUtf8(r.sortie), transcrit(c.parametre, c.donnees, QStringLiteral("\n")));
        EXPECT_FALSE(r.sortie.startsWith("Error")) << r.sortie.toStdString();
    }
    // The backslash is really kept: the text without it transcribes differently.
    EXPECT_NE(transcrit("P1010", {"AB\\"}, {}), transcrit("P1010", {"AB"}, {}));
}

TEST_F(RealProcess, ResultFiles)
{
    struct cas {
        QStringList mots;
        const char* fichier;
        QByteArray attendu;
    };
    const QByteArray ean = transcrit("P0110", {"590123412345"}, {}).toUtf8();
    const cas table[] = {
        {{"-f", "7", "U8B", "1310", "P0110", "590123412345"}, "Result_7.txt", "\xEF\xBB\xBF" + ean},
        {{"-f", "1.9", "U8B", "1310", "P0110"}, "Result_1.txt", "\xEF\xBB\xBF"},
        {{"-f", "999999999", "U16B", "10", "P0110", signe_section}, "Result_999999999.txt", "\xFF\xFE"},
        {{"-f", "3", "ZZ", "10", "P0110", "1"}, "Result_3.txt",
         "Error: invalid encoding parameter in the command line"},
        {{"-f", "4", "U61", "99", "P0110", "1"}, "Result_4.txt",
         utf16be("Error: invalid end_of_line parameter in the command line")},
        {{"-f", "5", "U8", "10", "P0110"}, "Result_5.txt", ""},
        {{"-f", "6", "U8", "10"}, "Result_6.txt", "Error: invalid number of parameters in the command line"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.mots.join(u' ').toStdString());
        const issue r = lance(c.mots);
        EXPECT_LIVRE(r);
        EXPECT_TRUE(r.sortie.isEmpty());
        EXPECT_EQ(lit(resultats() + u'/' + QLatin1String(c.fichier)).toHex(' '), c.attendu.toHex(' '));
    }
    // Complete files only: no "Pre_" file is left behind.
    EXPECT_TRUE(QDir(resultats()).entryList({QStringLiteral("Pre_*")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(RealProcess, BadProcessNumberWritesNothing)
{
    for (const char* n : {"0", "1000000000", "x", "-3"}) {
        SCOPED_TRACE(n);
        const issue r = lance({"-f", n, "U8", "10", "P0110", "590123412345"});
        EXPECT_REFUSE(r);
        EXPECT_TRUE(r.sortie.isEmpty());
        EXPECT_TRUE(r.erreurs.contains("but they could not be interpreted!")) << r.erreurs.toStdString();
        EXPECT_TRUE(QDir(resultats()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST_F(RealProcess, ResultsFolderThatIsAFileGivesTheReport)
{
    ASSERT_TRUE(QDir().mkpath(arbre()));
    ecrit(resultats(), "not a folder");
    const issue r = lance({"-f", "4", "U8", "10", "P0310*", "a", "b", "c"});
    EXPECT_REFUSE(r);
    EXPECT_TRUE(r.erreurs.contains("The results file corresponding to the command line parameters:\n"
                                   "-f 4 U8 10 P0310* a ...\n"
                                   "could not be created!"))
        << r.erreurs.toStdString();
    EXPECT_EQ(lit(resultats()), "not a folder");
}

TEST_F(RealProcess, ClosedStandardOutputIsAFailedDeliveryNotADeath)
{
    // A pipe whose reading end is already closed: the first write fails with EPIPE, or kills a
    // process that did not ignore SIGPIPE.
    int tube[2];
    ASSERT_EQ(::pipe2(tube, O_CLOEXEC), 0);
    ::close(tube[0]);
    const int ecriture = tube[1];

    QProcess p;
    prepare(p, {"-s", "U8", "10", "P0110", "590123412345", "400638133393"});
    p.setChildProcessModifier([ecriture] {
        ::signal(SIGPIPE, SIG_DFL);
        ::dup2(ecriture, STDOUT_FILENO);
    });
    p.start();
    ASSERT_TRUE(p.waitForStarted(attente_ms));
    ::close(ecriture);
    ASSERT_TRUE(p.waitForFinished(attente_ms));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(p.exitCode(), 0);
    const QByteArray erreurs = p.readAllStandardError();
    EXPECT_TRUE(erreurs.contains("The results file corresponding to the command line parameters:\n"
                                 "-s U8 10 P0110 590123412345 ...\n"
                                 "could not be created!"))
        << erreurs.toStdString();
}

TEST_F(RealProcess, CommandLineRunsLoadNoGraphicalLibrary)
{
    // Even with a display named, a failing or working -s/-f never loads Qt Gui (and so never
    // reaches the clipboard).
    extra.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
    extra.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    const QStringList cas[] = {
        {"-s", "U8", "10", "P0110", "590123412345"},
        {"-f", "0", "U8", "10", "P0110", "1"},
        {"-s", "U8", "10", "P0110"},
        {"-f", "2", "U8", "10", "P0110", "1"},
    };
    for (const auto& mots : cas) {
        SCOPED_TRACE(mots.join(u' ').toStdString());
        const issue r = lance(mots);
        EXPECT_TRUE(r.fini);
        EXPECT_EQ(r.statut, QProcess::NormalExit);
        EXPECT_TRUE(r.erreurs.contains("libQt6Core")) << "loader trace missing";
        EXPECT_FALSE(r.erreurs.contains("libQt6Gui"));
        EXPECT_FALSE(r.erreurs.contains("libQt6Widgets"));
        EXPECT_FALSE(r.erreurs.contains("quorvane_graphique"));
    }
    // On a platform that shows nothing (offscreen), no instance is started for the reports.
    EXPECT_FALSE(QFileInfo::exists(reglages() + QStringLiteral("/erreur.txt")));
}

TEST_F(RealProcess, InstructionsFileAfterPOrAlone)
{
    const QString chemin = dossier.path() + QStringLiteral("/une demande.txt");
    for (const QStringList& mots : {QStringList{"-p", chemin}, QStringList{chemin}}) {
        SCOPED_TRACE(mots.join(u' ').toStdString());
        ecrit(chemin, "\xC2\xA7Quorvane\r\n12\r\nP0110\r\n590123412345");
        QFile::remove(resultats() + QStringLiteral("/Result_12.txt"));
        const issue r = lance(mots);
        EXPECT_LIVRE(r);
        EXPECT_EQ(lit(resultats() + QStringLiteral("/Result_12.txt")),
                  transcrit("P0110", {"590123412345"}, {}).toUtf8());
    }
    // A file that is no request of any kind: a report and a failed run.
    const QString mauvais = dossier.path() + QStringLiteral("/mauvais.txt");
    ecrit(mauvais, "garbage");
    const issue r = lance({mauvais});
    EXPECT_REFUSE(r);
    EXPECT_TRUE(r.erreurs.contains("could not be interpreted")) << r.erreurs.toStdString();
    // Without a display no instance is started for the report: it stays on standard error.
    EXPECT_FALSE(QFileInfo::exists(reglages() + QStringLiteral("/erreur.txt")));
    EXPECT_FALSE(essais::session_tenue(partage()));
}

// A path given as one argument is taken as it is: trailing spaces or quotes and "\ " belong to
// the file's name.
TEST_F(RealProcess, InstructionsFilePathIsTakenWhole)
{
    const char* noms[] = {"fin espace ", "guillemet\"", "barre\\ espace.txt", " debut"};
    int n = 30;
    for (const char* nom : noms) {
        const QString chemin = dossier.path() + u'/' + QString::fromUtf8(nom);
        for (const QStringList& mots : {QStringList{"-p", chemin}, QStringList{chemin}}) {
            SCOPED_TRACE(mots.join(u'|').toStdString());
            ++n;
            ecrit(chemin, "\xC2\xA7Quorvane\r\n" + QByteArray::number(n) + "\r\nP0110\r\n590123412345");
            const issue r = lance(mots);
            EXPECT_LIVRE(r);
            EXPECT_EQ(lit(resultats() + QStringLiteral("/Result_%1.txt").arg(n)),
                      transcrit("P0110", {"590123412345"}, {}).toUtf8());
        }
    }
}

TEST_F(RealProcess, ClipboardRequestWithoutDisplayIsNotDelivered)
{
    const issue r = lance({"-c", "P0110", "590123412345"});
    EXPECT_REFUSE(r);
    EXPECT_TRUE(r.sortie.isEmpty());
    EXPECT_TRUE(r.erreurs.contains("could not be put on the clipboard: there is no graphical session (X11 or "
                                   "Wayland) here."))
        << r.erreurs.toStdString();
    EXPECT_FALSE(r.erreurs.contains("results file")) << r.erreurs.toStdString();
}

TEST_F(RealProcess, TwoFailingRunsAtOnceKeepBothRecords)
{
    QProcess a, b;
    prepare(a, {"-f", "0", "U8", "10", "P0110", "premier"});
    prepare(b, {"-f", "0", "U8", "10", "P0110", "second"});
    a.start();
    b.start();
    ASSERT_TRUE(a.waitForFinished(attente_ms));
    ASSERT_TRUE(b.waitForFinished(attente_ms));
    EXPECT_NE(a.exitCode(), 0);
    EXPECT_NE(b.exitCode(), 0);
    const QByteArray depot = lit(reglages() + QStringLiteral("/Quorvane_Server_New_Errors.txt"));
    EXPECT_TRUE(depot.startsWith("@")) << depot.toStdString();
    EXPECT_TRUE(depot.contains("premier"));
    EXPECT_TRUE(depot.contains("second"));
}

TEST_F(RealProcess, PathChecks)
{
    const QString sous = dossier.path() + QStringLiteral("/un dossier");
    ASSERT_TRUE(QDir().mkpath(sous));
    const QString absent = dossier.path() + QStringLiteral("/absent.txt");
    struct cas {
        QStringList mots;
        QString rapport;
    };
    const cas table[] = {
        {{sous}, QStringLiteral("The following command line parameter was found:\n") + sous
                     + QStringLiteral("\nbut this parameter is the path to a folder, not a file.")},
        {{absent}, QStringLiteral("The following command line parameter was found:\n") + absent
                       + QStringLiteral("\nbut this parameter is not a file path.")},
        {{"-p", sous}, QStringLiteral("The following command line parameters were found:\n -p ") + sous
                           + QStringLiteral("\nbut the second part is the path to a folder, not a file.")},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.mots.join(u' ').toStdString());
        const issue r = lance(c.mots);
        EXPECT_REFUSE(r);
        EXPECT_TRUE(r.sortie.isEmpty());
        EXPECT_TRUE(QString::fromUtf8(r.erreurs).contains(c.rapport)) << r.erreurs.toStdString();
    }
}

TEST_F(RealProcess, UnreadableSettingsDeliverNothing)
{
    ASSERT_TRUE(QFile::remove(partage() + QStringLiteral("/.Quorvane_6_server.bin")));
    const issue r = lance({"-s", "U8", "10", "P0110", "590123412345"});
    EXPECT_REFUSE(r);
    EXPECT_TRUE(r.sortie.isEmpty());
    EXPECT_TRUE(r.erreurs.contains("Quorvane failed to import its server function settings at launch."))
        << r.erreurs.toStdString();
}

TEST_F(RealProcess, StateFileAloneWithoutInterfaceIsNotKeptRunning)
{
    const QString etat = dossier.path() + QStringLiteral("/etat.quorvane");
    ecrit(etat, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane><main_numero_codage>3</main_numero_codage></quorvane>");
    const issue r = lance({etat});
    EXPECT_REFUSE(r);
    EXPECT_TRUE(r.erreurs.contains("can only be restored by the operator interface")) << r.erreurs.toStdString();
    EXPECT_FALSE(essais::session_tenue(partage()));
}

TEST_F(RealProcess, QuitWithoutPermanentInstanceDoesNothing)
{
    const issue r = lance({"-q"});
    EXPECT_LIVRE(r);
    EXPECT_TRUE(r.sortie.isEmpty());
    EXPECT_TRUE(r.erreurs.isEmpty()) << r.erreurs.toStdString();
    EXPECT_FALSE(QFileInfo::exists(instructions()));
}

// "-q" never depends on the server settings: with refused origin settings and none of the
// account's own, it exits 0 where no instance runs and ends the instance that runs, saying each
// time which settings file was refused.
TEST_F(RealProcess, QuitDoesNotDependOnTheOriginSettings)
{
    const QString origine = partage() + QStringLiteral("/.Quorvane_6_server.bin");
    ecrit(origine, QByteArray(280, '\0'));
    const QByteArray refus = "The origin server settings file \"" + origine.toUtf8() + "\" was not used: its length, 280 bytes";
    const issue seul = lance({"-q"});
    EXPECT_LIVRE(seul);
    EXPECT_TRUE(seul.erreurs.contains(refus)) << seul.erreurs.toStdString();
    EXPECT_FALSE(essais::session_tenue(partage()));

    QProcess* permanent = lance_fond({});
    ASSERT_EQ(permanent->state(), QProcess::Running);
    const issue q = lance({"-q"});
    EXPECT_LIVRE(q);
    EXPECT_TRUE(q.erreurs.contains(refus)) << q.erreurs.toStdString();
    ASSERT_TRUE(permanent->waitForFinished(attente_ms));
    EXPECT_EQ(permanent->exitStatus(), QProcess::NormalExit);
    EXPECT_FALSE(essais::session_tenue(partage()));
}

namespace {

// Whether a local X display numbered `n` takes connections (its abstract socket or its file
// socket) or is being started (its lock file): asked without holding anything.
bool affichage_x_pris(int n)
{
    if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
        return true;
    const std::string chemin = "/tmp/.X11-unix/X" + std::to_string(n);
    for (const size_t decalage : {size_t(1), size_t(0)}) {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::memcpy(a.sun_path + decalage, chemin.data(), chemin.size());
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool pris = s >= 0
            && ::connect(s, reinterpret_cast<const sockaddr*>(&a),
                         socklen_t(offsetof(sockaddr_un, sun_path) + decalage + chemin.size()))
                == 0;
        if (s >= 0)
            ::close(s);
        if (pris)
            return true;
    }
    return false;
}

} // namespace

// A display named that does not answer (DISPLAY left from a session that has ended, a Wayland
// socket that is gone): a plain launch is the permanent server instance without windows, as
// without any display, and says which display it could not reach; never a signal, never Qt's
// advice to reinstall. "-q" ends it.
TEST_F(RealProcess, PlainLaunchWithAnUnreachableDisplayServesWithoutWindows)
{
    // Far above the numbers the tests' own X servers take (the lowest free ones).
    int numero = 5000;
    while (numero < 6000 && affichage_x_pris(numero))
        ++numero;
    ASSERT_LT(numero, 6000) << "no free X display number";
    const QString x = QStringLiteral(":%1").arg(numero);
    const QString wayland = QStringLiteral("wayland-quorvane-absent");
    struct cas {
        const char* nom;
        QHash<QString, QString> variables;
        QByteArray nomme;  // how standard error names the display
    } const table[] = {
        {.nom = "X display, X platform",
         .variables = {{"DISPLAY", x}, {"QT_QPA_PLATFORM", "xcb"}},
         .nomme = "DISPLAY, \"" + x.toUtf8() + '"'},
        {.nom = "X display, Qt's own choice of platform",
         .variables = {{"DISPLAY", x}, {"QT_QPA_PLATFORM", ""}},
         .nomme = "DISPLAY, \"" + x.toUtf8() + '"'},
        {.nom = "Wayland socket missing",
         .variables = {{"WAYLAND_DISPLAY", wayland}, {"XDG_RUNTIME_DIR", dossier.path()}, {"QT_QPA_PLATFORM", ""}},
         .nomme = "WAYLAND_DISPLAY, \"" + (dossier.path() + u'/' + wayland).toUtf8() + '"'},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        extra = c.variables;
        extra.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), essais::sans_bus_de_session(dossier.path()));
        const QString journal = dossier.path() + QStringLiteral("/injoignable.err");
        QProcess permanent;
        ASSERT_TRUE(lance_avec_journal(permanent, {}, journal));
        const bool sert = attend([&] {
            return (QFileInfo(instructions()).isDir() && essais::session_tenue(partage()))
                || permanent.waitForFinished(0);
        });
        if (permanent.state() != QProcess::Running) {
            ADD_FAILURE() << "the launch ended: status " << permanent.exitStatus() << ", code " << permanent.exitCode()
                          << "; " << lit(journal).toStdString();
            continue;
        }
        ASSERT_TRUE(sert);
        EXPECT_TRUE(repond()) << "the instance does not serve";
        // The instance may say that it serves without windows once it already serves.
        const QByteArray nommee = "the display named by " + c.nomme + ", cannot be reached";
        QByteArray erreurs;
        attend([&] {
            erreurs = lit(journal);
            return erreurs.contains(nommee) && erreurs.contains("no interface can be shown");
        });
        EXPECT_TRUE(erreurs.contains(nommee)) << erreurs.toStdString();
        EXPECT_TRUE(erreurs.contains("no interface can be shown")) << erreurs.toStdString();
        EXPECT_FALSE(erreurs.contains("einstall")) << erreurs.toStdString();

        EXPECT_LIVRE(lance({"-q"}));
        ASSERT_TRUE(permanent.waitForFinished(attente_ms));
        EXPECT_EQ(permanent.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(permanent.exitCode(), 0);
        EXPECT_FALSE(essais::session_tenue(partage()));
    }
}

namespace {

// A display of its own for the runs of a test: its name (":N"), empty when it did not start.
// -noreset: by default the server resets when its last client leaves (a run that asked whether
// the display answers), and a run connecting meanwhile waits for the reset, seconds on a loaded
// machine, past the bound of its wait.
QString demarre_xvfb(QProcess& x)
{
    x.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", "320x240x24"});
    if (!x.waitForStarted(attente_ms)
        || !attend([&] { return x.canReadLine() || (x.waitForReadyRead(100) && x.canReadLine()); }))
        return {};
    return u':' + QString::fromLatin1(x.readLine().trimmed());
}

// The display numbers of the relays below: far above those the tests' own X servers take (the
// lowest free ones), and apart from those a test names as reaching no server (5000 on).
constexpr int premier_relais_x = 6000;
constexpr int fin_relais_x = 7000;

// An X server that ends while a program starts: a relay, on a display number of its own (its
// abstract socket), to a real X server, which ends (its socket and every connection closed) once
// its clients have sent `budget` bytes, wherever in their requests that falls. The budget, not a
// delay, chooses the stage of the start-up the server ends at.
class serveur_x_interrompu {
public:
    serveur_x_interrompu(int reel, qint64 budget)
        : budget_(budget)
    {
        reel_ = adresse(reel);
        for (int n = premier_relais_x; n < fin_relais_x && numero_ < 0; ++n) {
            if (affichage_x_pris(n))
                continue;
            const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const auto a = adresse(n);
            if (s >= 0 && ::bind(s, reinterpret_cast<const sockaddr*>(&a.first), a.second) == 0 && ::listen(s, 16) == 0) {
                ecoute_ = s;
                numero_ = n;
            } else if (s >= 0) {
                ::close(s);
            }
        }
        if (numero_ < 0 || ::pipe2(reveil_, O_CLOEXEC) != 0)
            return;
        fil_ = std::thread([this] { relaie(); });
    }
    ~serveur_x_interrompu()
    {
        if (fil_.joinable()) {
            const char c = 1;
            [[maybe_unused]] const ssize_t n = ::write(reveil_[1], &c, 1);
            fil_.join();
        }
        for (int f : {reveil_[0], reveil_[1]})
            if (f >= 0)
                ::close(f);
        ferme_tout();
    }
    serveur_x_interrompu(const serveur_x_interrompu&) = delete;
    serveur_x_interrompu& operator=(const serveur_x_interrompu&) = delete;

    // ":<n>", empty when no display number could be had.
    QString nom() const { return numero_ < 0 ? QString() : QStringLiteral(":%1").arg(numero_); }

private:
    using adresse_x = std::pair<sockaddr_un, socklen_t>;
    static adresse_x adresse(int n)
    {
        const std::string chemin = "/tmp/.X11-unix/X" + std::to_string(n);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::memcpy(a.sun_path + 1, chemin.data(), chemin.size());
        return {a, socklen_t(offsetof(sockaddr_un, sun_path) + 1 + chemin.size())};
    }

    static bool ecrit_tout(int f, const char* octets, qint64 n)
    {
        while (n > 0) {
            const ssize_t e = ::write(f, octets, size_t(n));
            if (e < 0 && errno == EINTR)
                continue;
            if (e <= 0)
                return false;
            octets += e;
            n -= e;
        }
        return true;
    }

    // Its socket first, as a server killed closes it with its lowest descriptors.
    void ferme_tout()
    {
        if (ecoute_ >= 0)
            ::close(ecoute_);
        ecoute_ = -1;
        for (auto& [client, serveur] : paires_) {
            ::close(client);
            ::close(serveur);
        }
        paires_.clear();
    }

    // The server ends: nothing more is taken nor answered.
    void finit()
    {
        ferme_tout();
        fini_ = true;
    }

    void relaie()
    {
        char tampon[65536];
        while (!fini_.load()) {
            std::vector<pollfd> p{{reveil_[0], POLLIN, 0}, {ecoute_, POLLIN, 0}};
            for (const auto& [client, serveur] : paires_) {
                p.push_back({client, POLLIN, 0});
                p.push_back({serveur, POLLIN, 0});
            }
            if (::poll(p.data(), nfds_t(p.size()), -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (p[0].revents)
                return;
            if (p[1].revents & POLLIN) {
                const int client = ::accept4(ecoute_, nullptr, nullptr, SOCK_CLOEXEC);
                const int serveur = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                if (client >= 0 && serveur >= 0
                    && ::connect(serveur, reinterpret_cast<const sockaddr*>(&reel_.first), reel_.second) == 0) {
                    paires_.push_back({client, serveur});
                } else {
                    for (int f : {client, serveur})
                        if (f >= 0)
                            ::close(f);
                }
            }
            for (size_t i = 0; 3 + i < p.size() && !fini_.load(); i += 2) {
                const size_t k = i / 2;
                if (k >= paires_.size())
                    break;
                const auto [client, serveur] = paires_[k];
                bool fermee = false;
                if (p[2 + i].revents) {
                    const ssize_t n = ::read(client, tampon, sizeof tampon);
                    if (n <= 0) {
                        fermee = true;
                    } else if (envoye_ + n >= budget_) {
                        ecrit_tout(serveur, tampon, budget_ - envoye_);
                        finit();
                        return;
                    } else {
                        envoye_ += n;
                        fermee = !ecrit_tout(serveur, tampon, n);
                    }
                }
                if (!fermee && p[3 + i].revents) {
                    const ssize_t n = ::read(serveur, tampon, sizeof tampon);
                    fermee = n <= 0 || !ecrit_tout(client, tampon, n);
                }
                if (fermee) {
                    ::close(client);
                    ::close(serveur);
                    paires_[k] = {-1, -1};
                }
            }
            std::erase_if(paires_, [](const auto& c) { return c.first < 0; });
        }
    }

    adresse_x reel_{};
    qint64 budget_;
    qint64 envoye_ = 0;
    int numero_ = -1;
    int ecoute_ = -1;
    int reveil_[2] = {-1, -1};
    std::vector<std::pair<int, int>> paires_;
    std::atomic<bool> fini_{false};
    std::thread fil_;
};

} // namespace

QString RealProcess::affichage_du_test()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        return {};
    xvfb = std::make_unique<QProcess>();
    return demarre_xvfb(*xvfb);
}

// A display that answers but that windows cannot use: a screen its server does not have, a Qt
// platform that does not exist, a server that takes the connection and never answers (stopped).
// The launch is never ended by a signal nor told to reinstall: it says which display it could not
// use and serves as a launch without a display; "-q" ends it, also while it still waits for the
// stopped server's answer.
TEST_F(RealProcess, LaunchOnADisplayItCannotUseServesWithoutWindows)
{
    const QString ecran = affichage_du_test();
    if (ecran.isEmpty())
        GTEST_SKIP() << "Xvfb is missing or did not start";
    const auto cite = [](const QString& e) { return "DISPLAY, \"" + e.toUtf8() + '"'; };
    struct cas {
        const char* nom;
        QString affichage;
        const char* plateforme;
        QStringList arguments;
        QByteArray dit;         // what standard error says of the display
        bool arrete = false;    // the X server is stopped (SIGSTOP) before the launch
    } const table[] = {
        {.nom = "screen the server does not have", .affichage = ecran + ".5", .plateforme = "xcb", .arguments = {},
         .dit = "the display named by " + cite(ecran + ".5") + ", cannot be reached: its server has no screen 5"},
        {.nom = "screen the server does not have, -o", .affichage = ecran + ".1", .plateforme = "xcb", .arguments = {"-o"},
         .dit = "the display named by " + cite(ecran + ".1") + ", cannot be reached: its server has no screen 1"},
        {.nom = "Qt platform that does not exist", .affichage = ecran, .plateforme = "nonsense", .arguments = {},
         .dit = "the display named by " + cite(ecran) + ", cannot be used: no Qt platform of \"nonsense\""},
        {.nom = "Qt platforms that do not exist, -r", .affichage = ecran, .plateforme = "nonsense;nothing", .arguments = {"-r"},
         .dit = "the display named by " + cite(ecran) + ", cannot be used: no Qt platform of \"nonsense;nothing\""},
        {.nom = "stopped server", .affichage = ecran, .plateforme = "xcb", .arguments = {},
         .dit = "the display named by " + cite(ecran) + ", cannot be reached: it did not answer within", .arrete = true},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        montre_sur(c.affichage);
        extra.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.plateforme));
        const QString journal = dossier.path() + QStringLiteral("/inutilisable.err");
        if (c.arrete) {
            ASSERT_EQ(::kill(pid_t(xvfb->processId()), SIGSTOP), 0);
        }
        QProcess permanent;
        ASSERT_TRUE(lance_avec_journal(permanent, c.arguments, journal));
        if (c.arrete) {
            // Asked to quit while it still waits for the server's answer: it holds the session
            // already, so the request reaches it.
            EXPECT_TRUE(attend([&] { return essais::session_tenue(partage()) || permanent.waitForFinished(0); }));
            EXPECT_LIVRE(lance({"-q"}));
        } else {
            EXPECT_TRUE(attend([&] {
                return (QFileInfo(instructions()).isDir() && essais::session_tenue(partage())) || permanent.waitForFinished(0);
            }));
            if (permanent.state() == QProcess::Running) {
                EXPECT_TRUE(repond()) << "the instance does not serve";
            }
            EXPECT_LIVRE(lance({"-q"}));
        }
        if (permanent.state() != QProcess::NotRunning && !permanent.waitForFinished(attente_ms)) {
            ADD_FAILURE() << "the launch did not end";
            permanent.kill();
            permanent.waitForFinished(attente_ms);
        }
        if (c.arrete)
            ::kill(pid_t(xvfb->processId()), SIGCONT);
        const QByteArray erreurs = lit(journal);
        EXPECT_EQ(permanent.exitStatus(), QProcess::NormalExit) << erreurs.toStdString();
        EXPECT_EQ(permanent.exitCode(), 0) << erreurs.toStdString();
        EXPECT_TRUE(erreurs.contains(c.dit)) << erreurs.toStdString();
        EXPECT_TRUE(erreurs.contains("no interface can be shown")) << erreurs.toStdString();
        EXPECT_FALSE(erreurs.contains("einstall")) << erreurs.toStdString();
        EXPECT_FALSE(essais::session_tenue(partage()));
    }
}

// The X server ends while a plain launch starts, at every stage of its start-up (before the
// display is asked, while Qt connects, while it sets up its windows...): the launch never ends on
// a signal nor tells to reinstall. It either serves without windows, or has its windows, or ends
// with the display library's status, saying which display it lost; the session is released.
TEST_F(RealProcess, DisplayServerEndingDuringTheStartUpEndsNoLaunchOnASignal)
{
    // Its later stages open the operator's interface, whose network and X libraries the thread
    // sanitizer cannot see into; the other trees run it.
    if (essais::sous_tsan())
        GTEST_SKIP() << "the interface's uninstrumented libraries give the thread sanitizer false reports";
    const QString ecran = affichage_du_test();
    if (ecran.isEmpty())
        GTEST_SKIP() << "Xvfb is missing or did not start";
    // The bytes the launch's connections send before the server ends.
    for (const qint64 budget : {0, 8, 16, 32, 64, 128, 256, 512, 1024, 4096, 16384, 65536, 262144, 1048576}) {
        SCOPED_TRACE("server ends after " + std::to_string(budget) + " bytes");
        serveur_x_interrompu relais(ecran.mid(1).toInt(), budget);
        ASSERT_FALSE(relais.nom().isEmpty()) << "no free X display number";
        montre_sur(relais.nom());
        // Shared memory goes past the relay: it carries none.
        extra.insert(QStringLiteral("QT_XCB_NO_MITSHM"), QStringLiteral("1"));
        const QString journal = dossier.path() + QStringLiteral("/interrompu.err");
        QProcess permanent;
        ASSERT_TRUE(lance_avec_journal(permanent, {}, journal));
        // Until it ends or serves a request.
        EXPECT_TRUE(attend([&] {
            return (QFileInfo(instructions()).isDir() && essais::session_tenue(partage())) || permanent.waitForFinished(0);
        }));
        const QString requete = instructions() + QStringLiteral("/sonde");
        const QString resultat = resultats() + QStringLiteral("/Result_999999999.txt");
        if (permanent.state() != QProcess::NotRunning) {
            const QString temporaire = instructions() + QStringLiteral("/_sonde");
            ecrit(temporaire, "\xC2\xA7Quorvane\n999999999\nP0110\n");
            EXPECT_TRUE(QFile::rename(temporaire, requete));
            EXPECT_TRUE(attend([&] { return QFileInfo::exists(resultat) || permanent.waitForFinished(0); }));
        }
        if (permanent.state() != QProcess::NotRunning)
            EXPECT_LIVRE(lance({"-q"}));
        if (permanent.state() != QProcess::NotRunning && !permanent.waitForFinished(attente_ms)) {
            ADD_FAILURE() << "the launch did not end";
            permanent.kill();
            permanent.waitForFinished(attente_ms);
        }
        const QByteArray erreurs = lit(journal);
        EXPECT_EQ(permanent.exitStatus(), QProcess::NormalExit) << erreurs.toStdString();
        EXPECT_FALSE(erreurs.contains("einstall")) << erreurs.toStdString();
        if (permanent.exitStatus() == QProcess::NormalExit && permanent.exitCode() != 0) {
            EXPECT_EQ(permanent.exitCode(), 1) << erreurs.toStdString();
            EXPECT_TRUE(erreurs.contains("the display named by DISPLAY, \"" + relais.nom().toUtf8() + '"'))
                << erreurs.toStdString();
        }
        EXPECT_FALSE(essais::session_tenue(partage()));
        for (const QString& f : {journal, requete, resultat})
            QFile::remove(f);
    }
}

// Refused origin settings are said on standard error by the switches that open windows too, when
// the report of the switch they leave ignored is shown in a window.
TEST_F(RealProcess, SwitchesThatOpenWindowsSayTheRefusedOriginSettingsOnStandardError)
{
    const QString ecran = affichage_du_test();
    if (ecran.isEmpty())
        GTEST_SKIP() << "Xvfb is missing or did not start";
    montre_sur(ecran);
    const QString origine = partage() + QStringLiteral("/.Quorvane_6_server.bin");
    ecrit(origine, QByteArray(280, '\0'));
    const QByteArray refus = "The origin server settings file \"" + origine.toUtf8() + "\" was not used: its length, 280 bytes";
    for (const char* commutateur : {"-o", "-r"}) {
        SCOPED_TRACE(commutateur);
        const QString journal = dossier.path() + QStringLiteral("/origine.err");
        QProcess permanent;
        ASSERT_TRUE(lance_avec_journal(permanent, {QString::fromLatin1(commutateur)}, journal));
        EXPECT_TRUE(attend([&] { return essais::session_tenue(partage()) || permanent.waitForFinished(0); }));
        EXPECT_TRUE(attend([&] { return lit(journal).contains(refus) || permanent.waitForFinished(0); }))
            << lit(journal).toStdString();
        EXPECT_TRUE(lit(journal).contains("Command line parameters were ignored.")) << lit(journal).toStdString();
        EXPECT_LIVRE(lance({"-q"}));
        ASSERT_TRUE(permanent.waitForFinished(attente_ms));
        EXPECT_EQ(permanent.exitStatus(), QProcess::NormalExit);
    }
}

TEST_F(RealProcess, LaterRunsBesideAPermanentInstance)
{
    for (const QStringList& depart : {QStringList{"-o"}, QStringList{}}) {
        SCOPED_TRACE(depart.isEmpty() ? "plain launch" : "-o");
        QProcess* permanent = lance_fond(depart);
        ASSERT_EQ(permanent->state(), QProcess::Running);

        // Command-line work runs in the later process itself.
        const issue s = lance({"-s", "U8B", "10", "P0110", "590123412345"});
        EXPECT_LIVRE(s);
        EXPECT_EQ(s.sortie, "\xEF\xBB\xBF" + transcrit("P0110", {"590123412345"}, {}).toUtf8());
        const issue f = lance({"-f", "21", "U8", "10", "P0110", "590123412345"});
        EXPECT_LIVRE(f);
        EXPECT_EQ(lit(resultats() + QStringLiteral("/Result_21.txt")),
                  transcrit("P0110", {"590123412345"}, {}).toUtf8());

        // An instructions file after -p.
        const QString chemin = dossier.path() + QStringLiteral("/demande.txt");
        ecrit(chemin, "\xC2\xA7Quorvane\r\n22\r\nP0110\r\n590123412345");
        EXPECT_LIVRE(lance({"-p", chemin}));
        EXPECT_EQ(lit(resultats() + QStringLiteral("/Result_22.txt")),
                  transcrit("P0110", {"590123412345"}, {}).toUtf8());

        // A plain launch hands "QuorvaneMont" over; the permanent instance consumes it.
        const issue m = lance({});
        EXPECT_LIVRE(m);
        EXPECT_TRUE(attend([&] { return QDir(instructions()).entryList(QDir::Files | QDir::Hidden).isEmpty(); }))
            << QDir(instructions()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString();

        // A failing -f hands its report over as a record of the deposit file.
        const issue e = lance({"-f", "0", "U8", "10", "P0110", "1"});
        EXPECT_REFUSE(e);
        const QString depot = reglages() + QStringLiteral("/Quorvane_Server_New_Errors.txt");
        EXPECT_TRUE(attend([&] {
            return QDir(instructions()).entryList(QDir::Files | QDir::Hidden).isEmpty()
                && lit(depot).contains("but they could not be interpreted!");
        }));
        EXPECT_TRUE(lit(depot).startsWith("@")) << lit(depot).toStdString();
        // Without windows, the permanent instance says where the new records are.
        const QString journal = erreurs_fond(fond.size() - 1);
        EXPECT_TRUE(attend([&] { return lit(journal).contains(depot.toLocal8Bit()); }))
            << lit(journal).toStdString();
        EXPECT_EQ(permanent->state(), QProcess::Running);

        // -q ends it, normally, and frees the session.
        const issue q = lance({"-q"});
        EXPECT_LIVRE(q);
        ASSERT_TRUE(permanent->waitForFinished(attente_ms));
        EXPECT_EQ(permanent->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(permanent->exitCode(), 0);
        EXPECT_FALSE(essais::session_tenue(partage()));

        QProcess* suivant = lance_fond({"-o"});
        EXPECT_EQ(suivant->state(), QProcess::Running);
        EXPECT_LIVRE(lance({"-q"}));
        ASSERT_TRUE(suivant->waitForFinished(attente_ms));
        EXPECT_EQ(suivant->exitCode(), 0);

        QFile::remove(reglages() + QStringLiteral("/Quorvane_Server_New_Errors.txt"));
    }
}

// An instance of an earlier build, which held the session with flock alone (played by the test on
// the session's lock file), still serves the folder while this build is installed: a plain launch
// of this build hands over and ends, taking no request. The other way round, this build's
// instance keeps an earlier build's flock out.
TEST_F(RealProcess, OneInstanceServesBesideAnEarlierBuildsInstance)
{
    const QString verrou = partage() + QStringLiteral("/.org.quorvane.quorvane_6_0.tmp");
    const QString demande = instructions() + QStringLiteral("/demande");
    const QString resultat = resultats() + QStringLiteral("/Result_31.txt");
    ASSERT_TRUE(QDir().mkpath(instructions()));
    {
        const essais::verrou_flock ancien(verrou);
        ASSERT_TRUE(ancien.tenu());
        ecrit(demande, "\xC2\xA7Quorvane\n31\nP0110\n590123412345\n");
        const issue m = lance({});
        EXPECT_LIVRE(m);
        EXPECT_FALSE(essais::session_tenue(partage()));
        EXPECT_TRUE(QFileInfo::exists(demande));
        EXPECT_FALSE(QFileInfo::exists(resultat));
    }
    // Once the earlier instance has gone, this build's serves what waited.
    QProcess* permanent = lance_fond({"-o"});
    EXPECT_TRUE(attend([&] { return QFileInfo::exists(resultat); }));
    EXPECT_FALSE(essais::verrou_flock(verrou).tenu());
    EXPECT_LIVRE(lance({"-q"}));
    ASSERT_TRUE(permanent->waitForFinished(attente_ms));
    EXPECT_TRUE(essais::verrou_flock(verrou).tenu());
}

// A state file given to a later launch by a path relative to that launch's own folder reaches the
// running instance whole, wherever the instance runs; a server without display cannot restore it
// and says so, naming the file. A state file the instance cannot find is said, not dropped.
TEST_F(RealProcess, StateFileHandedOverIsNeverDroppedInSilence)
{
    QProcess* permanent = lance_fond({"-o"});
    ASSERT_EQ(permanent->state(), QProcess::Running);
    const QString journal = erreurs_fond(fond.size() - 1);
    const QString documents = dossier.path() + QStringLiteral("/documents");
    const QString etats = documents + QStringLiteral("/etats");
    ASSERT_TRUE(QDir().mkpath(etats));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVANE_SOURCE_DIR "/tests/installation/etat_essai.quorvane"),
                            etats + QStringLiteral("/A.quorvane")));
    const QByteArray entier = (etats + QStringLiteral("/A.quorvane")).toUtf8();

    struct cas {
        QString dossier;
        QString chemin;
    };
    const cas table[] = {{.dossier = etats, .chemin = QStringLiteral("./A.quorvane")},
                         {.dossier = documents, .chemin = QStringLiteral("etats/A.quorvane")}};
    int n = 0;
    for (const cas& c : table) {
        SCOPED_TRACE(c.chemin.toStdString());
        QProcess p;
        prepare(p, {c.chemin});
        p.setWorkingDirectory(c.dossier);
        p.start();
        ASSERT_TRUE(p.waitForFinished(attente_ms));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        ++n;
        EXPECT_TRUE(attend([&] { return lit(journal).count(entier) >= n; })) << lit(journal).toStdString();
    }

    // A state file that is not there by the time the instance takes it.
    const QString absent = dossier.path() + QStringLiteral("/absent.quorvane");
    const QString aside = instructions() + QStringLiteral("/_Quorvane_instruction_interne_essai.txt");
    ecrit(aside, "QuorvaneEtat" + absent.toUtf8());
    ASSERT_TRUE(QFile::rename(aside, instructions() + QStringLiteral("/Quorvane_instruction_interne_essai.txt")));
    EXPECT_TRUE(attend([&] { return lit(journal).contains(absent.toUtf8()); })) << lit(journal).toStdString();

    EXPECT_LIVRE(lance({"-q"}));
    EXPECT_TRUE(permanent->waitForFinished(attente_ms));
}

// The server settings become unreadable while a permanent instance runs: a request that is
// refused for it is shown by that instance too (without display: on its standard error), not
// only recorded.
TEST_F(RealProcess, RequestRefusedForUnreadableSettingsIsShownByTheRunningInstance)
{
    QProcess* permanent = lance_fond({"-o"});
    ASSERT_EQ(permanent->state(), QProcess::Running);
    const QString journal = erreurs_fond(fond.size() - 1);
    ASSERT_TRUE(QFile::remove(partage() + QStringLiteral("/.Quorvane_6_server.bin")));
    ASSERT_TRUE(QFile::remove(reglages() + QStringLiteral("/Quorvane_6_0_server.prefs")));

    const issue r = lance({"-s", "U8", "10", "P0110", "590123412345"});
    EXPECT_REFUSE(r);
    EXPECT_TRUE(r.sortie.isEmpty());
    EXPECT_TRUE(attend([&] {
        return lit(journal).contains("Quorvane server: Quorvane failed to import its server function settings at launch.");
    })) << lit(journal).toStdString();

    // Readable settings again: "-q" ends the instance.
    reglages_origine();
    EXPECT_LIVRE(lance({"-q"}));
    EXPECT_TRUE(permanent->waitForFinished(attente_ms));
}

// In a folder that several accounts share, the lock file of the permanent session may be another
// account's (made before this account's first launch, or held by that account's own instance) or
// something that cannot be opened. Every launch then says so on standard error and fails: it
// takes no session and hands nothing over, not even a failed run's report.
TEST_F(RealProcess, SessionLockNotTheAccountsOwnIsToldAndNothingIsHandedOver)
{
    if (const QString pourquoi = essais::autre_compte_indisponible(); !pourquoi.isEmpty())
        GTEST_SKIP() << pourquoi.toStdString();
    const essais::dossier_commun commun;
    ASSERT_TRUE(utilise_dossier_commun(commun));
    const QString verrou = commun.chemin() + QStringLiteral("/.org.quorvane.quorvane_6_0.tmp");
    const QString instructions_communes = commun.chemin() + QStringLiteral("/Quorvane_Server/Instructions");

    struct cas { const char* nom; std::function<void()> prepare; };
    const auto fichier_de_l_autre_compte = [&] {
        QByteArray sortie;
        ASSERT_TRUE(essais::comme_autre_compte(QStringLiteral("umask 077 && : > \"$1\""), {verrou}, &sortie))
            << sortie.toStdString();
    };
    // The lock another account's instance holds on its file: the kind the program takes, here on
    // an open file description of the test's own.
    int detenteur = -1;
    const cas table[] = {
        {"a file of another account", fichier_de_l_autre_compte},
        {"held by another account's instance", [&] {
             fichier_de_l_autre_compte();
             detenteur = ::open(QFile::encodeName(verrou).constData(), O_RDWR | O_CLOEXEC);
             ASSERT_GE(detenteur, 0);
             struct flock v {};
             v.l_type = F_WRLCK;
             v.l_whence = SEEK_SET;
             ASSERT_EQ(::fcntl(detenteur, F_OFD_SETLK, &v), 0);
             ASSERT_TRUE(essais::verrou_tenu(verrou));
         }},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(verrou)); }},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        c.prepare();
        for (const QStringList& arguments :
             {QStringList{}, QStringList{"-o"}, QStringList{"-q"}, QStringList{"-f", "0", "U8", "10", "P0110", "1"}}) {
            SCOPED_TRACE(arguments.join(u' ').toStdString());
            const issue r = lance(arguments);
            EXPECT_REFUSE(r);
            EXPECT_TRUE(r.erreurs.contains(QFile::encodeName(verrou))) << r.erreurs.toStdString();
            EXPECT_TRUE(QDir(instructions_communes).entryList(QDir::Files | QDir::Hidden).isEmpty());
        }
        if (detenteur >= 0) {
            ::close(detenteur);
            detenteur = -1;
        }
        ASSERT_TRUE(QFile::remove(verrou) || QDir().rmdir(verrou));
    }
}

// In a folder that several accounts share, another account made the server tree before this
// account's first launch (its folders open to all). The permanent instance refuses it, naming the
// folder, fails and serves nothing: no session kept, no path file written there, no request
// answered from it, and a client's result never lands in that account's Results folder.
TEST_F(RealProcess, TreeOfAnotherAccountIsRefusedAndNothingIsServed)
{
    if (const QString pourquoi = essais::autre_compte_indisponible(); !pourquoi.isEmpty())
        GTEST_SKIP() << pourquoi.toStdString();
    const essais::dossier_commun commun;
    ASSERT_TRUE(utilise_dossier_commun(commun));
    const QString arbre = commun.chemin() + QStringLiteral("/Quorvane_Server");
    QByteArray sortie;
    ASSERT_TRUE(essais::comme_autre_compte(
        QStringLiteral("umask 0 && mkdir \"$1\" \"$1/Instructions\" \"$1/Results\" \"$1/Errors\" && "
                       "printf '\\302\\247Quorvane\\n900\\nP0110\\n1\\n' > \"$1/Instructions/demande.txt\""),
        {arbre}, &sortie))
        << sortie.toStdString();

    for (const QStringList& arguments : {QStringList{"-o"}, QStringList{}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const issue r = lance(arguments);
        EXPECT_REFUSE(r);
        EXPECT_TRUE(r.erreurs.contains(QFile::encodeName(arbre) + "\" belongs to another account"))
            << r.erreurs.toStdString();
    }
    const issue f = lance({"-f", "901", "U8", "10", "P0110", "1"});
    EXPECT_REFUSE(f);
    EXPECT_TRUE(QDir(arbre).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << QDir(arbre).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString();
    EXPECT_TRUE(QDir(arbre + QStringLiteral("/Results")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(arbre + QStringLiteral("/Instructions/demande.txt")));
}

// A server folder on a read-only file system: the launch and a failed run's report say that the
// lock file cannot be made there because the folder is read-only, not that it is another
// account's to remove.
TEST_F(RealProcess, ReadOnlyServerFolderIsToldAsSuch)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a read-only file system needs root";
    const QString lecture_seule = dossier.path() + QStringLiteral("/lecture_seule");
    ASSERT_TRUE(QDir().mkpath(lecture_seule));
    const QByteArray point = QFile::encodeName(lecture_seule);
    if (::mount("tmpfs", point.constData(), "tmpfs", 0, "size=256k,mode=0755") != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here";
    struct demonte {
        QByteArray p;
        ~demonte() { ::umount2(p.constData(), MNT_DETACH); }
    } garde{point};
    ASSERT_TRUE(QFile::copy(partage() + QStringLiteral("/.Quorvane_6_server.bin"),
                            lecture_seule + QStringLiteral("/.Quorvane_6_server.bin")));
    ASSERT_EQ(::mount(nullptr, point.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    extra.insert(QStringLiteral("QUORVANE_SHARED_DIR"), lecture_seule);

    for (const QStringList& arguments : {QStringList{"-o"}, QStringList{"-f", "0", "U8", "10", "P0110", "1"}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const issue r = lance(arguments);
        EXPECT_REFUSE(r);
        EXPECT_TRUE(r.erreurs.contains("its folder is on a read-only file system")) << r.erreurs.toStdString();
        EXPECT_FALSE(r.erreurs.contains("belongs to another account")) << r.erreurs.toStdString();
        EXPECT_FALSE(r.erreurs.contains("Remove it")) << r.erreurs.toStdString();
    }
}

// The settings folder on a disk that is read-only or full: a failed run's report cannot be
// recorded there. Whatever the report type, it is told with its cause as the system gave it: on
// the run's standard error, by the running instance that takes it, and by the run that starts a
// new instance to show it. No deposit is left behind empty.
TEST_F(RealProcess, ReportThatCannotBeRecordedIsToldWithItsCause)
{
    essais::disque_plein disque(256, appdata());
    if (!disque.monte())
        GTEST_SKIP() << disque.raison().toStdString();
    const QString depot = reglages() + QStringLiteral("/Quorvane_Server_New_Errors.txt");
    struct cas {
        const char* nom;
        bool plein;
        qint64 type_rapport;
        bool instance;   // a permanent instance without display holds the session
        QByteArray cause;
    };
    const cas table[] = {
        {.nom = "read-only, report type 0", .plein = false, .type_rapport = 0, .instance = false,
         .cause = "the file system is read-only"},
        {.nom = "read-only, report type 2", .plein = false, .type_rapport = 2, .instance = false,
         .cause = "the file system is read-only"},
        {.nom = "full, report type 2", .plein = true, .type_rapport = 2, .instance = false,
         .cause = "no space left on the disk"},
        {.nom = "read-only, report type 2, an instance running", .plein = false, .type_rapport = 2, .instance = true,
         .cause = "the file system is read-only"},
    };
    const auto prepare_disque = [&](bool plein) {
        ASSERT_TRUE(disque.lecture_seule(false));
        disque.libere();
        QDir(reglages()).removeRecursively();
        if (plein)
            ASSERT_TRUE(QDir().mkpath(reglages()) && disque.remplit());
        else
            ASSERT_TRUE(disque.lecture_seule());
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        reglages_origine(c.type_rapport);
        prepare_disque(c.plein);
        QProcess* permanent = c.instance ? lance_fond({"-o"}) : nullptr;
        const issue r = lance({"-f", "0", "U8", "10", "P0110", "1"});
        EXPECT_REFUSE(r);
        EXPECT_TRUE(r.erreurs.contains("but they could not be interpreted!\n(This error could not be recorded in the "
                                       "history: " + c.cause + ".)\n"))
            << r.erreurs.toStdString();
        EXPECT_FALSE(r.erreurs.contains("not allowed")) << r.erreurs.toStdString();
        if (permanent) {
            const QString journal = erreurs_fond(fond.size() - 1);
            EXPECT_TRUE(attend([&] {
                const QByteArray j = lit(journal);
                return j.contains("could not be recorded in " + QFile::encodeName(depot) + " (" + c.cause + "):")
                    && j.contains("but they could not be interpreted!");
            })) << lit(journal).toStdString();
            EXPECT_LIVRE(lance({"-q"}));
            EXPECT_TRUE(permanent->waitForFinished(attente_ms));
        }
        EXPECT_FALSE(QFileInfo::exists(depot));
    }

    // With a display, a new instance is started to show the report: the run says why it hands
    // the report to it directly, with the cause as the system gave it.
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is missing";
    reglages_origine();
    prepare_disque(false);
    QProcess x;
    x.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
    ASSERT_TRUE(x.waitForStarted(attente_ms));
    ASSERT_TRUE(attend([&] { return x.canReadLine() || (x.waitForReadyRead(100) && x.canReadLine()); }));
    montre_sur(u':' + QString::fromLatin1(x.readLine().trimmed()));
    const issue r = lance({"-f", "0", "U8", "10", "P0110", "1"});
    EXPECT_REFUSE(r);
    EXPECT_TRUE(r.erreurs.contains("could not be saved for a new instance to show (the file system is read-only)"))
        << r.erreurs.toStdString();
    EXPECT_FALSE(r.erreurs.contains("not allowed")) << r.erreurs.toStdString();
    // The instance started for it shows it; -q ends it.
    EXPECT_TRUE(attend([&] { return essais::session_tenue(partage()); }));
    EXPECT_LIVRE(lance({"-q"}));
    EXPECT_FALSE(essais::session_tenue(partage()));
    x.terminate();
    ASSERT_TRUE(x.waitForFinished(attente_ms));
}

namespace {

// "<pid> <start time>" of the calling process, as the holder of the session records itself.
QByteArray inscription_de_ce_processus()
{
    const QByteArray l = lit(QStringLiteral("/proc/self/stat"));
    const QList<QByteArray> champs = l.mid(l.lastIndexOf(')') + 2).split(' ');
    return QByteArray::number(::getpid()) + ' ' + champs.value(19) + '\n';
}

} // namespace

// Where no instance can hold the session (its lock file missing and its folder on a read-only
// file system or not writable by this account, or a lock file there whose recorded holder has
// ended), none runs: "-q" has nothing to end and exits 0 at once, saying nothing. Where the
// recorded holder still runs, an instance may hold the session and cannot be asked to quit: that
// still fails, naming that instance and the cause.
TEST_F(RealProcess, QuitWhereNoInstanceCanRunExitsZero)
{
    essais::disque_plein disque(256);
    if (!disque.monte())
        GTEST_SKIP() << disque.raison().toStdString();
    const QString verrou = disque.fichier(QStringLiteral(".org.quorvane.quorvane_6_0.tmp"));
    ASSERT_TRUE(QFile::copy(partage() + QStringLiteral("/.Quorvane_6_server.bin"),
                            disque.fichier(QStringLiteral(".Quorvane_6_server.bin"))));
    extra.insert(QStringLiteral("QUORVANE_SHARED_DIR"), disque.chemin());
    struct cas {
        const char* nom;
        QByteArray inscription;   // the lock file's content; none: no lock file
        bool livre;
    };
    const cas table[] = {
        {.nom = "no lock file", .inscription = {}, .livre = true},
        {.nom = "its recorded holder has ended", .inscription = "999999999 7\n", .livre = true},
        {.nom = "its recorded holder still runs", .inscription = inscription_de_ce_processus(), .livre = false},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(disque.lecture_seule(false));
        QFile::remove(verrou);
        if (!c.inscription.isEmpty()) {
            ecrit(verrou, c.inscription);
            ASSERT_TRUE(QFile::setPermissions(verrou, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
        ASSERT_TRUE(disque.lecture_seule());
        const issue r = lance({"-q"});
        if (c.livre) {
            EXPECT_LIVRE(r);
            EXPECT_TRUE(r.erreurs.isEmpty()) << r.erreurs.toStdString();
        } else {
            // The refusal names the server that runs; it does not say that none is started.
            EXPECT_REFUSE(r);
            EXPECT_TRUE(r.erreurs.contains("its folder is on a read-only file system")) << r.erreurs.toStdString();
            EXPECT_TRUE(r.erreurs.contains("(process " + QByteArray::number(::getpid()) + ")")) << r.erreurs.toStdString();
            EXPECT_FALSE(r.erreurs.contains("o server is started")) << r.erreurs.toStdString();
        }
        // Other requests are refused there, with the cause.
        const issue o = lance({"-o"});
        EXPECT_REFUSE(o);
        EXPECT_TRUE(o.erreurs.contains("its folder is on a read-only file system")) << o.erreurs.toStdString();
    }
}

// The same where the server folder is one this account may not write.
TEST_F(RealProcess, QuitWhereTheServerFolderIsClosedToTheAccountExitsZero)
{
    // Permissions do not bind root: the program then runs without the capabilities that pass
    // over them.
    if (!essais::permissions_effectives()) {
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            GTEST_SKIP() << "setpriv (util-linux) is missing";
    }
    ASSERT_TRUE(QFile::setPermissions(partage(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto lance_ici = [&](const QStringList& arguments) {
        if (essais::permissions_effectives())
            return lance(arguments);
        const QString hors = QString::fromLatin1(essais::capacites_hors_permissions);
        return lance(QStringList{QStringLiteral("--inh-caps=") + hors, QStringLiteral("--bounding-set=") + hors,
                                 QStringLiteral("--"), programme}
                         + arguments,
                     QStandardPaths::findExecutable(QStringLiteral("setpriv")));
    };
    const issue r = lance_ici({"-q"});
    EXPECT_LIVRE(r);
    EXPECT_TRUE(r.erreurs.isEmpty()) << r.erreurs.toStdString();
    const issue o = lance_ici({"-o"});
    EXPECT_REFUSE(o);
    EXPECT_TRUE(o.erreurs.contains("this account may not write in its folder")) << o.erreurs.toStdString();
    QFile::setPermissions(partage(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(RealProcess, EndingSignalsTakeTheOrderlyQuit)
{
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(s);
        QProcess* permanent = lance_fond({"-o"});
        ASSERT_EQ(permanent->state(), QProcess::Running);
        ::kill(pid_t(permanent->processId()), s);
        ASSERT_TRUE(permanent->waitForFinished(attente_ms));
        EXPECT_EQ(permanent->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(permanent->exitCode(), 0);
        EXPECT_FALSE(essais::session_tenue(partage()));
    }
}

// Checking whether the session is held elsewhere (a -q, a failing client, another launch at that
// moment) never makes a start fail: a permanent instance started while clients check the session
// in a loop beside it, the way the program does, takes the session and serves, every time.
TEST_F(RealProcess, PermanentInstanceStartsWhileClientsCheckTheSession)
{
    constexpr int clients = 3;
    QProcess sondes[clients];
    for (QProcess& s : sondes) {
        prepare(s, {});
        s.setProgram(QStringLiteral(QUORVANE_BUILD_DIR "/sonde_session"));
        s.start();
        ASSERT_TRUE(s.waitForStarted(attente_ms));
    }
    for (QProcess& s : sondes) {
        ASSERT_TRUE(s.canReadLine() || s.waitForReadyRead(attente_ms));
        ASSERT_EQ(s.readLine(), "pret\n");
    }
    constexpr int demarrages = 16;
    int perdus = 0;
    for (int i = 0; i < demarrages; ++i) {
        SCOPED_TRACE(i);
        QProcess p;
        prepare(p, {QStringLiteral("-o")});
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start();
        ASSERT_TRUE(p.waitForStarted(attente_ms));
        const auto finie = [&] { return p.state() == QProcess::NotRunning || p.waitForFinished(0); };
        ASSERT_TRUE(attend([&] { return QFileInfo(instructions()).isDir() || finie(); }));
        // A request for this start: answered when it serves; a start that lost the session ends
        // instead, leaving it unanswered.
        const QByteArray numero = QByteArray::number(900000000 + i);
        const QString resultat =
            resultats() + QStringLiteral("/Result_") + QString::fromLatin1(numero) + QStringLiteral(".txt");
        const QString demande = instructions() + QStringLiteral("/demarrage");
        if (QFileInfo(instructions()).isDir()) {
            ecrit(instructions() + QStringLiteral("/_demarrage"), "\xC2\xA7Quorvane\n" + numero + "\nP0110\n");
            ASSERT_TRUE(QFile::rename(instructions() + QStringLiteral("/_demarrage"), demande));
        }
        ASSERT_TRUE(attend([&] { return QFileInfo::exists(resultat) || finie(); }));
        if (!QFileInfo::exists(resultat)) {
            ++perdus;
            QFile::remove(demande);
            continue;
        }
        QFile::remove(resultat);
        p.terminate();
        ASSERT_TRUE(p.waitForFinished(attente_ms));
        EXPECT_EQ(p.exitCode(), 0);
    }
    QByteArray comptes;
    for (QProcess& s : sondes) {
        s.closeWriteChannel();
        ASSERT_TRUE(s.waitForFinished(attente_ms));
        comptes += s.readAllStandardOutput().trimmed() + ' ';
    }
    EXPECT_EQ(perdus, 0) << "of " << demarrages << " starts, while the clients checked " << comptes.toStdString()
                         << "times";
}

namespace {

// Sets or clears the immutable flag; false where the file system or the account cannot.
bool immuable(const QString& chemin, bool oui)
{
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int attributs = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &attributs) == 0;
    if (ok) {
        attributs = oui ? (attributs | FS_IMMUTABLE_FL) : (attributs & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &attributs) == 0;
    }
    ::close(fd);
    return ok;
}

} // namespace

// Without windows nobody can unlock a blocked scan: the server serves what it can, sets the
// blocked request aside with one record, tries it again, and always obeys -q.
TEST_F(RealProcess, HeadlessServerSetsBlockedRequestsAsideAndStillQuits)
{
    QProcess* permanent = lance_fond({"-o"});
    auto depose = [&](const QString& nom, const QByteArray& octets) {
        const QString temporaire = instructions() + QStringLiteral("/_") + nom;
        ecrit(temporaire, octets);
        ASSERT_TRUE(QFile::rename(temporaire, instructions() + u'/' + nom));
    };
    auto requete = [](int n) { return "\xC2\xA7Quorvane\n" + QByteArray::number(n) + "\nP0110\n590123412345"; };
    auto resultat = [&](int n) { return resultats() + QStringLiteral("/Result_%1.txt").arg(n); };
    const QByteArray attendu = transcrit("P0110", {"590123412345"}, {}).toUtf8();
    const QString depot = reglages() + QStringLiteral("/Quorvane_Server_New_Errors.txt");

    // A folder in the way of a result: its request waits aside, the next one is answered.
    ASSERT_TRUE(QDir().mkpath(resultat(5)));
    depose(QStringLiteral("r5"), requete(5));
    depose(QStringLiteral("r6"), requete(6));
    ASSERT_TRUE(attend([&] { return QFileInfo::exists(resultat(6)); }));
    EXPECT_TRUE(QFileInfo::exists(instructions() + QStringLiteral("/r5")));
    EXPECT_TRUE(attend([&] { return lit(depot).contains("a results file named \"Result_5.txt\" pre-exists"); }));
    // Tried again once the way is clear.
    ASSERT_TRUE(QDir(resultat(5)).removeRecursively());
    ASSERT_TRUE(attend([&] { return QFileInfo(resultat(5)).isFile(); }));
    EXPECT_EQ(lit(resultat(5)), attendu);
    EXPECT_EQ(lit(depot).count("pre-exists"), 1) << lit(depot).toStdString();

    // A locked request, where the file system has the flag.
    const QString verrou = instructions() + QStringLiteral("/verrou");
    ecrit(verrou, requete(7));
    if (immuable(verrou, true)) {
        depose(QStringLiteral("r8"), requete(8));
        EXPECT_TRUE(attend([&] { return QFileInfo::exists(resultat(8)); }));
        EXPECT_TRUE(attend([&] { return lit(depot).contains("\"verrou\", found in the instructions folder, is locked"); }));
        immuable(verrou, false);
        EXPECT_TRUE(attend([&] { return QFileInfo::exists(resultat(7)); }));
    } else {
        QFile::remove(verrou);
    }

    // The Errors folder replaced by a file: a bad request cannot go there and waits aside.
    ASSERT_TRUE(QDir(arbre() + QStringLiteral("/Errors")).removeRecursively());
    ecrit(arbre() + QStringLiteral("/Errors"), "a file");
    depose(QStringLiteral("mauvais"), "not a request");
    depose(QStringLiteral("r9"), requete(9));
    ASSERT_TRUE(attend([&] { return QFileInfo::exists(resultat(9)); }));
    EXPECT_TRUE(QFileInfo::exists(instructions() + QStringLiteral("/mauvais")));

    // The Results folder replaced by a file: nothing can be answered, yet -q ends the instance.
    ASSERT_TRUE(QDir(resultats()).removeRecursively());
    ecrit(resultats(), "a file");
    depose(QStringLiteral("r10"), requete(10));
    EXPECT_TRUE(attend([&] { return lit(depot).contains("\"r10\", found in the instructions folder, could not be processed!"); }))
        << lit(depot).toStdString();
    EXPECT_EQ(permanent->state(), QProcess::Running);
    EXPECT_LIVRE(lance({"-q"}));
    ASSERT_TRUE(permanent->waitForFinished(attente_ms));
    EXPECT_EQ(permanent->exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(QFileInfo::exists(instructions() + QStringLiteral("/r10")));
}

namespace {

// A process's environment block as /proc shows it: the bytes where it was given.
QByteArray environnement_de(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/environ").arg(pid));
    return f.open(QIODevice::ReadOnly) ? '\0' + f.readAll() : QByteArray();
}

} // namespace

// The library key given to the program is read once, then gone from its environment: neither
// /proc/<pid>/environ of the program nor that of the instance it starts with "-@" shows it.
TEST_F(RealProcess, LibraryKeyLeavesTheEnvironment)
{
    const QByteArray cle = "cle-a-ne-pas-montrer";
    extra.insert(QStringLiteral("QUORVANE_LIBRARY_KEY"), QString::fromLatin1(cle));
    QProcess* permanent = lance_fond({"-o"});
    const QByteArray env = environnement_de(permanent->processId());
    ASSERT_TRUE(env.contains('\0' + QByteArray("QUORVANE_SHARED_DIR="))) << "the environment could not be read";
    EXPECT_FALSE(env.contains("QUORVANE_LIBRARY_KEY"));
    EXPECT_FALSE(env.contains(cle));
    EXPECT_LIVRE(lance({"-q"}));
    ASSERT_TRUE(permanent->waitForFinished(attente_ms));

    // The instance a failing run starts to show its report, on a display.
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is missing";
    QProcess x;
    x.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
    ASSERT_TRUE(x.waitForStarted(attente_ms));
    ASSERT_TRUE(attend([&] { return x.canReadLine() || (x.waitForReadyRead(100) && x.canReadLine()); }));
    montre_sur(u':' + QString::fromLatin1(x.readLine().trimmed()));
    EXPECT_REFUSE(lance({"-f", "0", "U8", "10", "P0110", "1"}));
    const QByteArray ligne_relance = QFile::encodeName(programme) + QByteArray("\0-@\0", 4);
    const QByteArray mes_dossiers = '\0' + QByteArray("QUORVANE_APPDATA_DIR=") + QFile::encodeName(appdata()) + '\0';
    qint64 relance = 0;
    ASSERT_TRUE(attend([&] {
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile c(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (!pid.front().isDigit() || !c.open(QIODevice::ReadOnly) || c.readAll() != ligne_relance)
                continue;
            if (environnement_de(pid.toLongLong()).contains(mes_dossiers)) {
                relance = pid.toLongLong();
                return true;
            }
        }
        return false;
    })) << "no instance was started with -@";
    // Read once it has become the permanent instance: right after its start the pipe's name is
    // still there, the run not having taken the key yet.
    ASSERT_TRUE(attend([&] { return essais::session_tenue(partage()); }));
    const QByteArray env_relance = environnement_de(relance);
    ASSERT_TRUE(env_relance.contains(mes_dossiers)) << "the instance started with -@ is gone";
    EXPECT_FALSE(env_relance.contains("QUORVANE_LIBRARY_KEY")) << "the key or its pipe is still named";
    EXPECT_FALSE(env_relance.contains(cle));
    // -q ends it.
    EXPECT_LIVRE(lance({"-q"}));
    EXPECT_FALSE(essais::session_tenue(partage()));
    x.terminate();
    ASSERT_TRUE(x.waitForFinished(attente_ms));
}

// The clipboard text stays available once the run has ended (no clipboard manager here): the
// run's helper serves it.
namespace {

// What the clipboard's owner serves for `cible` (xclip's choice of text when none is given).
QByteArray presse_papiers_de(const QString& ecran, const QString& cible = {})
{
    QProcess lecteur;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("DISPLAY"), ecran);
    lecteur.setProcessEnvironment(e);
    QStringList a{"-o", "-selection", "clipboard"};
    if (!cible.isEmpty())
        a << QStringLiteral("-t") << cible;
    lecteur.start(QStringLiteral("xclip"), a);
    return lecteur.waitForFinished(attente_ms) ? lecteur.readAllStandardOutput() : QByteArray("<no answer>");
}

bool xvfb_et_xclip()
{
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty();
}

} // namespace

// The longest datum any channel takes is the same: the command line (-s, -f, -c), an
// instructions file (-p) and the watched folder transcribe it, and answer one character more with
// the length error.
TEST_F(RealProcess, OneDatumBoundOnEveryChannel)
{
    const QString pris(plateforme::longueur_max_donnee, QChar(u'B'));
    const QString trop_long(9000, QChar(u'B'));
    const QString erreur = QStringLiteral("Error: invalid number of chars");
    ASSERT_GT(trop_long.size(), plateforme::longueur_max_donnee);
    struct cas {
        const char* nom;
        QString donnee;
        QString attendu;
    };
    const cas table[] = {
        {"longest taken", pris, transcrit("P1000", {pris}, {})},
        {"one more", pris + u'B', erreur},
        {"9000 characters", trop_long, erreur},
    };
    ASSERT_FALSE(table[0].attendu.startsWith(QStringLiteral("Error")));
    QProcess* permanent = lance_fond({"-o"});
    int numero = 100;
    const auto demande = [&](const QString& donnee) {
        return "\xC2\xA7Quorvane\n" + QByteArray::number(numero) + "\nP1000\n" + donnee.toUtf8();
    };
    const auto resultat = [&] { return resultats() + QStringLiteral("/Result_%1.txt").arg(numero); };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        const QByteArray attendu = c.attendu.toUtf8();
        {
            SCOPED_TRACE("-s");
            const issue r = lance({"-s", "U8", "10", "P1000", c.donnee});
            EXPECT_LIVRE(r);
            EXPECT_EQ(r.sortie, attendu);
        }
        {
            SCOPED_TRACE("-f");
            ++numero;
            EXPECT_LIVRE(lance({"-f", QString::number(numero), "U8", "10", "P1000", c.donnee}));
            EXPECT_EQ(lit(resultat()), attendu);
        }
        {
            SCOPED_TRACE("-p");
            ++numero;
            const QString chemin = dossier.path() + QStringLiteral("/demande.txt");
            ecrit(chemin, demande(c.donnee));
            EXPECT_LIVRE(lance({"-p", chemin}));
            EXPECT_EQ(lit(resultat()), attendu);
        }
        {
            SCOPED_TRACE("watched folder");
            ++numero;
            ecrit(instructions() + QStringLiteral("/_demande"), demande(c.donnee));
            ASSERT_TRUE(QFile::rename(instructions() + QStringLiteral("/_demande"), instructions() + QStringLiteral("/demande")));
            EXPECT_TRUE(attend([&] { return QFileInfo::exists(resultat()); }));
            EXPECT_EQ(lit(resultat()), attendu);
        }
    }
    EXPECT_LIVRE(lance({"-q"}));
    ASSERT_TRUE(permanent->waitForFinished(attente_ms));

    if (!xvfb_et_xclip())
        GTEST_SKIP() << "Xvfb or xclip is missing: -c not checked";
    QProcess x;
    const QString ecran = demarre_xvfb(x);
    ASSERT_FALSE(ecran.isEmpty());
    montre_sur(ecran);
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        SCOPED_TRACE("-c");
        EXPECT_LIVRE(lance({"-c", "P1000", c.donnee}));
        EXPECT_EQ(presse_papiers_de(ecran), c.attendu.toUtf8());
    }
    x.terminate();
    ASSERT_TRUE(x.waitForFinished(attente_ms));
}

// A data word that begins with U+FEFF keeps it on the command line as in an instructions file:
// one datum, one answer, the invalid character error.
TEST_F(RealProcess, WordBeginningWithAByteOrderMarkIsTheSameDatumOnEveryChannel)
{
    const QString donnee = QStringLiteral("\uFEFFAB");
    const QByteArray attendu = transcrit("P1000", {donnee}, {}).toUtf8();
    ASSERT_TRUE(attendu.startsWith("Error: invalid char")) << attendu.toStdString();
    {
        SCOPED_TRACE("-s");
        const issue r = lance({"-s", "U8", "10", "P1000", donnee});
        EXPECT_LIVRE(r);
        EXPECT_EQ(r.sortie, attendu);
    }
    {
        SCOPED_TRACE("-f");
        EXPECT_LIVRE(lance({"-f", "41", "U8", "10", "P1000", donnee}));
        EXPECT_EQ(lit(resultats() + QStringLiteral("/Result_41.txt")), attendu);
    }
    {
        SCOPED_TRACE("-p");
        const QString chemin = dossier.path() + QStringLiteral("/marque.txt");
        ecrit(chemin, "\xC2\xA7Quorvane\n42\nP1000\n" + donnee.toUtf8());
        EXPECT_LIVRE(lance({"-p", chemin}));
        EXPECT_EQ(lit(resultats() + QStringLiteral("/Result_42.txt")), attendu);
    }
}

// The run's helper serves the clipboard as every text copy of the program does (the create-one
// page's copy, the column page's export): the platform's text targets (STRING and TEXT in
// Latin-1) and each format of the one list, the MacRoman one in MacRoman.
TEST_F(RealProcess, ClipboardHelperOffersTheFormatsOfEveryTextCopy)
{
    if (!xvfb_et_xclip())
        GTEST_SKIP() << "Xvfb or xclip is missing";
    QProcess x;
    const QString ecran = demarre_xvfb(x);
    ASSERT_FALSE(ecran.isEmpty());
    montre_sur(ecran);
    // A data to print beyond ASCII, whose MacRoman bytes differ from its UTF-8 ones.
    const QString attendu = transcrit("P1000", {"590123412345"}, {});
    ASSERT_NE(plateforme::encode(attendu, plateforme::encodage::macroman), attendu.toUtf8());
    EXPECT_LIVRE(lance({"-c", "P1000", "590123412345"}));
    const QList<QByteArray> cibles = presse_papiers_de(ecran, QStringLiteral("TARGETS")).split('\n');
    for (const QString& f : QStringList{"UTF8_STRING", "STRING", "TEXT"} + plateforme::formats_texte) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_TRUE(cibles.contains(f.toLatin1())) << "not offered among " << cibles.join(' ').toStdString();
        const QByteArray octets = presse_papiers_de(ecran, f);
        if (f == plateforme::type_texte_macroman)
            EXPECT_EQ(octets, plateforme::encode(attendu, plateforme::encodage::macroman));
        else if (f == u"STRING" || f == u"TEXT")
            EXPECT_EQ(octets, attendu.toLatin1());
        else
            EXPECT_EQ(octets, attendu.toUtf8());
    }
    x.terminate();
    ASSERT_TRUE(x.waitForFinished(attente_ms));
}

TEST_F(RealProcess, ClipboardTextOutlivesTheRun)
{
    if (!xvfb_et_xclip())
        GTEST_SKIP() << "Xvfb or xclip is missing";
    QProcess x;
    const QString ecran = demarre_xvfb(x);
    ASSERT_FALSE(ecran.isEmpty());
    montre_sur(ecran);
    // The helper outlives the run: it gets only what reaching the display takes.
    extra.insert(QStringLiteral("QUORVANE_LIBRARY_KEY"), QStringLiteral("cle-a-ne-pas-transmettre"));

    const issue r = lance({"-c", "P0110", "590123412345"});
    EXPECT_LIVRE(r);
    QByteArray env_aide;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile f(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!pid.front().isDigit() || !f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray e = '\0' + f.readAll();
        if (e.contains('\0' + QByteArray("QUORVANE_AIDE_PRESSE_PAPIERS=1") + '\0')
            && e.contains('\0' + QByteArray("DISPLAY=") + ecran.toLatin1() + '\0'))
            env_aide = e;
    }
    ASSERT_FALSE(env_aide.isEmpty()) << "the clipboard helper is not running";
    EXPECT_FALSE(env_aide.contains("QUORVANE_LIBRARY_KEY"));
    EXPECT_FALSE(env_aide.contains("QUORVANE_APPDATA_DIR"));
    EXPECT_EQ(presse_papiers_de(ecran), transcrit("P0110", {"590123412345"}, {}).toUtf8());

    // The display gone, the helper ends with it.
    x.terminate();
    ASSERT_TRUE(x.waitForFinished(attente_ms));
}

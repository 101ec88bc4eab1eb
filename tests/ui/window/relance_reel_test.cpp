// The real program on a real X server with a window manager: a file given alone that fails,
// with no instance running, hands its report to a new instance started with "-@", which takes
// it from "erreur.txt", removes the file and shows the report; closing the report ends it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include "quorvane/tests/support/attente.h"
#include "quorvane/tests/support/fenetre_x.h"
#include "quorvane/tests/support/disque_plein.h"
#include "quorvane/tests/support/tube_nomme.h"
#include "programme_reel.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <ctime>
#include <memory>
#include <functional>
#include <optional>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using essais::attend;

class RelanceReel : public ::testing::Test {
protected:
    essais::affichage_virtuel affichage;
    QTemporaryDir tmp;
    QProcessEnvironment env;
    const QString programme = QStringLiteral(QUORVANE_BUILD_DIR "/quorvane");

    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() || !affichage.demarre(true))
            GTEST_SKIP() << "Xvfb, openbox or xdotool is missing, or the display could not start";
        env = affichage.environnement(tmp.path());
    }
    // The origin server settings the environment gives.
    QString origine() const { return env.value(QStringLiteral("QUORVANE_SHARED_DIR")) + QStringLiteral("/.Quorvane_6_server.bin"); }

    // The report a new instance shows in the server's simple error window: the window captured
    // as `capture`, the report file taken and removed, then "Close" (the focused button) ends the
    // instance. `absent` tells when no window comes.
    void rapport_montre_puis_ferme(const char* capture, const char* absent)
    {
        const qulonglong fenetre = affichage.attend_fenetre(QStringLiteral("^Quorvane Server$"));
        ASSERT_NE(fenetre, 0u) << absent;
        const QString id = QString::number(fenetre);
        const pid_t relance = static_cast<pid_t>(affichage.xdotool({QStringLiteral("getwindowpid"), id}).toLongLong());
        ASSERT_GT(relance, 0);
        QDir().mkpath(QStringLiteral(QUORVANE_BUILD_DIR "/captures"));
        affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/") + QLatin1String(capture));
        const QString rapport = env.value(QStringLiteral("QUORVANE_APPDATA_DIR")) + QStringLiteral("/Quorvane/erreur.txt");
        EXPECT_TRUE(attend([&] { return !QFileInfo::exists(rapport); })) << "the report file was left behind";

        ferme(id, relance);
    }

    // DISPLAY alone, for the X tools.
    QProcessEnvironment env_x() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), affichage.nom());
        return e;
    }
    // A selection's text, as xclip reads it ("clipboard", "primary").
    QString presse_papier(const char* quel) const
    {
        return essais::sortie_de(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QLatin1String(quel)},
                                 env_x());
    }
    // The text of the window `id` as the operator copies it: Ctrl+A, Ctrl+C.
    QString copie_de(const QString& id) const
    {
        affichage.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id, QStringLiteral("key"),
                           QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
        return presse_papier("clipboard");
    }
    // The runs named in a text, in its order.
    static QList<int> runs_de(const QString& texte)
    {
        QList<int> runs;
        static const QRegularExpression nom(QStringLiteral("missing_RUN(\\d+)\\.txt"));
        for (auto m = nom.globalMatch(texte); m.hasNext();)
            runs << m.next().captured(1).toInt();
        return runs;
    }

    // "Close" (the focused button, Return) on the report window `id`: instance `pid` ends.
    void ferme(const QString& id, pid_t pid)
    {
        affichage.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id, QStringLiteral("key"),
                           QStringLiteral("Return")});
        const bool fini = attend([&] { return ::kill(pid, 0) != 0; });
        EXPECT_TRUE(fini) << "the instance that showed the report did not end";
        if (!fini)
            ::kill(pid, SIGKILL);
    }
};

TEST_F(RelanceReel, FailedFileGivenAloneIsReportedByANewInstance)
{
    // The server settings of an installation: without them a file given alone is not acted on.
    EXPECT_TRUE(essais_fenetre::lance_fichier_refuse(programme, env, tmp.path()).contains("could not be interpreted"));

    // The new instance shows the report in the server's simple error window.
    rapport_montre_puis_ferme("xvfb_relance_rapport.png", "no instance showed the report");
}

// A plain launch while an instance started with "-@" shows its report is the desktop's reopen of
// that instance: it opens the interface of the launch mode its server settings save (all
// functions), and "-q" ends it.
TEST_F(RelanceReel, PlainLaunchWhileAReportIsShownOpensTheSavedInterface)
{
    essais_fenetre::lance_fichier_refuse(programme, env, tmp.path());
    const qulonglong rapport = affichage.attend_fenetre(QStringLiteral("^Quorvane Server$"));
    ASSERT_NE(rapport, 0u) << "no instance showed the report";
    const pid_t relance =
        static_cast<pid_t>(affichage.xdotool({QStringLiteral("getwindowpid"), QString::number(rapport)}).toLongLong());
    ASSERT_GT(relance, 0);

    QProcess simple;
    simple.setProcessEnvironment(env);
    simple.start(programme, {});
    ASSERT_TRUE(simple.waitForFinished(essais::borne_attente_ms));
    EXPECT_EQ(simple.exitCode(), 0) << simple.readAllStandardError().toStdString();
    const qulonglong principale = affichage.attend_fenetre(QStringLiteral("^Quorvane$"));
    EXPECT_NE(principale, 0u) << "the instance showing the report opened no interface";
    if (principale != 0) {
        EXPECT_EQ(affichage.xdotool({QStringLiteral("getwindowpid"), QString::number(principale)}).toLongLong(), relance);
    }

    QProcess q;
    q.setProcessEnvironment(env);
    q.start(programme, {QStringLiteral("-q")});
    ASSERT_TRUE(q.waitForFinished(essais::borne_attente_ms));
    const bool fini = attend([&] { return ::kill(relance, 0) != 0; });
    EXPECT_TRUE(fini) << "the instance did not end on -q";
    if (!fini)
        ::kill(relance, SIGKILL);
}

// Failing runs one after the other (each started once the one before has ended), with no instance
// running and report type 3: one instance shows every report in the simple error window, newest on
// top, in the order of the runs, however busy the machine. The window's text is read back as the
// operator takes it: Ctrl+A and Ctrl+C, and a drag that sets the primary selection.
TEST_F(RelanceReel, BackToBackFailedRunsAreAllShownInRunOrder)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        GTEST_SKIP() << "xclip is missing";
    ASSERT_TRUE(essais::ecrit_reglages_origine(
        env.value(QStringLiteral("QUORVANE_SHARED_DIR")) + QStringLiteral("/.Quorvane_6_server.bin"), 3));
    struct cas {
        const char* nom;
        int runs;
    } const table[] = {{"four runs", 4}, {"ten runs, more than the window holds at once", 10}};
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        QList<int> attendus;
        for (int i = 1; i <= c.runs; ++i) {
            QProcess echec;
            echec.setProcessEnvironment(env);
            echec.start(programme, {QStringLiteral("-p"), tmp.filePath(QStringLiteral("missing_RUN%1.txt").arg(i))});
            ASSERT_TRUE(echec.waitForFinished(essais::borne_attente_ms));
            EXPECT_EQ(echec.exitCode(), 1);
            attendus.prepend(i);
        }
        const qulonglong fenetre = affichage.attend_fenetre(QStringLiteral("^Quorvane Server$"));
        ASSERT_NE(fenetre, 0u) << "no instance showed the reports";
        const QString id = QString::number(fenetre);
        const pid_t montre = static_cast<pid_t>(affichage.xdotool({QStringLiteral("getwindowpid"), id}).toLongLong());
        ASSERT_GT(montre, 0);

        // Every report, newest on top: the copy of the whole text names the runs in that order.
        QString copie;
        const bool tous = attend([&] {
            copie = copie_de(id);
            return runs_de(copie).size() >= attendus.size();
        });
        EXPECT_TRUE(tous) << "the window holds \"" << copie.toStdString() << '"';
        EXPECT_EQ(runs_de(copie), attendus) << copie.toStdString();
        EXPECT_EQ(affichage.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                     QStringLiteral("^Quorvane Server$")})
                      .split(u'\n', Qt::SkipEmptyParts)
                      .size(),
                  1)
            << "more than one window shows reports";

        // A drag over the messages (96, 82, 381 x 150 in the 480-pixel wide window) selects what it
        // covers: the newest report's opening.
        const auto vers = [&](QPoint p) {
            const QPoint e = essais::dans_fenetre(affichage, id, p, essais::echelle(affichage, id, 480));
            return QStringList{QStringLiteral("mousemove"), QString::number(e.x()), QString::number(e.y())};
        };
        affichage.xdotool(vers({97, 83}) << QStringLiteral("mousedown") << QStringLiteral("1"));
        affichage.xdotool(vers({300, 150}));
        affichage.xdotool(vers({470, 180}) << QStringLiteral("mouseup") << QStringLiteral("1"));
        QString choisi;
        EXPECT_TRUE(attend([&] {
            choisi = presse_papier("primary");
            return !choisi.isEmpty() && copie.startsWith(choisi);
        })) << "the primary selection holds \"" << choisi.toStdString() << '"';
        EXPECT_EQ(runs_de(choisi).value(0), c.runs) << choisi.toStdString();

        affichage.xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
        ferme(id, montre);
    }
}

namespace {

// The state of a process ('T' stopped, 'Z' ended...) and its start in clock ticks after boot, as
// the kernel's table of processes gives them; 0 and -1 once it is gone.
std::pair<char, int64_t> etat_et_depart(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {0, -1};
    const QByteArray l = f.readAll();
    const QList<QByteArray> champs = l.mid(l.lastIndexOf(')') + 2).split(' ');
    const QByteArray etat = champs.value(0);
    return {etat.isEmpty() ? char(0) : etat[0], champs.value(19).toLongLong()};
}

// A run of the program held at its very start: forked (the kernel numbers its start then), then
// stopped before it runs anything, until let go.
class run_retenu {
public:
    run_retenu(const QString& programme, const QStringList& arguments, const QProcessEnvironment& env)
    {
        // Everything the child needs is made before the fork: it only stops, then runs the program.
        mots_ << QFile::encodeName(programme);
        for (const QString& a : arguments)
            mots_ << a.toUtf8();
        for (const QString& v : env.toStringList())
            variables_ << v.toUtf8();
        std::vector<char*> argv, envp;
        for (QByteArray& m : mots_)
            argv.push_back(m.data());
        argv.push_back(nullptr);
        for (QByteArray& v : variables_)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::raise(SIGSTOP);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
    }
    ~run_retenu()
    {
        if (pid_ > 0 && statut_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    run_retenu(const run_retenu&) = delete;
    run_retenu& operator=(const run_retenu&) = delete;

    pid_t pid() const { return pid_; }
    // Lets it go on, then waits for its end: its exit code, -1 when it did not end normally.
    int libere_jusqu_a_la_fin()
    {
        ::kill(pid_, SIGCONT);
        attend([&] {
            int s = 0;
            if (::waitpid(pid_, &s, WNOHANG) != pid_)
                return false;
            statut_ = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
            return true;
        });
        return statut_;
    }

private:
    QByteArrayList mots_, variables_;
    pid_t pid_ = -1;
    int statut_ = -1;
};

// The kernel's clock of process starts, in its clock ticks.
int64_t tick_courant()
{
    timespec t{};
    ::clock_gettime(CLOCK_BOOTTIME, &t);
    const int64_t par_seconde = ::sysconf(_SC_CLK_TCK);
    return int64_t(t.tv_sec) * par_seconde + int64_t(t.tv_nsec) * par_seconde / 1000000000;
}

} // namespace

// Two failing runs, the second started in a later clock tick than the first, each held at its
// start (stopped before it runs anything) and let go in turn, each report shown before the next
// run goes on: whichever hands its report over first, and whether an instance runs or one is
// started for the reports, the window shows them in the order the runs started, newest on top.
TEST_F(RelanceReel, ReportsAreShownInTheOrderTheirRunsStarted)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        GTEST_SKIP() << "xclip is missing";
    ASSERT_TRUE(essais::ecrit_reglages_origine(origine(), 3));
    struct cas {
        const char* nom;
        bool instance;           // an instance runs before the runs start
        std::array<int, 2> liberes;  // the runs let go, in this order
    } const table[] = {
        {"an instance runs, the first run hands over last", true, {2, 1}},
        {"no instance, the first run hands over last", false, {2, 1}},
        {"no instance, the first run's report starts one", false, {1, 2}},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        QProcess instance;
        if (c.instance) {
            instance.setProcessEnvironment(env);
            instance.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            instance.start(programme, {QStringLiteral("-o")});
            ASSERT_TRUE(instance.waitForStarted(essais::borne_attente_ms));
            ASSERT_TRUE(essais_fenetre::scan_repond(env)) << "the instance does not serve";
        }
        std::array<std::unique_ptr<run_retenu>, 2> runs;
        for (int i = 0; i < 2; ++i) {
            // Started in a clock tick of its own: the kernel numbers the two starts apart.
            if (i > 0) {
                ASSERT_TRUE(attend([&] { return tick_courant() > etat_et_depart(runs[0]->pid()).second; }));
            }
            runs[i] = std::make_unique<run_retenu>(
                programme, QStringList{QStringLiteral("-p"), tmp.filePath(QStringLiteral("missing_RUN%1.txt").arg(i + 1))}, env);
            ASSERT_GT(runs[i]->pid(), 0);
            ASSERT_TRUE(attend([&] { return etat_et_depart(runs[i]->pid()).first == 'T'; })) << "run " << i + 1;
        }
        QString id;
        pid_t montre = 0;
        for (const int n : c.liberes) {
            EXPECT_EQ(runs[n - 1]->libere_jusqu_a_la_fin(), 1) << "run " << n;
            if (id.isEmpty()) {
                const qulonglong fenetre = affichage.attend_fenetre(QStringLiteral("^Quorvane Server$"));
                ASSERT_NE(fenetre, 0u) << "no instance showed the report";
                id = QString::number(fenetre);
                montre = static_cast<pid_t>(affichage.xdotool({QStringLiteral("getwindowpid"), id}).toLongLong());
            }
            EXPECT_TRUE(attend([&] { return runs_de(copie_de(id)).contains(n); })) << "run " << n << " is not shown";
        }
        const QString copie = copie_de(id);
        EXPECT_EQ(runs_de(copie), (QList<int>{2, 1})) << copie.toStdString();

        affichage.xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
        if (c.instance) {
            QProcess q;
            q.setProcessEnvironment(env);
            q.start(programme, {QStringLiteral("-q")});
            ASSERT_TRUE(q.waitForFinished(essais::borne_attente_ms));
            EXPECT_TRUE(instance.waitForFinished(essais::borne_attente_ms));
        } else {
            ASSERT_GT(montre, 0);
            ferme(id, montre);
        }
    }
}

// A failing run whose report cannot be saved (its settings folder on a full disk) still has it
// shown in a window: the new instance gets the report directly, and the run says so.
TEST_F(RelanceReel, ReportThatCannotBeSavedIsStillShownByANewInstance)
{
    const QString reglages = env.value(QStringLiteral("QUORVANE_APPDATA_DIR")) + QStringLiteral("/Quorvane");
    essais::disque_plein disque(256, reglages);
    QUORVANE_DISQUE_OU_SAUTE(disque);
    const QByteArray erreurs = essais_fenetre::lance_fichier_refuse(programme, env, tmp.path());
    EXPECT_TRUE(erreurs.contains("could not be interpreted")) << erreurs.toStdString();
    EXPECT_TRUE(erreurs.contains("could not be saved for a new instance to show (no space left on the disk)"))
        << erreurs.toStdString();

    rapport_montre_puis_ferme("xvfb_relance_rapport_non_enregistre.png", "no instance showed the unsaved report");
}

// A command-line request whose server settings cannot be read delivers nothing; with nobody else
// to tell, a new instance shows the report, as for a failed run, and takes its report file.
TEST_F(RelanceReel, UnreadableSettingsAtARequestAreShownByANewInstance)
{
    // No server settings and no settings of an installation: nothing to read.
    ASSERT_TRUE(QFile::remove(origine()));
    QProcess requete;
    requete.setProcessEnvironment(env);
    requete.start(programme, {QStringLiteral("-s"), QStringLiteral("U8"), QStringLiteral("10"), QStringLiteral("P0110"),
                              QStringLiteral("590123412345")});
    ASSERT_TRUE(requete.waitForFinished(essais::borne_attente_ms));
    EXPECT_EQ(requete.exitCode(), 1);
    EXPECT_TRUE(requete.readAllStandardOutput().isEmpty()) << "something was delivered";
    EXPECT_TRUE(requete.readAllStandardError().contains("failed to import its server function settings"));

    rapport_montre_puis_ferme("xvfb_relance_reglages_illisibles.png", "the operator was shown nothing");
}

// With no server settings at all, the instance started to show a refused request's report opens
// the main window when the operator asks for it from the report window ("Show", then "Show the
// Quorvane main window"): the server settings it saves are read again by the next launch, so that
// the next command lines, "-q" included, are served.
TEST_F(RelanceReel, MainWindowAskedFromTheReportSavesSettingsTheNextLaunchReads)
{
    ASSERT_TRUE(QFile::remove(origine()));
    QProcess requete;
    requete.setProcessEnvironment(env);
    requete.start(programme, {QStringLiteral("-s"), QStringLiteral("U8"), QStringLiteral("10"), QStringLiteral("P0110"),
                              QStringLiteral("590123412345")});
    ASSERT_TRUE(requete.waitForFinished(essais::borne_attente_ms));
    EXPECT_EQ(requete.exitCode(), 1);

    const qulonglong fenetre = affichage.attend_fenetre(QStringLiteral("^Quorvane Server$"));
    ASSERT_NE(fenetre, 0u) << "the operator was shown nothing";
    const QString id = QString::number(fenetre);
    const pid_t relance = static_cast<pid_t>(affichage.xdotool({QStringLiteral("getwindowpid"), id}).toLongLong());
    ASSERT_GT(relance, 0);
    // "Show" (307, 245, 77 x 21 in the 480-pixel wide window) drops its menu; the main window is
    // its fourth row.
    affichage.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
    essais::clic_ecran(affichage, essais::dans_fenetre(affichage, id, {345, 255}, essais::echelle(affichage, id, 480)));
    affichage.xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                       QStringLiteral("Down"), QStringLiteral("Return")});
    EXPECT_NE(affichage.attend_fenetre(QStringLiteral("^Quorvane$")), 0u) << "the main window did not open";

    const QString reglages = env.value(QStringLiteral("QUORVANE_APPDATA_DIR")) + QStringLiteral("/Quorvane/Quorvane_6_0_server.prefs");
    EXPECT_TRUE(attend([&] { return QFileInfo(reglages).size() == 288; })) << "no server settings were saved";
    QFile f(reglages);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(qFromBigEndian<qint64>(f.read(8).constData()), 5) << "the launch mode saved is not all functions";

    // The next command line is served: "-q" ends the instance.
    QProcess q;
    q.setProcessEnvironment(env);
    q.start(programme, {QStringLiteral("-q")});
    ASSERT_TRUE(q.waitForFinished(essais::borne_attente_ms));
    EXPECT_EQ(q.exitCode(), 0) << q.readAllStandardError().toStdString();
    const bool fini = attend([&] { return ::kill(relance, 0) != 0; });
    EXPECT_TRUE(fini) << "the instance did not end on -q";
    if (!fini)
        ::kill(relance, SIGKILL);
}

// The window of title "Quorvane Server" that process `pid` shows, once shown; 0 when `fini`
// tells first that it will show none.
qulonglong fenetre_serveur_de(const essais::affichage_virtuel& affichage, pid_t pid, const std::function<bool()>& fini)
{
    qulonglong id = 0;
    attend([&] {
        const QStringList ids = affichage.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                   QStringLiteral("--name"), QStringLiteral("^Quorvane Server$")})
                                    .split(u'\n', Qt::SkipEmptyParts);
        for (const QString& i : ids)
            if (affichage.xdotool({QStringLiteral("getwindowpid"), i}).toLongLong() == pid)
                id = i.toULongLong();
        return id != 0 || fini();
    });
    return id;
}

// A relaunch report file that cannot be read (a FIFO, a link, a file past the bound) is never
// waited on: the instance started with "-@" says in a window that a report was there and could
// not be read; "Close" ends it, and the file is left as it was.
TEST_F(RelanceReel, RelaunchReportThatCannotBeReadIsToldInAWindow)
{
    const QString dossier = env.value(QStringLiteral("QUORVANE_APPDATA_DIR")) + QStringLiteral("/Quorvane");
    ASSERT_TRUE(QDir().mkpath(dossier));
    const QString rapport = dossier + QStringLiteral("/erreur.txt");
    std::optional<essais::tube_nomme> tube;
    struct cas {
        const char* nom;
        std::function<bool()> prepare;
    } const table[] = {
        {"a FIFO", [&] { tube.emplace(rapport); return tube->valide(); }},
        {"a link", [&] { return QFile::link(tmp.filePath(QStringLiteral("elsewhere.txt")), rapport); }},
        {"20 MB", [&] {
             QFile f(rapport);
             return f.open(QIODevice::WriteOnly) && f.resize(20 * 1024 * 1024);
         }},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(c.prepare());
        QProcess relance;
        relance.setProcessEnvironment(env);
        relance.start(programme, {QStringLiteral("-@")});
        ASSERT_TRUE(relance.waitForStarted(essais::borne_attente_ms));
        const qulonglong fenetre = fenetre_serveur_de(affichage, static_cast<pid_t>(relance.processId()),
                                                      [&] { return relance.state() == QProcess::NotRunning || relance.waitForFinished(0); });
        EXPECT_NE(fenetre, 0u) << "the instance ended without a word; status " << relance.exitCode();
        if (fenetre != 0) {
            affichage.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(fenetre),
                               QStringLiteral("key"), QStringLiteral("Return")});
        }
        const bool fini = relance.waitForFinished(essais::borne_attente_ms);
        EXPECT_TRUE(fini) << "the instance did not end";
        if (!fini) {
            relance.kill();
            relance.waitForFinished();
        }
        EXPECT_TRUE(QFileInfo(rapport).isSymLink() || QFileInfo::exists(rapport)) << "the file was not left";
        tube.reset();
        QFile::remove(rapport);
    }
}

// A failed run whose report cannot be handed to the running instance (its Instructions folder on
// a full disk) has it shown in a window all the same, by an instance started for it, not only on
// standard error; "Close" ends that instance, and the running one serves on.
TEST_F(RelanceReel, ReportThatCannotBeHandedToTheRunningInstanceIsShownInAWindow)
{
    // The running instance: a server without display.
    QProcessEnvironment sans_affichage = env;
    sans_affichage.remove(QStringLiteral("DISPLAY"));
    sans_affichage.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess serveur;
    serveur.setProcessEnvironment(sans_affichage);
    serveur.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    serveur.start(programme, {QStringLiteral("-o")});
    ASSERT_TRUE(serveur.waitForStarted(essais::borne_attente_ms));
    ASSERT_TRUE(essais_fenetre::scan_repond(env)) << "the running instance does not serve";
    std::optional<essais::disque_plein> disque;
    disque.emplace(256, essais_fenetre::arbre_serveur(env) + QStringLiteral("/Instructions"));
    if (!disque->monte()) {
        QProcess q;
        q.setProcessEnvironment(env);
        q.start(programme, {QStringLiteral("-q")});
        q.waitForFinished(essais::borne_attente_ms);
        serveur.waitForFinished(essais::borne_attente_ms);
        GTEST_SKIP() << disque->raison().toStdString();
    }
    ASSERT_TRUE(disque->remplit());

    QProcess echec;
    echec.setProcessEnvironment(env);
    echec.start(programme, {QStringLiteral("-p"), tmp.filePath(QStringLiteral("missing.txt"))});
    ASSERT_TRUE(echec.waitForFinished(essais::borne_attente_ms));
    EXPECT_EQ(echec.exitCode(), 1);
    const QByteArray erreurs = echec.readAllStandardError();
    EXPECT_TRUE(erreurs.contains("could not be handed to the running server")) << erreurs.toStdString();

    const pid_t en_cours = static_cast<pid_t>(serveur.processId());
    qulonglong fenetre = 0;
    pid_t montre = 0;
    attend([&] {
        const QStringList ids = affichage.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                   QStringLiteral("--name"), QStringLiteral("^Quorvane Server$")})
                                    .split(u'\n', Qt::SkipEmptyParts);
        for (const QString& i : ids) {
            const pid_t p = static_cast<pid_t>(affichage.xdotool({QStringLiteral("getwindowpid"), i}).toLongLong());
            if (p > 0 && p != en_cours) {
                fenetre = i.toULongLong();
                montre = p;
            }
        }
        return fenetre != 0;
    });
    EXPECT_NE(fenetre, 0u) << "the report was shown in no window";
    if (fenetre != 0) {
        QDir().mkpath(QStringLiteral(QUORVANE_BUILD_DIR "/captures"));
        affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_rapport_non_transmis.png"));
        affichage.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(fenetre),
                           QStringLiteral("key"), QStringLiteral("Return")});
        const bool fini = attend([&] { return ::kill(montre, 0) != 0; });
        EXPECT_TRUE(fini) << "the instance that showed the report did not end";
        if (!fini)
            ::kill(montre, SIGKILL);
    }
    EXPECT_EQ(serveur.state(), QProcess::Running) << "the running instance ended";

    disque.reset();
    QProcess q;
    q.setProcessEnvironment(env);
    q.start(programme, {QStringLiteral("-q")});
    ASSERT_TRUE(q.waitForFinished(essais::borne_attente_ms));
    EXPECT_EQ(q.exitCode(), 0) << q.readAllStandardError().toStdString();
    EXPECT_TRUE(serveur.waitForFinished(essais::borne_attente_ms));
}

} // namespace

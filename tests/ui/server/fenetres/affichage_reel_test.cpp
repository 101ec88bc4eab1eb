// The real program on a real X server (Xvfb): the server-only window comes back on a later plain
// launch, and the command-line echo window counts down by itself before the launch goes on.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include "quorvane/tests/support/attente.h"
#include "quorvane/tests/support/fenetre_x.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

constexpr int attente_ms = 30000;

using essais::attend;

class AffichageReel : public ::testing::Test {
protected:
    essais::affichage_virtuel affichage;
    QString xdotool;
    QTemporaryDir tmp;
    QProcessEnvironment env;
    QList<QProcess*> lances;

    void SetUp() override
    {
        xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool.isEmpty() || !affichage.demarre())
            GTEST_SKIP() << "Xvfb or xdotool is not installed, or Xvfb could not start";
        ASSERT_TRUE(QFileInfo(QStringLiteral(QUORVANE_BUILD_DIR "/quorvane")).isExecutable());
        ASSERT_TRUE(tmp.isValid());
        env = affichage.environnement(tmp.path());
    }
    void TearDown() override
    {
        for (QProcess* p : lances) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
            delete p;
        }
        affichage.arrete();
    }
    // The installation's server settings: the launch code of plain launches (1 all functions,
    // 2 server only, 3 preview) and the echo flag.
    void reglages(int64_t lancement, int64_t echo)
    {
        QByteArray o(288, '\0');
        const qint64 v[] = {lancement, 0, 5, 0, echo};
        for (int i = 0; i < 5; ++i)
            qToBigEndian<qint64>(v[i], o.data() + 8 * i);
        QFile f(env.value(QStringLiteral("QUORVANE_SHARED_DIR")) + QStringLiteral("/.Quorvane_6_server.bin"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(o);
    }
    QProcess* lance(const QStringList& arguments)
    {
        auto* p = new QProcess;
        lances << p;
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(QUORVANE_BUILD_DIR "/quorvane"), arguments);
        p->waitForStarted(5000);
        return p;
    }
    // The visible windows of that exact title.
    QString fenetres(const QString& titre)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                          QLatin1Char('^') + titre + QLatin1Char('$')});
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }
    void photo(const QString& nom)
    {
        const QString import = QStandardPaths::findExecutable(QStringLiteral("import"));
        if (import.isEmpty())
            return;
        QDir().mkpath(QStringLiteral(QUORVANE_BUILD_DIR "/captures"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(import, {QStringLiteral("-window"), QStringLiteral("root"),
                         QStringLiteral(QUORVANE_BUILD_DIR "/captures/") + nom});
        p.waitForFinished(10000);
    }
    void quitte(QProcess* instance)
    {
        QProcess* q = lance({QStringLiteral("-q")});
        EXPECT_TRUE(q->waitForFinished(attente_ms));
        EXPECT_TRUE(instance->waitForFinished(attente_ms)) << "the instance did not quit on -q";
    }
};

} // namespace

TEST_F(AffichageReel, ServerOnlyWindowComesBackOnALaterPlainLaunch)
{
    reglages(1, 0);
    QProcess* serveur = lance({QStringLiteral("-o")});
    // Ready once its folder tree and path files are written.
    const QString paths = env.value(QStringLiteral("QUORVANE_SHARED_DIR")) + QStringLiteral("/Quorvane_Server/Quorvane.path_u8");
    ASSERT_TRUE(attend([&] { return QFileInfo::exists(paths) || serveur->state() == QProcess::NotRunning; }, attente_ms));
    ASSERT_EQ(serveur->state(), QProcess::Running);
    EXPECT_TRUE(fenetres(QStringLiteral("Quorvane Server")).isEmpty()) << "a server-only run starts with no window";

    QProcess* second = lance({});
    EXPECT_TRUE(second->waitForFinished(attente_ms)) << "the second launch did not hand over";
    EXPECT_TRUE(attend([&] { return !fenetres(QStringLiteral("Quorvane Server")).isEmpty(); }, attente_ms))
        << "the server-only window did not come back";
    EXPECT_TRUE(fenetres(QStringLiteral("Quorvane")).isEmpty()) << "no main window in server-only mode";
    photo(QStringLiteral("xvfb_w_serveur_seul.png"));
    quitte(serveur);
}

TEST_F(AffichageReel, EchoWindowCountsDownThenTheLaunchGoesOn)
{
    reglages(1, 1);
    QProcess* instance = lance({QStringLiteral("-a")});
    ASSERT_TRUE(attend([&] { return !fenetres(QStringLiteral("Quorvane Server")).isEmpty()
                                 || instance->state() == QProcess::NotRunning; },
                       attente_ms))
        << "the echo window did not appear";
    photo(QStringLiteral("xvfb_w_serveur_ligne_commande.png"));
    // Nothing else comes before the countdown ends.
    EXPECT_TRUE(fenetres(QStringLiteral("Quorvane")).isEmpty());
    // Left alone, it closes by itself and the launch goes on with the main window.
    EXPECT_TRUE(attend([&] { return fenetres(QStringLiteral("Quorvane Server")).isEmpty(); }, attente_ms))
        << "the echo window did not close by itself";
    EXPECT_TRUE(attend([&] { return !fenetres(QStringLiteral("Quorvane")).isEmpty(); }, attente_ms))
        << "the main window did not follow";
    quitte(instance);
}

TEST_F(AffichageReel, EchoWindowComesBeforeAnInstantRun)
{
    reglages(1, 1);
    QProcess* instant = lance({QStringLiteral("-s"), QStringLiteral("U8"), QStringLiteral("10"),
                               QStringLiteral("P0110"), QStringLiteral("590123412345")});
    ASSERT_TRUE(attend([&] { return !fenetres(QStringLiteral("Quorvane Server")).isEmpty()
                                 || instant->state() == QProcess::NotRunning; },
                       attente_ms))
        << "the echo window did not appear";
    EXPECT_EQ(instant->state(), QProcess::Running);
    EXPECT_TRUE(instant->readAllStandardOutput().isEmpty()) << "nothing is run before the echo window closes";
    ASSERT_TRUE(instant->waitForFinished(attente_ms));
    EXPECT_EQ(instant->exitCode(), 0);
    EXPECT_FALSE(instant->readAllStandardOutput().isEmpty());
}

TEST_F(AffichageReel, QuitOnTheEchoWindowDeliversNothingAndEndsWithAFailureStatus)
{
    reglages(1, 1);
    QProcess* instant = lance({QStringLiteral("-s"), QStringLiteral("U8"), QStringLiteral("10"),
                               QStringLiteral("P0110"), QStringLiteral("590123412345")});
    const qulonglong id = affichage.attend_fenetre(QStringLiteral("^Quorvane Server$"), attente_ms);
    ASSERT_NE(id, 0u) << "the echo window did not appear";
    const QString fenetre = QString::number(id);
    // "Stop the tempo" (437, 398, 183 x 20 in the 640-pixel wide window), then "Quit", which comes
    // at (422, 398, 78 x 20).
    const double echelle = essais::echelle(affichage, fenetre, 640);
    essais::clic_ecran(affichage, essais::dans_fenetre(affichage, fenetre, {528, 408}, echelle));
    essais::clic_ecran(affichage, essais::dans_fenetre(affichage, fenetre, {461, 408}, echelle));
    ASSERT_TRUE(instant->waitForFinished(attente_ms)) << "Quit did not end the run";
    EXPECT_TRUE(instant->readAllStandardOutput().isEmpty());
    EXPECT_EQ(instant->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(instant->exitCode(), 1) << "nothing was delivered";
}

TEST_F(AffichageReel, LaunchPreviewLeftAloneStartsAsSingleServer)
{
    reglages(3, 0);
    QProcess* instance = lance({});
    ASSERT_TRUE(attend([&] { return !fenetres(QStringLiteral("Quorvane Server")).isEmpty()
                                 || instance->state() == QProcess::NotRunning; },
                       attente_ms))
        << "the preview window did not appear";
    photo(QStringLiteral("xvfb_w_serveur_previsu.png"));
    // Its countdown ends in server-only mode: no window at all, until a later launch.
    EXPECT_TRUE(attend([&] { return fenetres(QStringLiteral("Quorvane Server")).isEmpty(); }, attente_ms));
    EXPECT_TRUE(fenetres(QStringLiteral("Quorvane")).isEmpty());
    EXPECT_EQ(instance->state(), QProcess::Running);
    QProcess* second = lance({});
    EXPECT_TRUE(second->waitForFinished(attente_ms));
    EXPECT_TRUE(attend([&] { return !fenetres(QStringLiteral("Quorvane Server")).isEmpty(); }, attente_ms))
        << "the server-only window did not come on a later launch";
    quitte(instance);
}

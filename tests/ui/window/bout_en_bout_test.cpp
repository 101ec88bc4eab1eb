// The real program on a real X server: a plain launch shows the main window, "-q" ends it.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Runs a short command and gives its standard output.
QString sortie_de(const QString& programme, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(programme, arguments);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// Polls a condition until it holds or the bound passes.
template <typename F>
bool attend(F condition, int ms)
{
    QDeadlineTimer limite(ms);
    while (!condition()) {
        if (limite.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

class BoutEnBout : public ::testing::Test {
protected:
    QProcess xvfb;
    QString affichage;
    void TearDown() override
    {
        if (xvfb.state() != QProcess::NotRunning) {
            xvfb.terminate();
            if (!xvfb.waitForFinished(5000)) {
                xvfb.kill();
                xvfb.waitForFinished();
            }
        }
    }
};

TEST_F(BoutEnBout, PlainLaunchShowsTheMainWindowAndQuitEndsIt)
{
    const QString serveur_x = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (serveur_x.isEmpty() || xdotool.isEmpty())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    const QString programme = QStringLiteral(QUORVANE_BUILD_DIR "/quorvane");
    ASSERT_TRUE(QFileInfo(programme).isExecutable());
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral(QUORVANE_BUILD_DIR "/libquorvane_interface.so")));

    // A display of our own.
    const int numero = 150 + static_cast<int>(::getpid() % 700);
    affichage = QStringLiteral(":%1").arg(numero);
    xvfb.start(serveur_x, {affichage, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1440x900x24"),
                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(xvfb.waitForStarted(5000));
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(numero);
    if (!attend([&] { return QFileInfo::exists(socket) || xvfb.state() == QProcess::NotRunning; }, 10000)
        || xvfb.state() == QProcess::NotRunning)
        GTEST_SKIP() << "Xvfb could not start on " << affichage.toStdString();

    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), affichage);
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const char* v : {"QUORVANE_APPDATA_DIR", "QUORVANE_DOCUMENTS_DIR", "QUORVANE_SHARED_DIR"}) {
        const QString d = tmp.path() + u'/' + QLatin1String(v);
        QDir().mkpath(d);
        env.insert(QLatin1String(v), d);
    }
    env.insert(QStringLiteral("TMPDIR"), tmp.path());

    QProcess quorvane;
    quorvane.setProcessEnvironment(env);
    quorvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    quorvane.start(programme, {});
    ASSERT_TRUE(quorvane.waitForStarted(5000));

    QString fenetre;
    const bool vue = attend(
        [&] {
            fenetre = sortie_de(xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--name"), QStringLiteral("^Quorvane$")},
                                env);
            return !fenetre.isEmpty() || quorvane.state() == QProcess::NotRunning;
        },
        30000);
    EXPECT_TRUE(vue && !fenetre.isEmpty()) << "the main window did not appear";

    // A picture of the real screen for reviewers.
    const QString import = QStandardPaths::findExecutable(QStringLiteral("import"));
    if (!import.isEmpty() && !fenetre.isEmpty()) {
        QDir().mkpath(QStringLiteral(QUORVANE_BUILD_DIR "/captures"));
        sortie_de(import, {QStringLiteral("-window"), QStringLiteral("root"),
                           QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_w_main.png")},
                  env);
    }

    // A later "-q" asks the permanent instance to quit.
    QProcess q;
    q.setProcessEnvironment(env);
    q.start(programme, {QStringLiteral("-q")});
    ASSERT_TRUE(q.waitForFinished(20000));
    const bool fini = quorvane.waitForFinished(30000);
    EXPECT_TRUE(fini) << "the instance did not quit on -q";
    if (!fini) {
        quorvane.kill();
        quorvane.waitForFinished();
    }
    EXPECT_EQ(quorvane.exitStatus(), QProcess::NormalExit);
}

} // namespace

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

#include "quorvane/tests/support/attente.h"
#include "programme_reel.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using essais::attend;
using essais::sortie_de;

class BoutEnBout : public ::testing::Test {
protected:
    essais::affichage_virtuel affichage;
    QString xdotool;
    QTemporaryDir tmp;
    QProcessEnvironment env;
    const QString programme = QStringLiteral(QUORVANE_BUILD_DIR "/quorvane");

    // A display of our own and a temporary home; false (the test is skipped) without Xvfb.
    bool prepare()
    {
        xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool.isEmpty() || !affichage.demarre())
            return false;
        env = affichage.environnement(tmp.path());
        return true;
    }

    // The main window's X id once it is on screen ("" when it did not come).
    QString attend_fenetre(const QProcess& quorvane)
    {
        QString fenetre;
        attend(
            [&] {
                fenetre = sortie_de(xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                              QStringLiteral("--name"), QStringLiteral("^Quorvane$")},
                                    env);
                return !fenetre.isEmpty() || quorvane.state() == QProcess::NotRunning;
            },
            30000);
        return fenetre;
    }

    // A click on the splash ends the launch at once.
    void clique_splash(const QString& fenetre)
    {
        essais::clic_ecran(affichage, essais::sur_page(affichage, fenetre, 430, {320, 281}));
    }

    // A picture of the whole screen.
    QByteArray capture(const QString& import, const QString& chemin)
    {
        sortie_de(import, {QStringLiteral("-window"), QStringLiteral("root"), chemin}, env);
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // "-q" asks the permanent instance to quit; true when it ended normally.
    bool quitte(QProcess& quorvane)
    {
        QProcess q;
        q.setProcessEnvironment(env);
        q.start(programme, {QStringLiteral("-q")});
        if (!q.waitForFinished(20000))
            return false;
        const bool fini = quorvane.waitForFinished(30000);
        if (!fini) {
            quorvane.kill();
            quorvane.waitForFinished();
        }
        return fini && quorvane.exitStatus() == QProcess::NormalExit;
    }
};

TEST_F(BoutEnBout, PlainLaunchShowsTheMainWindowAndQuitEndsIt)
{
    if (!prepare())
        GTEST_SKIP() << "Xvfb or xdotool is missing, or the display could not start";
    ASSERT_TRUE(QFileInfo(programme).isExecutable());
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral(QUORVANE_BUILD_DIR "/libquorvane_interface.so")));

    // An earlier run left the coding page on display and the welcome page off at start-up.
    const QString dossier_prefs = env.value(QStringLiteral("QUORVANE_APPDATA_DIR")) + QStringLiteral("/Quorvane");
    QDir().mkpath(dossier_prefs);
    {
        QFile f(dossier_prefs + QStringLiteral("/Quorvane_6_0.prefs"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane><main_contenu>0</main_contenu>"
                "<onglets_contenu>0,1,2</onglets_contenu>"
                "<acceuil_cb_ne_pas_afficher_au_demarrage>True</acceuil_cb_ne_pas_afficher_au_demarrage></quorvane>");
    }
    QProcess quorvane;
    quorvane.setProcessEnvironment(env);
    quorvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    quorvane.start(programme, {});
    ASSERT_TRUE(quorvane.waitForStarted(5000));

    const QString fenetre = attend_fenetre(quorvane);
    EXPECT_FALSE(fenetre.isEmpty()) << "the main window did not appear";

    // A picture of the real screen for reviewers, once the launch is over: the splash is
    // clicked away, the picture is the first one that differs from the splash.
    const QString import = QStandardPaths::findExecutable(QStringLiteral("import"));
    if (!import.isEmpty() && !fenetre.isEmpty()) {
        QDir().mkpath(QStringLiteral(QUORVANE_BUILD_DIR "/captures"));
        const QString chemin = QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_w_main.png");
        const QByteArray splash = capture(import, chemin);
        clique_splash(fenetre);
        EXPECT_TRUE(attend([&] { return capture(import, chemin) != splash; }, 15000)) << "the splash stayed";
    }

    // A second plain launch hands over to the running instance ("Mont") and ends; the first stays.
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(programme, {});
    EXPECT_TRUE(second.waitForFinished(20000)) << "the second launch did not hand over";
    EXPECT_EQ(quorvane.state(), QProcess::Running);
    EXPECT_FALSE(sortie_de(xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                     QStringLiteral("^Quorvane$")},
                           env)
                     .isEmpty());

    // The self-learning mode on (Ctrl+?) does not hold the quit back.
    if (!fenetre.isEmpty()) {
        sortie_de(xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fenetre, QStringLiteral("key"),
                            QStringLiteral("ctrl+question")},
                  env);
        EXPECT_TRUE(attend(
            [&] {
                return !sortie_de(xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                            QStringLiteral("--name"), QStringLiteral("^Self learning")},
                                  env)
                            .isEmpty();
            },
            15000))
            << "the self-learning window did not come";
    }
    EXPECT_TRUE(quitte(quorvane)) << "the instance did not quit on -q";
}

TEST_F(BoutEnBout, StateFileAloneIsRestoredAtFirstLaunch)
{
    if (!prepare())
        GTEST_SKIP() << "Xvfb or xdotool is missing, or the display could not start";
    // A saved state: coding 7. The preference file written at quit tells what the run held.
    const QString etat = tmp.path() + QStringLiteral("/mon etat.quorvane");
    {
        QFile f(etat);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A state file holds a few dozen settings; these stand for the pages' ones.
        QByteArray corps = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane><main_numero_codage>7</main_numero_codage>";
        for (int i = 0; i < 60; ++i)
            corps += QStringLiteral("<essai_cle_%1>%1</essai_cle_%1>").arg(i).toUtf8();
        f.write(corps + "</quorvane>");
    }
    // The server settings of an installation: without them a file given alone is not acted on.
    QProcess quorvane;
    quorvane.setProcessEnvironment(env);
    quorvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    quorvane.start(programme, {etat});
    ASSERT_TRUE(quorvane.waitForStarted(5000));
    const QString fenetre = attend_fenetre(quorvane);
    EXPECT_FALSE(fenetre.isEmpty()) << "the state file did not open the interface";
    ASSERT_EQ(quorvane.state(), QProcess::Running);
    // The state is restored once the launch is over (the splash is clicked away), after the
    // operator's OK (the focused first button); the message that follows is dismissed.
    clique_splash(fenetre);
    auto autre_fenetre = [&] {
        const QStringList l = sortie_de(xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                  QStringLiteral("--name"), QStringLiteral("^Quorvane$")},
                                        env)
                                  .split(u'\n', Qt::SkipEmptyParts);
        for (const QString& id : l)
            if (id.trimmed() != fenetre)
                return id.trimmed();
        return QString();
    };
    QString question;
    EXPECT_TRUE(attend([&] { return !(question = autre_fenetre()).isEmpty(); }, 15000)) << "no question to restore the state";
    sortie_de(xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), question, QStringLiteral("key"),
                        QStringLiteral("space")},
              env);
    EXPECT_TRUE(attend(
        [&] {
            const QString f = autre_fenetre();
            if (f.isEmpty())
                return true;
            // The same window may show the message next: the space is read before this key.
            sortie_de(xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), f, QStringLiteral("key"),
                                    QStringLiteral("Return")},
                          env);
            return false;
        },
        15000));
    EXPECT_TRUE(quitte(quorvane));
    QFile prefs(env.value(QStringLiteral("QUORVANE_APPDATA_DIR")) + QStringLiteral("/Quorvane/Quorvane_6_0.prefs"));
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    const QByteArray contenu = prefs.readAll();
    EXPECT_TRUE(contenu.contains("<main_numero_codage>7</main_numero_codage>")) << contenu.toStdString();
}

} // namespace

// The real program on an X server with a window manager (openbox), driven as an operator would:
// minimising and restoring the window chain, a second launch, and the tab bar's veil while
// another program's window is the active one.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "quorvane/tests/support/attente.h"
#include "programme_reel.h"
#include "quorvane/tests/support/tube_guette.h"

#include <sys/time.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class Bureau : public ::testing::Test {
protected:
    essais::affichage_virtuel affichage;
    QTemporaryDir tmp;
    QProcessEnvironment env;
    QProcess quorvane;
    QProcess autre_programme;
    const QString programme = QStringLiteral(QUORVANE_BUILD_DIR "/quorvane");

    void TearDown() override
    {
        for (QProcess* p : {&quorvane, &autre_programme}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->kill();
            p->waitForFinished();
        }
    }

    // A display with its window manager, the X tools, and a preference file that opens the
    // main window on `page` with the tabs `onglets`; false (the test skips) when something is
    // missing, or under the thread sanitizer.
    bool prepare(int page, const QString& onglets)
    {
        if (essais::sous_tsan())
            return false;
        for (const char* outil : {"xdotool", "xprop", "xwininfo", "import", "xmessage"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(outil)).isEmpty())
                return false;
        if (!affichage.demarre(true))
            return false;
        env = affichage.environnement(tmp.path());
        const QString dossier = env.value(QStringLiteral("QUORVANE_APPDATA_DIR")) + QStringLiteral("/Quorvane");
        QDir().mkpath(dossier);
        QFile f(dossier + QStringLiteral("/Quorvane_6_0.prefs"));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane><main_contenu>%1</main_contenu>"
                               "<onglets_contenu>%2</onglets_contenu><acceuil_cb_ne_pas_afficher_au_demarrage>True"
                               "</acceuil_cb_ne_pas_afficher_au_demarrage></quorvane>")
                    .arg(page)
                    .arg(onglets)
                    .toUtf8());
        return true;
    }

    QString x(const QString& outil, const QStringList& arguments) const
    {
        return essais::sortie_de(outil, arguments, env);
    }
    QString xdotool(const QStringList& arguments) const { return affichage.xdotool(arguments); }

    // The ids of the visible windows whose title matches `titre`.
    QStringList visibles(const QString& titre) const
    {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titre})
            .split(u'\n', Qt::SkipEmptyParts);
    }
    bool visible(const QString& titre) const { return !visibles(titre).isEmpty(); }

    // Whether a window is iconified, as the window manager says it.
    bool iconifiee(const QString& id) const
    {
        const QString s = x(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("WM_STATE"),
                                                      QStringLiteral("_NET_WM_STATE")});
        return s.contains(QLatin1String("Iconic")) || s.contains(QLatin1String("_NET_WM_STATE_HIDDEN"));
    }

    // Starts the program and ends its launch (a click on the splash); the main window's id.
    QString lance()
    {
        quorvane.setProcessEnvironment(env);
        quorvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        quorvane.start(programme, {});
        if (!quorvane.waitForStarted(5000))
            return {};
        const qulonglong id = affichage.attend_fenetre(QStringLiteral("^Quorvane$"));
        if (id == 0)
            return {};
        const QString fenetre = QString::number(id);
        // A click on the splash ends the launch at once, on a spot where the first page has
        // nothing to click (the page's title).
        essais::clic_ecran(affichage, contenu(fenetre, {150, 41}));
        return fenetre;
    }

    // A point of the main window's 640 x 430 content, below the menu bar, on the screen.
    QPoint contenu(const QString& fenetre, QPoint p) const { return essais::sur_page(affichage, fenetre, 430, p); }
    // A rectangle of that content on the screen; empty when the window cannot be read. Scaled by
    // a forced dpi, an edge may fall inside a pixel, which is then drawn as either side: the
    // rectangle keeps one pixel inside each such edge.
    QRect zone(const QString& fenetre, const QRect& r) const
    {
        if (essais::cadre_client(affichage, fenetre).isEmpty())
            return {};
        const QRect z(contenu(fenetre, r.topLeft()), contenu(fenetre, r.bottomRight() + QPoint(1, 1)) - QPoint(1, 1));
        return essais::echelle(affichage, fenetre, 640) > 1 ? z.adjusted(1, 1, -1, -1) : z;
    }

    // The tab bar on the screen (its first 20 rows: its thickness is its pictures'), 2 pixels
    // into the content.
    QRect barre_a_l_ecran(const QString& fenetre) const { return zone(fenetre, {2, 2, 636, 20}); }

    QImage ecran(const QString& nom) const
    {
        const QString chemin = tmp.path() + u'/' + nom;
        QFile::remove(chemin);
        return affichage.capture(chemin) ? QImage(chemin) : QImage();
    }

    // Waits until the screen differs from `avant` in `zone`.
    bool change(const QRect& zone, const QImage& avant) const
    {
        return essais::attend([&] {
            const QImage i = ecran(QStringLiteral("apres.png"));
            return !i.isNull() && i.copy(zone) != avant.copy(zone);
        });
    }

    // Whether every pixel of `zone` in `apres` is the pixel of `avant` seen through the white
    // veil (white at 119/255).
    static bool voilee(const QImage& avant, const QImage& apres, const QRect& zone)
    {
        if (avant.isNull() || apres.isNull())
            return false;
        const auto voile = [](int c) { return (c * 136 + 255 * 119) / 255; };
        for (int y = zone.top(); y <= zone.bottom(); ++y)
            for (int x = zone.left(); x <= zone.right(); ++x) {
                const QRgb a = avant.pixel(x, y);
                const QRgb b = apres.pixel(x, y);
                if (std::abs(qRed(b) - voile(qRed(a))) > 3 || std::abs(qGreen(b) - voile(qGreen(a))) > 3
                    || std::abs(qBlue(b) - voile(qBlue(a))) > 3)
                    return false;
            }
        return true;
    }

    // The manual font page lists the fonts by name; the font folders are the test's own, which the
    // font configuration scans besides the system's. The user font folder, empty on a failure.
    QString dossiers_polices()
    {
        const QString prefs = env.value(QStringLiteral("QUORVANE_APPDATA_DIR")) + QStringLiteral("/Quorvane/Quorvane_6_0.prefs");
        QFile f(prefs);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QByteArray contenu = f.readAll();
        f.close();
        contenu.replace("</quorvane>", "<polices_manu_popup_lister_par>1</polices_manu_popup_lister_par></quorvane>");
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(contenu) != contenu.size())
            return {};
        f.close();
        const QString utilisateur = tmp.path() + QStringLiteral("/polices_utilisateur");
        const QString ordinateur = tmp.path() + QStringLiteral("/polices_ordinateur");
        QFile conf(tmp.path() + QStringLiteral("/fonts.conf"));
        if (!QDir().mkpath(utilisateur) || !QDir().mkpath(ordinateur) || !conf.open(QIODevice::WriteOnly))
            return {};
        conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                  "<fontconfig><dir>/usr/share/fonts</dir><dir>%1</dir><dir>%2</dir>"
                                  "<cachedir>%3/cache_polices</cachedir></fontconfig>\n")
                       .arg(ordinateur, utilisateur, tmp.path())
                       .toUtf8());
        env.insert(QStringLiteral("FONTCONFIG_FILE"), conf.fileName());
        env.insert(QStringLiteral("QUORVANE_FONTS_USER_DIR"), utilisateur);
        env.insert(QStringLiteral("QUORVANE_FONTS_COMPUTER_DIR"), ordinateur);
        return utilisateur;
    }

    // "-q" asks the running instance to quit; true when it ended.
    bool quitte()
    {
        QProcess q;
        q.setProcessEnvironment(env);
        q.start(programme, {QStringLiteral("-q")});
        return q.waitForFinished(20000) && quorvane.waitForFinished(30000);
    }
};

TEST_F(Bureau, MinimisedWindowChainComesBackFromTheTaskBarAndFromASecondLaunch)
{
    // The create-one page shows its docked output window beside the main window.
    if (!prepare(2, QStringLiteral("0,1,2")))
        GTEST_SKIP() << "Xvfb, openbox or an X tool is missing, or the display could not start";
    const QString fenetre = lance();
    ASSERT_FALSE(fenetre.isEmpty()) << "the main window did not appear";
    const QString sortie = QStringLiteral("Data to print");
    ASSERT_TRUE(essais::attend([&] { return visible(sortie); })) << "the output window did not appear";

    struct Cas {
        const char* quoi;
        bool formation;
        bool second_lancement;
    } const cas[] = {
        {"output window, restored from the task bar", false, false},
        {"output and self-learning windows, restored from the task bar", true, false},
        {"output and self-learning windows, brought back by a second launch", true, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        QStringList titres{QStringLiteral("^Quorvane$"), sortie};
        if (c.formation) {
            titres << QStringLiteral("^Self learning");
            if (!visible(titres.last())) {
                // Ctrl+? turns the self-learning mode on.
                xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), fenetre});
                xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), fenetre, QStringLiteral("key"),
                         QStringLiteral("ctrl+question")});
                ASSERT_TRUE(essais::attend([&] { return visible(titres.last()); })) << "no self-learning window";
            }
        }

        // The window manager iconifies the main window, and the chain goes with it.
        xdotool({QStringLiteral("windowminimize"), fenetre});
        EXPECT_TRUE(essais::attend([&] {
            for (const QString& t : titres)
                if (visible(t))
                    return false;
            return iconifiee(fenetre);
        })) << "the windows did not go away";

        if (c.second_lancement) {
            // A launch from the desktop hands over to the running instance and ends.
            QProcess second;
            second.setProcessEnvironment(env);
            second.start(programme, {});
            EXPECT_TRUE(second.waitForFinished(20000)) << "the second launch did not hand over";
        } else {
            // What a click on the task-bar entry does.
            xdotool({QStringLiteral("windowactivate"), fenetre});
        }
        // Every window comes back on screen, none of them iconified again.
        EXPECT_TRUE(essais::attend([&] {
            for (const QString& t : titres) {
                const QStringList ids = visibles(t);
                if (ids.isEmpty() || iconifiee(ids.first()))
                    return false;
            }
            return true;
        })) << "the windows did not come back";
        EXPECT_FALSE(iconifiee(fenetre));
    }
    QDir().mkpath(QStringLiteral(QUORVANE_BUILD_DIR "/captures"));
    affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_w_main_restauree.png"));
    EXPECT_TRUE(quitte());
}

TEST_F(Bureau, TabBarIsVeiledWhileAnotherProgramIsActive)
{
    if (!prepare(2, QStringLiteral("0,1,2")))
        GTEST_SKIP() << "Xvfb, openbox or an X tool is missing, or the display could not start";
    const QString fenetre = lance();
    ASSERT_FALSE(fenetre.isEmpty()) << "the main window did not appear";
    const QRect barre = barre_a_l_ecran(fenetre);
    ASSERT_FALSE(barre.isEmpty());
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), fenetre});
    // The tab bar as the active window shows it, once it no longer changes (the launch's last
    // repaints are over).
    QImage actif = ecran(QStringLiteral("actif.png"));
    ASSERT_TRUE(essais::attend([&] {
        const QImage i = ecran(QStringLiteral("actif.png"));
        const bool stable = !i.isNull() && i.copy(barre) == actif.copy(barre);
        actif = i;
        return stable;
    }));

    // Another program's window becomes the active one.
    autre_programme.setProcessEnvironment(env);
    autre_programme.start(QStringLiteral("xmessage"), {QStringLiteral("-title"), QStringLiteral("Autre programme"),
                                                       QStringLiteral("-geometry"), QStringLiteral("+40+700"),
                                                       QStringLiteral("another program")});
    ASSERT_TRUE(autre_programme.waitForStarted(5000));
    const qulonglong autre = affichage.attend_fenetre(QStringLiteral("^Autre programme$"));
    ASSERT_NE(autre, 0u);
    xdotool({QStringLiteral("windowactivate"), QString::number(autre)});
    QImage inactif;
    EXPECT_TRUE(essais::attend([&] { return voilee(actif, inactif = ecran(QStringLiteral("inactif.png")), barre); }))
        << "the tab bar did not take the veil";
    QDir().mkpath(QStringLiteral(QUORVANE_BUILD_DIR "/captures"));
    inactif.save(QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_w_main_inactive.png"));
    // Only the tab bar: the page below it keeps its look.
    const QRect dessous = barre.translated(0, 60);
    EXPECT_FALSE(voilee(actif, inactif, dessous));

    // The main window active again: the veil goes.
    xdotool({QStringLiteral("windowactivate"), fenetre});
    EXPECT_TRUE(essais::attend([&] {
        const QImage i = ecran(QStringLiteral("actif.png"));
        return !i.isNull() && i.copy(barre) == actif.copy(barre);
    })) << "the veil stayed";
    EXPECT_TRUE(quitte());
}

TEST_F(Bureau, FontInstalledWhileAnotherProgramIsActiveShowsOnReturn)
{
    // The manual font page lists the fonts by name, the first row being C128Q24A.
    if (!prepare(7, QStringLiteral("0,1,2,7")))
        GTEST_SKIP() << "Xvfb, openbox or an X tool is missing, or the display could not start";
    const QString police = QStringLiteral(QUORVANE_BUILD_DIR "/fontes/ttf/C128Q24A.ttf");
    if (!QFileInfo::exists(police))
        GTEST_SKIP() << "the barcode fonts are not built";
    const QString utilisateur = dossiers_polices();
    ASSERT_FALSE(utilisateur.isEmpty());

    const QString fenetre = lance();
    ASSERT_FALSE(fenetre.isEmpty()) << "the main window did not appear";
    // The first rows of the list, their installation folder included.
    const QRect lignes = zone(fenetre, {12, 110, 580, 40});
    ASSERT_FALSE(lignes.isEmpty());
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), fenetre});
    QImage avant = ecran(QStringLiteral("liste.png"));
    ASSERT_TRUE(essais::attend([&] {
        const QImage i = ecran(QStringLiteral("liste.png"));
        const bool stable = !i.isNull() && i.copy(lignes) == avant.copy(lignes);
        avant = i;
        return stable;
    }));

    // The tab bar as the active window shows it, read before another window exists: a window
    // manager may give focus to a new window as it maps, so the bar may be veiled right after.
    const QRect barre = barre_a_l_ecran(fenetre);
    QImage barre_active = ecran(QStringLiteral("barre.png")).copy(barre);
    ASSERT_TRUE(essais::attend([&] {
        const QImage i = ecran(QStringLiteral("barre.png"));
        const bool stable = !i.isNull() && i.copy(barre) == barre_active;
        barre_active = i.isNull() ? QImage() : i.copy(barre);
        return stable;
    }));

    // Another program is active while the font appears in the user's font folder.
    autre_programme.setProcessEnvironment(env);
    autre_programme.start(QStringLiteral("xmessage"), {QStringLiteral("-title"), QStringLiteral("Autre programme"),
                                                       QStringLiteral("-geometry"), QStringLiteral("+40+700"),
                                                       QStringLiteral("another program")});
    ASSERT_TRUE(autre_programme.waitForStarted(5000));
    const qulonglong autre = affichage.attend_fenetre(QStringLiteral("^Autre programme$"));
    ASSERT_NE(autre, 0u);
    // The tab bar is veiled once the program has seen that it is no longer active (Qt lets a
    // focus that comes back at once pass unseen).
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(autre)});
    ASSERT_TRUE(essais::attend([&] {
        const QImage i = ecran(QStringLiteral("barre.png"));
        return !i.isNull() && i.copy(barre) != barre_active;
    })) << "the program did not see another program become active";
    ASSERT_TRUE(QFile::copy(police, utilisateur + QStringLiteral("/C128Q24A.ttf")));
    // fontconfig tells a changed folder by its modification time in whole seconds: a copy made
    // within the second of the program's last scan would look like no change at all.
    {
        struct timeval heures[2];
        ::gettimeofday(&heures[0], nullptr);
        heures[0].tv_sec += 2;
        heures[1] = heures[0];
        ASSERT_EQ(::utimes(QFile::encodeName(utilisateur).constData(), heures), 0);
    }

    // Back to the program: its activation reads the fonts again and the page shows the font
    // installed in the user folder.
    xdotool({QStringLiteral("windowactivate"), fenetre});
    QImage apres;
    EXPECT_TRUE(essais::attend([&] {
        apres = ecran(QStringLiteral("liste.png"));
        return !apres.isNull() && apres.copy(lignes) != avant.copy(lignes);
    })) << "the page did not show the new font";
    QDir().mkpath(QStringLiteral(QUORVANE_BUILD_DIR "/captures"));
    apres.save(QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_polices_manu_reactivation.png"));
    EXPECT_TRUE(quitte());
}

// A named pipe stands among the font files of the user font folder, from before the launch: the
// start-up lists the fonts, and a font installed from the manual font page is written beside it;
// fontconfig opens every file of the folders it searches and would wait on the pipe for ever, so
// nothing may let it read that folder. The window answers throughout, and the report is shown.
TEST_F(Bureau, FontInstalledBesideANamedPipeKeepsTheWindowAnswering)
{
    // The manual font page lists the fonts by name, the first row being C128Q24A.
    if (!prepare(7, QStringLiteral("0,1,2,7")))
        GTEST_SKIP() << "Xvfb, openbox or an X tool is missing, or the display could not start";
    const QString utilisateur = dossiers_polices();
    ASSERT_FALSE(utilisateur.isEmpty());
    essais::tube_guette tube(utilisateur + QStringLiteral("/C39Q12N.ttf"));
    ASSERT_TRUE(tube.valide());

    const QString fenetre = lance();
    ASSERT_FALSE(fenetre.isEmpty()) << "the main window did not appear";
    ASSERT_FALSE(zone(fenetre, {0, 0, 640, 430}).isEmpty());
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), fenetre});
    // The first row (C128Q24A), then "Manual actions": "Install selected font in the folder", "user"
    // (the fourth row of its submenu).
    const auto clic = [&](QPoint p) { essais::clic_ecran(affichage, p); };
    clic(contenu(fenetre, {60, 134}));
    // The menu opens below the button, over the window's bottom edge.
    const QRect sous_bouton = zone(fenetre, {480, 420, 150, 60});
    const QImage sans_menu = ecran(QStringLiteral("avant.png"));
    clic(contenu(fenetre, {552, 401}));
    ASSERT_TRUE(change(sous_bouton, sans_menu)) << "the actions menu did not open";
    xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Right"), QStringLiteral("Down"),
             QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});

    // The report comes once the install has waited for its font: a dialog over the main window.
    const auto rapport = [&] {
        for (const QString& id : visibles(QStringLiteral("^Quorvane$")))
            if (id != fenetre)
                return id;
        return QString();
    };
    ASSERT_TRUE(essais::attend([&] { return !rapport().isEmpty(); })) << "no report";
    EXPECT_TRUE(QFile::exists(utilisateur + QStringLiteral("/C128Q24A.ttf")));
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), rapport()});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(essais::attend([&] { return rapport().isEmpty(); })) << "the report did not close";

    // The window answers: a click on the first tab shows its page.
    const QRect page = zone(fenetre, {10, 40, 620, 300});
    const QImage avant = ecran(QStringLiteral("avant.png"));
    clic(contenu(fenetre, {40, 12}));
    EXPECT_TRUE(change(page, avant)) << "the window did not answer the click on a tab";
    EXPECT_TRUE(quitte());
    tube.arrete();
    EXPECT_EQ(tube.lecteurs(), 0) << "the named pipe was opened";
}

TEST_F(Bureau, StateFileOpenedFromTheDesktopReachesTheRunningInstance)
{
    if (!prepare(2, QStringLiteral("0,1,2")))
        GTEST_SKIP() << "Xvfb, openbox or an X tool is missing, or the display could not start";
    // The server settings of an installation: without them a file given alone is not acted on.
    const QString etat = tmp.path() + QStringLiteral("/ouvert du bureau.quorvane");
    {
        QFile f(etat);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A state file holds a few dozen settings; these stand for the pages' ones.
        QByteArray corps = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane><main_numero_codage>7</main_numero_codage>";
        for (int i = 0; i < 60; ++i)
            corps += QStringLiteral("<essai_cle_%1>%1</essai_cle_%1>").arg(i).toUtf8();
        f.write(corps + "</quorvane>");
    }
    const QString fenetre = lance();
    ASSERT_FALSE(fenetre.isEmpty()) << "the main window did not appear";
    // The program is left for another one, as when a file is double-clicked on the desktop.
    xdotool({QStringLiteral("windowminimize"), fenetre});
    ASSERT_TRUE(essais::attend([&] { return iconifiee(fenetre); }));

    // The desktop starts the program with the file: the running instance gets it.
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(programme, {etat});
    EXPECT_TRUE(second.waitForFinished(20000)) << "the later launch did not hand the file over";
    // The running instance comes forward and asks whether to restore the state; the question
    // and the message that follows are answered with the keyboard.
    auto question = [&] {
        for (const QString& id : visibles(QStringLiteral("^Quorvane$")))
            if (id != fenetre)
                return id;
        return QString();
    };
    QString q;
    EXPECT_TRUE(essais::attend([&] { return !(q = question()).isEmpty(); })) << "no question to restore the state";
    EXPECT_TRUE(visible(QStringLiteral("^Quorvane$")) && !iconifiee(fenetre)) << "the main window stayed minimised";
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), q, QStringLiteral("key"), QStringLiteral("space")});
    EXPECT_TRUE(essais::attend([&] {
        const QString f = question();
        if (f.isEmpty())
            return true;
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), f, QStringLiteral("key"), QStringLiteral("Return")});
        return false;
    }));
    EXPECT_TRUE(quitte());
    QFile prefs(env.value(QStringLiteral("QUORVANE_APPDATA_DIR")) + QStringLiteral("/Quorvane/Quorvane_6_0.prefs"));
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    EXPECT_TRUE(prefs.readAll().contains("<main_numero_codage>7</main_numero_codage>"));
}

} // namespace

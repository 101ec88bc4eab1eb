// The real program on a real X server with a window manager (openbox), driven as an operator
// drives it: the secondary windows serve Edit > Copy from their menu as Ctrl+C does (the
// clipboard read with xclip), offer no minimise box where they have none to offer, never hide
// the other windows when minimised, and answer the application's Quit (Ctrl+Q) in front; so do
// the server's own windows in every launch mode (server only, an instance started only to show a
// failed run's report, the command-line echo before any launch).
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>

#include "programme_reel.h"
#include "quorvane/tests/support/attente.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>

namespace {

using essais::attend;
using essais::sortie_de;

const QString titre_details = QStringLiteral("^Details of transcription - Quorvane$");
const QString titre_sortie = QStringLiteral("Data to print - Quorvane");
const QByteArray preferences_creer_un =
    "<acceuil_cb_ne_pas_afficher_au_demarrage>True</acceuil_cb_ne_pas_afficher_au_demarrage>"
    "<main_contenu>2</main_contenu><onglets_contenu>0,1,2</onglets_contenu>";

// The secondary windows of the main window, and the error history; the server's own windows: the
// server-only window (alone, or under the error list opened from it), the error list opened from
// it, the simple error window and the error list that show a failed run's report, and the
// command-line echo window.
enum class secondaire {
    details,
    sortie,
    documentation,
    formation,
    historique,
    serveur_seul,
    serveur_seul_sous_historique,
    historique_serveur_seul,
    erreur_simple,
    historique_rapport,
    echo
};

// How the program runs before the window opens: all functions, server only ("-o", then a plain
// launch shows its window), or not at all (the window's own launch starts it).
enum class lancement { toutes_fonctions, serveur_seul, aucun };

class SecondairesReelles : public essais_fenetre::ProgrammeReel {
protected:
    bool flottante = false;  // the floating output window in use
    lancement lancement_ = lancement::toutes_fonctions;
    char type_rapport = 0;  // of the server settings: 3 the simple error window, 0 the error list
    bool echo = false;      // the server settings show the command-line echo window
    qint64 pid_rapport = 0;  // the instance started only to show a report
    QProcess temoin_;  // the test's own window, moved to learn that the manager is done
    QString temoin_id_;
    int deplacements_ = 0;

    void SetUp() override
    {
        prepare_chronometre({"xdotool", "xprop", "xwininfo", "xclip", "import"}, "exit 0\n");
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(essais::ecrit_reglages_origine(
            env.value(QStringLiteral("QUORVANE_SHARED_DIR")) + QStringLiteral("/.Quorvane_6_server.bin"), type_rapport, echo));
        switch (lancement_) {
        case lancement::toutes_fonctions:
            ecrit_preferences(preferences_creer_un + "<w_sortie_f>" + (flottante ? "True" : "False") + "</w_sortie_f>");
            if (HasFatalFailure())
                return;
            // A click on the goal sentence of the create-one page ends the launch.
            lance({200, 110});
            break;
        case lancement::serveur_seul: lance_serveur_seul(); break;
        case lancement::aucun: break;
        }
        xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    }

    void clic(QPoint p) const
    {
        xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
             QStringLiteral("1")});
    }
    // A point of a window's inside, on screen.
    QPoint dans(const QString& fenetre, int x, int y) const { return cadre_client(fenetre).topLeft() + QPoint(x, y); }

    // Keys for a window once the window manager has made it the active one; false when it never
    // took the keyboard.
    bool touches(const QString& fenetre, const QStringList& t) const
    {
        const bool active = attend([&] {
            xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), fenetre});
            return focus() == fenetre;
        }, 10000);
        xdo(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + t);
        return active;
    }

    // Returns once the window manager has handled every request sent before: it moves a window
    // of the test's own, and a move is done in the order asked.
    void attend_gestionnaire()
    {
        if (temoin_.state() == QProcess::NotRunning) {
            temoin_.setProcessEnvironment(env_x());
            temoin_.start(QStringLiteral("xmessage"), {QStringLiteral("-geometry"), QStringLiteral("+700+700"), QStringLiteral("temoin")});
            ASSERT_TRUE(temoin_.waitForStarted(5000));
            temoin_id_ = QString::number(affichage.attend_fenetre(QStringLiteral("^xmessage$")));
            ASSERT_NE(temoin_id_, QStringLiteral("0"));
        }
        ASSERT_TRUE(deplace(temoin_id_, {701 + (++deplacements_ % 2), 700})) << "the window manager does not answer";
    }
    void TearDown() override
    {
        if (temoin_.state() != QProcess::NotRunning) {
            temoin_.kill();
            temoin_.waitForFinished();
        }
        // What no "-q" reaches: an instance that holds no session yet (the echo window's), and
        // the one that shows a report.
        if (lancement_ == lancement::aucun && quorvane.state() != QProcess::NotRunning) {
            quorvane.terminate();
            if (!quorvane.waitForFinished(20000))
                quorvane.kill();
            quorvane.waitForFinished();
        }
        if (pid_rapport > 0 && !essais_fenetre::processus_fini(pid_rapport)) {
            ::kill(pid_t(pid_rapport), SIGTERM);
            if (!attend([&] { return essais_fenetre::processus_fini(pid_rapport); }, 20000))
                ::kill(pid_t(pid_rapport), SIGKILL);
        }
        essais_fenetre::ProgrammeReel::TearDown();
    }

    QImage ecran() const
    {
        const QString chemin = tmp.path() + QStringLiteral("/ecran.png");
        return affichage.capture(chemin) ? QImage(chemin) : QImage();
    }
    // Whether the screen around `p` differs from `avant`.
    bool change_autour(QPoint p, const QImage& avant) const
    {
        const QImage i = ecran();
        for (int x = p.x() - 10; x < p.x() + 10; ++x)
            for (int y = p.y() - 5; y < p.y() + 5; ++y)
                if (i.valid(x, y) && avant.valid(x, y) && i.pixel(x, y) != avant.pixel(x, y))
                    return true;
        return false;
    }

    // "Code" pressed on a datum typed in the create-one page, then its "Details" box ticked: the
    // details window, its id.
    QString ouvre_details()
    {
        // The create-one page is on display once its "Allowed chars" link is drawn.
        if (!lien_affiche(sur_page(400, {580, 50})))
            return {};
        xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), principale});
        xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("590123412345")});
        xdo({QStringLiteral("key"), QStringLiteral("Return")});
        if (affichage.attend_fenetre(titre_sortie) == 0)
            return {};
        // The "Details" box: 550, 253, 71 x 22 on the create-one page, 400 high.
        clic(sur_page(400, {560, 264}));
        xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
        const qulonglong d = affichage.attend_fenetre(titre_details);
        if (d == 0)
            affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_details_absent.png"));
        return QString::number(d);
    }

    // A run of a file that does not exist: it fails and hands its report to the running instance,
    // or to one started to show it. The window of the report (the simple error window or the
    // error list), empty when none came.
    QString rapport_d_echec()
    {
        QProcess echec;
        echec.setProcessEnvironment(env);
        echec.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        echec.start(programme, {QStringLiteral("-p"), tmp.filePath(QStringLiteral("missing.txt"))});
        if (!echec.waitForFinished(essais::borne_attente_ms))
            return {};
        QString r;
        attend([&] { return !(r = autre_fenetre(QStringLiteral("^Quorvane Server$"))).isEmpty(); });
        if (!r.isEmpty() && lancement_ == lancement::aucun)
            pid_rapport = xdo({QStringLiteral("getwindowpid"), r}).toLongLong();
        return r;
    }

    // "Stop the tempo" clicked at `bouton` in the window `fenetre`, whose countdown would close it:
    // true once the stopped countdown's row has come in place of the gauge at `p`.
    bool arrete_compte(const QString& fenetre, QPoint bouton, QPoint p)
    {
        xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), fenetre});
        const QImage avant = ecran();
        clic(dans(fenetre, bouton.x(), bouton.y()));
        xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
        return attend([&] { return change_autour(dans(fenetre, p.x(), p.y()), avant); }, 10000);
    }

    // Opens the window `f` as an operator does: its id, "0" or empty when it did not open.
    QString ouvre(secondaire f)
    {
        switch (f) {
        case secondaire::details: return ouvre_details();
        case secondaire::sortie: return QString::number(affichage.attend_fenetre(titre_sortie));
        case secondaire::documentation: {
            commande(3, 0, "windowactivate");
            // The server settings page's first documentation link: 40, 41, 230 x 20 on the page,
            // below the 30-pixel tab bar.
            const QPoint lien = sur_page(430, {155, 81});
            if (!lien_affiche(lien, 5))
                return {};
            clic(lien);
            return QString::number(affichage.attend_fenetre(QStringLiteral("^Documentation - Quorvane Server$")));
        }
        case secondaire::formation:
            commande(5, 0, "windowactivate");
            return QString::number(affichage.attend_fenetre(QStringLiteral("^Self learning - Quorvane$")));
        case secondaire::historique:
            commande(3, 3, "windowactivate");
            return QString::number(affichage.attend_fenetre(QStringLiteral("^Quorvane Server$")));
        case secondaire::serveur_seul: return principale;
        case secondaire::serveur_seul_sous_historique:
            return ouvre_historique_serveur_seul().isEmpty() ? QString() : principale;
        case secondaire::historique_serveur_seul: return ouvre_historique_serveur_seul();
        case secondaire::erreur_simple: return rapport_d_echec();
        case secondaire::historique_rapport: {
            // Its countdown stopped ("Stop the tempo": 438, 394, 183 x 20): "Show" (397, 395,
            // 77 x 21) comes where the gauge ended.
            const QString h = rapport_d_echec();
            return !h.isEmpty() && arrete_compte(h, {528, 404}, {432, 405}) ? h : QString();
        }
        case secondaire::echo: {
            quorvane.setProcessEnvironment(env);
            quorvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            quorvane.start(programme, {QStringLiteral("-a")});
            if (!quorvane.waitForStarted(5000))
                return {};
            // Its countdown stopped ("Stop the tempo": 437, 398, 183 x 20): "Quit" (422, 398,
            // 78 x 20) comes where the button began.
            const QString e = QString::number(affichage.attend_fenetre(QStringLiteral("^Quorvane Server$")));
            return e != QStringLiteral("0") && arrete_compte(e, {528, 408}, {461, 408}) ? e : QString();
        }
        }
        return {};
    }
};

} // namespace

// The details window's "Data really coded", clicked and selected whole: Edit > Copy by a click on
// the menu then on its item, and by a click on the menu then Down and Return, copies it every
// time, as Ctrl+C does.
TEST_F(SecondairesReelles, DetailsWindowCopiesTheFocusedFieldFromItsMenuEveryTime)
{
    const QString details = ouvre_details();
    ASSERT_NE(details, QStringLiteral("0")) << "the details window did not open";
    const QString reel = QStringLiteral("5901234123457");
    // The window's inside: its copy bar across the top, then the rows; "Data really coded" is
    // the field 88 pixels below the bar's foot (10, 390 x 22).
    const int barre = cadre_client(details).height() - 177;
    ASSERT_GT(barre, 5) << "no copy bar";
    const auto selectionne = [&] {
        xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), details});
        clic(dans(details, 200, barre + 99));
        ASSERT_TRUE(touches(details, {QStringLiteral("ctrl+a")})) << "the details window did not take the keyboard";
    };
    struct cas {
        const char* nom;
        bool clic_item;  // the item clicked; else Down and Return
    };
    const cas cas_[] = {{"click, click", true}, {"click, Down, Return", false},
                        {"click, click again", true}, {"click, Down, Return again", false}};
    for (const cas& c : cas_) {
        SCOPED_TRACE(c.nom);
        selectionne();
        ASSERT_TRUE(pose_presse_papiers(QStringLiteral("before")));
        const QImage avant = ecran();
        clic(dans(details, 18, barre / 2));
        if (c.clic_item) {
            // The menu drops below the bar; its one item is its first row, clicked once drawn.
            const QPoint item = dans(details, 30, barre + 12);
            ASSERT_TRUE(attend([&] { return change_autour(item, avant); }, 10000)) << "the Edit menu did not drop";
            clic(item);
        } else {
            xdo({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("Down"),
                 QStringLiteral("Return")});
        }
        xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
        EXPECT_TRUE(attend([&] { return presse_papiers() == reel; }, 10000))
            << "Edit > Copy left the clipboard with \"" << presse_papiers().toStdString() << '"';
    }
    selectionne();
    ASSERT_TRUE(pose_presse_papiers(QStringLiteral("before")));
    touches(details, {QStringLiteral("ctrl+c")});
    EXPECT_TRUE(attend([&] { return presse_papiers() == reel; }, 10000))
        << "Ctrl+C left the clipboard with \"" << presse_papiers().toStdString() << '"';
}

namespace {

// A window of ours, opened with the docked or the floating output window in use, in a launch
// mode, under a report type of the server settings.
struct cas_secondaire {
    const char* nom;
    bool flottante;  // the floating output window in use
    secondaire fenetre;
    lancement mode = lancement::toutes_fonctions;
    char type_rapport = 0;
    bool reduction = false;  // the window has a minimise box
};
void PrintTo(const cas_secondaire& c, std::ostream* os) { *os << c.nom; }
QString nom_de(const cas_secondaire& c) { return QString::fromLatin1(c.nom).replace(u' ', u'_').replace(u'-', u'_'); }
std::string nom_du_cas(const ::testing::TestParamInfo<cas_secondaire>& i) { return nom_de(i.param).toStdString(); }

class ParSecondaire : public SecondairesReelles, public ::testing::WithParamInterface<cas_secondaire> {
protected:
    ParSecondaire()
    {
        const cas_secondaire& c = GetParam();
        flottante = c.flottante;
        lancement_ = c.mode;
        type_rapport = c.type_rapport;
        echo = c.fenetre == secondaire::echo;
    }
};

// The secondary windows with no minimise box.
class SansReduction : public ParSecondaire {};
const cas_secondaire sans_reduction[] = {
    {"details window", false, secondaire::details},
    {"docked output window", false, secondaire::sortie},
    {"floating output window", true, secondaire::sortie},
    {"server documentation window", false, secondaire::documentation},
    {"self-learning window", false, secondaire::formation}};
// A window of ours, in front: Ctrl+Q quits the application.
class QuitterDepuisFenetre : public ParSecondaire {};
// The server's own windows, fixed in size: a minimise box only where they have one, and no
// maximise or full-screen box.
class BoitesServeur : public ParSecondaire {};
const cas_secondaire boites_serveur[] = {
    {"simple window of a report-only instance", false, secondaire::erreur_simple, lancement::aucun, 3},
    {"simple window over the main window", false, secondaire::erreur_simple, lancement::toutes_fonctions, 3},
    {"simple window over the server-only window", false, secondaire::erreur_simple, lancement::serveur_seul, 3},
    {"echo window", false, secondaire::echo, lancement::aucun},
    {"server-only window", false, secondaire::serveur_seul, lancement::serveur_seul, 0, true},
    {"server-only window under the error list", false, secondaire::serveur_seul_sous_historique, lancement::serveur_seul,
     0, true}};
// The boxes among those a window manager grants on request, offered to the window, each followed
// by a space: openbox grants a close box to every window with a title bar, and the windows of ours
// without one refuse its request.
std::string boites_accordees(const QString& actions)
{
    std::string r;
    for (const char* a : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                          "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_RESIZE"})
        if (actions.contains(QLatin1String(a)))
            r += std::string(a) + ' ';
    return r;
}

} // namespace

// The window offers no minimise box; asked to minimise all the same (by a task bar), it takes no
// other window of ours off screen: the main window and the output window, where it shows, stay.
TEST_P(SansReduction, OffersNoMinimiseAndHidesNoOtherWindow)
{
    const cas_secondaire& c = GetParam();
    const QString sortie = QString::number(affichage.attend_fenetre(titre_sortie));
    ASSERT_NE(sortie, QStringLiteral("0")) << "no output window";
    const QString w = ouvre(c.fenetre);
    ASSERT_FALSE(w.isEmpty() || w == QStringLiteral("0")) << "the " << c.nom << " did not open";
    ASSERT_TRUE(attend([&] { return xprop(w, QStringLiteral("_NET_WM_ALLOWED_ACTIONS")).contains(QLatin1String("_NET_WM_ACTION_MOVE")); }, 10000));
    const QString actions = xprop(w, QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
    EXPECT_FALSE(actions.contains(QLatin1String("MINIMIZE"))) << actions.toStdString();

    // The server settings page, which the documentation window is opened from, shows no output
    // window.
    const bool sortie_montree = sur_ecran(sortie);
    EXPECT_EQ(sortie_montree, c.fenetre != secondaire::documentation);
    xdo({QStringLiteral("windowminimize"), w});
    attend_gestionnaire();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(sur_ecran(principale)) << "minimising the " << c.nom << " hid the main window";
    EXPECT_FALSE(xprop(principale, QStringLiteral("_NET_WM_STATE")).contains(QLatin1String("HIDDEN")))
        << xprop(principale, QStringLiteral("_NET_WM_STATE")).toStdString();
    EXPECT_EQ(sur_ecran(sortie), sortie_montree) << "minimising the " << c.nom << " hid the output window";
    EXPECT_TRUE(sur_ecran(w)) << "the " << c.nom << " went off screen";
}

INSTANTIATE_TEST_SUITE_P(Xvfb, SansReduction, ::testing::ValuesIn(sans_reduction), nom_du_cas);

// The error history has a minimise box: minimised, it alone leaves the screen, the main window and
// the output window stay; the menu's "Error history" brings it back.
TEST_F(SecondairesReelles, ErrorHistoryMinimisesAloneAndComesBackFromTheMenu)
{
    const QString sortie = QString::number(affichage.attend_fenetre(titre_sortie));
    ASSERT_NE(sortie, QStringLiteral("0")) << "no output window";
    const QString historique = ouvre(secondaire::historique);
    ASSERT_FALSE(historique.isEmpty() || historique == QStringLiteral("0")) << "the error history did not open";
    ASSERT_TRUE(attend([&] { return xprop(historique, QStringLiteral("_NET_WM_ALLOWED_ACTIONS")).contains(QLatin1String("_NET_WM_ACTION_MOVE")); }, 10000));
    const QString actions = xprop(historique, QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
    EXPECT_TRUE(actions.contains(QLatin1String("MINIMIZE"))) << actions.toStdString();

    xdo({QStringLiteral("windowminimize"), historique});
    attend_gestionnaire();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(attend([&] { return !sur_ecran(historique); }, 10000)) << "the error history stayed on screen";
    EXPECT_TRUE(sur_ecran(principale)) << "minimising the error history hid the main window";
    EXPECT_FALSE(xprop(principale, QStringLiteral("_NET_WM_STATE")).contains(QLatin1String("HIDDEN")))
        << xprop(principale, QStringLiteral("_NET_WM_STATE")).toStdString();
    EXPECT_TRUE(sur_ecran(sortie)) << "minimising the error history hid the output window";

    commande(3, 3, "windowactivate");
    EXPECT_TRUE(attend([&] { return sur_ecran(historique); }, 10000)) << "the menu did not bring the error history back";
    EXPECT_TRUE(attend([&] { return xprop(historique, QStringLiteral("_NET_WM_STATE")).contains(QLatin1String("_NET_WM_STATE_ABOVE")); }, 10000))
        << "the error history is no longer kept on top";
}

TEST_P(QuitterDepuisFenetre, CtrlQInTheWindowInFrontQuitsTheApplication)
{
    const cas_secondaire& c = GetParam();
    const QString w = ouvre(c.fenetre);
    ASSERT_FALSE(w.isEmpty() || w == QStringLiteral("0")) << "the window did not open";
    // The process of the window: the instance started only to show a report is not the test's.
    const qint64 pid = xdo({QStringLiteral("getwindowpid"), w}).toLongLong();
    ASSERT_GT(pid, 0);
    xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    ASSERT_TRUE(touches(w, {QStringLiteral("ctrl+q")})) << "the " << c.nom << " did not take the keyboard";
    EXPECT_TRUE(attend([&] { return essais_fenetre::processus_fini(pid); }, 20000)) << "Ctrl+Q in the " << c.nom << " did not quit";
}

INSTANTIATE_TEST_SUITE_P(
    Xvfb, QuitterDepuisFenetre,
    ::testing::Values(
        sans_reduction[0], sans_reduction[1], sans_reduction[2], sans_reduction[3], sans_reduction[4],
        cas_secondaire{"error history", false, secondaire::historique}, boites_serveur[4],
        cas_secondaire{"error list over the server-only window", false, secondaire::historique_serveur_seul,
                       lancement::serveur_seul},
        boites_serveur[1], boites_serveur[2], boites_serveur[0],
        cas_secondaire{"error list of a report-only instance", false, secondaire::historique_rapport, lancement::aucun},
        boites_serveur[3]),
    nom_du_cas);

// What the window manager grants the window, and what the window asks of it, are the boxes the
// window has; asked to minimise all the same (by a task bar), a window without a minimise box
// stays and one with it leaves the screen, and no other window of ours leaves it.
TEST_P(BoitesServeur, OffersItsOwnBoxesOnlyAndAMinimiseHidesNoOtherWindow)
{
    const cas_secondaire& c = GetParam();
    const QString w = ouvre(c.fenetre);
    ASSERT_FALSE(w.isEmpty() || w == QStringLiteral("0")) << "the " << c.nom << " did not open";
    ASSERT_TRUE(attend([&] { return actions(w).contains(QLatin1String("_NET_WM_ACTION_MOVE")); }, 10000));
    const QString a = actions(w);
    EXPECT_EQ(boites_accordees(a), c.reduction ? "_NET_WM_ACTION_MINIMIZE " : "") << a.toStdString();
    EXPECT_EQ(fonctions(w), c.reduction ? essais_fenetre::fonction_minimiser : 0u);
    affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_boites_") + nom_de(c) + QStringLiteral(".png"));

    // The other windows of ours that the window manager shows.
    const qint64 pid = xdo({QStringLiteral("getwindowpid"), w}).toLongLong();
    QStringList autres;
    for (qulonglong f : pile()) {
        const QString id = QString::number(f);
        if (id != w && sur_ecran(id) && xdo({QStringLiteral("getwindowpid"), id}).toLongLong() == pid)
            autres << id;
    }
    xdo({QStringLiteral("windowminimize"), w});
    attend_gestionnaire();
    if (HasFatalFailure())
        return;
    if (c.reduction)
        EXPECT_TRUE(attend([&] { return !sur_ecran(w); }, 10000)) << "the " << c.nom << " stayed on screen";
    else
        EXPECT_TRUE(sur_ecran(w)) << "the " << c.nom << " went off screen";
    for (const QString& f : autres) {
        const QString titre = xprop(f, QStringLiteral("WM_NAME"));
        EXPECT_TRUE(sur_ecran(f)) << "minimising the " << c.nom << " hid " << titre.toStdString();
        EXPECT_FALSE(xprop(f, QStringLiteral("_NET_WM_STATE")).contains(QLatin1String("HIDDEN"))) << titre.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Xvfb, BoitesServeur, ::testing::ValuesIn(boites_serveur), nom_du_cas);

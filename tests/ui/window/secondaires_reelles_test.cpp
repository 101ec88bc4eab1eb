// The real program on a real X server with a window manager (openbox), driven as an operator
// drives it: the secondary windows serve Edit > Copy from their menu as Ctrl+C does (the
// clipboard read with xclip), the error history minimised alone comes back from the menu, and
// every window answers the application's Quit (Ctrl+Q) in front; so do the server's own windows
// in every launch mode (server only, an instance started only to show a failed run's report, the
// command-line echo and the launch-mode preview before any launch), and the modal windows over the
// main window (a question, the resolution list, the file dialogs).
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>

#include "fenetres_reelles.h"
#include "quorvane/tests/support/attente.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>

namespace {

using essais::attend;
using essais::sortie_de;
using essais_fenetre::lancement;
using essais_fenetre::secondaire;
using essais_fenetre::SecondairesReelles;
using essais_fenetre::titre_details;
using essais_fenetre::titre_sortie;

} // namespace

// The details window's "Data really coded", clicked and selected whole: Edit > Copy by a click on
// the menu then on its item, and by a click on the menu then Down and Return, copies it every
// time, as Ctrl+C does.
TEST_F(SecondairesReelles, DetailsWindowCopiesTheFocusedFieldFromItsMenuEveryTime)
{
    const QString details = ouvre_details();
    ASSERT_NE(details, QStringLiteral("0")) << "the details window did not open";
    const QString reel = QStringLiteral("5901234123457");
    // The window's inside: its copy bar across the top (as high as its font), then 177 pixels of
    // rows; "Data really coded" is the field 88 pixels below the bar's foot (10, 390 x 22).
    const int barre = cadre_client(details).height() - qRound(177 * echelle());
    ASSERT_GT(barre, 5) << "no copy bar";
    const auto selectionne = [&] {
        xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), details});
        clic(point_de(details, {200, 177 - 99}, Qt::BottomLeftCorner));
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
};
void PrintTo(const cas_secondaire& c, std::ostream* os) { *os << c.nom; }
QString nom_de(const cas_secondaire& c) { return QString::fromLatin1(c.nom).replace(u' ', u'_').replace(u'-', u'_'); }
std::string nom_du_cas(const ::testing::TestParamInfo<cas_secondaire>& i) { return nom_de(i.param).toStdString(); }

class ParSecondaire : public SecondairesReelles, public ::testing::WithParamInterface<cas_secondaire> {
protected:
    ParSecondaire() { regle_selon(GetParam()); }
};

// A window of ours, in front: Ctrl+Q quits the application.
class QuitterDepuisFenetre : public ParSecondaire {};

} // namespace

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
        cas_secondaire{"details window", false, secondaire::details},
        cas_secondaire{"docked output window", false, secondaire::sortie},
        cas_secondaire{"floating output window", true, secondaire::sortie},
        cas_secondaire{"server documentation window", false, secondaire::documentation},
        cas_secondaire{"self-learning window", false, secondaire::formation},
        cas_secondaire{"error history", false, secondaire::historique},
        cas_secondaire{"server-only window", false, secondaire::serveur_seul, lancement::serveur_seul},
        cas_secondaire{"error list over the server-only window", false, secondaire::historique_serveur_seul,
                       lancement::serveur_seul},
        cas_secondaire{"simple window over the main window", false, secondaire::erreur_simple, lancement::toutes_fonctions, 3},
        cas_secondaire{"simple window over the server-only window", false, secondaire::erreur_simple, lancement::serveur_seul, 3},
        cas_secondaire{"simple window of a report-only instance", false, secondaire::erreur_simple, lancement::aucun, 3},
        cas_secondaire{"error list of a report-only instance", false, secondaire::historique_rapport, lancement::aucun},
        cas_secondaire{"echo window", false, secondaire::echo, lancement::aucun},
        cas_secondaire{"launch-mode preview", false, secondaire::previsu_lancement, lancement::aucun},
        // The modal windows over the main window: dismissed as Escape does, then the quit.
        cas_secondaire{"dialog over the main window", false, secondaire::rapport_execution},
        cas_secondaire{"resolution list", false, secondaire::resolutions},
        cas_secondaire{"state save dialog", false, secondaire::enregistrement_etat},
        cas_secondaire{"state open dialog", false, secondaire::restauration_etat}),
    nom_du_cas);

// The real program on a real X server with a window manager (openbox): the two output windows of
// the create-one page share one place. The operator moves or resizes the window in use by its
// frame; shown again by any path (the switch to the other window, a page change, the main window
// restored, a new start), the output window's inside is exactly where and as large as the
// operator left it.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>

#include "quorvane/tests/support/attente.h"
#include "quorvane/tests/support/cas_nommes.h"
#include "programme_reel.h"

#include <gtest/gtest.h>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
QT_END_NAMESPACE

namespace {

using essais::attend;

const QString titre_locale = QStringLiteral("^  Data to print - Quorvane$");
const QString titre_globale = QStringLiteral("^  Data to print - Quorvane - floatting$");

// How the output window is shown again once the operator has moved or resized it.
// minimise_ailleurs: the main window minimised and restored, the hidden output window reported
// meanwhile at its frame's corner, as a loaded window manager may report it while it lets it go.
enum class suite { bascule, page, minimise, minimise_ailleurs, relance };

struct cas_sortie {
    const char* nom;
    bool flottante;     // the floating window is in use at start
    bool bascule_avant;  // the operator switches to the other window first
    QPoint deplacement;  // dragged by its title bar
    QPoint agrandi;      // resized by its bottom-right corner
    suite ensuite;
};
using essais::PrintTo;

class SortiesReelles : public essais_fenetre::ProgrammeReel, public ::testing::WithParamInterface<cas_sortie> {
protected:
    void SetUp() override
    {
        prepare_chronometre({"xdotool", "xprop", "xwininfo"}, "exit 0\n");
        if (IsSkipped() || HasFatalFailure())
            return;
        // The create-one page at start, without the welcome page, the window in use as the case says.
        ecrit_preferences(QByteArray("<acceuil_cb_ne_pas_afficher_au_demarrage>True</acceuil_cb_ne_pas_afficher_au_demarrage>"
                                     "<main_contenu>2</main_contenu><onglets_contenu>0,1,2</onglets_contenu><w_sortie_f>")
                          + (GetParam().flottante ? "True" : "False") + "</w_sortie_f>");
        if (HasFatalFailure())
            return;
        demarre();
    }

    // The program started; the launch ends by a click on the splash page (on the goal sentence of
    // the create-one page once the splash is gone); the output window in use shows.
    void demarre()
    {
        lance({200, 91});
        xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    }

    // The visible output window of that title, "" while none.
    QString visible(const QString& titre) const { return fenetres(titre).value(0).trimmed(); }
    QString attend_visible(const QString& titre) const
    {
        QString id;
        attend([&] { return !(id = visible(titre)).isEmpty(); }, 20000);
        return id;
    }

    // Presses the button at `de`, drags by `par` until the window's inside becomes `voulu`, and
    // releases there. The pointer goes on moving until the window manager has followed it; the
    // drag ends once the manager has handled the release: until then it holds the pointer, and
    // would take the next press itself, wherever it lands.
    bool glisse(const QString& fenetre, QPoint de, QPoint par, const QRect& voulu)
    {
        const QPoint mi = de + par / 2;
        const QPoint a = de + par;
        const auto va = [&](QPoint p) {
            xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
        };
        va(de);
        xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
        const bool suivi = attend([&] {
            va(mi);
            va(a);
            return cadre_client(fenetre) == voulu;
        }, 10000);
        xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
        return suivi && affichage.attend_gestionnaire() && attend([&] { return cadre_client(fenetre) == voulu; }, 10000);
    }

    // A click on the label of the "overall softwares floating window" box of the window in use.
    void bascule(const QString& fenetre) { clic(point_de(fenetre, {100, 130 - 63}, Qt::BottomLeftCorner)); }
};

TEST_P(SortiesReelles, TheOutputWindowComesBackWhereTheOperatorLeftIt)
{
    const cas_sortie& c = GetParam();
    const bool flottante = c.flottante != c.bascule_avant;  // the window the operator works in
    const QString titre = flottante ? titre_globale : titre_locale;
    const QString autre_titre = flottante ? titre_locale : titre_globale;
    QString sortie = attend_visible(c.flottante ? titre_globale : titre_locale);
    ASSERT_FALSE(sortie.isEmpty()) << "the output window in use did not show";
    // First shown beside the main window, tops level.
    ASSERT_TRUE(attend([&] { return cadre_client(sortie).top() == cadre_client(principale).top(); }, 10000))
        << cadre_client(sortie).top() << " beside " << cadre_client(principale).top();
    if (c.bascule_avant) {
        const QRect avant = cadre_client(sortie);
        bascule(sortie);
        sortie = attend_visible(titre);
        ASSERT_FALSE(sortie.isEmpty()) << "the first switch did not show the other window";
        ASSERT_TRUE(attend([&] { return visible(autre_titre).isEmpty(); }, 10000));
        EXPECT_TRUE(attend([&] { return cadre_client(sortie) == avant; }, 10000))
            << "switched to " << ::testing::PrintToString(cadre_client(sortie)) << " from "
            << ::testing::PrintToString(avant);
    }
    QRect laisse = cadre_client(sortie);
    const QList<int> b = bords(sortie);
    ASSERT_EQ(b.size(), 4) << "no frame extents";

    // Moved by its title bar, then resized by its bottom-right corner.
    if (!c.deplacement.isNull()) {
        const QRect voulu = laisse.translated(c.deplacement);
        ASSERT_TRUE(glisse(sortie, QPoint(laisse.left() + laisse.width() / 2, laisse.top() - b[2] / 2), c.deplacement, voulu))
            << "the title-bar drag left the window at " << ::testing::PrintToString(cadre_client(sortie));
        laisse = voulu;
    }
    if (!c.agrandi.isNull()) {
        const QRect voulu = laisse.adjusted(0, 0, c.agrandi.x(), c.agrandi.y());
        ASSERT_TRUE(glisse(sortie, QPoint(laisse.right(), laisse.bottom() + b[3] - 1), c.agrandi, voulu))
            << "the corner drag left the window at " << ::testing::PrintToString(cadre_client(sortie));
        laisse = voulu;
    }

    QString montree;  // the output window shown again
    switch (c.ensuite) {
    case suite::bascule:
        bascule(sortie);
        montree = attend_visible(autre_titre);
        ASSERT_FALSE(montree.isEmpty()) << "the switch did not show the other window";
        break;
    case suite::page:
        // The coding page hides the output window; the create-one page shows it again.
        commande(2, 0);
        ASSERT_TRUE(attend([&] { return visible(titre).isEmpty(); }, 20000)) << "the coding page kept the output window";
        commande(2, 2);
        montree = attend_visible(titre);
        break;
    case suite::minimise:
    case suite::minimise_ailleurs:
        xdo({QStringLiteral("windowminimize"), principale});
        // The manager iconifies the output window with the main window; minimised, the program
        // hides it, and the manager lets it go (takes its WM_STATE off). Restored before, the
        // manager would show it again before the program hides it.
        ASSERT_TRUE(attend([&] { return !xprop(sortie, QStringLiteral("WM_STATE")).contains(QLatin1String("window state")); }, 20000))
            << "minimising kept the output window";
        if (c.ensuite == suite::minimise_ailleurs)
            xdo({QStringLiteral("windowmove"), QStringLiteral("--sync"), sortie, QString::number(laisse.left() - b[0]),
                 QString::number(laisse.top() - b[2])});
        xdo({QStringLiteral("windowactivate"), principale});
        montree = attend_visible(titre);
        break;
    case suite::relance: {
        QProcess q;
        q.setProcessEnvironment(env);
        q.start(programme, {QStringLiteral("-q")});
        ASSERT_TRUE(q.waitForFinished(20000));
        ASSERT_TRUE(quorvane.waitForFinished(20000));
        demarre();
        if (HasFatalFailure())
            return;
        montree = attend_visible(titre);
        ASSERT_FALSE(montree.isEmpty()) << "the output window did not show after the new start";
        // The size is the operator's; the place is the first placement, beside the main window.
        const QRect m = cadre_client(principale);
        EXPECT_TRUE(attend([&] {
            const QRect r = cadre_client(montree);
            return r.size() == laisse.size() && r.top() == m.top();
        }, 10000)) << ::testing::PrintToString(cadre_client(montree)) << " beside the main window at "
                   << ::testing::PrintToString(m) << ", size left " << laisse.width() << 'x' << laisse.height();
        laisse = cadre_client(montree);
        // Then a page change brings it back at that place.
        commande(2, 0);
        ASSERT_TRUE(attend([&] { return visible(titre).isEmpty(); }, 20000)) << "the coding page kept the output window";
        commande(2, 2);
        montree = attend_visible(titre);
        break;
    }
    }
    ASSERT_FALSE(montree.isEmpty()) << "the output window did not show again";
    EXPECT_TRUE(attend([&] { return cadre_client(montree) == laisse; }, 10000))
        << "shown at " << ::testing::PrintToString(cadre_client(montree)) << ", left at "
        << ::testing::PrintToString(laisse);
}

const cas_sortie cas_sorties[] = {
    {"DockedResizedThenSwitched", false, false, {}, {-30, -26}, suite::bascule},
    {"FloatingMovedThenSwitched", true, false, {-60, 40}, {}, suite::bascule},
    {"SwitchedToFloatingResizedThenSwitchedBack", false, true, {}, {-30, -26}, suite::bascule},
    {"SwitchedToFloatingMovedThenSwitchedBack", false, true, {-60, 40}, {}, suite::bascule},
    {"SwitchedToDockedResizedThenSwitchedBack", true, true, {}, {-30, -26}, suite::bascule},
    {"SwitchedToDockedMovedThenSwitchedBack", true, true, {-60, 40}, {}, suite::bascule},
    {"SwitchedToFloatingMovedAndResizedThenPageChange", false, true, {-80, 30}, {24, 18}, suite::page},
    {"SwitchedToDockedMovedAndResizedThenPageChange", true, true, {-80, 30}, {24, 18}, suite::page},
    {"SwitchedToFloatingMovedThenMainWindowRestored", false, true, {-70, 20}, {-20, 10}, suite::minimise},
    {"SwitchedToDockedMovedThenMainWindowRestored", true, true, {-70, 20}, {-20, 10}, suite::minimise},
    {"FloatingMovedThenRestoredAfterBeingReportedAtItsFrameCorner", true, false, {-70, 20}, {}, suite::minimise_ailleurs},
    {"DockedMovedThenRestoredAfterBeingReportedAtItsFrameCorner", false, false, {-70, 20}, {}, suite::minimise_ailleurs},
    {"SwitchedToFloatingResizedThenNewStart", false, true, {}, {-30, -26}, suite::relance},
    {"SwitchedToDockedResizedThenNewStart", true, true, {}, {-30, -26}, suite::relance},
};

INSTANTIATE_TEST_SUITE_P(Cas, SortiesReelles, ::testing::ValuesIn(cas_sorties), essais::nom_du_cas());

} // namespace

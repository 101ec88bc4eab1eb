// The tab bar: model and events, selection and removal, layout vectors, painting probes of
// grab(), the slide after a removal and the mouse protocol with QTest.
#include "acces_onglets.h"
#include "appli_onglets.h"
#include "quorvane/ui/tabs/images_onglets.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace images_onglets;
using A = acces_onglets;

namespace {

const QColor magenta(255, 0, 255);

class Barre : public ::testing::Test {
protected:
    void SetUp() override { application(); }

    // A window holding a bar at (2, 2) of the given length along its tabs.
    CustomTabPanelTabs& cree(int facing = 0, int longueur = 636)
    {
        fenetre = std::make_unique<QWidget>();
        QPalette p = fenetre->palette();
        p.setColor(QPalette::Window, magenta);
        fenetre->setPalette(p);
        barre = new CustomTabPanelTabs(fenetre.get());
        barre->setFacing(facing);
        barre->move(2, 2);
        if (facing < 2)
            barre->resize(longueur, barre->height());
        else
            barre->resize(barre->width(), longueur);
        fenetre->resize(longueur + 40, longueur + 40);
        A::trame(*barre, [this] { ++trames; });
        return *barre;
    }

    void montre()
    {
        fenetre->move(100, 50);
        fenetre->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
        barre->grab();
    }

    CustomTab& onglet(int i) { return A::onglet(*barre, i); }
    QPoint corps(int i) { return QPoint(onglet(i).x() + 14, onglet(i).y() + 10); }
    QPoint croix(int i)
    {
        const LittleMiscButton* b = A::fermeture(onglet(i));
        return QPoint(onglet(i).x() + b->x + 6, onglet(i).y() + b->y + 6);
    }

    std::unique_ptr<QWidget> fenetre;
    CustomTabPanelTabs* barre = nullptr;
    int trames = 0;
};

QList<int> entiers(const QSignalSpy& s)
{
    QList<int> r;
    for (const auto& args : s)
        r.append(args.at(0).toInt());
    return r;
}

} // namespace

TEST_F(Barre, EmptyBarAnswersNeutrally)
{
    CustomTabPanelTabs& b = cree();
    QSignalSpy change(&b, &CustomTabPanelTabs::TabChanged);
    EXPECT_EQ(b.value(), -1);
    EXPECT_EQ(b.tabCount(), 0);
    EXPECT_EQ(b.caption(0), QString());
    EXPECT_FALSE(b.closeBox(0));
    EXPECT_TRUE(b.icon(0).isNull());
    EXPECT_FALSE(b.enabled(0));
    b.setValue(0);
    b.setValue(-5);
    b.setValue(-1);
    b.setCaption(0, QStringLiteral("x"));
    b.removeTab(0);
    EXPECT_EQ(change.count(), 0);
    EXPECT_EQ(b.value(), -1);
}

TEST_F(Barre, AppendingSelectsEachNewTab)
{
    CustomTabPanelTabs& b = cree();
    QStringList journal;
    QObject::connect(&b, &CustomTabPanelTabs::TabChanged, [&](int i) { journal << QStringLiteral("tab %1").arg(i); });
    b.appendTab(QStringLiteral("Welcome"));
    b.appendTab(QStringLiteral("Options"), true);
    b.appendTab(QStringLiteral("Create one"), QImage(), true);
    EXPECT_EQ(journal, QStringList({"tab 0", "tab 1", "tab 2"}));
    EXPECT_EQ(b.value(), 2);
    EXPECT_EQ(b.caption(1), QStringLiteral("Options"));
    EXPECT_TRUE(b.closeBox(1));
    EXPECT_FALSE(b.closeBox(0));
}

TEST_F(Barre, ValueWrapsAndSkipsDisabledTabs)
{
    CustomTabPanelTabs& b = cree();
    for (const char* c : {"A", "B", "C"})
        b.appendTab(QString::fromLatin1(c));
    QSignalSpy change(&b, &CustomTabPanelTabs::TabChanged);
    struct Cas {
        int depuis, demande, attendu;
        bool evenement;
    } const cas[] = {
        {1, 3, 0, true}, {1, -1, 2, true}, {1, 1, 1, false}, {0, 7, 0, true}, {2, 0, 0, true}, {0, -9, 2, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.depuis << " -> " << c.demande);
        b.setValue(c.depuis);
        change.clear();
        b.setValue(c.demande);
        EXPECT_EQ(b.value(), c.attendu);
        EXPECT_EQ(change.count(), c.evenement ? 1 : 0);
        if (c.evenement) {
            EXPECT_EQ(change.at(0).at(0).toInt(), c.attendu);
        }
    }
    b.setValue(0);
    b.setEnabled(1, false);
    EXPECT_FALSE(b.enabled(1));
    change.clear();
    b.setValue(1);
    EXPECT_EQ(b.value(), 0);
    EXPECT_EQ(change.count(), 0);
}

TEST_F(Barre, HandlerMaySetValueBack)
{
    CustomTabPanelTabs& b = cree();
    for (const char* c : {"A", "B", "C"})
        b.appendTab(QString::fromLatin1(c));
    // A host that refuses the switch puts the previous tab back from inside the handler.
    bool refuse = true;
    QObject::connect(&b, &CustomTabPanelTabs::TabChanged, [&](int i) {
        if (refuse && i == 0) {
            refuse = false;
            b.setValue(2);
        }
    });
    b.setValue(0);
    EXPECT_EQ(b.value(), 2);
}

TEST_F(Barre, RemovingFallsBackToThePreviouslyCurrentTab)
{
    CustomTabPanelTabs& b = cree();
    for (const char* c : {"A", "B", "C", "D"})
        b.appendTab(QString::fromLatin1(c), true);
    b.setValue(0);
    b.setValue(2);
    QSignalSpy retire(&b, &CustomTabPanelTabs::TabRemoved);
    QSignalSpy change(&b, &CustomTabPanelTabs::TabChanged);
    // The current tab 2 goes: tab 0, current before it, comes back (not a neighbour).
    b.removeTab(2);
    EXPECT_EQ(entiers(retire), QList<int>({2}));
    EXPECT_EQ(change.count(), 0);
    EXPECT_EQ(b.value(), 0);
    EXPECT_EQ(b.caption(2), QStringLiteral("D"));
    // A tab that is not current: the current one stays, renumbered.
    b.setValue(2);
    b.removeTab(0);
    EXPECT_EQ(b.value(), 1);
    EXPECT_EQ(b.caption(1), QStringLiteral("D"));
    for (int i = 0; i < b.tabCount(); ++i)
        EXPECT_EQ(onglet(i).index(), i);
}

TEST_F(Barre, LastTabRemovedLeavesNoPageIndexBehind)
{
    CustomTabPanelTabs& b = cree();
    b.appendTab(QStringLiteral("A"), true);
    int valeur_vue = 99;
    QObject::connect(&b, &CustomTabPanelTabs::TabRemoved, [&](int) { valeur_vue = b.value(); });
    b.removeTab(0);
    EXPECT_EQ(valeur_vue, -1);
    EXPECT_EQ(b.tabCount(), 0);
    // The bar goes on working.
    b.appendTab(QStringLiteral("B"));
    EXPECT_EQ(b.value(), 0);
}

TEST_F(Barre, CancelRemoveTabIsAskedOnlyForExistingTabs)
{
    CustomTabPanelTabs& b = cree();
    for (const char* c : {"A", "B", "C"})
        b.appendTab(QString::fromLatin1(c), true);
    QList<int> demandes;
    bool garde = true;
    b.setCancelRemoveTab([&](int i) {
        demandes << i;
        return garde;
    });
    QSignalSpy retire(&b, &CustomTabPanelTabs::TabRemoved);
    b.removeTab(7);
    b.removeTab(-1);
    EXPECT_TRUE(demandes.isEmpty());
    b.removeTab(1);
    EXPECT_EQ(demandes, QList<int>({1}));
    EXPECT_EQ(b.tabCount(), 3);
    EXPECT_EQ(retire.count(), 0);
    garde = false;
    b.removeTab(1);
    EXPECT_EQ(b.tabCount(), 2);
    EXPECT_EQ(entiers(retire), QList<int>({1}));
}

TEST_F(Barre, ThicknessFollowsTheFacing)
{
    const int epaisseur = tabBackground().height() + tabSeparator().height();
    CustomTabPanelTabs& b = cree(0, 300);
    b.resize(300, 80);
    EXPECT_EQ(b.height(), epaisseur);
    b.setFacing(2);
    b.resize(80, 300);
    EXPECT_EQ(b.width(), epaisseur);
    EXPECT_EQ(b.height(), 300);
    b.setFacing(1);
    b.resize(300, 80);
    EXPECT_EQ(b.height(), epaisseur);
}

TEST_F(Barre, TabsLieEndToEndOverlappingByTheRightEnd)
{
    // Widths 120, 100, 90 with a right end 10 wide: x 0, 110, 200 and the next at 280.
    CustomTabPanelTabs& b = cree(0, 636);
    for (const char* c : {"Transcribe a column", "Transcribe a file", "Create a file"})
        b.appendTab(QString::fromLatin1(c), true);
    const int largeurs[] = {120, 100, 90};
    for (int i = 0; i < 3; ++i) {
        onglet(i).setWidth(largeurs[i]);
        ASSERT_EQ(onglet(i).width(), largeurs[i]);
    }
    A::fixLocations(b);
    EXPECT_EQ(onglet(0).x(), 0);
    EXPECT_EQ(onglet(1).x(), 110);
    EXPECT_EQ(onglet(2).x(), 200);
    EXPECT_EQ(A::nextLoc(b), 280);
    // Vertical bars lay them out along y, across at the strip's width (facing 2) or 0 (3).
    for (int facing : {2, 3}) {
        CustomTabPanelTabs& v = cree(facing, 500);
        v.appendTab(QStringLiteral("Options"));
        v.appendTab(QStringLiteral("Create one"));
        EXPECT_EQ(onglet(1).y(), onglet(0).height() - 10);
        EXPECT_EQ(onglet(1).x(), facing == 2 ? tabSeparatorW().width() : 0);
    }
    CustomTabPanelTabs& s = cree(1, 500);
    s.appendTab(QStringLiteral("Options"));
    EXPECT_EQ(onglet(0).y(), tabSeparatorS().height());
}

TEST_F(Barre, ShortBarHidesTabsFromTheFirstThatDoesNotFit)
{
    CustomTabPanelTabs& b = cree(0, 300);
    for (int i = 0; i < 5; ++i)
        b.appendTab(QStringLiteral("Transcribe a file"), true);
    // The first tab current: the fitting rule alone decides what shows.
    b.setValue(0);
    const int o = onglet(0).width();
    b.grab();
    // Fits while its body (its right end aside) stays left of the button, 17 from the end.
    int premier_cache = -1;
    for (int i = 0; i < 5; ++i) {
        const bool tient = onglet(i).x() + onglet(i).width() - 10 <= 300 - 17;
        EXPECT_EQ(onglet(i).visible, tient) << i;
        if (!tient && premier_cache < 0)
            premier_cache = i;
    }
    ASSERT_GT(premier_cache, 0);
    EXPECT_EQ(A::hiddenIndex(b), premier_cache);
    for (int i = premier_cache; i < 5; ++i)
        EXPECT_FALSE(onglet(i).visible);
    EXPECT_TRUE(A::bouton(b).visible);
    // A hidden tab ignores the mouse.
    EXPECT_FALSE(onglet(4).mouseDown(onglet(4).x() + 20, 10));
    EXPECT_EQ(onglet(0).width(), o);
}

TEST_F(Barre, CurrentTabStaysInViewWhenOthersOverflow)
{
    // The main window's ten tab titles, in page order.
    const char* titres[] = {"Set coding", "Set options", "Create barcode", "Transcribe column", "Transcribe file",
                            "Create file", "Transcribe from another software", "Manually manage fonts",
                            "Automatically manage current font", "Version"};
    struct Cas {
        int longueur;
        int nombre;
    } const cas[] = {{636, 6}, {636, 7}, {636, 10}, {400, 6}, {300, 4}};
    for (const Cas& c : cas) {
        for (int courant = 0; courant < c.nombre; ++courant) {
            SCOPED_TRACE(QStringLiteral("%1 px, %2 tabs, tab %3 current").arg(c.longueur).arg(c.nombre).arg(courant).toStdString());
            CustomTabPanelTabs& b = cree(0, c.longueur);
            QSignalSpy changes(&b, &CustomTabPanelTabs::TabChanged);
            for (int i = 0; i < c.nombre; ++i)
                b.appendTab(QString::fromLatin1(titres[i]), true);
            if (courant != b.value())
                b.setValue(courant);
            for (int k = 0; k < 3; ++k)
                b.grab();
            ASSERT_EQ(b.value(), courant);
            // The current tab lies wholly in the bar, left of the overflow button.
            const CustomTab& t = onglet(courant);
            EXPECT_TRUE(t.visible);
            EXPECT_GE(t.x(), 0);
            EXPECT_LE(t.x() + t.width() - 10, c.longueur - 17);
            // The tabs shown keep their order, from the first one on, end to end.
            int fin = 0;
            bool trou = false;
            for (int i = 0; i < c.nombre; ++i) {
                if (!onglet(i).visible) {
                    trou = true;
                    continue;
                }
                EXPECT_TRUE(!trou || i == courant) << i;
                EXPECT_EQ(onglet(i).x(), fin) << i;
                fin = onglet(i).x() + onglet(i).width() - 10;
            }
            // A click on its body reaches it, not a hidden tab behind: nothing changes.
            montre();
            changes.clear();
            QTest::mouseClick(&b, Qt::LeftButton, {}, corps(courant));
            EXPECT_TRUE(changes.isEmpty());
            EXPECT_EQ(b.value(), courant);
        }
    }
}

TEST_F(Barre, NarrowerBarShrinksTheShownTabs)
{
    CustomTabPanelTabs& b = cree(0, 500);
    for (int i = 0; i < 5; ++i)
        b.appendTab(QStringLiteral("Transcribe a file"), true);
    b.setValue(0);
    const int o = onglet(0).width();
    b.grab();
    const int h = A::hiddenIndex(b);
    ASSERT_GE(h, 2);
    // Narrower by 100: the last tab shown, h - 1, ends past the bar; each shown tab gives up
    // a fifth of the overflow (all tabs count), rounded.
    b.resize(400, b.height());
    const CustomTab& fin = onglet(h - 1);
    const int supplement = static_cast<int>(std::lround((400.0 - (fin.x() + fin.width()) - 10) / 5));
    A::sizeChanged(b);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(onglet(i).width(), i <= h - 1 ? std::max(80, o + supplement) : o) << i;
    // Widening again brings them back, never past their optimum.
    b.resize(900, b.height());
    for (int k = 0; k < 6; ++k)
        b.grab();
    for (int i = 0; i < 5; ++i)
        EXPECT_LE(onglet(i).width(), o);
    EXPECT_EQ(onglet(0).width(), o);
}

TEST_F(Barre, ClearForgetsTheLayoutBookkeeping)
{
    CustomTabPanelTabs& b = cree(0, 300);
    for (int i = 0; i < 6; ++i)
        b.appendTab(QStringLiteral("Transcribe a file"), true);
    b.grab();
    ASSERT_GT(A::hiddenIndex(b), 0);
    b.clear();
    EXPECT_EQ(A::hiddenIndex(b), 0);
    EXPECT_EQ(A::nextLoc(b), 0);
    b.appendTab(QStringLiteral("A"), true);
    EXPECT_EQ(onglet(0).x(), 0);
    EXPECT_EQ(b.value(), 0);
}

TEST_F(Barre, StaleHiddenIndexStaysWithinTheTabs)
{
    // Painted with six tabs, then emptied down to one without any painting between.
    CustomTabPanelTabs& b = cree(0, 900);
    for (int i = 0; i < 6; ++i)
        b.appendTab(QStringLiteral("Options"), true);
    b.grab();
    ASSERT_EQ(A::hiddenIndex(b), 5);
    for (int i = 0; i < 5; ++i)
        b.removeTab(b.tabCount() - 1);
    EXPECT_EQ(b.tabCount(), 1);
    A::sizeChanged(b);
    EXPECT_EQ(onglet(0).x(), 0);
}

TEST_F(Barre, OverflowButtonPlacePerFacing)
{
    struct Cas {
        int facing;
    } const cas[] = {{0}, {1}, {2}, {3}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.facing);
        CustomTabPanelTabs& b = cree(c.facing, 400);
        b.appendTab(QStringLiteral("Options"), true);
        b.grab();
        const LittleMiscButton& bt = A::bouton(b);
        const int W = b.width();
        const int H = b.height();
        const QPoint attendu[] = {{W - 16, 2},
                                  {W - 16, H - bt.height() - 2},
                                  {W - 16, H - bt.height() - 1},
                                  {W - 17 - tabSeparatorW().width() - 1, H - bt.height() - 2}};
        EXPECT_EQ(QPoint(bt.x, bt.y), attendu[c.facing]);
        EXPECT_TRUE(bt.visible);
    }
}

TEST_F(Barre, PaintingProbes)
{
    CustomTabPanelTabs& b = cree(0, 400);
    montre();
    fenetre->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    // What the window shows on screen, in the bar's coordinates.
    const auto ecran = [this] {
        return fenetre->screen()->grabWindow(fenetre->winId()).toImage().copy(barre->geometry());
    };
    const int H = b.height();

    // Empty: the strip and its end lines only, no button.
    QImage vide = b.grab().toImage();
    EXPECT_EQ(QColor(vide.pixel(200, 2)), magenta);
    EXPECT_EQ(QColor(vide.pixel(400 - 10, 9)), magenta);
    EXPECT_EQ(QColor(vide.pixel(200, H - 1)), QColor(0xF1, 0xF1, 0xF1));
    EXPECT_EQ(QColor(vide.pixel(200, H - 4)), QColor(0x8E, 0x8E, 0x8E));
    EXPECT_EQ(QColor(vide.pixel(0, H - 2)), QColor(0xAA, 0xAA, 0xAA));
    EXPECT_EQ(QColor(vide.pixel(399, H - 2)), QColor(0xAA, 0xAA, 0xAA));
    EXPECT_FALSE(A::bouton(b).visible);

    b.appendTab(QStringLiteral("Options"), true);
    b.appendTab(QStringLiteral("Create one"), true);
    QImage actif;
    const int x0 = onglet(0).x() + onglet(0).width() / 2;
    const int x1 = onglet(1).x() + onglet(1).width() / 2;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (actif = ecran()).pixel(x1, H - 4) == QColor(0xF1, 0xF1, 0xF1).rgb(); }));
    // The button's oval at the far end, the tabs' bodies, the strip opened under the
    // selected tab only.
    EXPECT_EQ(QColor(actif.pixel(400 - 16 + 2, 2 + 7)), QColor(0xEE, 0xEE, 0xEE));
    EXPECT_EQ(QColor(actif.pixel(x0, H - 4)), QColor(0x8E, 0x8E, 0x8E));
    EXPECT_LT(qGreen(actif.pixel(x0, 3)), qGreen(actif.pixel(x1, 3)) - 30);
    EXPECT_EQ(QColor(actif.pixel(350, 12)), magenta);

    // Another window of the application becomes the active one: the screen shows the white
    // veil at 119/255 over everything.
    const auto voile = [](int c) { return (c * 136 + 255 * 119) / 255; };
    const auto voilee = [&](const QImage& i, const QPoint& p) {
        const QColor avant(actif.pixel(p));
        const QColor apres(i.pixel(p));
        return std::abs(apres.red() - voile(avant.red())) <= 2 && std::abs(apres.green() - voile(avant.green())) <= 2
            && std::abs(apres.blue() - voile(avant.blue())) <= 2;
    };
    const QPoint points[] = {QPoint(x0, 3), QPoint(x1, 3), QPoint(350, 12), QPoint(200, H - 1)};
    QWidget autre;
    autre.resize(120, 80);
    autre.move(700, 500);
    autre.show();
    autre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&autre));
    QImage inactif;
    ASSERT_TRUE(QTest::qWaitFor([&] { return voilee(inactif = ecran(), points[0]); })) << "no veil on screen";
    for (const QPoint& p : points)
        EXPECT_TRUE(voilee(inactif, p)) << p.x() << "," << p.y();
    // Without tabs there is no veil, inactive or not.
    b.clear();
    EXPECT_EQ(QColor(b.grab().toImage().pixel(200, 2)), magenta);
    b.appendTab(QStringLiteral("Options"), true);
    b.appendTab(QStringLiteral("Create one"), true);

    // Active again: the veil goes; a disabled bar wears it all the same.
    autre.hide();
    fenetre->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !voilee(ecran(), points[0]); }));
    b.setEnabled(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return voilee(ecran(), points[1]); }));
    EXPECT_EQ(b.grab().toImage().pixel(x1, 3), inactif.pixel(x1, 3));
}

TEST_F(Barre, SlideAfterRemovalTakesSevenFrames)
{
    CustomTabPanelTabs& b = cree(0, 900);
    for (int i = 0; i < 4; ++i)
        b.appendTab(QStringLiteral("Transcribe a file"), true);
    QList<int> positions;
    int suivi = 1;
    A::trame(b, [&] { positions << onglet(suivi).x(); });
    const int depart = onglet(2).x();
    const int cible = onglet(0).x() + onglet(0).width() - 10;
    b.removeTab(1);
    const int pas = (depart - cible) / 7;
    ASSERT_EQ(positions.size(), 7);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(positions[k], depart - (k + 1) * pas);
    EXPECT_EQ(onglet(1).x(), cible);

    // Removing the last tab does not slide; removing the first slides the others to 0.
    positions.clear();
    b.removeTab(b.tabCount() - 1);
    EXPECT_TRUE(positions.isEmpty());
    suivi = 0;
    b.removeTab(0);
    EXPECT_EQ(positions.size(), 7);
    EXPECT_EQ(onglet(0).x(), 0);
}

TEST_F(Barre, ClickSelectsOnReleaseInsideTheTab)
{
    CustomTabPanelTabs& b = cree();
    for (const char* c : {"Welcome", "Options", "Create one"})
        b.appendTab(QString::fromLatin1(c), true);
    montre();
    QSignalSpy change(&b, &CustomTabPanelTabs::TabChanged);
    QTest::mouseClick(&b, Qt::LeftButton, {}, corps(0));
    EXPECT_EQ(entiers(change), QList<int>({0}));
    EXPECT_EQ(b.value(), 0);
    // On the current tab: nothing.
    QTest::mouseClick(&b, Qt::LeftButton, {}, corps(0));
    EXPECT_EQ(change.count(), 1);
    // Pressed on one tab, released on another: nothing.
    QTest::mousePress(&b, Qt::LeftButton, {}, corps(1));
    QTest::mouseMove(&b, corps(2));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, corps(2));
    EXPECT_EQ(change.count(), 1);
    EXPECT_EQ(b.value(), 0);
}

TEST_F(Barre, CloseBoxClosesOnReleaseOverIt)
{
    CustomTabPanelTabs& b = cree();
    for (const char* c : {"Welcome", "Options", "Create one"})
        b.appendTab(QString::fromLatin1(c), true);
    montre();
    QSignalSpy retire(&b, &CustomTabPanelTabs::TabRemoved);
    QSignalSpy change(&b, &CustomTabPanelTabs::TabChanged);
    // Pressed on the box, released away from it: neither closed nor selected.
    QTest::mousePress(&b, Qt::LeftButton, {}, croix(1));
    QTest::mouseMove(&b, croix(1) + QPoint(0, 40));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, croix(1) + QPoint(0, 40));
    EXPECT_EQ(retire.count(), 0);
    EXPECT_EQ(change.count(), 0);
    EXPECT_EQ(b.tabCount(), 3);
    QTest::mouseClick(&b, Qt::LeftButton, {}, croix(1));
    EXPECT_EQ(entiers(retire), QList<int>({1}));
    EXPECT_EQ(change.count(), 0);
    EXPECT_EQ(b.caption(1), QStringLiteral("Create one"));
    // The pressed tab's reference is gone with it.
    EXPECT_FALSE(A::a_onglet_actif(b));
}

TEST_F(Barre, CloseBoxClosesWithoutAnyHoverEvent)
{
    CustomTabPanelTabs& b = cree();
    b.appendTab(QStringLiteral("Welcome"), true);
    b.appendTab(QStringLiteral("Options"), true);
    b.grab();
    // Press and release straight on the box, no move event at all.
    const QPoint p = croix(0);
    QMouseEvent appui(QEvent::MouseButtonPress, p, b.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent relache(QEvent::MouseButtonRelease, p, b.mapToGlobal(p), Qt::LeftButton, Qt::NoButton, {});
    QSignalSpy retire(&b, &CustomTabPanelTabs::TabRemoved);
    QApplication::sendEvent(&b, &appui);
    QApplication::sendEvent(&b, &relache);
    EXPECT_EQ(entiers(retire), QList<int>({0}));
    EXPECT_EQ(b.caption(0), QStringLiteral("Options"));
}

TEST_F(Barre, DisabledBarRefusesThePress)
{
    CustomTabPanelTabs& b = cree();
    b.appendTab(QStringLiteral("Welcome"), true);
    b.appendTab(QStringLiteral("Options"), true);
    montre();
    b.setEnabled(false);
    QSignalSpy change(&b, &CustomTabPanelTabs::TabChanged);
    QSignalSpy retire(&b, &CustomTabPanelTabs::TabRemoved);
    QTest::mouseClick(&b, Qt::LeftButton, {}, corps(0));
    QTest::mouseClick(&b, Qt::LeftButton, {}, croix(1));
    EXPECT_EQ(change.count(), 0);
    EXPECT_EQ(retire.count(), 0);
    EXPECT_EQ(b.tabCount(), 2);
}

TEST_F(Barre, OverflowPressAsksForTheMenuAtTheFarEnd)
{
    CustomTabPanelTabs& b = cree(0, 300);
    for (int i = 0; i < 5; ++i)
        b.appendTab(QStringLiteral("Transcribe a file"), true);
    montre();
    QSignalSpy menu(&b, &CustomTabPanelTabs::MenuCustomTabQuorvane);
    const LittleMiscButton& bt = A::bouton(b);
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(bt.x + 7, bt.y + 7));
    ASSERT_EQ(menu.count(), 1);
    // The bar's far end and the button's top, on the screen.
    const QPoint attendu = fenetre->mapToGlobal(QPoint(2 + 300, 2 + bt.y));
    EXPECT_EQ(menu.at(0).at(0).toInt(), attendu.x());
    EXPECT_EQ(menu.at(0).at(1).toInt(), attendu.y());
    EXPECT_TRUE(A::enfonce(bt));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(bt.x + 7, bt.y + 7));
    EXPECT_FALSE(A::enfonce(bt));
    EXPECT_EQ(b.tabCount(), 5);
}

TEST_F(Barre, OverflowButtonUnpressedAfterAModalMenuTookTheRelease)
{
    CustomTabPanelTabs& b = cree(0, 300);
    b.appendTab(QStringLiteral("Welcome"), true);
    montre();
    QWidget menu;
    menu.resize(50, 50);
    menu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // The host's menu ends with the release, which never reaches the bar.
    QObject::connect(&b, &CustomTabPanelTabs::MenuCustomTabQuorvane,
                     [&](int, int) { QTest::mouseRelease(&menu, Qt::LeftButton, {}, QPoint(5, 5)); });
    const LittleMiscButton& bt = A::bouton(b);
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(bt.x + 7, bt.y + 7));
    EXPECT_FALSE(A::enfonce(bt));
}

TEST_F(Barre, HoverOverCloseBoxFollowsThePointer)
{
    CustomTabPanelTabs& b = cree();
    b.appendTab(QStringLiteral("Welcome"), true);
    b.appendTab(QStringLiteral("Options"), true);
    montre();
    const LittleMiscButton& boite = *A::fermeture(onglet(0));
    QTest::mouseMove(&b, croix(0));
    EXPECT_TRUE(A::survole(boite));
    QTest::mouseMove(&b, corps(1));
    EXPECT_FALSE(A::survole(boite));
    QTest::mouseMove(&b, croix(0));
    ASSERT_TRUE(A::survole(boite));
    QEvent sortie(QEvent::Leave);
    QApplication::sendEvent(&b, &sortie);
    EXPECT_FALSE(A::survole(boite));
}

TEST_F(Barre, OpenIsRaisedOnceWhenFirstShown)
{
    CustomTabPanelTabs& b = cree();
    QSignalSpy ouvert(&b, &CustomTabPanelTabs::Open);
    montre();
    EXPECT_EQ(ouvert.count(), 1);
    b.hide();
    b.show();
    EXPECT_EQ(ouvert.count(), 1);
}

TEST_F(Barre, HandlersMayEmptyTheBarDuringARelease)
{
    // A host that empties the bar when a tab is chosen, and one that closes the chosen tab.
    for (int cas = 0; cas < 2; ++cas) {
        SCOPED_TRACE(cas);
        CustomTabPanelTabs& b = cree();
        for (const char* c : {"Welcome", "Options", "Create one"})
            b.appendTab(QString::fromLatin1(c), true);
        montre();
        QObject::connect(&b, &CustomTabPanelTabs::TabChanged, [&b, cas](int i) {
            if (cas == 0)
                b.clear();
            else
                b.removeTab(i);
        });
        QTest::mouseClick(&b, Qt::LeftButton, {}, corps(0));
        EXPECT_EQ(b.tabCount(), cas == 0 ? 0 : 2);
        EXPECT_FALSE(A::a_onglet_actif(b));
        // Later presses find nothing stale.
        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(20, 10));
        QTest::mouseMove(&b, QPoint(60, 10));
        b.grab();
    }
}

TEST_F(Barre, ShownCloseBoxesStayClearOfTheOverflowButtonAndFittingSettles)
{
    const char* legendes[] = {"Welcome", "Choose a coding", "Options", "Create one", "Transcribe a column",
                              "Transcribe a file", "Create a file", "Fonts"};
    for (int W = 260; W <= 980; W += 45) {
        SCOPED_TRACE(W);
        CustomTabPanelTabs& b = cree(0, W);
        for (const char* c : legendes)
            b.appendTab(QString::fromLatin1(c), true);
        b.setValue(3);
        b.grab();
        b.grab();
        QList<bool> avant;
        for (int i = 0; i < b.tabCount(); ++i)
            avant << onglet(i).visible;
        b.grab();
        for (int i = 0; i < b.tabCount(); ++i) {
            EXPECT_EQ(onglet(i).visible, avant[i]) << i;
            if (!onglet(i).visible)
                continue;
            const LittleMiscButton* boite = A::fermeture(onglet(i));
            EXPECT_LE(onglet(i).x() + boite->x + boite->width(), W - 17) << i;
        }
        EXPECT_TRUE(onglet(0).visible);
    }
}

TEST_F(Barre, FullBarKeepsEveryShownCloseBoxApartFromTheOverflowButton)
{
    // The main window's captions, on every bar length and each facing whose close boxes lie at
    // the far end of their tabs: a press on a shown close box must never land on the overflow
    // button, whose hit area counts both its edges.
    const char* legendes[] = {"Set coding", "Set options", "Create barcode", "Transcribe column", "Create file",
                              "Transcribe file", "Transcribe from another software"};
    QStringList fautes;
    for (int facing : {0, 1, 2}) {
        for (int L = 300; L <= 900; ++L) {
            CustomTabPanelTabs& b = cree(facing, L);
            for (const char* c : legendes)
                b.appendTab(QString::fromLatin1(c), true);
            b.grab();
            b.grab();
            const LittleMiscButton& bt = A::bouton(b);
            for (int i = 0; i < b.tabCount(); ++i) {
                if (!onglet(i).visible)
                    continue;
                const LittleMiscButton* boite = A::fermeture(onglet(i));
                const int fin = facing < 2 ? onglet(i).x() + boite->x + boite->width()
                                           : onglet(i).y() + boite->y + boite->height();
                const int debut_bouton = facing < 2 ? bt.x : bt.y;
                if (fin >= debut_bouton)
                    fautes << QStringLiteral("facing %1, length %2, tab %3: close box to %4, button from %5")
                                  .arg(facing)
                                  .arg(L)
                                  .arg(i)
                                  .arg(fin)
                                  .arg(debut_bouton);
            }
        }
    }
    EXPECT_TRUE(fautes.isEmpty()) << fautes.size() << " overlaps:\n" << fautes.join(u'\n').toStdString();
}

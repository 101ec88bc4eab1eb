// One tab: optimum and requested lengths with the project's font metrics, rebuilds, hit
// edges, close box places, the mouse protocol and the shades of its looks.
#include "acces_onglets.h"
#include "appli_onglets.h"
#include "polices_onglets.h"
#include "quorvane/ui/tabs/images_onglets.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace images_onglets;
using A = acces_onglets;

namespace {

class Onglet : public ::testing::Test {
protected:
    void SetUp() override { application(); }
};

// The caption's width measured independently: DejaVu Sans, 12 pixels, bold, truncated.
int largeur(const QString& s)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    f.setBold(true);
    return static_cast<int>(std::trunc(QFontMetricsF(f).horizontalAdvance(s)));
}

// The tab painted alone into a transparent picture of its own size.
QImage peint(CustomTab& t, bool selected)
{
    t.setX(0);
    t.setY(0);
    QImage cible(t.width(), t.height() + 8, QImage::Format_ARGB32_Premultiplied);
    cible.fill(Qt::transparent);
    QPainter g(&cible);
    t.paint(g, selected);
    return cible;
}

} // namespace

TEST_F(Onglet, CaptionFontsAreDejaVuAtPixelSizes)
{
    const QFontInfo h(police_legende_horizontale());
    EXPECT_EQ(h.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(h.pixelSize(), 12);
    EXPECT_TRUE(h.bold());
    const QFontInfo v(police_legende_verticale());
    EXPECT_EQ(v.pixelSize(), 11);
    EXPECT_FALSE(v.bold());
}

TEST_F(Onglet, OptimumLength)
{
    // Ends 10 + 10, 7 before the close box, 1 after the caption; a close box adds its 12,
    // an icon 16 whatever its width.
    ASSERT_EQ(leftTabOutline().width(), 10);
    ASSERT_EQ(rightTabOutline().width(), 10);
    ASSERT_EQ(closeBoxData().width(), 12);
    struct Cas {
        const char* caption;
        QSize icone;
        bool boite;
        int sans_texte;
    } const cas[] = {
        {"", {}, false, 28},
        {"", {}, true, 40},
        {"", {20, 10}, false, 44},
        {"", {10, 10}, true, 56},
        {"Options", {}, false, 28},
        {"Create one", {}, true, 40},
        {"Transcribe a file", {16, 16}, true, 56},
        {"WWWW iiii", {}, false, 28},
    };
    for (const auto& c : cas) {
        const QString texte = QString::fromLatin1(c.caption);
        SCOPED_TRACE(c.caption);
        const QImage icone = c.icone.isEmpty() ? QImage() : uni(c.icone.width(), c.icone.height(), Qt::red);
        for (int facing = 0; facing < 4; ++facing) {
            CustomTab t(texte, icone, c.boite, facing);
            const int attendu = c.sans_texte + largeur(texte);
            EXPECT_EQ(A::optimumSize(t), attendu) << "facing " << facing;
            // Built at its optimum along its long axis, as thick as the background.
            const int longueur = facing < 2 ? t.width() : t.height();
            const int epaisseur = facing < 2 ? t.height() : t.width();
            EXPECT_EQ(longueur, attendu);
            EXPECT_EQ(epaisseur, tabBackground().height());
        }
    }
}

TEST_F(Onglet, LargeIconIsFittedIntoSixteen)
{
    CustomTab t(QStringLiteral("A"), uni(20, 10, Qt::red), false, 0);
    EXPECT_EQ(t.icon().size(), QSize(16, 16));
    CustomTab u(QStringLiteral("A"), uni(16, 16, Qt::red), false, 0);
    EXPECT_EQ(u.icon().size(), QSize(16, 16));
    CustomTab v(QStringLiteral("A"), uni(10, 12, Qt::red), false, 0);
    EXPECT_EQ(v.icon().size(), QSize(10, 12));
}

TEST_F(Onglet, RequestedLengthHeldBetweenEightyAndOptimum)
{
    CustomTab t(QStringLiteral("Transcribe a column"), true, 0);
    const int o = t.width();
    ASSERT_GT(o, 110);
    struct Cas {
        int demande, attendu;
    } const cas[] = {{50, 80}, {100, 100}, {o - 1, o - 1}, {o + 80, o}, {0, o}, {-4, o}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.demande);
        A::buildTab(t, c.demande, false);
        EXPECT_EQ(t.width(), c.attendu);
    }
    // Below 80 at its optimum: no request keeps it, any request gives 80.
    CustomTab court(QString(), false, 0);
    EXPECT_EQ(court.width(), 28);
    A::buildTab(court, 0, false);
    EXPECT_EQ(court.width(), 28);
    A::buildTab(court, 10, false);
    EXPECT_EQ(court.width(), 80);
    // Vertical tabs take the request along their height.
    CustomTab v(QStringLiteral("Transcribe a column"), true, 2);
    v.setHeight(100);
    EXPECT_EQ(v.height(), 100);
    EXPECT_EQ(v.width(), tabBackground().height());
}

TEST_F(Onglet, SameRequestRebuildsOnce)
{
    CustomTab t(QStringLiteral("Transcribe a column"), true, 0);
    const int n = A::constructions(t);
    t.setWidth(100);
    t.setWidth(100);
    EXPECT_EQ(A::constructions(t), n + 1);
    A::buildTab(t, 100, false);
    EXPECT_EQ(A::constructions(t), n + 1);
    A::buildTab(t, 100, true);
    EXPECT_EQ(A::constructions(t), n + 2);
}

TEST_F(Onglet, CaptionComparedExactly)
{
    CustomTab t(QStringLiteral("options"), false, 0);
    const int n = A::constructions(t);
    t.setCaption(QStringLiteral("options"));
    EXPECT_EQ(A::constructions(t), n);
    // Corrected only in case: stored and drawn anew.
    t.setCaption(QStringLiteral("Options"));
    EXPECT_EQ(t.caption(), QStringLiteral("Options"));
    EXPECT_EQ(A::constructions(t), n + 1);
}

TEST_F(Onglet, CloseBoxSetterAndPlaces)
{
    CustomTab t(QStringLiteral("Options"), false, 0);
    const int sans = t.width();
    const int n = A::constructions(t);
    t.setCloseBox(false);
    EXPECT_EQ(A::constructions(t), n);
    t.setCloseBox(true);
    EXPECT_TRUE(t.closeBox());
    EXPECT_EQ(t.width(), sans + closeBoxData().width());
    // Horizontal: before the right end, centred across (21 - 12) / 2 + 1 truncated.
    LittleMiscButton* b = A::fermeture(t);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, t.width() - 10 - 12);
    EXPECT_EQ(b->y, 5);
    t.setCloseBox(false);
    EXPECT_EQ(A::fermeture(t), nullptr);
    EXPECT_EQ(t.width(), sans);

    // Vertical tabs 21 thick: upright close box at x 4 (facing 2) or 5 (facing 3), at the far
    // end for facing 2 and the near end for facing 3.
    CustomTab e(QStringLiteral("Options"), true, 2);
    EXPECT_EQ(A::fermeture(e)->x, 4);
    EXPECT_EQ(A::fermeture(e)->y, e.height() - 10 - 12);
    CustomTab w(QStringLiteral("Options"), true, 3);
    EXPECT_EQ(A::fermeture(w)->x, 5);
    EXPECT_EQ(A::fermeture(w)->y, 10);
}

TEST_F(Onglet, HitIncludesTheEdgePlusOne)
{
    CustomTab t(QStringLiteral("Options"), false, 0);
    t.setX(30);
    t.setY(4);
    const int d = 30 + t.width();
    const int b = 4 + t.height();
    EXPECT_TRUE(A::hit(t, 30, 4));
    EXPECT_TRUE(A::hit(t, d, b));
    EXPECT_FALSE(A::hit(t, d + 1, 10));
    EXPECT_FALSE(A::hit(t, 40, b + 1));
    EXPECT_FALSE(A::hit(t, 29, 10));
    t.visible = false;
    EXPECT_FALSE(A::hit(t, 40, 10));
    t.visible = true;
    t.enabled = false;
    EXPECT_FALSE(A::hit(t, 40, 10));
}

TEST_F(Onglet, HiddenOrDisabledTabTakesNoPress)
{
    for (int cas = 0; cas < 2; ++cas) {
        CustomTab t(QStringLiteral("Options"), true, 0);
        (cas == 0 ? t.visible : t.enabled) = false;
        const LittleMiscButton* b = A::fermeture(t);
        // Neither on the body nor on the close box.
        EXPECT_FALSE(t.mouseDown(20, 10));
        EXPECT_FALSE(t.mouseDown(b->x + 6, b->y + 6));
        EXPECT_FALSE(t.isClosing());
        EXPECT_FALSE(t.mouseDrag(20, 10));
        EXPECT_FALSE(t.mouseMove(b->x + 6, b->y + 6));
    }
}

TEST_F(Onglet, CloseBoxPressDecidedAtRelease)
{
    CustomTab t(QStringLiteral("Options"), true, 0);
    t.setX(50);
    const LittleMiscButton* b = A::fermeture(t);
    const int cx = 50 + b->x + 6;
    const int cy = b->y + 6;
    // No move at all between press and release: the release on the box closes.
    EXPECT_TRUE(t.mouseDown(cx, cy));
    EXPECT_TRUE(t.isClosing());
    EXPECT_TRUE(t.mouseUp(cx, cy));
    EXPECT_FALSE(t.isClosing());

    // Dragged off: unpressed at once, and the release does not close.
    EXPECT_TRUE(t.mouseDown(cx, cy));
    t.mouseDrag(cx, cy);
    EXPECT_TRUE(t.mouseDrag(cx + 40, cy));
    EXPECT_FALSE(acces_onglets::enfonce(*b));
    EXPECT_FALSE(t.mouseUp(cx + 40, cy));

    // Back over the box before the release: it closes.
    EXPECT_TRUE(t.mouseDown(cx, cy));
    t.mouseDrag(cx + 40, cy);
    t.mouseDrag(cx, cy);
    EXPECT_TRUE(t.mouseUp(cx, cy));
}

TEST_F(Onglet, BodyPressShowsFromTheFirstDrag)
{
    CustomTab t(QStringLiteral("Options"), true, 0);
    EXPECT_TRUE(t.mouseDown(15, 10));
    EXPECT_FALSE(t.isClosing());
    EXPECT_FALSE(A::mouseHit(t));
    EXPECT_TRUE(t.mouseDrag(16, 10));
    EXPECT_TRUE(A::mouseHit(t));
    EXPECT_FALSE(t.mouseDrag(17, 10));
    EXPECT_TRUE(t.mouseDrag(t.width() + 30, 10));
    // Released off the tab: nothing.
    EXPECT_FALSE(t.mouseUp(t.width() + 30, 10));
    EXPECT_FALSE(A::mouseHit(t));
    EXPECT_TRUE(t.mouseDown(15, 10));
    EXPECT_TRUE(t.mouseUp(15, 10));
    // Without close box the release is the hit test.
    CustomTab s(QStringLiteral("Options"), false, 0);
    EXPECT_TRUE(s.mouseDown(5, 5));
    EXPECT_TRUE(s.mouseUp(s.width(), 5));
    EXPECT_FALSE(s.mouseUp(s.width() + 1, 5));
}

TEST_F(Onglet, ShadesOfEachLook)
{
    CustomTab t(QStringLiteral("Options"), false, 0);
    const QPoint p(t.width() / 2, 2);
    const auto gris = [&](bool selected) { return qGreen(peint(t, selected).pixel(p)); };
    const int choisi = gris(true);
    const int autre = gris(false);
    t.mouseDown(p.x(), p.y());
    t.mouseDrag(p.x(), p.y());
    const int appuye = gris(false);
    t.mouseUp(p.x(), p.y());
    t.enabled = false;
    const int inactif_choisi = gris(true);
    const int inactif_autre = gris(false);
    // Laid at 119/255: grey 0x88 for others, black while pressed, white when disabled.
    const auto pose = [](int fond, int c) { return (fond * 136 + c * 119) / 255; };
    EXPECT_NEAR(autre, pose(choisi, 0x88), 2);
    EXPECT_NEAR(appuye, pose(choisi, 0), 2);
    EXPECT_NEAR(inactif_choisi, pose(choisi, 0xFF), 2);
    EXPECT_NEAR(inactif_autre, pose(pose(choisi, 0x88), 0xFF), 2);
}

TEST_F(Onglet, OutlineCutsTheEnds)
{
    for (int facing = 0; facing < 4; ++facing) {
        SCOPED_TRACE(facing);
        CustomTab t(QStringLiteral("Options"), true, facing);
        const QImage i = peint(t, false);
        const int l = t.width();
        const int h = t.height();
        EXPECT_EQ(qAlpha(i.pixel(l / 2, h / 2)), 255);
        // The outer corners are cut: top for facing 0, bottom for 1, right for 2, left for 3.
        const QPoint coins[4][2] = {{{0, 0}, {l - 1, 0}},
                                    {{0, h - 1}, {l - 1, h - 1}},
                                    {{l - 1, 0}, {l - 1, h - 1}},
                                    {{0, 0}, {0, h - 1}}};
        for (const QPoint& c : coins[facing])
            EXPECT_EQ(qAlpha(i.pixel(c)), 0) << c.x() << "," << c.y();
    }
}

TEST_F(Onglet, CaptionShortenedWithinItsArea)
{
    const QString texte = QStringLiteral("Transcribe a column");
    CustomTab t(texte, true, 0);
    // Dark caption pixels stop before the close box at any length.
    for (int l : {t.width(), 90}) {
        t.setWidth(l);
        const QImage& d = A::tabData(t);
        const int fin_zone = l - (10 + 7 + 12 + 10) + 13;
        int dernier_sombre = -1;
        for (int x = 0; x < d.width(); ++x)
            for (int y = 3; y < d.height() - 2; ++y)
                if (qGray(d.pixel(x, y)) < 100)
                    dernier_sombre = std::max(dernier_sombre, x);
        EXPECT_GT(dernier_sombre, 20);
        EXPECT_LE(dernier_sombre, fin_zone);
    }
}

TEST_F(Onglet, VerticalCaptionIsTurned)
{
    // Facing 2 reads downward: the caption's first letters lie near the top; facing 3 reads
    // upward: near the bottom.
    for (int facing : {2, 3}) {
        SCOPED_TRACE(facing);
        CustomTab t(QStringLiteral("Options"), false, facing);
        const QImage& d = A::tabData(t);
        ASSERT_EQ(d.size(), QSize(tabBackground().height(), t.height()));
        int premier = d.height(), dernier = -1;
        for (int y = 0; y < d.height(); ++y)
            for (int x = 0; x < d.width(); ++x)
                if (qAlpha(d.pixel(x, y)) == 255 && qGray(d.pixel(x, y)) < 100) {
                    premier = std::min(premier, y);
                    dernier = std::max(dernier, y);
                }
        ASSERT_GE(dernier, 0);
        if (facing == 2)
            EXPECT_LE(premier, 10 + 3 + 2);
        else
            EXPECT_GE(dernier, t.height() - (10 + 3 + 2) - 3);
    }
}

TEST_F(Onglet, IconSitsAfterTheLeftEndCentredAcross)
{
    // A 10 x 9 icon on a tab 21 thick: at x 10 (the left end's length), y (21 - 9) / 2 + 1.
    ASSERT_EQ(tabBackground().height(), 21);
    CustomTab t(QString(), uni(10, 9, QColor(0xFF, 0, 0)), false, 0);
    const QImage& d = A::tabData(t);
    const auto rouge = [&](int x, int y) { return QColor(d.pixel(x, y)) == QColor(0xFF, 0, 0); };
    EXPECT_TRUE(rouge(10, 7));
    EXPECT_TRUE(rouge(19, 15));
    EXPECT_FALSE(rouge(9, 10));
    EXPECT_FALSE(rouge(20, 10));
    EXPECT_FALSE(rouge(14, 6));
    EXPECT_FALSE(rouge(14, 16));
}

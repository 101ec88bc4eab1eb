// The tab bar's pictures: every name loads, masks become alpha, the sizes keep the relations
// the bar relies on, the tab-end images and scaleToFit.
#include "appli_onglets.h"
#include "quorvane/ui/tabs/images_onglets.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace images_onglets;

namespace {

class Images : public ::testing::Test {
protected:
    void SetUp() override { application(); }
};

} // namespace

namespace {

// Every picture, by its accessor.
struct image_nommee {
    const char* nom;
    QImage (*image)();
};
const image_nommee toutes[] = {
    {"closeBoxData", closeBoxData}, {"closeBoxMask", closeBoxMask}, {"closeBoxMaskOver", closeBoxMaskOver},
    {"closeBoxMaskClicked", closeBoxMaskClicked}, {"moreTabsData", moreTabsData}, {"moreTabsMask", moreTabsMask},
    {"moreTabsMaskOver", moreTabsMaskOver}, {"moreTabsMaskClicked", moreTabsMaskClicked},
    {"leftTabMask", leftTabMask}, {"leftTabMaskS", leftTabMaskS}, {"leftTabMaskE", leftTabMaskE},
    {"leftTabMaskW", leftTabMaskW}, {"rightTabMask", rightTabMask}, {"rightTabMaskS", rightTabMaskS},
    {"rightTabMaskE", rightTabMaskE}, {"rightTabMaskW", rightTabMaskW}, {"leftTabOutline", leftTabOutline},
    {"leftTabOutlineMask", leftTabOutlineMask}, {"leftTabOutlineS", leftTabOutlineS},
    {"leftTabOutlineMaskS", leftTabOutlineMaskS}, {"rightTabOutline", rightTabOutline},
    {"rightTabOutlineMask", rightTabOutlineMask}, {"rightTabOutlineS", rightTabOutlineS},
    {"rightTabOutlineMaskS", rightTabOutlineMaskS}, {"tabBackground", tabBackground},
    {"tabBackgroundS", tabBackgroundS}, {"tabSeparator", tabSeparator}, {"tabSeparatorS", tabSeparatorS},
    {"tabSeparatorE", tabSeparatorE}, {"tabSeparatorW", tabSeparatorW}, {"tabTopMostSeparator", tabTopMostSeparator},
    {"tabTopMostSeparatorS", tabTopMostSeparatorS}, {"tabTopMostSeparatorE", tabTopMostSeparatorE},
    {"tabTopMostSeparatorW", tabTopMostSeparatorW},
};

} // namespace

TEST_F(Images, EveryPictureLoads)
{
    for (const image_nommee& i : toutes) {
        SCOPED_TRACE(i.nom);
        const QImage image = i.image();
        ASSERT_FALSE(image.isNull());
        EXPECT_GT(image.width(), 0);
        EXPECT_GT(image.height(), 0);
    }
}

TEST_F(Images, MasksBecomeAlphaAndPicturesAreOpaque)
{
    // A close box mask is transparent in its corner and opaque on its cross at full press.
    const QImage appui = closeBoxMaskClicked();
    EXPECT_EQ(qAlpha(appui.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(appui.pixel(appui.width() / 2, appui.height() / 2)), 255);
    // At rest the sign is only partly opaque.
    const QImage repos = closeBoxMask();
    const int a = qAlpha(repos.pixel(repos.width() / 2, repos.height() / 2));
    EXPECT_GT(a, 60);
    EXPECT_LT(a, 220);
    // The tab's cut: the outer corner of the left end is transparent, its inner edge opaque.
    const QImage coupe = leftTabMask();
    EXPECT_EQ(qAlpha(coupe.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(coupe.pixel(coupe.width() - 1, coupe.height() - 1)), 255);
    for (const QImage& i : {tabBackground(), tabSeparator(), closeBoxData(), leftTabOutline()})
        EXPECT_EQ(qAlpha(i.pixel(0, 0)), 255);
}

TEST_F(Images, SizesKeepTheBarsRelations)
{
    // Buttons: data and its three masks alike.
    for (const auto& groupe : {std::vector<QImage>{closeBoxData(), closeBoxMask(), closeBoxMaskOver(), closeBoxMaskClicked()},
                               std::vector<QImage>{moreTabsData(), moreTabsMask(), moreTabsMaskOver(), moreTabsMaskClicked()}})
        for (const QImage& i : groupe)
            EXPECT_EQ(i.size(), groupe.front().size());
    // Outlines and their masks alike.
    EXPECT_EQ(leftTabOutline().size(), leftTabOutlineMask().size());
    EXPECT_EQ(leftTabOutlineS().size(), leftTabOutlineMaskS().size());
    EXPECT_EQ(rightTabOutline().size(), rightTabOutlineMask().size());
    EXPECT_EQ(rightTabOutlineS().size(), rightTabOutlineMaskS().size());

    const int T = tabBackground().height();
    const int bande = tabSeparator().height();
    EXPECT_EQ(tabBackgroundS().height(), T);
    // Horizontal ends as thick as a tab; vertical ones as wide, and as long as the outlines.
    for (const QImage& i : {leftTabMask(), leftTabMaskS(), rightTabMask(), rightTabMaskS(), leftTabOutline(), rightTabOutline()})
        EXPECT_EQ(i.height(), T);
    for (const QImage& i : {leftTabMaskE(), leftTabMaskW(), rightTabMaskE(), rightTabMaskW()}) {
        EXPECT_EQ(i.width(), T);
        EXPECT_EQ(i.height(), rightTabOutline().width());
    }
    // Strips: the same thickness on every side, the vertical ones turned.
    EXPECT_EQ(tabSeparatorS().height(), bande);
    EXPECT_EQ(tabSeparatorE().width(), bande);
    EXPECT_EQ(tabSeparatorW().width(), bande);
    EXPECT_EQ(tabTopMostSeparator().height(), tabTopMostSeparatorS().height());
    EXPECT_EQ(tabTopMostSeparatorE().width(), tabTopMostSeparatorW().width());
    // The overflow button fits between the bar's far end and the 17 pixels it stands back,
    // and inside the bar's thickness.
    EXPECT_LE(moreTabsData().width(), 15);
    EXPECT_LE(moreTabsData().height() + 4, T + bande);
    // The close box fits in a tab's thickness.
    EXPECT_LT(closeBoxData().height(), T);
}

TEST_F(Images, TabEndImagesAreSharedPerGroupOfFacings)
{
    using namespace CustomTabGlobals;
    EXPECT_EQ(&leftTabImg(0), &leftTabImg(2));
    EXPECT_EQ(&leftTabImg(0), &leftTabImg(3));
    EXPECT_NE(&leftTabImg(0), &leftTabImg(1));
    EXPECT_NE(&leftTabImg(0), &rightTabImg(0));
    EXPECT_TRUE(leftTabImg(4).isNull());
    EXPECT_TRUE(leftTabImg(-1).isNull());
    EXPECT_TRUE(rightTabImg(7).isNull());
    EXPECT_EQ(leftTabImg(0).size(), leftTabOutline().size());
    EXPECT_EQ(rightTabImg(1).size(), rightTabOutlineS().size());
    // The outline shows through its mask only: the far corner of the end is transparent.
    EXPECT_EQ(qAlpha(leftTabImg(0).pixel(leftTabImg(0).width() - 1, leftTabImg(0).height() - 1)), 0);
}

struct CasAjustement {
    int l, h, cible_l, cible_h, mode;
    QRect attendu; // where the picture lands
    const char* source;
};

TEST_F(Images, ScaleToFitPlacesAndShrinks)
{
    const CasAjustement cas[] = {
        {10, 12, 16, 16, 1, QRect(3, 2, 10, 12), "unscaled, centred"},
        {10, 20, 16, 16, 1, QRect(4, 0, 8, 16), "factor 0.8"},
        {32, 24, 16, 16, 0, QRect(0, 2, 16, 12), "factor 0.5, filled"},
        {100, 100, 16, 16, 1, QRect(0, 0, 15, 15), "single precision factor: one pixel short"},
        {48, 48, 16, 16, 1, QRect(0, 0, 16, 16), "one third"},
    };
    const QColor rouge(0xCC, 0x10, 0x20);
    const QColor bleu(0x10, 0x20, 0xCC);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.source);
        const QImage r = CustomTabGlobals::scaleToFit(uni(c.l, c.h, rouge), c.cible_l, c.cible_h, c.mode, bleu);
        ASSERT_EQ(r.size(), QSize(c.cible_l, c.cible_h));
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) {
                const QRgb p = r.pixel(x, y);
                if (c.attendu.contains(x, y)) {
                    EXPECT_EQ(QColor(p), rouge) << x << "," << y;
                } else if (c.mode == 0) {
                    EXPECT_EQ(QColor(p), bleu) << x << "," << y;
                } else {
                    // Nothing drawn there: transparent, never leftover memory.
                    EXPECT_EQ(qAlpha(p), 0) << x << "," << y;
                }
            }
    }
    EXPECT_TRUE(CustomTabGlobals::scaleToFit(QImage(), 16, 16, 1, bleu).isNull());
}

TEST_F(Images, ScaleToFitModeOneMakesWhiteTransparent)
{
    QImage i = uni(20, 20, Qt::white);
    {
        QPainter p(&i);
        p.fillRect(0, 0, 10, 20, Qt::black);
    }
    const QImage r = CustomTabGlobals::scaleToFit(i, 10, 10, 1, Qt::white);
    EXPECT_EQ(qAlpha(r.pixel(1, 5)), 255);
    EXPECT_EQ(qAlpha(r.pixel(8, 5)), 0);
}

// The small picture button: hit edges, states through press, drag and release, its looks.
#include "acces_onglets.h"
#include "appli_onglets.h"
#include "quorvane/ui/tabs/images_onglets.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

// A 16 x 16 red button whose masks are 25 %, 50 % and 100 % opaque.
LittleMiscButton bouton_essai()
{
    return LittleMiscButton(uni(16, 16, QColor(255, 0, 0)), uni(16, 16, QColor(0, 0, 0, 64)),
                            uni(16, 16, QColor(0, 0, 0, 128)), uni(16, 16, QColor(0, 0, 0, 255)));
}

int rouge_au_centre(LittleMiscButton& b)
{
    QImage cible = uni(200, 40, Qt::white);
    QPainter g(&cible);
    b.paint(g, 0, 0);
    return qGreen(cible.pixel(b.x + 8, b.y + 8));
}

class Bouton : public ::testing::Test {
protected:
    void SetUp() override { application(); }
};

} // namespace

TEST_F(Bouton, HitIncludesBothEdges)
{
    LittleMiscButton b = bouton_essai();
    b.x = 100;
    b.y = 10;
    EXPECT_EQ(b.width(), 16);
    EXPECT_TRUE(b.hit(100, 10));
    EXPECT_TRUE(b.hit(116, 26));
    EXPECT_FALSE(b.hit(117, 12));
    EXPECT_FALSE(b.hit(99, 12));
    EXPECT_FALSE(b.hit(105, 27));
    b.visible = false;
    EXPECT_FALSE(b.hit(105, 12));
    EXPECT_FALSE(b.mouseDown(105, 12));
    EXPECT_FALSE(b.mouseMove(105, 12));
}

TEST_F(Bouton, PressDragOffAndBack)
{
    LittleMiscButton b = bouton_essai();
    EXPECT_TRUE(b.mouseDown(5, 5));
    EXPECT_TRUE(acces_onglets::enfonce(b));
    // Moving off clears the press at the next move.
    EXPECT_TRUE(b.mouseMove(5, 5));
    EXPECT_TRUE(b.mouseMove(40, 5));
    EXPECT_FALSE(acces_onglets::enfonce(b));
    // Coming back does not press it again without a down or a drag.
    EXPECT_TRUE(b.mouseMove(5, 5));
    EXPECT_FALSE(acces_onglets::enfonce(b));
    EXPECT_TRUE(b.mouseDrag(5, 5));
    EXPECT_TRUE(acces_onglets::enfonce(b));
}

TEST_F(Bouton, UpOffTheButtonReportsTheLostHover)
{
    LittleMiscButton b = bouton_essai();
    b.mouseMove(5, 5);
    b.mouseDown(5, 5);
    EXPECT_TRUE(b.mouseUp(-1, -1));
    EXPECT_FALSE(acces_onglets::enfonce(b));
    EXPECT_FALSE(acces_onglets::survole(b));
    // No hover before: nothing changes.
    EXPECT_FALSE(b.mouseUp(-1, -1));
}

TEST_F(Bouton, LookFollowsTheState)
{
    LittleMiscButton b = bouton_essai();
    b.x = 20;
    b.y = 10;
    // Red laid over the oval: the stronger the mask, the less green is left.
    const int repos = rouge_au_centre(b);
    b.mouseMove(25, 15);
    const int survol = rouge_au_centre(b);
    b.mouseDown(25, 15);
    const int appui = rouge_au_centre(b);
    EXPECT_GT(repos, survol);
    EXPECT_GT(survol, appui);
    EXPECT_EQ(appui, 0);
    // The oval under the picture: 0xEE where the rest mask lets it through.
    b.mouseUp(-1, -1);
    EXPECT_NEAR(rouge_au_centre(b), 0xEE * 191 / 255, 2);
}

TEST_F(Bouton, GeneratedButtonsDraw)
{
    using namespace images_onglets;
    LittleMiscButton b(closeBoxData(), closeBoxMask(), closeBoxMaskOver(), closeBoxMaskClicked());
    EXPECT_EQ(b.width(), closeBoxData().width());
    EXPECT_EQ(b.height(), closeBoxData().height());
    QImage cible = uni(40, 40, QColor(255, 0, 255));
    QPainter g(&cible);
    b.paint(g, 10, 10);
    // The oval covers the button's middle; the corners keep the background.
    EXPECT_NE(cible.pixel(10 + b.width() / 2, 10 + 1), QColor(255, 0, 255).rgb());
    EXPECT_EQ(cible.pixel(10, 10), QColor(255, 0, 255).rgb());
}

// The about page and launch splash.
#include "../appli_pages.h"
#include "quorvane/ui/pages/apropos/cp_apropos.h"
#include "quorvane/ui/window/hote_pages.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class CpApropos : public ::testing::Test {
protected:
    void TearDown() override { ui::hote() = {}; }
};

TEST_F(CpApropos, PicturesAreTheProjectsOwnFromTheResources)
{
    EXPECT_EQ(ui::icone_64().size(), QSize(64, 64));
    EXPECT_EQ(ui::apropos().size(), QSize(640, 430));
}

TEST_F(CpApropos, SplashSaysLaunchInProgressUntilTheInterfaceIsReady)
{
    int64_t stade = 3;
    ui::hote().stade_lancement = [&] { return stade; };
    ui::cp_apropos p;
    EXPECT_EQ(p.lignes().value(0), "Quorvane");
    EXPECT_TRUE(p.lignes().value(2).startsWith("dated "));
    EXPECT_EQ(p.lignes().value(4), "Launch in progress...");
    stade = 4;
    EXPECT_EQ(p.lignes().value(4), "");
    // Grey text over the background.
    p.resize(640, 430);
    const QImage img = p.grab().toImage();
    bool gris = false;
    for (int x = 100; x < 360 && !gris; ++x)
        for (int y = 95; y < 131 && !gris; ++y)
            gris = img.pixelColor(x, y) == QColor(0xC3, 0xC3, 0xC3);
    EXPECT_TRUE(gris);
}

TEST_F(CpApropos, ClickEndsTheLaunchOnceOrGoesBackToTheLastTab)
{
    int64_t stade = 3;
    int fins = 0;
    QList<std::pair<int64_t, int64_t>> montres;
    ui::hote().stade_lancement = [&] { return stade; };
    // The application's end of launch is guarded: it runs its body once.
    ui::hote().lancement_termine = [&] {
        if (stade == 3) {
            ++fins;
            stade = 4;
        }
    };
    ui::hote().contenu_onglet_precedent = [] { return int64_t(5); };
    ui::hote().montrer = [&](int64_t p, int64_t o) { montres.append({p, o}); };
    ui::cp_apropos p;
    p.resize(640, 430);
    p.show();
    QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_EQ(fins, 1);
    EXPECT_TRUE(montres.isEmpty());
    QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_EQ(fins, 1);
    ASSERT_EQ(montres.size(), 1);
    EXPECT_EQ(montres[0], (std::pair<int64_t, int64_t>{5, 1}));
    stade = 5;
    p.clic();
    EXPECT_EQ(montres.size(), 1);
}

TEST_F(CpApropos, NoSelfLearningStep)
{
    ui::cp_apropos p;
    p.ouvre();
    EXPECT_EQ(p.messages_formation(), QStringList{QString()});
}

} // namespace

// The welcome page in the main window: what it does through the window's hooks.
#include "../appli_pages.h"
#include "quorvane/core/preferences.h"
#include "quorvane/server/hote.h"
#include "quorvane/ui/pages/accueil/cp_accueil.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/menu_w_main.h"
#include "quorvane/ui/window/pages.h"
#include "quorvane/ui/window/w_formation.h"
#include "quorvane/ui/window/w_main.h"

#include <QAction>
#include <QCheckBox>
#include <gtest/gtest.h>

namespace accueil {
void inscrit_page();
}

namespace {

class WelcomePageInTheWindow : public ::testing::Test {
protected:
    ui::alerte_factice alerte;
    void SetUp() override
    {
        ui::installe_dialogue(&alerte);
        ui::voisins_fenetre() = {};
        ui::voisins_du_lancement() = {};
        ui::oublie_pages_inscrites();
        accueil::inscrit_page();
        ui::menu_w_main().item(ui::item_barre::menu_formation)->setChecked(false);
    }
    void TearDown() override
    {
        if (ui::w_formation::existe() && ui::w_formation::instance().mode_actif())
            ui::w_formation::instance().cacher();
        ui::w_main::detruit();
        ui::oublie_pages_inscrites();
        ui::voisins_fenetre() = {};
        ui::voisins_du_lancement() = {};
        ui::installe_dialogue(nullptr);
    }
    static ui::cp_accueil* page() { return dynamic_cast<ui::cp_accueil*>(ui::w_main::instance().page(ui::page_accueil)); }
};

TEST_F(WelcomePageInTheWindow, ShownOnItsInitialStageEachTime)
{
    ui::w_main& w = ui::w_main::instance();
    ASSERT_NE(page(), nullptr);
    w.maj_depuis(ui::genre_maj::init);
    w.montrer(ui::page_objectif_codage, 0);
    // An earlier version's preferences: the news stage whenever the window shows the page.
    ASSERT_TRUE(ui::voisins_fenetre().accueil_nouvelle_version);
    ui::voisins_fenetre().accueil_nouvelle_version();
    page()->affiche_stade_accueil(ui::accueil_expert);
    w.montrer(ui::page_accueil, 0);
    EXPECT_EQ(page()->stade_reel, 1);
}

TEST_F(WelcomePageInTheWindow, SelfLearningSwitchAndStartUpBox)
{
    ui::w_main& w = ui::w_main::instance();
    w.maj_depuis(ui::genre_maj::init);
    w.montrer(ui::page_accueil, 0);
    w.show();
    // On: the self-learning stage; off: the expert stage.
    w.item(ui::item_barre::menu_formation)->trigger();
    EXPECT_TRUE(ui::w_formation::instance().isVisible());
    EXPECT_EQ(page()->stade_reel, 2);
    w.item(ui::item_barre::menu_formation)->trigger();
    EXPECT_EQ(page()->stade_reel, 3);
    // The start-up box and the self-learning window's copy follow each other; the launch reads it.
    for (bool v : {true, false, true}) {
        page()->cb_ne_pas_afficher_au_demarrage()->setChecked(v);
        EXPECT_EQ(ui::w_formation::instance().ne_pas_afficher_au_demarrage(), v);
        EXPECT_EQ(ui::voisins_du_lancement().ne_pas_afficher_au_demarrage(), v);
        ui::w_formation::instance().cb_ne_pas_afficher_au_demarrage()->setChecked(!v);
        EXPECT_EQ(page()->cb_ne_pas_afficher_au_demarrage()->isChecked(), !v);
    }
}

} // namespace

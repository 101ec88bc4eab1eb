// The welcome page: its stages, the mirrored start-up box and its settings.
#include "../appli_pages.h"
#include "quorvane/core/preferences.h"
#include "quorvane/ui/pages/accueil/cp_accueil.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/w_formation.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class CpAccueil : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::hote().contenu_courant = [this] { return courant; };
        ui::hote().montrer = [this](int64_t p, int64_t o) { montres.append({p, o}); };
        ui::hote().case_accueil = [this](bool v) { page.cb_ne_pas_afficher_au_demarrage()->setChecked(v); };
        page.resize(640, 430);
        page.show();
        page.ouvre();
    }
    void TearDown() override
    {
        ui::hote() = {};
        ui::installe_dialogue(nullptr);
    }
    int64_t courant = 13;
    QList<std::pair<int64_t, int64_t>> montres;
    ui::cp_accueil page;
};

TEST_F(CpAccueil, StagesShowTheirTitlesTextsAndControls)
{
    page.maj_depuis(ui::genre_maj::init);
    EXPECT_EQ(page.stade_reel, 0);
    EXPECT_EQ(page.label_titre()->text(), "Welcome in Quorvane");
    EXPECT_TRUE(page.label_message()->text().endsWith("we advise you to click on the link \"Version 5\"."));
    EXPECT_TRUE(page.lien_version_5()->isVisible());
    EXPECT_FALSE(page.bt_ok()->isVisible());
    EXPECT_EQ(page.label_message()->height(), 280);
    EXPECT_FALSE(page.lien_polices_auto()->isVisible());

    page.lien_version_5()->Action();
    EXPECT_EQ(page.stade_reel, 1);
    EXPECT_EQ(page.label_message()->height(), 230);
    EXPECT_TRUE(page.lien_polices_auto()->isVisible());
    EXPECT_TRUE(page.lien_polices_manu()->isEnabled());

    page.bt_expert()->click();
    EXPECT_EQ(page.stade_reel, 3);
    EXPECT_EQ(page.label_message()->height(), 280);
    EXPECT_FALSE(page.lien_polices_auto()->isVisible());
    EXPECT_FALSE(page.lien_polices_manu()->isEnabled());
    EXPECT_TRUE(page.bt_ok()->isVisible());
    EXPECT_EQ(page.bt_ok()->y(), page.bt_expert()->y());
    page.bt_ok()->click();
    ASSERT_EQ(montres.size(), 1);
    EXPECT_EQ(montres[0], (std::pair<int64_t, int64_t>{0, 0}));
}

TEST_F(CpAccueil, TitlesBreakAsTheTextsSay)
{
    EXPECT_EQ(ui::cp_accueil::titre(ui::accueil_nouveautes), "Welcome in\nthe new version of Quorvane");
    EXPECT_EQ(ui::cp_accueil::titre(ui::accueil_expert), "Welcome in\rthe expert mode of Quorvane");
    EXPECT_TRUE(ui::cp_accueil::texte(ui::accueil_formation).contains(".\r\rIt can be deserted"));
}

TEST_F(CpAccueil, OkInTheSelfLearningStageShowsItsMessageAndStays)
{
    ui::alerte_factice f;
    ui::installe_dialogue(&f);
    page.affiche_stade_accueil(ui::accueil_formation);
    page.bt_ok()->click();
    ASSERT_EQ(f.questions.size(), 1);
    EXPECT_EQ(f.questions[0].msg, QString("Choose what you want to do into the menu of this \"Self training\" window or "
                                          "close it to go to the \"expert\" mode\u00A0!"));
    EXPECT_EQ(page.stade_reel, 2);
    EXPECT_TRUE(montres.isEmpty());
}

// Return and Enter press OK in the stages where it shows; in the others they press nothing.
TEST_F(CpAccueil, ReturnPressesOkWhereItShows)
{
    ui::alerte_factice f;
    ui::installe_dialogue(&f);
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    QSignalSpy clics(page.bt_ok(), &QPushButton::clicked);

    page.affiche_stade_accueil(ui::accueil_bienvenue);
    QTest::keyClick(&page, Qt::Key_Return);
    page.affiche_stade_accueil(ui::accueil_formation);
    QTest::keyClick(&page, Qt::Key_Return);
    ASSERT_TRUE(clics.wait(5000));
    ASSERT_EQ(f.questions.size(), 1);
    EXPECT_EQ(page.stade_reel, 2);

    page.affiche_stade_accueil(ui::accueil_expert);
    QTest::keyClick(&page, Qt::Key_Enter);
    ASSERT_TRUE(clics.wait(5000));
    EXPECT_EQ(clics.size(), 2);
    ASSERT_EQ(montres.size(), 1);
    EXPECT_EQ(montres[0], (std::pair<int64_t, int64_t>{0, 0}));
    EXPECT_EQ(f.questions.size(), 1);
}

TEST_F(CpAccueil, LeavingSelfLearningOnThisPageGivesTheExpertStage)
{
    page.affiche_stade_accueil(ui::accueil_formation);
    courant = 5;
    page.transfert_en_cacher_w_formation();
    EXPECT_EQ(page.stade_reel, 2);
    courant = 13;
    page.transfert_en_cacher_w_formation();
    EXPECT_EQ(page.stade_reel, 3);
}

TEST_F(CpAccueil, StartUpBoxMirroredAndKeptInThePreferenceFileOnly)
{
    auto& w = ui::w_formation::instance();
    page.cb_ne_pas_afficher_au_demarrage()->setChecked(true);
    EXPECT_TRUE(w.ne_pas_afficher_au_demarrage());
    w.definit_ne_pas_afficher(false);
    EXPECT_FALSE(page.cb_ne_pas_afficher_au_demarrage()->isChecked());

    preferences::nouveau_dictionnaire();
    page.cb_ne_pas_afficher_au_demarrage()->setChecked(true);
    page.import_export_parametres(ui::cycle_parametres::etat, ui::sens_parametres::exporte);
    EXPECT_TRUE(preferences::dictionnaire_parametres().isEmpty());
    page.import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::exporte);
    EXPECT_TRUE(preferences::dictionnaire_parametres().contains("acceuil_cb_ne_pas_afficher_au_demarrage"));
    // An import without the key leaves the box and still copies it to the self-learning window.
    preferences::nouveau_dictionnaire();
    w.cb_ne_pas_afficher_au_demarrage()->blockSignals(true);
    w.definit_ne_pas_afficher(false);
    w.cb_ne_pas_afficher_au_demarrage()->blockSignals(false);
    page.import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::importe);
    EXPECT_TRUE(page.cb_ne_pas_afficher_au_demarrage()->isChecked());
    EXPECT_TRUE(w.ne_pas_afficher_au_demarrage());
}

} // namespace

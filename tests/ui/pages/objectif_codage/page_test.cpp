#include "aide.h"
#include "quorvane/tests/support/clic.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/pages/objectif_codage/csp_objectif_codage.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/etiquettes.h"

#include <QTest>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using objectif_codage::element_menu;

class CodingPage : public ::testing::Test {
protected:
    ui::alerte_factice alerte;
    std::unique_ptr<csp_objectif_codage> page;
    QStringList pages_demandees, web;
    void SetUp() override
    {
        application();
        ui::installe_dialogue(&alerte);
        transcription_partage::numero_codage_appli = 1;
        page = std::make_unique<csp_objectif_codage>();
        page->montrer_page = [this](int64_t p, int64_t o) { pages_demandees << QStringLiteral("%1/%2").arg(p).arg(o); };
        page->ouvre_web = [this](const QString& c) { web << c; };
    }
    void TearDown() override
    {
        ui::installe_dialogue(nullptr);
        transcription_partage::numero_codage_appli = 1;
    }
};

TEST_F(CodingPage, BroadcastShowsTheCurrentCodingAndOtherKindsDoNothing)
{
    transcription_partage::numero_codage_appli = 12;
    page->maj_depuis(ui::genre_maj::init);
    EXPECT_EQ(page->indice_codage, 19);
    EXPECT_EQ(page->tf_codage->text(), "Ean 128 - GS1 128");
    EXPECT_TRUE(page->ta_usage->toPlainText().startsWith("Marking of different informations"));
    page->bt_surf_Down();
    EXPECT_EQ(page->tf_codage->text(), "CIP 128");
    using ui::genre_maj;
    for (genre_maj k : {genre_maj::codage, genre_maj::options, genre_maj::police, genre_maj::formation}) {
        page->maj_depuis(k);
        EXPECT_EQ(page->tf_codage->text(), "CIP 128") << ui::nom_genre_maj(k).toStdString();
    }
    page->maj_depuis(ui::genre_maj::etat);  // a restored state wins over the row browsed to
    EXPECT_EQ(page->tf_codage->text(), "Ean 128 - GS1 128");
    EXPECT_EQ(transcription_partage::numero_codage_appli.load(), 12);
}

TEST_F(CodingPage, ArrowsWrapAndValidateNothing)
{
    page->maj_depuis(ui::genre_maj::pref);
    page->bt_surf_Up();
    EXPECT_EQ(page->indice_codage, 23);
    EXPECT_EQ(page->tf_codage->text(), "APB");
    page->bt_surf_Down();
    EXPECT_EQ(page->indice_codage, 0);
    EXPECT_EQ(transcription_partage::numero_codage_appli.load(), 1);
}

TEST_F(CodingPage, LeavingValidatesOrRefusesEan14)
{
    page->indice_codage = 3;
    page->maj_depuis(ui::genre_maj::page);
    EXPECT_EQ(page->tf_codage->text(), "Ean 14");
    EXPECT_FALSE(page->teste_valide_saisie(true));
    EXPECT_TRUE(alerte.questions.isEmpty());
    EXPECT_FALSE(page->teste_valide_saisie(false));
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_EQ(alerte.questions[0].msg,
              "Ean 14 isn't a coding!\r\rYou must choose :\r- or ITF 14 ;\r- or Ean 128 / GS1 128.");
    EXPECT_EQ(transcription_partage::numero_codage_appli.load(), 1);
    page->bt_surf_Down();  // "Code 39"
    EXPECT_TRUE(page->teste_valide_saisie(false));
    EXPECT_EQ(transcription_partage::numero_codage_appli.load(), 3);
}

TEST_F(CodingPage, MenuChoicePositionAndDismissal)
{
    QPoint ou;
    std::optional<element_menu> reponse;
    page->choix_menu = [&](const element_menu& racine, QPoint p) {
        EXPECT_EQ(racine.enfants.size(), 4u);
        ou = p;
        return reponse;
    };
    page->menu_codage(100, 204);
    EXPECT_EQ(ou, QPoint(100, 208));
    EXPECT_EQ(page->tf_codage->text(), "Ean 13");  // dismissed: nothing changes
    reponse = element_menu{"ITF", "ITF 14", {}};
    page->menu_codage(0, 0);
    EXPECT_EQ(page->tf_codage->text(), "ITF 14");
    EXPECT_EQ(page->indice_codage, 12);
    reponse = element_menu{"EAN 14", "Ean 14", {}};
    page->menu_codage(0, 0);
    EXPECT_EQ(page->tf_codage->text(), "Ean 14");
}

TEST_F(CodingPage, LinksAndLock)
{
    page->indice_codage = 2;
    page->maj_depuis(ui::genre_maj::page);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    ASSERT_TRUE(essais::clique(page->lien_web));
    EXPECT_EQ(web, QStringList{"utiliser/codages/codage_ean.html#8"});
    ASSERT_TRUE(essais::clique(page->lien_objectif_options));
    EXPECT_EQ(pages_demandees, QStringList{"1/1"});
    page->activer_interface(false);
    EXPECT_FALSE(page->bt_codage->isEnabled());
    EXPECT_FALSE(page->tf_codage->isEnabled());
    EXPECT_FALSE(page->bt_surf_haut->isEnabled());
    EXPECT_TRUE(page->lien_web->isEnabled());
    EXPECT_TRUE(page->bt_aide->isEnabled());
    page->activer_interface(true);
    EXPECT_TRUE(page->bt_codage->isEnabled());
}

// The coding page's self-learning steps and contextual help.
#include "aide.h"
#include "quorvane/core/bibliotheque.h"
#include "quorvane/ui/pages/objectif_codage/csp_objectif_codage.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/widgets/etiquettes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The lines a help tag shows: a long tag is rich text, so that it wraps.
QString lignes_bulle(const QString& bulle)
{
    return Qt::mightBeRichText(bulle) ? QTextDocumentFragment::fromHtml(bulle).toPlainText() : bulle;
}

class CodingPageGuidance : public ::testing::Test {
protected:
    std::unique_ptr<csp_objectif_codage> page;
    bool aide = false;
    void SetUp() override
    {
        application();
        ui::hote() = {};
        ui::hote().aide_contextuelle = [this] { return aide; };
        page = std::make_unique<csp_objectif_codage>();
        page->ouvre();
    }
    void TearDown() override
    {
        page.reset();
        ui::hote() = {};
    }
};

TEST_F(CodingPageGuidance, TenExplainedControlsInStepOrder)
{
    QList<QWidget*> attendus;
    for (QWidget* c : std::initializer_list<QWidget*>{static_cast<QWidget*>(nullptr), static_cast<QWidget*>(page->bt_codage), static_cast<QWidget*>(page->tf_codage), static_cast<QWidget*>(page->bt_surf), static_cast<QWidget*>(page->lien_objectif_options), static_cast<QWidget*>(page->image_exemple), static_cast<QWidget*>(page->label_legende), static_cast<QWidget*>(page->ta_usage), static_cast<QWidget*>(page->ta_contenu), static_cast<QWidget*>(page->lien_web), static_cast<QWidget*>(page->bt_aide)})
        attendus << c;
    EXPECT_EQ(page->controles_formation(), attendus);
    for (QWidget* jamais : std::initializer_list<QWidget*>{page->label_titre})
        EXPECT_FALSE(page->controles_formation().contains(jamais));
    // Only the web link's step has a further-reading path.
    QStringList chemins = page->tableau_urls_savoir_plus();
    EXPECT_EQ(chemins.value(9), QStringLiteral("utiliser/codages.html#codages_quorvane"));
    chemins.removeAt(9);
    for (const QString& c : chemins)
        EXPECT_TRUE(c.isEmpty());
}

TEST_F(CodingPageGuidance, TextsAsWritten)
{
    const QStringList& m = page->messages_formation();
    ASSERT_EQ(m.size(), 11);
    EXPECT_TRUE(m[0].startsWith(QStringLiteral("This screen allows to choose the \"coding\" of the symbols to obtain")));
    EXPECT_TRUE(m[0].endsWith(QStringLiteral("to meet a specific need.")));
    EXPECT_EQ(m[0].count(QStringLiteral("\r\r")), 2);
    const QString nbsp(QChar(0x00A0));
    EXPECT_EQ(m[1], QStringLiteral("This menu allows to choose the coding by four ways :\r- by name") + nbsp
                        + QStringLiteral(";\r- by family") + nbsp + QStringLiteral(";\r- by use") + nbsp
                        + QStringLiteral(";\r- by keyword."));
    EXPECT_EQ(m[3], QStringLiteral("This button allows to search a coding name by name."));
    // Two carriage returns inside its first block, two platform line ends before its last sentence.
    EXPECT_TRUE(m[4].contains(QStringLiteral("chosen coding.\r\rYou should always")));
    EXPECT_TRUE(m[4].endsWith(bibliotheque::eol(2)
                              + QStringLiteral("You can also reach this screen by tabs or arrow to the right of the tabs.")));
    EXPECT_EQ(m[10], QStringLiteral("This button displays or hides the various proposed aid to understanding the current "
                                    "screen:\r- this window of self-learning;\r- a contextual help based on the cursor "
                                    "position;\r- the documentation online."));
}

TEST_F(CodingPageGuidance, ContextualHelpOnThePageAndItsArrows)
{
    aide = true;
    page->maj_aide_contextuelle();
    EXPECT_EQ(lignes_bulle(page->toolTip()).simplified(), csp_objectif_codage::texte_formation_page().simplified());
    EXPECT_EQ(page->bt_surf->toolTip(), QStringLiteral("This button allows to search a coding name by name."));
    // Both arrows sit inside the framed control.
    EXPECT_EQ(page->bt_surf_haut->parentWidget(), page->bt_surf);
    EXPECT_EQ(page->bt_surf_bas->parentWidget(), page->bt_surf);
    aide = false;
    page->maj_aide_contextuelle();
    EXPECT_TRUE(page->toolTip().isEmpty());
    EXPECT_TRUE(page->bt_surf->toolTip().isEmpty());
}

TEST_F(CodingPageGuidance, WalkFramesEachControl)
{
    page->resize(640, 400);
    page->show();
    for (int k = 1; k <= 10; ++k) {
        page->maj_formation(ui::mouvement_formation::suivant);
        EXPECT_EQ(page->stade_formation(), k);
        EXPECT_EQ(page->controle_encadre_page(), page->controles_formation().value(k));
    }
    EXPECT_EQ(ui::formation_publiee().fleches, ui::fleches_derniere);
    page->maj_formation(ui::mouvement_formation::debut);
    EXPECT_EQ(page->controle_encadre_page(), nullptr);
}

} // namespace

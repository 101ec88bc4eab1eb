// The options page's self-learning steps, contextual help and press-and-hold help notes.
#include "../appli_pages.h"
#include "quorvane/core/bibliotheque.h"
#include "quorvane/ui/pages/objectif_options/csp_objectif_options_1D.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/window/w_post_it.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

namespace {

using essais::application;

// What a help tag shows, as words: a long tag is rich text (so that it wraps).
QString mots_bulle(const QString& bulle)
{
    const QString t = Qt::mightBeRichText(bulle) ? QTextDocumentFragment::fromHtml(bulle).toPlainText() : bulle;
    return QString(t).replace(QChar(0x00A0), u' ').simplified();
}
QString mots(const QString& texte) { return QString(texte).replace(QChar(0x00A0), u' ').simplified(); }

class OptionsPageGuidance : public ::testing::Test {
protected:
    std::unique_ptr<csp_objectif_options_1D> page;
    bool aide = false;
    void SetUp() override
    {
        application();
        ui::hote() = {};
        ui::hote().aide_contextuelle = [this] { return aide; };
        transcription_partage::numero_codage_appli = 1;
        page = std::make_unique<csp_objectif_options_1D>();
        page->ouvre();
        page->maj_depuis(ui::genre_maj::init);
    }
    void TearDown() override
    {
        if (ui::w_post_it::existe())
            ui::w_post_it::instance().close();
        page.reset();
        ui::hote() = {};
        transcription_partage::numero_codage_appli = 1;
    }
    void codage(int64_t n)
    {
        transcription_partage::numero_codage_appli = n;
        page->maj_depuis(ui::genre_maj::codage);
    }
};

TEST_F(OptionsPageGuidance, EighteenStepsInOrderWithoutPaths)
{
    QList<QWidget*> attendus;
    for (QWidget* c : std::initializer_list<QWidget*>{static_cast<QWidget*>(nullptr), static_cast<QWidget*>(page->label_objectif), static_cast<QWidget*>(page->lien_objectif_codage), static_cast<QWidget*>(page->lien_caracteres_acceptables), static_cast<QWidget*>(page->cb_reserves), static_cast<QWidget*>(page->cb_controle), static_cast<QWidget*>(page->cb_controle), static_cast<QWidget*>(page->popup_pzn), static_cast<QWidget*>(page->popup_start_stop), static_cast<QWidget*>(page->popup_start_stop_codabar), static_cast<QWidget*>(page->popup_isbn), static_cast<QWidget*>(page->popup_fins_ligne), static_cast<QWidget*>(page->lien_comprendre_fins_ligne), static_cast<QWidget*>(page->lien_creer_unit), static_cast<QWidget*>(page->lien_transcrire_colonne), static_cast<QWidget*>(page->lien_transcrire_fichier), static_cast<QWidget*>(page->lien_creer_fichier), static_cast<QWidget*>(page->lien_transcrire_autre), static_cast<QWidget*>(page->bt_aide)})
        attendus << c;
    EXPECT_EQ(page->controles_formation(), attendus);
    for (QWidget* jamais : std::initializer_list<QWidget*>{page->label_titre, page->label_sans_detail,
                                                            page->label_start_stop, page->label_isbn,
                                                            page->label_fins_ligne, page->label_pzn})
        EXPECT_FALSE(page->controles_formation().contains(jamais));
    for (const QString& c : page->tableau_urls_savoir_plus())
        EXPECT_TRUE(c.isEmpty());
}

TEST_F(OptionsPageGuidance, TextsAsWritten)
{
    const QStringList& m = page->messages_formation();
    ASSERT_EQ(m.size(), 19);
    EXPECT_TRUE(m[0].contains(QStringLiteral("particular encoding.\n\nThese options")));
    const QString suffixe =
        bibliotheque::eol(2) + QStringLiteral("You can also reach this screen by tabs or arrow to the right of the tabs.");
    // The six links that lead to a page end with the shared sentence; no other step does.
    for (int k = 0; k < m.size(); ++k)
        EXPECT_EQ(m[k].endsWith(suffixe), k == 2 || (k >= 13 && k <= 17)) << k;
    const QString nbsp(QChar(0x00A0));
    EXPECT_TRUE(m[5].endsWith(QStringLiteral("only displayed in this case.") + nbsp + nbsp + nbsp
                              + QStringLiteral(".../...")));
    EXPECT_TRUE(m[6].startsWith(QStringLiteral(".../...\rWhen it is mandatory and visible :")));
    EXPECT_TRUE(m[7].contains(QStringLiteral("including a check digit. \r\rThe new PZN8")));
    EXPECT_TRUE(m[11].contains(QStringLiteral("functions \"create a barcode\" and \"transcribe a column\"")));
}

TEST_F(OptionsPageGuidance, CheckBoxCarriesTheLaterOfItsTwoTexts)
{
    aide = true;
    page->maj_aide_contextuelle();
    EXPECT_EQ(mots_bulle(page->toolTip()), mots(csp_objectif_options_1D::texte_formation_page()));
    EXPECT_EQ(mots_bulle(page->cb_controle->toolTip()), mots(page->messages_formation()[6]));
    EXPECT_EQ(mots_bulle(page->lien_creer_fichier->toolTip()), mots(page->messages_formation()[16]));
    // The tags break their lines where the texts do, and hold no CR.
    for (const QString& t : {page->toolTip(), page->cb_controle->toolTip()}) {
        EXPECT_FALSE(t.contains(u'\r'));
        EXPECT_TRUE(t.contains(QStringLiteral("<br")) || t.contains(QStringLiteral("<p"))) << t.toStdString();
    }
}

TEST_F(OptionsPageGuidance, HiddenOptionsAreSkipped)
{
    page->resize(640, 400);
    page->show();
    // Code 39: no check box (coding 3 has one), no PZN, no ISBN, no Codabar start.
    struct cas {
        int64_t codage;
        QList<QWidget*> sautes;
    };
    const cas table[] = {
        {1, QList<QWidget*>{page->cb_controle, page->popup_pzn, page->popup_start_stop, page->popup_start_stop_codabar,
             page->popup_isbn, page->popup_fins_ligne, page->lien_comprendre_fins_ligne}},
        {19, QList<QWidget*>{page->cb_controle, page->popup_isbn}},
        {20, QList<QWidget*>{page->cb_controle, page->popup_pzn}},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.codage);
        codage(c.codage);
        page->maj_formation(ui::mouvement_formation::debut);
        QList<QWidget*> vus;
        for (int i = 0; i < 20 && (vus.isEmpty() || page->stade_formation() != 0); ++i) {
            page->maj_formation(ui::mouvement_formation::suivant);
            if (QWidget* w = page->controle_encadre_page(); w && !vus.contains(w))
                vus << w;
            if (page->stade_formation() == 18)
                break;
        }
        for (QWidget* s : c.sautes)
            EXPECT_FALSE(vus.contains(s)) << s->metaObject()->className();
        EXPECT_TRUE(vus.contains(page->bt_aide));
    }
}

TEST_F(OptionsPageGuidance, PressAndHoldNotes)
{
    page->resize(640, 400);
    page->show();
    codage(9);
    ASSERT_TRUE(page->lien_comprendre_fins_ligne->isVisibleTo(page.get()));
    QTest::mousePress(page->lien_comprendre_fins_ligne, Qt::LeftButton);
    ASSERT_TRUE(ui::w_post_it::existe());
    EXPECT_TRUE(ui::w_post_it::instance().isVisible());
    EXPECT_EQ(ui::w_post_it::instance().label_texte()->Text, objectif_options::note_fins_ligne());
    QTest::mouseRelease(page->lien_comprendre_fins_ligne, Qt::LeftButton);
    EXPECT_FALSE(ui::w_post_it::existe() && ui::w_post_it::instance().isVisible());

    QTest::mousePress(page->lien_caracteres_acceptables, Qt::LeftButton);
    ASSERT_TRUE(ui::w_post_it::existe());
    EXPECT_TRUE(ui::w_post_it::instance().isVisible());
    EXPECT_FALSE(ui::w_post_it::instance().label_texte()->Text.isEmpty());
    QTest::mouseRelease(page->lien_caracteres_acceptables, Qt::LeftButton);
    EXPECT_FALSE(ui::w_post_it::existe() && ui::w_post_it::instance().isVisible());
}

} // namespace

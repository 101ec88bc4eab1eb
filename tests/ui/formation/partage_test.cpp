// The helpers shared by the working pages, the extra result columns and the help notes.
#include "appli.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/window/partage_pages.h"
#include "quorvane/ui/window/w_post_it.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace ui::csp_partage_un;
namespace deux = ui::csp_partage_deux;

TEST(RapportFichier, WorkedExamplesAndCounts)
{
    comptes_rapport c;
    c.lignes = 120;
    c.correctes = 117;
    c.vides = 2;
    c.erreurs_transcription = 1;
    // The report's worked example (eight lines).
    EXPECT_EQ(rapport_fichier_transcrire_ou_creer("Transcribing a variable printing data file", "", "2.5 seconds",
                                                  {"processed"}, c),
              "Transcribing a variable printing data file\n\nOperation performed in 2.5 seconds\n\n"
              "120 lines were processed, including:\n- 117 were correctly transcribed\n- 2 were detected empty\n"
              "- one was detected with a transcribing error");
    comptes_rapport annule;
    annule.lignes = 40;
    annule.correctes = 40;
    annule.annule = true;
    EXPECT_EQ(rapport_fichier_transcrire_ou_creer("T", "", "1 second", {"created"}, annule),
              "T\n\nOperation performed in 1 second\n\n40 lines were created correctly (amount limited by operator cancel)");

    struct cas {
        const char* nom;
        comptes_rapport c;
        QStringList verbes;
        const char* ligne;  // the count line and what follows
    } const table[] = {
        {"one line", {1, 1}, {"processed"}, "One line was processed correctly"},
        {"no line is not one line", {0, 0}, {"created"}, "No line was created correctly"},
        {"ten lines none correct", {10, 0}, {"processed"}, "10 lines were processed, including:\n- none was correctly transcribed"},
        {"all correct but empty lines", {5, 5, false, 3}, {"processed"},
         "5 lines were processed correctly, including:\n- 3 were detected empty"},
        {"negative correct count left out", {4, -1, false, 0, 1, 0, 2}, {"read", "processed", "written", "x"},
         "4 lines were read then processed then written, including:\n- one was detected with an insufficient number "
         "of columns\n- 2 were detected with quotes errors"},
    };
    for (const cas& t : table) {
        SCOPED_TRACE(t.nom);
        EXPECT_EQ(rapport_fichier_transcrire_ou_creer("T", "", "d", t.verbes, t.c), QString("T\n\nOperation performed in d\n\n") + t.ligne);
    }
    EXPECT_EQ(rapport_fichier_transcrire_ou_creer("T", "Disk full", "d", {"processed"}, c), "T\n\nDisk full");
}

TEST(QuitterThread, OnlyCloseAndQuitQuits)
{
    ui::alerte_factice f;
    ui::installe_dialogue(&f);
    f.a_venir = {ui::alerte_factice::clic("Close and quit"), ui::alerte_factice::clic("Cancel"), {}};
    EXPECT_TRUE(quitter_thread("A variable printing data file is being created. "));
    EXPECT_FALSE(quitter_thread("x"));
    EXPECT_FALSE(quitter_thread("x"));  // Escape keeps the running job
    ui::installe_dialogue(nullptr);
    ASSERT_EQ(f.questions.size(), 3);
    EXPECT_EQ(f.questions[0].msg, "Quorvane\n\nA variable printing data file is being created. \n\n"
                                  "Do you want to close it in its state and exit Quorvane?");
    EXPECT_EQ(f.questions[0].choix, (QStringList{"Close and quit", "Cancel"}));
}

TEST(CaracteresAcceptables, TextAndWidthByCoding)
{
    const note n11 = texte_caracteres_acceptables("Digits\r\nonly", 11);
    EXPECT_EQ(n11.texte, "Digits\nonly");
    EXPECT_EQ(n11.largeur, 0);
    EXPECT_EQ(texte_caracteres_acceptables("x", 23).texte, "x");
    EXPECT_EQ(texte_caracteres_acceptables("x", 20).largeur, 660);
    const note n12 = texte_caracteres_acceptables("x", 12);
    EXPECT_EQ(n12.largeur, 560);
    EXPECT_TRUE(n12.texte.startsWith("x However, if an identifier-value pair"));
    EXPECT_TRUE(n12.texte.endsWith("the latter being never inserted in the symbol."));
    EXPECT_EQ(texte_caracteres_acceptables("x", 10).texte,
              "x\n\nObtaining undisplayable chars by typing of symbolic expressions:\n- Ascii char ordered 127, typed as §§7\n"
              "- function char FNC1, typed as §§1 or Ü\n- function char FNC2, typed as §§2 ou Å\n"
              "- function char FNC3, typed as §§3 ou Ä\n- function char FNC4, typed as §§4 ou Ñ");
    EXPECT_TRUE(texte_caracteres_acceptables("x", 8).texte.contains("§00 à §31\n- Ascii char ordered 127"));
}

TEST(PostItPolice, CaptionLineAndMissingRow)
{
    donnees_police d;
    d.tf_police = "C128Q24C";
    d.entete_nom_polices = "C128";
    d.corps_nominal = 24;
    d.lettre_legende = "L";
    d.texte_legende = "automatic, standard, bold";
    d.avec_legende = true;
    d.tf_codage = "Code 128";
    d.codage = 10;
    const QString t = texte_post_it_police(d);
    EXPECT_TRUE(t.contains(QString("Its name") + QChar(0xA0) + "\"C128Q24C\" is composed logically:\n- C128 for coding Code 128;\r"));
    EXPECT_TRUE(t.contains("- Q for TrueType/OpenType technology;\r- 24 as nominal size (the size to assign to this font, in points, when"));
    EXPECT_TRUE(t.endsWith("- L for caption automatic standard, bold."));
    d.texte_legende = "without";
    d.avec_legende = false;
    d.lettre_legende = "N";
    EXPECT_TRUE(texte_post_it_police(d).endsWith("- N for no caption."));
    // No row chosen: no letter.
    d.lettre_legende.clear();
    EXPECT_TRUE(texte_post_it_police(d).endsWith("-  for no caption."));
    d.codage = 12;
    EXPECT_TRUE(texte_post_it_police(d).contains("to get one of the standardized dimensions);\r"));
}

TEST(ColonnesAAjouter, AvailabilityTableSummaryAndMenu)
{
    EXPECT_FALSE(deux::details_pour(10, true).checksum);
    const auto msi = deux::details_pour(15, false);
    EXPECT_FALSE(msi.checksum || msi.reel || msi.legende);
    const auto c39 = deux::details_pour(3, false);
    EXPECT_TRUE(!c39.checksum && !c39.reel && c39.legende);
    const auto ean = deux::details_pour(1, false);
    EXPECT_TRUE(ean.checksum && ean.reel && ean.legende);

    const deux::details tout{true, true, true};
    EXPECT_EQ(deux::resume_colonnes(true, true, true, tout), "check char  |  data really coded  |  caption");
    EXPECT_EQ(deux::resume_colonnes(false, false, true, tout), "caption");
    EXPECT_EQ(deux::resume_colonnes(true, false, true, deux::details_pour(10, true)), "caption");

    deux::maj_details_courants(deux::details_pour(10, true));
    bool checksum = true, reel = false, legende = true;
    QStringList vus;
    QString pick = "data really coded";
    deux::installe_choix_menu([&](QMenu& m, const QPoint&) -> QAction* {
        vus.clear();
        QAction* pris = nullptr;
        for (QAction* a : m.actions()) {
            vus << QString("%1:%2:%3").arg(a->text()).arg(a->isEnabled()).arg(a->isChecked());
            if (a->text() == pick)
                pris = a;
        }
        return pris;
    });
    deux::menu_colonnes_a_ajouter(nullptr, checksum, reel, legende);
    EXPECT_EQ(vus, (QStringList{"check char:0:0", "data really coded:1:0", "caption:1:1"}));
    EXPECT_TRUE(reel);
    pick = "check char";  // disabled: cannot be chosen
    deux::menu_colonnes_a_ajouter(nullptr, checksum, reel, legende);
    EXPECT_TRUE(checksum);
    pick = "";
    deux::menu_colonnes_a_ajouter(nullptr, checksum, reel, legende);
    EXPECT_TRUE(checksum && reel && legende);
    QLineEdit tf;
    deux::maj_tf_colonnes_a_ajouter(checksum, reel, legende, &tf);
    EXPECT_EQ(tf.text(), "data really coded  |  caption");
    deux::installe_choix_menu({});
    deux::maj_details_courants({});
}

TEST(WPostIt, ShowsAtPointerFollowsAndCloses)
{
    QPoint curseur(400, 100);
    ui::w_post_it::installe_position_curseur([&] { return curseur; });
    auto& n = ui::w_post_it::instance();
    n.montre("Short", 560);
    EXPECT_EQ(n.width(), 560);
    EXPECT_EQ(n.delta_x(), 270);
    EXPECT_EQ(n.pos(), QPoint(400 - 270, 98));
    n.montre("Short", 0);
    EXPECT_EQ(n.width(), 426);
    EXPECT_EQ(n.delta_x(), 203);
    const int bas = n.height();
    EXPECT_LT(bas, 266);
    curseur = QPoint(300, 120);
    n.suit_le_curseur();
    EXPECT_EQ(n.pos(), QPoint(300 - 203, 118));
    // At an edge of the screen the note is moved back inside it, as the other windows are.
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    curseur = QPoint(ecran.left() + 10, ecran.bottom() - 5);
    n.suit_le_curseur();
    EXPECT_EQ(n.pos(), QPoint(ecran.left(), ecran.bottom() + 1 - n.height()));
    curseur = QPoint(ecran.right() - 5, ecran.top());
    n.montre("Short", 0);
    EXPECT_EQ(n.pos(), QPoint(ecran.right() + 1 - n.width(), ecran.top()));
    QString long_texte;
    for (int i = 0; i < 60; ++i)
        long_texte += "A long help text that wraps over many lines. ";
    n.montre(long_texte, 0);
    EXPECT_GT(n.height(), 266);
    QPointer<ui::w_post_it> p(&n);
    QTest::keyClick(n.label_texte(), Qt::Key_A);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.isNull());
    EXPECT_FALSE(ui::w_post_it::existe());
    // A new note after a close starts hidden at the design size.
    auto& m = ui::w_post_it::instance();
    EXPECT_FALSE(m.isVisible());
    m.suit_le_curseur();
    EXPECT_FALSE(m.isVisible());
    m.close();
    ui::w_post_it::installe_position_curseur({});
}

} // namespace

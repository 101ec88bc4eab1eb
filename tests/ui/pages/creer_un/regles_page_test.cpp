// The create-one page's widget-free rules: entry kind, transcription passes, error positions,
// "Code" by length, controls by coding, the current font's decision table, copy flavours.
#include "quorvane/platform/codec.h"
#include "quorvane/ui/pages/creer_un/affichage_tailles.h"
#include "quorvane/ui/pages/creer_un/familles_tailles.h"
#include "quorvane/ui/pages/creer_un/regles_page.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace creer_un;

namespace {
const QString nul(QChar(0));
}

TEST(PageRules, MultiLineEntryOnlyForCode128OptimisedAndSetAWithALineEndRow)
{
    EXPECT_FALSE(entree_multiligne(8, u""));
    EXPECT_TRUE(entree_multiligne(8, nul));
    EXPECT_TRUE(entree_multiligne(9, u"\r\n"));
    EXPECT_FALSE(entree_multiligne(10, u"\n"));
    EXPECT_FALSE(entree_multiligne(1, u"\r"));
    EXPECT_EQ(sans_fins_ligne(u"AB\r\nCD\rE\nF"), "ABCDEF");
    EXPECT_EQ(fins_ligne_en_cr(u"AB\r\nCD\nE\rF"), "AB\rCD\rE\rF");
}

TEST(PageRules, TranscriptionPassesFollowTheLineEndRow)
{
    // Other codings: the text once, unchanged.
    auto p = plan_pour(1, nul, QStringLiteral("A\rB"));
    ASSERT_EQ(p.passes.size(), 1u);
    EXPECT_EQ(p.passes[0], "A\rB");
    // "to remove": the entry is rewritten and the notice is due.
    p = plan_pour(8, nul, QStringLiteral("AB\rCD"));
    EXPECT_TRUE(p.reecrit);
    EXPECT_TRUE(p.eol_retires);
    EXPECT_EQ(p.texte_reecrit, "ABCD");
    ASSERT_EQ(p.passes.size(), 1u);
    EXPECT_EQ(p.passes[0], "ABCD");
    p = plan_pour(8, nul, QStringLiteral("ABCD"));
    EXPECT_FALSE(p.reecrit);
    EXPECT_FALSE(p.eol_retires);
    // LF row: CR becomes LF.
    p = plan_pour(8, u"\n", QStringLiteral("AB\rCD"));
    ASSERT_EQ(p.passes.size(), 1u);
    EXPECT_EQ(p.passes[0], "AB\nCD");
    // CR LF row: CR first, then CR LF.
    p = plan_pour(9, u"\r\n", QStringLiteral("AB\rCD"));
    ASSERT_EQ(p.passes.size(), 2u);
    EXPECT_EQ(p.passes[0], "AB\rCD");
    EXPECT_EQ(p.passes[1], "AB\r\nCD");
    EXPECT_TRUE(p.cr_lf);
    p = plan_pour(9, u"\r\n", QStringLiteral("ABCD"));
    EXPECT_EQ(p.passes.size(), 1u);
    // CR row and "prohibited": unchanged.
    EXPECT_EQ(plan_pour(9, u"\r", QStringLiteral("A\rB")).passes[0], "A\rB");
}

TEST(PageRules, ErrorOfTheCrLfPassLandsOnTheEntryCharacter)
{
    struct cas {
        int64_t position;
        const char* passe;
        bool cr_lf;
        int64_t longueur;
        int64_t attendu;
    };
    // Entry "AB\rCD\rEf" (8 characters): 'f' is its 8th, the 10th of the CR LF pass.
    const cas table[] = {
        {0, "AB\r\nCD\r\nEf", true, 8, 0},
        {10, "AB\r\nCD\r\nEf", true, 8, 8},
        {2, "AB\r\nCD\r\nEf", true, 8, 2},
        {5, "AB\r\nCD\r\nEf", true, 8, 4},    // 'C'
        {4, "AB\r\nCD\r\nEf", true, 8, 3},    // the LF of the first break names its CR
        {10, "AB\rCD\rEf", false, 8, 8},      // first pass: unchanged
        {30, "AB", false, 2, 2},              // never past the entry
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(position_dans_entree(c.position, QString::fromLatin1(c.passe), c.cr_lf, c.longueur), c.attendu);
    }
}

TEST(PageRules, ParityNoticeOfInterleaved2Of5)
{
    EXPECT_TRUE(notice_parite(7, 5, false).contains("without the addition"));
    EXPECT_TRUE(notice_parite(7, 4, true).contains("with the addition"));
    EXPECT_TRUE(notice_parite(7, 4, false).isEmpty());
    EXPECT_TRUE(notice_parite(7, 5, true).isEmpty());
    EXPECT_TRUE(notice_parite(6, 5, false).isEmpty());
}

TEST(PageRules, CodeButtonByLength)
{
    struct cas {
        int64_t codage;
        int n;
        bool actif;
        const char* pzn = "7";
        const char* isbn = "978";
    };
    const cas table[] = {
        {1, 11, false}, {1, 12, true}, {1, 16, false}, {1, 17, true}, {1, 18, true}, {1, 19, false},
        {2, 7, true}, {2, 11, false}, {2, 13, true}, {4, 11, true}, {4, 15, false}, {5, 6, true}, {5, 10, false},
        {12, 2, false}, {12, 3, true}, {17, 7, true}, {17, 8, false}, {18, 8, false}, {19, 6, true},
        {19, 13, false}, {19, 13, true, "8"}, {19, 6, false, "8"}, {20, 9, true}, {20, 9, false, "7", ""},
        {20, 11, true, "7", "979"}, {20, 12, true, "7", ""}, {20, 23, false}, {21, 9, true}, {21, 7, false},
        {22, 8, true}, {23, 11, false}, {23, 13, true}, {3, 0, true}, {8, 0, true}, {16, 40, true},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(QStringLiteral("coding %1 length %2").arg(c.codage).arg(c.n).toStdString());
        EXPECT_EQ(bouton_coder_actif(c.codage, QString(c.n, QChar(u'1')), QString::fromLatin1(c.pzn),
                                     QString::fromLatin1(c.isbn)),
                  c.actif);
    }
    // Any character counts; ITF-14 drops spaces and no-break spaces.
    EXPECT_TRUE(bouton_coder_actif(1, QStringLiteral("59012341234A"), u"7", u"978"));
    EXPECT_TRUE(bouton_coder_actif(13, QStringLiteral("1 234 5678\u00A09012 3"), u"7", u"978"));
    EXPECT_FALSE(bouton_coder_actif(13, QStringLiteral("123456789012345"), u"7", u"978"));
}

TEST(PageRules, SizingControlsByCoding)
{
    EXPECT_TRUE(visibilites_pour(1, u"Ean128").sc);
    EXPECT_FALSE(visibilites_pour(4, u"Ean128").sc);
    EXPECT_TRUE(visibilites_pour(4, u"Ean128").facteur);
    EXPECT_FALSE(visibilites_pour(12, u"Ean128").resolution_logiciel_hauteur);
    EXPECT_TRUE(visibilites_pour(12, u"Ean128").facteur);
    EXPECT_TRUE(visibilites_pour(12, u"c128").resolution_logiciel_hauteur);
    EXPECT_FALSE(visibilites_pour(12, u"C128").facteur);
    EXPECT_TRUE(visibilites_pour(12, u"C128").ean128);
    EXPECT_FALSE(visibilites_pour(13, u"").resolution_logiciel_hauteur);
    EXPECT_FALSE(visibilites_pour(3, u"").facteur);
}

TEST(PageRules, SizeFactorAndClassOverEveryCoding)
{
    // The size factor: EAN, UPC, a GS1-128 drawn with its own fonts, ITF-14; the size class: EAN.
    for (int64_t n = 0; n <= 24; ++n) {
        SCOPED_TRACE(n);
        const bool ean = n == 1 || n == 2 || n == 20;
        const auto v = visibilites_pour(n, u"Ean128");
        EXPECT_EQ(v.facteur, ean || n == 4 || n == 5 || n == 12 || n == 13);
        EXPECT_EQ(v.sc, ean);
        EXPECT_EQ(v.ean128, n == 12);
        EXPECT_EQ(v.resolution_logiciel_hauteur, n != 12 && n != 13);
    }
}

TEST(PageRules, CurrentFontDecisionTable)
{
    struct cas {
        const char* nom;
        bool premiere;
        bool installee;
        bool ancienne;
        bool desinstaller;
        bool case_police;
        int64_t lancement;
        int64_t installer;
        const char* a_installer;
        int64_t lieu;
        const char* a_desinstaller;
        int64_t depuis_des;
    };
    const cas table[] = {
        {"first, installed", true, true, false, false, true, 5, 5, "", 0, "", 0},
        {"first, missing, do not install", true, false, false, false, true, 8, 5, "", 0, "", 0},
        {"first, missing", true, false, false, false, true, 5, 8, "NEW", 5, "", 0},
        {"replace, uninstall, new installed", false, true, true, true, true, 8, 6, "", 0, "OLD", 5},
        {"replace, uninstall and install", false, false, true, true, true, 8, 6, "NEW", 6, "OLD", 6},
        {"replace, uninstall, box unticked", false, false, true, true, false, 8, 6, "", 0, "OLD", 5},
        {"replace, install", false, false, false, false, true, 8, 4, "NEW", 4, "", 0},
        {"replace, uninstall asked, old missing", false, true, false, true, true, 8, 4, "", 0, "", 0},
        {"replace, install refused", false, false, false, false, true, 8, 8, "", 0, "", 0},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        entrees_police e;
        e.nom = QStringLiteral("NEW");
        e.ancien = c.premiere ? QString() : QStringLiteral("OLD");
        e.installee = c.installee;
        e.ancienne_installee = c.ancienne;
        e.desinstaller = c.desinstaller;
        e.case_police = c.case_police;
        e.statut_lancement = c.lancement;
        e.statut_installer = c.installer;
        const decision_police d = decide_police(e);
        EXPECT_EQ(d.a_installer, QString::fromLatin1(c.a_installer));
        EXPECT_EQ(d.lieu, c.lieu);
        EXPECT_EQ(d.a_desinstaller, QString::fromLatin1(c.a_desinstaller));
        EXPECT_EQ(d.depuis_desinstallation, c.depuis_des);
        if (!d.a_installer.isEmpty()) {
            EXPECT_EQ(d.depuis_installation, depuis_creer_un_lancement);
        }
    }
    entrees_police e;
    e.nom = e.ancien = QStringLiteral("SAME");
    EXPECT_FALSE(decide_police(e).verrou());
    e.ancien.clear();
    e.statut_lancement = 6;
    e.interface_prete = true;
    EXPECT_EQ(decide_police(e).depuis_installation, depuis_creer_un);
}

TEST(PageRules, DeliveryKindBySoftwareAndCoding)
{
    EXPECT_EQ(alimente_comment(logiciel::tableur, 1), logiciel::traitement_texte);
    EXPECT_EQ(alimente_comment(logiciel::graphique, 1), logiciel::graphique);
    EXPECT_EQ(alimente_comment(logiciel::tableur, 12), logiciel::tableur);
    EXPECT_EQ(alimente_comment(logiciel::graphique, 13), logiciel::traitement_texte);
    EXPECT_EQ(alimente_comment(logiciel::traitement_texte, 13), logiciel::traitement_texte);
}

TEST(PageRules, CodingQuestionsOverEveryCoding)
{
    // GS1-128 and ITF-14 fonts give standardized dimensions; Code 128 and set A code line ends.
    for (int64_t n = -1; n <= 25; ++n) {
        SCOPED_TRACE(n);
        const bool normalisees = n == 12 || n == 13, fins = n == 8 || n == 9;
        const bool ean_upc = n == 1 || n == 2 || n == 4 || n == 5 || n == 20;
        EXPECT_EQ(dimensions_normalisees(n), normalisees);
        EXPECT_EQ(alimente_comment(logiciel::tableur, n), normalisees ? logiciel::tableur : logiciel::traitement_texte);
        EXPECT_EQ(alimente_comment(logiciel::graphique, n), normalisees ? logiciel::traitement_texte : logiciel::graphique);
        EXPECT_EQ(texte_facteur(n, 62.5), normalisees || ean_upc ? "62.5" : "");
        EXPECT_EQ(texte_facteur(n, 100), normalisees ? "100" : ean_upc ? "100.0" : "");
        EXPECT_EQ(note_resolution_prefere_PAO(n, 150), !normalisees);
        EXPECT_EQ(note_resolution_prefere_PAO(n, 600), false);
        EXPECT_EQ(entree_multiligne(n, u"\n"), fins);
        const plan_transcription p = plan_pour(n, u"\n", QStringLiteral("A\rB"));
        ASSERT_EQ(p.passes.size(), 1u);
        EXPECT_EQ(p.passes[0], fins ? "A\nB" : "A\rB");
        EXPECT_EQ(famille_du_codage(n, u"Ean128") == famille_taille::itf, n == 13);
        EXPECT_EQ(famille_du_codage(n, u"Ean128") == famille_taille::gs1_128, n == 12);
        // Only Interleaved 2 of 5 adds a zero to an odd count of digits.
        EXPECT_EQ(notice_parite(n, 5, false).isEmpty(), n != 7);
    }
}

TEST(PageRules, CopyFlavoursByDeliveryAndDrawingKind)
{
    auto types = [](const contenu_copie& c) {
        QStringList t;
        for (const auto& s : c.saveurs)
            t << s.type;
        return t;
    };
    // Word processing in the installed barcode font: text, UTF-8 text, MacRoman text, RTF, HTML.
    contenu_copie c = contenu_pour(QStringLiteral("(a\u00E9"), logiciel::traitement_texte, 1,
                                   QStringLiteral("EanQ36L"), 37);
    EXPECT_EQ(c.texte, "(a\u00E9");
    EXPECT_EQ(types(c), QStringList({plateforme::type_texte_utf8, type_mac_texte, type_rtf, type_html}));
    EXPECT_EQ(c.saveurs[0].octets, QStringLiteral("(a\u00E9").toUtf8());
    EXPECT_EQ(c.saveurs[1].octets, plateforme::encode(u"(a\u00E9", plateforme::encodage::macroman));
    EXPECT_TRUE(c.saveurs[2].octets.contains("{\\fonttbl{\\f0\\fnil EanQ36L;}}"));
    EXPECT_TRUE(c.saveurs[2].octets.contains("\\pard \\f0\\fs74 "));
    EXPECT_TRUE(c.saveurs[3].octets.contains("font-family: EanQ36L; font-size: 37pt"));
    EXPECT_TRUE(c.saveurs[3].octets.contains("<p style="));
    // Drawing kinds 0, 2 and 3: only the texts.
    for (int64_t k : {0, 2, 3})
        EXPECT_EQ(types(contenu_pour("x", logiciel::traitement_texte, k, "F", 36)), QStringList({plateforme::type_texte_utf8, type_mac_texte}));
    // Graphic delivery: the texts whatever the drawing kind.
    EXPECT_EQ(types(contenu_pour("x", logiciel::graphique, 1, "F", 36)),
              QStringList({plateforme::type_texte_utf8, type_mac_texte}));
    // Spreadsheet: a CSV field as text, tables of one cell holding the data unquoted.
    c = contenu_pour(QStringLiteral("a\"b;c"), logiciel::tableur, 1, "Ean128Q90N", 90);
    EXPECT_EQ(c.texte, "\"a\"\"b;c\"");
    EXPECT_TRUE(c.saveurs[2].octets.contains("\\trowd \\intbl \\f0\\fs180 a\"b;c\\cell \\row"));
    EXPECT_TRUE(c.saveurs[3].octets.contains("<table><tr><td style="));
    EXPECT_TRUE(c.saveurs[3].octets.contains("a&quot;b;c</td>") || c.saveurs[3].octets.contains("a\"b;c</td>"));
}

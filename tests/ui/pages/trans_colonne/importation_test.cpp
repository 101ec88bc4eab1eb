// The clipboard column parser: quotes, empty lines, CR / LF / CR LF, U+2028 and U+2029, the
// failures and the stop request.
#include "quorvane/ui/pages/trans_colonne/importation.h"

#include <QMimeData>
#include "quorvane/tests/support/cas_nommes.h"

#include <gtest/gtest.h>

#include "outils.h"

using namespace trans_colonne;

namespace {

// Items separated by blanks, read without the blanks: DQ, CR, LF, TAB, LS (U+2028), PS (U+2029),
// ZW (U+FEFF, the zero-width no-break space a byte-order mark is made of) stand for their character, any other item for its own letters.
QString texte(const char* items)
{
    QString r;
    for (const QString& i : QString::fromLatin1(items).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (i == u"DQ")
            r += QLatin1Char('"');
        else if (i == u"CR")
            r += QChar(13);
        else if (i == u"LF")
            r += QChar(10);
        else if (i == u"TAB")
            r += QChar(9);
        else if (i == u"LS")
            r += QChar(0x2028);
        else if (i == u"PS")
            r += QChar(0x2029);
        else if (i == u"ZW")
            r += QChar(0xFEFF);
        else if (i != u"[]")
            r += i;
    }
    return r;
}

struct cas_import {
    const char* nom;
    const char* entree;
    std::vector<const char*> valeurs;   // "[]" for an empty value
    int64_t vierges;
    echec_import echec;
};
using essais::PrintTo;

// Rows from the import's description, then the line separators and the Unicode ones.
const cas_import cas[] = {
    {"CrLfAndLf", "a CR LF b LF", {"a", "b"}, 0, echec_import::aucun},
    {"EmptyLinesBetweenValues", "a CR CR CR b", {"a", "[]", "[]", "b"}, 2, echec_import::aucun},
    {"LeadingLineFeeds", "LF LF a", {"[]", "[]", "a"}, 2, echec_import::aucun},
    {"TrailingMixOfLineEnds", "a CR LF LF CR CR LF", {"a"}, 0, echec_import::aucun},
    {"LfCrIsTwoLines", "a LF CR b", {"a", "[]", "b"}, 1, echec_import::aucun},
    {"CrLfLfIsTwoLines", "a CR LF LF b", {"a", "[]", "b"}, 1, echec_import::aucun},
    {"CrLfBetweenEmptyLines", "a CR LF CR LF b CR LF", {"a", "[]", "b"}, 1, echec_import::aucun},
    {"EmptyLinesAfterLastValueDropped", "a CR CR CR", {"a"}, 0, echec_import::aucun},
    {"OnlyLineEnds", "CR LF LF CR", {}, 0, echec_import::pas_de_ligne},
    {"EmptyText", "", {}, 0, echec_import::pas_de_ligne},
    {"QuotedLineEndKept", "DQ x CR LF y DQ CR z", {"x CR y", "z"}, 0, echec_import::aucun},
    {"DoubledQuotes", "DQ say DQ DQ hi DQ DQ DQ CR z", {"say DQ hi DQ", "z"}, 0, echec_import::aucun},
    {"QuotedWithoutReasonKeepsQuotes", "DQ abc DQ CR z", {"DQ abc DQ", "z"}, 0, echec_import::aucun},
    {"ClosingQuoteAtTheEndGoes", "z CR DQ abc DQ", {"z", "abc"}, 0, echec_import::aucun},
    {"QuoteThenTextTurnsUnquoted", "DQ ab DQ cd", {"DQ ab DQ cd"}, 0, echec_import::aucun},
    {"QuoteInsideUnquotedValue", "ab DQ cd", {"ab DQ cd"}, 0, echec_import::aucun},
    {"TabInsideQuotes", "DQ a TAB b DQ", {"a TAB b"}, 0, echec_import::aucun},
    {"TabInsideValue", "a TAB b", {}, 0, echec_import::plusieurs_colonnes_valeur},
    // A second column ends the import; the values read before it stay.
    {"TabStartsValue", "x CR TAB b", {"x"}, 0, echec_import::plusieurs_colonnes_debut},
    {"TabInsideSecondValue", "978014300723 LF 4006 TAB 38133393", {"978014300723"}, 0,
     echec_import::plusieurs_colonnes_valeur},
    {"TabStartsSecondValue", "978014300723 LF TAB 38133393", {"978014300723"}, 0,
     echec_import::plusieurs_colonnes_debut},
    {"EmptyLinesBeforeTheTabAreNotStored", "a CR CR TAB b", {"a"}, 0, echec_import::plusieurs_colonnes_debut},
    {"EmptyLinesBetweenValuesBeforeTheTab", "a CR CR b CR c TAB d", {"a", "[]", "b"}, 1,
     echec_import::plusieurs_colonnes_valeur},
    {"TabAfterClosingQuote", "DQ ab DQ TAB c", {}, 0, echec_import::plusieurs_colonnes_valeur},
    {"QuoteNeverClosed", "DQ abc CR def", {"abc CR def"}, 0, echec_import::aucun},
    {"LoneQuote", "DQ", {}, 0, echec_import::pas_de_ligne},
    {"TwoQuotes", "DQ DQ", {}, 0, echec_import::pas_de_ligne},
    {"TwoQuotesThenLine", "DQ DQ CR x", {"DQ DQ", "x"}, 0, echec_import::aucun},
    {"OneCharacter", "q", {"q"}, 0, echec_import::aucun},
    {"QuotedEmptyLinesInside", "DQ a CR CR b DQ CR c", {"a CR CR b", "c"}, 0, echec_import::aucun},
    // U+2028 and U+2029 are not line ends of a column: they stay inside their value.
    {"LineSeparatorStaysInValue", "a LS b CR c", {"a LS b", "c"}, 0, echec_import::aucun},
    {"ParagraphSeparatorStaysInValue", "a PS CR PS", {"a PS", "PS"}, 0, echec_import::aucun},
    {"TrailingLineSeparatorKept", "a LS", {"a LS"}, 0, echec_import::aucun},
    {"QuotedLineSeparator", "DQ a LS b DQ CR LF c", {"DQ a LS b DQ", "c"}, 0, echec_import::aucun},
    // A value is not a document: a zero-width no-break space that starts it is one of its characters.
    {"ZeroWidthNoBreakSpaceAloneIsAValue", "ZW", {"ZW"}, 0, echec_import::aucun},
    {"ZeroWidthNoBreakSpaceStartsValues", "ZW a CR ZW ZW", {"ZW a", "ZW ZW"}, 0, echec_import::aucun},
};

class Import : public testing::TestWithParam<cas_import> {};

TEST_P(Import, ValuesOfTheColumn)
{
    const cas_import& c = GetParam();
    const resultat_import_compact r = importer_colonne_utf8(texte(c.entree).toUtf8());
    EXPECT_EQ(r.echec, c.echec);
    QStringList attendu;
    for (const char* v : c.valeurs)
        attendu << texte(v);
    EXPECT_EQ(liste(r.valeurs), attendu);
    EXPECT_EQ(r.nbLignesImporteesVierges, c.vierges);
    EXPECT_FALSE(r.import_restreint);
}

INSTANTIATE_TEST_SUITE_P(Table, Import, testing::ValuesIn(cas), essais::nom_du_cas());

TEST(ImportFailures, NoTextAndMessages)
{
    const resultat_import_compact r = importer_colonne_utf8(std::nullopt);
    EXPECT_EQ(r.echec, echec_import::pas_de_colonne);
    EXPECT_EQ(message_echec(r.echec), u"The clipboard doesn't contain a column!");
    EXPECT_EQ(message_echec(echec_import::pas_de_ligne),
              u"The clipboard contains no text line!\r\rThe import is cancelled!");
    EXPECT_EQ(message_echec(echec_import::plusieurs_colonnes_debut),
              u"The clipboard appears to contain multiple columns!\r\rThe import is impossible!");
    EXPECT_EQ(message_echec(echec_import::plusieurs_colonnes_valeur), message_echec(echec_import::plusieurs_colonnes_debut));
    EXPECT_TRUE(message_echec(echec_import::aucun).isEmpty());
}

TEST(ImportFailures, SeveralColumnsKeepTheValuesReadBeforeTheTab)
{
    // The values before the tab stay; the one the tab is in goes.
    const resultat_import_compact r = importer_colonne_utf8(texte("a CR b CR c TAB d").toUtf8());
    EXPECT_EQ(r.echec, echec_import::plusieurs_colonnes_valeur);
    EXPECT_EQ(liste(r.valeurs), (QStringList{"a", "b"}));
    EXPECT_FALSE(r.import_restreint);
}

TEST(ImportStop, ValueBeingReadIsDroppedEarlierOnesStay)
{
    std::atomic<bool> arret{false};
    QString t;
    for (int i = 0; i < 1000; ++i)
        t += QStringLiteral("line%1\r\n").arg(i);
    int appels = 0;
    const resultat_import_compact r = importer_colonne_utf8(t.toUtf8(), &arret, [&](int passe, int64_t pc) {
        ++appels;
        if (passe == 2 && pc >= 50)
            arret = true;
    });
    EXPECT_TRUE(r.import_restreint);
    EXPECT_EQ(r.echec, echec_import::aucun);
    ASSERT_FALSE(r.valeurs.isEmpty());
    EXPECT_LT(r.valeurs.size(), 1000);
    for (qsizetype i = 0; i < r.valeurs.size(); ++i)
        ASSERT_EQ(r.valeurs[i], QStringLiteral("line%1").arg(i)) << "only whole values, in order";
    EXPECT_GT(appels, 0);
}

TEST(ImportStop, StopBeforeTheFirstPassWroteAnythingIsNoTextLine)
{
    std::atomic<bool> arret{true};
    const resultat_import_compact r = importer_colonne_utf8(QByteArray("a\nb"), &arret);
    EXPECT_TRUE(r.valeurs.isEmpty());
    EXPECT_EQ(r.echec, echec_import::pas_de_ligne);
}

TEST(ImportProgress, EachPassReachesAHundredOnce)
{
    QString t;
    for (int i = 0; i < 5000; ++i)
        t += QStringLiteral("v\n");
    std::vector<std::pair<int, int64_t>> vu;
    const resultat_import_compact r = importer_colonne_utf8(t.toUtf8(), nullptr, [&](int passe, int64_t pc) { vu.emplace_back(passe, pc); });
    EXPECT_EQ(r.valeurs.size(), 5000);
    int derniers_cent = 0;
    for (std::size_t i = 0; i < vu.size(); ++i) {
        derniers_cent += vu[i].second == 100;
        if (i > 0 && vu[i].first == vu[i - 1].first) {
            EXPECT_GT(vu[i].second, vu[i - 1].second) << "one call per whole percent";
        }
    }
    EXPECT_EQ(derniers_cent, 2);
    EXPECT_LE(vu.size(), 202u);
    EXPECT_EQ(vu.back(), (std::pair<int, int64_t>{2, 100}));
}

TEST(ClipboardContent, PrivateTypeWinsOverText)
{
    EXPECT_EQ(contenu_presse_papier(nullptr), enum_contenu_presse_papier::rien);
    QMimeData vide;
    EXPECT_EQ(contenu_presse_papier(&vide), enum_contenu_presse_papier::rien);
    QMimeData texte_seul;
    texte_seul.setText(QStringLiteral("a\nb"));
    EXPECT_EQ(contenu_presse_papier(&texte_seul), enum_contenu_presse_papier::texte);
    QMimeData export_page;
    export_page.setText(QStringLiteral("a\nb"));
    export_page.setData(type_prive, "pure text format");
    EXPECT_EQ(contenu_presse_papier(&export_page), enum_contenu_presse_papier::export_page);
    QMimeData rtf_seul;
    rtf_seul.setData(QStringLiteral("text/rtf"), "{\\rtf1}");
    EXPECT_EQ(contenu_presse_papier(&rtf_seul), enum_contenu_presse_papier::rien);
}

} // namespace

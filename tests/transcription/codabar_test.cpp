// Codabar encoder, its glyphs and its modulo 16 check character.
#include "quorvane/transcription/codabar.h"
#include "aide_transcription.h"
#include "code39_zint_aide.h"

#include <gtest/gtest.h>
#include <set>

using transcription_bibliotheque::codabar_calcule_checksum;
using transcription_bibliotheque::codabar_code;
using transcription_bibliotheque::famille_police;

namespace {

// Coding 14 through the dispatcher. The first rows are the documented examples; the check
// characters of the others follow the modulo 16 rule, and the bars of the same data are read
// back against libzint in BarsAndCheckAgreeWithZint.
constexpr aide_transcription::cas_encodeur cas_codabar[] = {
    // Documented examples.
    {"123", false, 1, 0, 0, "A1239B", "A1239B", "A1239B", "9", "AB"},
    {"123", true, 1, 0, 0, "<A1239B>", "A1239B", "A1239B", "9", "AB"},
    {"123", false, 1, 0, 0, "a1239b", "A1239B", "1239", "9", "ab"},
    {"123", false, 0, 0, 0, "a123b", "A123B", "123", "", "ab"},
    {"123", true, 0, 0, 0, "<A123B>", "A123B", "A123B", "", "AB"},
    {"$1.50", false, 1, 0, 0, "C$1.50:D", "C$1.50:D", "C$1.50:D", ":", "CD"},
    {"96", false, 1, 0, 0, "A960B", "A960B", "A960B", "0", "AB"},
    // A check option of 0 or less asks for none.
    {"123", false, -1, 0, 0, "A123B", "A123B", "A123B", "", "AB"},
    {"123", false, 7, 0, 0, "A1239B", "A1239B", "A1239B", "9", "AB"},
    // Empty data.
    {"", false, 0, 0, 0, "AB", "AB", "AB", "", "AB"},
    {"", false, 1, 0, 0, "A+B", "A+B", "A+B", "+", "AB"},
    {"", false, 1, 0, 0, "A0A", "A0A", "A0A", "0", "AA"},
    {"", false, 1, 0, 0, "a0a", "A0A", "0", "0", "aa"},
    // Dash forms become "-" everywhere.
    {"12\u201334", false, 0, 0, 0, "A12-34B", "A12-34B", "A12-34B", "", "AB"},
    {"12\u201334", false, 1, 0, 0, "A12-34$B", "A12-34$B", "A12-34$B", "$", "AB"},
    {"1\u00ad2\u0096\u2212\u2012\u2014\u1680", false, 0, 0, 0,
     "D1-2-----D", "D1-2-----D", "D1-2-----D", "", "DD"},
    // Mixed cases of the letters.
    {"123", false, 0, 0, 0, "A123b", "A123b", "A123b", "", "Ab"},
    {"123", false, 0, 0, 0, "a123B", "A123B", "123", "", "aB"},
    {"0123456789-$:/.+", false, 0, 0, 0,
     "C0123456789-$:/.+D", "C0123456789-$:/.+D", "C0123456789-$:/.+D", "", "CD"},

    // Data faults.
    {"A123B", false, 0, 2, 1, "", "", "", "", "AB"},
    {"12 3", false, 0, 2, 3, "", "", "", "", "AB"},
    {"12\u00a03", false, 0, 2, 3, "", "", "", "", "AB"},
    {"1a", false, 1, 2, 2, "", "", "", "", "AB"},
    {"12*34", false, 0, 2, 3, "", "", "", "", "AB"},
    // Start/stop faults, reported in place of a data fault.
    {"123", false, 0, 3, 5, "", "", "", "", ""},
    {"123", false, 0, 3, 5, "", "", "", "", "A"},
    {"123", false, 0, 3, 5, "", "", "", "", "ABC"},
    {"123", false, 0, 3, 5, "", "", "", "", "AE"},
    {"123", false, 0, 3, 5, "", "", "", "", "EA"},
    {"123", false, 0, 3, 5, "", "", "", "", "A1"},
    {"123", false, 0, 3, 5, "", "", "", "", "*A"},
    {"123", false, 0, 3, 5, "", "", "", "", "A\U0001F600"},
    {"12X", false, 0, 3, 5, "", "", "", "", "AZ"},
};

// MacRoman data: the dash forms it can hold, and the soft hyphen it cannot.
constexpr aide_transcription::cas_encodeur cas_codabar_macroman[] = {
    {"12\u201334", false, 0, 0, 0, "A12-34B", "A12-34B", "A12-34B", "", "AB"},
    {"1\u00ad", false, 0, 2, 2, "", "", "", "", "AB"},
};

TEST(Codabar, CaseTable)
{
    for (const auto& c : cas_codabar)
        aide_transcription::verifie(14, c);
    for (const auto& c : cas_codabar_macroman)
        aide_transcription::verifie(14, c, true);
}

TEST(Codabar, LowerCaseStartStopCheck)
{
    // Lower-case letters count as their upper-case twins.
    for (const char32_t* s : {U"a123b", U"A123b", U"c$1.50d"}) {
        std::u32string majuscules = s;
        for (auto& c : majuscules)
            if (c >= U'a' && c <= U'd')
                c = c - U'a' + U'A';
        EXPECT_EQ(codabar_calcule_checksum(s), codabar_calcule_checksum(majuscules));
    }
    EXPECT_EQ(codabar_calcule_checksum(U"A123B"), "9");
    EXPECT_EQ(codabar_calcule_checksum(U"C$1.50D"), ":");
}

// The bars our glyphs draw, check character included, against libzint's Codabar with check.
TEST(Codabar, BarsAndCheckAgreeWithZint)
{
    struct ligne {
        const char* donnees;
        const char* lettres;
    };
    constexpr ligne lignes[] = {
        {"123", "AB"}, {"$1.50", "CD"}, {"96", "AB"}, {"0123456789", "DA"},
        {"-$:/.+", "BC"}, {"40156", "AA"}, {"31117013206375", "BB"}, {"1", "CC"},
        {"7", "DD"}, {"12-34", "AB"}, {"+++", "CA"}, {"5.25/3:1", "DB"},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(std::string(l.donnees) + " " + l.lettres);
        QString imprimer, reelle, legende, checksum;
        int64_t position = 0;
        ASSERT_EQ(codabar_code(plateforme::texte_donnee(l.donnees), true, 1, l.lettres, imprimer,
                               reelle, legende, checksum, position),
                  0);
        const std::string entree = std::string(1, l.lettres[0]) + l.donnees + l.lettres[1];
        const std::string zint = aide_barres::rangee_zint(BARCODE_CODABAR, entree, 1);
        ASSERT_FALSE(zint.empty());
        const QString lu = aide_barres::glyphes_de_rangee(famille_police::CodQ, zint);
        ASSERT_GE(lu.size(), 3);
        EXPECT_EQ(QString(lu.at(lu.size() - 2)), checksum);
        EXPECT_EQ(aide_barres::rendu(famille_police::CodQ, imprimer), zint);
        // Lower-case letters draw the same bars.
        QString imprimer_min;
        ASSERT_EQ(codabar_code(plateforme::texte_donnee(l.donnees), false, 1,
                               QString(l.lettres).toLower(), imprimer_min, reelle, legende,
                               checksum, position),
                  0);
        EXPECT_EQ(aide_barres::rendu(famille_police::CodQ, imprimer_min), zint);
    }
}

TEST(Codabar, GlyphTable)
{
    const auto table = transcription_bibliotheque::table_glyphes(famille_police::CodQ);
    EXPECT_EQ(table.size(), 26u);
    std::set<char32_t> caracteres;
    for (const auto& g : table) {
        SCOPED_TRACE(QString::fromUcs4(&g.caractere, 1).toStdString());
        EXPECT_TRUE(caracteres.insert(g.caractere).second);
        EXPECT_GE(g.caractere, U'\x21');
        EXPECT_LE(g.caractere, U'\xfb');
        if (g.caractere == U'<' || g.caractere == U'>') {
            EXPECT_EQ(g.elements.find_first_of("Bb"), std::string::npos);
            continue;
        }
        // Four bars and three spaces, then the narrow gap.
        ASSERT_EQ(g.elements.size(), 8u);
        for (std::size_t i = 0; i < 7; ++i)
            EXPECT_EQ(i % 2 == 0, g.elements[i] == 'B' || g.elements[i] == 'b');
        EXPECT_EQ(g.elements[7], 's');
        const bool minuscule = g.caractere >= U'a' && g.caractere <= U'd';
        EXPECT_EQ(g.legende, minuscule ? QString() : QString::fromUcs4(&g.caractere, 1));
    }
}

} // namespace

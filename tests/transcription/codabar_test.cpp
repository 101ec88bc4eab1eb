// Codabar encoder, its glyphs and its modulo 16 check character.
#include "../../transcription/src/codabar.h"
#include "code39_zint_aide.h"

#include <gtest/gtest.h>
#include <set>

using transcription_bibliotheque::codabar_calcule_checksum;
using transcription_bibliotheque::codabar_code;
using transcription_bibliotheque::famille_police;

namespace {

struct cas_codabar {
    const char32_t* donnees;
    bool macroman;
    bool reserves;
    int64_t controle;
    const char32_t* speciale;
    int64_t code;
    int64_t position;
    const char* imprimer;
    const char* legende;
    const char* reelle;
    const char* checksum;
};

QString q(const char32_t* s) { return QString::fromUcs4(s); }

constexpr cas_codabar cas[] = {
    // Worked examples.
    {U"123", false, false, 1, U"AB", 0, 0, "A1239B", "A1239B", "A1239B", "9"},
    {U"123", false, true, 1, U"AB", 0, 0, "<A1239B>", "A1239B", "A1239B", "9"},
    {U"123", false, false, 1, U"ab", 0, 0, "a1239b", "1239", "A1239B", "9"},
    {U"123", false, false, 0, U"ab", 0, 0, "a123b", "123", "A123B", ""},
    {U"123", false, true, 0, U"AB", 0, 0, "<A123B>", "A123B", "A123B", ""},
    {U"$1.50", false, false, 1, U"CD", 0, 0, "C$1.50:D", "C$1.50:D", "C$1.50:D", ":"},
    {U"96", false, false, 1, U"AB", 0, 0, "A960B", "A960B", "A960B", "0"},
    // A check option of 0 or less asks for none.
    {U"123", false, false, -1, U"AB", 0, 0, "A123B", "A123B", "A123B", ""},
    {U"123", false, false, 7, U"AB", 0, 0, "A1239B", "A1239B", "A1239B", "9"},
    // Empty data.
    {U"", false, false, 0, U"AB", 0, 0, "AB", "AB", "AB", ""},
    {U"", false, false, 1, U"AB", 0, 0, "A+B", "A+B", "A+B", "+"},
    {U"", false, false, 1, U"AA", 0, 0, "A0A", "A0A", "A0A", "0"},
    {U"", false, false, 1, U"aa", 0, 0, "a0a", "0", "A0A", "0"},
    // Dash forms become "-" everywhere.
    {U"12\u201334", false, false, 0, U"AB", 0, 0, "A12-34B", "A12-34B", "A12-34B", ""},
    {U"12\u201334", false, false, 1, U"AB", 0, 0, "A12-34$B", "A12-34$B", "A12-34$B", "$"},
    {U"12\u201334", true, false, 0, U"AB", 0, 0, "A12-34B", "A12-34B", "A12-34B", ""},
    {U"1\u00ad2\u0096\u2212\u2012\u2014\u1680", false, false, 0, U"DD", 0, 0, "D1-2-----D",
     "D1-2-----D", "D1-2-----D", ""},
    // Mixed cases of the letters.
    {U"123", false, false, 0, U"Ab", 0, 0, "A123b", "A123b", "A123b", ""},
    {U"123", false, false, 0, U"aB", 0, 0, "a123B", "123", "A123B", ""},
    {U"0123456789-$:/.+", false, false, 0, U"CD", 0, 0, "C0123456789-$:/.+D",
     "C0123456789-$:/.+D", "C0123456789-$:/.+D", ""},

    // Data faults.
    {U"A123B", false, false, 0, U"AB", 2, 1, "", "", "", ""},
    {U"12 3", false, false, 0, U"AB", 2, 3, "", "", "", ""},
    {U"12\u00a03", false, false, 0, U"AB", 2, 3, "", "", "", ""},
    {U"1a", false, false, 1, U"AB", 2, 2, "", "", "", ""},
    {U"1\u00ad", true, false, 0, U"AB", 2, 2, "", "", "", ""},
    {U"12*34", false, false, 0, U"AB", 2, 3, "", "", "", ""},
    // Start/stop faults, reported in place of a data fault.
    {U"123", false, false, 0, U"", 3, 5, "", "", "", ""},
    {U"123", false, false, 0, U"A", 3, 5, "", "", "", ""},
    {U"123", false, false, 0, U"ABC", 3, 5, "", "", "", ""},
    {U"123", false, false, 0, U"AE", 3, 5, "", "", "", ""},
    {U"123", false, false, 0, U"EA", 3, 5, "", "", "", ""},
    {U"123", false, false, 0, U"A1", 3, 5, "", "", "", ""},
    {U"123", false, false, 0, U"*A", 3, 5, "", "", "", ""},
    {U"123", false, false, 0, U"A\U0001F600", 3, 5, "", "", "", ""},
    {U"12X", false, false, 0, U"AZ", 3, 5, "", "", "", ""},
};

TEST(Codabar, CaseTable)
{
    for (const auto& c : cas) {
        SCOPED_TRACE(q(c.donnees).toStdString() + " " + q(c.speciale).toStdString()
                     + " controle " + std::to_string(c.controle)
                     + (c.macroman ? " MacRoman" : ""));
        QString imprimer = "x", reelle = "x", legende = "x", checksum = "x";
        int64_t position = -1;
        const QString speciale = q(c.speciale);
        const int64_t code =
            codabar_code(plateforme::texte_donnee(q(c.donnees), c.macroman), c.reserves,
                         c.controle, speciale, imprimer, reelle, legende, checksum, position);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(imprimer, QString(c.imprimer));
        EXPECT_EQ(legende, QString(c.legende));
        EXPECT_EQ(reelle, QString(c.reelle));
        EXPECT_EQ(checksum, QString(c.checksum));
        EXPECT_EQ(speciale, q(c.speciale));
    }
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

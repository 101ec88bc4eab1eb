// Code 128 family: check glyphs, set optimiser and the encoders of codings 8 to 11 and 23.
#include "quorvane/transcription/code128.h"
#include "aide_transcription.h"
#include "code128_decodeur.h"

#include "quorvane/transcription/codages.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string_view>

using namespace transcription_bibliotheque;
using namespace std::string_view_literals;
using aide_transcription::u;

namespace {

struct cas_128 {
    std::string_view donnees;
    bool macroman;
    int64_t code;
    int64_t position;
    std::string_view imprimer;
    std::string_view reelle;   // "=": same as the data
    std::string_view legende;  // "=": same as the data
};

// Each case through the coding's encoder `f` and through the dispatcher, which hands the encoder
// the codes it has read.
template <class encodeur>
void verifie_table_128(int64_t codage, encodeur f, std::initializer_list<cas_128> table)
{
    for (const cas_128& c : table) {
        SCOPED_TRACE(u(c.donnees).toStdString() + (c.macroman ? " (MacRoman)" : ""));
        const plateforme::texte_donnee donnee(u(c.donnees), c.macroman);
        for (bool reserves : {false, true}) {
            for (const bool par_dispatcher : {false, true}) {
                SCOPED_TRACE(par_dispatcher ? "dispatcher" : "encoder");
                QString imprimer = "x", reelle = "x", legende = "x", speciale, checksum;
                int64_t position = -1;
                const int64_t code = par_dispatcher
                    ? QuorvaneBasic(codage, donnee, reserves, 0, speciale, imprimer, reelle, legende,
                                    checksum, position)
                    : f(donnee, reserves, imprimer, reelle, legende, position);
                EXPECT_EQ(code, c.code);
                EXPECT_EQ(position, c.position);
                if (c.code != 0) {
                    EXPECT_TRUE(imprimer.isEmpty() && reelle.isEmpty() && legende.isEmpty());
                    continue;
                }
                const QString attendu = u(c.imprimer);
                EXPECT_EQ(imprimer, reserves ? QStringLiteral("ç") + attendu + QStringLiteral("ç") : attendu);
                EXPECT_EQ(reelle, c.reelle == "=" ? u(c.donnees) : u(c.reelle));
                EXPECT_EQ(legende, c.legende == "=" ? u(c.donnees) : u(c.legende));
            }
        }
    }
}

// Width of the bar and the space of each bar-space glyph, from the font's own description.
std::pair<int, int> barre_espace(QChar g)
{
    static const std::u16string_view glyphes = u"êëíìîïñóòôö úùû ";
    const auto i = glyphes.find(g.unicode());
    if (i == std::u16string_view::npos || glyphes[i] == u' ')
        return {0, 0};
    return {static_cast<int>(i / 4) + 1, static_cast<int>(i % 4) + 1};
}

} // namespace

// The check glyphs are made by the compiler: nothing to fill at run time, nothing to guard.
static_assert(c128::controles[0] == c128::triple{u'\u00EE', u'\u00EF', u'\u00EF'});
static_assert(c128::controles[102] == c128::triple{u'\u00FA', u'\u00EA', u'\u00F2'});

TEST(Code128Symbols, CheckGlyphs)
{
    // Documented examples; the widths are those of ISO/IEC 15417:2007.
    const struct {
        int64_t valeur;
        std::string_view glyphes;
    } exemples[] = {{0, "îïï"}, {1, "ïîï"}, {2, "ïïî"}, {11, "ñëë"}, {35, "ííî"},
                    {64, "êìï"}, {99, "êòú"}, {102, "úêò"}};
    for (const auto& e : exemples) {
        SCOPED_TRACE(e.valeur);
        EXPECT_EQ(c128_chaine_controle(e.valeur), u(e.glyphes));
    }
    std::set<QString> vus;
    for (int64_t v = 0; v <= 102; ++v) {
        SCOPED_TRACE(v);
        const QString s = c128_chaine_controle(v);
        ASSERT_EQ(s.size(), 3);
        int modules = 0;
        for (QChar g : s) {
            const auto [b, e] = barre_espace(g);
            ASSERT_GT(b, 0) << "not a bar-space glyph";
            modules += b + e;
        }
        EXPECT_EQ(modules, 11);
        EXPECT_TRUE(vus.insert(s).second) << "two values share check glyphs";
    }
    EXPECT_TRUE(c128_chaine_controle(103).isEmpty());
    EXPECT_TRUE(c128_chaine_controle(-1).isEmpty());
}

// The fonts are drawn from this table: one glyph per character, every one printable in
// MacRoman, and the check glyphs draw the same bars as the symbol of their value.
TEST(Code128Symbols, FontTables)
{
    for (const auto famille : {famille_police::C128Q, famille_police::Ean128Q}) {
        SCOPED_TRACE(nom_famille(famille));
        const std::vector<glyphe> table = table_glyphes(famille);
        ASSERT_FALSE(table.empty());
        std::map<char32_t, std::string> dessin;
        for (const glyphe& g : table) {
            EXPECT_TRUE(dessin.emplace(g.caractere, g.elements).second) << int(g.caractere);
            EXPECT_TRUE((g.caractere >= 0x21 && g.caractere <= 0x7E) ||
                        (g.caractere >= 0xC1 && g.caractere <= 0xFB))
                << int(g.caractere);
            EXPECT_NE(g.caractere, U'"');
            EXPECT_NE(g.caractere, U'\'');
            EXPECT_EQ(g.elements.find_first_not_of("01"), std::string::npos);
        }
        // Symbols 0..105 are 11 modules starting with a bar; the stop is 13.
        for (int64_t v = 0; v <= 106; ++v) {
            SCOPED_TRACE(v);
            const std::string& m = dessin[c128::glyphe_valeur(v)];
            EXPECT_EQ(m.size(), v == 106 ? 13u : 11u);
            EXPECT_EQ(m.front(), '1');
            EXPECT_EQ(m.back(), v == 106 ? '1' : '0');
            if (v <= 102) {
                std::string trois;
                for (QChar g : c128_chaine_controle(v))
                    trois += dessin[g.unicode()];
                EXPECT_EQ(trois, m);
            }
        }
        EXPECT_EQ(dessin[U'ç'].find('1'), std::string::npos);
        EXPECT_GE(dessin[U'ç'].size(), 10u);
    }
    // The set B digits of set C draw the symbols 16..25.
    std::map<char32_t, std::string> c128q;
    for (const glyphe& g : table_glyphes(famille_police::C128Q))
        c128q[g.caractere] = g.elements;
    const std::u32string chiffres = U"ÊÁËÈÍÎÏÌÓÔ";
    for (std::size_t d = 0; d < 10; ++d)
        EXPECT_EQ(c128q[chiffres[d]], c128q[c128::glyphe_valeur(16 + static_cast<int64_t>(d))]);
}

// The MacRoman numbering of the glyphs, which the fonts and MacRoman result files rely on:
// value v at v + 32 except 0, 2, 7, 95; quiet zone 141; bar b space s at 144 + 4(b-1) + (s-1);
// the set B digits of set C at 230..239.
TEST(Code128Symbols, MacRomanCodes)
{
    const auto macroman = [](char32_t c) {
        return plateforme::codes_comparaison(plateforme::texte_donnee(QString::fromUcs4(&c, 1), true))[0];
    };
    for (int64_t v = 0; v <= 106; ++v) {
        SCOPED_TRACE(v);
        const char32_t attendu = v == 0 ? 139 : v == 2 ? 142 : v == 7 ? 143 : v == 95 ? 140
                                                                                      : char32_t(v + 32);
        EXPECT_EQ(macroman(c128::glyphe_valeur(v)), attendu);
    }
    EXPECT_EQ(macroman(c128::glyphe_reserve), 141u);
    for (int b = 1; b <= 4; ++b)
        for (int e = 1; e <= 4; ++e)
            if (c128::barre_espace[b - 1][e - 1] != 0) {
                EXPECT_EQ(macroman(c128::barre_espace[b - 1][e - 1]), char32_t(144 + 4 * (b - 1) + e - 1));
            }
    for (std::size_t d = 0; d < 10; ++d)
        EXPECT_EQ(macroman(c128::chiffres_b[d]), char32_t(230 + d));
}

// Data of the optimiser written as characters: "Ü" FNC1, "Ä" FNC3, "Å" FNC2, "Ñ" FNC4,
// control characters A only, grave accent to DEL B only.
QString optimise(std::u32string_view d, bool reserves = false)
{
    std::vector<int64_t> codes;
    std::vector<bool> a, b, chiffres;
    for (char32_t c : d) {
        codes.push_back(c);
        a.push_back(c < 32);
        b.push_back(c >= 96 && c <= 127);
        chiffres.push_back(c >= U'0' && c <= U'9');
    }
    return c128_optimise(codes, a, b, chiffres, reserves);
}

TEST(Code128Optimised, ReferenceVectors)
{
    // Documented examples of the set optimiser.
    const struct {
        std::u32string_view donnees;
        std::string_view imprimer;
    } table[] = {
        {U"", "àïîïä"},
        {U"AB", "àABúêòä"},
        {U"12", "â,ëïòä"},
        {U"12Ü", "â,Üêïôä"},
        {U"123A", "à123Aíîíä"},
        {U"12345", "â,BÑ5òêñä"},
        {U"12345678", "â,BXníòîä"},
        {U"1234A", "â,BÑAúêòä"},
        {U"A123", "àA123êúíä"},
        {U"A12345", "àA1É7Mêìïä"},
        {U"AB123456CD", "àABÉ,BXÑCDíêúä"},
        {U"A12Ü34", "àAÉ,ÜBïòëä"},
        {U"ab\tcd", "àabÇicdëùêä"},
        {U"ab\t\tcd", "àabÖiiÑcdêíúä"},
        {U"ab\t", "àabÇiêëóä"},
        {U"\ta", "áiÑaöêîä"},
        {U"\t\ta\t", "áiiÇaiíëïä"},
        {U"\tabc", "áiÑabcíîíä"},
        {U"ÜÜ12", "âÜÜ,ííîä"},
        {U"Ü", "àÜîïïä"},
        {U"1Ü23", "à1Ü23êñòä"},
        {U"12Ü34", "â,ÜBñëëä"},
        {U"Ña", "àÑaôêïä"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(QString::fromUcs4(c.donnees.data(), static_cast<qsizetype>(c.donnees.size())).toStdString());
        EXPECT_EQ(optimise(c.donnees), u(c.imprimer));
        EXPECT_EQ(optimise(c.donnees, true), QStringLiteral("ç") + u(c.imprimer) + QStringLiteral("ç"));
    }
    // FNC4 is "Ñ" in set B and "Ö" in set A.
    EXPECT_EQ(optimise(U"\tÑ").mid(1, 2), u"iÖ");
}

// Documented examples, but the data to print of "A" DEL "B", hand-computed: 104 + 33 + 2 × 95
// + 3 × 34 = 429, check value 429 mod 103 = 17; and of MacRoman «§§1A»: 104 + 102 + 2 × 33 = 272,
// check value 66. The refusals of "A§§", "ÖA" and "A‹B" follow the documented rule: error 2 at
// the first character refused.
TEST(Code128Optimised, CodingEight)
{
    verifie_table_128(8, [](const plateforme::texte_donnee& d, bool r, QString& i, QString& re,
                             QString& l, int64_t& p) { return c128_o_code(d, r, i, re, l, p); }, {
        {"Code 128", false, 0, 0, "àCodeã128êìïä", "=", "="},
        {"ab\tcd", false, 0, 0, "àabÇicdëùêä", "ab[ASCII_09]cd", "ab cd"},
        {"ab§09cd", false, 0, 0, "àabÇicdëùêä", "ab[ASCII_09]cd", "ab cd"},
        {"§§101234", false, 0, 0, "âÜ!7Ñ4òîíä", "[FNC1]01234", "01234"},
        {"Ü01234", false, 0, 0, "âÜ!7Ñ4òîíä", "[FNC1]01234", "01234"},
        {"§§1§§1", false, 0, 0, "àÜÜòêúä", "[FNC1][FNC1]", ""},
        {"12ÜÜ", false, 0, 0, "â,ÜÜïëíä", "12[FNC1][FNC1]", "12 "},
        {"§§7", false, 0, 0, "àåêûêä", "[ASCII_127]", ""},
        {"\x7f", false, 0, 0, "àåêûêä", "\x7f", ""},
        {"A\x7f" "B", false, 0, 0, "àAåBëôîä", "A\x7f" "B", "A B"},
        {"§00", false, 0, 0, "á`êìïä", "[ASCII_00]", ""},
        {"\0"sv, false, 0, 0, "á`êìïä", "[ASCII_00]", ""},
        {"a b", false, 0, 0, "àaãbòñêä", "=", "a b"},
        {"a\u00a0b", false, 0, 0, "àaãbòñêä", "=", "a b"},
        {"§§4a", false, 0, 0, "àÑaôêïä", "[FNC4]a", "a"},
        {"Ña", false, 0, 0, "àÑaôêïä", "[FNC4]a", "a"},
        {"", false, 0, 0, "àïîïä", "", ""},
        {"é", false, 2, 1, "", "", ""},
        {"x€", false, 2, 2, "", "", ""},
        {"AB§", false, 2, 3, "", "", ""},
        {"§32", false, 2, 1, "", "", ""},
        {"§§5", false, 2, 1, "", "", ""},
        {"§5A", false, 2, 1, "", "", ""},
        {"A§§", false, 2, 2, "", "", ""},
        {"ÖA", false, 2, 1, "", "", ""},
        {"AÜB", true, 0, 0, "àAÜBîñîä", "A[FNC1]B", "A B"},
        {"§§1A", true, 0, 0, "àÜAëìîä", "[FNC1]A", "A"},
        {"a\u00a0b", true, 0, 0, "àaãbòñêä", "=", "a b"},
        {"A‹B", true, 2, 2, "", "", ""},     // code 220 is no FNC1 in MacRoman data
    });
}

// Documented examples ("A‹B": code 220 is no FNC1 in MacRoman data, error 2 at 2).
TEST(Code128Sets, SetA)
{
    verifie_table_128(9, c128_a_code, {
        {"A\tB", false, 0, 0, "áAiBóëêä", "A[ASCII_09]B", "A B"},
        {"AB1", false, 0, 0, "áAB1îíòä", "=", "="},
        {"A B", false, 0, 0, "áAãBñîîä", "=", "="},
        {"A\u00a0B", false, 0, 0, "áAãBñîîä", "=", "A B"},
        {" A ", false, 0, 0, "áãAãëìîä", "=", "A"},
        {"§§1AB", false, 0, 0, "áÜABêìïä", "[FNC1]AB", "AB"},
        {"AÜB", false, 0, 0, "áAÜBîîñä", "A[FNC1]B", "A B"},
        {"Ü12Ñ", false, 0, 0, "áÜ12Öíúêä", "[FNC1]12[FNC4]", "12"},
        {"§§4", false, 0, 0, "áÖòêúä", "[FNC4]", ""},
        {"§05X§31", false, 0, 0, "áeXåòêñä", "[ASCII_05]X[ASCII_31]", "X"},
        {"§00", false, 0, 0, "á`êìïä", "[ASCII_00]", ""},
        {"\0"sv, false, 0, 0, "á`êìïä", "[ASCII_00]", ""},
        {"§30", false, 0, 0, "á~íêúä", "[ASCII_30]", ""},
        {"\"'", false, 0, 0, "áéèëòïä", "=", "="},
        {"ÜÅÄÑ", false, 0, 0, "áÜÅÄÖïìêä", "[FNC1][FNC2][FNC3][FNC4]", "  "},
        {"ÜÅÄÑ", true, 0, 0, "áÜÅÄÖïìêä", "[FNC1][FNC2][FNC3][FNC4]", "  "},
        {"", false, 0, 0, "áîïïä", "", ""},
        {"Code 128", false, 2, 2, "", "", ""},
        {"ab", false, 2, 1, "", "", ""},
        {"`", false, 2, 1, "", "", ""},
        {"A\x7f", false, 2, 2, "", "", ""},
        {"AÖ", false, 2, 2, "", "", ""},
        {"A§", false, 2, 2, "", "", ""},
        {"§3", false, 2, 1, "", "", ""},
        {"§0", false, 2, 1, "", "", ""},
        {"§32", false, 2, 1, "", "", ""},
        {"§§7x", false, 2, 1, "", "", ""},
        {"§§§1", false, 2, 1, "", "", ""},
        {"§A1", false, 2, 1, "", "", ""},
        {"x§§1", false, 2, 1, "", "", ""},
        {"A‹B", true, 2, 2, "", "", ""},
    });
}

// Documented examples ("A‹B": code 220 is no FNC1 in MacRoman data, error 2 at 2).
TEST(Code128Sets, SetB)
{
    verifie_table_128(10, c128_b_code, {
        {"Code 128", false, 0, 0, "àCodeã128êìïä", "=", "="},
        {"AB1", false, 0, 0, "àAB1ñêòä", "=", "="},
        {"ab", false, 0, 0, "àabêúíä", "=", "="},
        {"`", false, 0, 0, "à`ëêóä", "=", "="},
        {"~", false, 0, 0, "à~êúíä", "=", "="},
        {" A ", false, 0, 0, "àãAãìêïä", "=", "="},
        {"A\u00a0B", false, 0, 0, "àAãBêíñä", "=", "="},
        {"§§1AB", false, 0, 0, "àÜABëêóä", "[FNC1]AB", "AB"},
        {"Ü", false, 0, 0, "àÜîïïä", "[FNC1]", ""},
        {"§§1", false, 0, 0, "àÜîïïä", "[FNC1]", ""},
        {"Ü12Ñ", false, 0, 0, "àÜ12Ñïêìä", "[FNC1]12[FNC4]", "12"},
        {"§§7", false, 0, 0, "àåêûêä", "[ASC_127]", ""},
        {"a§§7b", false, 0, 0, "àaåbêîöä", "a[ASC_127]b", "a b"},
        {"1§§2", false, 0, 0, "à1Åëïíä", "1[FNC2]", "1"},
        {"§§1§§2", false, 0, 0, "àÜÅúîîä", "[FNC1][FNC2]", ""},
        {"ÜÅÄÑ", true, 0, 0, "àÜÅÄÑòñêä", "[FNC1][FNC2][FNC3][FNC4]", "  "},
        {"", false, 0, 0, "àïîïä", "", ""},
        {"A\t", false, 2, 2, "", "", ""},
        {"\tA", false, 2, 1, "", "", ""},
        {"a\x7f" "b", false, 2, 2, "", "", ""},
        {"AÖ", false, 2, 2, "", "", ""},
        {"A§", false, 2, 2, "", "", ""},
        {"AB§", false, 2, 3, "", "", ""},
        {"§§4§", false, 2, 4, "", "", ""},
        {"§1", false, 2, 1, "", "", ""},
        {"§§", false, 2, 1, "", "", ""},
        {"§§5", false, 2, 1, "", "", ""},
        {"§§§1", false, 2, 1, "", "", ""},
        {"§A1", false, 2, 1, "", "", ""},
        {"§00", false, 2, 1, "", "", ""},
        {"§07", false, 2, 1, "", "", ""},
        {"§05X§31", false, 2, 1, "", "", ""},
        {"é§x", false, 2, 1, "", "", ""},
        {"A‹B", true, 2, 2, "", "", ""},
    });
}

// Documented examples; "§§§1", "1Å" and MacRoman "12‹" follow the documented rule: error 2 at
// the first character refused.
TEST(Code128Sets, SetC)
{
    verifie_table_128(11, c128_c_code, {
        {"12", false, 0, 0, "â,ëïòä", "=", "="},
        {"7", false, 0, 0, "àÌòëïä", "=", "="},
        {"123", false, 0, 0, "â,ÑÈëêóä", "=", "="},
        {"1234567890128", false, 0, 0, "â,BXnz,ÑÓïêôä", "=", "="},
        {"00", false, 0, 0, "âãïïîä", "=", "="},
        {"02", false, 0, 0, "âéëíïä", "=", "="},
        {"07", false, 0, 0, "âèïëíä", "=", "="},
        {"95", false, 0, 0, "âåúêíä", "=", "="},
        {"99", false, 0, 0, "âÉòêúä", "=", "="},
        {"12§§134", false, 0, 0, "â,ÜBñëëä", "12[FNC1]34", "12 34"},
        {"ÜÜ", false, 0, 0, "âÜÜúêòä", "[FNC1][FNC1]", ""},
        {"12ÜÜ", false, 0, 0, "â,ÜÜïëíä", "12[FNC1][FNC1]", "12 "},
        {"", false, 0, 0, "âïïîä", "", ""},
        {"Ü5", false, 0, 0, "àêòúÜÑÎêóëä", "[FNC1]5", "5"},
        {"123Ü4", false, 0, 0, "â,ÑÈêòúÜÑÍêëóä", "123[FNC1]4", "123 4"},
        {"12§§134", true, 0, 0, "â,ÜBñëëä", "12[FNC1]34", "12 34"},
        {"12 34", false, 2, 3, "", "", ""},
        {"ab1", false, 2, 1, "", "", ""},
        {"12§§2", false, 2, 3, "", "", ""},
        {"§1", false, 2, 1, "", "", ""},
        {"§§§1", false, 2, 1, "", "", ""},
        {"1Å", false, 2, 2, "", "", ""},
        {"12‹", true, 2, 3, "", "", ""},
    });
    // A leading and a trailing FNC1 are left out of the caption.
    QString imprimer, reelle, legende;
    int64_t position = -1;
    ASSERT_EQ(c128_c_code(plateforme::texte_donnee(u("§§10112345678901231")), false, imprimer,
                          reelle, legende, position), 0);
    EXPECT_TRUE(imprimer.startsWith(u("âÜ!,")));
    EXPECT_EQ(reelle, u("[FNC1]0112345678901231"));
    EXPECT_EQ(legende, u("0112345678901231"));
}

// Documented examples; the check digit 8 of «123456789012» (weights 1 and 3 from the left):
// 1 + 3 + 5 + 7 + 9 + 1 + 3 × (2 + 4 + 6 + 8 + 0 + 2) = 92, so 8.
TEST(Code128Sets, Cip128)
{
    const struct {
        std::string_view donnees;
        int64_t code, position;
        std::string_view imprimer, check;
    } table[] = {
        {"123456789012", 0, 0, "â,BXnz,ÑÓïêôä", "8"},
        {"1234567890128", 0, 0, "â,BXnz,ÑÓïêôä", "8"},
        {"000000000000", 0, 0, "âããããããÑÊëïíä", "0"},
        {"1234567890127", 4, 13, "", ""},
        {"123456789012X", 4, 13, "", ""},
        {"12345A789012", 2, 6, "", ""},
        {" 234567890128", 2, 1, "", ""},
        {"Ü23456789012", 2, 1, "", ""},
        {"", 1, 0, "", ""},
        {"12345678901", 1, 0, "", ""},
        {"12345678901234", 1, 0, "", ""},
        {"abcdefghijklmn", 1, 0, "", ""},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(std::string(c.donnees));
        for (bool reserves : {false, true}) {
            QString imprimer = "x", reelle = "x", legende = "x", check = "x";
            int64_t position = -1;
            EXPECT_EQ(c128_cip_code(plateforme::texte_donnee(u(c.donnees)), reserves, imprimer,
                                    reelle, legende, check, position), c.code);
            EXPECT_EQ(position, c.position);
            EXPECT_EQ(check, u(c.check));
            const QString attendu = c.code ? QString() : u(c.imprimer);
            EXPECT_EQ(imprimer, reserves && c.code == 0 ? QStringLiteral("ç") + attendu + QStringLiteral("ç") : attendu);
            const QString treize = c.code ? QString() : u(c.donnees.substr(0, 12)) + u(c.check);
            EXPECT_EQ(reelle, treize);
            EXPECT_EQ(legende, treize);
        }
    }
}

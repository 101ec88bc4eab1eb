// 2 of 5 check digit, pair and lone-digit glyphs; 2 of 5 and interleaved 2 of 5 encoders.
#include "quorvane/transcription/deux_de_cinq.h"
#include "aide_transcription.h"
#include "quorvane/platform/codec.h"
#include "quorvane/transcription/codages.h"
#include "quorvane/transcription/transcription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using namespace transcription_bibliotheque;
using aide_transcription::cas_encodeur;
using aide_transcription::verifie;

namespace {

struct cas_checksum {
    const char32_t* chiffres;
    int64_t premier;
    int64_t dernier;
    int64_t attendu;
};

// Documented examples, but these, hand-computed (weight 3 on the last digit): «0123» 14, check 6;
// «1234567890120» 100, check 0; «9999999999999» 7 × 27 + 6 × 9 = 243, check 7; «0950110102091»
// 43, check 7 (the GTIN 09501101020917).
TEST(TwoOfFiveChecksum, WeightThreeOnTheLastDigit)
{
    constexpr cas_checksum cas[] = {
        {U"123456", 0, 5, 5},
        {U"12345", 0, 4, 7},
        {U"", 0, -1, 0},
        {U"0", 0, 0, 0},
        {U"9", 0, 0, 3},
        {U"123", 0, 2, 6},
        {U"0123", 0, 3, 6},                  // a leading zero changes nothing
        {U"1234567890123", 0, 12, 1},        // ITF-14 documented example
        {U"12345678901231", 0, 12, 1},       // the 14th digit lies outside the stretch
        {U"1234567890120", 0, 12, 0},
        {U"9999999999999", 0, 12, 7},
        {U"xx0950110102091", 2, 14, 7},          // (01)09501101020917, a stretch inside
        {U"xx0950110102091yy", 2, 14, 7},
    };
    for (const auto& c : cas) {
        const std::u32string s = c.chiffres;
        SCOPED_TRACE(QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size())).toStdString());
        EXPECT_EQ(c25_checksum(s, c.premier, c.dernier), c.attendu);
    }
}

// Documented examples; "11", "26" and "89" from the documented pair table ("," ";" "|").
TEST(TwoOfFiveInterleaved, DigitPairs)
{
    const struct {
        const char32_t* chiffres;
        const char* attendu;
    } cas[] = {
        {U"", ""},      {U"1", ""},     {U"123", "-"},  {U"1234", "-E"}, {U"00", "!"},
        {U"01", "à"},   {U"06", "â"},   {U"27", "="},   {U"28", "?"},    {U"91", "~"},
        {U"92", "Ä"},   {U"99", "á"},   {U"11", ","},   {U"26", ";"},    {U"89", "|"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendu);
        EXPECT_EQ(c25_entrelace(std::u32string(c.chiffres)), QString::fromUtf8(c.attendu));
    }
}

// Documented examples; "1", "4", "5" and "8" from the documented lone-digit table (MacRoman
// 0x8E..0x97, where 4 and 5 swap code points), "" and a digit of another script by hand.
TEST(TwoOfFiveSCharacter, SingleDigit)
{
    const struct {
        const char* chiffre;
        const char* attendu;
    } cas[] = {
        {"0", "é"}, {"1", "è"}, {"4", "í"}, {"5", "ì"}, {"8", "ñ"}, {"9", "ó"},
        {"73", "ï"}, {"x", ""}, {"", ""}, {"٣", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.chiffre);
        EXPECT_EQ(c25_caractereS(QString::fromUtf8(c.chiffre)), QString::fromUtf8(c.attendu));
    }
}

TEST(TwoOfFiveInterleaved, HundredDistinctGlyphsOutsideQuotesAndFrame)
{
    std::set<QString> vus;
    for (int v = 0; v < 100; ++v) {
        const std::u32string paire{U'0' + static_cast<char32_t>(v / 10), U'0' + static_cast<char32_t>(v % 10)};
        const QString g = c25_entrelace(paire);
        SCOPED_TRACE(v);
        ASSERT_EQ(g.size(), 1);
        EXPECT_TRUE(vus.insert(g).second);
        EXPECT_FALSE(QString("\"'<>").contains(g[0]));
        EXPECT_GE(g[0].unicode(), 0x21);
        EXPECT_LE(g[0].unicode(), 0xF3);
        EXPECT_TRUE(plateforme::encodable(g, plateforme::encodage::macroman));
        EXPECT_TRUE(plateforme::encodable(g, plateforme::encodage::windows_latin1));
    }
    // The lone-digit glyphs are distinct from them too.
    for (int d = 0; d < 10; ++d)
        EXPECT_TRUE(vus.insert(c25_caractereS(QString::number(d))).second) << d;
}

// MacRoman places of the non-ASCII glyphs.
TEST(TwoOfFiveInterleaved, MacRomanPlaces)
{
    const struct {
        const char32_t* chiffres;
        unsigned char octet;
    } cas[] = {{U"92", 0x80}, {U"99", 0x87}, {U"01", 0x88}, {U"06", 0x89}};
    for (const auto& c : cas) {
        const QString g = c25_entrelace(std::u32string(c.chiffres));
        EXPECT_EQ(plateforme::encode(g, plateforme::encodage::macroman), QByteArray(1, static_cast<char>(c.octet)));
    }
    for (int d = 0; d < 10; ++d) {
        const QByteArray b = plateforme::encode(c25_caractereS(QString::number(d)), plateforme::encodage::macroman);
        ASSERT_EQ(b.size(), 1);
        EXPECT_EQ(static_cast<unsigned char>(b[0]), 0x8E + d);
    }
    EXPECT_EQ(plateforme::encode(QStringLiteral(u"ç"), plateforme::encodage::macroman), QByteArray("\x8D"));
}

// Documented examples; the long datum (check: 3 × 4 + 3 + 3 × 2 + 1 = 22, so 8) and the refusals
// after " 1234" are worked out by hand: error 2 at the first character that is not an ASCII digit.
TEST(TwoOfFiveStandard, Transcriptions)
{
    constexpr cas_encodeur cas[] = {
        {"123456", true, 1, 0, 0, "ç<1234565>ç", "1234565", "1234565", "5"},
        {"123456", false, 0, 0, 0, "<123456>", "123456", "123456", ""},
        {"7", false, 1, 0, 0, "<79>", "79", "79", "9"},
        {"7", false, -3, 0, 0, "<79>", "79", "79", "9"},   // any non-zero option
        {"", false, 0, 0, 0, "<>", "", "", ""},
        {"", true, 0, 0, 0, "ç<>ç", "", "", ""},
        {"", false, 1, 0, 0, "<0>", "0", "0", "0"},
        {"0000000000000000000000000000001234", false, 1, 0, 0,
         "<00000000000000000000000000000012348>", "00000000000000000000000000000012348",
         "00000000000000000000000000000012348", "8"},
        // Errors: first non-digit, all texts empty.
        {"12a4", true, 1, 2, 3, "", "", "", ""},
        {"1234 ", false, 0, 2, 5, "", "", "", ""},
        {" 1234", false, 0, 2, 1, "", "", "", ""},
        {"12-34", false, 0, 2, 3, "", "", "", ""},
        {"1\u00A034", false, 0, 2, 2, "", "", "", ""},
        {"12\uFF113", false, 0, 2, 3, "", "", "", ""},   // fullwidth digit one
        {"1\u00AD2", false, 0, 2, 2, "", "", "", ""},   // soft hyphen
        {"1\U0001D7CF2", false, 0, 2, 2, "", "", "", ""},   // one character outside the BMP
        {"12x\U0001D7CF", false, 0, 2, 3, "", "", "", ""},
    };
    for (const auto& c : cas)
        verifie(6, c);
    verifie(6, {"123456", false, 1, 0, 0, "<1234565>", "1234565", "1234565", "5"}, true);
}

// Documented examples, but «ç<Äá>ç» (pairs 92 and 99), "1a" and «12345» + no-break space, worked
// out by hand.
TEST(TwoOfFiveInterleavedEncoder, Transcriptions)
{
    constexpr cas_encodeur cas[] = {
        {"1234", false, 0, 0, 0, "<-E>", "1234", "1234", ""},
        {"123", false, 0, 0, 0, "<à8>", "0123", "0123", ""},
        {"123", false, 1, 0, 0, "<-G>", "1236", "1236", "6"},
        {"1234", false, 1, 0, 0, "<à8S>", "012348", "012348", "8"},
        {"7", false, 0, 0, 0, "<(>", "07", "07", ""},
        {"7", false, 1, 0, 0, "<r>", "79", "79", "9"},
        {"", false, 0, 0, 0, "<>", "", "", ""},
        {"", true, 0, 0, 0, "ç<>ç", "", "", ""},
        {"", false, 1, 0, 0, "<!>", "00", "00", "0"},
        {"123", true, 1, 0, 0, "ç<-G>ç", "1236", "1236", "6"},
        {"9299", true, 0, 0, 0, "ç<Äá>ç", "9299", "9299", ""},
        {"12a4", false, 1, 2, 3, "", "", "", ""},
        {"1a", false, 1, 2, 2, "", "", "", ""},   // the added zero is never counted
        {"12345\u00A0", false, 0, 2, 6, "", "", "", ""},
    };
    for (const auto& c : cas)
        verifie(7, c);
    verifie(7, {"1234", false, 1, 0, 0, "<à8S>", "012348", "012348", "8"}, true);
}

// Every glyph of the 2 of 5 fonts is a real, printable glyph: within U+0021..U+00FB, in
// MacRoman, unique in its font, made of alternate bars and spaces (quiet zone: spaces only).
TEST(TwoOfFiveFonts, ConsistentGlyphTables)
{
    for (const famille_police f : {famille_police::E25Q, famille_police::S25Q, famille_police::ItfQ}) {
        SCOPED_TRACE(nom_famille(f));
        const std::vector<glyphe> table = table_glyphes(f);
        ASSERT_FALSE(table.empty());
        std::set<char32_t> vus;
        for (const glyphe& g : table) {
            SCOPED_TRACE(static_cast<uint32_t>(g.caractere));
            EXPECT_TRUE(vus.insert(g.caractere).second);
            EXPECT_GE(g.caractere, 0x21u);
            EXPECT_LE(g.caractere, 0xFBu);
            EXPECT_TRUE(plateforme::unicode_vers_macroman(g.caractere).has_value());
            ASSERT_FALSE(g.elements.empty());
            if (g.caractere == U'\u00E7') {
                EXPECT_EQ(g.elements.find_first_not_of("sS"), std::string::npos);
                continue;
            }
            for (std::size_t i = 0; i < g.elements.size(); ++i) {
                const char e = g.elements[i];
                EXPECT_TRUE(i % 2 == 0 ? (e == 'B' || e == 'b') : (e == 'S' || e == 's')) << g.elements;
            }
        }
    }
    // Pair glyphs: five bars and five spaces, two of each wide; captioned with their digits
    // where the fonts have a caption variant.
    for (const famille_police f : {famille_police::E25Q, famille_police::ItfQ}) {
        const std::vector<glyphe> table = table_glyphes(f);
        for (int v = 0; v < 100; ++v) {
            const QString d = QString::number(v / 10) + QString::number(v % 10);
            const QString c = c25_entrelace(d.toStdU32String());
            const auto g = std::find_if(table.begin(), table.end(),
                                        [&](const glyphe& x) { return x.caractere == c[0].unicode(); });
            ASSERT_NE(g, table.end()) << v;
            EXPECT_EQ(g->elements.size(), 10u);
            EXPECT_EQ(std::count(g->elements.begin(), g->elements.end(), 'B'), 2) << g->elements;
            EXPECT_EQ(std::count(g->elements.begin(), g->elements.end(), 'S'), 2) << g->elements;
            EXPECT_EQ(g->legende, f == famille_police::E25Q ? d : QString());
        }
    }
    EXPECT_EQ(table_glyphes(famille_police::E25Q).size(), 100u + 10u + 3u);
    EXPECT_EQ(table_glyphes(famille_police::ItfQ).size(), 100u + 3u);
    EXPECT_EQ(table_glyphes(famille_police::S25Q).size(), 10u + 3u);
}

TEST(TwoOfFiveFonts, RegistryFamilies)
{
    EXPECT_EQ(codage(6)->police, famille_police::S25Q);
    EXPECT_EQ(codage(7)->police, famille_police::E25Q);
    EXPECT_EQ(codage(13)->police, famille_police::ItfQ);
    EXPECT_EQ(codage(16)->police, famille_police::E25Q);
    EXPECT_EQ(codage(18)->police, famille_police::E25Q);
}

} // namespace

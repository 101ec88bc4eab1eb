// Code 39 encoder, its glyphs and its modulo 43 check character.
#include "quorvane/transcription/code39.h"
#include "aide_transcription.h"
#include "code39_zint_aide.h"

#include "quorvane/transcription/transcription.h"

#include <gtest/gtest.h>
#include <set>

using transcription_bibliotheque::c39_code;
using transcription_bibliotheque::famille_police;

namespace {

// Coding 3 through the dispatcher. The first rows are the documented example; the check
// characters of the others follow the modulo 43 rule (ISO/IEC 16388), and the bars of the same
// data are read back against libzint in BarsAndCheckAgreeWithZint.
constexpr aide_transcription::cas_encodeur cas_code39[] = {
    // The documented example, with and without quiet zones, caption or check character.
    {"CODE 39", false, 1, 0, 0, "*CODE_39R*", "CODE 39R", "*CODE 39R*", "R", "*"},
    {"CODE 39", true, 1, 0, 0, "<*CODE_39R*>", "CODE 39R", "*CODE 39R*", "R", "*"},
    {"CODE 39", false, 1, 0, 0, "#CODE_39R#", "CODE 39R", "CODE 39R", "R", "#"},
    {"CODE 39", false, 0, 0, 0, "*CODE_39*", "CODE 39", "*CODE 39*", "", "*"},
    // Any non-zero check option asks for the check character.
    {"CODE 39", false, -1, 0, 0, "*CODE_39R*", "CODE 39R", "*CODE 39R*", "R", "*"},
    {"CODE 39", false, 9, 0, 0, "#CODE_39R#", "CODE 39R", "CODE 39R", "R", "#"},
    // Empty data.
    {"", false, 1, 0, 0, "*0*", "0", "*0*", "0", "*"},
    {"", false, 0, 0, 0, "**", "", "**", "", "*"},
    {"", true, 0, 0, 0, "<**>", "", "**", "", "*"},
    // A check sum leaving 38 gives a space check character, glyph "_".
    {"Z3", false, 1, 0, 0, "*Z3_*", "Z3 ", "*Z3 *", " ", "*"},
    {"$12.50", false, 1, 0, 0, "*$12.50+*", "$12.50+", "*$12.50+*", "+", "*"},
    // Dash forms become "-" in the bars; caption and data really coded keep them.
    {"A\u2013B", false, 1, 0, 0, "*A-BE*", "A\u2013BE", "*A\u2013BE*", "E", "*"},
    {"A\u00adB", false, 1, 0, 0, "*A-BE*", "A\u00adBE", "*A\u00adBE*", "E", "*"},
    {"A\u2212B\u2012C\u2014D\u1680", false, 0, 0, 0,
     "#A-B-C-D-#", "A\u2212B\u2012C\u2014D\u1680", "A\u2212B\u2012C\u2014D\u1680", "", "#"},
    // A no-break space stands for a space.
    {"A\u00a0B", false, 0, 0, 0, "*A_B*", "A\u00a0B", "*A\u00a0B*", "", "*"},
    {"A\u00a0B", false, 1, 0, 0, "*A_BG*", "A\u00a0BG", "*A\u00a0BG*", "G", "*"},
    {"-.$/+%", false, 0, 0, 0, "*-.$/+%*", "-.$/+%", "*-.$/+%*", "", "*"},

    // Special option faults come first, whatever the data.
    {"ABC", false, 0, 3, 5, "", "", "", "", ""},
    {"ABC", false, 0, 3, 5, "", "", "", "", "**"},
    {"ABC", false, 0, 3, 5, "", "", "", "", "+"},
    {"ABC", false, 1, 3, 5, "", "", "", "", "A"},
    {"a", false, 0, 3, 5, "", "", "", "", "X"},
    // Invalid characters: the first from the left.
    {"Code", false, 1, 2, 2, "", "", "", "", "*"},
    {"AB*C", false, 0, 2, 3, "", "", "", "", "*"},
    {"#1", false, 0, 2, 1, "", "", "", "", "#"},
    {"AB_C", false, 0, 2, 3, "", "", "", "", "*"},
    {"AB\tC", false, 0, 2, 3, "", "", "", "", "*"},
    {"A\u00e9b", false, 0, 2, 2, "", "", "", "", "*"},
    {"12\U0001F600", false, 0, 2, 3, "", "", "", "", "*"},
    // The Windows en dash code is a dash outside MacRoman data.
    {"A\u0096B", false, 0, 0, 0, "*A-B*", "A\u0096B", "*A\u0096B*", "", "*"},
};

// MacRoman data: an en dash and U+00A0 (MacRoman code 202, a no-break space too) it can hold;
// the soft hyphen it cannot. Checks by hand: A-B 10 + 36 + 11 = 57, 57 mod 43 = 14 "E";
// A B 10 + 38 + 11 = 59, 59 mod 43 = 16 "G".
constexpr aide_transcription::cas_encodeur cas_code39_macroman[] = {
    {"A\u2013B", false, 1, 0, 0, "*A-BE*", "A\u2013BE", "*A\u2013BE*", "E", "*"},
    {"A\u00a0B", false, 1, 0, 0, "*A_BG*", "A\u00a0BG", "*A\u00a0BG*", "G", "*"},
    {"A\u00adB", false, 0, 2, 2, "", "", "", "", "*"},
    {"A\u00a0B", false, 0, 0, 0, "*A_B*", "A\u00a0B", "*A\u00a0B*", "", "*"},
};

TEST(Code39, CaseTable)
{
    for (const auto& c : cas_code39)
        aide_transcription::verifie(3, c);
    for (const auto& c : cas_code39_macroman)
        aide_transcription::verifie(3, c, true);
}

// The bars our glyphs draw, check character included, against libzint's Code 39 with check.
TEST(Code39, BarsAndCheckAgreeWithZint)
{
    const char* donnees[] = {
        "CODE 39", "Z3", "$12.50", "0", "HELLO WORLD", "A-B", "%+/$. -",
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", "9", "PZN", "QUORVANE 2026",
        "  ", "W", "ZZZZZZZZZZ", "1A2B3C4D5E", "A.B/C+D%E$F",
    };
    for (const char* d : donnees) {
        SCOPED_TRACE(d);
        QString imprimer, reelle, legende, checksum;
        int64_t position = 0;
        ASSERT_EQ(c39_code(plateforme::texte_donnee(d), true, 1, "*", imprimer, reelle, legende,
                           checksum, position),
                  0);
        const std::string zint = aide_barres::rangee_zint(BARCODE_CODE39, d, 1);
        ASSERT_FALSE(zint.empty());
        // The check character libzint drew, read back from its bars.
        const QString lu = aide_barres::glyphes_de_rangee(famille_police::C39Q, zint);
        ASSERT_GE(lu.size(), 3);
        const QChar glyphe_controle = lu.at(lu.size() - 2);
        EXPECT_EQ(glyphe_controle == '_' ? QString(" ") : QString(glyphe_controle), checksum);
        EXPECT_EQ(aide_barres::rendu(famille_police::C39Q, imprimer), zint);
    }
}

TEST(Code39, GlyphTable)
{
    const auto table = transcription_bibliotheque::table_glyphes(famille_police::C39Q);
    std::set<char32_t> caracteres;
    std::set<std::string> barres;
    for (const auto& g : table) {
        SCOPED_TRACE(QString::fromUcs4(&g.caractere, 1).toStdString());
        EXPECT_TRUE(caracteres.insert(g.caractere).second);
        EXPECT_GE(g.caractere, U'\x21');
        EXPECT_LE(g.caractere, U'\xfb');
        if (g.caractere == U'<' || g.caractere == U'>') {
            EXPECT_EQ(g.elements.find_first_of("Bb"), std::string::npos);
            EXPECT_TRUE(g.legende.isEmpty());
            continue;
        }
        // Five bars and four spaces, three of them wide, then the narrow gap.
        ASSERT_EQ(g.elements.size(), 10u);
        int larges = 0;
        for (std::size_t i = 0; i < 9; ++i) {
            const char e = g.elements[i];
            EXPECT_EQ(i % 2 == 0, e == 'B' || e == 'b');
            larges += e == 'B' || e == 'S';
        }
        EXPECT_EQ(larges, 3);
        EXPECT_EQ(g.elements[9], 's');
        if (g.caractere != U'#') {
            EXPECT_TRUE(barres.insert(g.elements).second) << "same bars as another glyph";
        }
    }
    EXPECT_EQ(table.size(), 47u);
    // The caption shows the character coded: a space for "_", nothing for "#".
    for (const auto& g : table) {
        if (g.caractere == U'_') {
            EXPECT_EQ(g.legende, " ");
        } else if (g.caractere == U'#' || g.caractere == U'<' || g.caractere == U'>') {
            EXPECT_TRUE(g.legende.isEmpty());
        } else {
            EXPECT_EQ(g.legende, QString::fromUcs4(&g.caractere, 1));
        }
    }
}

// The dispatcher reaches each encoder of the family with its options. Documented examples of
// each coding; "code" and the lower-case Codabar letters follow the documented rules.
TEST(Code39, Dispatch)
{
    struct ligne {
        int64_t codage;
        const char* donnees;
        int64_t controle;
        const char* speciale;
        int64_t code;
        const char* imprimer;
        const char* checksum;
    };
    constexpr ligne lignes[] = {
        {3, "CODE 39", 1, "*", 0, "<*CODE_39R*>", "R"},
        {3, "CODE 39", 0, "#", 0, "<#CODE_39#>", ""},
        {3, "code", 0, "*", 2, "", ""},
        {17, "123456", 1, "", 0, "<*1234562*>", "2"},
        {19, "1234567", 0, "8", 0, "<#-12345678#>", "8"},
        {19, "1234567", 0, "", 3, "", ""},
        {21, "012345676", 1, "", 0, "<*0CSSBD*>", ""},
        {14, "123", 1, "AB", 0, "<A1239B>", "9"},
        {14, "123", 1, "ab", 0, "<a1239b>", "9"},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(std::to_string(l.codage) + " " + l.donnees);
        QString speciale = l.speciale;
        QString imprimer, reelle, legende, checksum;
        int64_t position = 0;
        EXPECT_EQ(transcription_bibliotheque::QuorvaneBasic(
                      l.codage, plateforme::texte_donnee(l.donnees), true, l.controle, speciale,
                      imprimer, reelle, legende, checksum, position),
                  l.code);
        EXPECT_EQ(imprimer, QString(l.imprimer));
        EXPECT_EQ(checksum, QString(l.checksum));
        EXPECT_EQ(speciale, QString(l.speciale));
    }
}

} // namespace

namespace {

// Over many generated data: texts are empty exactly on an error, and every data to print is
// drawn only with glyphs of its font's table.
TEST(Code39, OutputsLieInTheFont)
{
    struct reglage {
        int64_t codage;
        famille_police police;
        const char* speciale;
        const char32_t* alphabet;
    };
    constexpr const char32_t* melange = U"0123456789000000ABCDPZNXZ -.$/+%:a*#_\u00a0\u2013\u00ad\u00e9";
    constexpr const char32_t* chiffres = U"01234567890123456789-P";
    constexpr reglage reglages[] = {
        {3, famille_police::C39Q, "*", melange},   {3, famille_police::C39Q, "#", melange},
        {17, famille_police::C39Q, "", chiffres},  {19, famille_police::C39Q, "7", chiffres},
        {19, famille_police::C39Q, "8", chiffres}, {21, famille_police::C39Q, "", melange},
        {21, famille_police::C39Q, "", chiffres},  {14, famille_police::CodQ, "AB", melange},
        {14, famille_police::CodQ, "dc", melange},
    };
    uint32_t graine = 12345;
    auto hasard = [&graine](uint32_t n) {
        graine = graine * 1103515245u + 12345u;
        return (graine >> 16) % n;
    };
    for (const auto& r : reglages) {
        const std::u32string alphabet = r.alphabet;
        std::set<char32_t> glyphes;
        for (const auto& g : transcription_bibliotheque::table_glyphes(r.police))
            glyphes.insert(g.caractere);
        int succes = 0;
        for (int essai = 0; essai < 3000; ++essai) {
            std::u32string d;
            const uint32_t longueur = hasard(15);
            for (uint32_t i = 0; i < longueur; ++i)
                d += alphabet[hasard(static_cast<uint32_t>(alphabet.size()))];
            const bool macroman = hasard(2) == 1;
            SCOPED_TRACE(std::to_string(r.codage) + " " + QString::fromStdU32String(d).toStdString());
            QString speciale = r.speciale;
            QString imprimer, reelle, legende, checksum;
            int64_t position = 0;
            const int64_t code = transcription_bibliotheque::QuorvaneBasic(
                r.codage, plateforme::texte_donnee(QString::fromStdU32String(d), macroman),
                hasard(2) == 1, hasard(3), speciale, imprimer, reelle, legende, checksum,
                position);
            if (code != 0) {
                EXPECT_TRUE(imprimer.isEmpty() && reelle.isEmpty() && legende.isEmpty()
                            && checksum.isEmpty());
                continue;
            }
            ++succes;
            EXPECT_EQ(position, 0);
            EXPECT_FALSE(imprimer.isEmpty());
            for (const char32_t c : imprimer.toStdU32String())
                EXPECT_TRUE(glyphes.count(c)) << "glyph U+" << std::hex << uint32_t(c);
        }
        EXPECT_GT(succes, 0) << r.codage;
    }
}

} // namespace

namespace {

// Data longer than the encoders' composition buffer: every glyph reaches the output, in order,
// and a refusal far into the data leaves every output empty.
TEST(Code39, LongDataThroughTheDispatcher)
{
    QString donnees;
    for (int i = 0; i < 500; ++i)
        donnees += QChar(u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"[i % 43]);
    QString attendu = donnees;
    attendu.replace(QChar(u' '), QChar(u'_'));
    QString speciale = "*", imprimer, reelle, legende, checksum;
    int64_t position = -1;
    ASSERT_EQ(transcription_bibliotheque::QuorvaneBasic(3, plateforme::texte_donnee(donnees), true, 0,
                                                        speciale, imprimer, reelle, legende, checksum,
                                                        position),
              0);
    EXPECT_EQ(imprimer, "<*" + attendu + "*>");
    EXPECT_EQ(legende, "*" + donnees + "*");
    EXPECT_EQ(reelle, donnees);

    donnees[400] = QChar(u'a');
    EXPECT_EQ(transcription_bibliotheque::QuorvaneBasic(3, plateforme::texte_donnee(donnees), true, 1,
                                                        speciale, imprimer, reelle, legende, checksum,
                                                        position),
              2);
    EXPECT_EQ(position, 401);
    EXPECT_TRUE(imprimer.isEmpty() && reelle.isEmpty() && legende.isEmpty() && checksum.isEmpty());
}

} // namespace

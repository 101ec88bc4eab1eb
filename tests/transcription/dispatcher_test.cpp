// The dispatcher contract: coding range, outputs emptied, position reset, argument subsets.
#include "../../transcription/src/voie_directe.h"
#include "aide_transcription.h"
#include "quorvane/transcription/codages.h"
#include "quorvane/transcription/transcription.h"

#include <gtest/gtest.h>

#include <limits>

namespace tb = transcription_bibliotheque;
using aide_transcription::u;

namespace {

// Outputs start filled with junk, so the test sees what the dispatcher really writes.
struct appel {
    QString speciale;
    QString imprimer = u("junk"), reelle = u("junk"), legende = u("junk"), checksum = u("junk");
    int64_t position = 42;
    int64_t code = -1;

    appel(int64_t codage, const plateforme::texte_donnee& donnees, bool reserves, int64_t controle,
          QString sp)
        : speciale(std::move(sp))
    {
        code = tb::QuorvaneBasic(codage, donnees, reserves, controle, speciale, imprimer, reelle,
                                 legende, checksum, position);
    }
    bool textes_vides() const
    {
        return imprimer.isEmpty() && reelle.isEmpty() && legende.isEmpty() && checksum.isEmpty();
    }
};

// One datum per coding, taken from the documented examples of each coding.
struct echantillon {
    int64_t codage;
    const char* donnees;
    bool reserves;
    int64_t controle;
    const char* speciale;
};
constexpr echantillon echantillons[] = {
    {1, "123456789012", false, 0, ""},
    {2, "9638507", false, 0, ""},
    {3, "CODE 39", false, 1, "*"},
    {4, "12345678901", false, 0, ""},
    {5, "123456", false, 0, ""},
    {6, "1234567", false, 1, ""},
    {7, "123456", false, 0, ""},
    {8, "Code 128", false, 0, ""},
    {9, "A\tB", false, 0, ""},
    {10, "Code 128", false, 0, ""},
    {11, "1234567890128", false, 0, ""},
    {12, "(01)0950110153000(17)140704(10)AB-123", false, 0, ""},
    {13, "1234567890123", false, 0, ""},
    {14, "123", false, 1, "AB"},
    {15, "1234567", false, 1, ""},
    {16, "1234567", false, 0, ""},
    {17, "123456", false, 0, ""},
    {18, "123456", false, 0, ""},
    {19, "123456", false, 0, "7"},
    {20, "123456789X", false, 0, "978"},
    {21, "012345676", false, 0, ""},
    {22, "123456", false, 0, ""},
    {23, "123456789012", false, 0, ""},
};
static_assert(std::size(echantillons) == tb::nombre_codages);

} // namespace

TEST(Dispatcher, RegistryRowsAreNumberedAndHaveAnEncoder)
{
    for (int64_t n = 1; n <= tb::nombre_codages; ++n) {
        SCOPED_TRACE(n);
        const tb::info_codage* c = tb::codage(n);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->numero, n);
        EXPECT_NE(c->encodeur, nullptr);
        EXPECT_NE(c->nom, nullptr);
    }
    EXPECT_EQ(tb::codage(0), nullptr);
    EXPECT_EQ(tb::codage(tb::nombre_codages + 1), nullptr);
}

TEST(Dispatcher, RegistryFactsOfEveryCoding)
{
    using r = tb::interne::raccourci;
    struct rangee {
        int64_t codage;
        bool fins_ligne, dimensions_normalisees, reserves_imposees, controle_interne;
        r raccourci;
        bool zero_de_parite = false;
    };
    // Code 128 and set A code control characters; GS1-128 and ITF-14 fonts come in the
    // standardized dimensions; ITF-14 is always framed; the Code 128 sets and GS1-128 hide their
    // check char in the symbol; the batch shortcut covers EAN-13, Code 39 and Code 128; Interleaved
    // 2 of 5 alone pads its digits to pairs.
    const rangee table[] = {
        {1, false, false, false, false, r::ean13},  {2, false, false, false, false, r::aucun},
        {3, false, false, false, false, r::c39},    {4, false, false, false, false, r::aucun},
        {5, false, false, false, false, r::aucun},  {6, false, false, false, false, r::aucun},
        {7, false, false, false, false, r::aucun, true},  {8, true, false, false, true, r::c128_o},
        {9, true, false, false, true, r::aucun},    {10, false, false, false, true, r::aucun},
        {11, false, false, false, true, r::aucun},  {12, false, true, false, true, r::aucun},
        {13, false, true, true, false, r::aucun},   {14, false, false, false, false, r::aucun},
        {15, false, false, false, false, r::aucun}, {16, false, false, false, false, r::aucun},
        {17, false, false, false, false, r::aucun}, {18, false, false, false, false, r::aucun},
        {19, false, false, false, false, r::aucun}, {20, false, false, false, false, r::aucun},
        {21, false, false, false, false, r::aucun}, {22, false, false, false, false, r::aucun},
        {23, false, false, false, false, r::aucun},
    };
    static_assert(std::size(table) == tb::nombre_codages);
    for (const rangee& l : table) {
        SCOPED_TRACE(l.codage);
        const tb::info_codage& c = *tb::codage(l.codage);
        EXPECT_EQ(c.fins_ligne, l.fins_ligne);
        EXPECT_EQ(c.dimensions_normalisees, l.dimensions_normalisees);
        EXPECT_EQ(c.reserves_imposees, l.reserves_imposees);
        EXPECT_EQ(c.controle_interne, l.controle_interne);
        EXPECT_EQ(c.raccourci, l.raccourci);
        EXPECT_EQ(c.zero_de_parite, l.zero_de_parite);
        EXPECT_EQ(tb::fait_du_codage(l.codage, &tb::info_codage::fins_ligne), l.fins_ligne);
        EXPECT_EQ(tb::fait_du_codage(l.codage, &tb::info_codage::dimensions_normalisees), l.dimensions_normalisees);
    }
    // No fact outside the registry.
    for (int64_t n : {int64_t{0}, int64_t{24}, int64_t{-1}, std::numeric_limits<int64_t>::max()})
        for (bool tb::info_codage::*f : {&tb::info_codage::fins_ligne, &tb::info_codage::dimensions_normalisees,
                                          &tb::info_codage::reserves_imposees, &tb::info_codage::controle_interne,
                                          &tb::info_codage::zero_de_parite})
            EXPECT_FALSE(tb::fait_du_codage(n, f));
}

TEST(Dispatcher, RegistryDetailsFollowTheCheckBoxOnlyWhereTheRowSaysSo)
{
    using o = tb::offre_detail;
    for (int64_t n = 1; n <= tb::nombre_codages; ++n) {
        SCOPED_TRACE(n);
        const tb::offre_details& d = tb::codage(n)->details;
        const tb::details_offerts sans = tb::details_pour(n, false), avec = tb::details_pour(n, true);
        EXPECT_EQ(sans.checksum, d.controle == o::offert);
        EXPECT_EQ(avec.checksum, d.controle != o::absent);
        EXPECT_EQ(avec.checksum, tb::codage(n)->sortie_controle);
        EXPECT_EQ(sans.reel, d.reel == o::offert);
        EXPECT_EQ(avec.reel, d.reel != o::absent);
        EXPECT_EQ(sans.legende, d.legende == o::offert);
        EXPECT_EQ(avec.legende, d.legende != o::absent);
    }
    // A number outside the registry hides nothing.
    for (int64_t n : {int64_t{0}, int64_t{24}, int64_t{-1}})
        for (bool boite : {false, true})
            EXPECT_EQ(tb::details_pour(n, boite), (tb::details_offerts{true, true, true}));
}

// The module of our fonts in ems, from the font builder's own definition (tools/fontes): 3 dots at
// 300 dpi at the nominal size (4 for EAN/UPC), size/3 mils for ITF-14, the GS1-128 X-dimension of
// each size; a GS1-128 size without a font has none.
TEST(Dispatcher, ModuleOfEachFontFamily)
{
    using transcription_bibliotheque::famille_police;
    const struct {
        const char* nom;
        famille_police f;
        int64_t corps;
        double points;   // module in points at the nominal size
    } lignes[] = {
        {"EanQ36", famille_police::EanQ, 36, 0.96},        {"UpcQ30", famille_police::UpcQ, 30, 0.96},
        {"C128Q24", famille_police::C128Q, 24, 0.72},      {"S25Q12", famille_police::S25Q, 12, 0.72},
        {"ItfQ96", famille_police::ItfQ, 96, 2.304},       {"ItfQ75", famille_police::ItfQ, 75, 1.8},
        {"Ean128Q56", famille_police::Ean128Q, 56, 0.25 * 72 / 25.4},
        {"Ean128Q90", famille_police::Ean128Q, 90, 72 / 25.4},
        {"Ean128Q61", famille_police::Ean128Q, 61, 0},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(l.nom);
        EXPECT_NEAR(transcription_bibliotheque::module_em(l.f, l.corps) * double(l.corps), l.points, 1e-12);
    }
}

TEST(Dispatcher, CodingOutOfRange)
{
    for (int64_t codage : {int64_t{0}, int64_t{24}, int64_t{-1}, std::numeric_limits<int64_t>::max(),
                           std::numeric_limits<int64_t>::min()}) {
        SCOPED_TRACE(codage);
        const appel a(codage, u("123456789012"), true, 1, u("978"));
        EXPECT_EQ(a.code, tb::parametre_invalide);
        EXPECT_EQ(a.position, 1);
        EXPECT_TRUE(a.textes_vides());
        EXPECT_EQ(a.speciale, u("978"));
    }
}

TEST(Dispatcher, ErrorsEmptyTheOutputsAndKeepThePosition)
{
    const struct {
        int64_t codage;
        const char* donnees;
        int64_t code, position;
    } lignes[] = {
        {1, "12345A789012", 2, 6}, {1, "1234567890127", 4, 13}, {2, "123", 1, 0}, {20, "", 1, 0},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(l.donnees);
        const appel a(l.codage, u(l.donnees), false, 0, {});
        EXPECT_EQ(a.code, l.code);
        EXPECT_EQ(a.position, l.position);
        EXPECT_TRUE(a.textes_vides());
    }
}

TEST(Dispatcher, SuccessResetsAStalePosition)
{
    const appel a(1, u("123456789012"), false, 0, {});
    ASSERT_EQ(a.code, 0);
    EXPECT_EQ(a.position, 0);
    EXPECT_FALSE(a.imprimer.isEmpty());
}

TEST(Dispatcher, EanUpcIgnoreCheckAndSpecialOptions)
{
    // The check digit is always computed or verified; the special option means nothing here.
    const struct {
        int64_t codage;
        const char* donnees;
    } lignes[] = {{1, "123456789012"}, {2, "96385074"}, {4, "1234567890112"}, {5, "12345612345"}};
    for (const auto& l : lignes) {
        SCOPED_TRACE(l.codage);
        const appel reference(l.codage, u(l.donnees), false, 0, {});
        ASSERT_EQ(reference.code, 0);
        for (int64_t controle : {int64_t{1}, int64_t{9}, int64_t{-1}}) {
            for (const char* speciale : {"", "978", "*", "AB"}) {
                const appel a(l.codage, u(l.donnees), false, controle, u(speciale));
                EXPECT_EQ(a.code, 0);
                EXPECT_EQ(a.imprimer, reference.imprimer);
                EXPECT_EQ(a.reelle, reference.reelle);
                EXPECT_EQ(a.legende, reference.legende);
                EXPECT_EQ(a.checksum, reference.checksum);
                EXPECT_EQ(a.speciale, u(speciale));   // read only
            }
        }
        // Quiet zones do reach the encoder.
        EXPECT_NE(appel(l.codage, u(l.donnees), true, 0, {}).imprimer, reference.imprimer);
    }
}

TEST(Dispatcher, IsbnReadsTheSpecialOption)
{
    EXPECT_EQ(appel(20, u("123456789"), false, 0, u("978")).reelle, u("9781234567897"));
    EXPECT_EQ(appel(20, u("123456789"), false, 0, u("979")).reelle, u("9791234567896"));
    EXPECT_EQ(appel(20, u("123456789"), false, 0, u("")).code, tb::donnee_invalide);
    const appel a(20, u("123456789"), false, 0, u("97"));
    EXPECT_EQ(a.code, tb::parametre_invalide);
    EXPECT_EQ(a.position, 5);
}

TEST(Dispatcher, MacRomanDataComparesMacRomanCodes)
{
    // The same text refused at the same place whatever its encoding; digits are digits in both.
    for (bool macroman : {false, true}) {
        SCOPED_TRACE(macroman);
        EXPECT_EQ(appel(1, plateforme::texte_donnee(u("123456789012"), macroman), false, 0, {}).code, 0);
        const appel a(1, plateforme::texte_donnee(u("1234567890ü2"), macroman), false, 0, {});
        EXPECT_EQ(a.code, tb::caractere_invalide);
        EXPECT_EQ(a.position, 11);
    }
}

TEST(Dispatcher, Gs1SpecialOptionIsAnOutput)
{
    // Coding 12 empties the special option before its encoder runs; no other coding touches it.
    const appel a(12, u("(10)ABé"), false, 0, u("left over"));
    EXPECT_EQ(a.speciale, u(""));
    EXPECT_EQ(a.code, 2);   // "é" is no GS1 character
    EXPECT_EQ(a.position, 7);
    EXPECT_EQ(appel(1, u("x"), false, 0, u("left over")).speciale, u("left over"));
}

TEST(Dispatcher, EveryCodingKeepsTheContract)
{
    for (const auto& e : echantillons) {
        SCOPED_TRACE(std::string(tb::codage(e.codage)->nom) + " «" + e.donnees + "»");
        for (bool reserves : {false, true}) {
            const appel a(e.codage, u(e.donnees), reserves, e.controle, u(e.speciale));
            ASSERT_GE(a.code, 0);
            ASSERT_LE(a.code, 13);
            // Texts are empty exactly when the code is not 0.
            if (a.code != 0) {
                EXPECT_TRUE(a.textes_vides());
                continue;
            }
            EXPECT_EQ(a.position, 0);
            EXPECT_FALSE(a.imprimer.isEmpty());
            EXPECT_FALSE(a.reelle.isEmpty());
            EXPECT_FALSE(a.imprimer.contains(QChar(u' ')));
            // Code 128 codings and the Italian Pharmacode give no check output.
            const bool sans_controle = (e.codage >= 8 && e.codage <= 12) || e.codage == 21;
            if (sans_controle) {
                EXPECT_TRUE(a.checksum.isEmpty());
            }
            // Every glyph lies in U+0021..U+00FB.
            for (QChar c : a.imprimer) {
                EXPECT_GE(c.unicode(), 0x21);
                EXPECT_LE(c.unicode(), 0xFB);
            }
        }
    }
}

TEST(Dispatcher, EanFamilySamplesSucceed)
{
    for (const auto& e : echantillons) {
        if (tb::codage(e.codage)->police != tb::famille_police::EanQ
            && tb::codage(e.codage)->police != tb::famille_police::UpcQ)
            continue;
        SCOPED_TRACE(e.codage);
        EXPECT_EQ(appel(e.codage, u(e.donnees), e.reserves, e.controle, u(e.speciale)).code, 0);
    }
}

// PZN encoder.
#include "quorvane/transcription/cip_pzn.h"
#include "quorvane/transcription/code39.h"
#include "aide_transcription.h"
#include "code39_zint_aide.h"

#include <gtest/gtest.h>

using transcription_bibliotheque::c39_pzn_code;
using transcription_bibliotheque::famille_police;

namespace {

// Coding 19 through the dispatcher; the caption is "PZN" and the data really coded. The first
// rows are the documented examples; the check digits of the others follow the PZN weights,
// and CheckAndBarsAgreeWithZint reads the same numbers back against libzint.
constexpr aide_transcription::cas_encodeur cas_pzn[] = {
    // Documented examples.
    {"123456", false, 0, 0, 0, "#-1234562#", "-1234562", "PZN-1234562", "2", "7"},
    {"123456", true, 0, 0, 0, "<#-1234562#>", "-1234562", "PZN-1234562", "2", "7"},
    {"1234567", false, 0, 0, 0, "#-12345678#", "-12345678", "PZN-12345678", "8", "8"},
    {"PZN-12345678", false, 0, 0, 0, "#-12345678#", "-12345678", "PZN-12345678", "8", "8"},
    {"PZN123456", false, 0, 0, 0, "#-1234562#", "-1234562", "PZN-1234562", "2", "7"},
    {"12345678", false, 0, 0, 0, "#-12345678#", "-12345678", "PZN-12345678", "8", "8"},
    {"-1234562", false, 0, 0, 0, "#-1234562#", "-1234562", "PZN-1234562", "2", "7"},
    {"pzn-1234562", false, 0, 0, 0, "#-1234562#", "-1234562", "PZN-1234562", "2", "7"},
    {"pZn1234562", false, 0, 0, 0, "#-1234562#", "-1234562", "PZN-1234562", "2", "7"},
    // Dash forms in place of the minus sign.
    {"\u20131234562", false, 0, 0, 0, "#-1234562#", "-1234562", "PZN-1234562", "2", "7"},
    {"PZN\u00ad1234562", false, 0, 0, 0, "#-1234562#", "-1234562", "PZN-1234562", "2", "7"},
    {"PZN\u22121234567", true, 0, 0, 0, "<#-12345678#>", "-12345678", "PZN-12345678", "8", "8"},
    {"\u0096123456", false, 0, 0, 0, "#-1234562#", "-1234562", "PZN-1234562", "2", "7"},
    // PZN7 to PZN8 by a leading zero keeps the check digit.
    {"01234562", false, 0, 0, 0, "#-01234562#", "-01234562", "PZN-01234562", "2", "8"},

    {"12345", false, 0, 1, 0, "", "", "", "", "7"},
    {"12345", false, 0, 1, 0, "", "", "", "", "x"},
    {"PZN123456", false, 0, 1, 0, "", "", "", "", "8"},
    {"12345678", false, 0, 1, 0, "", "", "", "", "7"},
    {"PZN-123456789", false, 0, 1, 0, "", "", "", "", "8"},
    {"12345679", false, 0, 4, 8, "", "", "", "", "8"},
    {"PZN-12345679", false, 0, 4, 12, "", "", "", "", "8"},
    {"PZN12345679", false, 0, 4, 11, "", "", "", "", "8"},
    {"1234563", false, 0, 4, 7, "", "", "", "", "7"},
    {"123456X", false, 0, 4, 7, "", "", "", "", "7"},
    {"12-4562", false, 0, 2, 3, "", "", "", "", "7"},
    {"PZN-12A4562", false, 0, 2, 7, "", "", "", "", "7"},
    {"PZN 1234562", false, 0, 2, 4, "", "", "", "", "7"},
    {"PX123456", false, 0, 2, 2, "", "", "", "", "7"},
    {"PZX123456", false, 0, 2, 3, "", "", "", "", "7"},
    {"\u00a01234562", false, 0, 2, 1, "", "", "", "", "7"},
    {"--123456", false, 0, 2, 2, "", "", "", "", "7"},
    {"--1234562", false, 0, 1, 0, "", "", "", "", "7"},
    // Data faults before the special option.
    {"X1234562", false, 0, 2, 1, "", "", "", "", "9"},
    {"1234562", false, 0, 3, 5, "", "", "", "", "9"},
    {"1234562", false, 0, 3, 5, "", "", "", "", ""},
    {"1234562", false, 0, 3, 5, "", "", "", "", "77"},
    {"000003", false, 0, 5, 0, "", "", "", "", "7"},
    {"-0000003", false, 0, 5, 0, "", "", "", "", "8"},
};

// MacRoman data: the en dash it can hold, and the soft hyphen it cannot.
constexpr aide_transcription::cas_encodeur cas_pzn_macroman[] = {
    {"\u20131234562", false, 0, 0, 0, "#-1234562#", "-1234562", "PZN-1234562", "2", "7"},
    {"\u00ad1234562", false, 0, 2, 1, "", "", "", "", "7"},
};

TEST(Pzn, CaseTable)
{
    for (const auto& c : cas_pzn)
        aide_transcription::verifie(19, c);
    for (const auto& c : cas_pzn_macroman)
        aide_transcription::verifie(19, c, true);
}

// PZN8 against libzint: the same check digit (or the same refusal) and the same bars.
// libzint's PZN with six digits adds a leading zero, which gives the PZN7 and CIP 7 check digit.
TEST(Pzn, CheckAndBarsAgreeWithZint)
{
    const char* numeros[] = {
        "123456", "000000", "500000", "000003", "999999", "314159", "271828", "400000",
        "100001", "765432", "024681", "135790", "1234567", "0000000", "9999999", "0000003",
        "2718281", "3141592", "1000000", "0123456", "7654321", "5550123", "4711011", "0800123",
    };
    for (const char* numero : numeros) {
        SCOPED_TRACE(numero);
        const std::string n = numero;
        std::string texte;
        const std::string zint = aide_barres::rangee_zint(BARCODE_PZN, n, 0, &texte);
        const bool pzn7 = n.size() == 6;

        QString imprimer, reelle, legende, checksum;
        int64_t position = 0;
        const int64_t code = c39_pzn_code(plateforme::texte_donnee(numero), false,
                                          pzn7 ? "7" : "8", imprimer, reelle, legende, checksum,
                                          position);
        if (zint.empty()) {
            EXPECT_EQ(code, 5) << "libzint refuses this number";
            continue;
        }
        ASSERT_EQ(code, 0);
        ASSERT_FALSE(texte.empty());
        EXPECT_EQ(checksum, QString(texte.back()));

        // CIP 7 takes the PZN7 weights.
        if (pzn7) {
            std::u32string suite = QString(numero).toStdU32String();
            QString check;
            int64_t pos = 0;
            EXPECT_EQ(transcription_bibliotheque::cip7_pzn_calcule_verifie_checksum(
                          suite, check, pos, 0, 7),
                      0);
            EXPECT_EQ(check, QString(texte.back()));
        } else {
            EXPECT_EQ(aide_barres::rendu(famille_police::C39Q, imprimer), zint);
        }
    }
}

} // namespace

// PZN encoder.
#include "../../transcription/src/cip_pzn.h"
#include "../../transcription/src/code39.h"
#include "code39_zint_aide.h"

#include <gtest/gtest.h>

using transcription_bibliotheque::c39_pzn_code;
using transcription_bibliotheque::famille_police;

namespace {

struct cas_pzn {
    const char32_t* donnees;
    bool macroman;
    bool reserves;
    const char* speciale;
    int64_t code;
    int64_t position;
    const char* imprimer;
    const char* reelle;   // the caption is "PZN" + this
    const char* checksum;
};

QString q(const char32_t* s) { return QString::fromUcs4(s); }

constexpr cas_pzn cas[] = {
    // Worked examples.
    {U"123456", false, false, "7", 0, 0, "#-1234562#", "-1234562", "2"},
    {U"123456", false, true, "7", 0, 0, "<#-1234562#>", "-1234562", "2"},
    {U"1234567", false, false, "8", 0, 0, "#-12345678#", "-12345678", "8"},
    {U"PZN-12345678", false, false, "8", 0, 0, "#-12345678#", "-12345678", "8"},
    {U"PZN123456", false, false, "7", 0, 0, "#-1234562#", "-1234562", "2"},
    {U"12345678", false, false, "8", 0, 0, "#-12345678#", "-12345678", "8"},
    {U"-1234562", false, false, "7", 0, 0, "#-1234562#", "-1234562", "2"},
    {U"pzn-1234562", false, false, "7", 0, 0, "#-1234562#", "-1234562", "2"},
    {U"pZn1234562", false, false, "7", 0, 0, "#-1234562#", "-1234562", "2"},
    // Dash forms in place of the minus sign.
    {U"\u20131234562", false, false, "7", 0, 0, "#-1234562#", "-1234562", "2"},
    {U"\u20131234562", true, false, "7", 0, 0, "#-1234562#", "-1234562", "2"},
    {U"PZN\u00ad1234562", false, false, "7", 0, 0, "#-1234562#", "-1234562", "2"},
    {U"PZN\u22121234567", false, true, "8", 0, 0, "<#-12345678#>", "-12345678", "8"},
    {U"\u0096123456", false, false, "7", 0, 0, "#-1234562#", "-1234562", "2"},
    // PZN7 to PZN8 by a leading zero keeps the check digit.
    {U"01234562", false, false, "8", 0, 0, "#-01234562#", "-01234562", "2"},

    {U"12345", false, false, "7", 1, 0, "", "", ""},
    {U"12345", false, false, "x", 1, 0, "", "", ""},
    {U"PZN123456", false, false, "8", 1, 0, "", "", ""},
    {U"12345678", false, false, "7", 1, 0, "", "", ""},
    {U"PZN-123456789", false, false, "8", 1, 0, "", "", ""},
    {U"12345679", false, false, "8", 4, 8, "", "", ""},
    {U"PZN-12345679", false, false, "8", 4, 12, "", "", ""},
    {U"PZN12345679", false, false, "8", 4, 11, "", "", ""},
    {U"1234563", false, false, "7", 4, 7, "", "", ""},
    {U"123456X", false, false, "7", 4, 7, "", "", ""},
    {U"12-4562", false, false, "7", 2, 3, "", "", ""},
    {U"PZN-12A4562", false, false, "7", 2, 7, "", "", ""},
    {U"PZN 1234562", false, false, "7", 2, 4, "", "", ""},
    {U"PX123456", false, false, "7", 2, 2, "", "", ""},
    {U"PZX123456", false, false, "7", 2, 3, "", "", ""},
    {U"\u00a01234562", false, false, "7", 2, 1, "", "", ""},
    {U"\u00ad1234562", true, false, "7", 2, 1, "", "", ""},
    {U"--123456", false, false, "7", 2, 2, "", "", ""},
    {U"--1234562", false, false, "7", 1, 0, "", "", ""},
    // Data faults before the special option.
    {U"X1234562", false, false, "9", 2, 1, "", "", ""},
    {U"1234562", false, false, "9", 3, 5, "", "", ""},
    {U"1234562", false, false, "", 3, 5, "", "", ""},
    {U"1234562", false, false, "77", 3, 5, "", "", ""},
    {U"000003", false, false, "7", 5, 0, "", "", ""},
    {U"-0000003", false, false, "8", 5, 0, "", "", ""},
};

TEST(Pzn, CaseTable)
{
    for (const auto& c : cas) {
        SCOPED_TRACE(q(c.donnees).toStdString() + " option " + c.speciale
                     + (c.macroman ? " MacRoman" : ""));
        QString imprimer = "x", reelle = "x", legende = "x", checksum = "x";
        int64_t position = -1;
        const int64_t code =
            c39_pzn_code(plateforme::texte_donnee(q(c.donnees), c.macroman), c.reserves,
                         QString(c.speciale), imprimer, reelle, legende, checksum, position);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(imprimer, QString(c.imprimer));
        EXPECT_EQ(reelle, QString(c.reelle));
        EXPECT_EQ(legende, c.code == 0 ? "PZN" + QString(c.reelle) : QString());
        EXPECT_EQ(checksum, QString(c.checksum));
    }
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

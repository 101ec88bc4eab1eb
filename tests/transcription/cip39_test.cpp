// CIP 39 encoder.
#include "../../transcription/src/code39.h"
#include "code39_zint_aide.h"

#include <gtest/gtest.h>

using transcription_bibliotheque::c39_cip_code;
using transcription_bibliotheque::famille_police;

namespace {

struct cas_cip39 {
    const char* donnees;
    bool reserves;
    int64_t code;
    int64_t position;
    const char* imprimer;
    const char* reelle;   // the caption is "*" + this + "*"
    const char* checksum;
};

// The rows of 123456 and 123456789012 are the coding's worked examples; the bars are checked
// against libzint below.
constexpr cas_cip39 cas[] = {
    {"123456", false, 0, 0, "*1234562*", "1234562", "2"},
    {"123456", true, 0, 0, "<*1234562*>", "1234562", "2"},
    {"1234562", false, 0, 0, "*1234562*", "1234562", "2"},
    {"000000", false, 0, 0, "*0000000*", "0000000", "0"},
    {"123456789012", false, 0, 0, "*1234567890128*", "1234567890128", "8"},
    {"1234567890128", true, 0, 0, "<*1234567890128*>", "1234567890128", "8"},
    // Counts.
    {"", false, 1, 0, "", "", ""},
    {"12345", false, 1, 0, "", "", ""},
    {"12345678", false, 1, 0, "", "", ""},
    {"12345678901", false, 1, 0, "", "", ""},
    {"12345678901234", false, 1, 0, "", "", ""},
    // Characters, taken as typed.
    {"123 456", false, 2, 4, "", "", ""},
    {"12345-6", false, 2, 6, "", "", ""},
    {" 123456", false, 2, 1, "", "", ""},
    {"12345678901A", false, 2, 12, "", "", ""},
    {"123456X", false, 4, 7, "", "", ""},
    {"1234563", false, 4, 7, "", "", ""},
    {"1234567890123", false, 4, 13, "", "", ""},
    {"123456789012X", false, 4, 13, "", "", ""},
    // No valid CIP 7 check digit; examined before the typed check digit.
    {"500000", false, 5, 0, "", "", ""},
    {"5000000", false, 5, 0, "", "", ""},
};

TEST(Cip39, CaseTable)
{
    for (const auto& c : cas) {
        SCOPED_TRACE(c.donnees);
        QString imprimer = "x", reelle = "x", legende = "x", checksum = "x";
        int64_t position = -1;
        const int64_t code = c39_cip_code(plateforme::texte_donnee(c.donnees), c.reserves,
                                          imprimer, reelle, legende, checksum, position);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(imprimer, QString(c.imprimer));
        EXPECT_EQ(reelle, QString(c.reelle));
        EXPECT_EQ(legende, c.code == 0 ? "*" + QString(c.reelle) + "*" : QString());
        EXPECT_EQ(checksum, QString(c.checksum));
    }
}

// The bars are plain Code 39 of the digits; the CIP 13 check digit is the EAN-13 one.
TEST(Cip39, AgreesWithZint)
{
    for (const char* d : {"123456", "654321", "000001", "340093000001", "978014300723",
                          "400638133393", "000000000000"}) {
        SCOPED_TRACE(d);
        QString imprimer, reelle, legende, checksum;
        int64_t position = 0;
        ASSERT_EQ(c39_cip_code(plateforme::texte_donnee(d), false, imprimer, reelle, legende,
                               checksum, position),
                  0);
        EXPECT_EQ(aide_barres::rendu(famille_police::C39Q, imprimer),
                  aide_barres::rangee_zint(BARCODE_CODE39, reelle.toStdString()));
        if (reelle.size() == 13) {
            std::string texte;
            ASSERT_FALSE(aide_barres::rangee_zint(BARCODE_EANX, d, 0, &texte).empty());
            EXPECT_EQ(checksum, QString(texte.back()));
        }
    }
}

} // namespace

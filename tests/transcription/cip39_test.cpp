// CIP 39 encoder.
#include "quorvane/transcription/code39.h"
#include "aide_transcription.h"
#include "code39_zint_aide.h"

#include <gtest/gtest.h>

using transcription_bibliotheque::c39_cip_code;
using transcription_bibliotheque::famille_police;

namespace {

// Coding 17 through the dispatcher; the caption is the data really coded between "*". The rows
// of 123456 and 123456789012 are the documented examples; the bars are checked against
// libzint below.
constexpr aide_transcription::cas_encodeur cas[] = {
    {"123456", false, 0, 0, 0, "*1234562*", "1234562", "*1234562*", "2"},
    {"123456", true, 0, 0, 0, "<*1234562*>", "1234562", "*1234562*", "2"},
    {"1234562", false, 0, 0, 0, "*1234562*", "1234562", "*1234562*", "2"},
    {"000000", false, 0, 0, 0, "*0000000*", "0000000", "*0000000*", "0"},
    {"123456789012", false, 0, 0, 0, "*1234567890128*", "1234567890128", "*1234567890128*", "8"},
    {"1234567890128", true, 0, 0, 0, "<*1234567890128*>", "1234567890128", "*1234567890128*", "8"},
    // Counts.
    {"", false, 0, 1, 0, "", "", "", ""},
    {"12345", false, 0, 1, 0, "", "", "", ""},
    {"12345678", false, 0, 1, 0, "", "", "", ""},
    {"12345678901", false, 0, 1, 0, "", "", "", ""},
    {"12345678901234", false, 0, 1, 0, "", "", "", ""},
    // Characters, taken as typed.
    {"123 456", false, 0, 2, 4, "", "", "", ""},
    {"12345-6", false, 0, 2, 6, "", "", "", ""},
    {" 123456", false, 0, 2, 1, "", "", "", ""},
    {"12345678901A", false, 0, 2, 12, "", "", "", ""},
    {"123456X", false, 0, 4, 7, "", "", "", ""},
    {"1234563", false, 0, 4, 7, "", "", "", ""},
    {"1234567890123", false, 0, 4, 13, "", "", "", ""},
    {"123456789012X", false, 0, 4, 13, "", "", "", ""},
    // No valid CIP 7 check digit; examined before the typed check digit.
    {"500000", false, 0, 5, 0, "", "", "", ""},
    {"5000000", false, 0, 5, 0, "", "", "", ""},
};

TEST(Cip39, CaseTable)
{
    for (const auto& c : cas)
        aide_transcription::verifie(17, c);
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

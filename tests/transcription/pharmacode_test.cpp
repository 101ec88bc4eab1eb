// Italian Pharmacode encoder.
#include "quorvane/transcription/code39.h"
#include "aide_transcription.h"
#include "code39_zint_aide.h"

#include <gtest/gtest.h>

using transcription_bibliotheque::c39_ital_code;
using transcription_bibliotheque::famille_police;

namespace {

// Coding 21 through the dispatcher, which gives no check output. The rows of 012345676 (in its
// three forms), 000000001, 999999999 and 123456789 are the documented examples, the others
// hand-worked from the base-32 rule; the bars are checked against libzint below.
constexpr aide_transcription::cas_encodeur cas_pharmacode[] = {
    {"012345676", false, 0, 0, 0, "*0CSSBD*", "0CSSBD", "A012345676", ""},
    {"A012345676", false, 0, 0, 0, "*0CSSBD*", "0CSSBD", "A012345676", ""},
    {"0CSSBD", false, 0, 0, 0, "*0CSSBD*", "0CSSBD", "A012345676", ""},
    {"0CSSBD", true, 0, 0, 0, "<*0CSSBD*>", "0CSSBD", "A012345676", ""},
    {"000000001", false, 0, 0, 0, "*000001*", "000001", "A000000001", ""},
    {"999999999", false, 0, 0, 0, "*XTPLHZ*", "XTPLHZ", "A999999999", ""},
    {"XTPLHZ", false, 0, 0, 0, "*XTPLHZ*", "XTPLHZ", "A999999999", ""},
    {"123456789", true, 0, 0, 0, "<*3PRM8P*>", "3PRM8P", "A123456789", ""},
    {"000000", false, 0, 0, 0, "*000000*", "000000", "A000000000", ""},
    {"000000000", false, 0, 0, 0, "*000000*", "000000", "A000000000", ""},
    // The ninth digit is coded as typed.
    {"012345677", false, 0, 0, 0, "*0CSSBF*", "0CSSBF", "A012345677", ""},

    {"", false, 0, 1, 0, "", "", "", ""},
    {"12345", false, 0, 1, 0, "", "", "", ""},
    {"1234567", false, 0, 1, 0, "", "", "", ""},
    {"12345678901", false, 0, 1, 0, "", "", "", ""},
    {"A12345678", false, 0, 1, 0, "", "", "", ""},
    {"0123456789", false, 0, 1, 0, "", "", "", ""},
    {"a012345676", false, 0, 2, 1, "", "", "", ""},
    {"B012345676", false, 0, 2, 1, "", "", "", ""},
    {"A01234567X", false, 0, 2, 10, "", "", "", ""},
    {"012 45676", false, 0, 2, 4, "", "", "", ""},
    {"AA12345678", false, 0, 2, 2, "", "", "", ""},
    {"XTPLJ0", false, 0, 5, 0, "", "", "", ""},
    {"ZZZZZZ", false, 0, 5, 0, "", "", "", ""},
    {"AEIOU0", false, 0, 2, 4, "", "", "", ""},
    {"0cssbd", false, 0, 2, 6, "", "", "", ""},
    {"A00000", false, 0, 2, 1, "", "", "", ""},
};

TEST(ItalianPharmacode, CaseTable)
{
    for (const auto& c : cas_pharmacode)
        aide_transcription::verifie(21, c);
}

// libzint's Code 32 (eight digits, it adds the ninth) draws the same six characters; the
// compressed form reads back to the same number.
TEST(ItalianPharmacode, AgreesWithZint)
{
    for (const char* d : {"01234567", "00000000", "99999999", "12345678", "00000001",
                          "31415926", "27182818", "50000000", "04010203", "98765432"}) {
        SCOPED_TRACE(d);
        std::string texte;
        const std::string zint = aide_barres::rangee_zint(BARCODE_CODE32, d, 0, &texte);
        ASSERT_EQ(texte.size(), 10u);
        QString imprimer, reelle, legende;
        int64_t position = 0;
        ASSERT_EQ(c39_ital_code(plateforme::texte_donnee(QString::fromStdString(texte)), false,
                                imprimer, reelle, legende, position),
                  0);
        EXPECT_EQ(legende, QString::fromStdString(texte));
        EXPECT_EQ(aide_barres::rendu(famille_police::C39Q, imprimer), zint);

        QString imprimer6, reelle6, legende6;
        ASSERT_EQ(c39_ital_code(plateforme::texte_donnee(reelle), false, imprimer6, reelle6,
                                legende6, position),
                  0);
        EXPECT_EQ(legende6, legende);
        EXPECT_EQ(imprimer6, imprimer);
    }
}

} // namespace

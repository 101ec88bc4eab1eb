// APB: six or seven digits with one optional dash form after the third or fourth digit; the
// MSI check digit of the first six.
#include "aide_transcription.h"
#include "quorvane/transcription/transcription.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <random>
#include <string>

namespace {

struct cas_apb {
    const char* donnees;
    bool macroman;
    int64_t code;
    int64_t position;
    const char* imprimer;   // without quiet zones
    const char* reelle;
    const char* legende;
    const char* checksum;
};

TEST(Apb, Transcriptions)
{
    // The first row is the documented example; the check digits of the others are checked
    // against libzint below.
    constexpr cas_apb cas[] = {
        {"123456", false, 0, 0, "<1234566>", "1234566", "123-456", "6"},
        {"1234566", false, 0, 0, "<1234566>", "1234566", "123-456", "6"},
        {"123-4566", false, 0, 0, "<1234566>", "1234566", "123-456", "6"},
        {"1234-566", false, 0, 0, "<1234566>", "1234566", "123-456", "6"},
        {"1234-56", false, 0, 0, "<1234566>", "1234566", "123-456", "6"},
        {"100014", false, 0, 0, "<1000140>", "1000140", "100-014", "0"},
        {"123\u20134566", false, 0, 0, "<1234566>", "1234566", "123-456", "6"},
        {"123\u22124566", false, 0, 0, "<1234566>", "1234566", "123-456", "6"},
        {"123\u16804566", false, 0, 0, "<1234566>", "1234566", "123-456", "6"},
        {"123\u20124566", false, 0, 0, "<1234566>", "1234566", "123-456", "6"},
        {"1234\u2014566", false, 0, 0, "<1234566>", "1234566", "123-456", "6"},
        {"123\u00AD4566", false, 0, 0, "<1234566>", "1234566", "123-456", "6"},   // soft hyphen
        {"123\u00964566", false, 0, 0, "<1234566>", "1234566", "123-456", "6"},   // code 150
        {"123-4566", true, 0, 0, "<1234566>", "1234566", "123-456", "6"},
        // MacRoman: the en dash has code 208; 173 there is another character.
        {"123\u20134566", true, 0, 0, "<1234566>", "1234566", "123-456", "6"},
        {"123\u22604566", true, 2, 4, "", "", "", ""},   // U+2260, MacRoman 173
        {"123\u00D04566", false, 2, 4, "", "", "", ""},  // U+00D0 is a letter
        {"123\u00AD4566", true, 2, 4, "", "", "", ""},   // no soft hyphen in MacRoman
        // Errors.
        {"1234567", false, 4, 7, "", "", "", ""},
        {"123-4567", false, 4, 8, "", "", "", ""},
        {"12-34566", false, 2, 3, "", "", "", ""},
        {"12345-66", false, 2, 6, "", "", "", ""},
        {"123--4566", false, 2, 5, "", "", "", ""},
        {"123-456-6", false, 2, 8, "", "", "", ""},
        {"-123456", false, 2, 1, "", "", "", ""},
        {"12 34", false, 2, 3, "", "", "", ""},
        {"12345", false, 1, 0, "", "", "", ""},
        {"123-45", false, 1, 0, "", "", "", ""},
        {"12345678", false, 1, 0, "", "", "", ""},
        {"", false, 1, 0, "", "", "", ""},
        {"123-", false, 1, 0, "", "", "", ""},
        {"123456x", false, 2, 7, "", "", "", ""},
    };
    for (const auto& c : cas) {
        const std::string avec_marges = aide_transcription::entre_marges(c.imprimer, "ç");
        for (const bool reserves : {false, true})
            aide_transcription::verifie(22, {c.donnees, reserves, 0, c.code, c.position,
                                             reserves ? avec_marges.c_str() : c.imprimer, c.reelle,
                                             c.legende, c.checksum},
                                        c.macroman);
    }
}

// The check digit is libzint's MSI mod 10 digit of the first six digits.
TEST(Apb, CheckDigitAgreesWithZint)
{
    std::mt19937 alea(22);
    for (int k = 0; k < 200; ++k) {
        QString d;
        for (int i = 0; i < 6; ++i)
            d += QChar(u'0' + static_cast<char16_t>(alea() % 10));
        SCOPED_TRACE(d.toStdString());
        zint_symbol* s = ZBarcode_Create();
        s->symbology = BARCODE_MSI_PLESSEY;
        s->option_2 = 1;
        const QByteArray octets = d.toUtf8();
        ASSERT_EQ(ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(octets.constData()),
                                  static_cast<int>(octets.size())),
                  0);
        const QString attendu = QString::fromUtf8(reinterpret_cast<const char*>(s->text));
        ZBarcode_Delete(s);
        const aide_transcription::resultat r = aide_transcription::transcrit(22, plateforme::texte_donnee(d));
        ASSERT_EQ(r.code, 0);
        EXPECT_EQ(r.reelle, attendu);
        // Typing the seven digits, with a dash, verifies it.
        const aide_transcription::resultat v =
            aide_transcription::transcrit(22, plateforme::texte_donnee(d.left(3) + "-" + d.mid(3) + r.checksum));
        EXPECT_EQ(v.code, 0);
        EXPECT_EQ(v.reelle, attendu);
    }
}

} // namespace

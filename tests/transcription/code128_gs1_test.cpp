// GS1-128: identifiers, fields, separators, errors and the text naming the element at fault.
#include "aide_transcription.h"
#include "code128_decodeur.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace transcription_bibliotheque;
using aide_transcription::u;

namespace {

struct cas_gs1 {
    std::string_view donnees;
    int64_t code;
    int64_t position;
    std::string_view reelle;     // success: data really coded
    std::string_view legende;    // success: caption; error: the special text
};

struct sortie_gs1 {
    int64_t code;
    int64_t position;
    QString speciale, imprimer, reelle, legende;
};

sortie_gs1 code_gs1(std::string_view donnees, bool macroman = false, bool reserves = false)
{
    sortie_gs1 r{-1, 77, {}, "x", "x", "x"};
    r.code = c128_ean_GS1_code(plateforme::texte_donnee(u(donnees), macroman), reserves,
                               r.speciale, r.imprimer, r.reelle, r.legende, r.position);
    return r;
}

// The bars carry exactly the data really coded, FNC1 included.
void verifie_barres(const sortie_gs1& r)
{
    const essai_c128::lecture l = essai_c128::lis(r.imprimer);
    ASSERT_EQ(l.erreur, "");
    QString porte = QString::fromUcs4(l.texte.data(), static_cast<qsizetype>(l.texte.size()));
    porte.replace(QChar(essai_c128::FNC1), QStringLiteral("[FNC1]"));
    EXPECT_EQ(porte, r.reelle);
    EXPECT_TRUE(porte.startsWith(QStringLiteral("[FNC1]")));
}

void verifie_table_gs1(std::initializer_list<cas_gs1> table, bool macroman = false)
{
    for (const cas_gs1& c : table) {
        SCOPED_TRACE(std::string(c.donnees));
        const sortie_gs1 r = code_gs1(c.donnees, macroman);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.position, c.position);
        if (c.code == 0) {
            EXPECT_EQ(r.reelle, u(c.reelle));
            EXPECT_EQ(r.legende, u(c.legende));
            EXPECT_TRUE(r.speciale.isEmpty());
            verifie_barres(r);
        } else {
            EXPECT_TRUE(r.imprimer.isEmpty() && r.reelle.isEmpty() && r.legende.isEmpty());
            EXPECT_EQ(r.speciale, u(c.legende));
        }
    }
}

} // namespace

// Documented examples, but these, worked out by hand: «01123456789012312», «(20)1», «(20)1A»,
// «(37)123456789», the 8003 rows, and 8018 now with its GS1 check digit (12345678901234567:
// weighted sum 155, check 5; for 8003, 1234567890123: sum 109, check 1).
TEST(Gs1_128, Identifiers)
{
    verifie_table_gs1({
        {"0112345678901231", 0, 0, "[FNC1]0112345678901231", "(01) 12345678901231"},
        {"011234567890123", 0, 0, "[FNC1]0112345678901231", "(01) 12345678901231"},
        {"0112345678901234", 4, 16, "", "01\t1234567890123\t"},
        {"01123456789012312", 7, 17, "", "2\t"},
        {"03", 7, 1, "", "03\t"},
        {"1912", 7, 1, "", "1912\t"},
        {"17160229", 0, 0, "[FNC1]17160229", "(17) 160229"},
        {"17150229", 10, 1, "", "17\t150229\t"},
        {"17151301", 9, 1, "", "17\t151301\t"},
        {"17150100", 0, 0, "[FNC1]17150100", "(17) 150100"},
        {"421250", 0, 0, "[FNC1]421250", "(421) 250"},
        {"42125A", 13, 1, "", "421\t25A\t"},
        {"421250ABC", 0, 0, "[FNC1]421250ABC", "(421) 250ABC"},
        {"10ABCDEFGHIJKLMNOPQRSTU", 6, 23, "", ""},
        {"8018123456789012345675", 0, 0, "[FNC1]8018123456789012345675", "(8018) 123456789012345675"},
        {"801812345678901234567", 11, 1, "", "8018\t12345678901234567\t"},
        {"(8003)1234567890123A", 13, 2, "", "8003\t1234567890123A\t"},
        {"(8003)12345678901231ABC", 0, 0, "[FNC1]800312345678901231ABC", "(8003) 12345678901231ABC"},
        {"(20)1", 11, 2, "", "20\t1\t"},
        {"(20)1A", 8, 2, "", "20\t1A\t"},
        {"(37)123456789", 7, 13, "", "9\t"},
    });
    // The last row: 37 takes at most 8 digits; the ninth begins an identifier that the data
    // ends inside.
}

// Mended faults: dates 12 and 16 with a day, 14 and 18 unknown, 337n a four-digit identifier.
// Rows from the GS1 General Specifications, section 3.2, where the documented examples differ;
// dates checked by hand (15 is no leap year, month 13 does not exist).
TEST(Gs1_128, MendedIdentifiers)
{
    verifie_table_gs1({
        {"(12)151231", 0, 0, "[FNC1]12151231", "(12) 151231"},
        {"(16)150229", 10, 2, "", "16\t150229\t"},
        {"(12)1513", 11, 2, "", "12\t1513\t"},
        {"120000", 11, 1, "", "12\t0000\t"},
        {"(16)151301", 9, 2, "", "16\t151301\t"},
        {"(14)1501", 7, 2, "", "14\t"},
        {"(18)150101", 7, 2, "", "18\t"},
        {"(3372)123456", 0, 0, "[FNC1]3372123456", "(3372) 123456"},
        {"3370123456", 0, 0, "[FNC1]3370123456", "(3370) 123456"},
        {"337012345", 11, 1, "", "3370\t12345\t"},
        {"(3379)12345", 11, 2, "", "3379\t12345\t"},
        {"(337)123456", 7, 2, "", "337\t"},
    });
}

// An FNC1 ends every field but the last unless GS1 predefines its identifier's length (GS1
// General Specifications, Release 18, figure 7.8.4-2). The first ten rows are documented
// examples; the rest are worked out by hand from that list (check digits: 1234567890123 gives 1,
// 1234567890123456 gives 0, weights 3 and 1 from the right).
TEST(Gs1_128, Separators)
{
    verifie_table_gs1({
        {"(01)0950110153000(17)140704(10)AB-123", 0, 0,
         "[FNC1]01095011015300031714070410AB-123",
         "(01) 09501101530003  (17) 140704  (10) AB-123"},
        {"01095011015300031714070410AB-123", 0, 0, "[FNC1]01095011015300031714070410AB-123",
         "(01) 09501101530003  (17) 140704  (10) AB-123"},
        {"(01)09501101530003(10)ABC(21)XYZ", 0, 0, "[FNC1]010950110153000310ABC[FNC1]21XYZ",
         "(01) 09501101530003  (10) ABC  (21) XYZ"},
        {"ÜÜ (01) 09501101530003 (10) ABC", 0, 0, "[FNC1]010950110153000310ABC",
         "(01) 09501101530003  (10) ABC"},
        {"(10)ABCÜ(21)XYZ", 0, 0, "[FNC1]10ABC[FNC1]21XYZ", "(10) ABC  (21) XYZ"},
        {"(10)ABCÜ21XYZ", 0, 0, "[FNC1]10ABC[FNC1]21XYZ", "(10) ABC  (21) XYZ"},
        {"(10)AB (21)X", 0, 0, "[FNC1]10AB[FNC1]21X", "(10) AB  (21) X"},
        {"(10)AB   (21)X", 0, 0, "[FNC1]10AB[FNC1]21X", "(10) AB  (21) X"},
        {"(01)09501101530003Ü10)ABC", 0, 0, "[FNC1]0109501101530003[FNC1]10ABC",
         "(01) 09501101530003  (10) ABC"},
        {"(01)0950110153000Ü(10)ABC", 0, 0, "[FNC1]010950110153000310ABC",
         "(01) 09501101530003  (10) ABC"},
        // Fixed-length fields outside the predefined list, and a field at its maximum.
        {"(8006)123456789012315678(10)ABC", 0, 0, "[FNC1]8006123456789012315678[FNC1]10ABC",
         "(8006) 123456789012315678  (10) ABC"},
        {"(422)250(10)X", 0, 0, "[FNC1]422250[FNC1]10X", "(422) 250  (10) X"},
        {"(01)09501101530003(8005)123456(17)140704", 0, 0,
         "[FNC1]01095011015300038005123456[FNC1]17140704",
         "(01) 09501101530003  (8005) 123456  (17) 140704"},
        {"10ABCDEFGHIJKLMNOPQRST21X", 0, 0, "[FNC1]10ABCDEFGHIJKLMNOPQRST[FNC1]21X",
         "(10) ABCDEFGHIJKLMNOPQRST  (21) X"},
        {"(8005)123456Ü10AB", 0, 0, "[FNC1]8005123456[FNC1]10AB", "(8005) 123456  (10) AB"},
        {"(422)250", 0, 0, "[FNC1]422250", "(422) 250"},
        {"(17)140704(3103)001250(15)150101", 0, 0, "[FNC1]17140704310300125015150101",
         "(17) 140704  (3103) 001250  (15) 150101"},
        {"(402)12345678901234560(8001)12345678901234(10)A", 0, 0,
         "[FNC1]40212345678901234560[FNC1]800112345678901234[FNC1]10A",
         "(402) 12345678901234560  (8001) 12345678901234  (10) A"},
    });
}

// Every key whose standard defines a check digit refuses a wrong one with error 4 at that digit,
// as GTIN always did. Check digits worked out by the GS1 modulo 10 rule (weights 3 and 1 from
// the right); the SSCC and GLN rows are the GS1 General Specifications' example numbers.
TEST(Gs1_128, KeyCheckDigitsAreVerified)
{
    verifie_table_gs1({
        {"(00)009501101530000007", 0, 0, "[FNC1]00009501101530000007", "(00) 009501101530000007"},
        {"(00)009501101530000008", 4, 22, "", "00\t009501101530000008\t"},
        {"(414)9501101530010", 0, 0, "[FNC1]4149501101530010", "(414) 9501101530010"},
        {"(414)9501101530013", 4, 18, "", "414\t9501101530013\t"},
        {"(417)1234567890128", 0, 0, "[FNC1]4171234567890128", "(417) 1234567890128"},
        {"(415)1234567890127", 4, 18, "", "415\t1234567890127\t"},
        {"(402)12345678901234567", 4, 22, "", "402\t12345678901234567\t"},
        {"8018123456789012345678", 4, 22, "", "8018\t123456789012345678\t"},
        {"(8003)12345678901234ABC", 4, 20, "", "8003\t12345678901234\t..."},
        {"(8006)123456789012345678(10)ABC", 4, 20, "", "8006\t12345678901234\t..."},
        // Before its check digit, a key field still refuses a letter as before.
        {"(414)95011015300A", 8, 2, "", "414\t95011015300A\t"},
    });
}

// Documented examples, but «(10)abc», «(10)A§§1», «§§110ABC» and «(10)A» TAB "B", worked out
// by hand from the documented rules ("§§1" is no FNC1 here; a tab is outside 32 to 126).
TEST(Gs1_128, FieldsAndEscapes)
{
    verifie_table_gs1({
        {"(10)AB(C", 0, 0, "[FNC1]10AB(C", "(10) AB(C"},
        {"(10)A§(B§)C§ D", 0, 0, "[FNC1]10A(B)C D", "(10) A(B)C D"},
        {"(10)AB\u00a0C", 0, 0, "[FNC1]10AB C", "(10) AB C"},
        {"10§(A", 0, 0, "[FNC1]10(A", "(10) (A"},
        {"(10)A§(B", 0, 0, "[FNC1]10A(B", "(10) A(B"},
        {"(10)AB ", 0, 0, "[FNC1]10AB ", "(10) AB "},
        {"(10)abc", 0, 0, "[FNC1]10abc", "(10) abc"},
        {"(10)§(A", 2, 5, "", ""},
        {"(10)A§§1", 2, 6, "", ""},
        {"§§110ABC", 6, 1, "", ""},
        {"(10)ABé", 2, 7, "", ""},
        {"(10)A\tB", 2, 6, "", ""},
    });
}

// Documented examples, but «(17)141301(10)A», «(10)Ü21A», «(17)1407Ü04», «(01)0950110153000A»,
// «(01)09501101530004(10)A» (check digit 3, not 4), «(17)14A704», «(10)ABC(21)» and «(10)AB(»,
// worked out by hand from the documented rules; "(10)", "(90)" and "(10) " are mended (the
// documented output was a field ")" or " "): an identifier with no data is error 11.
TEST(Gs1_128, Errors)
{
    verifie_table_gs1({
        {"(17)141301", 9, 2, "", "17\t141301\t"},
        {"(17)141301(10)A", 9, 2, "", "17\t141301\t..."},
        {"(421)25A", 13, 2, "", "421\t25A\t"},
        {"(00)12345678901234567", 11, 2, "", "00\t12345678901234567\t"},
        {"(19)123", 7, 2, "", "19\t"},
        {"   ", 6, 3, "", ""},
        {"Ü", 6, 1, "", ""},
        {"(01)09501101530003Ü(10)ABC", 6, 20, "", ""},
        {"(10)ABCÜ", 11, 2, "", "10\tABC\t"},
        {"(01)09501101530003Ü", 6, 19, "", ""},
        {"(01)09501101530003 ", 6, 19, "", ""},
        {"(10)Ü21A", 11, 2, "", "10\t"},
        {"(17)1407Ü04", 11, 2, "", "17\t1407\t..."},
        {"(01)0950110153000A", 8, 2, "", "01\t0950110153000\t"},
        {"(01)09501101530004(10)A", 4, 18, "", "01\t0950110153000\t..."},
        {"(17)14A704", 8, 2, "", "17\t14A\t..."},
        {"(10)ABC(21)", 11, 9, "", "21\t"},
        {"(10)", 11, 2, "", "10\t"},
        {"(90)", 11, 2, "", "90\t"},
        {"(10) ", 11, 2, "", "10\t"},
        {"(10)AB(", 0, 0, "[FNC1]10AB(", "(10) AB("},
    });
    // No symbol, no error for empty data; the position is left alone.
    const sortie_gs1 r = code_gs1("");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.position, 77);
    EXPECT_TRUE(r.imprimer.isEmpty() && r.reelle.isEmpty() && r.legende.isEmpty());
}

// Documented rules for MacRoman data ("Ü" is code 134 there); rows worked out by hand.
TEST(Gs1_128, MacRoman)
{
    // "Ü" is code 134 in MacRoman data: FNC1 where translated, an invalid character where a
    // skip reaches it.
    verifie_table_gs1({
        {"(10)ABCÜ(21)XYZ", 0, 0, "[FNC1]10ABC[FNC1]21XYZ", "(10) ABC  (21) XYZ"},
        {"(10)Ü", 2, 5, "", ""},
        {"(10)A§(B", 0, 0, "[FNC1]10A(B", "(10) A(B"},
        {"(10)AB\u00a0C", 0, 0, "[FNC1]10AB C", "(10) AB C"},
    }, true);
    EXPECT_EQ(code_gs1("(10)Ü").code, 11);   // the Unicode "Ü" there acts as FNC1
}

// Documented example («(10)ABC»).
TEST(Gs1_128, CodesHandedToTheSets)
{
    // «(10)ABC»: FNC1, "1", "0", "A", "B", "C"; digits in pairs only where set C pays.
    const sortie_gs1 r = code_gs1("(10)ABC", false, true);
    ASSERT_EQ(r.code, 0);
    const essai_c128::lecture l = essai_c128::lis(r.imprimer);
    ASSERT_EQ(l.erreur, "");
    EXPECT_TRUE(l.reserves);
    EXPECT_EQ(l.texte, std::u32string(U"\u00DC10ABC"));
    EXPECT_EQ(l.start, 104);
    // A leading run of digits starts in set C.
    const sortie_gs1 c = code_gs1("(01)09501101530003");
    ASSERT_EQ(c.code, 0);
    EXPECT_EQ(essai_c128::lis(c.imprimer).start, 105);
}

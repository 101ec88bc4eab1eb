// Modulo 11 check digit of CIP 7 and PZN.
#include "quorvane/transcription/cip_pzn.h"

#include <gtest/gtest.h>

using transcription_bibliotheque::cip7_pzn_calcule_verifie_checksum;

namespace {

struct cas_cip_pzn {
    const char32_t* sequence;
    int64_t premier;
    int64_t longueur;
    int64_t code;
    int64_t position;   // expected on error; on success the position must stay untouched
    const char32_t* apres;   // the sequence after the call
    const char* check;
};

// Documented examples, but these, hand-computed: «-123456» (the example's 112, check 2),
// «-12345678» (140, check 8), «-12345679», «5000000» (5 × 2 = 10), «-123456789», «-1234-67», and
// the short sequences, refused by their count.
constexpr cas_cip_pzn table_cip_pzn[] = {
    // Computed and appended.
    {U"123456", 0, 7, 0, 0, U"1234562", "2"},
    {U"000000", 0, 7, 0, 0, U"0000000", "0"},
    {U"-123456", 1, 7, 0, 0, U"-1234562", "2"},
    {U"-1234567", 1, 8, 0, 0, U"-12345678", "8"},
    // Verified, not extended.
    {U"1234562", 0, 7, 0, 0, U"1234562", "2"},
    {U"-12345678", 1, 8, 0, 0, U"-12345678", "8"},
    // Wrong check digit, a letter included.
    {U"1234563", 0, 7, 4, 7, U"1234563", ""},
    {U"123456X", 0, 7, 4, 7, U"123456X", ""},
    {U"-12345679", 1, 8, 4, 9, U"-12345679", ""},
    // Remainder 10.
    {U"500000", 0, 7, 5, 0, U"500000", ""},
    {U"000003", 0, 7, 5, 0, U"000003", ""},
    {U"5000000", 0, 7, 5, 0, U"5000000", ""},
    {U"-0000003", 1, 8, 5, 0, U"-0000003", ""},
    // Count is checked before any digit.
    {U"12A45678", 0, 7, 1, 0, U"12A45678", ""},
    {U"-123456789", 1, 8, 1, 0, U"-123456789", ""},
    // Non-digit before the check digit: its 1-based index in the sequence.
    {U"12A456", 0, 7, 2, 3, U"12A456", ""},
    {U"-12A456", 1, 7, 2, 4, U"-12A456", ""},
    {U"-1234-67", 1, 8, 2, 6, U"-1234-67", ""},
    // Too short to hold the digits: refused rather than read out of bounds.
    {U"12345", 0, 7, 1, 0, U"12345", ""},
    {U"", 0, 7, 1, 0, U"", ""},
};

TEST(Cip7PznChecksum, CaseTable)
{
    for (const auto& c : table_cip_pzn) {
        SCOPED_TRACE(QString::fromUcs4(c.sequence).toStdString() + " longueur "
                     + std::to_string(c.longueur));
        std::u32string seq = c.sequence;
        QString check = "?";
        int64_t position = -7;
        const int64_t code =
            cip7_pzn_calcule_verifie_checksum(seq, check, position, c.premier, c.longueur);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(seq, std::u32string(c.apres));
        if (c.code == 0) {
            EXPECT_EQ(check, QString(c.check));
            EXPECT_EQ(position, -7);
        } else {
            EXPECT_EQ(check, "?");
            EXPECT_EQ(position, c.position);
        }
    }
}

} // namespace

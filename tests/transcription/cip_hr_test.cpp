// CIP HR: six digits get their CIP 7 check digit, seven have it verified; three pair glyphs
// and the lone-digit glyph of the check digit.
#include "aide_transcription.h"
#include "quorvane/transcription/transcription.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct cas_cip_hr {
    const char* donnees;
    int64_t code;
    int64_t position;
    const char* imprimer;   // without quiet zones
    const char* reelle;     // also the caption
    const char* checksum;
};

TEST(CipHr, Transcriptions)
{
    // Documented examples; «500000X», «12a4567», empty data and «1234 56» follow the documented
    // rules (the count first, then error 2 at the first non-digit).
    constexpr cas_cip_hr cas_cip[] = {
        {"123456", 0, 0, "<-E[ê>", "1234562", "2"},
        {"1234562", 0, 0, "<-E[ê>", "1234562", "2"},
        {"100012", 0, 0, "<+!-é>", "1000120", "0"},
        {"999999", 0, 0, "<áááè>", "9999991", "1"},
        {"1234563", 4, 7, "", "", ""},
        {"123456X", 4, 7, "", "", ""},   // only the first six are tested as digits
        {"500000", 5, 0, "", "", ""},
        {"5000001", 5, 0, "", "", ""},
        {"500000X", 5, 0, "", "", ""},
        {"12a456", 2, 3, "", "", ""},
        {"12a4567", 2, 3, "", "", ""},
        {"12345", 1, 0, "", "", ""},
        {"12345678", 1, 0, "", "", ""},
        {"", 1, 0, "", "", ""},
        {"1234 56", 2, 5, "", "", ""},
    };
    for (const auto& c : cas_cip) {
        const std::string avec_marges = aide_transcription::entre_marges(c.imprimer, "ç");
        for (const bool reserves : {false, true})
            for (const bool macroman : {false, true})
                aide_transcription::verifie(18, {c.donnees, reserves, 0, c.code, c.position,
                                                 reserves ? avec_marges.c_str() : c.imprimer, c.reelle,
                                                 c.reelle, c.checksum},
                                            macroman);
    }
}

} // namespace

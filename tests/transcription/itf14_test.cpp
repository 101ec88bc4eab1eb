// ITF-14: 13 digits get their check digit, 14 have it verified; no options apply.
#include "aide_transcription.h"
#include "quorvane/transcription/transcription.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct cas_itf14 {
    const char* donnees;
    int64_t code;
    int64_t position;
    const char* imprimer;
    const char* reelle;
    const char* legende;
    const char* checksum;
};

TEST(Itf14, Transcriptions)
{
    // Documented examples; «0000000000000» (check 0), «12345678901X», the fullwidth-digit row and
    // «X234567890123» follow the documented rules (length first, then error 2 at a non-digit).
    constexpr cas_itf14 cas[] = {
        {"1234567890123", 0, 0, "<-E[q}-B>", "12345678901231", "1 234567 890123 1", "1"},
        {"12345678901231", 0, 0, "<-E[q}-B>", "12345678901231", "1 234567 890123 1", "1"},
        {"1234567890120", 0, 0, "<-E[q}-!>", "12345678901200", "1 234567 890120 0", "0"},
        {"9999999999999", 0, 0, "<ááááááÖ>", "99999999999997", "9 999999 999999 7", "7"},
        {"0000000000000", 0, 0, "<!!!!!!!>", "00000000000000", "0 000000 000000 0", "0"},
        {"12345678901230", 4, 14, "", "", "", ""},
        {"1234567890123X", 2, 14, "", "", "", ""},
        {"1 234567890123", 2, 2, "", "", "", ""},
        {"1 234567 890123 1", 1, 0, "", "", "", ""},
        {"123456789012", 1, 0, "", "", "", ""},
        {"123456789012345", 1, 0, "", "", "", ""},
        {"12345678901X", 1, 0, "", "", "", ""},   // length comes before characters
        {"", 1, 0, "", "", "", ""},
        {"12345678901\uFF123", 2, 12, "", "", "", ""},
        {"X234567890123", 2, 1, "", "", "", ""},
    };
    for (const auto& c : cas) {
        for (const bool macroman : {false, true}) {
            for (const bool reserves : {false, true}) {
                for (const int64_t controle : {0, 1}) {
                    // Neither quiet zones nor the check option change anything.
                    aide_transcription::verifie(13, {c.donnees, reserves, controle, c.code, c.position,
                                                     c.imprimer, c.reelle, c.legende, c.checksum},
                                                macroman);
                }
            }
        }
    }
}

} // namespace

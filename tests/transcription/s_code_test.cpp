// S code: pair glyphs, then a lone-digit glyph for an odd last digit; never a leading zero.
#include "aide_transcription.h"
#include "quorvane/transcription/transcription.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Documented examples, but "4" and "5" (the lone-digit glyphs of MacRoman 0x8E..0x97, where 4 and
// 5 swap code points), «ç<-Eñ>ç» (option -1 asks for the check digit), "-1" and "12–" (error 2 at
// the first non-digit), worked out by hand.
TEST(SCode, Transcriptions)
{
    constexpr aide_transcription::cas_encodeur cas[] = {
        {"1234", false, 0, 0, 0, "<-E>", "1234", "1234", ""},
        {"123", false, 0, 0, 0, "<-ë>", "123", "123", ""},
        {"123", false, 1, 0, 0, "<-G>", "1236", "1236", "6"},
        {"1234", false, 1, 0, 0, "<-Eñ>", "12348", "12348", "8"},
        {"1234567", false, 0, 0, 0, "<-E[ï>", "1234567", "1234567", ""},
        {"7", false, 0, 0, 0, "<ï>", "7", "7", ""},
        {"0", false, 0, 0, 0, "<é>", "0", "0", ""},
        {"4", false, 0, 0, 0, "<í>", "4", "4", ""},
        {"5", false, 0, 0, 0, "<ì>", "5", "5", ""},
        {"7", false, 1, 0, 0, "<r>", "79", "79", "9"},
        {"", false, 0, 0, 0, "<>", "", "", ""},
        {"", true, 0, 0, 0, "ç<>ç", "", "", ""},
        {"", false, 1, 0, 0, "<é>", "0", "0", "0"},
        {"123", true, 0, 0, 0, "ç<-ë>ç", "123", "123", ""},
        {"1234", true, -1, 0, 0, "ç<-Eñ>ç", "12348", "12348", "8"},
        {"12a4", false, 1, 2, 3, "", "", "", ""},
        {"12a4", true, 0, 2, 3, "", "", "", ""},
        {"-1", false, 0, 2, 1, "", "", "", ""},
        {"12\u2013", false, 0, 2, 3, "", "", "", ""},
    };
    for (const auto& c : cas) {
        for (const bool macroman : {false, true}) {
            aide_transcription::verifie(16, c, macroman);
        }
    }
}

} // namespace

// What the single-byte output encodings can write: the checks before a run look only at the
// constants and the end of line, because the data to print of every coding is made of glyph
// characters that Mac Roman and Windows Latin 1 both hold.
#include "quorvane/platform/codec.h"
#include "quorvane/transcription/codages.h"

#include <gtest/gtest.h>

using namespace transcription_bibliotheque;

namespace {

TEST(OutputEncodings, EveryGlyphOfEveryFontFamilyIsWritable)
{
    for (int f = int(famille_police::EanQ); f <= int(famille_police::MsiQ); ++f) {
        const auto famille = famille_police(f);
        const auto glyphes = table_glyphes(famille);
        ASSERT_FALSE(glyphes.empty()) << nom_famille(famille);
        for (const glyphe& g : glyphes) {
            EXPECT_TRUE(plateforme::unicode_vers_macroman(g.caractere))
                << nom_famille(famille) << " U+" << std::hex << uint32_t(g.caractere);
            EXPECT_TRUE(plateforme::unicode_vers_latin1_windows(g.caractere))
                << nom_famille(famille) << " U+" << std::hex << uint32_t(g.caractere);
        }
    }
}

} // namespace

#pragma once
// Codabar with its optional modulo 16 check character, drawn by the CodQ fonts.
#include "quorvane/platform/texte.h"

#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace transcription_bibliotheque {

// One Codabar symbol character: the character (also its glyph) and the bars and spaces the font
// draws for it ('B'/'b' wide/narrow bar, 'S'/'s' wide/narrow space), the narrow inter-character
// gap included.
struct symbole_codabar {
    char symbole;
    std::string_view elements;
};

// Patterns: EN 798:1995 (Codabar), also ANSI/AIM BC3-1995. Indexed by check value: the sixteen
// data characters, then the start/stop letters.
inline constexpr std::array<symbole_codabar, 20> symboles_codabar = {{
    {'0', "bsbsbSBs"}, {'1', "bsbsBSbs"}, {'2', "bsbSbsBs"}, {'3', "BSbsbsbs"},
    {'4', "bsBsbSbs"}, {'5', "BsbsbSbs"}, {'6', "bSbsbsBs"}, {'7', "bSbsBsbs"},
    {'8', "bSBsbsbs"}, {'9', "BsbSbsbs"}, {'-', "bsbSBsbs"}, {'$', "bsBSbsbs"},
    {':', "BsbsBsBs"}, {'/', "BsBsbsBs"}, {'.', "BsBsBsbs"}, {'+', "bsBsBsBs"},
    {'A', "bsBSbSbs"}, {'B', "bSbSbsBs"}, {'C', "bsbSbSBs"}, {'D', "bsbSBSbs"},
}};
inline constexpr std::size_t nombre_donnees_codabar = 16;

// Quiet-zone glyphs "<" and ">": ten narrow spaces.
inline constexpr std::string_view elements_zone_calme_codabar = "ssssssssss";

// Check value of each ASCII code (0..19, lower-case letters as their upper-case twins), -1 else.
inline constexpr std::array<int8_t, 128> valeurs_codabar = [] {
    std::array<int8_t, 128> t{};
    t.fill(-1);
    for (std::size_t v = 0; v < symboles_codabar.size(); ++v) {
        const char c = symboles_codabar[v].symbole;
        t[static_cast<unsigned char>(c)] = static_cast<int8_t>(v);
        if (c >= 'A' && c <= 'D')
            t[static_cast<unsigned char>(c - 'A' + 'a')] = static_cast<int8_t>(v);
    }
    return t;
}();
static_assert(valeurs_codabar['+'] == 15 && valeurs_codabar['d'] == 19 && valeurs_codabar['E'] == -1);

// Codabar; `chaine_speciale` holds the start and the stop letter ("A" to "D" or "a" to "d"; a
// lower-case start letter hides both letters from the caption). Returns 0, 2 or 3 (position 5).
int64_t codabar_code(const plateforme::texte_donnee& donnees, bool reserves, int64_t controle,
                     const QString& chaine_speciale, QString& donnees_a_imprimer,
                     QString& donnees_reelles, QString& legende, QString& checksum,
                     int64_t& position_erreur);

// The check character over start letter, data and stop letter (codes of symbol characters;
// anything else counts 0, since the encoder has refused it already).
QString codabar_calcule_checksum(const std::u32string& caracteres);

} // namespace transcription_bibliotheque

#pragma once
// Code 39 and its pharmacy variants (CIP 39, PZN, Italian Pharmacode), drawn by the C39Q fonts.
#include "quorvane/platform/texte.h"
#include "quorvane/transcription/transcription.h"

#include <QString>
#include <array>
#include <cstdint>
#include <string_view>

namespace transcription_bibliotheque {

// One Code 39 symbol character: the character it codes, its glyph in the data to print and the
// bars and spaces the font draws for it ('B'/'b' wide/narrow bar, 'S'/'s' wide/narrow space),
// the narrow inter-character gap included.
struct symbole_c39 {
    char symbole;
    char glyphe;
    std::string_view elements;
};

// Patterns: ISO/IEC 16388:2007 (Code 39), its character table. Indexed by check value (modulo
// 43).
inline constexpr std::array<symbole_c39, 43> symboles_c39 = {{
    {'0', '0', "bsbSBsBsbs"}, {'1', '1', "BsbSbsbsBs"}, {'2', '2', "bsBSbsbsBs"},
    {'3', '3', "BsBSbsbsbs"}, {'4', '4', "bsbSBsbsBs"}, {'5', '5', "BsbSBsbsbs"},
    {'6', '6', "bsBSBsbsbs"}, {'7', '7', "bsbSbsBsBs"}, {'8', '8', "BsbSbsBsbs"},
    {'9', '9', "bsBSbsBsbs"}, {'A', 'A', "BsbsbSbsBs"}, {'B', 'B', "bsBsbSbsBs"},
    {'C', 'C', "BsBsbSbsbs"}, {'D', 'D', "bsbsBSbsBs"}, {'E', 'E', "BsbsBSbsbs"},
    {'F', 'F', "bsBsBSbsbs"}, {'G', 'G', "bsbsbSBsBs"}, {'H', 'H', "BsbsbSBsbs"},
    {'I', 'I', "bsBsbSBsbs"}, {'J', 'J', "bsbsBSBsbs"}, {'K', 'K', "BsbsbsbSBs"},
    {'L', 'L', "bsBsbsbSBs"}, {'M', 'M', "BsBsbsbSbs"}, {'N', 'N', "bsbsBsbSBs"},
    {'O', 'O', "BsbsBsbSbs"}, {'P', 'P', "bsBsBsbSbs"}, {'Q', 'Q', "bsbsbsBSBs"},
    {'R', 'R', "BsbsbsBSbs"}, {'S', 'S', "bsBsbsBSbs"}, {'T', 'T', "bsbsBsBSbs"},
    {'U', 'U', "BSbsbsbsBs"}, {'V', 'V', "bSBsbsbsBs"}, {'W', 'W', "BSBsbsbsbs"},
    {'X', 'X', "bSbsBsbsBs"}, {'Y', 'Y', "BSbsBsbsbs"}, {'Z', 'Z', "bSBsBsbsbs"},
    {'-', '-', "bSbsbsBsBs"}, {'.', '.', "BSbsbsBsbs"}, {' ', '_', "bSBsbsBsbs"},
    {'$', '$', "bSbSbSbsbs"}, {'/', '/', "bSbSbsbSbs"}, {'+', '+', "bSbsbSbSbs"},
    {'%', '%', "bsbSbSbSbs"},
}};

// Start and stop character (ISO/IEC 16388:2007), glyph "*" (shown in the caption) or "#" (not
// shown).
inline constexpr std::string_view elements_start_stop_c39 = "bSbsBsBsbs";
// Quiet-zone glyphs "<" and ">": ten narrow spaces.
inline constexpr std::string_view elements_zone_calme_c39 = "ssssssssss";

// Check value of each ASCII code coded as itself (0..42), -1 for the others.
inline constexpr std::array<int8_t, 128> valeurs_c39 = [] {
    std::array<int8_t, 128> t{};
    t.fill(-1);
    for (std::size_t v = 0; v < symboles_c39.size(); ++v)
        t[static_cast<unsigned char>(symboles_c39[v].symbole)] = static_cast<int8_t>(v);
    return t;
}();
static_assert(valeurs_c39['R'] == 27 && valeurs_c39[' '] == 38 && valeurs_c39['_'] == -1
              && valeurs_c39['*'] == -1 && valeurs_c39['a'] == -1);

constexpr int valeur_c39(char32_t c) { return c < 128 ? valeurs_c39[c] : -1; }

// Code 39 with the optional modulo 43 check character; `chaine_speciale` "*" or "#" is the
// start/stop character. Returns 0, 2 (invalid character) or 3 (bad start/stop, position 5).
// The dispatcher hands over what it already read of the datum (`lue`); without it the encoder
// reads the datum itself.
int64_t c39_code(const plateforme::texte_donnee& donnees, bool reserves, int64_t controle,
                 const QString& chaine_speciale, QString& donnees_a_imprimer,
                 QString& donnees_reelles, QString& legende, QString& checksum,
                 int64_t& position_erreur, const donnee_lue* lue = nullptr);

// CIP 39: CIP 7 (6 or 7 digits, modulo 11 check) or CIP 13 (12 or 13 digits, EAN check).
int64_t c39_cip_code(const plateforme::texte_donnee& donnees, bool reserves,
                     QString& donnees_a_imprimer, QString& donnees_reelles, QString& legende,
                     QString& checksum, int64_t& position_erreur);

// PZN: `chaine_speciale` "7" (PZN7) or "8" (PZN8); data with or without "PZN", the minus sign
// and the check digit.
int64_t c39_pzn_code(const plateforme::texte_donnee& donnees, bool reserves,
                     const QString& chaine_speciale, QString& donnees_a_imprimer,
                     QString& donnees_reelles, QString& legende, QString& checksum,
                     int64_t& position_erreur);

// Italian Pharmacode: 9 digits (optionally after "A") or their 6-character base-32 form.
int64_t c39_ital_code(const plateforme::texte_donnee& donnees, bool reserves,
                      QString& donnees_a_imprimer, QString& donnees_reelles, QString& legende,
                      int64_t& position_erreur);

} // namespace transcription_bibliotheque

#pragma once
// Code 128 family: the symbol tables and check glyphs, the set optimiser and the encoders of
// codings 8 to 12 and 23. Every table is a compile-time constant, safe to read from any thread.
#include "quorvane/platform/texte.h"
#include "quorvane/transcription/transcription.h"

#include <QString>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace transcription_bibliotheque {

namespace c128 {

// Bar and space widths (bar first) of every symbol: values 0 to 105, then the stop (106), with
// the values of the function and start symbols below: ISO/IEC 15417:2007 (Code 128), its symbol
// character table.
inline constexpr std::array<std::string_view, 107> largeurs = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

inline constexpr int64_t fnc3 = 96, fnc2 = 97, shift = 98, code_c = 99, code_b = 100,
                         code_a = 101, fnc1 = 102, start_a = 103, start_b = 104, start_c = 105,
                         stop = 106;

// Character codes the optimiser takes for the four function characters.
inline constexpr int64_t code_fnc1 = 220, code_fnc2 = 197, code_fnc3 = 196, code_fnc4 = 209;

// Glyph of a value 0..106 (106: the stop).
constexpr char16_t glyphe_valeur(int64_t v)
{
    switch (v) {
    case 0: return u'\u00E3';
    case 2: return u'\u00E9';
    case 7: return u'\u00E8';
    case 95: return u'\u00E5';
    case 96: return u'\u00C4';
    case 97: return u'\u00C5';
    case 98: return u'\u00C7';
    case 99: return u'\u00C9';
    case 100: return u'\u00D1';
    case 101: return u'\u00D6';
    case 102: return u'\u00DC';
    case 103: return u'\u00E1';
    case 104: return u'\u00E0';
    case 105: return u'\u00E2';
    case 106: return u'\u00E4';
    default: return static_cast<char16_t>(v + 32);
    }
}

inline constexpr char16_t glyphe_reserve = u'\u00E7';   // quiet zone
inline constexpr int modules_reserve = 10;

// Glyph drawing one bar of b modules and one space of s modules (0: no such glyph).
inline constexpr char16_t barre_espace[4][4] = {
    {u'\u00EA', u'\u00EB', u'\u00ED', u'\u00EC'},
    {u'\u00EE', u'\u00EF', u'\u00F1', u'\u00F3'},
    {u'\u00F2', u'\u00F4', u'\u00F6', 0},
    {u'\u00FA', u'\u00F9', u'\u00FB', 0},
};

// Set B symbol of a lone digit (values 16..25) in the set C encoder.
inline constexpr std::array<char16_t, 10> chiffres_b = {
    u'\u00CA', u'\u00C1', u'\u00CB', u'\u00C8', u'\u00CD',
    u'\u00CE', u'\u00CF', u'\u00CC', u'\u00D3', u'\u00D4',
};

// The three bar-space glyphs of every check value.
using triple = std::array<char16_t, 3>;
constexpr std::array<triple, 103> fait_controles()
{
    std::array<triple, 103> t{};
    for (std::size_t v = 0; v < t.size(); ++v)
        for (std::size_t k = 0; k < 3; ++k)
            t[v][k] = barre_espace[largeurs[v][2 * k] - '1'][largeurs[v][2 * k + 1] - '1'];
    return t;
}
inline constexpr std::array<triple, 103> controles = fait_controles();

constexpr bool tables_coherentes()
{
    for (std::size_t v = 0; v < largeurs.size(); ++v) {
        int somme = 0;
        for (char c : largeurs[v])
            somme += c - '0';
        if (somme != (v == 106 ? 13 : 11))
            return false;
    }
    for (const triple& t : controles)
        for (char16_t g : t)
            if (g == 0)
                return false;
    return true;
}
static_assert(tables_coherentes(), "every symbol is 11 modules, the stop 13, check glyphs exist");

} // namespace c128

// Three check glyphs of a check value 0..102 (empty outside).
QString c128_chaine_controle(int64_t valeur);

// Data to print of a Code 128 symbol, sets chosen by fixed rules (never fails).
QString c128_optimise(const std::vector<int64_t>& codes, const std::vector<bool>& seul_a,
                      const std::vector<bool>& seul_b, const std::vector<bool>& chiffres,
                      bool reserves);

// Coding 8: Code 128 with optimised sets. The dispatcher hands over what it already read of the
// datum (`lue`); without it the encoder reads the datum itself.
int64_t c128_o_code(const plateforme::texte_donnee& donnees, bool reserves, QString& imprimer,
                    QString& reelle, QString& legende, int64_t& position_erreur,
                    const donnee_lue* lue = nullptr);
// Coding 9: Code 128 set A.
int64_t c128_a_code(const plateforme::texte_donnee& donnees, bool reserves, QString& imprimer,
                    QString& reelle, QString& legende, int64_t& position_erreur);
// Coding 10: Code 128 set B.
int64_t c128_b_code(const plateforme::texte_donnee& donnees, bool reserves, QString& imprimer,
                    QString& reelle, QString& legende, int64_t& position_erreur);
// Coding 11: Code 128 set C.
int64_t c128_c_code(const plateforme::texte_donnee& donnees, bool reserves, QString& imprimer,
                    QString& reelle, QString& legende, int64_t& position_erreur);
// Coding 23: CIP 128.
int64_t c128_cip_code(const plateforme::texte_donnee& donnees, bool reserves, QString& imprimer,
                      QString& reelle, QString& legende, QString& check, int64_t& position_erreur);
// Coding 12: GS1-128. On an error `chaine_speciale` names the identifier and data at fault.
int64_t c128_ean_GS1_code(const plateforme::texte_donnee& donnees, bool reserves,
                          QString& chaine_speciale, QString& imprimer, QString& reelle,
                          QString& legende, int64_t& position_erreur);

} // namespace transcription_bibliotheque

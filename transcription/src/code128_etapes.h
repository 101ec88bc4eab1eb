#pragma once
// What the Code 128 encoders share beyond the symbol tables: set lookup, the special input
// characters, the emit stage of the single-set codings and the optimiser writing in place.
#include "quorvane/transcription/code128.h"

#include <QString>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace transcription_bibliotheque {

namespace c128 {

// The symbol of one character code in set A (en_a) or set B; -1 when that set lacks it.
constexpr int64_t valeur_ab(int64_t code, bool en_a)
{
    if (code >= 0 && code <= 31)
        return en_a ? code + 64 : -1;
    if (code >= 32 && code <= 95)
        return code - 32;
    if (code >= 96 && code <= 127)
        return en_a ? -1 : code - 32;
    switch (code) {
    case code_fnc3: return fnc3;
    case code_fnc2: return fnc2;
    case code_fnc4: return en_a ? code_a : code_b;
    case code_fnc1: return fnc1;
    default: return -1;
    }
}

// Codes of the special input characters in MacRoman data and in other data.
struct speciaux {
    char32_t insecable, paragraphe, fnc1, fnc2, fnc3, fnc4;
    static constexpr speciaux de(bool macroman)
    {
        return macroman ? speciaux{202, 164, 134, 129, 128, 132}
                        : speciaux{160, 167, 220, 197, 196, 209};
    }
};

// What every Code 128 encoder starts from: its three texts emptied, then the datum's
// comparison codes, its code points (when the caption shows them) and its special characters.
struct ouverture {
    std::u32string codes;
    std::u32string points;
    speciaux sp;
    std::size_t n;
};
inline ouverture ouvre(const plateforme::texte_donnee& donnees, QString& imprimer, QString& reelle,
                       QString& legende, bool avec_points)
{
    imprimer.clear();
    reelle.clear();
    legende.clear();
    ouverture o{plateforme::codes_comparaison(donnees),
                avec_points ? plateforme::points_de_code(donnees.texte) : std::u32string(),
                speciaux::de(donnees.macroman), 0};
    o.n = o.codes.size();
    return o;
}

// "[ASCII_" + two digits + "]".
QString ascii_entre_crochets(int64_t code);

// The data to print: quiet zone, start glyph, the symbols' glyphs, the three check glyphs
// of (start + somme) mod 103, stop, quiet zone.
QString assemble(int64_t start, const QString& symboles, int64_t somme, bool reserves);

// One symbol of the single-set codings: its value and its texts in the human readable
// and caption lines. A value below 0 marks a refused character.
struct element {
    int64_t valeur;
    QString reelle, legende;
};

// 1 to 4 for the FNC1..FNC4 input characters, 0 for any other.
int numero_fnc(char32_t c, const speciaux& sp);

// Value of FNCf (f 1 to 4) in set A or B; FNC4 is the set's own code.
int64_t valeur_fnc(int f, bool en_a);

// Caption of a symbol shown as a space: nothing at either end of the datum, a space elsewhere.
QString legende_reglee(std::size_t premier, std::size_t dernier, std::size_t n);

// Emit stage of the single-set codings: the three texts from the symbols in order, after
// `start`; returns 0.
int64_t emet(int64_t start, const std::vector<element>& elements, bool reserves, QString& imprimer,
             QString& reelle, QString& legende, int64_t& position_erreur);

} // namespace c128

// The flags of each character for the optimiser, in one byte.
namespace c128 {
inline constexpr uint8_t marque_seul_a = 1, marque_seul_b = 2, marque_chiffre = 4;
}
// c128_optimise over those flags, written into `imprimer` (emptied first; its capacity is kept).
void c128_optimise_dans(std::span<const int64_t> codes, std::span<const uint8_t> marques,
                        bool reserves, QString& imprimer);

} // namespace transcription_bibliotheque

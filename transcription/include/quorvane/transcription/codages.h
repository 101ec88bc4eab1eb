#pragma once
// The one registry of the 23 codings and the glyph tables of the barcode font families.
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace transcription_bibliotheque {

enum class famille_police { EanQ, UpcQ, C128Q, Ean128Q, C39Q, CodQ, E25Q, S25Q, ItfQ, MsiQ };
const char* nom_famille(famille_police f);   // "EanQ", "UpcQ", ...

struct info_codage {
    int64_t numero;          // 1..23
    const char* nom;         // "EAN-13", ...
    famille_police police;   // font family drawing its data to print
};

constexpr int64_t nombre_codages = 23;
// The coding numbered n (1..23); nullptr outside.
const info_codage* codage(int64_t n);

// One glyph of a barcode font: the character of the data to print, its elements, and the
// caption text drawn under it in the caption variants (empty: none).
// Elements: '1' bar module, '0' space module (module families); 'B' wide bar, 'b' narrow bar,
// 'S' wide space, 's' narrow space (wide/narrow families).
struct glyphe {
    char32_t caractere;
    std::string elements;
    QString legende;
    // A margin that only carries its caption: drawn with no modules in the fonts without
    // caption (letter "N").
    bool vide_sans_legende = false;
};
// The glyph table of a family, built from the encoders' own constant tables.
std::vector<glyphe> table_glyphes(famille_police f);

} // namespace transcription_bibliotheque

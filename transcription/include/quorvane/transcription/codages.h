#pragma once
// The one registry of the 23 codings and the glyph tables of the barcode font families.
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace transcription_bibliotheque {

namespace interne {
struct entree_encodeur;
struct sortie_encodeur;
enum class raccourci : uint8_t;   // the batch engine's shortcut (voie_directe.h)
} // namespace interne

enum class famille_police { EanQ, UpcQ, C128Q, Ean128Q, C39Q, CodQ, E25Q, S25Q, ItfQ, MsiQ };
const char* nom_famille(famille_police f);   // "EanQ", "UpcQ", ...
// The module of the family's font of nominal size `corps`, as a fraction of the em: 3 dots at
// 300 dpi (4 for EAN/UPC), corps/3 mils for ITF-14, and for GS1-128 the X-dimension of that
// size (0.25, 0.30, 0.40, 0.50, 0.60 and 1 mm for 56 to 60 and 90); 0 for a GS1-128 size
// without a font.
double module_em(famille_police f, int64_t corps);

// The special option a coding reads (the part of the transcription parameter after its fifth
// character), and which control of the options page gives it.
enum class option_speciale {
    aucune,
    start_stop_code39,    // "*" start/stop shown in the caption, "#" not
    start_stop_codabar,   // the start/stop pair, lower case without caption
    pzn,                  // "7" or "8": PZN7 or PZN8
    isbn,                 // "978" or "979": the prefix
};

// When a column of data to print of the coding needs protecting in a delimited file.
enum class classe_delimiteur {
    jamais,         // never
    toujours,       // always (the Code 128 glyphs hold every delimiter)
    courants,       // with a comma, semicolon or vertical bar delimiter
    ean,            // with a comma, or a semicolon when quiet zones are asked for
};

// Whether the options page offers one transcription detail (check char, data really coded,
// caption) for a coding.
enum class offre_detail {
    absent,       // never
    offert,       // always
    avec_boite,   // only while the check-character box is ticked
};
struct offre_details {
    offre_detail controle;
    offre_detail reel;
    offre_detail legende;
};

// The lengths of the data typed for a coding that it may code: bit n for n characters, bit 63
// for 63 characters and more.
struct longueurs_saisie {
    uint64_t masque;          // the lengths in force
    uint64_t masque_option;   // under the special option's other form: PZN8, ISBN prefix to type
    bool sans_espaces;        // spaces and no-break spaces are not counted
};
inline bool longueur_acceptee(uint64_t masque, int64_t n)
{
    return n >= 0 && ((masque >> (n < 63 ? n : 63)) & 1) != 0;
}

// The EAN or UPC symbol as its fonts draw it (all 0 for the other codings): the digits of the
// main symbol in the data really coded, and its modules without and with the left margin digit.
struct symbole_ean_upc {
    int64_t chiffres;
    int64_t modules;
    int64_t modules_marge;
};

struct info_codage {
    int64_t numero;                  // 1..23
    const char* nom;                 // "EAN-13", ...
    famille_police police;           // font family drawing its data to print
    bool sortie_controle;            // gives its check characters as an output
    option_speciale option;          // the special option it reads
    classe_delimiteur delimiteur;    // when its data to print need protecting
    bool identifiants_gs1;           // writes the identifier at fault into the special option
    int64_t (*encodeur)(const interne::entree_encodeur&, interne::sortie_encodeur&);
    offre_details details;           // the transcription details it offers
    bool fins_ligne;                 // codes ends of line (control characters) in its data
    bool dimensions_normalisees;     // its fonts give the standardized dimensions of its symbol,
                                     // one nominal size each, scaled by a magnification factor
    interne::raccourci raccourci;    // the batch engine's shortcut for its plain ASCII data
    bool reserves_imposees;          // always has its quiet zones, whatever is asked
    bool controle_interne;           // its check char is inside the symbol, never an output
    bool zero_de_parite;             // an odd count of digits, check digit included, gets a
                                     // leading "0"
    longueurs_saisie longueurs;      // the typed lengths it may code
    symbole_ean_upc symbole;         // its EAN or UPC symbol
};

constexpr int64_t nombre_codages = 23;
// The coding numbered n (1..23); nullptr outside.
const info_codage* codage(int64_t n);
// One yes-or-no fact of the coding n (&info_codage::fins_ligne, ...); false outside 1..23.
inline bool fait_du_codage(int64_t n, bool info_codage::*fait)
{
    const info_codage* c = codage(n);
    return c && c->*fait;
}

// The transcription details the coding n offers, its check-character box ticked or not; all
// three outside 1..23.
struct details_offerts {
    bool checksum = false;
    bool reel = false;
    bool legende = false;
    bool operator==(const details_offerts&) const = default;
};
details_offerts details_pour(int64_t n, bool boite_controle);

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

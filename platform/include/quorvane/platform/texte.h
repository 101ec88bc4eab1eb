#pragma once
// A datum: text that remembers whether it came from MacRoman text, since the encoders
// compare MacRoman codes in MacRoman data and Unicode code points otherwise.
#include <QString>
#include <string>

namespace plateforme {

// Longest datum any channel takes (command line, instructions files, the pages' fields and
// columns), in UTF-16 code units: far more than any barcode a font can print, whatever the coding.
// A longer datum gets the length error ("Error: invalid number of chars") and is never transcribed;
// a field refuses to hold it.
inline constexpr qsizetype longueur_max_donnee = 8192;

struct texte_donnee {
    QString texte;
    bool macroman = false;

    texte_donnee() = default;
    texte_donnee(QString t, bool mr = false) : texte(std::move(t)), macroman(mr) {}
    texte_donnee(const char* t, bool mr = false) : texte(QString::fromUtf8(t)), macroman(mr) {}
};

// The characters of a datum as the codes the encoders compare: the MacRoman byte of each
// character of MacRoman data (U+FFFD for one MacRoman lacks), the Unicode code point otherwise.
// Surrogate pairs count as one character.
std::u32string codes_comparaison(const texte_donnee& d);
// The same codes written into `codes`, whose room is reused from call to call (the dispatcher
// and the encoders keep one buffer per thread).
void codes_comparaison_dans(const texte_donnee& d, std::u32string& codes);

// Unicode code points of a text, surrogate pairs joined.
std::u32string points_de_code(const QString& t);

} // namespace plateforme

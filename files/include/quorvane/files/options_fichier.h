#pragma once
// The options of the delimited-text files the file pages read and write: the rows of their
// delimiter, encoding, end-of-line and quote pop-ups, the encoding the writer uses for an encoding
// row, and the ordinal suffix of line numbers in the workers' questions.
#include "quorvane/platform/codec.h"
#include "quorvane/platform/fins_ligne.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

namespace options_fichier {

// Rows of the pop-ups, in row order.
struct ligne_entier {
    const char16_t* texte;
    int64_t etiquette;
};
struct ligne_texte {
    const char16_t* texte;
    const char16_t* etiquette;
};
// An encoding row: its caption and the encoding (and mark, for a file written) it stands for.
struct ligne_codage {
    const char16_t* texte;
    plateforme::codage_texte codage;
};

// Delimiter of a file read (0: a single column).
inline constexpr std::array<ligne_entier, 5> lignes_delimiteur_origine{{
    {u"without, single column", 0},
    {u"tab (*.txt)", 9},
    {u"semicolon (*.csv)", 59},
    {u"comma (*.csv)", 44},
    {u"vertical bar (*.txt)", 124},
}};
inline constexpr std::array<ligne_codage, 5> lignes_codage_origine{{
    {u"Mac Roman", {plateforme::encodage::macroman, false}},
    {u"Windows Latin 1", {plateforme::encodage::windows_latin1, false}},
    {u"Unicode UTF-8", {plateforme::encodage::utf8, false}},
    {u"Unicode UTF-16", {plateforme::encodage::utf16le, true}},
    {u"Unicode UTF-16 swapped (Big Endian)", {plateforme::encodage::utf16be, true}},
}};

// Options of a file written.
inline constexpr std::array<ligne_entier, 4> lignes_delimiteur_final{{
    {u"tab (*.txt)", 9},
    {u"semicolon (*.csv)", 59},
    {u"comma (*.csv)", 44},
    {u"vertical bar (*.txt)", 124},
}};
inline constexpr std::array<ligne_codage, 6> lignes_codage_final{{
    {u"Mac Roman", {plateforme::encodage::macroman, false}},
    {u"Windows Latin 1", {plateforme::encodage::windows_latin1, false}},
    {u"Unicode UTF-8", {plateforme::encodage::utf8, false}},
    {u"Unicode UTF-8 with BOM", {plateforme::encodage::utf8, true}},
    {u"Unicode UTF-16", {plateforme::encodage::utf16le, true}},
    {u"Unicode UTF-16 without BOM", {plateforme::encodage::utf16le, false}},
}};
// The platform's end-of-line rows: caption and text.
inline constexpr std::array<ligne_texte, plateforme::rangees_fin_ligne.size()> lignes_fin_ligne = [] {
    std::array<ligne_texte, plateforme::rangees_fin_ligne.size()> r{};
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = {plateforme::rangees_fin_ligne[i].libelle, plateforme::rangees_fin_ligne[i].texte};
    return r;
}();
// Quotes of a file written from a file read: "idem file to transcribe" keeps those of the source.
inline constexpr std::array<ligne_entier, 4> lignes_guillemets_transcription{{
    {u"never", 0},
    {u"if necessary", 2},
    {u"idem file to transcribe", 1},
    {u"ever", 3},
}};
// Quotes of a file written without a source.
inline constexpr std::array<ligne_entier, 3> lignes_guillemets_creation{{
    {u"never", 0},
    {u"if necessary", 2},
    {u"ever", 3},
}};

// The caption of a result row's encoding and mark ("" for none).
QString texte_codage_final(plateforme::codage_texte c);

// Suffix of a line number as English writes it: "st", "nd", "rd", "th" (1st, 2nd, 3rd, 11th,
// 12th, 13th, 21st, 22nd, 23rd, 111th).
QString suffixe_ordinal(int64_t n);

} // namespace options_fichier

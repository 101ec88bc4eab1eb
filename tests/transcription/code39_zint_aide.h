#pragma once
// Test helpers shared by the Code 39 family and Codabar tests: draw a data to print with our
// glyph tables, and read libzint's bars back into glyphs.
#include "quorvane/transcription/codages.h"

#include <QList>
#include <QString>
#include <ostream>
#include <string>
#include <zint.h>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace aide_barres {

using transcription_bibliotheque::famille_police;

// libzint's single row as '1' bar / '0' space modules, ending with a bar; `texte` receives its human-readable text.
// Returns an empty row when libzint refuses the data.
inline std::string rangee_zint(int symbologie, const std::string& donnees, int option_2 = 0,
                               std::string* texte = nullptr)
{
    zint_symbol* s = ZBarcode_Create();
    s->symbology = symbologie;
    s->option_2 = option_2;
    std::string rangee;
    const int r = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(donnees.data()),
                                  static_cast<int>(donnees.size()));
    if (r < ZINT_ERROR) {
        for (int i = 0; i < s->width; ++i)
            rangee += ((s->encoded_data[0][i / 8] >> (i % 8)) & 1) ? '1' : '0';
        // Without spaces after the last bar (libzint ends some symbols with a gap).
        rangee.erase(rangee.find_last_of('1') + 1);
        if (texte)
            *texte = reinterpret_cast<const char*>(s->text);
    }
    ZBarcode_Delete(s);
    return rangee;
}

// Our data to print drawn with the font family's glyph table, wide elements two modules wide,
// without the spaces around the outermost bars (quiet zones and the last gap), as libzint draws.
// A glyph missing from the table gives "?".
inline std::string rendu(famille_police f, const QString& imprimer)
{
    const auto table = transcription_bibliotheque::table_glyphes(f);
    std::string modules;
    for (const char32_t c : imprimer.toUcs4()) {
        const transcription_bibliotheque::glyphe* g = nullptr;
        for (const auto& x : table)
            if (x.caractere == c)
                g = &x;
        if (!g)
            return "?";
        for (const char e : g->elements)
            modules += e == 'B' ? "11" : e == 'b' ? "1" : e == 'S' ? "00" : "0";
    }
    const auto debut = modules.find('1');
    if (debut == std::string::npos)
        return {};
    return modules.substr(debut, modules.rfind('1') - debut + 1);
}

// libzint's row read back into glyphs of our table (the first glyph with those bars, so "*"
// rather than "#"). Unknown bars give "?".
inline QString glyphes_de_rangee(famille_police f, std::string rangee)
{
    const auto table = transcription_bibliotheque::table_glyphes(f);
    rangee += '0';   // the last character has no gap after it
    std::string elements;
    for (std::size_t i = 0; i < rangee.size();) {
        std::size_t j = i;
        while (j < rangee.size() && rangee[j] == rangee[i])
            ++j;
        const bool large = j - i >= 2;
        elements += rangee[i] == '1' ? (large ? 'B' : 'b') : (large ? 'S' : 's');
        i = j;
    }
    QString resultat;
    const std::size_t taille = table.front().elements.size();
    for (std::size_t i = 0; i + taille <= elements.size(); i += taille) {
        const std::string morceau = elements.substr(i, taille);
        char32_t trouve = U'?';
        for (auto it = table.rbegin(); it != table.rend(); ++it)
            if (it->elements == morceau)
                trouve = it->caractere;
        resultat += QString::fromUcs4(&trouve, 1);
    }
    return resultat;
}

} // namespace aide_barres

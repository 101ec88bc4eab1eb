#pragma once
// The five ends of line of the files and requests, ranked as every end-of-line pop-up lists them:
// 0 LF, 1 CR, 2 CR LF, 3 U+2028, 4 U+2029. Their request tags, and those each encoding takes.
#include "quorvane/platform/codec.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>

namespace plateforme {

inline constexpr int64_t nombre_fins_ligne = 5;

// The rows of every end-of-line pop-up, by rank: the caption, the request tag, the text.
struct rangee_fin_ligne {
    const char16_t* libelle;
    const char16_t* etiquette;
    const char16_t* texte;
};
inline constexpr std::array<rangee_fin_ligne, nombre_fins_ligne> rangees_fin_ligne{{
    {u"MacOS X / Unix (ascii 10)", u"10", u"\n"},
    {u"MacOS 9 (ascii 13)", u"13", u"\r"},
    {u"Windows (ascii 13 ascii 10)", u"1310", u"\r\n"},
    {u"Unicode (U+2028) line separator", u"2028", u"\u2028"},
    {u"Unicode (U+2029) paragraph separator", u"2029", u"\u2029"},
}};

// The text of a request's end-of-line tag: "10" LF, "13" CR, "1310" CR LF, "2028" U+2028,
// "2029" U+2029; nullopt for any other word.
std::optional<QString> fin_ligne_de_etiquette(QStringView etiquette);

// Whether a file in encoding `e` may end its lines with `fin`, the text of one of the five:
// MacRoman LF or CR, Windows Latin 1 CR LF, the Unicode encodings all five; never another text.
bool fin_ligne_permise(encodage e, QStringView fin);

// The end of line chosen once the encoding becomes `e` with `fin` in force: MacRoman turns those
// of the five it does not take into LF, Windows Latin 1 always has CR LF, the Unicode encodings
// keep `fin`.
QString fin_ligne_apres_codage(encodage e, QStringView fin);

} // namespace plateforme

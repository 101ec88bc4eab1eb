#pragma once
// Field kinds and quote protection shared by the delimited text reader, the writer and the
// pages that copy records from one to the other.
#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <string_view>

namespace ArrayPartageStream {

// Kind of one field. The numbers are stored and exchanged (the transcription core returns
// 1 or 5 as a plain integer), so they never change.
enum class type_mot : std::int64_t {
    vierge = 0,                     // empty field
    simple = 1,                     // read without enclosing quotes
    entre_guillemets = 2,           // read enclosed in quotes, nothing inside needs them
    simple_avec_delimiteur = 3,     // read without quotes, holds the output delimiter
    guillemets_necessaires = 4,     // read enclosed in quotes, and its content needs them
    a_proteger_si_necessaire = 5,   // made by the program; quoted from its content
};

// Quote protection asked for by the operator (row tag of the quotes pop-up).
enum class protection_guillemets : std::int64_t {
    jamais = 0,          // "never"
    idem_origine = 1,    // "idem file to transcribe"
    si_necessaire = 2,   // "if necessary"
    toujours = 3,        // "ever"
};

// Converts a stored or exchanged number; anything out of range gives `simple` / `si_necessaire`.
type_mot type_mot_depuis_entier(std::int64_t v);
protection_guillemets protection_depuis_entier(std::int64_t v);

// A field's text protected by quotes has each of its own double quotes doubled, so that a reader
// of delimited text takes it back whole. The same on UTF-16 (char16_t) and UTF-8 (char): a double
// quote is one unit in both.
template <typename C>
qsizetype taille_guillemets_doubles(const C* d, const C* fin)
{
    return qsizetype(fin - d) + qsizetype(std::count(d, fin, C('"')));
}
// Writes [d, fin) at `w`, its double quotes doubled (taille_guillemets_doubles units); the end of
// what it wrote.
template <typename C>
C* ecrit_guillemets_doubles(C* w, const C* d, const C* fin)
{
    for (;;) {
        const C* q = std::find(d, fin, C('"'));
        w = std::copy(d, q, w);
        if (q == fin)
            return w;
        *w++ = C('"');
        *w++ = C('"');
        d = q + 1;
    }
}
// The text with its double quotes doubled, between double quotes when `encadre`.
QString double_guillemets(const QString& texte, bool encadre);

// A line break that ends a record for a reader of delimited text: LF, CR, U+2028 or U+2029.
constexpr bool saut_de_ligne(char16_t u)
{
    return u == 10 || u == 13 || u == 0x2028 || u == 0x2029;
}
// Whether a field must be enclosed in double quotes to be read back whole: it holds a line break
// or one of `signes` (the delimiters, and the double quote where it counts).
bool demande_guillemets(QStringView texte, std::u32string_view signes);

} // namespace ArrayPartageStream

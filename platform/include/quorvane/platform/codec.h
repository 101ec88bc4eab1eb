#pragma once
// One text codec for every reader and writer: MacRoman, Windows Latin 1, UTF-8, UTF-16 LE/BE.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

class QMimeData;

namespace plateforme {

enum class encodage { macroman, windows_latin1, utf8, utf16le, utf16be };

// An encoding and whether a byte-order mark goes with it ("U8B", "U16B", "U61B").
struct codage_texte {
    encodage enc = encodage::utf8;
    bool bom = false;
    bool operator==(const codage_texte&) const = default;
};

// "MR", "WL1", "U8", "U8B", "U16", "U16B", "U61", "U61B" (exact unless told to ignore case).
std::optional<codage_texte> codage_depuis_code(QStringView code, Qt::CaseSensitivity casse = Qt::CaseSensitive);
QString code_du_codage(codage_texte c);

// The byte-order mark of an encoding (empty for MacRoman and Windows Latin 1).
QByteArray marque_ordre(encodage e);

// Encodes without a byte-order mark. Characters the encoding cannot hold become '?'.
QByteArray encode(QStringView texte, encodage e);
// Encodes with the byte-order mark when c.bom is set.
QByteArray encode(QStringView texte, codage_texte c);
// Appends the encoding of texte (no mark) to sortie: the same bytes as encode(texte, e),
// without a temporary, for writers that stream.
void encode_a_la_suite(QStringView texte, encodage e, QByteArray& sortie);
// Writes the UTF-8 of the `n` code units at `t` from `p`, which has room for 3 bytes per unit
// (a pair of units gives 4), and returns the end. A lone surrogate becomes '?', as with encode.
// Inline: the batch engine writes every result through it.
inline char* ecrit_utf8(const QChar* t, qsizetype n, char* sortie)
{
    auto* p = reinterpret_cast<unsigned char*>(sortie);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = t[i].unicode();
        if (u < 0x80) {
            *p++ = static_cast<unsigned char>(u);
        } else if (u < 0x800) {
            *p++ = static_cast<unsigned char>(0xC0 | (u >> 6));
            *p++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && t[i + 1].isLowSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(u, t[++i].unicode());
            *p++ = static_cast<unsigned char>(0xF0 | (c >> 18));
            *p++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            *p++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(u)) {
            *p++ = '?';
        } else {
            *p++ = static_cast<unsigned char>(0xE0 | (u >> 12));
            *p++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            *p++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
        }
    }
    return reinterpret_cast<char*>(p);
}
// Whether every character of texte exists in the encoding.
bool encodable(QStringView texte, encodage e);

// The clipboard and drag type of plain text in MacRoman, beside the platform's own text types.
inline const QString type_texte_macroman = QStringLiteral("com.apple.traditional-mac-plain-text");
// The UTF-8 text under the name that says so, which some programs ask for.
inline const QString type_texte_utf8 = QStringLiteral("text/plain;charset=utf-8");
// The formats every copy of a plain text offers, one list for the whole program (the create-one
// page's copy and drag, the column page's export): the platform's text (on X, UTF8_STRING,
// STRING and TEXT go with it), the same UTF-8 named as such, and the MacRoman text.
inline const QStringList formats_texte{QStringLiteral("text/plain"), type_texte_utf8, type_texte_macroman};
// The bytes of `texte` in one of those formats (UTF-8, or MacRoman for its type).
QByteArray octets_format_texte(QStringView format, QStringView texte);
// `texte` put into `donnees` in every one of those formats, as a plain text copy offers it.
void ecrit_formats_texte(QMimeData& donnees, const QString& texte);

// Decodes bytes; a leading U+FEFF is kept (callers strip a mark they expect). Every outside
// text (command line, files, clipboard, X replies) is decoded here: one datum, one answer.
// Invalid UTF-8, lone UTF-16 surrogates and an odd UTF-16 tail byte become U+FFFD.
QString decode(QByteArrayView octets, encodage e);
// How many leading bytes of `octets` decode without cutting a character in two: a text read or
// converted a piece at a time is cut there, the rest going with the next piece.
qsizetype longueur_decodable(QByteArrayView octets, encodage e);
// The same text written into `texte`, whose room is reused from call to call (the batch engine
// decodes each chunk of a stream into one buffer).
void decode_dans(QByteArrayView octets, encodage e, QString& texte);

// Single-byte tables: the byte of a character, none when the encoding has no byte for it.
std::optional<unsigned char> unicode_vers_macroman(char32_t c);
std::optional<unsigned char> unicode_vers_latin1_windows(char32_t c);

} // namespace plateforme

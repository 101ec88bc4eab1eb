#include "quorvane/platform/codec.h"
#include "quorvane/platform/texte.h"

#include <QMimeData>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QSysInfo>
#include <array>
#include <cstring>

namespace plateforme {
namespace {

// Upper halves of the two single-byte encodings (bytes 0x80..0xFF).
// Mac OS Roman: the Unicode mapping file VENDORS/APPLE/ROMAN.TXT (0xDB the euro sign, as from
// Mac OS 8.5; 0xF0 the Apple logo, U+F8FF).
constexpr std::array<char16_t, 128> table_macroman = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7
};
// Windows-1252: the Unicode mapping file VENDORS/MICSFT/WINDOWS/CP1252.TXT; the five bytes it
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) are the C1 controls of the same value, as in
// the WHATWG Encoding Standard's index-windows-1252.txt.
constexpr std::array<char16_t, 128> table_latin1_windows = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF
};

std::optional<unsigned char> inverse(const std::array<char16_t, 128>& table, char32_t c)
{
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

void decode_un_octet(QByteArrayView octets, const std::array<char16_t, 128>& table, QString& texte)
{
    texte.resize(octets.size());
    QChar* out = texte.data();
    for (qsizetype i = 0; i < octets.size(); ++i) {
        const auto b = static_cast<unsigned char>(octets[i]);
        out[i] = QChar(b < 0x80 ? char16_t(b) : table[b - 0x80]);
    }
}

// Writes the code units of texte from p, two bytes each, low byte first when le.
void ecrit_utf16(QStringView texte, bool le, char* p)
{
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const char16_t u = texte[i].unicode();
        p[2 * i + (le ? 0 : 1)] = static_cast<char>(u & 0xFF);
        p[2 * i + (le ? 1 : 0)] = static_cast<char>(u >> 8);
    }
}

QByteArray encode_un_octet(QStringView texte, const std::array<char16_t, 128>& table)
{
    QByteArray r;
    r.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        char32_t c = texte[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < texte.size() && texte[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(texte[i], texte[i + 1]);
            ++i;
        }
        const auto b = inverse(table, c);
        r.append(b ? static_cast<char>(*b) : '?');
    }
    return r;
}

} // namespace

std::optional<unsigned char> unicode_vers_macroman(char32_t c) { return inverse(table_macroman, c); }
std::optional<unsigned char> unicode_vers_latin1_windows(char32_t c)
{
    return inverse(table_latin1_windows, c);
}

namespace {

struct code_et_codage {
    const char16_t* code;
    codage_texte codage;
};
// The eight codes of the requests and instructions files, one for each encoding and mark.
constexpr std::array<code_et_codage, 8> codes_des_codages{{
    {u"MR", {encodage::macroman, false}},
    {u"WL1", {encodage::windows_latin1, false}},
    {u"U8", {encodage::utf8, false}},
    {u"U8B", {encodage::utf8, true}},
    {u"U16", {encodage::utf16le, false}},
    {u"U16B", {encodage::utf16le, true}},
    {u"U61", {encodage::utf16be, false}},
    {u"U61B", {encodage::utf16be, true}},
}};

} // namespace

std::optional<codage_texte> codage_depuis_code(QStringView code, Qt::CaseSensitivity casse)
{
    for (const auto& c : codes_des_codages)
        if (code.compare(QStringView(c.code), casse) == 0)
            return c.codage;
    return std::nullopt;
}

QString code_du_codage(codage_texte c)
{
    // A single-byte encoding has no mark: its one code stands for both.
    const bool sans_marque = c.enc == encodage::macroman || c.enc == encodage::windows_latin1;
    for (const auto& r : codes_des_codages)
        if (r.codage.enc == c.enc && (sans_marque || r.codage.bom == c.bom))
            return QString::fromUtf16(r.code);
    return {};
}

QByteArray marque_ordre(encodage e)
{
    switch (e) {
    case encodage::utf8: return QByteArray("\xEF\xBB\xBF", 3);
    case encodage::utf16le: return QByteArray("\xFF\xFE", 2);
    case encodage::utf16be: return QByteArray("\xFE\xFF", 2);
    default: return {};
    }
}

QByteArray encode(QStringView texte, encodage e)
{
    switch (e) {
    case encodage::macroman: return encode_un_octet(texte, table_macroman);
    case encodage::windows_latin1: return encode_un_octet(texte, table_latin1_windows);
    case encodage::utf8: return texte.toUtf8();
    case encodage::utf16le:
    case encodage::utf16be: {
        QByteArray r;
        r.resize(texte.size() * 2);
        ecrit_utf16(texte, e == encodage::utf16le, r.data());
        return r;
    }
    }
    return {};
}

void encode_a_la_suite(QStringView texte, encodage e, QByteArray& sortie)
{
    const qsizetype debut = sortie.size();
    switch (e) {
    case encodage::utf8: {
        sortie.resize(debut + texte.size() * 3);
        char* p = ecrit_utf8(texte.data(), texte.size(), sortie.data() + debut);
        sortie.resize(p - sortie.constData());
        return;
    }
    case encodage::utf16le:
    case encodage::utf16be: {
        sortie.resize(debut + texte.size() * 2);
        ecrit_utf16(texte, e == encodage::utf16le, sortie.data() + debut);
        return;
    }
    default:
        sortie += encode(texte, e);
        return;
    }
}

QByteArray encode(QStringView texte, codage_texte c)
{
    QByteArray r = c.bom ? marque_ordre(c.enc) : QByteArray();
    r += encode(texte, c.enc);
    return r;
}

QByteArray octets_format_texte(QStringView format, QStringView texte)
{
    return encode(texte, format == type_texte_macroman ? encodage::macroman : encodage::utf8);
}

void ecrit_formats_texte(QMimeData& donnees, const QString& texte)
{
    donnees.setText(texte);
    for (const QString& f : formats_texte)
        if (f != u"text/plain")
            donnees.setData(f, octets_format_texte(f, texte));
}

bool encodable(QStringView texte, encodage e)
{
    if (e != encodage::macroman && e != encodage::windows_latin1)
        return true;
    const auto& table = e == encodage::macroman ? table_macroman : table_latin1_windows;
    for (char32_t c : points_de_code(texte.toString()))
        if (!inverse(table, c))
            return false;
    return true;
}

void decode_dans(QByteArrayView octets, encodage e, QString& texte)
{
    switch (e) {
    case encodage::macroman: decode_un_octet(octets, table_macroman, texte); return;
    case encodage::windows_latin1: decode_un_octet(octets, table_latin1_windows, texte); return;
    case encodage::utf8: {
        // A leading U+FEFF is kept, as in UTF-16: the text may be a piece cut anywhere.
        QStringDecoder d(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        texte.resize(d.requiredSpace(octets.size()));
        QChar* fin = d.appendToBuffer(texte.data(), octets);
        texte.resize(fin - texte.constData());
        return;
    }
    case encodage::utf16le:
    case encodage::utf16be: {
        const bool le = e == encodage::utf16le;
        const qsizetype n = octets.size() / 2;
        // A lone last byte is half a character: replaced, as a cut UTF-8 sequence is.
        const bool impair = octets.size() % 2 != 0;
        texte.resize(n + (impair ? 1 : 0));
        QChar* out = texte.data();
        if (n == 0) {
            // Nothing to copy (an empty view may have no data at all).
        } else if (le == (QSysInfo::ByteOrder == QSysInfo::LittleEndian)) {
            std::memcpy(static_cast<void*>(out), octets.data(), static_cast<std::size_t>(n) * 2);
        } else {
            const auto* p = reinterpret_cast<const unsigned char*>(octets.data());
            for (qsizetype i = 0; i < n; ++i)
                out[i] = QChar(le ? char16_t(p[2 * i] | (p[2 * i + 1] << 8))
                                  : char16_t((p[2 * i] << 8) | p[2 * i + 1]));
        }
        // Lone surrogates become U+FFFD; pairs stay whole.
        for (qsizetype i = 0; i < n; ++i) {
            if (out[i].isHighSurrogate() && i + 1 < n && out[i + 1].isLowSurrogate())
                ++i;
            else if (out[i].isSurrogate())
                out[i] = QChar(QChar::ReplacementCharacter);
        }
        if (impair)
            out[n] = QChar(QChar::ReplacementCharacter);
        return;
    }
    }
}

qsizetype longueur_decodable(QByteArrayView octets, encodage e)
{
    const qsizetype n = octets.size();
    switch (e) {
    case encodage::utf8: {
        // Walk back over at most three continuation bytes to the lead byte of the last sequence.
        qsizetype i = n - 1;
        while (i >= 0 && n - i < 4 && (static_cast<unsigned char>(octets[i]) & 0xC0) == 0x80)
            --i;
        if (i < 0)
            return n;
        const auto tete = static_cast<unsigned char>(octets[i]);
        const qsizetype attendu = tete >= 0xF0 ? 4 : tete >= 0xE0 ? 3 : tete >= 0xC0 ? 2 : 1;
        return n - i < attendu ? i : n;
    }
    case encodage::utf16le:
    case encodage::utf16be: {
        qsizetype m = n & ~qsizetype(1);
        if (m >= 2) {
            // A high surrogate waits for the low one that follows it.
            const auto a = static_cast<unsigned char>(octets[m - 2]);
            const auto b = static_cast<unsigned char>(octets[m - 1]);
            const char16_t u = e == encodage::utf16le ? char16_t(a | (b << 8)) : char16_t((a << 8) | b);
            if (QChar::isHighSurrogate(u))
                m -= 2;
        }
        return m;
    }
    case encodage::macroman:
    case encodage::windows_latin1: return n;
    }
    return n;
}

QString decode(QByteArrayView octets, encodage e)
{
    QString s;
    decode_dans(octets, e, s);
    return s;
}

std::u32string points_de_code(const QString& t)
{
    std::u32string r;
    r.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
            r.push_back(QChar::surrogateToUcs4(c, t[i + 1]));
            ++i;
        } else {
            r.push_back(c.unicode());
        }
    }
    return r;
}

void codes_comparaison_dans(const texte_donnee& d, std::u32string& codes)
{
    const QString& t = d.texte;
    const qsizetype n = t.size();
    codes.resize(static_cast<std::size_t>(n));
    char32_t* o = codes.data();
    std::size_t k = 0;
    const QChar* u = t.constData();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = u[i].unicode();
        if (c < 0x80) {
            o[k++] = c;
            continue;
        }
        if (u[i].isHighSurrogate() && i + 1 < n && u[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(u[i], u[i + 1]);
            ++i;
        }
        if (d.macroman) {
            const auto b = unicode_vers_macroman(c);
            c = b ? char32_t(*b) : char32_t(0xFFFD);
        }
        o[k++] = c;
    }
    codes.resize(k);
}

std::u32string codes_comparaison(const texte_donnee& d)
{
    std::u32string r;
    codes_comparaison_dans(d, r);
    return r;
}

} // namespace plateforme

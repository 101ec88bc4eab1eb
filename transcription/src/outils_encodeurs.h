#pragma once
// Small helpers several encoders share.
#include <QString>
#include <cstdint>
#include <string_view>

namespace transcription_bibliotheque::outils {

constexpr bool est_chiffre(char32_t c) { return c >= U'0' && c <= U'9'; }

// Empties the data to print, the data really coded, the caption and the check characters.
inline void vide_sorties(QString& imprimer, QString& reelle, QString& legende, QString& checksum)
{
    imprimer.clear();
    reelle.clear();
    legende.clear();
    checksum.clear();
}

// An encoder's refusal: the four texts empty, the error position set, the error code returned.
inline int64_t echec(int64_t code, int64_t pos, QString& imprimer, QString& reelle,
                     QString& legende, QString& checksum, int64_t& position)
{
    vide_sorties(imprimer, reelle, legende, checksum);
    position = pos;
    return code;
}

// Codes below U+0100 (digits and glyphs) as text.
inline QString texte_de(std::u32string_view codes)
{
    QString t;
    t.reserve(static_cast<qsizetype>(codes.size()));
    for (const char32_t c : codes)
        t.append(QChar(static_cast<char16_t>(c)));
    return t;
}

// Frame glyphs of the 2 of 5 and MSI fonts.
constexpr char32_t glyphe_start = U'<';
constexpr char32_t glyphe_stop = U'>';
constexpr char32_t glyphe_reserve = U'\u00E7';   // "ç"

// "<" + corps + ">", with "ç" outside when quiet zones are asked for (2 of 5 and MSI fonts).
inline QString encadre(const QString& corps, bool reserves)
{
    QString t;
    t.reserve(corps.size() + 4);
    if (reserves)
        t.append(QChar(static_cast<char16_t>(glyphe_reserve)));
    t.append(QChar(static_cast<char16_t>(glyphe_start)));
    t.append(corps);
    t.append(QChar(static_cast<char16_t>(glyphe_stop)));
    if (reserves)
        t.append(QChar(static_cast<char16_t>(glyphe_reserve)));
    return t;
}

} // namespace transcription_bibliotheque::outils

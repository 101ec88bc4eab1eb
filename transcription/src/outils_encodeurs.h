#pragma once
// Small helpers several encoders share.
#include "quorvane/platform/texte.h"
#include "quorvane/transcription/transcription.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace transcription_bibliotheque::outils {

constexpr bool est_chiffre(char32_t c) { return c >= U'0' && c <= U'9'; }

// What an encoder taking the dispatcher's reading (`lue`) works from: the datum's comparison codes
// (those the dispatcher read, else read here into the caller's buffer) and whether only the data to
// print are read.
struct lecture {
    std::u32string_view codes;
    bool imprimer_seul;
};
// Empties the encoder's outputs keeping their room (the dispatcher's buffers serve datum after
// datum) and gives what it works from.
inline lecture ouvre_lecture(const plateforme::texte_donnee& donnees, const donnee_lue* lue,
                             std::u32string& tampon, std::initializer_list<QString*> sorties)
{
    for (QString* s : sorties)
        s->truncate(0);
    if (lue)
        return {lue->codes, lue->imprimer_seul};
    plateforme::codes_comparaison_dans(donnees, tampon);
    return {tampon, false};
}

// Dash forms: the characters Code 39, Codabar, PZN, APB and ISBN read as "-" besides "-" itself.
// Unicode dashes (Ogham space mark, figure dash, en dash, em dash, minus sign), compared in every
// data: against the codes the encoders compare, they only ever match in data that is not MacRoman.
constexpr std::array<char32_t, 5> tirets_unicode = {U'\u1680', U'\u2012', U'\u2013', U'\u2014', U'\u2212'};
static_assert(tirets_unicode.size() == 5);

constexpr bool tiret_unicode(char32_t c)
{
    for (const char32_t t : tirets_unicode)
        if (c == t)
            return true;
    return false;
}

// A dash form by its comparison code: the Unicode dashes, and the en dash and soft hyphen by the
// data's encoding (208 in MacRoman data, which has no soft hyphen; 150, the en dash's Windows
// Latin 1 code, and 173 otherwise).
constexpr bool forme_tiret(char32_t code, bool macroman)
{
    return tiret_unicode(code) || (macroman ? code == 208 : (code == 150 || code == 173));
}
// "-" or a dash form (what APB, ISBN and a PZN's minus sign take).
constexpr bool est_tiret(char32_t code, bool macroman) { return code == U'-' || forme_tiret(code, macroman); }

static_assert(forme_tiret(208, true) && !forme_tiret(208, false) && forme_tiret(150, false)
              && forme_tiret(173, false) && !forme_tiret(173, true) && !forme_tiret(U'-', false)
              && est_tiret(U'-', true));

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

// Composes a text in a small buffer of its own, with inline appends, and appends it to its
// target in one go (termine), or whenever the buffer fills. Nothing reaches the target before
// termine or a full buffer, so a refusal that empties the target afterwards leaves it empty.
class composeur {
public:
    explicit composeur(QString& cible) : cible_(cible) {}
    composeur(const composeur&) = delete;
    composeur& operator=(const composeur&) = delete;

    void ajoute(char16_t c)
    {
        if (n_ == capacite)
            deverse();
        t_[n_++] = c;
    }
    void ajoute(char32_t c) { ajoute(static_cast<char16_t>(c)); }   // codes below U+10000
    void ajoute(QChar c) { ajoute(c.unicode()); }
    void ajoute(QStringView s)
    {
        if (s.size() > capacite - n_) {
            deverse();
            cible_.append(s);
            return;
        }
        for (const QChar c : s)
            t_[n_++] = c.unicode();
    }
    // Appends what is held to the target.
    void termine() { deverse(); }

private:
    static constexpr qsizetype capacite = 96;
    void deverse()
    {
        if (n_ > 0)
            cible_.append(reinterpret_cast<const QChar*>(t_), n_);
        n_ = 0;
    }
    QString& cible_;
    qsizetype n_ = 0;
    char16_t t_[capacite];
};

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

// Appends codes below U+10000 to a text.
inline void texte_dans(QString& s, std::u32string_view codes)
{
    composeur c(s);
    for (const char32_t x : codes)
        c.ajoute(x);
    c.termine();
}

// Appends "<" + what corps(composeur&) writes + ">", with "ç" outside when quiet zones are asked
// for (2 of 5 and MSI fonts).
template <typename F>
void encadre_dans(QString& imprimer, bool reserves, F&& corps)
{
    composeur c(imprimer);
    if (reserves)
        c.ajoute(glyphe_reserve);
    c.ajoute(glyphe_start);
    corps(c);
    c.ajoute(glyphe_stop);
    if (reserves)
        c.ajoute(glyphe_reserve);
    c.termine();
}

} // namespace transcription_bibliotheque::outils

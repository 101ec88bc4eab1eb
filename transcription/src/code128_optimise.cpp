#include "code128_etapes.h"
#include "outils_encodeurs.h"
#include "voie_directe.h"

#include <algorithm>
#include <cstring>

// One left-to-right pass with fixed look-ahead rules; not a shortest-symbol search.
//
// Two routes lead here and both exist for speed, not for different results: c128_optimise_dans
// takes any data (every set, FNC1..FNC4, shifts), while interne::c128_o_direct is the batch
// engine's shortcut for printable ASCII, where the same rules reduce to a few and the glyphs are
// written straight as bytes. The engine's tests compare the two over such data.
namespace transcription_bibliotheque {
namespace {

enum class jeu { A, B, C, decale_a, decale_b };
enum class choix_jeu { reste, vers_a, vers_b, vers_c, decale };

// Writes the symbols straight into the data to print and keeps the weighted sum.
struct ecrivain {
    outils::composeur& glyphes;
    int64_t somme = 0;
    int64_t position = 1;
    void ecrit(int64_t valeur)
    {
        glyphes.ajoute(c128::glyphe_valeur(valeur));
        somme += position * valeur;
        ++position;
    }
};

// The set optimiser over one datum's codes and flags, in stages: the start set, then for each
// symbol its value and the set of the next character.
class optimiseur_c128 {
public:
    optimiseur_c128(std::span<const int64_t> codes, std::span<const uint8_t> marques)
        : codes_(codes)
        , marques_(marques)
        , n_(codes.size())
    {
    }

    // Start set test over at most four counted characters from k (leading FNC1s skipped).
    jeu depart(std::size_t k, int64_t& start) const
    {
        int demi = 0, paires = 0, comptes = 0;
        for (std::size_t j = k; j < n_ && comptes < 4; ++j) {
            if (codes_[j] == c128::code_fnc1 && demi == 0)
                continue;
            ++comptes;
            if (chiffres(j) && ++demi == 2) {
                ++paires;
                demi = 0;
            }
        }
        if (paires == 2 || (paires == 1 && comptes == 2)) {
            start = c128::start_c;
            return jeu::C;
        }
        if (premier_marque(k) == 'A') {
            start = c128::start_a;
            return jeu::A;
        }
        start = c128::start_b;
        return jeu::B;
    }

    // Writes the symbol of the character at k in set `courant`; returns the next position.
    std::size_t ecrit_symbole(jeu courant, std::size_t k, ecrivain& e) const
    {
        if (courant == jeu::C) {
            if (codes_[k] == c128::code_fnc1) {
                e.ecrit(c128::fnc1);
                return k + 1;
            }
            const int64_t second = k + 1 < n_ ? codes_[k + 1] : '0';
            e.ecrit(10 * (codes_[k] - '0') + (second - '0'));
            return k + 2;
        }
        const bool en_a = courant == jeu::A || courant == jeu::decale_a;
        const int64_t v = c128::valeur_ab(codes_[k], en_a);
        e.ecrit(v < 0 ? 0 : v);
        return k + 1;
    }

    // The change of set before the character x, coded so far in set `courant`.
    choix_jeu choix_suivant(jeu courant, std::size_t x) const
    {
        if (courant == jeu::C) {
            if (seul_a(x))
                return choix_jeu::vers_a;
            if (seul_b(x))
                return choix_jeu::vers_b;
            if (codes_[x] == c128::code_fnc1)
                return choix_jeu::reste;
            if (x + 1 == n_)
                return choix_jeu::vers_b;
            if (chiffres(x) && chiffres(x + 1))
                return choix_jeu::reste;
            return premier_marque(x + 1) == 'A' ? choix_jeu::vers_a : choix_jeu::vers_b;
        }
        if (courant == jeu::B && seul_a(x))
            return premier_marque(x + 1) == 'A' ? choix_jeu::vers_a : choix_jeu::decale;
        if (courant == jeu::A && seul_b(x))
            return premier_marque(x + 1) == 'A' ? choix_jeu::decale : choix_jeu::vers_b;
        if (!seul_a(x) && !seul_b(x) && chiffres(x) && vers_c_par_chiffres(x))
            return choix_jeu::vers_c;
        return choix_jeu::reste;
    }

private:
    bool seul_a(std::size_t i) const { return (marques_[i] & c128::marque_seul_a) != 0; }
    bool seul_b(std::size_t i) const { return (marques_[i] & c128::marque_seul_b) != 0; }
    bool chiffres(std::size_t i) const { return (marques_[i] & c128::marque_chiffre) != 0; }
    bool est_chiffre(std::size_t i) const { return codes_[i] >= '0' && codes_[i] <= '9'; }

    // First flagged character from `de` on: 'A', 'B' or 0 when none.
    char premier_marque(std::size_t de) const
    {
        for (std::size_t i = de; i < n_; ++i) {
            if (seul_a(i))
                return 'A';
            if (seul_b(i))
                return 'B';
        }
        return 0;
    }

    // Digit rule: P digits after x up to an FNC1, O digits after that FNC1.
    bool vers_c_par_chiffres(std::size_t x) const
    {
        int64_t p = 0, o = 0;
        bool apres_fnc1 = false;
        for (std::size_t i = x + 1; i < n_; ++i) {
            if (codes_[i] == c128::code_fnc1) {
                if (apres_fnc1 && o > 0)
                    break;
                apres_fnc1 = true;
            } else if (est_chiffre(i)) {
                ++(apres_fnc1 ? o : p);
            } else {
                break;
            }
        }
        return (p % 2 == 1 && p > 2) || (p == 1 && o > 1);
    }

    std::span<const int64_t> codes_;
    std::span<const uint8_t> marques_;
    std::size_t n_;
};

} // namespace

QString c128_optimise(const std::vector<int64_t>& codes, const std::vector<bool>& seul_a,
                      const std::vector<bool>& seul_b, const std::vector<bool>& chiffres,
                      bool reserves)
{
    std::vector<uint8_t> marques(codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i)
        marques[i] = static_cast<uint8_t>((seul_a[i] ? c128::marque_seul_a : 0) | (seul_b[i] ? c128::marque_seul_b : 0)
                                          | (chiffres[i] ? c128::marque_chiffre : 0));
    QString r;
    c128_optimise_dans(codes, marques, reserves, r);
    return r;
}

void c128_optimise_dans(std::span<const int64_t> codes, std::span<const uint8_t> marques,
                        bool reserves, QString& imprimer)
{
    const std::size_t n = codes.size();
    const optimiseur_c128 o(codes, marques);
    imprimer.truncate(0);
    outils::composeur sortie(imprimer);
    if (reserves)
        sortie.ajoute(c128::glyphe_reserve);
    // Leading FNC1s come after the start glyph but do not take part in its choice.
    std::size_t k = 0;
    while (k < n && codes[k] == c128::code_fnc1)
        ++k;
    int64_t start = 0;
    jeu courant = o.depart(k, start);
    sortie.ajoute(c128::glyphe_valeur(start));
    ecrivain e{sortie};
    for (std::size_t f = 0; f < k; ++f)
        e.ecrit(c128::fnc1);

    while (k < n) {
        k = o.ecrit_symbole(courant, k, e);
        if (k >= n)
            break;
        // A shift covers one character only.
        if (courant == jeu::decale_a)
            courant = jeu::B;
        else if (courant == jeu::decale_b)
            courant = jeu::A;
        switch (o.choix_suivant(courant, k)) {
        case choix_jeu::reste: break;
        case choix_jeu::vers_a: e.ecrit(c128::code_a); courant = jeu::A; break;
        case choix_jeu::vers_b: e.ecrit(c128::code_b); courant = jeu::B; break;
        case choix_jeu::vers_c: e.ecrit(c128::code_c); courant = jeu::C; break;
        case choix_jeu::decale:
            e.ecrit(c128::shift);
            courant = courant == jeu::B ? jeu::decale_a : jeu::decale_b;
            break;
        }
    }
    const c128::triple& controle = c128::controles[static_cast<std::size_t>((start + e.somme) % 103)];
    for (const char16_t g : controle)
        sortie.ajoute(g);
    sortie.ajoute(c128::glyphe_valeur(c128::stop));
    if (reserves)
        sortie.ajoute(c128::glyphe_reserve);
    sortie.termine();
}

namespace interne {
namespace {

// A glyph's bytes in the output encoding: two always stored, n of them counted.
struct octets_courts {
    char o[2];
    uint8_t n;
};
constexpr octets_courts en_utf8(char16_t c)
{
    if (c < 0x80)
        return {{static_cast<char>(c), 0}, 1};
    return {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))}, 2};
}

// The bytes of every glyph the shortcut writes, in one output encoding.
struct glyphes_en_octets {
    std::array<octets_courts, 107> valeurs{};                   // value 0..106
    std::array<std::array<char, 6>, 103> controles{};           // three check glyphs of a value
    uint8_t longueur_controle = 0;                              // bytes of those three
    octets_courts reserve{};                                    // quiet zone

    template <typename F>
    static constexpr glyphes_en_octets de(F&& octets)
    {
        glyphes_en_octets g;
        for (std::size_t v = 0; v < g.valeurs.size(); ++v)
            g.valeurs[v] = octets(c128::glyphe_valeur(static_cast<int64_t>(v)));
        for (std::size_t v = 0; v < g.controles.size(); ++v) {
            std::size_t k = 0;
            for (const char16_t c : c128::controles[v]) {
                const octets_courts u = octets(c);
                for (uint8_t i = 0; i < u.n; ++i)
                    g.controles[v][k++] = u.o[i];
            }
            g.longueur_controle = static_cast<uint8_t>(k);
        }
        g.reserve = octets(c128::glyphe_reserve);
        return g;
    }
};

// Every check glyph has two UTF-8 bytes, so the three take six in any check value.
static_assert([] {
    for (const c128::triple& t : c128::controles)
        for (const char16_t g : t)
            if (g < 0x80 || g >= 0x800)
                return false;
    return true;
}());
constexpr glyphes_en_octets glyphes_utf8 = glyphes_en_octets::de(en_utf8);

// Single-byte encodings: the byte of each glyph, '?' where there is none (as the engine's
// encoder writes it).
glyphes_en_octets glyphes_un_octet(plateforme::encodage e)
{
    return glyphes_en_octets::de([e](char16_t c) {
        const auto b = e == plateforme::encodage::macroman ? plateforme::unicode_vers_macroman(c)
                                                           : plateforme::unicode_vers_latin1_windows(c);
        return octets_courts{{static_cast<char>(b ? *b : '?'), 0}, 1};
    });
}

const glyphes_en_octets* glyphes_pour(plateforme::encodage e)
{
    static const glyphes_en_octets macroman = glyphes_un_octet(plateforme::encodage::macroman);
    static const glyphes_en_octets latin1 = glyphes_un_octet(plateforme::encodage::windows_latin1);
    switch (e) {
    case plateforme::encodage::utf8: return &glyphes_utf8;
    case plateforme::encodage::macroman: return &macroman;
    case plateforme::encodage::windows_latin1: return &latin1;
    default: return nullptr;
    }
}

} // namespace

bool c128_o_direct_possible(plateforme::encodage sortie)
{
    return glyphes_pour(sortie) != nullptr;
}

char* c128_o_direct(const char16_t* t, qsizetype n, bool reserves, plateforme::encodage sortie, char* p)
{
    // Printable ASCII only (U+0020..U+007E): no FNC, no control character, nothing that only
    // set A has, so c128_optimise_dans never starts or shifts in set A and its rules reduce to
    // these: start C on four leading digits (or exactly two digits), otherwise start B; from B
    // to C before a run of an even number (at least four) of digits; back to B when fewer than
    // two digits follow.
    bool hors = false;
    for (qsizetype i = 0; i < n; ++i)
        hors |= static_cast<uint16_t>(t[i] - 0x20) > 0x5E;
    if (hors)
        return nullptr;
    const glyphes_en_octets* g = glyphes_pour(sortie);
    if (!g)
        return nullptr;
    const auto chiffre = [t](qsizetype i) { return static_cast<uint16_t>(t[i] - u'0') <= 9; };
    const auto ecrit_octets = [&p](const octets_courts& u) {
        std::memcpy(p, u.o, 2);
        p += u.n;
    };
    const auto glyphe = [&](int64_t v) { ecrit_octets(g->valeurs[static_cast<std::size_t>(v)]); };
    const auto controle = [&](int64_t somme) {
        std::memcpy(p, g->controles[static_cast<std::size_t>(somme % 103)].data(), 6);
        p += g->longueur_controle;
    };

    if (reserves)
        ecrit_octets(g->reserve);
    // With no run of four digits (and not exactly two digits) every character is coded in set B.
    int serie = 0, serie_max = 0;
    for (qsizetype i = 0; i < n; ++i) {
        serie = chiffre(i) ? serie + 1 : 0;
        serie_max = std::max(serie_max, serie);
    }
    if (serie_max < 4 && !(n == 2 && serie_max == 2)) {
        glyphe(c128::start_b);
        int64_t somme = c128::start_b;
        for (qsizetype i = 0; i < n; ++i) {
            const int64_t v = t[i] - 32;
            glyphe(v);
            somme += (i + 1) * v;
        }
        controle(somme);
        glyphe(c128::stop);
        if (reserves)
            ecrit_octets(g->reserve);
        return p;
    }
    bool en_c = (n >= 4 && chiffre(0) && chiffre(1) && chiffre(2) && chiffre(3))
        || (n == 2 && chiffre(0) && chiffre(1));
    const int64_t start = en_c ? c128::start_c : c128::start_b;
    glyphe(start);
    int64_t somme = start, position = 1;
    const auto ecrit = [&](int64_t v) {
        glyphe(v);
        somme += position * v;
        ++position;
    };
    qsizetype k = 0;
    while (k < n) {
        if (en_c) {
            ecrit(10 * (t[k] - u'0') + (t[k + 1] - u'0'));
            k += 2;
        } else {
            ecrit(t[k] - 32);
            ++k;
        }
        if (k >= n)
            break;
        if (en_c) {
            if (!(k + 1 < n && chiffre(k) && chiffre(k + 1))) {
                ecrit(c128::code_b);
                en_c = false;
            }
        } else if (chiffre(k)) {
            qsizetype apres = 0;
            while (k + 1 + apres < n && chiffre(k + 1 + apres))
                ++apres;
            if (apres % 2 == 1 && apres > 2) {
                ecrit(c128::code_c);
                en_c = true;
            }
        }
    }
    controle(somme);
    glyphe(c128::stop);
    if (reserves)
        ecrit_octets(g->reserve);
    return p;
}

} // namespace interne
} // namespace transcription_bibliotheque

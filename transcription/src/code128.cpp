#include "code128_etapes.h"
#include "encodeurs.h"

// The Code 128 codings behind the dispatcher, and the glyphs of the C128Q and Ean128Q fonts.
namespace transcription_bibliotheque {

QString c128_chaine_controle(int64_t valeur)
{
    if (valeur < 0 || valeur >= static_cast<int64_t>(c128::controles.size()))
        return {};
    const c128::triple& t = c128::controles[static_cast<std::size_t>(valeur)];
    return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}

QString c128::assemble(int64_t start, const QString& symboles, int64_t somme, bool reserves)
{
    QString r;
    r.reserve(symboles.size() + 7);
    if (reserves)
        r += QChar(glyphe_reserve);
    r += QChar(glyphe_valeur(start));
    r += symboles;
    r += c128_chaine_controle((start + somme) % 103);
    r += QChar(glyphe_valeur(stop));
    if (reserves)
        r += QChar(glyphe_reserve);
    return r;
}

QString c128::ascii_entre_crochets(int64_t code)
{
    return QStringLiteral("[ASCII_%1]").arg(code, 2, 10, QLatin1Char('0'));
}

int c128::numero_fnc(char32_t c, const speciaux& sp)
{
    if (c == sp.fnc1)
        return 1;
    if (c == sp.fnc2)
        return 2;
    if (c == sp.fnc3)
        return 3;
    return c == sp.fnc4 ? 4 : 0;
}

int64_t c128::valeur_fnc(int f, bool en_a)
{
    switch (f) {
    case 1: return fnc1;
    case 2: return fnc2;
    case 3: return fnc3;
    default: return en_a ? code_a : code_b;
    }
}

QString c128::legende_reglee(std::size_t premier, std::size_t dernier, std::size_t n)
{
    return premier == 0 || dernier + 1 == n ? QString() : QStringLiteral(" ");
}

int64_t c128::emet(int64_t start, const std::vector<element>& elements, bool reserves,
                   QString& imprimer, QString& reelle, QString& legende, int64_t& position_erreur)
{
    QString glyphes, r, l;
    int64_t somme = 0, rang = 1;
    for (const element& e : elements) {
        glyphes += QChar(glyphe_valeur(e.valeur));
        somme += rang++ * e.valeur;
        r += e.reelle;
        l += e.legende;
    }
    imprimer = assemble(start, glyphes, somme, reserves);
    reelle = r;
    legende = l;
    position_erreur = 0;
    return 0;
}

namespace interne {
namespace {

std::string modules(std::string_view largeurs)
{
    std::string m;
    for (std::size_t i = 0; i < largeurs.size(); ++i)
        m.append(static_cast<std::size_t>(largeurs[i] - '0'), i % 2 == 0 ? '1' : '0');
    return m;
}

std::vector<glyphe> glyphes_128(bool chiffres_b)
{
    std::vector<glyphe> g;
    for (std::size_t v = 0; v < c128::largeurs.size(); ++v)
        g.push_back({c128::glyphe_valeur(static_cast<int64_t>(v)), modules(c128::largeurs[v]), {}});
    g.push_back({c128::glyphe_reserve, std::string(c128::modules_reserve, '0'), {}});
    for (int b = 0; b < 4; ++b)
        for (int s = 0; s < 4; ++s)
            if (c128::barre_espace[b][s] != 0)
                g.push_back({c128::barre_espace[b][s],
                             std::string(static_cast<std::size_t>(b + 1), '1') +
                                 std::string(static_cast<std::size_t>(s + 1), '0'),
                             {}});
    if (chiffres_b)
        for (std::size_t d = 0; d < c128::chiffres_b.size(); ++d)
            g.push_back({c128::chiffres_b[d], modules(c128::largeurs[16 + d]), {}});
    return g;
}

} // namespace

int64_t encode_c128_optimise(const entree_encodeur& e, sortie_encodeur& s)
{
    const donnee_lue lue{e.codes, e.imprimer_seul};
    return c128_o_code(e.donnees, e.reserves, s.imprimer, s.reelle, s.legende, s.position, &lue);
}

int64_t encode_c128_a(const entree_encodeur& e, sortie_encodeur& s)
{
    return c128_a_code(e.donnees, e.reserves, s.imprimer, s.reelle, s.legende, s.position);
}

int64_t encode_c128_b(const entree_encodeur& e, sortie_encodeur& s)
{
    return c128_b_code(e.donnees, e.reserves, s.imprimer, s.reelle, s.legende, s.position);
}

int64_t encode_c128_c(const entree_encodeur& e, sortie_encodeur& s)
{
    return c128_c_code(e.donnees, e.reserves, s.imprimer, s.reelle, s.legende, s.position);
}

int64_t encode_gs1_128(const entree_encodeur& e, sortie_encodeur& s)
{
    return c128_ean_GS1_code(e.donnees, e.reserves, e.speciale, s.imprimer, s.reelle, s.legende,
                             s.position);
}

int64_t encode_cip128(const entree_encodeur& e, sortie_encodeur& s)
{
    return c128_cip_code(e.donnees, e.reserves, s.imprimer, s.reelle, s.legende, s.checksum,
                         s.position);
}

// C128Q: every symbol, the quiet zone, the bar-space glyphs and the set B digits of set C.
std::vector<glyphe> glyphes_c128q() { return glyphes_128(true); }
// Ean128Q draws only what the set optimiser writes.
std::vector<glyphe> glyphes_ean128q() { return glyphes_128(false); }

} // namespace interne
} // namespace transcription_bibliotheque

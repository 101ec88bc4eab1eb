#include "code128_etapes.h"

// Coding 9: the whole datum in set A, control and function characters included.
namespace transcription_bibliotheque {
namespace {

// One symbol read in set A: its value (below 0 when refused), its text, whether its caption
// follows the space rule, and how many input characters it takes.
struct lu_a {
    int64_t valeur = -1;
    QString texte;
    bool regle_legende = false;
    std::size_t longueur = 1;
};

// The control character `code` (0 to 31).
lu_a controle_a(int64_t code)
{
    return {code + 64, c128::ascii_entre_crochets(code), true, 1};
}

lu_a fnc_a(int f)
{
    return {c128::valeur_fnc(f, true), QStringLiteral("[FNC%1]").arg(f), true, 1};
}

// The section-sign notation at i: "§§1" to "§§4" for FNC1 to FNC4, "§00" to "§31" for a
// control character. Refused when the two characters after the sign are no notation.
lu_a notation_a(const c128::ouverture& o, std::size_t i)
{
    const char32_t s1 = o.codes[i + 1], s2 = o.codes[i + 2];
    lu_a s;
    if (s1 == o.sp.paragraphe) {
        if (s2 >= U'1' && s2 <= U'4')
            s = fnc_a(static_cast<int>(s2 - U'0'));
    } else if (s1 >= U'0' && s1 <= U'4' && s2 >= U'0' && s2 <= U'9' &&
               (s1 - U'0') * 10 + (s2 - U'0') < 32) {
        s = controle_a((s1 - U'0') * 10 + (s2 - U'0'));
        // The digits as typed.
        s.texte = QStringLiteral("[ASCII_") + QChar(char16_t(s1)) + QChar(char16_t(s2)) +
                  QLatin1Char(']');
    }
    if (s.valeur >= 0)
        s.longueur = 3;
    return s;
}

// Parse stage: the symbol of the input character at i.
lu_a symbole_a(const c128::ouverture& o, std::size_t i)
{
    const char32_t c = o.codes[i];
    if (c <= 31)
        return controle_a(c);
    const QString tel_quel = QString::fromUcs4(&o.points[i], 1);
    if (c == 32 || c == o.sp.insecable)
        return {0, tel_quel, true, 1};
    if (c < 96)
        return {c - 32, tel_quel, false, 1};
    if (const int f = c128::numero_fnc(c, o.sp))
        return fnc_a(f);
    if (c == o.sp.paragraphe && i + 2 < o.n)
        return notation_a(o, i);
    return {};
}

} // namespace

int64_t c128_a_code(const plateforme::texte_donnee& donnees, bool reserves, QString& imprimer,
                    QString& reelle, QString& legende, int64_t& position_erreur)
{
    const c128::ouverture o = c128::ouvre(donnees, imprimer, reelle, legende, true);
    std::vector<c128::element> elements;
    elements.reserve(o.n);
    for (std::size_t i = 0; i < o.n;) {
        const lu_a s = symbole_a(o, i);
        if (s.valeur < 0) {
            position_erreur = static_cast<int64_t>(i) + 1;
            return caractere_invalide;
        }
        const std::size_t dernier = i + s.longueur - 1;
        elements.push_back(
            {s.valeur, s.texte, s.regle_legende ? c128::legende_reglee(i, dernier, o.n) : s.texte});
        i = dernier + 1;
    }
    return c128::emet(c128::start_a, elements, reserves, imprimer, reelle, legende, position_erreur);
}

} // namespace transcription_bibliotheque

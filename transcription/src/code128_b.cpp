#include "code128_etapes.h"

#include <algorithm>

// Coding 10: the whole datum in set B. Read from the last character to the first, so that in
// "§§§1" the notation takes the last two section signs; the leftmost refusal is reported.
namespace transcription_bibliotheque {
namespace {

// Whether the printable character at j ends the notation "§§1" to "§§4" (FNC1 to FNC4) or
// "§§7" (DEL).
bool notation_b(const c128::ouverture& o, std::size_t j)
{
    const char32_t c = o.codes[j];
    return j >= 2 && o.codes[j - 1] == o.sp.paragraphe && o.codes[j - 2] == o.sp.paragraphe &&
           (c == U'1' || c == U'2' || c == U'3' || c == U'4' || c == U'7');
}

// Parse stage: the symbol of the input character at j, read right to left; j moves back over
// a notation's section signs. Value -1 when the character is refused.
c128::element symbole_b(const c128::ouverture& o, std::size_t& j)
{
    const char32_t c = o.codes[j];
    const QString tel_quel = QString::fromUcs4(&o.points[j], 1);
    if (c == 32 || c == o.sp.insecable)
        return {0, tel_quel, tel_quel};
    if (c >= 33 && c <= 126) {
        if (!notation_b(o, j))
            return {c - 32, tel_quel, tel_quel};
        static constexpr int64_t valeurs[] = {c128::fnc1, c128::fnc2, c128::fnc3, c128::code_b};
        const bool del = c == U'7';
        c128::element e{del ? 95 : valeurs[c - U'1'],
                        del ? QStringLiteral("[ASC_127]") : QStringLiteral("[FNC%1]").arg(c - U'0'),
                        c128::legende_reglee(j - 2, j, o.n)};
        j -= 2;
        return e;
    }
    if (const int f = c128::numero_fnc(c, o.sp))
        return {c128::valeur_fnc(f, false), QStringLiteral("[FNC%1]").arg(f),
                c128::legende_reglee(j, j, o.n)};
    return {-1, {}, {}};
}

} // namespace

int64_t c128_b_code(const plateforme::texte_donnee& donnees, bool reserves, QString& imprimer,
                    QString& reelle, QString& legende, int64_t& position_erreur)
{
    const c128::ouverture o = c128::ouvre(donnees, imprimer, reelle, legende, true);
    std::vector<c128::element> elements;   // right to left
    elements.reserve(o.n);
    int64_t erreur = 0;
    for (std::size_t j = o.n; j-- > 0;) {
        c128::element e = symbole_b(o, j);
        if (e.valeur < 0)
            erreur = static_cast<int64_t>(j) + 1;
        else
            elements.push_back(std::move(e));
    }
    if (erreur != 0) {
        position_erreur = erreur;
        return caractere_invalide;
    }
    std::reverse(elements.begin(), elements.end());
    return c128::emet(c128::start_b, elements, reserves, imprimer, reelle, legende, position_erreur);
}

} // namespace transcription_bibliotheque

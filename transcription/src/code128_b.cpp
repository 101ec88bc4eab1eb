#include "code128.h"

#include <algorithm>

// Coding 10: the whole datum in set B. Read from the last character to the first, so that in
// "§§§1" the notation takes the last two section signs; the leftmost refusal is reported.
namespace transcription_bibliotheque {

int64_t c128_b_code(const plateforme::texte_donnee& donnees, bool reserves, QString& imprimer,
                    QString& reelle, QString& legende, int64_t& position_erreur)
{
    const c128::ouverture o = c128::ouvre(donnees, imprimer, reelle, legende, true);
    const std::u32string& codes = o.codes;
    const std::u32string& points = o.points;
    const c128::speciaux sp = o.sp;
    const std::size_t n = o.n;

    struct element {
        int64_t valeur;
        QString reelle, legende;
    };
    std::vector<element> elements;   // right to left
    elements.reserve(n);
    int64_t erreur = 0;
    const auto regle_legende = [&](std::size_t premier, std::size_t dernier) {
        return premier == 0 || dernier + 1 == n ? QString() : QStringLiteral(" ");
    };

    for (std::size_t j = n; j-- > 0;) {
        const char32_t c = codes[j];
        const QString tel_quel = QString::fromUcs4(&points[j], 1);
        if (c == 32 || c == sp.insecable) {
            elements.push_back({0, tel_quel, tel_quel});
        } else if (c >= 33 && c <= 126) {
            const bool notation = j >= 2 && codes[j - 1] == sp.paragraphe &&
                                  codes[j - 2] == sp.paragraphe &&
                                  (c == U'1' || c == U'2' || c == U'3' || c == U'4' || c == U'7');
            if (notation) {
                static constexpr int64_t valeurs[] = {c128::fnc1, c128::fnc2, c128::fnc3, c128::code_b};
                const bool del = c == U'7';
                elements.push_back({del ? 95 : valeurs[c - U'1'],
                                    del ? QStringLiteral("[ASC_127]")
                                        : QStringLiteral("[FNC%1]").arg(c - U'0'),
                                    regle_legende(j - 2, j)});
                j -= 2;
            } else {
                elements.push_back({c - 32, tel_quel, tel_quel});
            }
        } else if (c == sp.fnc1 || c == sp.fnc2 || c == sp.fnc3 || c == sp.fnc4) {
            const int f = c == sp.fnc1 ? 1 : c == sp.fnc2 ? 2 : c == sp.fnc3 ? 3 : 4;
            const int64_t v = f == 1 ? c128::fnc1 : f == 2 ? c128::fnc2 : f == 3 ? c128::fnc3 : c128::code_b;
            elements.push_back({v, QStringLiteral("[FNC%1]").arg(f), regle_legende(j, j)});
        } else {
            erreur = static_cast<int64_t>(j) + 1;
        }
    }
    if (erreur != 0) {
        position_erreur = erreur;
        return caractere_invalide;
    }

    std::reverse(elements.begin(), elements.end());
    QString glyphes, r, l;
    int64_t somme = 0, rang = 1;
    for (const element& e : elements) {
        glyphes += QChar(c128::glyphe_valeur(e.valeur));
        somme += rang++ * e.valeur;
        r += e.reelle;
        l += e.legende;
    }
    imprimer = c128::assemble(c128::start_b, glyphes, somme, reserves);
    reelle = r;
    legende = l;
    position_erreur = 0;
    return 0;
}

} // namespace transcription_bibliotheque

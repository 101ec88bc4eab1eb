#include "code128_etapes.h"

// Coding 11: digit pairs in set C, FNC1 anywhere, the last digit of an odd run in set B.
namespace transcription_bibliotheque {

int64_t c128_c_code(const plateforme::texte_donnee& donnees, bool reserves, QString& imprimer,
                    QString& reelle, QString& legende, int64_t& position_erreur)
{
    const c128::ouverture o = c128::ouvre(donnees, imprimer, reelle, legende, false);
    const std::u32string& codes = o.codes;
    const c128::speciaux sp = o.sp;
    const std::size_t n = o.n;

    enum : char { refuse, chiffre, fnc1, dans_notation };
    std::vector<char> role(n, refuse);
    for (std::size_t i = 0; i < n; ++i) {
        if (codes[i] >= U'0' && codes[i] <= U'9')
            role[i] = chiffre;
        else if (codes[i] == sp.fnc1)
            role[i] = fnc1;
        if (codes[i] == U'1' && i >= 2 && codes[i - 1] == sp.paragraphe &&
            codes[i - 2] == sp.paragraphe) {
            role[i] = fnc1;
            role[i - 1] = role[i - 2] = dans_notation;
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        if (role[i] == refuse) {
            position_erreur = static_cast<int64_t>(i) + 1;
            return caractere_invalide;
        }

    // Normalised data: a digit 0..9, or -1 for FNC1 ("Ü" or "§§1").
    std::vector<int> normal;
    for (std::size_t i = 0; i < n; ++i)
        if (role[i] == chiffre)
            normal.push_back(static_cast<int>(codes[i] - U'0'));
        else if (role[i] == fnc1)
            normal.push_back(-1);
    const std::size_t m = normal.size();

    // Start from the first run, past any leading FNC1.
    std::size_t premier = 0;
    while (premier < m && normal[premier] < 0)
        ++premier;
    std::size_t longueur = 0;
    while (premier + longueur < m && normal[premier + longueur] >= 0)
        ++longueur;
    bool en_c = longueur != 1;
    const int64_t start = en_c ? c128::start_c : c128::start_b;

    QString glyphes, r, l;
    int64_t somme = 0, rang = 1;
    const auto ecrit = [&](int64_t valeur, const QString& g) {
        glyphes += g;
        somme += rang++ * valeur;
    };
    std::size_t k = 0;
    while (k < m) {
        if (normal[k] < 0) {
            if (!en_c) {
                ecrit(c128::code_c, c128_chaine_controle(c128::code_c));
                en_c = true;
            }
            ecrit(c128::fnc1, QString(QChar(c128::glyphe_valeur(c128::fnc1))));
            r += QStringLiteral("[FNC1]");
            l += k == 0 || k + 1 == m ? QString() : QStringLiteral(" ");
            ++k;
            continue;
        }
        std::size_t fin = k;
        while (fin < m && normal[fin] >= 0)
            ++fin;
        for (; k + 1 < fin; k += 2) {
            const int64_t v = 10 * normal[k] + normal[k + 1];
            ecrit(v, QString(QChar(c128::glyphe_valeur(v))));
            const QString paire = QString(QChar(char16_t(u'0' + normal[k]))) + QChar(char16_t(u'0' + normal[k + 1]));
            r += paire;
            l += paire;
        }
        if (k < fin) {
            if (en_c) {
                ecrit(c128::code_b, QString(QChar(c128::glyphe_valeur(c128::code_b))));
                en_c = false;
            }
            ecrit(16 + normal[k], QString(QChar(c128::chiffres_b[static_cast<std::size_t>(normal[k])])));
            r += QChar(char16_t(u'0' + normal[k]));
            l += QChar(char16_t(u'0' + normal[k]));
            ++k;
        }
    }
    imprimer = c128::assemble(start, glyphes, somme, reserves);
    reelle = r;
    legende = l;
    position_erreur = 0;
    return 0;
}

} // namespace transcription_bibliotheque

#include "code128.h"

// Coding 9: the whole datum in set A, control and function characters included.
namespace transcription_bibliotheque {

int64_t c128_a_code(const plateforme::texte_donnee& donnees, bool reserves, QString& imprimer,
                    QString& reelle, QString& legende, int64_t& position_erreur)
{
    const c128::ouverture o = c128::ouvre(donnees, imprimer, reelle, legende, true);
    const std::u32string& codes = o.codes;
    const std::u32string& points = o.points;
    const c128::speciaux sp = o.sp;
    const std::size_t n = o.n;

    QString glyphes, r, l;
    int64_t somme = 0, rang = 1;
    std::size_t i = 0;
    while (i < n) {
        const char32_t c = codes[i];
        const std::size_t debut = i;
        int64_t valeur = -1;
        QString texte = QString::fromUcs4(&points[i], 1);
        bool regle_legende = false;

        const auto controle = [&](int64_t code) {
            valeur = code + 64;
            texte = c128::ascii_entre_crochets(code);
            regle_legende = true;
        };
        if (c <= 31) {
            controle(c);
        } else if (c == 32 || c == sp.insecable) {
            valeur = 0;
            regle_legende = true;
        } else if (c < 96) {
            valeur = c - 32;
        } else if (c == sp.fnc1 || c == sp.fnc2 || c == sp.fnc3 || c == sp.fnc4) {
            const int f = c == sp.fnc1 ? 1 : c == sp.fnc2 ? 2 : c == sp.fnc3 ? 3 : 4;
            valeur = f == 1 ? c128::fnc1 : f == 2 ? c128::fnc2 : f == 3 ? c128::fnc3 : c128::code_a;
            texte = QStringLiteral("[FNC%1]").arg(f);
            regle_legende = true;
        } else if (c == sp.paragraphe && i + 2 < n) {
            const char32_t s1 = codes[i + 1], s2 = codes[i + 2];
            if (s1 == sp.paragraphe) {
                if (s2 >= U'1' && s2 <= U'4') {
                    const int f = static_cast<int>(s2 - U'0');
                    valeur = f == 1 ? c128::fnc1 : f == 2 ? c128::fnc2 : f == 3 ? c128::fnc3 : c128::code_a;
                    texte = QStringLiteral("[FNC%1]").arg(f);
                    regle_legende = true;
                }
            } else if (s1 >= U'0' && s1 <= U'4' && s2 >= U'0' && s2 <= U'9' &&
                       (s1 - U'0') * 10 + (s2 - U'0') < 32) {
                controle((s1 - U'0') * 10 + (s2 - U'0'));
                // The digits as typed.
                texte = QStringLiteral("[ASCII_") + QChar(char16_t(s1)) + QChar(char16_t(s2)) +
                        QLatin1Char(']');
            }
            if (valeur >= 0)
                i += 2;
        }
        if (valeur < 0) {
            position_erreur = static_cast<int64_t>(i) + 1;
            return caractere_invalide;
        }

        glyphes += QChar(c128::glyphe_valeur(valeur));
        somme += rang++ * valeur;
        r += texte;
        if (regle_legende)
            l += debut == 0 || i + 1 == n ? QString() : QStringLiteral(" ");
        else
            l += texte;
        ++i;
    }

    imprimer = c128::assemble(c128::start_a, glyphes, somme, reserves);
    reelle = r;
    legende = l;
    position_erreur = 0;
    return 0;
}

} // namespace transcription_bibliotheque

#include "code128.h"

// Coding 8: parses the data into character codes and set flags for the set optimiser.
namespace transcription_bibliotheque {

int64_t c128_o_code(const plateforme::texte_donnee& donnees, bool reserves, QString& imprimer,
                    QString& reelle, QString& legende, int64_t& position_erreur)
{
    const c128::ouverture o = c128::ouvre(donnees, imprimer, reelle, legende, true);
    const std::u32string& codes = o.codes;
    const std::u32string& points = o.points;
    const c128::speciaux sp = o.sp;
    const std::size_t n = o.n;

    std::vector<int64_t> cc;
    std::vector<bool> seul_a, seul_b, chiffres;
    cc.reserve(n);
    QString r, l;

    std::size_t i = 0;
    while (i < n) {
        const char32_t c = codes[i];
        const std::size_t debut = i;
        int64_t code = c;
        bool a = false, b = false;
        QString texte = QString::fromUcs4(&points[i], 1);
        QString titre = texte;
        bool regle_legende = false;   // function or control character: caption rule

        if (c <= 31) {
            a = true;
            texte = c128::ascii_entre_crochets(c);
            regle_legende = true;
        } else if (c == 32 || c == sp.insecable) {
            code = 32;
            titre = QStringLiteral(" ");
        } else if (c == 96 || (c >= 97 && c <= 126)) {
            b = true;
        } else if (c < 96) {
            // Upper case, digits and the other printable characters up to "_".
        } else if (c == 127) {
            b = true;
            regle_legende = true;
        } else if (c == sp.fnc1 || c == sp.fnc2 || c == sp.fnc3 || c == sp.fnc4) {
            const int f = c == sp.fnc1 ? 1 : c == sp.fnc2 ? 2 : c == sp.fnc3 ? 3 : 4;
            code = f == 1 ? c128::code_fnc1 : f == 2 ? c128::code_fnc2
                 : f == 3 ? c128::code_fnc3 : c128::code_fnc4;
            texte = QStringLiteral("[FNC%1]").arg(f);
            regle_legende = true;
        } else if (c == sp.paragraphe) {
            bool ok = i + 2 < n;
            if (ok && codes[i + 1] == sp.paragraphe) {
                switch (codes[i + 2]) {
                case U'1': code = c128::code_fnc1; texte = QStringLiteral("[FNC1]"); break;
                case U'2': code = c128::code_fnc2; texte = QStringLiteral("[FNC2]"); break;
                case U'3': code = c128::code_fnc3; texte = QStringLiteral("[FNC3]"); break;
                case U'4': code = c128::code_fnc4; texte = QStringLiteral("[FNC4]"); break;
                case U'7':
                    code = 127;
                    b = true;
                    texte = c128::ascii_entre_crochets(127);
                    break;
                default: ok = false;
                }
            } else if (ok) {
                const char32_t d1 = codes[i + 1], d2 = codes[i + 2];
                ok = d1 >= U'0' && d1 <= U'4' && d2 >= U'0' && d2 <= U'9' &&
                     (d1 - U'0') * 10 + (d2 - U'0') < 32;
                if (ok) {
                    code = (d1 - U'0') * 10 + (d2 - U'0');
                    a = true;
                    texte = QStringLiteral("[ASCII_") + QChar(char16_t(d1)) + QChar(char16_t(d2)) +
                            QLatin1Char(']');
                }
            }
            if (!ok) {
                position_erreur = static_cast<int64_t>(i) + 1;
                return caractere_invalide;
            }
            regle_legende = true;
            i += 2;
        } else {
            position_erreur = static_cast<int64_t>(i) + 1;
            return caractere_invalide;
        }
        if (regle_legende)
            titre = debut == 0 || i + 1 == n ? QString() : QStringLiteral(" ");

        cc.push_back(code);
        seul_a.push_back(a);
        seul_b.push_back(b);
        chiffres.push_back(c >= U'0' && c <= U'9');
        r += texte;
        l += titre;
        ++i;
    }

    imprimer = c128_optimise(cc, seul_a, seul_b, chiffres, reserves);
    reelle = r;
    legende = l;
    position_erreur = 0;
    return 0;
}

} // namespace transcription_bibliotheque

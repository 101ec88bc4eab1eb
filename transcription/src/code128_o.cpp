#include "code128.h"
#include "encodeurs.h"

// Coding 8: parses the data into character codes and set flags for the set optimiser.
namespace transcription_bibliotheque {

namespace {

// What one thread reuses from datum to datum.
struct atelier_c128_o {
    std::u32string codes;
    std::vector<int64_t> cc;
    std::vector<bool> seul_a, seul_b, chiffres;
};

// A code point as UTF-16.
void ajoute_point(QString& s, char32_t c)
{
    if (c > 0xFFFF) {
        s += QChar(QChar::highSurrogate(c));
        s += QChar(QChar::lowSurrogate(c));
    } else {
        s += QChar(static_cast<char16_t>(c));
    }
}

// "[ASCII_" + the code in at least two digits + "]".
void ajoute_ascii(QString& s, int64_t code)
{
    s += QLatin1StringView("[ASCII_");
    if (code >= 100)
        s += QChar(static_cast<char16_t>(u'0' + code / 100));
    s += QChar(static_cast<char16_t>(u'0' + code / 10 % 10));
    s += QChar(static_cast<char16_t>(u'0' + code % 10));
    s += QChar(u']');
}

void ajoute_fnc(QString& s, int f)
{
    s += QLatin1StringView("[FNC");
    s += QChar(static_cast<char16_t>(u'0' + f));
    s += QChar(u']');
}

} // namespace

int64_t c128_o_code(const plateforme::texte_donnee& donnees, bool reserves, QString& imprimer,
                    QString& reelle, QString& legende, int64_t& position_erreur)
{
    imprimer.truncate(0);
    reelle.truncate(0);
    legende.truncate(0);
    thread_local atelier_c128_o a;
    interne::codes_comparaison_dans(donnees, a.codes);
    const std::u32string& codes = a.codes;
    const c128::speciaux sp = c128::speciaux::de(donnees.macroman);
    const std::size_t n = codes.size();
    // The code points, read alongside the codes (a surrogate pair is one character).
    const QChar* u = donnees.texte.constData();
    const qsizetype nu = donnees.texte.size();
    qsizetype iu = 0;
    const auto point_suivant = [&]() -> char32_t {
        char32_t c = u[iu].unicode();
        if (u[iu].isHighSurrogate() && iu + 1 < nu && u[iu + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(u[iu], u[iu + 1]);
            ++iu;
        }
        ++iu;
        return c;
    };

    // An invalid character leaves the three texts empty.
    const auto echec = [&](std::size_t indice) {
        imprimer.truncate(0);
        reelle.truncate(0);
        legende.truncate(0);
        position_erreur = static_cast<int64_t>(indice) + 1;
        return int64_t(caractere_invalide);
    };

    std::vector<int64_t>& cc = a.cc;
    cc.clear();
    a.seul_a.clear();
    a.seul_b.clear();
    a.chiffres.clear();

    std::size_t i = 0;
    while (i < n) {
        const char32_t c = codes[i];
        const char32_t point = point_suivant();
        const std::size_t debut = i;
        int64_t code = c;
        bool seul_a = false, seul_b = false;
        // What the data really coded and the caption get: the character itself unless said.
        enum class texte { point, ascii, fnc } t = texte::point;
        int64_t valeur_texte = 0;
        enum class titre { point, espace, regle } l = titre::point;

        if (c <= 31) {
            seul_a = true;
            t = texte::ascii;
            valeur_texte = c;
            l = titre::regle;
        } else if (c == 32 || c == sp.insecable) {
            code = 32;
            l = titre::espace;
        } else if (c == 96 || (c >= 97 && c <= 126)) {
            seul_b = true;
        } else if (c < 96) {
            // Upper case, digits and the other printable characters up to "_".
        } else if (c == 127) {
            seul_b = true;
            l = titre::regle;
        } else if (c == sp.fnc1 || c == sp.fnc2 || c == sp.fnc3 || c == sp.fnc4) {
            const int f = c == sp.fnc1 ? 1 : c == sp.fnc2 ? 2 : c == sp.fnc3 ? 3 : 4;
            code = f == 1 ? c128::code_fnc1 : f == 2 ? c128::code_fnc2
                 : f == 3 ? c128::code_fnc3 : c128::code_fnc4;
            t = texte::fnc;
            valeur_texte = f;
            l = titre::regle;
        } else if (c == sp.paragraphe) {
            bool ok = i + 2 < n;
            if (ok && codes[i + 1] == sp.paragraphe) {
                switch (codes[i + 2]) {
                case U'1': code = c128::code_fnc1; t = texte::fnc; valeur_texte = 1; break;
                case U'2': code = c128::code_fnc2; t = texte::fnc; valeur_texte = 2; break;
                case U'3': code = c128::code_fnc3; t = texte::fnc; valeur_texte = 3; break;
                case U'4': code = c128::code_fnc4; t = texte::fnc; valeur_texte = 4; break;
                case U'7':
                    code = 127;
                    seul_b = true;
                    t = texte::ascii;
                    valeur_texte = 127;
                    break;
                default: ok = false;
                }
            } else if (ok) {
                const char32_t d1 = codes[i + 1], d2 = codes[i + 2];
                ok = d1 >= U'0' && d1 <= U'4' && d2 >= U'0' && d2 <= U'9' &&
                     (d1 - U'0') * 10 + (d2 - U'0') < 32;
                if (ok) {
                    code = (d1 - U'0') * 10 + (d2 - U'0');
                    seul_a = true;
                    t = texte::ascii;
                    valeur_texte = code;
                }
            }
            if (!ok)
                return echec(i);
            l = titre::regle;
            i += 2;
            point_suivant();
            point_suivant();
        } else {
            return echec(i);
        }

        cc.push_back(code);
        a.seul_a.push_back(seul_a);
        a.seul_b.push_back(seul_b);
        a.chiffres.push_back(c >= U'0' && c <= U'9');
        switch (t) {
        case texte::point: ajoute_point(reelle, point); break;
        case texte::ascii: ajoute_ascii(reelle, valeur_texte); break;
        case texte::fnc: ajoute_fnc(reelle, static_cast<int>(valeur_texte)); break;
        }
        switch (l) {
        case titre::point: ajoute_point(legende, point); break;
        case titre::espace: legende += QChar(u' '); break;
        case titre::regle:
            // A function or control character shows as a space inside the caption, as nothing at its ends.
            if (!(debut == 0 || i + 1 == n))
                legende += QChar(u' ');
            break;
        }
        ++i;
    }

    c128_optimise_dans(cc, a.seul_a, a.seul_b, a.chiffres, reserves, imprimer);
    position_erreur = 0;
    return 0;
}

} // namespace transcription_bibliotheque

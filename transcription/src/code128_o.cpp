#include "code128.h"
#include "encodeurs.h"
#include "outils_encodeurs.h"

// Coding 8: parses the data into character codes and set flags for the set optimiser.
namespace transcription_bibliotheque {

namespace {

// What one thread reuses from datum to datum.
struct atelier_c128_o {
    std::vector<int64_t> cc;
    std::vector<uint8_t> marques;
};

using outils::composeur;

// A code point as UTF-16.
void ajoute_point(composeur& s, char32_t c)
{
    if (c > 0xFFFF) {
        s.ajoute(QChar::highSurrogate(c));
        s.ajoute(QChar::lowSurrogate(c));
    } else {
        s.ajoute(static_cast<char16_t>(c));
    }
}

// "[ASCII_" + the code in at least two digits + "]".
void ajoute_ascii(composeur& s, int64_t code)
{
    s.ajoute(QStringView(u"[ASCII_"));
    if (code >= 100)
        s.ajoute(static_cast<char16_t>(u'0' + code / 100));
    s.ajoute(static_cast<char16_t>(u'0' + code / 10 % 10));
    s.ajoute(static_cast<char16_t>(u'0' + code % 10));
    s.ajoute(u']');
}

void ajoute_fnc(composeur& s, int f)
{
    s.ajoute(QStringView(u"[FNC"));
    s.ajoute(static_cast<char16_t>(u'0' + f));
    s.ajoute(u']');
}

} // namespace

int64_t c128_o_dans(const plateforme::texte_donnee& donnees, std::u32string_view codes,
                    bool reserves, bool imprimer_seul, QString& imprimer, QString& reelle,
                    QString& legende, int64_t& position_erreur)
{
    imprimer.truncate(0);
    reelle.truncate(0);
    legende.truncate(0);
    thread_local atelier_c128_o atelier_local;
    atelier_c128_o& a = atelier_local;
    composeur ree(reelle), leg(legende);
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
    std::vector<uint8_t>& marques = a.marques;
    cc.clear();
    marques.clear();
    cc.reserve(n);
    marques.reserve(n);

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
        marques.push_back(static_cast<uint8_t>((seul_a ? c128::marque_seul_a : 0) | (seul_b ? c128::marque_seul_b : 0)
                                               | (c >= U'0' && c <= U'9' ? c128::marque_chiffre : 0)));
        if (!imprimer_seul) {
            switch (t) {
            case texte::point: ajoute_point(ree, point); break;
            case texte::ascii: ajoute_ascii(ree, valeur_texte); break;
            case texte::fnc: ajoute_fnc(ree, static_cast<int>(valeur_texte)); break;
            }
            switch (l) {
            case titre::point: ajoute_point(leg, point); break;
            case titre::espace: leg.ajoute(u' '); break;
            case titre::regle:
                // A function or control character shows as a space inside the caption, as nothing at its ends.
                if (!(debut == 0 || i + 1 == n))
                    leg.ajoute(u' ');
                break;
            }
        }
        ++i;
    }
    ree.termine();
    leg.termine();

    c128_optimise_dans(cc, marques, reserves, imprimer);
    position_erreur = 0;
    return 0;
}

int64_t c128_o_code(const plateforme::texte_donnee& donnees, bool reserves, QString& imprimer,
                    QString& reelle, QString& legende, int64_t& position_erreur)
{
    thread_local std::u32string codes;
    interne::codes_comparaison_dans(donnees, codes);
    return c128_o_dans(donnees, codes, reserves, false, imprimer, reelle, legende, position_erreur);
}

} // namespace transcription_bibliotheque

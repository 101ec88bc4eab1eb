#include "code128_etapes.h"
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

// One character of the data as the set optimiser and the two texts take it.
struct caractere_c128 {
    int64_t code = 0;
    bool seul_a = false, seul_b = false;
    // What the data really coded and the caption get: the character itself unless said.
    enum class texte { point, ascii, fnc } t = texte::point;
    int64_t valeur_texte = 0;
    enum class titre { point, espace, regle } l = titre::point;
    std::size_t longueur = 1;   // codes taken: 3 for a "§" sequence
};

// A "§" sequence at i: "§§1".."§§4" (FNC1..FNC4), "§§7" (DEL), "§nn" (control character nn < 32).
bool lit_sequence_paragraphe(std::u32string_view codes, std::size_t i, const c128::speciaux& sp,
                             caractere_c128& lu)
{
    using texte = caractere_c128::texte;
    if (i + 2 >= codes.size())
        return false;
    lu.l = caractere_c128::titre::regle;
    lu.longueur = 3;
    if (codes[i + 1] == sp.paragraphe) {
        switch (codes[i + 2]) {
        case U'1': lu.code = c128::code_fnc1; lu.t = texte::fnc; lu.valeur_texte = 1; return true;
        case U'2': lu.code = c128::code_fnc2; lu.t = texte::fnc; lu.valeur_texte = 2; return true;
        case U'3': lu.code = c128::code_fnc3; lu.t = texte::fnc; lu.valeur_texte = 3; return true;
        case U'4': lu.code = c128::code_fnc4; lu.t = texte::fnc; lu.valeur_texte = 4; return true;
        case U'7':
            lu.code = 127;
            lu.seul_b = true;
            lu.t = texte::ascii;
            lu.valeur_texte = 127;
            return true;
        default: return false;
        }
    }
    const char32_t d1 = codes[i + 1], d2 = codes[i + 2];
    if (!(d1 >= U'0' && d1 <= U'4' && d2 >= U'0' && d2 <= U'9' && (d1 - U'0') * 10 + (d2 - U'0') < 32))
        return false;
    lu.code = (d1 - U'0') * 10 + (d2 - U'0');
    lu.seul_a = true;
    lu.t = texte::ascii;
    lu.valeur_texte = lu.code;
    return true;
}

// Parse stage: the character at i; false when it cannot be coded.
bool lit_caractere_c128(std::u32string_view codes, std::size_t i, const c128::speciaux& sp, caractere_c128& lu)
{
    using texte = caractere_c128::texte;
    using titre = caractere_c128::titre;
    const char32_t c = codes[i];
    lu = caractere_c128{};
    lu.code = c;
    if (c <= 31) {
        lu.seul_a = true;
        lu.t = texte::ascii;
        lu.valeur_texte = c;
        lu.l = titre::regle;
    } else if (c == 32 || c == sp.insecable) {
        lu.code = 32;
        lu.l = titre::espace;
    } else if (c == 96 || (c >= 97 && c <= 126)) {
        lu.seul_b = true;
    } else if (c < 96) {
        // Upper case, digits and the other printable characters up to "_".
    } else if (c == 127) {
        lu.seul_b = true;
        lu.l = titre::regle;
    } else if (c == sp.fnc1 || c == sp.fnc2 || c == sp.fnc3 || c == sp.fnc4) {
        const int f = c == sp.fnc1 ? 1 : c == sp.fnc2 ? 2 : c == sp.fnc3 ? 3 : 4;
        lu.code = f == 1 ? c128::code_fnc1 : f == 2 ? c128::code_fnc2
                : f == 3 ? c128::code_fnc3 : c128::code_fnc4;
        lu.t = texte::fnc;
        lu.valeur_texte = f;
        lu.l = titre::regle;
    } else if (c == sp.paragraphe) {
        return lit_sequence_paragraphe(codes, i, sp, lu);
    } else {
        return false;
    }
    return true;
}

// Emit stage: what the data really coded and the caption show of one character. `bord`: the
// character is the first or the last of the data.
void ecrit_textes_c128(const caractere_c128& lu, char32_t point, bool bord, composeur& ree, composeur& leg)
{
    using texte = caractere_c128::texte;
    using titre = caractere_c128::titre;
    switch (lu.t) {
    case texte::point: ajoute_point(ree, point); break;
    case texte::ascii: ajoute_ascii(ree, lu.valeur_texte); break;
    case texte::fnc: ajoute_fnc(ree, static_cast<int>(lu.valeur_texte)); break;
    }
    switch (lu.l) {
    case titre::point: ajoute_point(leg, point); break;
    case titre::espace: leg.ajoute(u' '); break;
    case titre::regle:
        // A function or control character shows as a space inside the caption, as nothing at its ends.
        if (!bord)
            leg.ajoute(u' ');
        break;
    }
}

} // namespace

// Coding 8 in stages: each character parsed into a code and its set flags (and shown in the two
// texts), then the sets chosen by c128_optimise_dans.
int64_t c128_o_code(const plateforme::texte_donnee& donnees, bool reserves, QString& imprimer,
                    QString& reelle, QString& legende, int64_t& position_erreur,
                    const donnee_lue* lue)
{
    thread_local std::u32string tampon;
    const auto [codes, imprimer_seul] = outils::ouvre_lecture(donnees, lue, tampon, {&imprimer, &reelle, &legende});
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

    std::vector<int64_t>& cc = a.cc;
    std::vector<uint8_t>& marques = a.marques;
    cc.clear();
    marques.clear();
    cc.reserve(n);
    marques.reserve(n);

    caractere_c128 lu;
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t point = point_suivant();
        if (!lit_caractere_c128(codes, i, sp, lu)) {
            // An invalid character leaves the three texts empty.
            imprimer.truncate(0);
            reelle.truncate(0);
            legende.truncate(0);
            position_erreur = static_cast<int64_t>(i) + 1;
            return int64_t(caractere_invalide);
        }
        const char32_t c = codes[i];
        const std::size_t debut = i;
        for (std::size_t k = 1; k < lu.longueur; ++k, ++i)
            point_suivant();
        cc.push_back(lu.code);
        marques.push_back(static_cast<uint8_t>((lu.seul_a ? c128::marque_seul_a : 0)
                                               | (lu.seul_b ? c128::marque_seul_b : 0)
                                               | (c >= U'0' && c <= U'9' ? c128::marque_chiffre : 0)));
        if (!imprimer_seul)
            ecrit_textes_c128(lu, point, debut == 0 || i + 1 == n, ree, leg);
    }
    ree.termine();
    leg.termine();

    c128_optimise_dans(cc, marques, reserves, imprimer);
    position_erreur = 0;
    return 0;
}

} // namespace transcription_bibliotheque

#include "quorvane/transcription/deux_de_cinq.h"

#include "quorvane/transcription/cip_pzn.h"
#include "cle_gs1.h"
#include "encodeurs.h"
#include "outils_encodeurs.h"

#include <algorithm>
#include <array>
#include <string>

namespace transcription_bibliotheque {
namespace {

using namespace outils;

// Pair glyph of the pair value v = 10 * first digit + second digit.
constexpr char32_t glyphe_de_paire(int v)
{
    switch (v) {
    case 0: return U'!';
    case 1: return U'\u00E0';
    case 6: return U'\u00E2';
    case 27: return U'=';
    case 92: return U'\u00C4';
    case 93: return U'\u00C5';
    case 94: return U'\u00C7';
    case 95: return U'\u00C9';
    case 96: return U'\u00D1';
    case 97: return U'\u00D6';
    case 98: return U'\u00DC';
    case 99: return U'\u00E1';
    default: break;
    }
    if (v <= 26)
        return static_cast<char32_t>(v + 33);   // skips '"' (1) and '\'' (6)
    return static_cast<char32_t>(v + 35);       // skips '<' and '>'
}

constexpr std::array<char32_t, 100> glyphes_paires = [] {
    std::array<char32_t, 100> t{};
    for (int v = 0; v < 100; ++v)
        t[static_cast<std::size_t>(v)] = glyphe_de_paire(v);
    return t;
}();

constexpr bool paires_distinctes_et_sures()
{
    for (std::size_t i = 0; i < glyphes_paires.size(); ++i) {
        const char32_t g = glyphes_paires[i];
        if (g == U'"' || g == U'\'' || g == glyphe_start || g == glyphe_stop || g < 0x21 || g > 0xFB)
            return false;
        for (std::size_t j = i + 1; j < glyphes_paires.size(); ++j)
            if (glyphes_paires[j] == g)
                return false;
    }
    return true;
}
static_assert(glyphes_paires.size() == 100);
static_assert(paires_distinctes_et_sures());
static_assert(glyphes_paires[28] == U'?' && glyphes_paires[91] == U'~');

// Lone-digit glyphs, in the order of MacRoman 0x8E..0x97 (so 4 and 5 swap code points).
constexpr std::array<char32_t, 10> glyphes_seuls = {
    U'\u00E9', U'\u00E8', U'\u00EA', U'\u00EB', U'\u00ED',
    U'\u00EC', U'\u00EE', U'\u00EF', U'\u00F1', U'\u00F3',
};
static_assert(glyphes_seuls.size() == 10);

// Wide (true) or narrow elements of each digit, the five of 2 of 5 (weights 1, 2, 4, 7, parity):
// ISO/IEC 16390:2007 (Interleaved 2 of 5), its character table; non-interleaved 2 of 5 (no ISO
// standard) draws the same table with bars only.
constexpr std::array<std::array<bool, 5>, 10> largeurs_chiffres = {{
    {false, false, true, true, false},   // 0
    {true, false, false, false, true},   // 1
    {false, true, false, false, true},   // 2
    {true, true, false, false, false},   // 3
    {false, false, true, false, true},   // 4
    {true, false, true, false, false},   // 5
    {false, true, true, false, false},   // 6
    {false, false, false, true, true},   // 7
    {true, false, false, true, false},   // 8
    {false, true, false, true, false},   // 9
}};
static_assert(largeurs_chiffres.size() == 10);

// Bars and spaces of the frame glyphs; the interleaved start and stop are those of ISO/IEC 16390.
constexpr const char* elements_reserve = "ssssssssss";     // ten narrow spaces
constexpr const char* elements_start_standard = "BsBsbs";  // 2 of 5 (non-interleaved)
constexpr const char* elements_stop_standard = "BsbsB";
constexpr const char* elements_start_entrelace = "bsbs";   // interleaved 2 of 5, ITF-14
constexpr const char* elements_stop_entrelace = "Bsb";

// 1-based position of the first character that is not a digit, 0 if none.
int64_t premier_non_chiffre(std::span<const char32_t> codes)
{
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (!est_chiffre(codes[i]))
            return static_cast<int64_t>(i) + 1;
    return 0;
}

char32_t chiffre(int64_t v) { return U'0' + static_cast<char32_t>(v); }

// Elements of a glyph drawing one digit with its bars only (narrow spaces between).
std::string barres_du_chiffre(int d)
{
    std::string e;
    for (const bool large : largeurs_chiffres[static_cast<std::size_t>(d)])
        e += large ? "Bs" : "bs";
    return e;
}

// Elements of the pair glyph: bars from the first digit, spaces from the second.
std::string elements_paire(int v)
{
    std::string e;
    const auto& barres = largeurs_chiffres[static_cast<std::size_t>(v / 10)];
    const auto& espaces = largeurs_chiffres[static_cast<std::size_t>(v % 10)];
    for (std::size_t i = 0; i < 5; ++i) {
        e += barres[i] ? 'B' : 'b';
        e += espaces[i] ? 'S' : 's';
    }
    return e;
}

QString deux_chiffres(int v) { return QString::number(v / 10) + QString::number(v % 10); }

// The pair glyphs and the frame of the interleaved families; `legendes`: the fonts have a
// caption variant, whose pair glyphs show their two digits.
std::vector<glyphe> glyphes_entrelaces(bool legendes)
{
    std::vector<glyphe> t;
    for (int v = 0; v < 100; ++v)
        t.push_back({glyphes_paires[static_cast<std::size_t>(v)], elements_paire(v),
                     legendes ? deux_chiffres(v) : QString()});
    t.push_back({glyphe_start, elements_start_entrelace, {}});
    t.push_back({glyphe_stop, elements_stop_entrelace, {}});
    t.push_back({glyphe_reserve, elements_reserve, {}});
    return t;
}

// The digits of the data in a buffer this thread reuses.
std::u32string& chiffres_de(const plateforme::texte_donnee& data)
{
    thread_local std::u32string chiffres;
    plateforme::codes_comparaison_dans(data, chiffres);
    return chiffres;
}

// Empties the four outputs, keeping their capacity.
void vide_dans(QString& imprimer, QString& reelle, QString& legende, QString& checksum)
{
    imprimer.truncate(0);
    reelle.truncate(0);
    legende.truncate(0);
    checksum.truncate(0);
}

// Check digit appended to `chiffres` when asked for, and written as the check text.
void ajoute_controle_dans(std::u32string& chiffres, int64_t controle, QString& checksum)
{
    if (controle == 0)
        return;
    const char32_t c = chiffre(c25_checksum(chiffres, 0, static_cast<int64_t>(chiffres.size()) - 1));
    chiffres.push_back(c);
    checksum.append(QChar(static_cast<char16_t>(c)));
}

// Pair glyphs of the digit pairs (a pair holding a non-digit is skipped).
void entrelace_dans(composeur& c, std::span<const char32_t> chars)
{
    for (std::size_t i = 0; i + 1 < chars.size(); i += 2) {
        if (!est_chiffre(chars[i]) || !est_chiffre(chars[i + 1]))
            continue;
        const int v = static_cast<int>(chars[i] - U'0') * 10 + static_cast<int>(chars[i + 1] - U'0');
        c.ajoute(glyphes_paires[static_cast<std::size_t>(v)]);
    }
}

// The 2 of 5 codes taking any count of digits: digits only, the check digit added when asked for,
// the caption and the data really coded are the coded digits; `pair`: a leading "0" when data and
// check digit make an odd count; `glyphes` writes the glyphs of the coded digits.
template <class G>
int64_t code_chiffres(const plateforme::texte_donnee& data, bool reserves, int64_t controle, bool pair,
                      QString& imprimer, QString& reelle, QString& legende, QString& checksum,
                      int64_t& position, G&& glyphes)
{
    std::u32string& chiffres = chiffres_de(data);
    if (const int64_t p = premier_non_chiffre(chiffres))
        return echec(caractere_invalide, p, imprimer, reelle, legende, checksum, position);
    vide_dans(imprimer, reelle, legende, checksum);
    if (pair && (chiffres.size() + (controle != 0 ? 1 : 0)) % 2 != 0)
        chiffres.insert(chiffres.begin(), U'0');
    ajoute_controle_dans(chiffres, controle, checksum);
    texte_dans(legende, chiffres);
    reelle.append(legende);
    encadre_dans(imprimer, reserves, [&](composeur& c) { glyphes(c, std::span<const char32_t>(chiffres)); });
    position = 0;
    return succes;
}

} // namespace

int64_t c25_checksum(std::span<const char32_t> chars, int64_t first, int64_t last)
{
    // The GS1 check digit, as ITF-14 takes it: weight 3 on `last`. Only indices inside the
    // sequence are read; the weight follows the distance from `last`.
    const int64_t debut = std::max<int64_t>(first, 0);
    const int64_t fin = std::min<int64_t>(last, static_cast<int64_t>(chars.size()) - 1);
    if (fin < debut)
        return 0;
    const uint32_t poids_fin = (last - fin) % 2 == 0 ? 3 : 1;
    return cle_gs1(chars.subspan(static_cast<std::size_t>(debut), static_cast<std::size_t>(fin - debut + 1)),
                   poids_fin);
}

QString c25_entrelace(std::span<const char32_t> chars)
{
    QString t;
    t.reserve(static_cast<qsizetype>(chars.size() / 2));
    for (std::size_t i = 0; i + 1 < chars.size(); i += 2) {
        if (!est_chiffre(chars[i]) || !est_chiffre(chars[i + 1]))
            continue;
        const int v = static_cast<int>(chars[i] - U'0') * 10 + static_cast<int>(chars[i + 1] - U'0');
        t.append(QChar(static_cast<char16_t>(glyphes_paires[static_cast<std::size_t>(v)])));
    }
    return t;
}

QString c25_caractereS(const QString& digit)
{
    if (digit.isEmpty() || digit[0] < u'0' || digit[0] > u'9')
        return {};
    const auto d = static_cast<std::size_t>(digit[0].unicode() - u'0');
    return QString(QChar(static_cast<char16_t>(glyphes_seuls[d])));
}

int64_t c25ne_code(const plateforme::texte_donnee& data, bool reserves, int64_t controle,
                   QString& imprimer, QString& reelle, QString& legende, QString& checksum,
                   int64_t& position)
{
    // Each digit is its own glyph.
    return code_chiffres(data, reserves, controle, false, imprimer, reelle, legende, checksum, position,
                         [&](composeur& c, std::span<const char32_t>) { c.ajoute(QStringView(legende)); });
}

int64_t c25e_code(const plateforme::texte_donnee& data, bool reserves, int64_t controle,
                  QString& imprimer, QString& reelle, QString& legende, QString& checksum,
                  int64_t& position)
{
    // An even count of coded digits, in pair glyphs.
    return code_chiffres(data, reserves, controle, true, imprimer, reelle, legende, checksum, position,
                         [](composeur& c, std::span<const char32_t> chiffres) { entrelace_dans(c, chiffres); });
}

int64_t c25s_code(const plateforme::texte_donnee& data, bool reserves, int64_t controle,
                  QString& imprimer, QString& reelle, QString& legende, QString& checksum,
                  int64_t& position)
{
    // An odd count ends with the glyph of the lone last digit.
    return code_chiffres(data, reserves, controle, false, imprimer, reelle, legende, checksum, position,
                         [](composeur& c, std::span<const char32_t> tous) {
                             const bool impair = tous.size() % 2 != 0;
                             entrelace_dans(c, impair ? tous.first(tous.size() - 1) : tous);
                             if (impair)
                                 c.ajoute(glyphes_seuls[static_cast<std::size_t>(tous.back() - U'0')]);
                         });
}

int64_t c25e_itf_code(const plateforme::texte_donnee& data, QString& imprimer, QString& reelle,
                      QString& legende, QString& checksum, int64_t& position)
{
    std::u32string& chiffres = chiffres_de(data);
    if (chiffres.size() != 13 && chiffres.size() != 14)
        return echec(nombre_caracteres, 0, imprimer, reelle, legende, checksum, position);
    if (const int64_t p = premier_non_chiffre(chiffres))
        return echec(caractere_invalide, p, imprimer, reelle, legende, checksum, position);
    const char32_t c = chiffre(c25_checksum(chiffres, 0, 12));
    if (chiffres.size() == 13)
        chiffres.push_back(c);
    else if (chiffres[13] != c)
        return echec(controle_faux, 14, imprimer, reelle, legende, checksum, position);
    vide_dans(imprimer, reelle, legende, checksum);
    checksum.append(QChar(static_cast<char16_t>(c)));
    texte_dans(reelle, chiffres);
    encadre_dans(imprimer, false, [&](composeur& g) { entrelace_dans(g, chiffres); });
    // "d dddddd dddddd d"
    composeur l(legende);
    for (std::size_t i = 0; i < 14; ++i) {
        if (i == 1 || i == 7 || i == 13)
            l.ajoute(u' ');
        l.ajoute(chiffres[i]);
    }
    l.termine();
    position = 0;
    return succes;
}

int64_t c25_ciphr_code(const plateforme::texte_donnee& data, bool reserves, QString& imprimer,
                       QString& reelle, QString& legende, QString& checksum, int64_t& position)
{
    std::u32string chiffres = plateforme::codes_comparaison(data);
    if (chiffres.size() != 6 && chiffres.size() != 7)
        return echec(nombre_caracteres, 0, imprimer, reelle, legende, checksum, position);
    QString controle;
    int64_t pos = 0;
    // Six digits: the check digit is appended; seven: the seventh is verified.
    if (const int64_t code = cip7_pzn_calcule_verifie_checksum(chiffres, controle, pos, 0, 7))
        return echec(code, pos, imprimer, reelle, legende, checksum, position);
    legende = texte_de(chiffres);
    reelle = legende;
    chiffres.pop_back();
    imprimer = encadre(c25_entrelace(chiffres) + c25_caractereS(controle), reserves);
    checksum = controle;
    position = 0;
    return succes;
}

namespace interne {

int64_t encode_25_standard(const entree_encodeur& e, sortie_encodeur& s)
{
    return c25ne_code(e.donnees, e.reserves, e.controle, s.imprimer, s.reelle, s.legende,
                      s.checksum, s.position);
}

int64_t encode_25_entrelace(const entree_encodeur& e, sortie_encodeur& s)
{
    return c25e_code(e.donnees, e.reserves, e.controle, s.imprimer, s.reelle, s.legende,
                     s.checksum, s.position);
}

int64_t encode_s_code(const entree_encodeur& e, sortie_encodeur& s)
{
    return c25s_code(e.donnees, e.reserves, e.controle, s.imprimer, s.reelle, s.legende,
                     s.checksum, s.position);
}

int64_t encode_itf14(const entree_encodeur& e, sortie_encodeur& s)
{
    return c25e_itf_code(e.donnees, s.imprimer, s.reelle, s.legende, s.checksum, s.position);
}

int64_t encode_cip_hr(const entree_encodeur& e, sortie_encodeur& s)
{
    return c25_ciphr_code(e.donnees, e.reserves, s.imprimer, s.reelle, s.legende, s.checksum,
                          s.position);
}

// Interleaved fonts for 2 of 5, S code and CIP HR: pairs, lone digits and the frame.
std::vector<glyphe> glyphes_e25q()
{
    std::vector<glyphe> t = glyphes_entrelaces(true);
    for (int d = 0; d < 10; ++d)
        t.push_back({glyphes_seuls[static_cast<std::size_t>(d)], barres_du_chiffre(d), QString::number(d)});
    return t;
}

// ITF-14 fonts: pairs and the frame; these fonts come without caption (the caption groups
// the digits 1-6-6-1, which no glyph can show).
std::vector<glyphe> glyphes_itfq() { return glyphes_entrelaces(false); }

// Non-interleaved fonts: each digit character draws its own five bars.
std::vector<glyphe> glyphes_s25q()
{
    std::vector<glyphe> t;
    for (int d = 0; d < 10; ++d)
        t.push_back({chiffre(d), barres_du_chiffre(d), QString::number(d)});
    t.push_back({glyphe_start, elements_start_standard, {}});
    t.push_back({glyphe_stop, elements_stop_standard, {}});
    t.push_back({glyphe_reserve, elements_reserve, {}});
    return t;
}

} // namespace interne
} // namespace transcription_bibliotheque

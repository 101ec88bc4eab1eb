// EAN-13, EAN-8, UPC-A, UPC-E (with 2- or 5-digit add-ons) and ISBN, drawn with the EanQ and
// UpcQ fonts. One constant glyph table serves the encoders and the font builder.
#include "cle_gs1.h"
#include "encodeurs.h"
#include "outils_encodeurs.h"
#include "voie_directe.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace transcription_bibliotheque::interne {
namespace {

// Bar patterns of a digit ('1' bar module, '0' space module), number sets A, B and C, and the
// guard and parity tables below: ISO/IEC 15420:2009 (EAN/UPC, add-ons included).
constexpr std::array<std::string_view, 10> motifs_a = {"0001101", "0011001", "0010011", "0111101",
    "0100011", "0110001", "0101111", "0111011", "0110111", "0001011"};
constexpr std::array<std::string_view, 10> motifs_b = {"0100111", "0110011", "0011011", "0100001",
    "0011101", "0111001", "0000101", "0010001", "0001001", "0010111"};
constexpr std::array<std::string_view, 10> motifs_c = {"1110010", "1100110", "1101100", "1000010",
    "1011100", "1001110", "1010000", "1000100", "1001000", "1110100"};

// Add-on digits: the characters of MacRoman 0x80..0x89 (parity A) and 0x8A..0x93 (parity B).
constexpr std::array<char32_t, 10> caracteres_addon_a = {0xC4, 0xC5, 0xC7, 0xC9, 0xD1, 0xD6, 0xDC, 0xE1, 0xE0, 0xE2};
constexpr std::array<char32_t, 10> caracteres_addon_b = {0xE4, 0xE3, 0xE5, 0xE7, 0xE9, 0xE8, 0xEA, 0xEB, 0xED, 0xEC};

constexpr std::string_view blanc(std::size_t n)
{
    return std::string_view("000000000000").substr(0, n);
}

// What a glyph is in one family: its elements (empty: not in that family) and its caption.
struct forme {
    std::string_view elements;
    char16_t legende = 0;
};

struct definition_glyphe {
    char32_t caractere;
    forme ean;
    forme upc;
    bool vide_sans_legende = false;
};

// The kinds of glyph, in the order of the table; each digit kind holds ten glyphs (0..9).
enum class sorte : std::size_t {
    chiffre_a, chiffre_b, chiffre_c, garde, garde_centrale, garde_upce, marge, marge_reserve,
    marge_ean8, marge_ean8_reserve, reserve_droite, ecart_addon, garde_addon, separateur_addon,
    addon_a, addon_b, reserve_addon, fin
};

constexpr bool par_chiffre(sorte s)
{
    return s == sorte::chiffre_a || s == sorte::chiffre_b || s == sorte::chiffre_c
        || s == sorte::marge || s == sorte::marge_reserve || s == sorte::addon_a
        || s == sorte::addon_b;
}

constexpr std::size_t debut(sorte s)
{
    std::size_t i = 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(s); ++k)
        i += par_chiffre(static_cast<sorte>(k)) ? 10 : 1;
    return i;
}

constexpr std::size_t nombre_glyphes = debut(sorte::fin);
static_assert(nombre_glyphes == 80);

constexpr std::array<definition_glyphe, nombre_glyphes> construit_table()
{
    std::array<definition_glyphe, nombre_glyphes> t{};
    for (std::size_t d = 0; d < 10; ++d) {
        const auto chiffre = static_cast<char16_t>(u'0' + d);
        t[debut(sorte::chiffre_a) + d] = {U'0' + static_cast<char32_t>(d),
            {motifs_a[d], chiffre}, {motifs_a[d], chiffre}};
        t[debut(sorte::chiffre_b) + d] = {U'A' + static_cast<char32_t>(d),
            {motifs_b[d], chiffre}, {motifs_b[d], chiffre}};
        t[debut(sorte::chiffre_c) + d] = {U'a' + static_cast<char32_t>(d),
            {motifs_c[d], chiffre}, {motifs_c[d], chiffre}};
        t[debut(sorte::marge) + d] = {U'K' + static_cast<char32_t>(d),
            {blanc(11), chiffre}, {blanc(9), chiffre}, true};
        t[debut(sorte::marge_reserve) + d] = {U'k' + static_cast<char32_t>(d),
            {blanc(11), chiffre}, {blanc(9), chiffre}};
        t[debut(sorte::addon_a) + d] = {caracteres_addon_a[d], {motifs_a[d], chiffre}, {motifs_a[d], chiffre}};
        t[debut(sorte::addon_b) + d] = {caracteres_addon_b[d], {motifs_b[d], chiffre}, {motifs_b[d], chiffre}};
    }
    t[debut(sorte::garde)] = {U'*', {"101"}, {"101"}};
    t[debut(sorte::garde_centrale)] = {U'=', {"01010"}, {"01010"}};
    t[debut(sorte::garde_upce)] = {U'#', {}, {"010101"}};
    t[debut(sorte::marge_ean8)] = {U'U', {blanc(7)}, {}, true};
    t[debut(sorte::marge_ean8_reserve)] = {U'u', {blanc(7), u'<'}, {}};
    t[debut(sorte::reserve_droite)] = {U'V', {blanc(7), u'>'}, {}};
    t[debut(sorte::ecart_addon)] = {U'W', {blanc(7)}, {}};
    t[debut(sorte::garde_addon)] = {U'X', {"1011"}, {"1011"}};
    t[debut(sorte::separateur_addon)] = {U'Y', {"01"}, {"01"}};
    t[debut(sorte::reserve_addon)] = {U'Z', {blanc(5), u'>'}, {blanc(5)}};
    return t;
}

constexpr std::array<definition_glyphe, nombre_glyphes> table = construit_table();

constexpr bool table_saine()
{
    for (std::size_t i = 0; i < table.size(); ++i) {
        const char32_t c = table[i].caractere;
        if (c < 0x21 || c > 0xFB)
            return false;
        for (char32_t interdit : U" \"',;|\\{}<>&")
            if (c == interdit)
                return false;
        for (std::size_t j = 0; j < i; ++j)
            if (table[j].caractere == c)
                return false;
    }
    return true;
}
static_assert(table_saine(), "EAN/UPC glyphs must be distinct printable characters");

constexpr char32_t glyphe_de(sorte s, int chiffre = 0)
{
    return table[debut(s) + (par_chiffre(s) ? static_cast<std::size_t>(chiffre) : 0)].caractere;
}

// Parities (A or B) of the six left digits of EAN-13 by the first digit.
constexpr std::array<std::string_view, 10> parites_ean13 = {"AAAAAA", "AABABB", "AABBAB",
    "AABBBA", "ABAABB", "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
// Parities of the six UPC-E digits by the check digit (number system 0).
constexpr std::array<std::string_view, 10> parites_upce = {"BBBAAA", "BBABAA", "BBAABA",
    "BBAAAB", "BABBAA", "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB"};
// Parities of a 5-digit add-on by its checksum; of a 2-digit add-on by its value mod 4.
constexpr std::array<std::string_view, 10> parites_addon5 = {"BBAAA", "BABAA", "BAABA",
    "BAAAB", "ABBAA", "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB"};
constexpr std::array<std::string_view, 4> parites_addon2 = {"AA", "AB", "BA", "BB"};

using outils::est_chiffre;
constexpr int valeur(char32_t c) { return static_cast<int>(c - U'0'); }

using outils::composeur;

void ajoute(composeur& s, char32_t c)
{
    s.ajoute(c);
}

// A check output of one character, in a text that keeps its capacity.
void un_caractere(QString& s, char32_t c)
{
    s.truncate(0);
    s.append(QChar(static_cast<char16_t>(c)));
}

void ajoute_chiffres(composeur& s, std::u32string_view chiffres)
{
    for (char32_t c : chiffres)
        ajoute(s, c);
}

// The caption ends with the add-on digits, after a space, when there are any.
void ajoute_addon_legende(composeur& legende, std::u32string_view addon)
{
    if (!addon.empty()) {
        legende.ajoute(u' ');
        ajoute_chiffres(legende, addon);
    }
}

// Every failure leaves the texts empty and gives the code.
int64_t echec(sortie_encodeur& s, int64_t code, int64_t position)
{
    return outils::echec(code, position, s.imprimer, s.reelle, s.legende, s.checksum, s.position);
}

// Splits data of body length L into body, typed check digit and add-on by its length.
struct decoupe {
    bool check_saisi = false;
    std::size_t addon = 0;   // 0, 2 or 5
};
std::optional<decoupe> decoupe_selon_longueur(std::size_t n, std::size_t l)
{
    if (n < l)
        return std::nullopt;
    switch (n - l) {
    case 0: return decoupe{false, 0};
    case 1: return decoupe{true, 0};
    case 2: return decoupe{false, 2};
    case 3: return decoupe{true, 2};
    case 5: return decoupe{false, 5};
    case 6: return decoupe{true, 5};
    default: return std::nullopt;
    }
}

// The add-on digits at `debut_addon` (1-based positions follow); error 2 on a non-digit.
int64_t verifie_addon(std::u32string_view addon, std::size_t debut_addon, sortie_encodeur& s)
{
    for (std::size_t i = 0; i < addon.size(); ++i)
        if (!est_chiffre(addon[i]))
            return echec(s, caractere_invalide, static_cast<int64_t>(debut_addon + i + 1));
    return succes;
}

// Add-on glyphs: guard, digits in their parities, separated by separators.
void ajoute_addon(composeur& s, std::u32string_view addon)
{
    if (addon.empty())
        return;
    std::string_view parites;
    if (addon.size() == 2) {
        parites = parites_addon2[static_cast<std::size_t>((valeur(addon[0]) * 10 + valeur(addon[1])) % 4)];
    } else {
        const int somme = 3 * (valeur(addon[0]) + valeur(addon[2]) + valeur(addon[4]))
            + 9 * (valeur(addon[1]) + valeur(addon[3]));
        parites = parites_addon5[static_cast<std::size_t>(somme % 10)];
    }
    ajoute(s, glyphe_de(sorte::garde_addon));
    for (std::size_t i = 0; i < addon.size(); ++i) {
        if (i > 0)
            ajoute(s, glyphe_de(sorte::separateur_addon));
        ajoute(s, glyphe_de(parites[i] == 'A' ? sorte::addon_a : sorte::addon_b, valeur(addon[i])));
    }
}

// EAN tail after the right guard: the add-on with its gap, else the right quiet zone.
void ajoute_queue_ean(composeur& s, std::u32string_view addon, bool reserves)
{
    if (!addon.empty()) {
        ajoute(s, glyphe_de(sorte::ecart_addon));
        ajoute_addon(s, addon);
        if (reserves)
            ajoute(s, glyphe_de(sorte::reserve_addon));
    } else if (reserves) {
        ajoute(s, glyphe_de(sorte::reserve_droite));
    }
}

// UPC tail after the right guard: the margin showing the last digit, then the add-on.
void ajoute_queue_upc(composeur& s, char32_t dernier, std::u32string_view addon, bool reserves)
{
    if (reserves || !addon.empty())
        ajoute(s, glyphe_de(sorte::marge_reserve, valeur(dernier)));
    ajoute_addon(s, addon);
    if (!addon.empty() && reserves)
        ajoute(s, glyphe_de(sorte::reserve_addon));
}

void ajoute_droite(composeur& s, std::u32string_view chiffres)
{
    for (char32_t c : chiffres)
        ajoute(s, glyphe_de(sorte::chiffre_c, valeur(c)));
}

void ajoute_gauche(composeur& s, std::u32string_view chiffres, std::string_view parites)
{
    for (std::size_t i = 0; i < chiffres.size(); ++i)
        ajoute(s, glyphe_de(parites[i] == 'A' ? sorte::chiffre_a : sorte::chiffre_b, valeur(chiffres[i])));
}

// Fills the outputs of an EAN-13 from its 13 digits.
int64_t sortie_ean13(std::u32string_view code, std::u32string_view addon, bool reserves,
                     bool imprimer_seul, sortie_encodeur& s)
{
    const int premier = valeur(code[0]);
    composeur im(s.imprimer), re(s.reelle), le(s.legende);
    ajoute(im, glyphe_de(reserves ? sorte::marge_reserve : sorte::marge, premier));
    ajoute(im, glyphe_de(sorte::garde));
    ajoute_gauche(im, code.substr(1, 6), parites_ean13[static_cast<std::size_t>(premier)]);
    ajoute(im, glyphe_de(sorte::garde_centrale));
    ajoute_droite(im, code.substr(7, 6));
    ajoute(im, glyphe_de(sorte::garde));
    ajoute_queue_ean(im, addon, reserves);
    s.position = 0;
    if (imprimer_seul) {
        im.termine();
        return succes;
    }

    ajoute_chiffres(re, code);
    ajoute_chiffres(re, addon);

    ajoute(le, code[0]);
    le.ajoute(u' ');
    ajoute_chiffres(le, code.substr(1, 6));
    le.ajoute(u' ');
    ajoute_chiffres(le, code.substr(7, 6));
    ajoute_addon_legende(le, addon);
    if (reserves)
        le.ajoute(QStringView(u" >"));

    im.termine();
    re.termine();
    le.termine();
    un_caractere(s.checksum, code[12]);
    s.position = 0;
    return succes;
}

// The coded digits of an EAN-13, EAN-8 or UPC-A (body and check digit), held without a heap
// allocation.
struct chiffres_codes {
    std::array<char32_t, 13> c{};
    std::size_t n = 0;
    operator std::u32string_view() const { return {c.data(), n}; }
};

// Body, check digit and add-on of EAN-13, EAN-8 and UPC-A: checks them and gives the coded
// digits (body + check) and the add-on.
int64_t lit_ean(const entree_encodeur& e, std::size_t l, sortie_encodeur& s, chiffres_codes& code,
                std::u32string_view& addon)
{
    const std::u32string_view codes = e.codes;
    const auto d = decoupe_selon_longueur(codes.size(), l);
    if (!d)
        return echec(s, nombre_caracteres, 0);
    char32_t check = 0;
    int64_t position = 0;
    const int64_t r = calcule_verifie_cle_ean(std::span<const char32_t>(codes.data(), codes.size()), check,
                                             position, static_cast<int64_t>(l));
    if (r != succes)
        return echec(s, r, position);
    const std::size_t debut_addon = l + (d->check_saisi ? 1 : 0);
    addon = codes.substr(debut_addon);
    if (const int64_t ra = verifie_addon(addon, debut_addon, s); ra != succes)
        return ra;
    std::copy_n(codes.begin(), l, code.c.begin());
    code.c[l] = check;
    code.n = l + 1;
    return succes;
}

// The UPC-A form of a UPC-E body (number system 0).
std::u32string upce_vers_upca(std::u32string_view c)
{
    std::u32string r = U"0";
    switch (c[5]) {
    case U'0': case U'1': case U'2':
        r += c.substr(0, 2); r += c[5]; r += U"0000"; r += c.substr(2, 3);
        break;
    case U'3':
        r += c.substr(0, 3); r += U"00000"; r += c.substr(3, 2);
        break;
    case U'4':
        r += c.substr(0, 4); r += U"00000"; r += c[4];
        break;
    default:
        r += c.substr(0, 5); r += U"0000"; r += c[5];
        break;
    }
    return r;
}

char32_t lettre_majuscule(char32_t c)
{
    return c >= U'a' && c <= U'z' ? c - 32 : c;
}

std::vector<glyphe> exporte(bool upc)
{
    std::vector<glyphe> r;
    for (const auto& g : table) {
        const forme& f = upc ? g.upc : g.ean;
        if (f.elements.empty())
            continue;
        glyphe x{g.caractere, std::string(f.elements),
                 f.legende ? QString(QChar(f.legende)) : QString(), false};
        // The caption-less variants exist only in EanQ.
        x.vide_sans_legende = g.vide_sans_legende && !upc;
        r.push_back(std::move(x));
    }
    return r;
}

} // namespace

int64_t encode_ean13(const entree_encodeur& e, sortie_encodeur& s)
{
    chiffres_codes code;
    std::u32string_view addon;
    if (const int64_t r = lit_ean(e, 12, s, code, addon); r != succes)
        return r;
    return sortie_ean13(code, addon, e.reserves, e.imprimer_seul, s);
}

int64_t encode_ean8(const entree_encodeur& e, sortie_encodeur& s)
{
    chiffres_codes code;
    std::u32string_view addon;
    if (const int64_t r = lit_ean(e, 7, s, code, addon); r != succes)
        return r;
    const std::u32string_view c = code;
    composeur im(s.imprimer), re(s.reelle), le(s.legende);
    ajoute(im, glyphe_de(e.reserves ? sorte::marge_ean8_reserve : sorte::marge_ean8));
    ajoute(im, glyphe_de(sorte::garde));
    ajoute_gauche(im, c.substr(0, 4), "AAAA");
    ajoute(im, glyphe_de(sorte::garde_centrale));
    ajoute_droite(im, c.substr(4, 4));
    ajoute(im, glyphe_de(sorte::garde));
    ajoute_queue_ean(im, addon, e.reserves);

    ajoute_chiffres(re, c);
    ajoute_chiffres(re, addon);

    if (e.reserves)
        le.ajoute(QStringView(u"< "));
    ajoute_chiffres(le, c.substr(0, 4));
    le.ajoute(u' ');
    ajoute_chiffres(le, c.substr(4, 4));
    ajoute_addon_legende(le, addon);
    if (e.reserves)
        le.ajoute(QStringView(u" >"));
    im.termine();
    re.termine();
    le.termine();
    un_caractere(s.checksum, c[7]);
    s.position = 0;
    return succes;
}

int64_t encode_upca(const entree_encodeur& e, sortie_encodeur& s)
{
    chiffres_codes code;
    std::u32string_view addon;
    if (const int64_t r = lit_ean(e, 11, s, code, addon); r != succes)
        return r;
    const std::u32string_view c = code;
    composeur im(s.imprimer), re(s.reelle), le(s.legende);
    ajoute(im, glyphe_de(sorte::marge, valeur(c[0])));
    ajoute(im, glyphe_de(sorte::garde));
    ajoute_gauche(im, c.substr(0, 6), "AAAAAA");
    ajoute(im, glyphe_de(sorte::garde_centrale));
    ajoute_droite(im, c.substr(6, 6));
    ajoute(im, glyphe_de(sorte::garde));
    ajoute_queue_upc(im, c[11], addon, e.reserves);

    ajoute_chiffres(re, c);
    ajoute_chiffres(re, addon);

    ajoute(le, c[0]);
    le.ajoute(u' ');
    ajoute_chiffres(le, c.substr(1, 5));
    le.ajoute(u' ');
    ajoute_chiffres(le, c.substr(6, 5));
    le.ajoute(u' ');
    ajoute(le, c[11]);
    ajoute_addon_legende(le, addon);
    im.termine();
    re.termine();
    le.termine();
    un_caractere(s.checksum, c[11]);
    s.position = 0;
    return succes;
}

int64_t encode_upce(const entree_encodeur& e, sortie_encodeur& s)
{
    const std::u32string_view codes = e.codes;
    const auto d = decoupe_selon_longueur(codes.size(), 6);
    if (!d)
        return echec(s, nombre_caracteres, 0);
    for (std::size_t i = 0; i < 6; ++i)
        if (!est_chiffre(codes[i]))
            return echec(s, caractere_invalide, static_cast<int64_t>(i + 1));
    // The check digit is that of the UPC-A form; checking the six digits directly would be wrong.
    std::u32string upca = upce_vers_upca(codes.substr(0, 6));
    if (d->check_saisi)
        upca.push_back(codes[6]);
    QString check;
    int64_t position = 0;
    const int64_t r = ean_upc_calcule_verifie_checksum(std::span<const char32_t>(upca.data(), upca.size()),
                                                       check, position, 11);
    if (r == controle_faux)
        return echec(s, r, 7);
    if (r != succes)
        return echec(s, r, position);
    const std::size_t debut_addon = d->check_saisi ? 7 : 6;
    const std::u32string_view addon = codes.substr(debut_addon);
    if (const int64_t ra = verifie_addon(addon, debut_addon, s); ra != succes)
        return ra;
    const std::u32string_view corps = codes.substr(0, 6);
    const char32_t controle = static_cast<char32_t>(check.at(0).unicode());

    composeur im(s.imprimer), re(s.reelle), le(s.legende);
    ajoute(im, glyphe_de(sorte::marge, 0));
    ajoute(im, glyphe_de(sorte::garde));
    ajoute_gauche(im, corps, parites_upce[static_cast<std::size_t>(valeur(controle))]);
    ajoute(im, glyphe_de(sorte::garde_upce));
    ajoute_queue_upc(im, controle, addon, e.reserves);

    re.ajoute(u'0');
    ajoute_chiffres(re, corps);
    ajoute(re, controle);
    ajoute_chiffres(re, addon);

    le.ajoute(QStringView(u"0 "));
    ajoute_chiffres(le, corps);
    le.ajoute(u' ');
    ajoute(le, controle);
    ajoute_addon_legende(le, addon);
    im.termine();
    re.termine();
    le.termine();
    s.checksum = check;
    s.position = 0;
    return succes;
}

int64_t encode_isbn(const entree_encodeur& e, sortie_encodeur& s)
{
    const QString& entete = e.speciale;
    if (entete != QLatin1String("978") && entete != QLatin1String("979") && !entete.isEmpty())
        return echec(s, parametre_invalide, 5);

    const std::u32string_view codes = e.codes;
    std::size_t i = 0;
    // A leading "ISBN", in any case, and one space after it.
    if (codes.size() >= 4 && lettre_majuscule(codes[0]) == U'I' && lettre_majuscule(codes[1]) == U'S'
        && lettre_majuscule(codes[2]) == U'B' && lettre_majuscule(codes[3]) == U'N') {
        i = 4;
        if (i < codes.size() && codes[i] == U' ')
            ++i;
    }
    // Kept characters with their 1-based typed positions.
    std::u32string gardes;
    std::vector<int64_t> positions;
    for (; i < codes.size(); ++i) {
        const char32_t c = codes[i];
        const auto position = static_cast<int64_t>(i + 1);
        if (outils::est_tiret(c, e.donnees.macroman))   // "-" and the dash forms are dropped
            continue;
        const bool x_permis = (c == U'X' || c == U'x') && gardes.size() == 9;
        if (!est_chiffre(c) && !x_permis)
            return echec(s, caractere_invalide, position);
        gardes.push_back(c == U'x' ? U'X' : c);
        positions.push_back(position);
    }
    const std::size_t n = gardes.size();
    if (n != 9 && n != 10 && n != 12 && n != 13)
        return echec(s, nombre_caracteres, 0);
    if (n != 10 && n > 9 && gardes[9] == U'X')
        return echec(s, caractere_invalide, positions[9]);

    std::u32string code;
    int64_t position_check = 0;
    if (n <= 10) {
        if (entete.isEmpty())
            return echec(s, donnee_invalide, 0);
        if (n == 10) {
            // The ISBN-10 check character (ISO 2108): weights 10 to 2, modulo 11, 10 as X.
            int somme = 0;
            for (std::size_t k = 0; k < 9; ++k)
                somme += valeur(gardes[k]) * static_cast<int>(10 - k);
            const int attendu = (11 - somme % 11) % 11;
            const char32_t c = attendu == 10 ? U'X' : U'0' + static_cast<char32_t>(attendu);
            if (gardes[9] != c)
                return echec(s, controle_faux, positions[9]);
        }
        for (QChar q : entete)
            code.push_back(q.unicode());
        code += std::u32string_view(gardes).substr(0, 9);
    } else {
        const std::u32string_view tete = std::u32string_view(gardes).substr(0, 3);
        if (tete != U"978" && tete != U"979")
            return echec(s, donnee_invalide, 0);
        code = gardes;
        position_check = n == 13 ? positions[12] : 0;
    }
    QString check;
    int64_t position = 0;
    const int64_t r = ean_upc_calcule_verifie_checksum(std::span<const char32_t>(code.data(), code.size()),
                                                       check, position, 12);
    if (r == controle_faux)
        return echec(s, r, position_check);
    if (r != succes)
        return echec(s, r, position);
    if (code.size() == 12)
        code.push_back(static_cast<char32_t>(check.at(0).unicode()));
    return sortie_ean13(code, {}, e.reserves, e.imprimer_seul, s);
}

namespace {

// ASCII glyph of digit 0 of a digit kind, the others following it.
constexpr char base_ascii(sorte s)
{
    return static_cast<char>(glyphe_de(s, 0));
}
constexpr bool bases_ascii()
{
    for (sorte s : {sorte::chiffre_a, sorte::chiffre_b, sorte::chiffre_c, sorte::marge, sorte::marge_reserve})
        for (int d = 0; d < 10; ++d)
            if (glyphe_de(s, d) >= 0x80 || glyphe_de(s, d) != glyphe_de(s, 0) + static_cast<char32_t>(d))
                return false;
    for (sorte s : {sorte::garde, sorte::garde_centrale, sorte::reserve_droite})
        if (glyphe_de(s) >= 0x80)
            return false;
    return true;
}
static_assert(bases_ascii());

// The digit glyph base of the six left digits of an EAN-13 by its first digit.
constexpr std::array<std::array<char, 6>, 10> bases_gauche_ean13 = [] {
    std::array<std::array<char, 6>, 10> t{};
    for (std::size_t d = 0; d < 10; ++d)
        for (std::size_t i = 0; i < 6; ++i)
            t[d][i] = base_ascii(parites_ean13[d][i] == 'A' ? sorte::chiffre_a : sorte::chiffre_b);
    return t;
}();

} // namespace

char* ean13_direct(const char16_t* t, qsizetype n, bool reserves, char* p)
{
    // Twelve digits, or thirteen with the right check digit: what sortie_ean13 writes with no
    // add-on, every glyph ASCII.
    if (n != 12 && n != 13)
        return nullptr;
    // Fixed trip counts, so the compiler unrolls the loops.
    uint32_t c[13];
    uint32_t hors = 0;
    for (int i = 0; i < 12; ++i) {
        c[i] = static_cast<uint32_t>(t[i]) - u'0';
        hors |= c[i] > 9 ? 1u : 0u;
    }
    if (hors)
        return nullptr;
    const uint32_t cle = cle_gs1(std::span<const char16_t, 12>(t, 12));
    if (n == 13 && static_cast<uint32_t>(t[12]) - u'0' != cle)
        return nullptr;
    c[12] = cle;
    const auto ch = [&](char base, int i) { return static_cast<char>(base + static_cast<char>(c[i])); };
    *p++ = ch(base_ascii(reserves ? sorte::marge_reserve : sorte::marge), 0);
    *p++ = base_ascii(sorte::garde);
    const std::array<char, 6>& gauche = bases_gauche_ean13[c[0]];
    for (int i = 1; i <= 6; ++i)
        *p++ = ch(gauche[static_cast<std::size_t>(i - 1)], i);
    *p++ = base_ascii(sorte::garde_centrale);
    for (int i = 7; i <= 12; ++i)
        *p++ = ch(base_ascii(sorte::chiffre_c), i);
    *p++ = base_ascii(sorte::garde);
    if (reserves)
        *p++ = base_ascii(sorte::reserve_droite);
    return p;
}

std::vector<glyphe> glyphes_eanq() { return exporte(false); }
std::vector<glyphe> glyphes_upcq() { return exporte(true); }

} // namespace transcription_bibliotheque::interne

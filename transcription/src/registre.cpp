#include "encodeurs.h"
#include "voie_directe.h"

#include <array>
#include <initializer_list>

namespace transcription_bibliotheque {
namespace {

using famille_police::C128Q, famille_police::C39Q, famille_police::CodQ, famille_police::E25Q,
    famille_police::Ean128Q, famille_police::EanQ, famille_police::ItfQ, famille_police::MsiQ,
    famille_police::S25Q, famille_police::UpcQ;

using option_speciale::aucune, option_speciale::isbn, option_speciale::pzn,
    option_speciale::start_stop_codabar, option_speciale::start_stop_code39;
using classe_delimiteur::courants, classe_delimiteur::ean, classe_delimiteur::jamais,
    classe_delimiteur::toujours;
using namespace interne;

using raccourci::aucun, raccourci::c128_o, raccourci::c39, raccourci::ean13;
using offre_detail::absent, offre_detail::avec_boite, offre_detail::offert;
constexpr offre_details toutes{offert, offert, offert};
constexpr offre_details sans_controle{absent, offert, offert};
constexpr offre_details controle_avec_boite{avec_boite, offert, offert};
constexpr offre_details legende_sans_boite{avec_boite, avec_boite, offert};
constexpr offre_details toutes_avec_boite{avec_boite, avec_boite, avec_boite};

// Masks of typed lengths: the lengths listed, those from a to b.
constexpr uint64_t bits(std::initializer_list<int> l)
{
    uint64_t m = 0;
    for (int n : l)
        m |= uint64_t{1} << n;
    return m;
}
constexpr uint64_t de_a(int a, int b)
{
    uint64_t m = 0;
    for (int n = a; n <= b; ++n)
        m |= uint64_t{1} << n;
    return m;
}
constexpr longueurs_saisie saisies(std::initializer_list<int> l) { return {bits(l), bits(l), false}; }
constexpr longueurs_saisie libres{~uint64_t{0}, ~uint64_t{0}, false};
constexpr symbole_ean_upc aucun_symbole{0, 0, 0};

// Every fact of a coding is in its row, and the rows are in the order of their numbers.
// numero, nom, police, check output, special option, delimiter class, GS1 identifiers, encoder,
// transcription details offered;
// then: ends of line coded, standardized dimensions, batch shortcut, quiet zones imposed, check
// char inside the symbol, leading zero for an odd count of digits;
// then: typed lengths it may code, its EAN or UPC symbol (digits, modules without and with the
// left margin digit)
constexpr std::array<info_codage, nombre_codages> codages = {{
    {1, "EAN-13", EanQ, true, aucune, ean, false, encode_ean13, toutes,
     false, false, ean13, false, false, false,
     saisies({12, 13, 14, 15, 17, 18}), {13, 95, 106}},
    {2, "EAN-8", EanQ, true, aucune, ean, false, encode_ean8, toutes,
     false, false, aucun, false, false, false,
     saisies({7, 8, 9, 10, 12, 13}), {8, 67, 74}},
    {3, "Code 39", C39Q, true, start_stop_code39, jamais, false, encode_c39, legende_sans_boite,
     false, false, c39, false, false, false,
     libres, aucun_symbole},
    {4, "UPC-A", UpcQ, true, aucune, courants, false, encode_upca, toutes,
     false, false, aucun, false, false, false,
     saisies({11, 12, 13, 14, 16, 17}), {12, 104, 104}},
    {5, "UPC-E", UpcQ, true, aucune, courants, false, encode_upce, toutes,
     false, false, aucun, false, false, false,
     saisies({6, 7, 8, 9, 11, 12}), {8, 60, 60}},
    {6, "Non-interleaved 2 of 5", S25Q, true, aucune, jamais, false, encode_25_standard, toutes_avec_boite,
     false, false, aucun, false, false, false,
     libres, aucun_symbole},
    {7, "Interleaved 2 of 5", E25Q, true, aucune, courants, false, encode_25_entrelace, controle_avec_boite,
     false, false, aucun, false, false, true,
     libres, aucun_symbole},
    {8, "Code 128", C128Q, false, aucune, toujours, false, encode_c128_optimise, sans_controle,
     true, false, c128_o, false, true, false,
     libres, aucun_symbole},
    {9, "Code 128 A", C128Q, false, aucune, toujours, false, encode_c128_a, sans_controle,
     true, false, aucun, false, true, false,
     libres, aucun_symbole},
    {10, "Code 128 B", C128Q, false, aucune, courants, false, encode_c128_b, sans_controle,
     false, false, aucun, false, true, false,
     libres, aucun_symbole},
    {11, "Code 128 C", C128Q, false, aucune, courants, false, encode_c128_c, sans_controle,
     false, false, aucun, false, true, false,
     libres, aucun_symbole},
    {12, "GS1-128", Ean128Q, false, aucune, courants, true, encode_gs1_128, sans_controle,
     false, true, aucun, false, true, false,
     {de_a(3, 63), de_a(3, 63), false}, aucun_symbole},
    {13, "ITF-14", ItfQ, true, aucune, courants, false, encode_itf14, toutes,
     false, true, aucun, true, false, false,
     {bits({13, 14}), bits({13, 14}), true}, aucun_symbole},
    {14, "Codabar", CodQ, true, start_stop_codabar, jamais, false, encode_codabar, controle_avec_boite,
     false, false, aucun, false, false, false,
     libres, aucun_symbole},
    {15, "MSI", MsiQ, true, aucune, jamais, false, encode_msi, toutes_avec_boite,
     false, false, aucun, false, false, false,
     libres, aucun_symbole},
    {16, "S code", E25Q, true, aucune, courants, false, encode_s_code, toutes_avec_boite,
     false, false, aucun, false, false, false,
     libres, aucun_symbole},
    {17, "CIP 39", C39Q, true, aucune, jamais, false, encode_cip39, toutes,
     false, false, aucun, false, false, false,
     saisies({6, 7, 12, 13}), aucun_symbole},
    {18, "CIP HR", E25Q, true, aucune, courants, false, encode_cip_hr, toutes,
     false, false, aucun, false, false, false,
     saisies({6, 7}), aucun_symbole},
    {19, "PZN", C39Q, true, pzn, jamais, false, encode_pzn, toutes,
     false, false, aucun, false, false, false,
     {de_a(6, 12), de_a(7, 13), false}, aucun_symbole},
    {20, "ISBN", EanQ, true, isbn, jamais, false, encode_isbn, toutes,
     false, false, aucun, false, false, false,
     {de_a(9, 22), de_a(12, 22), false}, {13, 95, 106}},
    {21, "Italian Pharmacode", C39Q, false, aucune, jamais, false, encode_pharmacode_it, sans_controle,
     false, false, aucun, false, false, false,
     saisies({6, 9, 10}), aucun_symbole},
    {22, "APB", MsiQ, true, aucune, jamais, false, encode_apb, toutes,
     false, false, aucun, false, false, false,
     saisies({6, 7, 8}), aucun_symbole},
    {23, "CIP 128", C128Q, true, aucune, courants, false, encode_cip128, toutes,
     false, false, aucun, false, false, false,
     saisies({12, 13}), aucun_symbole},
}};

// The encoder of each row is checked by the tests: with UBSan, GCC no longer folds the address
// of a function defined in another file, so it cannot be tested here.
constexpr bool rangees_en_ordre()
{
    for (std::size_t i = 0; i < codages.size(); ++i)
        if (codages[i].numero != static_cast<int64_t>(i + 1))
            return false;
    return true;
}
static_assert(rangees_en_ordre(), "row n of the registry is coding n");

// The check char is offered as a detail only by the codings that give it as an output.
constexpr bool controle_offert_si_sorti()
{
    for (const info_codage& c : codages)
        if ((c.details.controle != absent) != c.sortie_controle)
            return false;
    return true;
}
static_assert(controle_offert_si_sorti());

constexpr const info_codage& rangee(int64_t n) { return codages[static_cast<std::size_t>(n - 1)]; }
constexpr bool meme_nom(const char* a, const char* b)
{
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}
// Numbers that travel in parameters, files and settings: a row must never move.
static_assert(meme_nom(rangee(1).nom, "EAN-13") && meme_nom(rangee(3).nom, "Code 39")
              && meme_nom(rangee(8).nom, "Code 128") && meme_nom(rangee(12).nom, "GS1-128")
              && meme_nom(rangee(14).nom, "Codabar") && meme_nom(rangee(19).nom, "PZN")
              && meme_nom(rangee(20).nom, "ISBN") && meme_nom(rangee(21).nom, "Italian Pharmacode")
              && meme_nom(rangee(23).nom, "CIP 128"));
static_assert(rangee(12).identifiants_gs1 && rangee(3).option == start_stop_code39
              && rangee(14).option == start_stop_codabar && rangee(19).option == pzn
              && rangee(20).option == isbn);


// The codings whose rows carry a flag, and only those.
template <std::size_t N>
constexpr bool seules(bool info_codage::*drapeau, const int64_t (&numeros)[N])
{
    for (const info_codage& c : codages) {
        bool listee = false;
        for (int64_t n : numeros)
            listee = listee || n == c.numero;
        if (c.*drapeau != listee)
            return false;
    }
    return true;
}
// Code 128 and Code 128 A code the control characters, so an end of line too.
static_assert(seules(&info_codage::fins_ligne, {8, 9}));
static_assert(seules(&info_codage::dimensions_normalisees, {12, 13}));
// The ITF-14 symbol is framed by its bearer bars and quiet zones.
static_assert(seules(&info_codage::reserves_imposees, {13}));
// The Code 128 codings without a check output add their own check char to the symbol; the
// Italian Pharmacode has none.
static_assert(seules(&info_codage::controle_interne, {8, 9, 10, 11, 12}));
constexpr bool controle_interne_jamais_sorti()
{
    for (const info_codage& c : codages)
        if (c.controle_interne && c.sortie_controle)
            return false;
    return true;
}
static_assert(controle_interne_jamais_sorti());
// Only Interleaved 2 of 5 pairs its digits with a leading zero (S code ends on a lone digit).
static_assert(seules(&info_codage::zero_de_parite, {7}));
// The standardized dimensions are those of the GS1-128 and ITF-14 fonts.
constexpr bool dimensions_des_polices()
{
    for (const info_codage& c : codages)
        if (c.dimensions_normalisees != (c.police == Ean128Q || c.police == ItfQ))
            return false;
    return true;
}
static_assert(dimensions_des_polices());
static_assert(rangee(1).raccourci == ean13 && rangee(3).raccourci == c39 && rangee(8).raccourci == c128_o);
constexpr bool raccourcis_seuls()
{
    int64_t n = 0;
    for (const info_codage& c : codages)
        n += c.raccourci != aucun;
    return n == 3;
}
static_assert(raccourcis_seuls());

// The EAN and UPC codings, and only those, have their symbol's digits and modules; the left margin
// digit only widens the EAN symbols (the UPC fonts always draw it).
constexpr bool symboles_ean_upc()
{
    for (const info_codage& c : codages) {
        const bool ean = c.police == EanQ, upc = c.police == UpcQ;
        const symbole_ean_upc& s = c.symbole;
        if ((s.chiffres != 0) != (ean || upc) || (s.modules != 0) != (ean || upc))
            return false;
        if (ean ? s.modules_marge <= s.modules : s.modules_marge != s.modules)
            return false;
    }
    return true;
}
static_assert(symboles_ean_upc());
static_assert(rangee(1).symbole.modules == 95 && rangee(2).symbole.modules == 67
              && rangee(20).symbole.chiffres == rangee(1).symbole.chiffres);
// The main symbol typed with or without its check digit, each with or without a 2- or 5-digit
// add-on; UPC-E is typed without its leading "0".
constexpr uint64_t formes_ean_upc(int chiffres)
{
    return bits({chiffres - 1, chiffres, chiffres + 1, chiffres + 2, chiffres + 4, chiffres + 5});
}
static_assert(rangee(1).longueurs.masque == formes_ean_upc(13) && rangee(2).longueurs.masque == formes_ean_upc(8)
              && rangee(4).longueurs.masque == formes_ean_upc(12) && rangee(5).longueurs.masque == formes_ean_upc(7));
// Only the PZN and ISBN options change the typed lengths; only ITF-14 leaves its spaces uncounted.
constexpr bool longueurs_des_options()
{
    for (const info_codage& c : codages)
        if ((c.longueurs.masque != c.longueurs.masque_option) != (c.option == pzn || c.option == isbn))
            return false;
    return true;
}
static_assert(longueurs_des_options());
constexpr bool sans_espaces_seul(int64_t n)
{
    for (const info_codage& c : codages)
        if (c.longueurs.sans_espaces != (c.numero == n))
            return false;
    return true;
}
static_assert(sans_espaces_seul(13));
// PZN7, and PZN8 one digit longer.
static_assert(rangee(19).longueurs.masque == de_a(6, 12) && rangee(19).longueurs.masque_option == de_a(7, 13));

} // namespace

const char* nom_famille(famille_police f)
{
    switch (f) {
    case EanQ: return "EanQ";
    case UpcQ: return "UpcQ";
    case C128Q: return "C128Q";
    case Ean128Q: return "Ean128Q";
    case C39Q: return "C39Q";
    case CodQ: return "CodQ";
    case E25Q: return "E25Q";
    case S25Q: return "S25Q";
    case ItfQ: return "ItfQ";
    case MsiQ: return "MsiQ";
    }
    return "";
}

const info_codage* codage(int64_t n)
{
    return n >= 1 && n <= nombre_codages ? &codages[static_cast<std::size_t>(n - 1)] : nullptr;
}

details_offerts details_pour(int64_t n, bool boite_controle)
{
    const info_codage* c = codage(n);
    if (!c)
        return {true, true, true};
    const auto pris = [boite_controle](offre_detail o) {
        return o == offert || (o == avec_boite && boite_controle);
    };
    return {pris(c->details.controle), pris(c->details.reel), pris(c->details.legende)};
}

std::vector<glyphe> table_glyphes(famille_police f)
{
    switch (f) {
    case EanQ: return interne::glyphes_eanq();
    case UpcQ: return interne::glyphes_upcq();
    case C128Q: return interne::glyphes_c128q();
    case Ean128Q: return interne::glyphes_ean128q();
    case C39Q: return interne::glyphes_c39q();
    case CodQ: return interne::glyphes_codq();
    case E25Q: return interne::glyphes_e25q();
    case S25Q: return interne::glyphes_s25q();
    case ItfQ: return interne::glyphes_itfq();
    case MsiQ: return interne::glyphes_msiq();
    }
    return {};
}

interne::encodeur interne::encodeur_du_codage(int64_t n)
{
    const info_codage* c = codage(n);
    return c ? c->encodeur : nullptr;
}

} // namespace transcription_bibliotheque

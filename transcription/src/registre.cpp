#include "encodeurs.h"
#include "voie_directe.h"

#include <array>
#include <utility>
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
constexpr offre_details toutes{.controle = offert, .reel = offert, .legende = offert};
constexpr offre_details sans_controle{.controle = absent, .reel = offert, .legende = offert};
constexpr offre_details controle_avec_boite{.controle = avec_boite, .reel = offert, .legende = offert};
constexpr offre_details legende_sans_boite{.controle = avec_boite, .reel = avec_boite, .legende = offert};
constexpr offre_details toutes_avec_boite{.controle = avec_boite, .reel = avec_boite, .legende = avec_boite};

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
constexpr longueurs_saisie saisies(std::initializer_list<int> l)
{
    return {.masque = bits(l), .masque_option = bits(l), .sans_espaces = false};
}
constexpr longueurs_saisie libres{.masque = ~uint64_t{0}, .masque_option = ~uint64_t{0}, .sans_espaces = false};
constexpr symbole_ean_upc aucun_symbole{.chiffres = 0, .modules = 0, .modules_marge = 0};

// Every fact of a coding is in its row, and the rows are in the order of their numbers. Each
// field is named where it is set (and every one is set), so a swapped or missing flag does not
// compile.
constexpr std::array<info_codage, nombre_codages> codages = {{
    {.numero = 1, .nom = "EAN-13", .police = EanQ, .sortie_controle = true, .option = aucune,
     .delimiteur = ean, .identifiants_gs1 = false, .encodeur = encode_ean13, .details = toutes,
     .fins_ligne = false, .dimensions_normalisees = false, .raccourci = ean13, .reserves_imposees = false,
     .controle_interne = false, .zero_de_parite = false,
     .longueurs = saisies({12, 13, 14, 15, 17, 18}), .symbole = {.chiffres = 13, .modules = 95, .modules_marge = 106}},
    {.numero = 2, .nom = "EAN-8", .police = EanQ, .sortie_controle = true, .option = aucune,
     .delimiteur = ean, .identifiants_gs1 = false, .encodeur = encode_ean8, .details = toutes,
     .fins_ligne = false, .dimensions_normalisees = false, .raccourci = aucun, .reserves_imposees = false,
     .controle_interne = false, .zero_de_parite = false,
     .longueurs = saisies({7, 8, 9, 10, 12, 13}), .symbole = {.chiffres = 8, .modules = 67, .modules_marge = 74}},
    {.numero = 3, .nom = "Code 39", .police = C39Q, .sortie_controle = true, .option = start_stop_code39,
     .delimiteur = jamais, .identifiants_gs1 = false, .encodeur = encode_c39, .details = legende_sans_boite,
     .fins_ligne = false, .dimensions_normalisees = false, .raccourci = c39, .reserves_imposees = false,
     .controle_interne = false, .zero_de_parite = false,
     .longueurs = libres, .symbole = aucun_symbole},
    {.numero = 4, .nom = "UPC-A", .police = UpcQ, .sortie_controle = true, .option = aucune,
     .delimiteur = courants, .identifiants_gs1 = false, .encodeur = encode_upca, .details = toutes,
     .fins_ligne = false, .dimensions_normalisees = false, .raccourci = aucun, .reserves_imposees = false,
     .controle_interne = false, .zero_de_parite = false,
     .longueurs = saisies({11, 12, 13, 14, 16, 17}), .symbole = {.chiffres = 12, .modules = 104, .modules_marge = 104}},
    {.numero = 5, .nom = "UPC-E", .police = UpcQ, .sortie_controle = true, .option = aucune,
     .delimiteur = courants, .identifiants_gs1 = false, .encodeur = encode_upce, .details = toutes,
     .fins_ligne = false, .dimensions_normalisees = false, .raccourci = aucun, .reserves_imposees = false,
     .controle_interne = false, .zero_de_parite = false,
     .longueurs = saisies({6, 7, 8, 9, 11, 12}), .symbole = {.chiffres = 8, .modules = 60, .modules_marge = 60}},
    {.numero = 6, .nom = "Non-interleaved 2 of 5", .police = S25Q, .sortie_controle = true, .option = aucune,
     .delimiteur = jamais, .identifiants_gs1 = false, .encodeur = encode_25_standard, .details = toutes_avec_boite,
     .fins_ligne = false, .dimensions_normalisees = false, .raccourci = aucun, .reserves_imposees = false,
     .controle_interne = false, .zero_de_parite = false,
     .longueurs = libres, .symbole = aucun_symbole},
    {.numero = 7, .nom = "Interleaved 2 of 5", .police = E25Q, .sortie_controle = true, .option = aucune,
     .delimiteur = courants, .identifiants_gs1 = false, .encodeur = encode_25_entrelace, .details = controle_avec_boite,
     .fins_ligne = false, .dimensions_normalisees = false, .raccourci = aucun, .reserves_imposees = false,
     .controle_interne = false, .zero_de_parite = true,
     .longueurs = libres, .symbole = aucun_symbole},
    {.numero = 8, .nom = "Code 128", .police = C128Q, .sortie_controle = false, .option = aucune,
     .delimiteur = toujours, .identifiants_gs1 = false, .encodeur = encode_c128_optimise, .details = sans_controle,
     .fins_ligne = true, .dimensions_normalisees = false, .raccourci = c128_o, .reserves_imposees = false,
     .controle_interne = true, .zero_de_parite = false,
     .longueurs = libres, .symbole = aucun_symbole},
    {.numero = 9, .nom = "Code 128 A", .police = C128Q, .sortie_controle = false, .option = aucune,
     .delimiteur = toujours, .identifiants_gs1 = false, .encodeur = encode_c128_a, .details = sans_controle,
     .fins_ligne = true, .dimensions_normalisees = false, .raccourci = aucun, .reserves_imposees = false,
     .controle_interne = true, .zero_de_parite = false,
     .longueurs = libres, .symbole = aucun_symbole},
    {.numero = 10, .nom = "Code 128 B", .police = C128Q, .sortie_controle = false, .option = aucune,
     .delimiteur = courants, .identifiants_gs1 = false, .encodeur = encode_c128_b, .details = sans_controle,
     .fins_ligne = false, .dimensions_normalisees = false, .raccourci = aucun, .reserves_imposees = false,
     .controle_interne = true, .zero_de_parite = false,
     .longueurs = libres, .symbole = aucun_symbole},
    {.numero = 11, .nom = "Code 128 C", .police = C128Q, .sortie_controle = false, .option = aucune,
     .delimiteur = courants, .identifiants_gs1 = false, .encodeur = encode_c128_c, .details = sans_controle,
     .fins_ligne = false, .dimensions_normalisees = false, .raccourci = aucun, .reserves_imposees = false,
     .controle_interne = true, .zero_de_parite = false,
     .longueurs = libres, .symbole = aucun_symbole},
    {.numero = 12, .nom = "GS1-128", .police = Ean128Q, .sortie_controle = false, .option = aucune,
     .delimiteur = courants, .identifiants_gs1 = true, .encodeur = encode_gs1_128, .details = sans_controle,
     .fins_ligne = false, .dimensions_normalisees = true, .raccourci = aucun, .reserves_imposees = false,
     .controle_interne = true, .zero_de_parite = false,
     .longueurs = {.masque = de_a(3, 63), .masque_option = de_a(3, 63), .sans_espaces = false},
     .symbole = aucun_symbole},
    {.numero = 13, .nom = "ITF-14", .police = ItfQ, .sortie_controle = true, .option = aucune,
     .delimiteur = courants, .identifiants_gs1 = false, .encodeur = encode_itf14, .details = toutes,
     .fins_ligne = false, .dimensions_normalisees = true, .raccourci = aucun, .reserves_imposees = true,
     .controle_interne = false, .zero_de_parite = false,
     .longueurs = {.masque = bits({13, 14}), .masque_option = bits({13, 14}), .sans_espaces = true},
     .symbole = aucun_symbole},
    {.numero = 14, .nom = "Codabar", .police = CodQ, .sortie_controle = true, .option = start_stop_codabar,
     .delimiteur = jamais, .identifiants_gs1 = false, .encodeur = encode_codabar, .details = controle_avec_boite,
     .fins_ligne = false, .dimensions_normalisees = false, .raccourci = aucun, .reserves_imposees = false,
     .controle_interne = false, .zero_de_parite = false,
     .longueurs = libres, .symbole = aucun_symbole},
    {.numero = 15, .nom = "MSI", .police = MsiQ, .sortie_controle = true, .option = aucune,
     .delimiteur = jamais, .identifiants_gs1 = false, .encodeur = encode_msi, .details = toutes_avec_boite,
     .fins_ligne = false, .dimensions_normalisees = false, .raccourci = aucun, .reserves_imposees = false,
     .controle_interne = false, .zero_de_parite = false,
     .longueurs = libres, .symbole = aucun_symbole},
    {.numero = 16, .nom = "S code", .police = E25Q, .sortie_controle = true, .option = aucune,
     .delimiteur = courants, .identifiants_gs1 = false, .encodeur = encode_s_code, .details = toutes_avec_boite,
     .fins_ligne = false, .dimensions_normalisees = false, .raccourci = aucun, .reserves_imposees = false,
     .controle_interne = false, .zero_de_parite = false,
     .longueurs = libres, .symbole = aucun_symbole},
    {.numero = 17, .nom = "CIP 39", .police = C39Q, .sortie_controle = true, .option = aucune,
     .delimiteur = jamais, .identifiants_gs1 = false, .encodeur = encode_cip39, .details = toutes,
     .fins_ligne = false, .dimensions_normalisees = false, .raccourci = aucun, .reserves_imposees = false,
     .controle_interne = false, .zero_de_parite = false,
     .longueurs = saisies({6, 7, 12, 13}), .symbole = aucun_symbole},
    {.numero = 18, .nom = "CIP HR", .police = E25Q, .sortie_controle = true, .option = aucune,
     .delimiteur = courants, .identifiants_gs1 = false, .encodeur = encode_cip_hr, .details = toutes,
     .fins_ligne = false, .dimensions_normalisees = false, .raccourci = aucun, .reserves_imposees = false,
     .controle_interne = false, .zero_de_parite = false,
     .longueurs = saisies({6, 7}), .symbole = aucun_symbole},
    {.numero = 19, .nom = "PZN", .police = C39Q, .sortie_controle = true, .option = pzn,
     .delimiteur = jamais, .identifiants_gs1 = false, .encodeur = encode_pzn, .details = toutes,
     .fins_ligne = false, .dimensions_normalisees = false, .raccourci = aucun, .reserves_imposees = false,
     .controle_interne = false, .zero_de_parite = false,
     .longueurs = {.masque = de_a(6, 12), .masque_option = de_a(7, 13), .sans_espaces = false},
     .symbole = aucun_symbole},
    {.numero = 20, .nom = "ISBN", .police = EanQ, .sortie_controle = true, .option = isbn,
     .delimiteur = jamais, .identifiants_gs1 = false, .encodeur = encode_isbn, .details = toutes,
     .fins_ligne = false, .dimensions_normalisees = false, .raccourci = aucun, .reserves_imposees = false,
     .controle_interne = false, .zero_de_parite = false,
     .longueurs = {.masque = de_a(9, 22), .masque_option = de_a(12, 22), .sans_espaces = false},
     .symbole = {.chiffres = 13, .modules = 95, .modules_marge = 106}},
    {.numero = 21, .nom = "Italian Pharmacode", .police = C39Q, .sortie_controle = false, .option = aucune,
     .delimiteur = jamais, .identifiants_gs1 = false, .encodeur = encode_pharmacode_it, .details = sans_controle,
     .fins_ligne = false, .dimensions_normalisees = false, .raccourci = aucun, .reserves_imposees = false,
     .controle_interne = false, .zero_de_parite = false,
     .longueurs = saisies({6, 9, 10}), .symbole = aucun_symbole},
    {.numero = 22, .nom = "APB", .police = MsiQ, .sortie_controle = true, .option = aucune,
     .delimiteur = jamais, .identifiants_gs1 = false, .encodeur = encode_apb, .details = toutes,
     .fins_ligne = false, .dimensions_normalisees = false, .raccourci = aucun, .reserves_imposees = false,
     .controle_interne = false, .zero_de_parite = false,
     .longueurs = saisies({6, 7, 8}), .symbole = aucun_symbole},
    {.numero = 23, .nom = "CIP 128", .police = C128Q, .sortie_controle = true, .option = aucune,
     .delimiteur = courants, .identifiants_gs1 = false, .encodeur = encode_cip128, .details = toutes,
     .fins_ligne = false, .dimensions_normalisees = false, .raccourci = aucun, .reserves_imposees = false,
     .controle_interne = false, .zero_de_parite = false,
     .longueurs = saisies({12, 13}), .symbole = aucun_symbole},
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

double module_em(famille_police f, int64_t corps)
{
    constexpr double points_par_mm = 72 / 25.4;
    double points = 3 * 72 / 300.0;
    switch (f) {
    case EanQ:
    case UpcQ: points = 4 * 72 / 300.0; break;
    case ItfQ: points = corps / 3.0 * 72 / 1000; break;
    case Ean128Q: {
        constexpr std::array<std::pair<int64_t, double>, 6> x_mm{
            {{56, 0.25}, {57, 0.30}, {58, 0.40}, {59, 0.50}, {60, 0.60}, {90, 1.0}}};
        points = 0;
        for (const auto& [taille, mm] : x_mm)
            if (taille == corps)
                points = mm * points_par_mm;
        break;
    }
    default: break;
    }
    return corps > 0 ? points / double(corps) : 0;
}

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

} // namespace transcription_bibliotheque

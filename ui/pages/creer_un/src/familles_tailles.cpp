#include "quorvane/ui/pages/creer_un/familles_tailles.h"

#include "quorvane/transcription/codages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace creer_un {

namespace {

bool egal(QStringView a, const char16_t* b) { return a.compare(QStringView(b), Qt::CaseInsensitive) == 0; }

bool contient(const std::vector<int64_t>& l, int64_t v) { return std::find(l.begin(), l.end(), v) != l.end(); }

constexpr double corps_reel_maximal = 999;

bool corps_reel_valide(double r) { return r > 0 && r <= corps_reel_maximal; }   // NaN fails

} // namespace

namespace {
using transcription_bibliotheque::famille_police;

bool de_la_famille(int64_t codage, famille_police f)
{
    const auto* c = transcription_bibliotheque::codage(codage);
    return c && c->police == f;
}

// The caption pop-up of a coding's fonts.
enum class popup_legende {
    sans_ou_automatique,   // "without", "automatic"
    quatre_tailles,        // "without" and the three automatic caption sizes
    factice,               // always "automatic", greyed
    ajoutable,             // "may be added using a classic font"
    a_ajouter,             // "must be added using a classic font"
};
// Its pop-up, and the font-name letter of each of its rows (' ': none).
struct legende_codage {
    popup_legende popup;
    char lettres[5];
};
constexpr std::array<legende_codage, transcription_bibliotheque::nombre_codages> legendes_codages = {{
    {popup_legende::quatre_tailles, "NLRG"},        // 1 EAN-13
    {popup_legende::quatre_tailles, "NLRG"},        // 2 EAN-8
    {popup_legende::sans_ou_automatique, "NLL "},   // 3 Code 39
    {popup_legende::factice, " L  "},               // 4 UPC-A
    {popup_legende::factice, " L  "},               // 5 UPC-E
    {popup_legende::sans_ou_automatique, "NL  "},   // 6 Non-interleaved 2 of 5
    {popup_legende::sans_ou_automatique, "NL  "},   // 7 Interleaved 2 of 5
    {popup_legende::ajoutable, "N   "},             // 8 Code 128
    {popup_legende::sans_ou_automatique, "NA  "},   // 9 Code 128 A
    {popup_legende::sans_ou_automatique, "NB  "},   // 10 Code 128 B
    {popup_legende::sans_ou_automatique, "NC  "},   // 11 Code 128 C
    {popup_legende::a_ajouter, "N   "},             // 12 GS1-128
    {popup_legende::a_ajouter, "N   "},             // 13 ITF-14
    {popup_legende::sans_ou_automatique, "NLL "},   // 14 Codabar
    {popup_legende::sans_ou_automatique, "NL  "},   // 15 MSI
    {popup_legende::sans_ou_automatique, "NL  "},   // 16 S code
    {popup_legende::factice, " L  "},               // 17 CIP 39
    {popup_legende::factice, "NL  "},               // 18 CIP HR
    {popup_legende::a_ajouter, "N   "},             // 19 PZN
    {popup_legende::quatre_tailles, "NLRG"},        // 20 ISBN
    {popup_legende::a_ajouter, "N   "},             // 21 Italian Pharmacode
    {popup_legende::a_ajouter, "NL  "},             // 22 APB
    {popup_legende::sans_ou_automatique, "NC  "},   // 23 CIP 128
}};
// The pop-ups with an automatic caption row have a letter for it, the three sizes one each;
// the others keep row 0, which has its letter.
constexpr bool lettres_des_lignes()
{
    for (const legende_codage& l : legendes_codages) {
        switch (l.popup) {
        case popup_legende::quatre_tailles:
            if (l.lettres[2] == ' ' || l.lettres[3] == ' ')
                return false;
            [[fallthrough]];
        case popup_legende::sans_ou_automatique:
        case popup_legende::factice:
            if (l.lettres[1] == ' ')
                return false;
            break;
        case popup_legende::ajoutable:
        case popup_legende::a_ajouter:
            if (l.lettres[0] != 'N')
                return false;
            break;
        }
        if (l.lettres[4] != '\0')
            return false;
    }
    return true;
}
static_assert(lettres_des_lignes());
// Outside 1..23: "without" or "automatic", letter N.
constexpr legende_codage legende_hors_registre{popup_legende::sans_ou_automatique, "N   "};
constexpr const legende_codage& legende_du_codage(int64_t codage)
{
    return codage >= 1 && codage <= transcription_bibliotheque::nombre_codages
               ? legendes_codages[static_cast<std::size_t>(codage - 1)]
               : legende_hors_registre;
}
} // namespace

bool est_ean_upc(int64_t codage)
{
    return de_la_famille(codage, famille_police::EanQ) || de_la_famille(codage, famille_police::UpcQ);
}

bool dimensions_normalisees(int64_t codage)
{
    return transcription_bibliotheque::fait_du_codage(codage,
                                                      &transcription_bibliotheque::info_codage::dimensions_normalisees);
}

famille_taille famille_du_codage(int64_t codage, QStringView tag)
{
    if (est_ean_upc(codage))
        return famille_taille::ean_upc;
    if (de_la_famille(codage, famille_police::ItfQ))
        return famille_taille::itf;
    if (de_la_famille(codage, famille_police::Ean128Q))
        return egal(tag, tag_ligne_c128) ? famille_taille::un_d : famille_taille::gs1_128;
    return famille_taille::un_d;
}

std::vector<int64_t> corps_nominal_possibles(int64_t codage, bool avec_legende, QStringView tag)
{
    if (de_la_famille(codage, famille_police::EanQ))
        return avec_legende ? std::vector<int64_t>{30, 36, 48, 60, 72, 84}
                            : std::vector<int64_t>{18, 24, 36, 48, 60, 72};
    if (de_la_famille(codage, famille_police::UpcQ))
        return {30, 36, 48, 60, 72, 84};
    if (de_la_famille(codage, famille_police::Ean128Q))
        return egal(tag, tag_ligne_c128) ? std::vector<int64_t>{12, 18, 24, 36, 48, 60, 72}
                                   : std::vector<int64_t>{56, 57, 58, 59, 60, 90};
    if (de_la_famille(codage, famille_police::ItfQ))
        return {75, 84, 96, 108, 120, 132, 144};
    return avec_legende ? std::vector<int64_t>{24, 30, 36, 48, 60, 72, 84}
                        : std::vector<int64_t>{12, 18, 24, 36, 48, 60, 72};
}

namespace {
// The coding whose size list the height arrows walk: its own, but GS1-128's arrows, shown only
// with its Code 128 fonts, walk the list of Code 128.
constexpr std::array<int64_t, transcription_bibliotheque::nombre_codages> codages_fleches_hauteur = {{
    1,    // 1 EAN-13
    2,    // 2 EAN-8
    3,    // 3 Code 39
    4,    // 4 UPC-A
    5,    // 5 UPC-E
    6,    // 6 Non-interleaved 2 of 5
    7,    // 7 Interleaved 2 of 5
    8,    // 8 Code 128
    9,    // 9 Code 128 A
    10,   // 10 Code 128 B
    11,   // 11 Code 128 C
    8,    // 12 GS1-128
    13,   // 13 ITF-14
    14,   // 14 Codabar
    15,   // 15 MSI
    16,   // 16 S code
    17,   // 17 CIP 39
    18,   // 18 CIP HR
    19,   // 19 PZN
    20,   // 20 ISBN
    21,   // 21 Italian Pharmacode
    22,   // 22 APB
    23,   // 23 CIP 128
}};
// Each row names a coding whose arrows walk its own list, and only GS1-128 borrows one.
constexpr bool listes_fleches_propres()
{
    for (std::size_t i = 0; i < codages_fleches_hauteur.size(); ++i) {
        const int64_t n = codages_fleches_hauteur[i];
        if (n < 1 || n > transcription_bibliotheque::nombre_codages
            || codages_fleches_hauteur[static_cast<std::size_t>(n - 1)] != n
            || (n != static_cast<int64_t>(i + 1)) != (i + 1 == 12))
            return false;
    }
    return true;
}
static_assert(listes_fleches_propres());
} // namespace

std::vector<int64_t> corps_nominal_fleches_hauteur(int64_t codage, bool avec_legende, QStringView tag)
{
    const int64_t c = codage >= 1 && codage <= transcription_bibliotheque::nombre_codages
                          ? codages_fleches_hauteur[static_cast<std::size_t>(codage - 1)]
                          : codage;
    return corps_nominal_possibles(c, avec_legende, tag);
}

int64_t tailles_familles::corps_nominal(famille_taille f) const
{
    switch (f) {
    case famille_taille::ean_upc: return corps_nominal_ean_upc;
    case famille_taille::itf: return corps_nominal_ITF;
    case famille_taille::gs1_128: return corps_nominal_GS1_128;
    case famille_taille::un_d: return corps_nominal_1D;
    }
    return 0;
}

void tailles_familles::set_corps_nominal(famille_taille f, int64_t v)
{
    switch (f) {
    case famille_taille::ean_upc: corps_nominal_ean_upc = v; break;
    case famille_taille::itf: corps_nominal_ITF = v; break;
    case famille_taille::gs1_128: corps_nominal_GS1_128 = v; break;
    case famille_taille::un_d: corps_nominal_1D = v; break;
    }
}

double tailles_familles::corps_reel(famille_taille f) const
{
    switch (f) {
    case famille_taille::ean_upc: return corps_reel_ean_upc;
    case famille_taille::itf: return static_cast<double>(corps_nominal_ITF);
    case famille_taille::gs1_128: return static_cast<double>(corps_reel_GS1_128);
    case famille_taille::un_d: return corps_reel_1D;
    }
    return 0;
}

void tailles_familles::set_corps_reel(famille_taille f, double v)
{
    switch (f) {
    case famille_taille::ean_upc: corps_reel_ean_upc = v; break;
    case famille_taille::itf: break;
    case famille_taille::gs1_128:
        // Whole points only; a value no integer holds is left as it was.
        if (std::isfinite(v) && std::fabs(v) < 1e15)
            corps_reel_GS1_128 = static_cast<int64_t>(v);
        break;
    case famille_taille::un_d: corps_reel_1D = v; break;
    }
}

void valide_reglages_importes(tailles_familles& t, int64_t& indice_legende, int64_t codage,
                              QStringView tag)
{
    indice_legende = std::clamp<int64_t>(indice_legende, 0, 3);
    // The current family only: a size offered for the coding with the caption row it will show,
    // else the first one. The other families are taken as stored.
    const famille_taille courante = famille_du_codage(codage, tag);
    const lignes_legende l = lignes_popup_legende(codage, indice_legende);
    const bool avec_legende = l.donnees.value(l.selection).avec_legende;
    const std::vector<int64_t> offertes = corps_nominal_possibles(codage, avec_legende, tag);
    if (!contient(offertes, t.corps_nominal(courante)))
        t.set_corps_nominal(courante, offertes.front());
    if (!corps_reel_valide(t.corps_reel(courante)))
        t.set_corps_reel(courante, static_cast<double>(t.corps_nominal(courante)));
}

void ramene_famille_courante(tailles_familles& t, int64_t codage, bool avec_legende, QStringView tag)
{
    const famille_taille f = famille_du_codage(codage, tag);
    // The ITF sizing brings a size off its table back to 120 itself, and takes no real size.
    if (f == famille_taille::itf)
        return;
    const std::vector<int64_t> offertes = corps_nominal_possibles(codage, avec_legende, tag);
    const int64_t ancienne = t.corps_nominal(f);
    if (!contient(offertes, ancienne)) {
        const int64_t nouvelle = offertes.front();
        t.set_corps_nominal(f, nouvelle);
        t.set_corps_reel(f, ancienne > 0 ? t.corps_reel(f) * static_cast<double>(nouvelle) / static_cast<double>(ancienne)
                                         : static_cast<double>(nouvelle));
    }
    // The sizing works from the real size: it needs one above 0. Large ones it reaches itself.
    if (!(t.corps_reel(f) > 0))   // NaN too
        t.set_corps_reel(f, static_cast<double>(t.corps_nominal(f)));
}

lignes_legende lignes_popup_legende(int64_t codage, int64_t indice_legende)
{
    const int64_t i = std::clamp<int64_t>(indice_legende, 0, 3);
    const legende_codage& l = legende_du_codage(codage);
    // Each row's caption and whether it gives one; row k stands for the coding's letter k.
    struct rangee {
        const char* texte;
        bool avec_legende;
    };
    auto lignes = [&l](std::initializer_list<rangee> rangees, int64_t selection, bool actif) {
        lignes_legende r;
        for (const rangee& g : rangees) {
            const char lettre = l.lettres[r.donnees.size()];
            r.textes << QString::fromLatin1(g.texte);
            r.donnees.append({lettre == ' ' ? QString() : QString(QLatin1Char(lettre)), g.avec_legende});
        }
        r.selection = selection;
        r.actif = actif;
        return r;
    };
    switch (l.popup) {
    case popup_legende::ajoutable: return lignes({{"may be added using a classic font", false}}, 0, true);
    case popup_legende::a_ajouter: return lignes({{"must be added using a classic font", false}}, 0, true);
    // The greyed dummy row stands beside the automatic caption, which is always there.
    case popup_legende::factice: return lignes({{"factice", true}, {"automatic", true}}, 1, false);
    case popup_legende::quatre_tailles:
        return lignes({{"without", false},
                       {"automatic, standard", true},
                       {"automatic, minimized", true},
                       {"automatic, increased", true}},
                      i, true);
    case popup_legende::sans_ou_automatique: break;
    }
    return lignes({{"without", false}, {"automatic", true}}, std::min<int64_t>(i, 1), true);
}

QString entete_nom_polices(int64_t codage, QStringView tag)
{
    const auto* c = transcription_bibliotheque::codage(codage);
    if (!c)
        return {};
    if (famille_du_codage(codage, tag) == famille_taille::un_d && c->police == famille_police::Ean128Q)
        return QStringLiteral("C128");
    // Font names start with their family's name without its closing "Q".
    QString nom = QString::fromLatin1(transcription_bibliotheque::nom_famille(c->police));
    nom.chop(1);
    return nom;
}

QString nom_police(const QString& entete, int64_t corps_nominal, const QString& lettre_legende)
{
    return entete + QLatin1Char('Q') + QString::number(corps_nominal) + lettre_legende;
}

} // namespace creer_un

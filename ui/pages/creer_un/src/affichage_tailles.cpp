#include "quorvane/ui/pages/creer_un/affichage_tailles.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/transcription/codages.h"

#include <array>
#include <cmath>

namespace creer_un {
namespace {
// Every size on display is rounded to the nearest.
constexpr auto proche = bibliotheque::mode_arrondi::plus_proche;
} // namespace

QString texte_largeur_x(double largeur_x, unite_x unite)
{
    if (unite == unite_x::mm)
        return bibliotheque::str_format(std::round(25.4 * largeur_x / 10) / 100, 2, proche);
    return bibliotheque::str_format(std::round(10 * largeur_x) / 10, 1, proche);
}

QString classe_taille(double largeur_x)
{
    const double v = std::round(25.4 * largeur_x);
    if (!(v > 264.16))
        return {};
    struct classe {
        double sous;
        const char* texte;
    };
    static constexpr std::array<classe, 10> classes = {{{283.5, "SC0"}, {313.5, "SC1"}, {346.5, "SC2"},
                                                        {379.5, "SC3"}, {420.5, "SC4"}, {470, "SC5"},
                                                        {519.5, "SC6"}, {577, "SC7"}, {635, "SC8"},
                                                        {660.4, "SC9"}}};
    for (const classe& c : classes)
        if (v < c.sous)
            return QString::fromLatin1(c.texte);
    return {};
}

bool montre_classe_taille(int64_t codage)
{
    const auto* c = transcription_bibliotheque::codage(codage);
    return c && c->police == transcription_bibliotheque::famille_police::EanQ;
}

bool hors_standard(int64_t largeur_x_statut) { return largeur_x_statut == -1 || largeur_x_statut == 1; }

double facteur_du_codage(int64_t codage, double largeur_x, double facteur_taille)
{
    return est_ean_upc(codage) ? largeur_x / 0.13 : facteur_taille;
}

QString texte_facteur(int64_t codage, double facteur_taille)
{
    if (dimensions_normalisees(codage))
        return bibliotheque::str_format(
            facteur_taille, bibliotheque::is_that_double_a_quasi_integer(facteur_taille) ? 0 : 1, proche);
    if (est_ean_upc(codage))
        return bibliotheque::str_format(facteur_taille, 1, proche);
    return {};
}

textes_largeur_x affiche_largeur_x_et_facteur(etat_dimensionnement& e)
{
    textes_largeur_x t;
    t.largeur_x = texte_largeur_x(e.largeur_x, e.unite_largeur_x);
    t.montre_classe = montre_classe_taille(e.codage);
    if (t.montre_classe)
        t.classe = classe_taille(e.largeur_x);
    t.hors_standard = hors_standard(e.largeur_x_statut);
    e.facteur_taille = facteur_du_codage(e.codage, e.largeur_x, e.facteur_taille);
    t.facteur = texte_facteur(e.codage, e.facteur_taille);
    return t;
}

QString texte_corps(double corps_reel, bool graphique)
{
    return bibliotheque::str_format(corps_reel, graphique ? 2 : 0, proche);
}

QString texte_prescription(int64_t codage, QStringView tag_ean128, const QString& facteur,
                           const QString& police, const QString& corps)
{
    if (famille_du_codage(codage, tag_ean128) == famille_taille::itf
        || famille_du_codage(codage, tag_ean128) == famille_taille::gs1_128)
        return QStringLiteral("To obtain a magnification of ") + facteur + QStringLiteral("%, use the font ")
            + police + QStringLiteral(" in size ") + corps + QStringLiteral("!");
    return QStringLiteral("To prevent printing micro-defects, use the font ") + police
        + QStringLiteral(" in size ") + corps + QStringLiteral("!");
}

bool note_resolution_prefere_PAO(int64_t codage, double resolution)
{
    if (dimensions_normalisees(codage))
        return false;
    const double d = est_ean_upc(codage) ? 300 : 100;
    return !bibliotheque::is_that_double_an_integer(resolution / d);
}

QString texte_resolution_prefere_PAO()
{
    return QStringLiteral("In the selected coding and resolution, an office software, which only "
                          "accepts integer sizes, will only allow a limited choice of dimensions.")
        + QStringLiteral("\n\n")
        + QStringLiteral("A more traditional resolution or a publishing software would overcome this limit!");
}

} // namespace creer_un

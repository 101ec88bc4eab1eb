#include "quorvane/files/options_fichier.h"

#include "quorvane/platform/fins_ligne.h"

namespace options_fichier {

namespace {

// The writer's names beyond the rows: big-endian UTF-16 with and without its mark.
constexpr std::array<ligne_codage, 2> noms_ecrivain_seul{{
    {u"Unicode UTF-16 swapped (Big Endian)", {plateforme::encodage::utf16be, true}},
    {u"Unicode UTF-16 swapped (Big Endian) without BOM", {plateforme::encodage::utf16be, false}},
}};

// The end-of-line rows follow the ranks of the ends of line.
static_assert(lignes_fin_ligne.size() == std::size_t(plateforme::nombre_fins_ligne));

std::optional<plateforme::encodage> encodage_de_ligne_finale(int64_t ligne)
{
    if (ligne < 0 || ligne >= int64_t(lignes_codage_final.size()))
        return std::nullopt;
    return lignes_codage_final[std::size_t(ligne)].codage.enc;
}

} // namespace

std::optional<plateforme::codage_texte> codage_du_nom(QStringView nom)
{
    for (const ligne_codage& l : lignes_codage_final)
        if (nom == QStringView(l.texte))
            return l.codage;
    for (const ligne_codage& l : noms_ecrivain_seul)
        if (nom == QStringView(l.texte))
            return l.codage;
    return std::nullopt;
}

QString texte_codage_origine(plateforme::encodage e)
{
    for (const ligne_codage& l : lignes_codage_origine)
        if (l.codage.enc == e)
            return QString::fromUtf16(l.texte);
    return {};
}

QString texte_codage_final(plateforme::codage_texte c)
{
    for (const ligne_codage& l : lignes_codage_final)
        if (l.codage == c)
            return QString::fromUtf16(l.texte);
    return {};
}

plateforme::encodage encodage_ecrivain(QStringView nom)
{
    const auto c = codage_du_nom(nom);
    return c ? c->enc : plateforme::encodage::utf8;
}

bool fin_ligne_permise(int64_t ligne_codage_final, int64_t ligne_fin_ligne)
{
    const auto e = encodage_de_ligne_finale(ligne_codage_final);
    return e && plateforme::fin_ligne_permise(*e, ligne_fin_ligne);
}

int64_t fin_ligne_apres_codage(int64_t ligne_codage_final, int64_t ligne_fin_ligne)
{
    const auto e = encodage_de_ligne_finale(ligne_codage_final);
    return e ? plateforme::fin_ligne_apres_codage(*e, ligne_fin_ligne) : ligne_fin_ligne;
}

QString suffixe_ordinal(int64_t n)
{
    const int64_t centaine = n % 100;
    if (centaine >= 11 && centaine <= 13)
        return QStringLiteral("th");
    switch (n % 10) {
    case 1:
        return QStringLiteral("st");
    case 2:
        return QStringLiteral("nd");
    case 3:
        return QStringLiteral("rd");
    default:
        return QStringLiteral("th");
    }
}

} // namespace options_fichier

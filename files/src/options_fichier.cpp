#include "quorvane/files/options_fichier.h"

#include "quorvane/platform/fins_ligne.h"

namespace options_fichier {

namespace {

// The end-of-line rows follow the ranks of the ends of line.
static_assert(lignes_fin_ligne.size() == std::size_t(plateforme::nombre_fins_ligne));

std::optional<plateforme::encodage> encodage_de_ligne_finale(int64_t ligne)
{
    if (ligne < 0 || ligne >= int64_t(lignes_codage_final.size()))
        return std::nullopt;
    return lignes_codage_final[std::size_t(ligne)].codage.enc;
}

} // namespace

QString texte_codage_final(plateforme::codage_texte c)
{
    for (const ligne_codage& l : lignes_codage_final)
        if (l.codage == c)
            return QString::fromUtf16(l.texte);
    return {};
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

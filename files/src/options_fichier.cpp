#include "quorvane/files/options_fichier.h"

#include "quorvane/platform/fins_ligne.h"

namespace options_fichier {

namespace {

// The end-of-line rows follow the ranks of the ends of line.
static_assert(lignes_fin_ligne.size() == std::size_t(plateforme::nombre_fins_ligne));

} // namespace

QString texte_codage_final(plateforme::codage_texte c)
{
    for (const ligne_codage& l : lignes_codage_final)
        if (l.codage == c)
            return QString::fromUtf16(l.texte);
    return {};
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

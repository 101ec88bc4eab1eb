#include "quorvane/platform/fins_ligne.h"

namespace plateforme {

std::optional<QString> fin_ligne_de_etiquette(QStringView etiquette)
{
    for (const rangee_fin_ligne& r : rangees_fin_ligne)
        if (etiquette == QStringView(r.etiquette))
            return QString::fromUtf16(r.texte);
    return std::nullopt;
}

bool fin_ligne_permise(encodage e, int64_t rang)
{
    if (rang < 0 || rang >= nombre_fins_ligne)
        return false;
    switch (e) {
    case encodage::macroman:
        return rang <= 1;
    case encodage::windows_latin1:
        return rang == 2;
    default:
        return true;
    }
}

int64_t fin_ligne_apres_codage(encodage e, int64_t rang)
{
    switch (e) {
    case encodage::macroman:
        return rang >= 2 && rang < nombre_fins_ligne ? 0 : rang;
    case encodage::windows_latin1:
        return 2;
    default:
        return rang;
    }
}

} // namespace plateforme

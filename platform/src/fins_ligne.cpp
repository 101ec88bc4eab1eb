#include "quorvane/platform/fins_ligne.h"

namespace plateforme {

std::optional<QString> fin_ligne_de_etiquette(QStringView etiquette)
{
    for (const rangee_fin_ligne& r : rangees_fin_ligne)
        if (etiquette == QStringView(r.etiquette))
            return QString::fromUtf16(r.texte);
    return std::nullopt;
}

namespace {

bool une_des_cinq(QStringView fin)
{
    for (const rangee_fin_ligne& r : rangees_fin_ligne)
        if (fin == QStringView(r.texte))
            return true;
    return false;
}

} // namespace

bool fin_ligne_permise(encodage e, QStringView fin)
{
    if (!une_des_cinq(fin))
        return false;
    switch (e) {
    case encodage::macroman:
        return fin == u"\n" || fin == u"\r";
    case encodage::windows_latin1:
        return fin == u"\r\n";
    default:
        return true;
    }
}

QString fin_ligne_apres_codage(encodage e, QStringView fin)
{
    switch (e) {
    case encodage::macroman:
        return une_des_cinq(fin) && !fin_ligne_permise(e, fin) ? QStringLiteral("\n") : fin.toString();
    case encodage::windows_latin1:
        return QStringLiteral("\r\n");
    default:
        return fin.toString();
    }
}

} // namespace plateforme

#include "quorvane/files/options_fichier.h"

namespace options_fichier {

plateforme::encodage encodage_ecrivain(QStringView nom)
{
    if (nom == u"Mac Roman")
        return plateforme::encodage::macroman;
    if (nom == u"Windows Latin 1")
        return plateforme::encodage::windows_latin1;
    if (nom == u"Unicode UTF-16" || nom == u"Unicode UTF-16 without BOM")
        return plateforme::encodage::utf16le;
    return plateforme::encodage::utf8;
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

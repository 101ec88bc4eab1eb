#include "encodages.h"

namespace creer_fichier {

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

qsizetype premier_non_encodable(QStringView texte, plateforme::encodage e)
{
    if (e != plateforme::encodage::macroman && e != plateforme::encodage::windows_latin1)
        return -1;
    for (qsizetype i = 0; i < texte.size(); ++i)
        if (!plateforme::encodable(texte.mid(i, 1), e))
            return i;
    return -1;
}

} // namespace creer_fichier

#include "encodages.h"

namespace creer_fichier {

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

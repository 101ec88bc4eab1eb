#include "code128.h"

namespace transcription_bibliotheque {

int64_t c128_ean_GS1_code(const plateforme::texte_donnee&, bool, QString&, QString& imprimer,
                          QString& reelle, QString& legende, int64_t& position_erreur)
{
    imprimer.clear();
    reelle.clear();
    legende.clear();
    position_erreur = 1;
    return parametre_invalide;
}

} // namespace transcription_bibliotheque

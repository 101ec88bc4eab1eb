#include "encodeurs.h"
#include "outils_encodeurs.h"

namespace transcription_bibliotheque {

int64_t QuorvaneBasic(int64_t numero_codage, const plateforme::texte_donnee& donnees, bool reserves,
                      int64_t controle, QString& speciale, QString& donnees_a_imprimer,
                      QString& donnees_reelles, QString& legende, QString& checksum,
                      int64_t& position_erreur)
{
    outils::vide_sorties(donnees_a_imprimer, donnees_reelles, legende, checksum);
    position_erreur = 0;

    const interne::encodeur encodeur = interne::encodeur_du_codage(numero_codage);
    if (!encodeur) {
        position_erreur = 1;
        return parametre_invalide;
    }
    if (numero_codage == 12)
        speciale.clear();

    const std::u32string codes = plateforme::codes_comparaison(donnees);
    const interne::entree_encodeur entree{donnees, codes, reserves, controle, speciale};
    interne::sortie_encodeur sortie;
    const int64_t code = encodeur(entree, sortie);
    if (code != succes) {
        position_erreur = sortie.position;
        return code;
    }

    donnees_a_imprimer = std::move(sortie.imprimer);
    donnees_reelles = std::move(sortie.reelle);
    legende = std::move(sortie.legende);
    // Codings 8 to 12 and the Italian Pharmacode have no check output.
    if (!(numero_codage >= 8 && numero_codage <= 12) && numero_codage != 21)
        checksum = std::move(sortie.checksum);
    return succes;
}

} // namespace transcription_bibliotheque

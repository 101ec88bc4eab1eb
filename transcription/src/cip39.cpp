#include "quorvane/transcription/cip_pzn.h"
#include "quorvane/transcription/code39.h"
#include "outils_encodeurs.h"

#include "quorvane/transcription/transcription.h"

namespace transcription_bibliotheque {

int64_t c39_cip_code(const plateforme::texte_donnee& donnees, bool reserves,
                     QString& donnees_a_imprimer, QString& donnees_reelles, QString& legende,
                     QString& checksum, int64_t& position_erreur)
{
    outils::vide_sorties(donnees_a_imprimer, donnees_reelles, legende, checksum);
    std::u32string codes = plateforme::codes_comparaison(donnees);
    const std::size_t n = codes.size();

    QString check;
    int64_t code = succes;
    if (n == 6 || n == 7)
        code = cip7_pzn_calcule_verifie_checksum(codes, check, position_erreur, 0, 7);
    else if (n == 12 || n == 13)
        code = ean_upc_calcule_verifie_checksum(codes, check, position_erreur, 12);
    else {
        position_erreur = 0;
        return nombre_caracteres;
    }
    if (code != succes)
        return code;

    // Only digits remain: the data as typed, plus the check digit when it was computed.
    donnees_reelles = (n == 6 || n == 12) ? donnees.texte + check : donnees.texte;
    legende = QLatin1Char('*') + donnees_reelles + QLatin1Char('*');
    donnees_a_imprimer = reserves ? QLatin1Char('<') + legende + QLatin1Char('>') : legende;
    checksum = check;
    position_erreur = 0;
    return succes;
}

} // namespace transcription_bibliotheque

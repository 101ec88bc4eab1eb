#include "code128_etapes.h"

// Coding 23: 12 digits and their EAN check digit, printed by the set C encoder.
namespace transcription_bibliotheque {

int64_t c128_cip_code(const plateforme::texte_donnee& donnees, bool reserves, QString& imprimer,
                      QString& reelle, QString& legende, QString& check, int64_t& position_erreur)
{
    imprimer.clear();
    reelle.clear();
    legende.clear();
    check.clear();
    const std::u32string codes = plateforme::codes_comparaison(donnees);
    if (codes.size() != 12 && codes.size() != 13) {
        position_erreur = 0;
        return nombre_caracteres;
    }
    QString chiffre;
    const int64_t code = ean_upc_calcule_verifie_checksum(codes, chiffre, position_erreur, 12);
    if (code != succes)
        return code;

    QString treize;
    for (std::size_t i = 0; i < 12; ++i)
        treize += QChar(char16_t(codes[i]));
    treize += chiffre;
    const int64_t r = c128_c_code(plateforme::texte_donnee(treize), reserves, imprimer, reelle,
                                  legende, position_erreur);
    if (r == succes)
        check = chiffre;
    return r;
}

} // namespace transcription_bibliotheque

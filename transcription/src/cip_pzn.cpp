#include "quorvane/transcription/cip_pzn.h"

#include "quorvane/transcription/transcription.h"

namespace transcription_bibliotheque {

int64_t cip7_pzn_calcule_verifie_checksum(std::u32string& caracteres, QString& check,
                                          int64_t& position_erreur, int64_t premier_indice,
                                          int64_t longueur)
{
    const auto n = static_cast<int64_t>(caracteres.size());
    const int64_t fin = premier_indice + longueur;   // one past the check digit
    // Callers count before calling; a sequence too short for the digits is refused, not read.
    if (n > fin || premier_indice < 0 || longueur < 2 || n < fin - 1) {
        position_erreur = 0;
        return nombre_caracteres;
    }
    int64_t poids = longueur == 7 ? 2 : 1;
    int64_t somme = 0;
    for (int64_t i = premier_indice; i <= fin - 2; ++i, ++poids) {
        const char32_t c = caracteres[static_cast<std::size_t>(i)];
        if (c < U'0' || c > U'9') {
            position_erreur = i + 1;
            return caractere_invalide;
        }
        somme += static_cast<int64_t>(c - U'0') * poids;
    }
    const int64_t reste = somme % 11;
    if (reste == 10) {
        position_erreur = 0;
        return donnee_invalide;
    }
    const char32_t chiffre = U'0' + static_cast<char32_t>(reste);
    if (n == fin) {
        if (caracteres.back() != chiffre) {
            position_erreur = fin;
            return controle_faux;
        }
    } else {
        caracteres.push_back(chiffre);
    }
    check = QString(QChar(static_cast<char16_t>(chiffre)));
    return succes;
}

} // namespace transcription_bibliotheque

#include "encodeurs.h"

namespace transcription_bibliotheque {

int64_t interne::calcule_verifie_cle_ean(std::span<const char32_t> caracteres, char32_t& cle,
                                         int64_t& position_erreur, int64_t count)
{
    if (count < 0 || static_cast<std::size_t>(count) > caracteres.size()) {
        position_erreur = 0;
        return nombre_caracteres;
    }
    // The GS1 check digit (GS1 General Specifications; ISO/IEC 15420): weights 3 and 1 from the
    // right. Item 0 weighs 1 for a count of 12, 3 otherwise; then alternately.
    const uint32_t poids_pair = count == 12 ? 1 : 3, poids_impair = 4 - poids_pair;
    uint32_t somme = 0;
    for (int64_t i = 0; i < count; ++i) {
        const uint32_t chiffre = static_cast<uint32_t>(caracteres[static_cast<std::size_t>(i)] - U'0');
        if (chiffre > 9) {
            position_erreur = i + 1;
            return caractere_invalide;
        }
        somme += chiffre * (i % 2 == 0 ? poids_pair : poids_impair);
    }
    const char32_t calcule = U'0' + static_cast<char32_t>((10 - somme % 10) % 10);
    const auto n = static_cast<int64_t>(caracteres.size());
    if (n == count + 1 || n == count + 3 || n == count + 6) {
        if (caracteres[static_cast<std::size_t>(count)] != calcule) {
            position_erreur = count + 1;
            return controle_faux;
        }
    }
    cle = calcule;
    return succes;
}

int64_t ean_upc_calcule_verifie_checksum(std::span<const char32_t> caracteres, QString& check,
                                         int64_t& position_erreur, int64_t count)
{
    char32_t cle = 0;
    const int64_t r = interne::calcule_verifie_cle_ean(caracteres, cle, position_erreur, count);
    if (r == succes)
        check = QString(QChar(static_cast<char16_t>(cle)));
    return r;
}

} // namespace transcription_bibliotheque

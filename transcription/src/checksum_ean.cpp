#include "cle_gs1.h"
#include "encodeurs.h"

namespace transcription_bibliotheque {

int64_t interne::calcule_verifie_cle_ean(std::span<const char32_t> caracteres, char32_t& cle,
                                         int64_t& position_erreur, int64_t count)
{
    if (count < 0 || static_cast<std::size_t>(count) > caracteres.size()) {
        position_erreur = 0;
        return nombre_caracteres;
    }
    for (int64_t i = 0; i < count; ++i) {
        const char32_t c = caracteres[static_cast<std::size_t>(i)];
        if (c < U'0' || c > U'9') {
            position_erreur = i + 1;
            return caractere_invalide;
        }
    }
    // Item 0 weighs 1 for a count of 12, 3 for any other count: so the last weighs 3 for 12 and
    // for an odd count, 1 for another even count.
    const uint32_t poids_dernier = count == 12 || count % 2 == 1 ? 3 : 1;
    const char32_t calcule =
        U'0' + static_cast<char32_t>(cle_gs1(caracteres.first(static_cast<std::size_t>(count)), poids_dernier));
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

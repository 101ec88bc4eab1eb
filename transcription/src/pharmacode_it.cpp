#include "quorvane/transcription/code39.h"

#include "quorvane/transcription/transcription.h"

#include <string_view>

namespace transcription_bibliotheque {
namespace {

// Base-32 digits of the compressed form (Code 32 of Italian medicine packs, no ISO standard):
// digits and capitals without A, E, I, O.
constexpr std::string_view alphabet_ital = "0123456789BCDFGHJKLMNPQRSTUVWXYZ";
static_assert(alphabet_ital.size() == 32);

constexpr int64_t plus_grand_numero = 999999999;
constexpr int chiffres_compresses = 6;

int chiffre_base32(char32_t c)
{
    if (c >= 128)
        return -1;
    const std::size_t i = alphabet_ital.find(static_cast<char>(c));
    return i == std::string_view::npos ? -1 : static_cast<int>(i);
}

} // namespace

int64_t c39_ital_code(const plateforme::texte_donnee& donnees, bool reserves,
                      QString& donnees_a_imprimer, QString& donnees_reelles, QString& legende,
                      int64_t& position_erreur)
{
    donnees_a_imprimer.clear();
    donnees_reelles.clear();
    legende.clear();
    const std::u32string codes = plateforme::codes_comparaison(donnees);
    const std::size_t n = codes.size();
    auto est_chiffre = [](char32_t c) { return c >= U'0' && c <= U'9'; };

    int64_t numero = 0;
    if (n == 9 || n == 10) {
        std::size_t debut = 0;
        if (n == 10) {
            if (codes[0] != U'A') {
                position_erreur = est_chiffre(codes[0]) ? 0 : 1;
                return est_chiffre(codes[0]) ? nombre_caracteres : caractere_invalide;
            }
            debut = 1;
        } else if (codes[0] == U'A') {
            position_erreur = 0;
            return nombre_caracteres;
        }
        for (std::size_t i = debut; i < n; ++i) {
            if (!est_chiffre(codes[i])) {
                position_erreur = static_cast<int64_t>(i) + 1;
                return caractere_invalide;
            }
            numero = numero * 10 + static_cast<int64_t>(codes[i] - U'0');
        }
        QString compresse(chiffres_compresses, QLatin1Char('0'));
        int64_t reste = numero;
        for (int i = chiffres_compresses - 1; i >= 0; --i, reste /= 32)
            compresse[i] = QLatin1Char(alphabet_ital[static_cast<std::size_t>(reste % 32)]);
        donnees_reelles = compresse;
    } else if (n == chiffres_compresses) {
        // Examined from the right: of several faulty characters the rightmost is reported.
        int64_t poids = 1;
        for (std::size_t i = n; i-- > 0; poids *= 32) {
            const int chiffre = chiffre_base32(codes[i]);
            if (chiffre < 0) {
                position_erreur = static_cast<int64_t>(i) + 1;
                return caractere_invalide;
            }
            numero += chiffre * poids;
        }
        if (numero > plus_grand_numero) {
            position_erreur = 0;
            return donnee_invalide;
        }
        donnees_reelles = donnees.texte;
    } else {
        position_erreur = 0;
        return nombre_caracteres;
    }

    legende = QStringLiteral("A%1").arg(numero, 9, 10, QLatin1Char('0'));
    donnees_a_imprimer = QLatin1Char('*') + donnees_reelles + QLatin1Char('*');
    if (reserves)
        donnees_a_imprimer = QLatin1Char('<') + donnees_a_imprimer + QLatin1Char('>');
    position_erreur = 0;
    return succes;
}

} // namespace transcription_bibliotheque

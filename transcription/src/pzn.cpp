#include "quorvane/transcription/cip_pzn.h"
#include "quorvane/transcription/code39.h"
#include "outils_encodeurs.h"

#include "quorvane/transcription/transcription.h"

namespace transcription_bibliotheque {

int64_t c39_pzn_code(const plateforme::texte_donnee& donnees, bool reserves,
                     const QString& chaine_speciale, QString& donnees_a_imprimer,
                     QString& donnees_reelles, QString& legende, QString& checksum,
                     int64_t& position_erreur)
{
    outils::vide_sorties(donnees_a_imprimer, donnees_reelles, legende, checksum);
    const std::u32string codes = plateforme::codes_comparaison(donnees);
    if (codes.size() < 6) {
        position_erreur = 0;
        return nombre_caracteres;
    }

    // Optional "PZN" prefix, in any case.
    std::size_t debut = 0;
    if (codes[0] == U'P' || codes[0] == U'p') {
        if (codes[1] != U'Z' && codes[1] != U'z') {
            position_erreur = 2;
            return caractere_invalide;
        }
        if (codes[2] != U'N' && codes[2] != U'n') {
            position_erreur = 3;
            return caractere_invalide;
        }
        debut = 3;
    }

    // The sequence always starts with "-"; `decalage` turns a position in it into one in the data.
    const char32_t premier = codes[debut];
    std::u32string sequence = U"-";
    int64_t decalage = 0;
    if (premier >= U'0' && premier <= U'9') {
        sequence.append(codes, debut);
        decalage = static_cast<int64_t>(debut) - 1;
    } else if (outils::est_tiret(premier, donnees.macroman)) {
        sequence.append(codes, debut + 1);
        decalage = static_cast<int64_t>(debut);
    } else {
        position_erreur = static_cast<int64_t>(debut) + 1;
        return caractere_invalide;
    }

    int64_t longueur = 0;
    if (chaine_speciale == QLatin1String("7"))
        longueur = 7;
    else if (chaine_speciale == QLatin1String("8"))
        longueur = 8;
    else {
        position_erreur = 5;
        return parametre_invalide;
    }
    if (static_cast<int64_t>(sequence.size()) < longueur) {
        position_erreur = 0;
        return nombre_caracteres;
    }

    QString check;
    const int64_t code =
        cip7_pzn_calcule_verifie_checksum(sequence, check, position_erreur, 1, longueur);
    if (code != succes) {
        if (code == caractere_invalide || code == controle_faux)
            position_erreur += decalage;
        return code;
    }

    donnees_reelles = QString::fromUcs4(sequence.data(), static_cast<qsizetype>(sequence.size()));
    legende = QStringLiteral("PZN") + donnees_reelles;
    donnees_a_imprimer = QLatin1Char('#') + donnees_reelles + QLatin1Char('#');
    if (reserves)
        donnees_a_imprimer = QLatin1Char('<') + donnees_a_imprimer + QLatin1Char('>');
    checksum = check;
    position_erreur = 0;
    return succes;
}

} // namespace transcription_bibliotheque

#include "encodeurs.h"

#include <mutex>

// The complete and one-line error texts are refined with the EAN/UPC encoders.

std::atomic<int64_t> transcription_partage::numero_codage_appli{1};

namespace transcription_partage {
namespace {
std::mutex verrou_source;
std::function<saisies_operateur()> source_saisies;
} // namespace

void definit_source_saisies(std::function<saisies_operateur()> source)
{
    std::lock_guard l(verrou_source);
    source_saisies = std::move(source);
}

saisies_operateur saisies_courantes()
{
    std::lock_guard l(verrou_source);
    return source_saisies ? source_saisies() : saisies_operateur{};
}

int64_t affecte_type_mots_symbologie(int64_t delimiteur)
{
    constexpr int64_t simple = 1, a_proteger = 5;
    const int64_t c = numero_codage_appli.load();
    switch (c) {
    case 8:
    case 9:
        return a_proteger;
    case 4: case 5: case 7: case 10: case 11: case 12: case 13: case 16: case 18: case 23:
        return delimiteur == 44 || delimiteur == 59 || delimiteur == 124 ? a_proteger : simple;
    case 1:
    case 2:
        if (delimiteur == 44)
            return a_proteger;
        if (delimiteur == 59 && saisies_courantes().reserves)
            return a_proteger;
        return simple;
    default:
        return simple;
    }
}

} // namespace transcription_partage

void classe_objet_transcripteur::initie_selon_saisies_operateur()
{
    const auto s = transcription_partage::saisies_courantes();
    init_numero_codage = transcription_partage::numero_codage_appli.load();
    init_demande_reserves = s.reserves;
    init_nb_car_controle = s.controle ? 1 : 0;
    chaine_speciale = s.chaine_speciale;
}

bool classe_objet_transcripteur::transcrit(const plateforme::texte_donnee& donnees)
{
    retour_chaine_resultat.clear();
    retour_chaine_reelle.clear();
    retour_chaine_legende.clear();
    retour_chaine_checksum.clear();
    retour_emplacement_erreur = 0;

    int64_t code;
    if (donnees.texte.isEmpty() && init_erreur_si_vierge) {
        code = transcription_bibliotheque::nombre_caracteres;
    } else {
        code = transcription_bibliotheque::QuorvaneBasic(
            init_numero_codage, donnees, init_demande_reserves, init_nb_car_controle,
            chaine_speciale, retour_chaine_resultat, retour_chaine_reelle, retour_chaine_legende,
            retour_chaine_checksum, retour_emplacement_erreur);
    }
    retour_code_erreur = code;
    if (code == transcription_bibliotheque::succes)
        return true;
    retour_chaine_resultat = init_erreurs_simplifiees
        ? message_erreur_simple(code)
        : message_erreur_complet(code, retour_emplacement_erreur, chaine_speciale);
    return false;
}

QString classe_objet_transcripteur::message_erreur_simple(int64_t code)
{
    switch (code) {
    case 1: return QStringLiteral("Error: invalid number of chars");
    case 2: return QStringLiteral("Error: invalid char");
    case 3: return QStringLiteral("Error: invalid parameter");
    case 4: return QStringLiteral("Error: invalid check char");
    default: return QStringLiteral("Error: invalid data");
    }
}

QString classe_objet_transcripteur::message_erreur_complet(int64_t code, int64_t, QString&) const
{
    return message_erreur_simple(code);
}

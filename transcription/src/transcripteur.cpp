#include "encodeurs.h"

#include <QStringList>
#include <mutex>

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
    // Called outside the lock: a source that hands the reading to the main thread must not
    // block a main thread that asks at the same moment.
    std::function<saisies_operateur()> source;
    {
        std::lock_guard l(verrou_source);
        source = source_saisies;
    }
    return source ? source() : saisies_operateur{};
}

int64_t affecte_type_mots_symbologie(int64_t delimiteur)
{
    constexpr int64_t simple = 1, a_proteger = 5;
    const auto* c = transcription_bibliotheque::codage(numero_codage_appli.load());
    if (!c)
        return simple;
    using transcription_bibliotheque::classe_delimiteur;
    switch (c->delimiteur) {
    case classe_delimiteur::toujours:
        return a_proteger;
    case classe_delimiteur::courants:
        return delimiteur == 44 || delimiteur == 59 || delimiteur == 124 ? a_proteger : simple;
    case classe_delimiteur::ean:
        if (delimiteur == 44)
            return a_proteger;
        if (delimiteur == 59 && saisies_courantes().reserves)
            return a_proteger;
        return simple;
    case classe_delimiteur::jamais:
        return simple;
    }
    return simple;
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
    // Emptied with their capacity kept: the dispatcher trades buffers with them.
    retour_chaine_resultat.truncate(0);
    retour_chaine_reelle.truncate(0);
    retour_chaine_legende.truncate(0);
    retour_chaine_checksum.truncate(0);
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

namespace {

// The wording of each error code: its one-line form and the first sentence of its complete form.
struct texte_erreur {
    int64_t code;
    const char* simple;
    const char* complet;
};

constexpr texte_erreur textes_erreurs[] = {
    {1, "Error: invalid number of chars",
     "The number of chars of the data to code isn't allowed by the setted coding!"},
    {2, "Error: invalid char", "A char of the data to code isn't allowed by the setted coding!"},
    {3, "Error: invalid parameter", "A parameter of the transcription isn't valid!"},
    {4, "Error: invalid check char",
     "The check char of the data to code doesn't match the computed one!"},
    {5, "Error: invalid data",
     "The data to code isn't a valid CIP, PZN, ISBN header or Italian Pharmacode!"},
    {6, "Error: erroneous, unknown or non-numerical identifier",
     "An identifier of the data to code is erroneous, unknown or non-numerical!"},
    {7, "Error: incomplete or unknown identifier",
     "An identifier of the data to code is incomplete or unknown!"},
    {8, "Error: erroneous identifier or non-numerical data",
     "An identifier of the data to code is erroneous or its data isn't numerical!"},
    {9, "Error: data out of the date format YYMM",
     "A data of the data to code is out of the date format YYMM!"},
    {10, "Error: data out of the date format YYMMDD",
     "A data of the data to code is out of the date format YYMMDD!"},
    {11, "Error: data of incorrect length", "A data of the data to code has an incorrect length!"},
    {12, "Error: invalid data", "A data of the data to code isn't valid!"},
    {13, "Error: out-of-format data", "A data of the data to code is out of its format!"},
};
constexpr texte_erreur texte_inconnu = {0, "Error: unknown error",
                                        "An unknown error occurred during the transcription!"};

// Code 3 names what is wrong by its position.
constexpr const char* parametre_codage = "The setted coding isn't valid!";
constexpr const char* parametre_special = "The special option isn't valid for the setted coding!";

const texte_erreur& texte_du_code(int64_t code)
{
    for (const auto& t : textes_erreurs)
        if (t.code == code)
            return t;
    return texte_inconnu;
}

// Two ends of line, as messages put between paragraphs.
const QString deux_fins_ligne = QStringLiteral("\n\n");

} // namespace

QString classe_objet_transcripteur::message_erreur_simple(int64_t code)
{
    return QString::fromUtf8(texte_du_code(code).simple);
}

QString classe_objet_transcripteur::message_erreur_complet(int64_t code, int64_t position,
                                                           QString& speciale) const
{
    if (code == transcription_bibliotheque::parametre_invalide) {
        if (position == 1)
            return QString::fromUtf8(parametre_codage);
        if (position == 5)
            return QString::fromUtf8(parametre_special);
        return QString::fromUtf8(texte_du_code(code).complet);
    }
    QString texte = QString::fromUtf8(texte_du_code(code).complet);
    if (position > 0) {
        texte += deux_fins_ligne;
        texte += transcription_bibliotheque::erreur_gs1(code) ? QStringLiteral("Inspect from the ")
                                         : QStringLiteral("Inspect the ");
        texte += QString::number(position);
        texte += position == 1 ? QStringLiteral(" st char !") : QStringLiteral("th char !");
    }
    // GS1-128 gives the identifier, a tab, and the data at fault followed by a tab.
    const auto* c = transcription_bibliotheque::codage(init_numero_codage);
    if (c && c->identifiants_gs1 && !speciale.isEmpty()) {
        const QStringList parties = speciale.split(QChar(u'\t'));
        texte += deux_fins_ligne;
        texte += QStringLiteral("Identifier: ") + parties.value(0);
        if (!parties.value(1).isEmpty()) {
            texte += QChar(u'\n');
            texte += QStringLiteral("Data: ") + parties.value(1) + parties.value(2);
        }
    }
    return texte;
}

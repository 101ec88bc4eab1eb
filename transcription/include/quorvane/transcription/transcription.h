#pragma once
// Transcription core: the encoder dispatcher, the transcriber object and the current coding.
// Everything here is thread-safe: any number of threads may transcribe at once.
#include "quorvane/platform/texte.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace transcription_bibliotheque {

// Transcription error codes.
enum code_erreur : int64_t {
    succes = 0,
    nombre_caracteres = 1,     // invalid number of characters
    caractere_invalide = 2,    // invalid character
    parametre_invalide = 3,    // invalid parameter (position 1 the coding, 5 the special option)
    controle_faux = 4,         // check character does not match
    donnee_invalide = 5,       // invalid CIP, PZN, ISBN header or Italian Pharmacode data
    // 6 to 13: GS1-128 element strings; the position is the first character of the identifier.
    identifiant_errone = 6,    // identifier erroneous, unknown or not numerical
    identifiant_incomplet = 7, // identifier incomplete or unknown
    donnee_non_numerique = 8,  // non-numerical data in a numerical field
    date_hors_aamm = 9,            // field out of the date format YYMM
    date_hors_aammjj = 10,         // field out of the date format YYMMDD
    longueur_incorrecte = 11,  // field of incorrect length
    // 12 ("invalid data") has a wording but nothing gives it: a check digit that does not match
    // gives 4 (controle_faux), as in every other coding.
    hors_format = 13,          // field out of its format (a numerical prefix broken)
};

// What the dispatcher has already read of a datum, handed to an encoder that reads the same:
// the comparison codes of its characters (plateforme::codes_comparaison), and whether the caller
// reads only the data to print (a batch), so that the other texts may be left empty.
struct donnee_lue {
    std::u32string_view codes;
    bool imprimer_seul = false;
};

// Whether a code is one of the GS1-128 element string errors (6 to 13).
constexpr bool erreur_gs1(int64_t code) { return code >= identifiant_errone && code <= hors_format; }

// The dispatcher: empties the four text outputs and the position, calls the encoder of the
// coding (1..23), and empties the texts again on an error. Coding 12 (GS1-128) writes the
// identifier and data at fault into `speciale`. Returns the error code.
int64_t QuorvaneBasic(int64_t numero_codage, const plateforme::texte_donnee& donnees, bool reserves,
                      int64_t controle, QString& speciale, QString& donnees_a_imprimer,
                      QString& donnees_reelles, QString& legende, QString& checksum,
                      int64_t& position_erreur);

// EAN/UPC check digit over the comparison codes of `caracteres` (one code per character).
// `count` digits are weighted; with count + 1, + 3 or + 6 items, item `count` is a given
// check digit that must match (error 4 at count + 1). Non-digit among the first `count`:
// error 2 at its 1-based index. On success `check` receives the computed digit; errors leave
// `check` unchanged, and success leaves the position unchanged. Fewer than `count` items: error 1
// at 0. Item 0 weighs 1 for a count of 12 and 3 otherwise, which is right for counts 7, 11 and 12
// only: UPC-E is checked on its 11-digit UPC-A form.
int64_t ean_upc_calcule_verifie_checksum(std::span<const char32_t> caracteres, QString& check,
                                         int64_t& position_erreur, int64_t count);

} // namespace transcription_bibliotheque

// One transcription request and its result, reused for any number of data.
class classe_objet_transcripteur {
public:
    // Inputs.
    int64_t init_numero_codage = 0;
    bool init_demande_reserves = false;
    int64_t init_nb_car_controle = 0;
    QString chaine_speciale;
    bool init_erreur_si_vierge = false;
    bool init_erreurs_simplifiees = false;

    // Outputs of the last transcrit().
    QString retour_chaine_resultat;   // data to print, or the error text
    QString retour_chaine_reelle;     // data really coded
    QString retour_chaine_legende;    // caption
    QString retour_chaine_checksum;   // check characters
    int64_t retour_emplacement_erreur = 0;
    int64_t retour_code_erreur = 0;

    // Fills the inputs from the current coding and the operator's options.
    void initie_selon_saisies_operateur();

    bool transcrit(const plateforme::texte_donnee& donnees);
    bool transcrit(const QString& donnees) { return transcrit(plateforme::texte_donnee(donnees)); }

    // The complete operator wording of an error code at a position.
    QString message_erreur_complet(int64_t code, int64_t position, QString& speciale) const;
    // The one-line wording, beginning "Error: ".
    static QString message_erreur_simple(int64_t code);
};

namespace transcription_partage {

// The current coding number, 1..23, 1 at start.
extern std::atomic<int64_t> numero_codage_appli;

// The operator's transcription options, as the options page holds them.
struct saisies_operateur {
    bool reserves = false;        // quiet zones (cb_reserves)
    bool controle = false;        // check character (cb_controle)
    QString chaine_speciale;      // special option of the current coding
};
// The options page installs its reader here; by default no options are set. The reader runs on
// the thread that asks (a transcription worker too), so one that reads widgets hands the reading
// to the main thread.
void definit_source_saisies(std::function<saisies_operateur()> source);
saisies_operateur saisies_courantes();

// Field kind (ArrayPartageStream.type_mot: 1 simple, 5 to protect if necessary) for a column
// of data to print of the current coding in a file with this delimiter.
int64_t affecte_type_mots_symbologie(int64_t delimiteur);

} // namespace transcription_partage

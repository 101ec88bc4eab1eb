#pragma once
// The transcribe-file page without its widgets: the rows of its pop-ups, the checks and the column
// plan made when "Transcribe a file" is pressed, the refusals made before a run, and the worker
// that reads the data file, transcribes one column of each record and writes the result file.
//
// What the page calls (main thread), in order:
// - verdict v = verifie_prepare_saisies(source, wanted columns, available columns); on refusal
//   show v.message and stop;
// - the data file chosen, the save dialog suggests nom_resultat_defaut(file name);
// - refus_avant_run(p): a non-empty text is shown and the run does not start;
// - encodage_en_vigueur(...) for the encoding-correction message (message_correction_codage);
// - on the job runner's worker: transcription_thread(p, l), l built as for the create-file page
//   (stop request, progress, questions through the runner, elapsed time, long-record question);
//   then stage 5 and lance_timer_final; the timer returns the page to stage 0 and unlocks it.
// Nothing already there is lost: the result is published complete under its name when the run
// ends or the operator stops it; a read or write failure, or a data file that cannot be opened,
// leaves whatever had that name untouched.
#include "quorvane/files/options_fichier.h"
#include "quorvane/files/champs_guillemets.h"
#include "quorvane/transcription/transcription.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>

class ArrayInputStream;
class interlocuteur_annuler_poursuivre;

namespace trans_fichier {

enum class enum_stade_fichier : int64_t {
    repos = 0,
    previsu_lecture = 1,
    previsu_lue = 2,
    previsu_montree = 3,
    transcription = 4,
    transcription_finie = 5,
};

// No limit on the records of a run.
inline constexpr int64_t sans_limite = std::numeric_limits<int64_t>::max();

// Rows of the pop-ups, in row order: the file options both file pages share.
using options_fichier::ligne_entier;
using options_fichier::ligne_texte;
using options_fichier::ligne_codage;
using options_fichier::lignes_codage_final;
using options_fichier::lignes_codage_origine;
using options_fichier::lignes_delimiteur_final;
using options_fichier::lignes_delimiteur_origine;
using options_fichier::lignes_fin_ligne;
inline constexpr const auto& lignes_guillemets = options_fichier::lignes_guillemets_transcription;
// What the run does with the transcribed column: the data of the action pop-up's rows.
enum class action_transcription { ajouter_colonne, remplacer_colonne };
struct ligne_action {
    const char16_t* texte;
    action_transcription action;
};
inline constexpr std::array<ligne_action, 2> lignes_transcription{{
    {u"add a column", action_transcription::ajouter_colonne},
    {u"replace the column", action_transcription::remplacer_colonne},
}};

// Whether an end-of-line row's text goes with the result encoding, and the end of line that
// follows a change of that encoding.
using plateforme::fin_ligne_apres_codage;
using plateforme::fin_ligne_permise;

// Extra columns: the operator's wish, or what the current coding and options produce.
struct colonnes_demandees {
    bool checksum = false;
    bool reel = false;
    bool legende = false;
};

// Where the transcription and the extra columns go in a result record.
struct plan_colonnes {
    int64_t index_colonne_a_coder = 0;
    bool ajout_colonne = true;
    int64_t index_colonne_codee = 1;
    int64_t index_colonne_checksum = -1;
    int64_t index_colonne_reel = -1;
    int64_t index_colonne_legende = -1;
    int64_t colonnes_a_ajouter = 0;   // 0, 1, 2, 3, 12, 13, 23 or 123
};

// The source choices the checks read.
struct saisies_source {
    int64_t delimiteur_origine = 0;   // tag of popup_delimiteur_origine
    QString numero_colonne;           // text of tf_numero_colonne
    action_transcription action = action_transcription::ajouter_colonne;   // data of popup_transcription's row
};

struct verdict {
    bool ok = false;
    QString message;   // shown when refused
    plan_colonnes plan;
};

// The input checks and the placing of the result columns.
verdict verifie_prepare_saisies(const saisies_source& s, colonnes_demandees voulues, colonnes_demandees disponibles);

// Default result name: the data file's name less its last extension, then "_result".
QString nom_resultat_defaut(const QString& nom_fichier_lecture);

// Suffix of the numbers in the worker's questions (1st, 2nd, 3rd, 11th, 21st, 112th).
using options_fichier::suffixe_ordinal;

// The output choices of a run.
struct choix_sortie {
    int64_t delimiteur = 9;
    plateforme::codage_texte codage{plateforme::encodage::macroman, false};
    QString fin_ligne = QStringLiteral("\n");
    ArrayPartageStream::protection_guillemets guillemets = ArrayPartageStream::protection_guillemets::jamais;
};

// Everything the worker reads, fixed on the main thread before the run.
struct parametres_transcription {
    QString fichier_lecture;
    plateforme::encodage codage_origine = plateforme::encodage::macroman;
    int64_t delimiteur_origine = 0;
    QString fichier_ecriture;
    choix_sortie sortie;
    plan_colonnes plan;
    ArrayPartageStream::type_mot type_mots_symbologie = ArrayPartageStream::type_mot::simple;
    classe_objet_transcripteur objet_transcripteur;   // init_erreur_si_vierge, init_erreurs_simplifiees set
    bool arret_sur_erreur = false;
    int64_t nb_lignes_a_transcrire = sans_limite;
    bool quantite_restreinte = false;   // the preview was stopped, or only its lines are transcribed
};

// Whether two paths name one file (same device and inode); false when either does not exist.
bool meme_fichier(const QString& a, const QString& b);

// Refusals made before a run, on the main thread: the result file is the data file, or the
// result encoding cannot write the end of line. Empty when the run may start.
QString refus_avant_run(const parametres_transcription& p);

// The encoding the reader uses for the data file (a byte-order mark wins over the chosen one);
// the chosen one when the file cannot be opened.
plateforme::encodage encodage_en_vigueur(const QString& fichier, plateforme::encodage codage, int64_t delimiteur);
// "The presence of a header in the data file leads to correct your choice about its coding!"
QString message_correction_codage();

// "Transcribing a variable printing data file" and two ends of line.
QString rapport_initie();
QString message_erreur_lecture();
QString message_erreur_ecriture(int cause = 0);   // cause: the errno of the failed write

// A question of the worker, with its buttons.
enum class genre_question {
    annuler_poursuivre,   // "Cancel" and "Go on"
    ok_visu,              // "OK" and the link "Open the obtained file folder"
};
struct question {
    genre_question genre = genre_question::ok_visu;
    QString texte;
    QString fichier;   // the result file (ok_visu)
};

// How the worker reaches its job runner.
struct liaisons_transcription {
    std::atomic<bool>* arret = nullptr;   // the operator's stop request, read before each record
    std::function<void(int64_t pourcentage)> progression;   // at each change of the whole percent
    std::function<bool(const question&)> demande;           // true for "Go on"
    std::function<QString()> duree;                         // elapsed time in words
    interlocuteur_annuler_poursuivre* jauge = nullptr;      // the reader's long-record question
};

struct resultat_transcription {
    int64_t lus = 0;
    int64_t correctes = 0;
    int64_t erreurs_transcription = 0;
    int64_t erreurs_guillemets = 0;
    int64_t vides = 0;
    int64_t courtes = 0;
    bool arret = false;             // the operator refused to go on after an error: no report
    bool quantite_restreinte = false;
    bool erreur_lecture = false;
    bool source_coupee = false;     // the data file lost bytes while it was read (a read error)
    bool erreur_ecriture = false;
    bool publie = false;            // the result file is in place under its name
    QString rapport;                // the report shown; empty when none was
};

// The reader's last call after a file's final line end gives one record without data (no field,
// or one empty field): that is the end of the file, not a line of it, so the preview and the
// result keep their lines in step with the source.
bool fin_apres_fin_ligne(const ArrayInputStream& lecteur, const QStringList& champs);

// Transcribes one record in place: the column's value replaced by (or followed by) its
// transcription, then the extra columns of the plan. False when the transcription failed.
bool transcrire_ligne(const parametres_transcription& p, classe_objet_transcripteur& t, QStringList& valeurs,
                      QList<ArrayPartageStream::type_mot>& types);

// The worker.
resultat_transcription transcription_thread(const parametres_transcription& p, const liaisons_transcription& l);

} // namespace trans_fichier

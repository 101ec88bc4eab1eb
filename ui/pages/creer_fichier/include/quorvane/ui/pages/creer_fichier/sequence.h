#pragma once
// The create-file page without its widgets: the rows of a run (left constant, zero-padded counter,
// right constant), the two previews, the checks made when "Create a file" is pressed, and the
// columns and field kinds of the file written.
//
// What the page calls (main thread):
// - tf_increment / tf_nb_lignes text change: modele.increment_change(text) /
//   modele.nb_lignes_change(text), then the previews;
// - tf_gauche / tf_variable / tf_droite text change: the previews;
// - previews: apercus a = modele.maj_saisie(left, variable, right), shown in tf_tout_premier and
//   tf_tout_dernier;
// - "Create a file": verdict v = modele.verifie_prepare_saisies(texts, output choices, available
//   columns); on refusal the page shows v.message (no remember key, no beep) and gives the focus
//   to v.champ with v's selection; on success it asks for the file and starts the run with
//   modele.parametres_run(file, output choices) (creation.h).
#include "quorvane/files/options_fichier.h"
#include "quorvane/files/champs_guillemets.h"
#include "quorvane/transcription/transcription.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace creer_fichier {

// Most digits of the three digit-only fields, and the largest variable.
inline constexpr int chiffres_variable = 9;
inline constexpr int chiffres_increment = 3;
inline constexpr int chiffres_lignes = 7;
inline constexpr uint64_t variable_maxi = 999'999'999;

// Stage of the page: idle, worker running, worker finished and waiting for the main thread.
enum class enum_stade_creer : int64_t { repos = 0, en_cours = 1, fini = 2 };

// The integer value of a digits-only field's text: its leading digits (0 for an empty text),
// saturated at the largest unsigned value.
uint64_t valeur_champ(QStringView texte);

// The counter in decimal, "0" put in front until it has nb_chiffres_mini characters (never cut).
QString nombre_complete(uint64_t valeur, int64_t nb_chiffres_mini);
// The same, appended to `sortie` (the worker reuses one buffer for every row).
void ajoute_nombre_complete(QString& sortie, uint64_t valeur, int64_t nb_chiffres_mini);

// Suffix of the row number in the worker's questions (1st, 2nd, 11th, 21st, 111th).
using options_fichier::suffixe_ordinal;

// Output file choices of a run: the values of the four output pop-ups.
struct choix_sortie {
    int64_t delimiteur = 9;   // 9, 59, 44 or 124
    plateforme::codage_texte codage{plateforme::encodage::macroman, false};
    QString fin_ligne = QStringLiteral("\n");
    ArrayPartageStream::protection_guillemets guillemets = ArrayPartageStream::protection_guillemets::jamais;
};

// Extra columns: the operator's wish, or what the current coding and options produce
// (csp_partage_deux.detail_checksum, detail_reel, detail_legende).
struct colonnes_demandees {
    bool checksum = false;
    bool reel = false;
    bool legende = false;
};

// The columns a run writes: 0 the data to code, 1 its transcription, then the extra columns.
struct plan_colonnes {
    int64_t colonnes_a_ajouter = 0;   // 0, 1, 2, 3, 12, 13, 23 or 123
    int64_t index_colonne_checksum = -1;
    int64_t index_colonne_reel = -1;
    int64_t index_colonne_legende = -1;
    qsizetype nb_colonnes() const;
};
// A column is written when it is asked for and available; the extra columns follow column 1
// without gaps, in the order check characters, data really coded, caption.
plan_colonnes numerote_colonnes(colonnes_demandees choix, colonnes_demandees disponibles);

// Field kinds of the columns. The data to code is protected if necessary whatever the delimiter,
// so that a constant holding a tab cannot add a column to a tab-delimited file. The data to print
// takes `type_transcription` (transcription_partage::affecte_type_mots_symbologie), the check
// characters are simple, the data really coded and the caption take the kind of column 1.
QList<ArrayPartageStream::type_mot> types_colonnes(const plan_colonnes& p,
                                                   ArrayPartageStream::type_mot type_transcription);

// The previews of maj_depuis(genre_maj::saisie).
struct apercus {
    QString tout_premier;
    QString tout_dernier;
};

// The texts of the page's fields that the checks read.
struct saisies {
    QString gauche;
    QString variable;
    QString droite;
    QString increment;
    QString nb_lignes;
    QString tout_premier;
    QString tout_dernier;
};

// Where the page puts the focus after a refusal.
enum class champ_fautif {
    aucun,
    tf_gauche,
    tf_variable,
    tf_droite,
    tf_increment,
    tf_nb_lignes,
    tf_tout_premier,
    tf_tout_dernier,
    popup_fin_ligne,
};

// Outcome of the checks before a run.
struct verdict {
    bool ok = false;
    QString message;   // empty when ok
    champ_fautif champ = champ_fautif::aucun;
    // Selection put in the field: -1 for the whole text, 0 for none, else `longueur`
    // characters from `debut`.
    int64_t selection_debut = 0;
    int64_t selection_longueur = 0;
};

// A transcriber as a run needs it: the current coding and options, empty data not an error,
// one-line error texts.
classe_objet_transcripteur nouveau_transcripteur();

struct parametres_creation;

// The page's run values, kept in step with its fields (the page's fields of the same names).
class modele_creer_fichier {
public:
    // Text-change handlers of the increment and rows fields.
    void increment_change(QStringView texte);
    void nb_lignes_change(QStringView texte);

    // maj_depuis(genre_maj::saisie): the previews from the three texts of the first row. With an empty
    // variable both previews are empty; with the increment or the row count at 0 the last one is.
    // Otherwise the run values (constants, first value, width, last value) are taken now.
    apercus maj_saisie(const QString& gauche, const QString& variable, const QString& droite);

    // The data to code of the row whose counter is valeur_variable_a_coder.
    QString calcul_chaine_a_coder() const;

    // The checks before a run, in order, stopping at the first refusal: variable, increment and
    // row count present; first and last rows transcribed; then what the file could not hold: a
    // constant that needs quotes the quote choice "never" forbids, a character or an end of line
    // the encoding cannot write, a remembered value too long for the variable field. Makes a new
    // transcriber (`objet_transcripteur`, or `transcripteur` when given) and, when all pass,
    // numbers the extra columns.
    verdict verifie_prepare_saisies(const saisies& textes, const choix_sortie& sortie,
                                    colonnes_demandees disponibles);
    verdict verifie_prepare_saisies(const saisies& textes, const choix_sortie& sortie,
                                    colonnes_demandees disponibles, const classe_objet_transcripteur& transcripteur);

    // Everything the worker reads, copied for the run (`type_transcription` from
    // transcription_partage::affecte_type_mots_symbologie of the delimiter).
    parametres_creation parametres_run(const QString& fichier, const choix_sortie& sortie,
                                       ArrayPartageStream::type_mot type_transcription) const;

    // Fields of the page.
    int64_t index_colonne_checksum = -1;
    int64_t index_colonne_legende = -1;
    int64_t index_colonne_reel = -1;
    int64_t colonnes_a_ajouter = 0;
    bool colonne_checksum = false;
    bool colonne_legende = false;
    bool colonne_reel = false;
    classe_objet_transcripteur objet_transcripteur;
    uint64_t valeur_variable_initiale = 0;
    uint64_t increment = 0;
    int64_t nb_chiffres_mini = 0;
    uint64_t valeur_variable_a_coder = 0;
    QString chaine_gauche_initiale;
    QString chaine_droite_initiale;
    bool arret_sur_erreur = false;
    bool memoriser_derniere_valeur = false;
    QString valeur_variable_finale;
    int64_t nb_lignes_a_creer = 0;
    enum_stade_creer stade = enum_stade_creer::repos;
};

} // namespace creer_fichier

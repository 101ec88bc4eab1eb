#pragma once
// The create-file page's settings (section "creer_fichier" of the preference and state files)
// and the rows of its four output pop-ups.
//
// What the page calls (main thread):
// - import_export_parametres(quoi, sens): raise globales_generiques::Changement_interne; on
//   export fill a reglages_creer_fichier from the controls and call echange(exporte); on
//   import call echange(importe) on the controls' current values, then set each control
//   that `appliques` names (the fields' and boxes' change handlers run as for typed changes),
//   then maj_depuis(genre_maj::saisie); lower the counter on every way out.
#include "quorvane/core/preferences.h"
#include "quorvane/files/options_fichier.h"
#include "quorvane/ui/pages/creer_fichier/sequence.h"

#include <QString>
#include <array>
#include <cstdint>

namespace creer_fichier {

inline const QString section_reglages = QStringLiteral("creer_fichier");

// Rows of the output pop-ups, in row order: the file options both file pages share.
using options_fichier::ligne_entier;
using options_fichier::ligne_texte;
using options_fichier::lignes_fin_ligne;
inline constexpr const auto& lignes_delimiteur = options_fichier::lignes_delimiteur_final;
inline constexpr const auto& lignes_codage = options_fichier::lignes_codage_final;
inline constexpr const auto& lignes_guillemets = options_fichier::lignes_guillemets_creation;

// Whether an end-of-line row's text goes with the encoding, and the end of line that follows a
// change of that encoding.
using plateforme::fin_ligne_apres_codage;
using plateforme::fin_ligne_permise;

// The kept values, named after their controls.
struct reglages_creer_fichier {
    QString tf_gauche;
    QString tf_variable;
    QString tf_droite;
    QString tf_increment;
    bool cb_arret_sur_erreur = false;
    QString tf_nb_lignes;
    bool cb_memoriser_derniere_valeur = false;
    int64_t popup_delimiteur_final = 0;
    int64_t popup_guillemets = 0;
    int64_t popup_codage_final = 0;
    int64_t popup_fin_ligne = 0;
    bool colonne_checksum = false;
    bool colonne_reel = false;
    bool colonne_legende = false;

    // After an import, the controls that received a stored value; the others keep theirs. The
    // three column Booleans are always set (false when absent).
    struct controles_appliques {
        bool tf_gauche = false;
        bool tf_variable = false;
        bool tf_droite = false;
        bool tf_increment = false;
        bool cb_arret_sur_erreur = false;
        bool tf_nb_lignes = false;
        bool cb_memoriser_derniere_valeur = false;
        bool popup_delimiteur_final = false;
        bool popup_guillemets = false;
        bool popup_codage_final = false;
        bool popup_fin_ligne = false;
    } appliques;

    // Exchanges the values with the settings dictionary of the cycle under way, in the page's
    // order: texts without line ends (the digit fields keep digits only), boxes, pop-up rows
    // applied only when they name an existing row, then the three column Booleans.
    void echange(preferences::sens_parametres sens);
};

} // namespace creer_fichier

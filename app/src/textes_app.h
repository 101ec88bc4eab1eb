#pragma once
// Every text of the launch layer that reaches the operator or an error record, in one table.
#include <QString>

namespace textes_app {

inline QString texte(const char16_t* t) { return QString::fromUtf16(t); }

// Titles and buttons.
inline constexpr const char16_t* titre = u"Quorvane";
inline constexpr const char16_t* titre_serveur = u"Quorvane Server";
inline constexpr const char16_t* erreur_ligne_commande = u"Command line error";
inline constexpr const char16_t* erreur_execution_fichier = u"File execution error";
inline constexpr const char16_t* erreur_reglages = u"Settings error";
inline constexpr const char16_t* ok = u"OK";

// Command line words that could not be used.
inline constexpr const char16_t* parametre_trouve = u"The following command line parameter was found:";
inline constexpr const char16_t* parametres_trouves = u"The following command line parameters were found:";
inline constexpr const char16_t* seconde_partie = u"but the second part ";
inline constexpr const char16_t* ce_parametre = u"but this parameter ";
inline constexpr const char16_t* pas_un_chemin = u"is not a file path.";
inline constexpr const char16_t* chemin_alias = u"is the path of an alias, not of a file.";
inline constexpr const char16_t* chemin_dossier = u"is the path to a folder, not a file.";
inline constexpr const char16_t* non_interprete = u"but it  could not be interpreted!";
inline constexpr const char16_t* non_interpretes = u"but they could not be interpreted!";
inline constexpr const char16_t* et_cetera = u"   etc...";

// Server settings not imported at launch.
inline constexpr const char16_t* reglages_non_importes =
    u"Quorvane failed to import its server function settings at launch.";
inline constexpr const char16_t* reglages_par_defaut =
    u"Default settings have been applied to the server function for this session.";
inline constexpr const char16_t* parametres_ignores = u"Command line parameters were ignored.";
inline constexpr const char16_t* fichier_non_execute = u"The file being launched has not been executed.";

// A state file handed over by a later launch that is not restored.
inline constexpr const char16_t* etat_transmis = u"The state file \"";
inline constexpr const char16_t* etat_introuvable =
    u"\", handed over by a later launch of Quorvane, was not restored: it is not a file that can be opened.";
inline constexpr const char16_t* etat_sans_interface =
    u"\", handed over by a later launch of Quorvane, can only be restored by the operator interface, which "
    u"cannot be shown.";

// Instant transcription ("-f").
inline constexpr const char16_t* nombre_parametres = u"Error: invalid number of parameters in the command line";
inline constexpr const char16_t* parametre_codage = u"Error: invalid encoding parameter in the command line";
inline constexpr const char16_t* parametre_fin_de_ligne = u"Error: invalid end_of_line parameter in the command line";
inline constexpr const char16_t* parametre_transcription = u"Error: invalid transcription parameter";
inline constexpr const char16_t* resultats_de_la_ligne =
    u"The results file corresponding to the command line parameters:";
inline constexpr const char16_t* non_cree = u"could not be created!";
// Clipboard ("-c").
inline constexpr const char16_t* resultats_des_parametres = u"The results corresponding to the command line parameters:";
inline constexpr const char16_t* sans_session_graphique =
    u"could not be put on the clipboard: there is no graphical session (X11 or Wayland) here.";
inline constexpr const char16_t* presse_papiers_non_pris = u"could not be put on the clipboard!";

// Without any window (standard error).
inline constexpr const char16_t* sans_interface =
    u"Quorvane: no interface can be shown; the server serves its instructions folder until it is "
    u"asked to quit (-q).";
inline constexpr const char16_t* erreurs_enregistrees = u"Quorvane server: new errors are recorded in ";
inline constexpr const char16_t* erreurs_non_enregistrees = u"Quorvane server: these errors could not be recorded in ";
inline constexpr const char16_t* prefixe_serveur = u"Quorvane server: ";
// A display named that does not answer (%1: its variable, then where, in double quotes, then
// ", cannot be reached" and why).
inline constexpr const char16_t* affichage_injoignable = u"Quorvane: the display named by %1.";
// A display that answered but that no Qt platform asked for could use (%2: those platforms).
inline constexpr const char16_t* affichage_inutilisable =
    u"Quorvane: the display named by %1, cannot be used: no Qt platform of \"%2\" could show windows on it.";
// The display's server ended under the run (written ahead, said from a signal handler).
inline constexpr const char16_t* affichage_perdu = u"Quorvane: the display named by %1, went away.";

} // namespace textes_app

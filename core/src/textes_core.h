#pragma once
// Every text of the core layer that reaches the operator, in one table.
#include <QString>

namespace textes_core {

inline QString texte(const char16_t* t) { return QString::fromUtf16(t); }

// Dialogs.
inline constexpr const char16_t* titre = u"Quorvane";
inline constexpr const char16_t* erreur = u"Error !";
inline constexpr const char16_t* dossier_protege =
    u"The chosen directory is write-protected, it will not be possible to save a file there!";
inline constexpr const char16_t* fichier_protege =
    u"The pre-existing file is write-protected, it will not be possible to overwrite it!";
inline constexpr const char16_t* operation_annulee = u"The operation is cancelled!";
inline constexpr const char16_t* choisir_fichier_ouvrir = u"Select the file to open !";
inline constexpr const char16_t* fichier_illisible = u"File not readable!";
inline constexpr const char16_t* ouverture_annulee = u"Open cancelled !";
inline constexpr const char16_t* choisir_fichier_enregistrer =
    u"Choose a folder and a name for the file to save !";
inline constexpr const char16_t* sans_nom = u"without name";
inline constexpr const char16_t* choisir_dossier_enregistrer =
    u"Choose a folder for the file or files to save !";

// Messages.
inline constexpr const char16_t* erreur_fichier =
    u"An error has been encountered during a file operation!\n\nThe process is canceled.";

// Opening with the desktop.
inline constexpr const char16_t* page_non_ouverte =
    u"Quorvane could not open this page: no web browser answered.";
inline constexpr const char16_t* dossier_non_ouvert =
    u"Quorvane could not open this folder: no file manager answered.";
inline constexpr const char16_t* fichier_non_ouvert =
    u"Quorvane could not open this file: no application answered.";
inline constexpr const char16_t* adresse_copiee = u"Its address has been copied to the clipboard.";
inline constexpr const char16_t* chemin_copie = u"Its path has been copied to the clipboard.";

// Durations in words.
inline constexpr const char16_t* heure = u" hour";
inline constexpr const char16_t* minute = u" minute";
inline constexpr const char16_t* pluriel = u"s";
inline constexpr const char16_t* seconde = u" second";
inline constexpr const char16_t* et = u" and ";

// Settings and state files.
inline constexpr const char16_t* erreur_etat = u"An error was detected in the record of the state of the software! Error #1";
inline constexpr const char16_t* preferences_indestructibles =
    u"Error: the software was unable to delete its prefs file into the directory "
    u"\"Application Data\" of the current user!";
inline constexpr const char16_t* etat_enregistre = u"The state of the software has been registered!";
inline constexpr const char16_t* ecriture_echouee =
    u"An error occurred while writing the file!\n\nThis file may already be opened by "
    u"another application?\n\nThe operation was aborted!";
inline constexpr const char16_t* choisir_etat = u"Choose a software state log file!";
inline constexpr const char16_t* pas_un_etat = u"This file doesn't seem to be a registered state of Quorvane!";
inline constexpr const char16_t* etat_abime =
    u"This file doesn't seem to be a registered state of Quorvane, or it is damaged!";
inline constexpr const char16_t* etat_partiel = u"The set of Quorvane has been partially restored!";
inline constexpr const char16_t* etat_complet = u"The set of Quorvane has been totaly restored!";

} // namespace textes_core

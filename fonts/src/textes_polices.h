#pragma once
// Every text of the fonts layer that reaches the operator, in one table.
#include <QString>

namespace textes_polices {

inline QString texte(const char16_t* t) { return QString::fromUtf16(t); }

inline constexpr const char16_t* cause = u"Cause: ";
inline constexpr const char16_t* telecharger = u"Download the last version";
inline constexpr const char16_t* installation_defaillante =
    u"A failing has been detected in the Quorvane installation.\n\nDownload the latest version and then start the installation again.";
inline constexpr const char16_t* annuler = u"Cancel";
inline constexpr const char16_t* ok = u"OK";
inline constexpr const char16_t* erreur_fichier =
    u"An error has been encountered during a file operation!\n\nThe process is canceled.";
inline constexpr const char16_t* erreur_desinstallation_en_cours =
    u"An error seems to have occurred while uninstalling a font while uninstalling one or more fonts!";
inline constexpr const char16_t* operation_annulee = u"\n\nThe operation is canceled!";
inline constexpr const char16_t* erreur_desinstallation_une =
    u"An error seems to have occurred while uninstalling a font!";
inline constexpr const char16_t* erreur_desinstallation_plusieurs =
    u"An error seems to have occurred while uninstalling some fonts!";
inline constexpr const char16_t* pour_les = u"\n\nFor the ";
inline constexpr const char16_t* polices_a_desinstaller = u" fonts to uninstall, ";
inline constexpr const char16_t* un_seul_fichier_desinstalle =
    u"only one file could be uninstalled";
inline constexpr const char16_t* seulement = u"only ";
inline constexpr const char16_t* fichiers_desinstalles = u" files could be uninstalled";
inline constexpr const char16_t* point = u".";
inline constexpr const char16_t* dossier_utilisateur_inaccessible =
    u"For indeterminate reason, the user's library font folder is inaccessible.\n\nThe operation is canceled.";
inline constexpr const char16_t* dossier_ordinateur_inaccessible =
    u"For indeterminate reason, the computer's library font folder is inaccessible.\n\nThe operation is canceled.";
// Around the folder's path.
inline constexpr const char16_t* pas_de_droit_ecriture =
    u"The currently running session does not have write rights to the installation folder of the font(s) to be processed, \"";
inline constexpr const char16_t* pas_de_droit_ecriture_fin = u"\".";
inline constexpr const char16_t* dossier_lecture_seule = u"The installation folder of the font(s) to be processed, \"";
inline constexpr const char16_t* dossier_lecture_seule_fin =
    u"\", is on a read-only file system: nothing can be written there.";
inline constexpr const char16_t* sous_dossier_lecture_seule =
    u"The installation folder of the font(s) to be processed cannot be made in \"";
inline constexpr const char16_t* sous_dossier_lecture_seule_fin = u"\": it is on a read-only file system.";
inline constexpr const char16_t* dossier_non_inscriptible = u"The installation folder of the font(s) to be processed, \"";
// Then the system's description of the cause and ").".
inline constexpr const char16_t* dossier_non_inscriptible_fin = u"\", cannot be written into (";
inline constexpr const char16_t* operation_annulee_installation = u" \n\nThis operation is cancelled!";
inline constexpr const char16_t* pas_de_droit_lecture =
    u"The currently running session does not have read rights in the installation folder of the font(s) to be processed. \n\nThis operation is cancelled!";
inline constexpr const char16_t* dans_le_dossier_choisi = u" in the chosen folder!";
inline constexpr const char16_t* la_police = u"The font ";
inline constexpr const char16_t* police_enregistree =
    u" has been recorded as a file, leaving you to install it by the means of your choice";
inline constexpr const char16_t* une_police_enregistree =
    u"1 font has been recorded as a file, leaving you to install it by the means of your choice";
inline constexpr const char16_t* polices_enregistrees =
    u" fonts were recorded as files, leaving you to install them by the means of your choice";
inline constexpr const char16_t* police_deja_enregistree = u" was already recorded as a file";
inline constexpr const char16_t* une_police_deja_enregistree =
    u"1 font was already recorded as a file";
inline constexpr const char16_t* polices_deja_enregistrees =
    u" fonts were already recorded as files";
inline constexpr const char16_t* police_non_enregistree = u" could not be recorded as a file";
inline constexpr const char16_t* une_police_non_enregistree =
    u"1 font could not be recorded as a file";
inline constexpr const char16_t* polices_non_enregistrees =
    u" fonts could not be recorded as files";
inline constexpr const char16_t* choisir_ce_dossier = u"Choose this folder";
inline constexpr const char16_t* choisir_dossier_enregistrement =
    u"Choose a folder for the font file(s) to record !";
inline constexpr const char16_t* ouvrir_dossier_enregistrement = u"Open recording folder";
inline constexpr const char16_t* erreur_installation_plusieurs =
    u"An error seems to have occurred while installing some fonts!";
inline constexpr const char16_t* erreur_installation_une =
    u"An error seems to have occurred while installing a font!";
inline constexpr const char16_t* une_police_sur = u"\n\nOnly 1 font out of ";
inline constexpr const char16_t* semble_installee = u" seems to have been installed!";
inline constexpr const char16_t* seulement_ = u"\n\nOnly ";
inline constexpr const char16_t* polices_sur = u" fonts out of ";
inline constexpr const char16_t* semblent_installees = u" seem to have been installed!";
inline constexpr const char16_t* installation_faite = u"Installation done!";
inline constexpr const char16_t* si_vous_ne_voyez_pas_la_police = u"If you do not see the font ";
inline constexpr const char16_t* retrait = u"    ";
inline constexpr const char16_t* quittez_le_logiciel_une =
    u"in the software where you want to view it, quit this software (not Quorvane!) then restart it.";
inline constexpr const char16_t* quittez_le_logiciel_plusieurs =
    u"If you do not see the newly installed fonts in the software where you want to view them, quit this software (not Quorvane!) then restart it.";

} // namespace textes_polices

#pragma once
// Where the program keeps and finds things. Every root can be redirected by an environment
// variable so that tests and child processes run in a temporary folder.
#include <QString>

namespace plateforme::chemins {

// Parent of the settings folder "Quorvane" (QUORVANE_APPDATA_DIR, else $XDG_CONFIG_HOME, else ~/.config).
QString dossier_donnees_application();
// The settings folder: <dossier_donnees_application>/Quorvane.
QString dossier_reglages();
// Documents folder (QUORVANE_DOCUMENTS_DIR, else the XDG documents folder, else $HOME).
QString dossier_documents();
// Parent of the server tree "Quorvane_Server" (QUORVANE_SHARED_DIR, else the documents folder).
QString dossier_partage();
// Computer and user font folders (QUORVANE_FONTS_COMPUTER_DIR / QUORVANE_FONTS_USER_DIR).
QString dossier_polices_ordinateur();
QString dossier_polices_utilisateur();
// Application resources holding "library_A.bin" and, in an installation, the computer-wide origin
// server settings (QUORVANE_RESOURCES_DIR, else <exe dir>/../share/quorvane, else the build
// tree's data folder).
QString dossier_ressources();
// Temporary folder (TMPDIR, else /tmp).
QString dossier_temporaire();
// Absolute path of the running executable.
QString chemin_executable();
// $HOME.
QString dossier_personnel();

} // namespace plateforme::chemins

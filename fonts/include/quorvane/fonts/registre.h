#pragma once
// The system font manager (fontconfig): which families are available, where their files are,
// and registering or forgetting a font file.
#include <QList>
#include <QPair>
#include <QString>
#include <sys/types.h>

namespace polices_fonctions::registre {

// An entry of a folder fontconfig searches that fontconfig would open as a font file and is no
// file: opening a named pipe waits for a writer for ever, a device may do anything.
struct fichier_special {
    QString chemin;
    mode_t type = 0;     // S_IFIFO, S_IFSOCK, S_IFCHR or S_IFBLK
    bool lien = false;   // a symbolic link to it
};
// The special files directly in a folder, as fontconfig reads it (names starting with a dot aside,
// links followed). Nothing is opened but the folder.
QList<fichier_special> fichiers_speciaux(const QString& dossier);

// Every list below leaves out the folders that hold a special file (their subfolders stay), so
// that fontconfig never opens one. This sets up the process's own configuration, the one Qt's font
// database lists, the same way, and so that fontconfig never rescans it by itself: called before
// the process draws any text.
void fixe_configuration_processus();

// False when fontconfig cannot be initialised.
bool disponible();
// Every (family, file) of a fresh fontconfig list, first family name of each face, in list
// order. `ok` false when fontconfig could not be initialised.
QList<QPair<QString, QString>> familles_et_fichiers(bool* ok = nullptr);
// Registers a font file: it lies in a folder that fontconfig scans and holds at least one
// face; the folder's cache is brought up to date and this process can draw with the font.
bool enregistre(const QString& fichier);
// Forgets a font file before it is moved away (this process stops using it).
void desenregistre(const QString& fichier);
// Whether fontconfig searches this folder (it lies in one of its font folders); false when
// fontconfig cannot be initialised.
bool dossier_scanne(const QString& dossier);
// Brings the cache of a folder up to date after a file left it (not a folder holding a special
// file, which fontconfig no longer reads).
void rafraichit_dossier(const QString& dossier);

} // namespace polices_fonctions::registre

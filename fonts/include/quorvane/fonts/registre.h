#pragma once
// The system font manager (fontconfig): which families are available, where their files are,
// and registering or forgetting a font file.
#include <QList>
#include <QPair>
#include <QString>

namespace polices_fonctions::registre {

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
// Brings the cache of a folder up to date after a file left it.
void rafraichit_dossier(const QString& dossier);

} // namespace polices_fonctions::registre

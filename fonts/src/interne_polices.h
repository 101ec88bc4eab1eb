#pragma once
// Shared between the module's source files.
#include <QHash>
#include <QString>

namespace polices_fonctions::interne {

void oublie_cache_ordinateur();
// File of each active barcode family, from the last refresh of the active list.
QHash<QString, QString>& fichiers_actifs();
// The place (3 to 6) of a font file, 7 for any other folder, 0 without a file.
int64_t lieu_du_fichier(const QString& fichier);

} // namespace polices_fonctions::interne

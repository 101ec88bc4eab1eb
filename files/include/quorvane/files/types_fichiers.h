#pragma once
// The kinds of file the program opens, accepts by drag and drop and saves.
#include "quorvane/core/dialogues.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// A file-type descriptor of the set.
struct descripteur_type_fichier {
    QString nom;                 // "Quorvane", "Generic Text", ...
    QStringList extensions;      // with their point: ".quorvane"

    // The name and extensions a file dialog filters with.
    bibliotheque::type_fichier type_dialogue() const;
    // Whether the name of `chemin` ends with one of the extensions (letter case ignored).
    bool reconnait(const QString& chemin) const;
};

namespace ensemble_fichiers_drop {

// Builds the three types once (later calls do nothing); every accessor calls it first.
void Initialize();
// The shared descriptors: the same object on every call.
const descripteur_type_fichier& type_natif();
const descripteur_type_fichier& type_texte();
const descripteur_type_fichier& type_csv();
// The three types in the set's order: native, text, CSV.
const QList<const descripteur_type_fichier*>& pAllFileTypes();
// "Quorvane;Generic Text;CSV Text".
QString All();
// The type name of a file, from its extension; "" when it is none of the three.
QString nom_type(const QString& chemin);

} // namespace ensemble_fichiers_drop

namespace file_table_type {

// The type offered when saving a delimited file with that delimiter code (9, 44, 59, 124):
// a name and its extensions (".csv;.txt"); any other code gives "Text" with ".txt".
bibliotheque::type_fichier filetype_table(std::int64_t delimiteur);

} // namespace file_table_type

#pragma once
// The encoding the delimited-text writer uses for one of its names, and the characters it cannot
// write.
#include "quorvane/platform/codec.h"

#include <QString>
#include <QStringView>

namespace creer_fichier {

// The encoding of a writer's encoding name (UTF-8 for a name it does not know, as the writer).
plateforme::encodage encodage_ecrivain(QStringView nom);
// Index of the first character the encoding cannot write; -1 when there is none.
qsizetype premier_non_encodable(QStringView texte, plateforme::encodage e);

} // namespace creer_fichier

#pragma once
// The encoding the delimited-text writer uses for one of its names, and the characters it cannot
// write.
#include "quorvane/files/options_fichier.h"
#include "quorvane/platform/codec.h"

#include <QString>
#include <QStringView>

namespace creer_fichier {

// The encoding of a writer's encoding name.
using options_fichier::encodage_ecrivain;
// Index of the first character the encoding cannot write; -1 when there is none.
qsizetype premier_non_encodable(QStringView texte, plateforme::encodage e);

} // namespace creer_fichier

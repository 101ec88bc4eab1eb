#pragma once
// The caption of a result encoding, and the characters an encoding cannot write.
#include "quorvane/files/options_fichier.h"
#include "quorvane/platform/codec.h"

#include <QString>
#include <QStringView>

namespace creer_fichier {

// The caption of a result row's encoding and mark, as the messages name it.
using options_fichier::texte_codage_final;
// Index of the first character the encoding cannot write; -1 when there is none.
qsizetype premier_non_encodable(QStringView texte, plateforme::encodage e);

} // namespace creer_fichier

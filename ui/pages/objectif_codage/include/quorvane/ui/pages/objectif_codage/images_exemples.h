#pragma once
// The sample pictures of the catalogue rows, from the application's resources.
#include <QImage>
#include <QString>

namespace objectif_codage {

// The picture named `nom` (a catalogue row's `image`), loaded once and kept; a failed load
// keeps nothing, so the next call tries again. A null picture when the resource is missing.
QImage image_exemple(const QString& nom);

} // namespace objectif_codage

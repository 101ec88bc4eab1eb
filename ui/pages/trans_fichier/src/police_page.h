#pragma once
// The control font of the page and of its preview window, at a pixel size.
#include "quorvane/core/widgets/interface.h"

#include <QFont>

namespace trans_fichier {

inline QFont police(int pixels = 13, bool gras = true) { return bibliotheque::police_ui({}, pixels, gras); }

} // namespace trans_fichier

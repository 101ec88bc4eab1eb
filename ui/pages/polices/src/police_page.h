#pragma once
// The control font of the font pages, at a pixel size.
#include "quorvane/core/widgets/interface.h"

#include <QFont>

namespace polices_pages {

inline QFont police(int px = 13, bool gras = true, bool italique = false)
{
    return bibliotheque::police_ui(QString::fromLatin1(bibliotheque::famille_controles), px, gras, italique);
}

} // namespace polices_pages

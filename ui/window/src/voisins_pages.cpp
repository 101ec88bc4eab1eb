#include "quorvane/ui/window/voisins_pages.h"

namespace ui {

voisins_pages& pages_voisines()
{
    static voisins_pages v;
    return v;
}

} // namespace ui

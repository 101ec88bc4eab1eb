#include "quorvane/ui/window/hote_pages.h"

#include "quorvane/server/hote.h"

namespace ui {

hote_pages& hote()
{
    static hote_pages h;
    return h;
}

int64_t hote_contenu_courant() { return hote().contenu_courant ? hote().contenu_courant() : -1; }

int64_t hote_contenu_onglet_precedent()
{
    return hote().contenu_onglet_precedent ? hote().contenu_onglet_precedent() : 0;
}

void hote_montrer(int64_t page, int64_t origine)
{
    if (hote().montrer)
        hote().montrer(page, origine);
}

bool hote_aide_contextuelle() { return hote().aide_contextuelle && hote().aide_contextuelle(); }

int64_t hote_stade_lancement()
{
    return hote().stade_lancement ? hote().stade_lancement() : serveur::stade_interface_prete;
}

} // namespace ui

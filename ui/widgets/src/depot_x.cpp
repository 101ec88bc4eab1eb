#include "depot_x.h"

#include <QGuiApplication>
#include <QWidget>

#if QUORVANE_XCB
#include "quorvane/ui/widgets/connexion_x.h"

#include <xcb/xcb.h>

#include <array>
#include <cstring>
#endif

namespace ui {

#if QUORVANE_XCB
void repasse_glisser(QWidget* champ)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !champ)
        return;
    const auto cible = xcb_window_t(champ->window()->winId());
    const std::array<const char*, 3> noms{"XdndSelection", "XdndPosition", "XdndActionCopy"};
    std::array<xcb_intern_atom_cookie_t, 3> demandes{};
    for (std::size_t i = 0; i < noms.size(); ++i)
        demandes[i] = xcb_intern_atom(c, 1, uint16_t(std::strlen(noms[i])), noms[i]);
    std::array<xcb_atom_t, 3> atomes{};
    for (std::size_t i = 0; i < noms.size(); ++i) {
        reponse_x<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, demandes[i], nullptr));
        if (!r || r->atom == XCB_ATOM_NONE)
            return;   // no drag has ever run on this display
        atomes[i] = r->atom;
    }
    // The drag source owns the drag's selection and names that window in its messages.
    reponse_x<xcb_get_selection_owner_reply_t> source(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atomes[0]), nullptr));
    reponse_x<xcb_query_pointer_reply_t> pointeur(xcb_query_pointer_reply(c, xcb_query_pointer(c, cible), nullptr));
    if (!source || source->owner == XCB_NONE || !pointeur)
        return;
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = cible;
    m.type = atomes[1];
    m.data.data32[0] = source->owner;
    m.data.data32[2] = (uint32_t(uint16_t(pointeur->root_x)) << 16) | uint16_t(pointeur->root_y);
    m.data.data32[3] = XCB_CURRENT_TIME;
    m.data.data32[4] = atomes[2];
    xcb_send_event(c, 0, cible, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
    xcb_flush(c);
}
#else
void repasse_glisser(QWidget*) {}
#endif

} // namespace ui

#include "quorvane/ui/widgets/type_fenetre.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if QUORVANE_XCB
#include "quorvane/ui/widgets/connexion_x.h"

#include <xcb/xcb.h>

#include <array>
#include <cstring>
#endif

namespace ui {

void demande_type_barre_outils(QWidget* fenetre)
{
    if (!fenetre || !fenetre->isWindow())
        return;
#if QUORVANE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    const auto w = xcb_window_t(fenetre->winId());
    // Qt's X platform reads this property each time it sets the window's kind from its flags
    // (a flag change, a native window made again): the kind asked here stays.
    if (QWindow* h = fenetre->windowHandle())
        h->setProperty("_q_xcb_wm_window_type", 0x08);
    // The window is made already: its kind is written now, as Qt writes it, the tool bar first
    // and the kinds of its flags after it for the managers that do not know it.
    const std::array<const char*, 4> noms{"_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_TOOLBAR",
                                          "_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_NORMAL"};
    std::array<xcb_atom_t, 4> atomes{};
    for (std::size_t i = 0; i < noms.size(); ++i)
        if ((atomes[i] = atome_x(c, noms[i])) == XCB_ATOM_NONE)
            return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atomes[0], XCB_ATOM_ATOM, 32, 3, atomes.data() + 1);
    xcb_flush(c);
#endif
}

} // namespace ui

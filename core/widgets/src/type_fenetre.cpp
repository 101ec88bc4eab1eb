#include "quorvane/core/widgets/type_fenetre.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if QUORVANE_XCB
#include "quorvane/core/widgets/reponses_x.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <initializer_list>
#include <vector>
#endif

namespace bibliotheque {

#if QUORVANE_XCB
namespace {

// Qt's own numbers for the kinds of window of its X platform.
constexpr int type_qt_barre_outils = 0x08;
constexpr int type_qt_utilitaire = 0x20;

// Writes the kinds `genres`, the one asked first, then the kinds of its flags for the managers
// that do not know it.
void demande_type(QWidget* fenetre, int type_qt, std::initializer_list<const char*> genres)
{
    if (!fenetre || !fenetre->isWindow())
        return;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    const auto w = xcb_window_t(fenetre->winId());
    // Qt's X platform reads this property each time it sets the window's kind from its flags
    // (a flag change, a native window made again): the kind asked here stays.
    if (QWindow* h = fenetre->windowHandle())
        h->setProperty("_q_xcb_wm_window_type", type_qt);
    // The window is made already: its kind is written now, as Qt writes it.
    const xcb_atom_t propriete = atome_x(c, "_NET_WM_WINDOW_TYPE");
    std::vector<xcb_atom_t> atomes;
    for (const char* g : genres)
        atomes.push_back(atome_x(c, g));
    if (propriete == XCB_ATOM_NONE || std::ranges::count(atomes, xcb_atom_t(XCB_ATOM_NONE)) > 0)
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, propriete, XCB_ATOM_ATOM, 32, static_cast<uint32_t>(atomes.size()),
                        atomes.data());
    xcb_flush(c);
}

} // namespace
#endif

void demande_type_barre_outils([[maybe_unused]] QWidget* fenetre)
{
#if QUORVANE_XCB
    demande_type(fenetre, type_qt_barre_outils,
                 {"_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_NORMAL"});
#endif
}

void demande_type_utilitaire([[maybe_unused]] QWidget* fenetre)
{
#if QUORVANE_XCB
    demande_type(fenetre, type_qt_utilitaire, {"_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_NORMAL"});
#endif
}

} // namespace bibliotheque

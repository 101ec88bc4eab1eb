#pragma once
// An X connection of the program's own, apart from Qt's: the clipboard read or served from any
// thread, without the main thread. Only for code built with libxcb (QUORVANE_XCB).
#include "quorvane/core/widgets/reponses_x.h"

#include <QByteArray>
#include <QDeadlineTimer>

#include <poll.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdint>

namespace ui {

using bibliotheque::atome_x;
using bibliotheque::reponse_x;

// The whole property, deleted once read.
inline reponse_x<xcb_get_property_reply_t> lit_propriete_x(xcb_connection_t* c, xcb_window_t w, xcb_atom_t p)
{
    return reponse_x<xcb_get_property_reply_t>(
        xcb_get_property_reply(c, xcb_get_property(c, 1, w, p, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4), nullptr));
}

// A connection to `affichage` (empty: $DISPLAY) with an input-only window of its own, whose
// property changes it hears.
class connexion_x {
public:
    explicit connexion_x(const QByteArray& affichage)
    {
        int ecran = 0;
        c_ = xcb_connect(affichage.isEmpty() ? nullptr : affichage.constData(), &ecran);
        if (!c_ || xcb_connection_has_error(c_))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
        for (int i = 0; i < ecran && it.rem; ++i)
            xcb_screen_next(&it);
        if (!it.rem)
            return;
        fenetre_ = xcb_generate_id(c_);
        const uint32_t masque = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, fenetre_, it.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, it.data->root_visual, XCB_CW_EVENT_MASK, &masque);
        ok_ = true;
    }
    ~connexion_x()
    {
        if (c_)
            xcb_disconnect(c_);
    }
    connexion_x(const connexion_x&) = delete;
    connexion_x& operator=(const connexion_x&) = delete;

    bool ok() const { return ok_ && !xcb_connection_has_error(c_); }
    xcb_connection_t* c() const { return c_; }
    xcb_window_t fenetre() const { return fenetre_; }

    // The next event that `accepte` takes, others dropped; nullptr on a stop, a time-out or a
    // broken connection.
    template <typename F>
    reponse_x<xcb_generic_event_t> attend(F&& accepte, const std::atomic<bool>* arret, QDeadlineTimer& limite)
    {
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                reponse_x<xcb_generic_event_t> ev(e);
                if (accepte(ev.get()))
                    return ev;
            }
            if (xcb_connection_has_error(c_) || limite.hasExpired() || (arret && arret->load()))
                return nullptr;
            pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
            ::poll(&p, 1, 20);
        }
    }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t fenetre_ = XCB_NONE;
    bool ok_ = false;
};

} // namespace ui

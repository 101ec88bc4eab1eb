#pragma once
// A clipboard manager of the test's own on an X display: owns CLIPBOARD_MANAGER and, when asked
// to keep the clipboard (SAVE_TARGETS), reads its text through lit_presse_papier_x before it
// answers, as a desktop's manager does.
#include "quorvane/tests/support/attente.h"
#include "quorvane/ui/widgets/presse_papiers.h"

#include <QByteArray>
#include <QDeadlineTimer>

#include <poll.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

class gestionnaire_x {
public:
    explicit gestionnaire_x(const QByteArray& affichage) : affichage_(affichage)
    {
        c_ = xcb_connect(affichage.constData(), nullptr);
        const xcb_screen_t* ecran = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        const xcb_window_t w = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, ecran->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          ecran->root_visual, 0, nullptr);
        const char nom[] = "CLIPBOARD_MANAGER";
        auto* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(nom)), nom), nullptr);
        const xcb_atom_t gestionnaire = r ? r->atom : xcb_atom_t(XCB_NONE);
        std::free(r);
        xcb_set_selection_owner(c_, w, gestionnaire, XCB_CURRENT_TIME);
        // Owned once the server has answered after it.
        std::free(xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, gestionnaire), nullptr));
        fil_ = std::thread([this] { sert(); });
    }
    ~gestionnaire_x()
    {
        fin_ = true;
        fil_.join();
        xcb_disconnect(c_);
    }
    // Once the manager has kept a text.
    bool a_garde() const { return garde_pret_.load(); }
    const QByteArray& garde() const { return garde_; }

private:
    void sert()
    {
        QDeadlineTimer limite(4 * essais::borne_attente_ms);
        while (!fin_ && !limite.hasExpired()) {
            xcb_generic_event_t* e = xcb_poll_for_event(c_);
            if (!e) {
                pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
                ::poll(&p, 1, 50);
                continue;
            }
            if ((e->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
                const auto* r = reinterpret_cast<xcb_selection_request_event_t*>(e);
                garde_ = ui::lit_presse_papier_x(affichage_).octets;
                garde_pret_ = true;
                xcb_selection_notify_event_t n{};
                n.response_type = XCB_SELECTION_NOTIFY;
                n.time = r->time;
                n.requestor = r->requestor;
                n.selection = r->selection;
                n.target = r->target;
                n.property = r->property;
                xcb_send_event(c_, 0, r->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&n));
                xcb_flush(c_);
            }
            std::free(e);
        }
    }

    QByteArray affichage_;
    xcb_connection_t* c_ = nullptr;
    std::atomic<bool> fin_{false};
    std::atomic<bool> garde_pret_{false};
    QByteArray garde_;   // written by the thread before garde_pret_
    std::thread fil_;
};

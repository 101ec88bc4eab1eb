#include "quorvane/core/widgets/boites_fenetre.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>

#if QUORVANE_XCB
#include "quorvane/core/widgets/reponses_x.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace bibliotheque {

namespace {

// The window at the foot of the chain of windows `w` stands over (transient for).
QWindow* pied(QWidget* w)
{
    QWindow* f = w->windowHandle();
    while (f && f->transientParent())
        f = f->transientParent();
    return f;
}

#if QUORVANE_XCB
// The requests to minimise a window that pagers and task bars send the window manager (through
// the root window), heard on a connection of the program's own: the window manager may iconify a
// whole family of windows for a request about one of them, and only the one asked refuses it.
class demandes_reduction {
public:
    static demandes_reduction& instance()
    {
        static auto* d = new demandes_reduction;
        return *d;
    }
    // Whether the last minimise asked was of the window `w` (forgotten then).
    bool demandee(xcb_window_t w)
    {
        releve();
        const bool oui = derniere_ == w;
        derniere_ = XCB_WINDOW_NONE;
        return oui;
    }

private:
    demandes_reduction()
    {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection())
            return;
        int ecran = 0;
        c_ = xcb_connect(nullptr, &ecran);
        if (!c_ || xcb_connection_has_error(c_)) {
            if (c_)
                xcb_disconnect(c_);
            c_ = nullptr;
            return;
        }
        changement_ = atome_x(c_, "WM_CHANGE_STATE");
        etat_ = atome_x(c_, "_NET_WM_STATE");
        cache_ = atome_x(c_, "_NET_WM_STATE_HIDDEN");
        const uint32_t masque = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_)); it.rem; xcb_screen_next(&it))
            xcb_change_window_attributes(c_, it.data->root, XCB_CW_EVENT_MASK, &masque);
        xcb_flush(c_);
        auto* n = new QSocketNotifier(xcb_get_file_descriptor(c_), QSocketNotifier::Read, qApp);
        QObject::connect(n, &QSocketNotifier::activated, n, [this] { releve(); });
    }

    void releve()
    {
        if (!c_)
            return;
        while (reponse_x<xcb_generic_event_t> e{xcb_poll_for_event(c_)}) {
            if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
                continue;
            const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e.get());
            const uint32_t* d = m->data.data32;
            // ICCCM's IconicState (3), or the hidden state added.
            if ((m->type == changement_ && d[0] == 3) || (m->type == etat_ && d[0] == 1 && (d[1] == cache_ || d[2] == cache_)))
                derniere_ = m->window;
        }
    }

    xcb_connection_t* c_ = nullptr;
    xcb_atom_t changement_ = XCB_ATOM_NONE;
    xcb_atom_t etat_ = XCB_ATOM_NONE;
    xcb_atom_t cache_ = XCB_ATOM_NONE;
    xcb_window_t derniere_ = XCB_WINDOW_NONE;
};
#endif

// Whether a minimise of the window `w` itself was asked (unknown: false).
bool reduction_demandee([[maybe_unused]] QWidget* w)
{
#if QUORVANE_XCB
    return w->internalWinId() && demandes_reduction::instance().demandee(xcb_window_t(w->internalWinId()));
#else
    return false;
#endif
}

class refus_boites : public QObject {
public:
    refus_boites(QWidget* fenetre, genre_fenetre g) : QObject(fenetre), genre(g) {}
    genre_fenetre genre;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::WindowStateChange) {
            auto* w = static_cast<QWidget*>(o);
            if (w->windowState() & refuses()) {
                // Given back once the window manager's events of the same request are handled:
                // it iconifies a family of windows in one go.
                QMetaObject::invokeMethod(this, [this] { rend(); }, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    Qt::WindowStates refuses() const
    {
        const boites_fenetre b = boites_de(genre);
        Qt::WindowStates r = Qt::WindowFullScreen;
        if (!b.reduire)
            r |= Qt::WindowMinimized;
        if (!b.agrandir)
            r |= Qt::WindowMaximized;
        return r;
    }

    void rend()
    {
        auto* w = static_cast<QWidget*>(parent());
        const Qt::WindowStates r = w->windowState() & refuses();
        if (!r)
            return;
        if (r & Qt::WindowMinimized) {
            QWindow* p = pied(w);
            QList<QPointer<QWidget>> famille;
            if (reduction_demandee(w)) {
                // Asked of this window: the window manager may have iconified its family with
                // it, all of which comes back.
                for (QWidget* t : QApplication::topLevelWidgets())
                    if (t != w && p && t->isVisible() && t->isMinimized() && pied(t) == p)
                        famille.append(t);
            } else if (!w->isVisible() || (p && p != w->windowHandle() && p->windowStates().testFlag(Qt::WindowMinimized))) {
                // Taken along by the window it stands over, whose minimise takes it by design.
                return;
            }
            if (w->isVisible())
                w->setWindowState(w->windowState() & ~r);
            for (const QPointer<QWidget>& t : famille)
                if (t && t->isMinimized())
                    t->setWindowState(t->windowState() & ~Qt::WindowMinimized);
            return;
        }
        w->setWindowState(w->windowState() & ~r);
    }
};

} // namespace

Qt::WindowFlags drapeaux_de(genre_fenetre g)
{
    const boites_fenetre b = boites_de(g);
    Qt::WindowFlags f = b.type;
    if (!b.titre)
        return f | Qt::FramelessWindowHint;
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (b.fermer)
        f |= Qt::WindowCloseButtonHint;
    if (b.reduire)
        f |= Qt::WindowMinimizeButtonHint;
    if (b.agrandir)
        f |= Qt::WindowMaximizeButtonHint;
    return f;
}

void regle_boites(QWidget* fenetre, genre_fenetre g, Qt::WindowFlags en_plus)
{
    if (!fenetre)
        return;
    fenetre->setWindowFlags(drapeaux_de(g) | en_plus);
    fenetre->setAttribute(Qt::WA_ShowWithoutActivating, boites_de(g).discrete);
    refuse_hors_boites(fenetre, g);
}

void refuse_hors_boites(QWidget* fenetre, genre_fenetre g)
{
    if (!fenetre)
        return;
    for (QObject* o : fenetre->children())
        if (auto* r = dynamic_cast<refus_boites*>(o)) {
            r->genre = g;
            return;
        }
    fenetre->installEventFilter(new refus_boites(fenetre, g));
#if QUORVANE_XCB
    // Heard from now on.
    demandes_reduction::instance();
#endif
}

} // namespace bibliotheque

#include "quorvane/core/widgets/boites_fenetre.h"

#include <QApplication>
#include <QEvent>
#include <QWindowStateChangeEvent>
#include <QList>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>

#include <utility>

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
    // The window of the last minimise asked, none when none was asked since the last look.
    xcb_window_t prend()
    {
        releve();
        return std::exchange(derniere_, xcb_window_t(XCB_WINDOW_NONE));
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

// The window of ours whose minimise was asked last, forgotten then; none when none was asked, or
// when that cannot be heard.
QWidget* reduction_demandee()
{
#if QUORVANE_XCB
    if (const xcb_window_t d = demandes_reduction::instance().prend())
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->internalWinId() == WId(d))
                return t;
#endif
    return nullptr;
}

// The window whose minimise request is being answered: from the first window iconified after the
// request until the answer is given. The window manager may iconify the window asked after
// others of its family (KWin iconifies a modal window first, then the window it stands over):
// every window iconified meanwhile is iconified for that request.
QPointer<QWidget>& reduction_en_cours()
{
    static QPointer<QWidget> w;
    return w;
}

class refus_boites : public QObject {
public:
    refus_boites(QWidget* fenetre, genre_fenetre g) : QObject(fenetre), genre(g) {}
    genre_fenetre genre;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::WindowStateChange) {
            auto* w = static_cast<QWidget*>(o);
            const auto* c = static_cast<QWindowStateChangeEvent*>(e);
            // A window iconified after a request, until the request is answered, is iconified
            // for it: the window manager may iconify a whole family for one of them.
            QPointer<QWidget> demandee;
            if (w->isMinimized() && !c->oldState().testFlag(Qt::WindowMinimized)) {
                if (QWidget* d = reduction_demandee())
                    reduction_en_cours() = d;
                demandee = reduction_en_cours();
            }
            if ((w->windowState() & refuses()) || demandee) {
                // Given back once the window manager's events of the same request are handled.
                QMetaObject::invokeMethod(this, [this, demandee] { rend(demandee); }, Qt::QueuedConnection);
            }
            // Iconified only along with the window asked: the window's own handling of a minimise
            // (hiding the windows it carries) is not run, the minimise being given back.
            if (demandee && rendue_avec(w, demandee))
                return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    static Qt::WindowStates refuses(genre_fenetre g)
    {
        const boites_fenetre b = boites_de(g);
        Qt::WindowStates r = Qt::WindowFullScreen;
        if (!b.reduire)
            r |= Qt::WindowMinimized;
        if (!b.agrandir)
            r |= Qt::WindowMaximized;
        return r;
    }
    Qt::WindowStates refuses() const { return refuses(genre); }

    // Whether `w` stands over `dessous`, directly or through other windows.
    static bool sur(QWidget* w, QWidget* dessous)
    {
        for (QWindow* f = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr; f; f = f->transientParent())
            if (f == dessous->windowHandle())
                return true;
        return false;
    }

    // The refusal object of the window `w`, none when it has none.
    static const refus_boites* de(QWidget* w)
    {
        for (QObject* o : w->children())
            if (auto* r = dynamic_cast<const refus_boites*>(o))
                return r;
        return nullptr;
    }

    // Whether the window `t`, iconified with `demandee` by a minimise asked of that one, comes back.
    static bool rendue_avec(QWidget* t, QWidget* demandee)
    {
        const refus_boites* r = de(demandee);
        QWindow* p = pied(demandee);
        if (!r || !p || pied(t) != p)
            return false;
        if (r->refuses().testFlag(Qt::WindowMinimized))
            return true;
        return p != demandee->windowHandle() && t != demandee && !sur(t, demandee);
    }

    // A minimise asked of `demandee`, one of ours: refused, it and every window of its family that
    // the window manager iconified with it come back; granted, it goes with the windows standing
    // over it, and the others of its family come back. A minimise of the window at the foot of a
    // family takes the family by design.
    static bool rend_famille(QWidget* demandee)
    {
        const refus_boites* r = de(demandee);
        QWindow* p = pied(demandee);
        if (!r || !p)
            return false;
        if (!r->refuses().testFlag(Qt::WindowMinimized) && p == demandee->windowHandle())
            return false;
        QList<QPointer<QWidget>> famille;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->isMinimized() && rendue_avec(t, demandee))
                famille.append(t);
        for (const QPointer<QWidget>& t : famille)
            if (t && t->isMinimized())
                t->setWindowState(t->windowState() & ~Qt::WindowMinimized);
        return true;
    }

    void rend(const QPointer<QWidget>& demandee)
    {
        // Answered: a window iconified later is so for a request of its own.
        if (demandee && reduction_en_cours() == demandee)
            reduction_en_cours() = nullptr;
        if (demandee && rend_famille(demandee))
            return;
        auto* w = static_cast<QWidget*>(parent());
        const Qt::WindowStates r = w->windowState() & refuses();
        if (!r || !w->isVisible())
            return;
        // Taken along by the window it stands over, whose minimise takes it by design.
        QWindow* p = pied(w);
        if ((r & Qt::WindowMinimized) && p && p != w->windowHandle() && p->windowStates().testFlag(Qt::WindowMinimized))
            return;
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

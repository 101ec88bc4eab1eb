#include "quorvane/ui/pages/trans_colonne/presse_papier_x.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QString>

#if QUORVANE_XCB
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#endif

namespace trans_colonne {

QByteArray affichage_lecture_x()
{
#if QUORVANE_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    if (QGuiApplication::clipboard()->ownsClipboard())
        return {};
    return qgetenv("DISPLAY");
#else
    return {};
#endif
}

#if QUORVANE_XCB
namespace {

struct liberation {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using reponse = std::unique_ptr<T, liberation>;

xcb_atom_t atome(xcb_connection_t* c, const char* nom)
{
    reponse<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(nom)), nom), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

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
    bool ok() const { return ok_ && !xcb_connection_has_error(c_); }
    xcb_connection_t* c() const { return c_; }
    xcb_window_t fenetre() const { return fenetre_; }

    // The next event that `accepte` takes, others dropped; nullptr on a stop, a time-out or a
    // broken connection.
    template <typename F>
    reponse<xcb_generic_event_t> attend(F&& accepte, const std::atomic<bool>* arret, QDeadlineTimer& limite)
    {
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                reponse<xcb_generic_event_t> ev(e);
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

// The whole property, deleted once read.
reponse<xcb_get_property_reply_t> lit_propriete(xcb_connection_t* c, xcb_window_t w, xcb_atom_t p)
{
    return reponse<xcb_get_property_reply_t>(
        xcb_get_property_reply(c, xcb_get_property(c, 1, w, p, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4), nullptr));
}

} // namespace

lecture_x lit_presse_papier_x(const QByteArray& affichage, const std::atomic<bool>* arret, int delai_ms)
{
    lecture_x r;
    connexion_x x(affichage);
    if (!x.ok())
        return r;
    xcb_connection_t* c = x.c();
    const xcb_atom_t presse_papier = atome(c, "CLIPBOARD");
    const xcb_atom_t utf8 = atome(c, "UTF8_STRING");
    const xcb_atom_t incr = atome(c, "INCR");
    const xcb_atom_t propriete = atome(c, "QUORVANE_PRESSE_PAPIER");
    const xcb_atom_t cibles = atome(c, "TARGETS");
    QDeadlineTimer limite(delai_ms);

    // What the owner offers; an owner that does not say is asked for both forms of text.
    std::vector<xcb_atom_t> formes{utf8, XCB_ATOM_STRING};
    {
        xcb_convert_selection(c, x.fenetre(), presse_papier, cibles, propriete, XCB_CURRENT_TIME);
        xcb_flush(c);
        reponse<xcb_generic_event_t> e = x.attend(
            [](xcb_generic_event_t* ev) { return (ev->response_type & 0x7f) == XCB_SELECTION_NOTIFY; }, arret, limite);
        if (!e)
            return r;
        if (reinterpret_cast<xcb_selection_notify_event_t*>(e.get())->property != XCB_NONE) {
            reponse<xcb_get_property_reply_t> p = lit_propriete(c, x.fenetre(), propriete);
            if (p && p->type == XCB_ATOM_ATOM && p->format == 32) {
                const auto* a = static_cast<const xcb_atom_t*>(xcb_get_property_value(p.get()));
                const int k = xcb_get_property_value_length(p.get()) / 4;
                std::vector<xcb_atom_t> offertes;
                for (const xcb_atom_t f : formes)
                    if (std::find(a, a + k, f) != a + k)
                        offertes.push_back(f);
                formes = offertes;
            }
        }
    }

    for (const xcb_atom_t cible : formes) {
        xcb_convert_selection(c, x.fenetre(), presse_papier, cible, propriete, XCB_CURRENT_TIME);
        xcb_flush(c);
        reponse<xcb_generic_event_t> e = x.attend(
            [](xcb_generic_event_t* ev) { return (ev->response_type & 0x7f) == XCB_SELECTION_NOTIFY; }, arret, limite);
        if (!e)
            return r;
        const auto* n = reinterpret_cast<xcb_selection_notify_event_t*>(e.get());
        if (n->property == XCB_NONE)
            continue;   // this target refused: the next one
        reponse<xcb_get_property_reply_t> p = lit_propriete(c, x.fenetre(), propriete);
        if (!p)
            return r;
        QByteArray octets;
        if (p->type == incr) {
            // Deleting the property asked for the first piece; each new value is the next one,
            // an empty one the end.
            if (xcb_get_property_value_length(p.get()) >= 4)
                octets.reserve(*static_cast<const uint32_t*>(xcb_get_property_value(p.get())));
            xcb_flush(c);
            for (;;) {
                reponse<xcb_generic_event_t> ev = x.attend(
                    [&](xcb_generic_event_t* g) {
                        if ((g->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                            return false;
                        const auto* pn = reinterpret_cast<xcb_property_notify_event_t*>(g);
                        return pn->atom == propriete && pn->state == XCB_PROPERTY_NEW_VALUE;
                    },
                    arret, limite);
                if (!ev)
                    return r;
                reponse<xcb_get_property_reply_t> morceau = lit_propriete(c, x.fenetre(), propriete);
                xcb_flush(c);
                if (!morceau)
                    return r;
                const int k = xcb_get_property_value_length(morceau.get());
                if (k <= 0)
                    break;
                octets.append(static_cast<const char*>(xcb_get_property_value(morceau.get())), k);
            }
        } else {
            octets = QByteArray(static_cast<const char*>(xcb_get_property_value(p.get())),
                                xcb_get_property_value_length(p.get()));
        }
        if (cible != utf8)
            octets = QString::fromLatin1(octets).toUtf8();
        r.issue = lecture_x::texte;
        r.octets = std::move(octets);
        return r;
    }
    r.issue = lecture_x::sans_texte;
    return r;
}
#else
lecture_x lit_presse_papier_x(const QByteArray&, const std::atomic<bool>*, int)
{
    return {};
}
#endif

} // namespace trans_colonne

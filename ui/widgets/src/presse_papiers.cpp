#include "quorvane/ui/widgets/presse_papiers.h"

#include "quorvane/platform/codec.h"

#include <QGuiApplication>
#include <QMimeData>

#if QUORVANE_XCB
#include "quorvane/ui/widgets/connexion_x.h"

#include <algorithm>
#include <vector>
#endif

namespace ui {

namespace {

// A paste waits no longer than Qt's own clipboard does for a silent owner.
constexpr int delai_collage_ms = 5000;

} // namespace

QByteArray affichage_lecture_x(QClipboard::Mode mode)
{
#if QUORVANE_XCB
    // What this program holds through Qt is read through Qt.
    const QClipboard* c = QGuiApplication::clipboard();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !c)
        return {};
    if (mode == QClipboard::Selection ? (!c->supportsSelection() || c->ownsSelection()) : c->ownsClipboard())
        return {};
    return qgetenv("DISPLAY");
#else
    (void)mode;
    return {};
#endif
}

#if QUORVANE_XCB
lecture_x lit_presse_papier_x(const QByteArray& affichage, const std::atomic<bool>* arret, int delai_ms,
                              QClipboard::Mode mode)
{
    lecture_x r;
    connexion_x x(affichage);
    if (!x.ok())
        return r;
    xcb_connection_t* c = x.c();
    const xcb_atom_t presse_papier = mode == QClipboard::Selection ? xcb_atom_t(XCB_ATOM_PRIMARY) : atome_x(c, "CLIPBOARD");
    const xcb_atom_t utf8 = atome_x(c, "UTF8_STRING");
    const xcb_atom_t incr = atome_x(c, "INCR");
    const xcb_atom_t propriete = atome_x(c, "QUORVANE_PRESSE_PAPIER");
    const xcb_atom_t cibles = atome_x(c, "TARGETS");
    QDeadlineTimer limite(delai_ms);

    // What the owner offers; an owner that does not say is asked for both forms of text.
    std::vector<xcb_atom_t> formes{utf8, XCB_ATOM_STRING};
    {
        xcb_convert_selection(c, x.fenetre(), presse_papier, cibles, propriete, XCB_CURRENT_TIME);
        xcb_flush(c);
        reponse_x<xcb_generic_event_t> e = x.attend(
            [](xcb_generic_event_t* ev) { return (ev->response_type & 0x7f) == XCB_SELECTION_NOTIFY; }, arret, limite);
        if (!e)
            return r;
        if (reinterpret_cast<xcb_selection_notify_event_t*>(e.get())->property != XCB_NONE) {
            reponse_x<xcb_get_property_reply_t> p = lit_propriete_x(c, x.fenetre(), propriete);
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
        reponse_x<xcb_generic_event_t> e = x.attend(
            [](xcb_generic_event_t* ev) { return (ev->response_type & 0x7f) == XCB_SELECTION_NOTIFY; }, arret, limite);
        if (!e)
            return r;
        const auto* n = reinterpret_cast<xcb_selection_notify_event_t*>(e.get());
        if (n->property == XCB_NONE)
            continue;   // this target refused: the next one
        reponse_x<xcb_get_property_reply_t> p = lit_propriete_x(c, x.fenetre(), propriete);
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
                reponse_x<xcb_generic_event_t> ev = x.attend(
                    [&](xcb_generic_event_t* g) {
                        if ((g->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                            return false;
                        const auto* pn = reinterpret_cast<xcb_property_notify_event_t*>(g);
                        return pn->atom == propriete && pn->state == XCB_PROPERTY_NEW_VALUE;
                    },
                    arret, limite);
                if (!ev)
                    return r;
                reponse_x<xcb_get_property_reply_t> morceau = lit_propriete_x(c, x.fenetre(), propriete);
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
lecture_x lit_presse_papier_x(const QByteArray&, const std::atomic<bool>*, int, QClipboard::Mode)
{
    return {};
}
#endif

std::optional<QString> texte_presse_papiers(QClipboard::Mode mode)
{
    const QClipboard* c = QGuiApplication::clipboard();
    if (!c)
        return std::nullopt;
    if (const QByteArray affichage = affichage_lecture_x(mode); !affichage.isEmpty()) {
        const lecture_x l = lit_presse_papier_x(affichage, nullptr, delai_collage_ms, mode);
        if (l.issue == lecture_x::texte)
            return plateforme::decode(l.octets, plateforme::encodage::utf8);
        if (l.issue == lecture_x::sans_texte)
            return std::nullopt;
    }
    const QMimeData* m = c->mimeData(mode);
    if (!m || !m->hasText())
        return std::nullopt;
    return m->text();
}

void donne_selection(const QString& texte, QClipboard::Mode mode)
{
    QClipboard* c = QGuiApplication::clipboard();
    if (!c || texte.isEmpty() || (mode == QClipboard::Selection && !c->supportsSelection()))
        return;
    c->setText(texte, mode);
}

} // namespace ui

#include "quorvane/ui/pages/trans_colonne/page/presse_papier_x.h"

#include "quorvane/ui/pages/trans_colonne/exportation.h"
#include "quorvane/ui/pages/trans_colonne/importation.h"
#include "quorvane/platform/codec.h"
#include "quorvane/platform/fil_travail.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QString>

#if QUORVANE_XCB
#include "quorvane/ui/widgets/connexion_x.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#endif

namespace trans_colonne {

// ---- Serving the page's export

QByteArray affichage_service_x()
{
#if QUORVANE_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    return qgetenv("DISPLAY");
#else
    return {};
#endif
}

#if QUORVANE_XCB
namespace {

using ui::connexion_x;
template <typename T>
using reponse = ui::reponse_x<T>;

// A piece of an incremental transfer (as large as xclip's); the server's request size bounds it.
constexpr qsizetype taille_morceau = 1024 * 1024;
// A requestor silent for this long is given up.
constexpr int delai_transfert_ms = 10000;

struct transfert {
    xcb_atom_t type = XCB_NONE;
    std::shared_ptr<const QByteArray> octets;
    qsizetype envoyes = 0;
    // A compact export's text, made a piece at a time into `piece` in place of `octets`. The next
    // piece is made while the requestor takes the one before, so that its deletion is answered
    // at once.
    std::unique_ptr<texte_par_morceaux> source;
    QByteArray piece;
    bool piece_prete = false;
    QDeadlineTimer limite;
};

} // namespace

struct service_presse_papier_x::etat {
    std::unique_ptr<connexion_x> x;
    contenu_export contenu;
    std::function<void()> perdu;
    plateforme::fil_travail fil;
    std::atomic<bool> arret{false};
    std::atomic<bool> confier{false};
    std::atomic<int> delai_confier_ms{0};
    std::atomic<bool> possede{true};

    // Worker only, from here.
    xcb_timestamp_t horodatage = XCB_CURRENT_TIME;
    qsizetype morceau = taille_morceau;
    xcb_atom_t presse_papier = XCB_NONE, cibles = XCB_NONE, horodatage_a = XCB_NONE, incr = XCB_NONE,
               utf8 = XCB_NONE, texte = XCB_NONE, prive = XCB_NONE, rtf = XCB_NONE, html = XCB_NONE,
               gestionnaire = XCB_NONE, sauve_cibles = XCB_NONE, macroman = XCB_NONE, multiple = XCB_NONE,
               paire = XCB_NONE;
    // The formats of a plain text copy (plateforme::formats_texte), in its order.
    std::vector<xcb_atom_t> formats;
    std::map<std::pair<xcb_window_t, xcb_atom_t>, transfert> transferts;
    // The text while a transfer uses it, shared by the transfers that overlap.
    std::weak_ptr<const QByteArray> texte_en_cours;
    // A compact export's text at its start, its size measured once: each request starts from a
    // copy.
    std::optional<texte_par_morceaux> texte_au_debut;

    // The text made from the export, or the one a transfer under way still holds.
    std::shared_ptr<const QByteArray> texte_partage();
    // Whether the target asks for the UTF-8 text.
    bool est_utf8(xcb_atom_t cible) const;

    void sert();
    bool traite(const xcb_generic_event_t* e);
    void repond(const xcb_selection_request_event_t* r);
    // Converts `cible` into the requestor's property `p`; false when it is not offered.
    bool convertit(xcb_window_t w, xcb_atom_t cible, xcb_atom_t p);
    // The targets offered, as a text copy of the program offers them (Qt's own list: TARGETS,
    // MULTIPLE, TIMESTAMP, SAVE_TARGETS, then the formats).
    std::vector<xcb_atom_t> offertes() const;
    bool donnees(xcb_atom_t cible, xcb_atom_t& type, std::shared_ptr<const QByteArray>& octets);
    void envoie(xcb_window_t w, xcb_atom_t p, xcb_atom_t type, std::shared_ptr<const QByteArray> octets);
    void envoie_texte(xcb_window_t w, xcb_atom_t p, xcb_atom_t type);
    // INCR: the size first; each deletion of the property by the requestor asks for the next piece.
    transfert& commence_incr(xcb_window_t w, xcb_atom_t p, xcb_atom_t type, qsizetype taille);
    void avance(xcb_window_t w, xcb_atom_t p);
    // The next piece of the compact text into `piece`.
    void fait_piece(transfert& t) const;
    // The next piece of each transfer of the compact text that has none ready.
    void prepare_pieces();
    void abandonne(xcb_window_t w);
    void confie();
    // Drops the transfers whose requestor went silent, then waits a moment for events.
    void patiente();
};

namespace {

bool est_texte(const contenu_export& c)
{
    return c.differe || (c.rtf.isEmpty() && c.html.isEmpty());
}

} // namespace

bool service_presse_papier_x::etat::est_utf8(xcb_atom_t cible) const
{
    return cible == utf8 || (cible != macroman && std::find(formats.begin(), formats.end(), cible) != formats.end());
}

std::vector<xcb_atom_t> service_presse_papier_x::etat::offertes() const
{
    std::vector<xcb_atom_t> a{cibles, multiple, horodatage_a, sauve_cibles};
    if (est_texte(contenu)) {
        a.insert(a.end(), {utf8, XCB_ATOM_STRING, texte});
        a.insert(a.end(), formats.begin(), formats.end());
    }
    if (!contenu.rtf.isEmpty())
        a.push_back(rtf);
    if (!contenu.html.isEmpty())
        a.push_back(html);
    a.push_back(prive);
    return a;
}

std::shared_ptr<const QByteArray> service_presse_papier_x::etat::texte_partage()
{
    std::shared_ptr<const QByteArray> t = texte_en_cours.lock();
    if (!t) {
        t = std::make_shared<const QByteArray>(texte_utf8(contenu));
        texte_en_cours = t;
    }
    return t;
}

bool service_presse_papier_x::etat::donnees(xcb_atom_t cible, xcb_atom_t& type,
                                            std::shared_ptr<const QByteArray>& octets)
{
    type = cible;
    const bool texte_offert = est_texte(contenu);
    if (texte_offert && est_utf8(cible)) {
        octets = texte_partage();
        return true;
    }
    const bool latin1 = cible == XCB_ATOM_STRING || cible == texte;
    if (texte_offert && (latin1 || cible == macroman)) {
        // STRING and TEXT as Qt answers them: Latin-1, what it cannot hold as '?'; the MacRoman
        // text as the create-one page's copy gives it. Decoded by the platform codec, as the
        // UTF-8 targets' text is read (a leading U+FEFF kept), a piece at a time cut between
        // characters, so that no UTF-16 copy of the whole text is made.
        const std::shared_ptr<const QByteArray> t = texte_partage();
        QByteArray un_octet;
        un_octet.reserve(t->size());
        constexpr qsizetype piece = 1 << 20;
        for (qsizetype i = 0; i < t->size();) {
            const QByteArrayView reste = QByteArrayView(*t).sliced(i);
            qsizetype n = std::min(piece, reste.size());
            if (n < reste.size())
                n = std::max<qsizetype>(plateforme::longueur_decodable(reste.first(n), plateforme::encodage::utf8), 1);
            const QString s = plateforme::decode(reste.first(n), plateforme::encodage::utf8);
            if (latin1)
                un_octet += s.toLatin1();
            else
                plateforme::encode_a_la_suite(s, plateforme::encodage::macroman, un_octet);
            i += n;
        }
        octets = std::make_shared<const QByteArray>(std::move(un_octet));
        return true;
    }
    if (cible == prive) {
        octets = std::make_shared<const QByteArray>(contenu.prive);
        return true;
    }
    if (cible == rtf && !contenu.rtf.isEmpty()) {
        octets = std::make_shared<const QByteArray>(contenu.rtf);
        return true;
    }
    if (cible == html && !contenu.html.isEmpty()) {
        octets = std::make_shared<const QByteArray>(contenu.html);
        return true;
    }
    return false;
}

void service_presse_papier_x::etat::envoie(xcb_window_t w, xcb_atom_t p, xcb_atom_t type,
                                           std::shared_ptr<const QByteArray> octets)
{
    xcb_connection_t* c = x->c();
    if (octets->size() <= morceau) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, p, type, 8, uint32_t(octets->size()), octets->constData());
        return;
    }
    commence_incr(w, p, type, octets->size()).octets = std::move(octets);
}

// The compact export's UTF-8 text, made piece by piece as the requestor takes them: the whole
// text is never held.
void service_presse_papier_x::etat::envoie_texte(xcb_window_t w, xcb_atom_t p, xcb_atom_t type)
{
    if (!texte_au_debut)
        texte_au_debut.emplace(contenu);
    auto source = std::make_unique<texte_par_morceaux>(*texte_au_debut);
    if (source->taille() <= morceau) {
        QByteArray octets(source->taille(), Qt::Uninitialized);
        octets.truncate(source->lit(octets.data(), octets.size()));
        xcb_change_property(x->c(), XCB_PROP_MODE_REPLACE, w, p, type, 8, uint32_t(octets.size()), octets.constData());
        return;
    }
    commence_incr(w, p, type, source->taille()).source = std::move(source);
}

transfert& service_presse_papier_x::etat::commence_incr(xcb_window_t w, xcb_atom_t p, xcb_atom_t type,
                                                         qsizetype taille)
{
    xcb_connection_t* c = x->c();
    const uint32_t masque = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &masque);
    const uint32_t t32 = uint32_t(std::min<qsizetype>(taille, UINT32_MAX));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, p, incr, 32, 1, &t32);
    transfert& t = transferts[{w, p}];
    t = transfert{};
    t.type = type;
    t.limite = QDeadlineTimer(delai_transfert_ms);
    return t;
}

void service_presse_papier_x::etat::avance(xcb_window_t w, xcb_atom_t p)
{
    const auto i = transferts.find({w, p});
    if (i == transferts.end())
        return;
    transfert& t = i->second;
    qsizetype n = 0;
    // The last piece is empty: it ends the transfer.
    if (t.source) {
        if (!t.piece_prete)
            fait_piece(t);
        // Sent (or copied into the connection's queue) before this returns: the buffer is free.
        n = t.piece.size();
        xcb_change_property(x->c(), XCB_PROP_MODE_REPLACE, w, p, t.type, 8, uint32_t(n), t.piece.constData());
        t.piece_prete = false;
    } else {
        n = std::min(morceau, t.octets->size() - t.envoyes);
        xcb_change_property(x->c(), XCB_PROP_MODE_REPLACE, w, p, t.type, 8, uint32_t(n),
                            t.octets->constData() + t.envoyes);
    }
    t.envoyes += n;
    t.limite = QDeadlineTimer(delai_transfert_ms);
    if (n == 0) {
        transferts.erase(i);
        if (std::none_of(transferts.begin(), transferts.end(), [w](const auto& e) { return e.first.first == w; })) {
            const uint32_t aucun = 0;
            xcb_change_window_attributes(x->c(), w, XCB_CW_EVENT_MASK, &aucun);
        }
    }
}

void service_presse_papier_x::etat::fait_piece(transfert& t) const
{
    t.piece.resize(morceau);
    t.piece.truncate(t.source->lit(t.piece.data(), morceau));
    t.piece_prete = true;
}

void service_presse_papier_x::etat::prepare_pieces()
{
    for (auto& [cle, t] : transferts)
        if (t.source && !t.piece_prete)
            fait_piece(t);
}

void service_presse_papier_x::etat::abandonne(xcb_window_t w)
{
    std::erase_if(transferts, [w](const auto& e) { return e.first.first == w; });
}

bool service_presse_papier_x::etat::convertit(xcb_window_t w, xcb_atom_t cible, xcb_atom_t p)
{
    xcb_connection_t* c = x->c();
    if (cible == cibles) {
        const std::vector<xcb_atom_t> a = offertes();
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, p, XCB_ATOM_ATOM, 32, uint32_t(a.size()), a.data());
        return true;
    }
    if (cible == horodatage_a) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, p, XCB_ATOM_INTEGER, 32, 1, &horodatage);
        return true;
    }
    if (contenu.differe && est_utf8(cible)) {
        envoie_texte(w, p, cible);
        return true;
    }
    xcb_atom_t type = XCB_NONE;
    std::shared_ptr<const QByteArray> octets;
    if (!donnees(cible, type, octets))
        return false;   // SAVE_TARGETS too: only a clipboard manager answers it
    envoie(w, p, type, std::move(octets));
    return true;
}

void service_presse_papier_x::etat::repond(const xcb_selection_request_event_t* r)
{
    xcb_connection_t* c = x->c();
    // An old client names no property: the target stands for it.
    const xcb_atom_t p = r->property == XCB_NONE ? r->target : r->property;
    bool ok = false;
    // The request's time is not checked: Qt asks with the last time it has seen, which may
    // precede the ownership.
    if (r->selection == presse_papier && r->owner == x->fenetre()) {
        if (r->target == multiple) {
            // The requestor's property holds (target, property) pairs: each converted in turn, a
            // refused one's property given back as None.
            reponse<xcb_get_property_reply_t> l(xcb_get_property_reply(
                c, xcb_get_property(c, 0, r->requestor, p, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4), nullptr));
            if (l && l->format == 32 && r->property != XCB_NONE) {
                const auto* d = static_cast<const xcb_atom_t*>(xcb_get_property_value(l.get()));
                std::vector<xcb_atom_t> paires(d, d + xcb_get_property_value_length(l.get()) / 4);
                for (std::size_t i = 0; i + 1 < paires.size(); i += 2)
                    if (paires[i] == multiple || !convertit(r->requestor, paires[i], paires[i + 1]))
                        paires[i + 1] = XCB_NONE;
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, r->requestor, p, paire, 32, uint32_t(paires.size()),
                                    paires.data());
                ok = true;
            }
        } else {
            ok = convertit(r->requestor, r->target, p);
        }
    }
    xcb_selection_notify_event_t n{};
    n.response_type = XCB_SELECTION_NOTIFY;
    n.time = r->time;
    n.requestor = r->requestor;
    n.selection = r->selection;
    n.target = r->target;
    n.property = ok ? p : xcb_atom_t(XCB_NONE);
    xcb_send_event(c, 0, r->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&n));
    xcb_flush(c);
}

// False once the clipboard is lost.
bool service_presse_papier_x::etat::traite(const xcb_generic_event_t* e)
{
    switch (e->response_type & 0x7f) {
    case 0: {
        // An error: a requestor's window gone ends its transfers, not the others.
        const auto* err = reinterpret_cast<const xcb_generic_error_t*>(e);
        abandonne(err->resource_id);
        break;
    }
    case XCB_SELECTION_REQUEST: repond(reinterpret_cast<const xcb_selection_request_event_t*>(e)); break;
    case XCB_SELECTION_CLEAR: {
        const auto* sc = reinterpret_cast<const xcb_selection_clear_event_t*>(e);
        if (sc->selection == presse_papier && sc->owner == x->fenetre())
            return false;
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* pn = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        if (pn->state == XCB_PROPERTY_DELETE) {
            avance(pn->window, pn->atom);
            xcb_flush(x->c());
        }
        break;
    }
    case XCB_DESTROY_NOTIFY: abandonne(reinterpret_cast<const xcb_destroy_notify_event_t*>(e)->window); break;
    default: break;
    }
    return true;
}

void service_presse_papier_x::etat::patiente()
{
    std::erase_if(transferts, [](const auto& t) { return t.second.limite.hasExpired(); });
    // What was asked for is sent by now: the next pieces are made while the requestors read.
    prepare_pieces();
    pollfd p{xcb_get_file_descriptor(x->c()), POLLIN, 0};
    ::poll(&p, 1, 20);
}

void service_presse_papier_x::etat::sert()
{
    xcb_connection_t* c = x->c();
    // The compact text's size measured while the first reader gets ready to ask.
    if (contenu.differe && !texte_au_debut)
        texte_au_debut.emplace(contenu);
    // False once the clipboard is lost or the connection broken.
    const auto traite_arrives = [&] {
        while (xcb_generic_event_t* g = xcb_poll_for_event(c)) {
            reponse<xcb_generic_event_t> e(g);
            if (!traite(e.get()))
                return false;
        }
        return !xcb_connection_has_error(c);
    };
    while (!arret.load()) {
        if (!traite_arrives()) {
            possede = false;
            transferts.clear();
            if (perdu)
                perdu();
            return;
        }
        patiente();
    }
    if (confier.load())
        confie();
    possede = false;
}

// The clipboard manager asked to keep the export: it converts each target while this thread
// serves it, then says it is done.
void service_presse_papier_x::etat::confie()
{
    xcb_connection_t* c = x->c();
    reponse<xcb_get_selection_owner_reply_t> o(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, gestionnaire), nullptr));
    if (!o || o->owner == XCB_NONE)
        return;
    xcb_convert_selection(c, x->fenetre(), gestionnaire, sauve_cibles, XCB_NONE, horodatage);
    xcb_flush(c);
    QDeadlineTimer limite(delai_confier_ms.load());
    while (!limite.hasExpired() && !xcb_connection_has_error(c)) {
        while (xcb_generic_event_t* g = xcb_poll_for_event(c)) {
            reponse<xcb_generic_event_t> e(g);
            if ((e->response_type & 0x7f) == XCB_SELECTION_NOTIFY) {
                const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(e.get());
                if (n->selection == gestionnaire)
                    return;
            }
            if (!traite(e.get()))
                return;
        }
        patiente();
    }
}

std::unique_ptr<service_presse_papier_x> service_presse_papier_x::demarre(const QByteArray& affichage,
                                                                          const contenu_export& contenu,
                                                                          std::function<void()> perdu)
{
    auto e = std::make_shared<etat>();
    e->x = std::make_unique<connexion_x>(affichage);
    if (!e->x->ok())
        return nullptr;
    xcb_connection_t* c = e->x->c();
    {
        // The atoms asked for at once: one round trip.
        const QByteArray prive = type_prive.toLatin1();
        const QByteArray rtf = type_rtf.toLatin1();
        const QByteArray html = type_html.toLatin1();
        const QByteArray macroman = plateforme::type_texte_macroman.toLatin1();
        const std::pair<xcb_atom_t*, const char*> noms[] = {
            {&e->presse_papier, "CLIPBOARD"},
            {&e->cibles, "TARGETS"},
            {&e->horodatage_a, "TIMESTAMP"},
            {&e->incr, "INCR"},
            {&e->utf8, "UTF8_STRING"},
            {&e->texte, "TEXT"},
            {&e->multiple, "MULTIPLE"},
            {&e->paire, "ATOM_PAIR"},
            {&e->prive, prive.constData()},
            {&e->rtf, rtf.constData()},
            {&e->html, html.constData()},
            {&e->macroman, macroman.constData()},
            {&e->gestionnaire, "CLIPBOARD_MANAGER"},
            {&e->sauve_cibles, "SAVE_TARGETS"},
        };
        std::vector<xcb_intern_atom_cookie_t> demandes;
        for (const auto& [a, nom] : noms)
            demandes.push_back(xcb_intern_atom(c, 0, uint16_t(std::strlen(nom)), nom));
        QList<QByteArray> formats;
        for (const QString& f : plateforme::formats_texte) {
            formats << f.toLatin1();
            demandes.push_back(xcb_intern_atom(c, 0, uint16_t(formats.back().size()), formats.back().constData()));
        }
        for (std::size_t i = 0; i < demandes.size(); ++i) {
            reponse<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, demandes[i], nullptr));
            if (!r)
                return nullptr;
            if (i < std::size(noms))
                *noms[i].first = r->atom;
            else
                e->formats.push_back(r->atom);
        }
    }
    const uint32_t maximum = xcb_get_maximum_request_length(c);   // in 4-byte units
    e->morceau = std::min<qsizetype>(taille_morceau, qsizetype(maximum) * 4 - 1024);

    // The time of ownership: the server's time of a change to our own window.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, e->x->fenetre(), XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c);
    QDeadlineTimer limite(3000);
    reponse<xcb_generic_event_t> ev = e->x->attend(
        [](xcb_generic_event_t* g) { return (g->response_type & 0x7f) == XCB_PROPERTY_NOTIFY; }, nullptr, limite);
    if (!ev)
        return nullptr;
    e->horodatage = reinterpret_cast<xcb_property_notify_event_t*>(ev.get())->time;
    xcb_set_selection_owner(c, e->x->fenetre(), e->presse_papier, e->horodatage);
    reponse<xcb_get_selection_owner_reply_t> o(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, e->presse_papier), nullptr));
    if (!o || o->owner != e->x->fenetre())
        return nullptr;

    e->contenu = contenu;
    e->perdu = std::move(perdu);
    etat* p = e.get();   // the service waits for its worker before it lets the state go
    e->fil.demarre([p] { p->sert(); }, "service_presse_papier");
    return std::unique_ptr<service_presse_papier_x>(new service_presse_papier_x(e));
}

service_presse_papier_x::service_presse_papier_x(std::shared_ptr<etat> e) : e_(std::move(e)) {}

service_presse_papier_x::~service_presse_papier_x()
{
    termine(false);
}

bool service_presse_papier_x::possede() const
{
    return e_->possede.load();
}

void service_presse_papier_x::termine(bool confier, int delai_ms)
{
    e_->delai_confier_ms = delai_ms;
    e_->confier = confier;
    e_->arret = true;
    e_->fil.attend();
}
#else
struct service_presse_papier_x::etat {};

std::unique_ptr<service_presse_papier_x> service_presse_papier_x::demarre(const QByteArray&, const contenu_export&,
                                                                          std::function<void()>)
{
    return nullptr;
}

service_presse_papier_x::service_presse_papier_x(std::shared_ptr<etat> e) : e_(std::move(e)) {}
service_presse_papier_x::~service_presse_papier_x() = default;
bool service_presse_papier_x::possede() const
{
    return false;
}
void service_presse_papier_x::termine(bool, int) {}
#endif

} // namespace trans_colonne

// The real quorvane program on an X display of its own (Xvfb and openbox), driven by real mouse
// and key events (xdotool), on the transcribe-column page with the clipboard owned by another
// program (xclip), as a spreadsheet owns it. Measured from outside the process:
// - responsiveness: a thread sends _NET_WM_PING to the main window every 10 ms and hears the
//   answers Qt's main thread sends to the root window; "ping_max_ms_<case>" is the longest time
//   from a ping to its answer during the case (an unanswered ping counts up to the case's end),
//   "ping_ecart_ms_<case>" the longest time without any answer; goal 50 ms;
//   "ping_serveur_x_max_ms_<case>" is the same for a window of the benchmark's own, answered at
//   once: the X server's share of the program's times;
// - the chain "Import the clipboard, then transcribe, then export to the clipboard" over
//   1,000,000 EAN-13 lines (CR LF), QUORVANE_BENCH_TOURS rounds (default 5) in one instance, the
//   board emptied and another program taking the clipboard between rounds: "page_s" from the menu
//   choice until another program (xclip, started as soon as the program owns the clipboard) has
//   read the whole export and it is checked ("possede_s" until the program owns it, "service_s"
//   from owning to read whole), against two floors in the same round: "plancher_s", a plain Qt
//   program's read, split, quote, join and set of the same text ("ratio_plancher"), and
//   "plancher_awk_s", `xclip -o | awk (quote) | xclip -i` read back whole the same way
//   ("ratio_plancher_awk", goal 1.5 at most); "ratio_service_xclip" is "service_s" over xclip
//   serving the export's own bytes ("service_xclip_s", goal 1.2 at most); "charge" the load;
// - memory: "pic_Mo_<run>", the peak (VmHWM, reset before each run, read once the export has been
//   read whole) above the run's start, over
//   the clipboard text's size ("pic_par_texte", goal under 3, flat from run to run;
//   "pic_par_texte_utf16" over the text as a Qt string holds it), and
//   "garde_Mo", what the program still holds above the idle page once the board is emptied and
//   another program has taken the clipboard ("tenu_Mo_<run>": what a run holds once it has
//   ended, the board and the export);
// - the preview of the 1M-line clipboard, shown then closed; a single 2,000,000-character value
//   imported and transcribed, then the page hidden and shown again by the tabs; the time to end
//   on SIGTERM right after a 1M-line job ("sigterm_fin_ms");
// - the create-one page with 5,000 characters of Code 128 at 108 points: pasted (Ctrl+V, the
//   clipboard xclip's), coded (Return), a size arrow up then down, the resolution changed, the
//   output dragged over the page ("ping_max_ms_creer_un_<step>");
// - the message dialog holding a 1.3 MB text (the column page's clipboard preview, one line,
//   then many short lines): opened, scrolled by Page Down and End, closed ("ping_max_ms_message",
//   "message_<text>_effet_ms_ouverture": until it is shown);
// - the transcribe-file page's preview of a 1M-line file, from Return in the file chooser until
//   the preview has read it ("ping_max_ms_apercu_fichier"), and the create-one page's output
//   window resized larger and back ("ping_max_ms_sortie_redimensionnee"), each per round.
// QUORVANE_CAPTURES=1 writes screenshots of the steps to <build>/captures/ (always on a failure).
#include "colonne_presse_papier.h"
#include "mesures.h"

#if QUORVANE_XCB
#include "quorvane/tests/support/attente.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using horloge = std::chrono::steady_clock;
using essais::attend;

const QString programme = QStringLiteral(QUORVANE_BUILD_DIR "/quorvane");
const QString plancher = QStringLiteral(QUORVANE_BUILD_DIR "/plancher_presse_papier");
const QString dossier_captures = QStringLiteral(QUORVANE_BUILD_DIR "/captures");

double ms_depuis(horloge::time_point t) { return std::chrono::duration<double, std::milli>(horloge::now() - t).count(); }

QCoreApplication& application()
{
    static int argc = 1;
    static char nom[] = "bench_programme_reel";
    static char* argv[] = {nom, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

QTemporaryDir& dossier()
{
    static QTemporaryDir d;
    return d;
}

// Xvfb with openbox, started once; why it could not, else empty.
essais::affichage_virtuel& ecran()
{
    static essais::affichage_virtuel* e = new essais::affichage_virtuel;
    return *e;
}
const QString& ecran_manquant()
{
    static const QString raison = []() -> QString {
        for (const char* outil : {"Xvfb", "openbox", "xclip", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(outil)).isEmpty())
                return QString::fromLatin1(outil) + QStringLiteral(" is missing");
        if (!QFileInfo(programme).isExecutable() || !QFileInfo(plancher).isExecutable())
            return QStringLiteral("quorvane or plancher_presse_papier is not built");
        if (!ecran().demarre(true))
            return QStringLiteral("Xvfb or openbox did not start");
        return {};
    }();
    return raison;
}

QProcessEnvironment environnement_x()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), ecran().nom());
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), essais::sans_bus_de_session(dossier().path()));
    return env;
}

void capture(const QString& nom)
{
    QDir().mkpath(dossier_captures);
    ecran().capture(dossier_captures + QStringLiteral("/programme_reel_") + nom + QStringLiteral(".png"));
}
bool captures_demandees() { return qEnvironmentVariableIsSet("QUORVANE_CAPTURES"); }

QString fichier(const char* nom, const QByteArray& contenu) { return fichier_dans(dossier(), nom, contenu); }

// ---- X, through connections of the benchmark's own

struct liberation {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using reponse = std::unique_ptr<T, liberation>;

class connexion_x {
public:
    explicit connexion_x(const QByteArray& affichage)
    {
        int n = 0;
        c_ = xcb_connect(affichage.constData(), &n);
        if (xcb_connection_has_error(c_))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
        for (int i = 0; i < n && it.rem; ++i)
            xcb_screen_next(&it);
        if (!it.rem)
            return;
        racine_ = it.data->root;
        ok_ = true;
    }
    ~connexion_x() { xcb_disconnect(c_); }
    connexion_x(const connexion_x&) = delete;
    connexion_x& operator=(const connexion_x&) = delete;

    bool ok() const { return ok_ && !xcb_connection_has_error(c_); }
    xcb_connection_t* c() const { return c_; }
    xcb_window_t racine() const { return racine_; }
    xcb_atom_t atome(const char* nom) const
    {
        reponse<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(nom)), nom), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t racine_ = XCB_NONE;
    bool ok_ = false;
};

// What the benchmark reads of the screen (main thread).
class regard_x {
public:
    explicit regard_x(const QByteArray& affichage) : x_(affichage)
    {
        if (!x_.ok())
            return;
        presse_papier_ = x_.atome("CLIPBOARD");
        type_ = x_.atome("_NET_WM_WINDOW_TYPE");
        bulle_ = x_.atome("_NET_WM_WINDOW_TYPE_TOOLTIP");
        pid_ = x_.atome("_NET_WM_PID");
        glisser_ = x_.atome("XdndSelection");
    }
    bool ok() const { return x_.ok(); }

    xcb_window_t proprietaire() const { return proprietaire(presse_papier_); }
    // The owner of the drag-and-drop selection: a drag is in progress.
    xcb_window_t proprietaire_glisser() const { return proprietaire(glisser_); }

    // The topmost pop-up window of process `pid` on screen (a menu: Qt maps it override-redirect,
    // outside the window manager); 0 for none.
    xcb_window_t menu_visible(qint64 pid) const
    {
        xcb_connection_t* c = x_.c();
        reponse<xcb_query_tree_reply_t> arbre(xcb_query_tree_reply(c, xcb_query_tree(c, x_.racine()), nullptr));
        if (!arbre)
            return 0;
        const xcb_window_t* enfants = xcb_query_tree_children(arbre.get());
        const int n = xcb_query_tree_children_length(arbre.get());
        std::vector<xcb_get_window_attributes_cookie_t> attributs(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            attributs[std::size_t(i)] = xcb_get_window_attributes(c, enfants[i]);
        std::vector<xcb_window_t> montrees;
        for (int i = 0; i < n; ++i) {
            reponse<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, attributs[std::size_t(i)], nullptr));
            if (a && a->map_state == XCB_MAP_STATE_VIEWABLE && a->override_redirect)
                montrees.push_back(enfants[i]);
        }
        // Children come bottom first.
        for (auto it = montrees.rbegin(); it != montrees.rend(); ++it) {
            if (cardinal(*it, pid_) != uint32_t(pid))
                continue;
            reponse<xcb_get_property_reply_t> p(
                xcb_get_property_reply(c, xcb_get_property(c, 0, *it, type_, XCB_ATOM_ATOM, 0, 16), nullptr));
            bool bulle = false;
            if (p && p->format == 32) {
                const auto* a = static_cast<const xcb_atom_t*>(xcb_get_property_value(p.get()));
                const int k = xcb_get_property_value_length(p.get()) / 4;
                bulle = std::find(a, a + k, bulle_) != a + k;
            }
            if (!bulle)
                return *it;
        }
        return 0;
    }

    // The window's place on the screen; empty when it is gone.
    QRect geometrie(xcb_window_t w) const
    {
        xcb_connection_t* c = x_.c();
        reponse<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
        reponse<xcb_translate_coordinates_reply_t> t(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, x_.racine(), 0, 0), nullptr));
        if (!g || !t)
            return {};
        return QRect(t->dst_x, t->dst_y, g->width, g->height);
    }

    // A digest of the screen's pixels in `r` (root coordinates); 0 when it could not be read.
    quint64 empreinte(const QRect& r) const
    {
        xcb_connection_t* c = x_.c();
        reponse<xcb_get_image_reply_t> i(xcb_get_image_reply(
            c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, x_.racine(), int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()),
                          uint16_t(r.height()), ~0u),
            nullptr));
        if (!i)
            return 0;
        const uint8_t* d = xcb_get_image_data(i.get());
        const int n = xcb_get_image_data_length(i.get());
        quint64 h = 1469598103934665603ULL;
        for (int k = 0; k < n; ++k)
            h = (h ^ d[k]) * 1099511628211ULL;
        return h | 1;
    }

private:
    xcb_window_t proprietaire(xcb_atom_t selection) const
    {
        xcb_connection_t* c = x_.c();
        reponse<xcb_get_selection_owner_reply_t> r(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
        return r ? r->owner : xcb_window_t(XCB_NONE);
    }

    // A CARDINAL property's first value; 0 when there is none.
    uint32_t cardinal(xcb_window_t w, xcb_atom_t propriete) const
    {
        xcb_connection_t* c = x_.c();
        reponse<xcb_get_property_reply_t> p(
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, propriete, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!p || p->format != 32 || xcb_get_property_value_length(p.get()) < 4)
            return 0;
        return *static_cast<const uint32_t*>(xcb_get_property_value(p.get()));
    }

    connexion_x x_;
    xcb_atom_t presse_papier_ = XCB_NONE;
    xcb_atom_t type_ = XCB_NONE;
    xcb_atom_t bulle_ = XCB_NONE;
    xcb_atom_t pid_ = XCB_NONE;
    xcb_atom_t glisser_ = XCB_NONE;
};

// Pings the program's main window every 10 ms from a thread of its own (_NET_WM_PING, which Qt
// answers from its main thread to the root window) and keeps, per case, the longest time from a
// ping to its answer and the longest time without any answer. A control window of the probe's
// own, answered by the probe's thread at once, is pinged alongside: its times are the X server's
// share (a server busy moving a large clipboard answers nobody meanwhile).
class sonde_ping {
public:
    struct bilan {
        double latence_max_ms = -1;
        double ecart_max_ms = -1;
        int envoyes = 0;
        int recus = 0;
        double temoin_latence_max_ms = -1;   // the control window's
    };

    explicit sonde_ping(const QByteArray& affichage) : x_(affichage), temoin_(affichage)
    {
        if (!x_.ok() || !temoin_.ok())
            return;
        protocoles_ = x_.atome("WM_PROTOCOLS");
        ping_ = x_.atome("_NET_WM_PING");
        // Qt answers with the masks StructureNotify and SubstructureRedirect (which the window
        // manager holds).
        const uint32_t masque = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(x_.c(), x_.racine(), XCB_CW_EVENT_MASK, &masque);
        xcb_flush(x_.c());
        fenetre_temoin_ = xcb_generate_id(temoin_.c());
        xcb_create_window(temoin_.c(), XCB_COPY_FROM_PARENT, fenetre_temoin_, temoin_.racine(), 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_flush(temoin_.c());
        fil_ = std::thread([this] { boucle(); });
    }
    ~sonde_ping()
    {
        fin_ = true;
        if (fil_.joinable())
            fil_.join();
    }
    sonde_ping(const sonde_ping&) = delete;
    sonde_ping& operator=(const sonde_ping&) = delete;

    bool ok() const { return x_.ok() && temoin_.ok(); }
    void cible(xcb_window_t w) { cible_ = w; }

    void debut_cas()
    {
        std::lock_guard l(m_);
        const auto t = horloge::now();
        for (suivi* s : {&programme_, &serveur_})
            s->debut(t);
    }

    bilan fin_cas()
    {
        std::lock_guard l(m_);
        const auto t = horloge::now();
        bilan b;
        programme_.fin(t, b.latence_max_ms, b.ecart_max_ms);
        double ecart = 0;
        serveur_.fin(t, b.temoin_latence_max_ms, ecart);
        b.envoyes = programme_.envoyes;
        b.recus = programme_.recus;
        return b;
    }

    // The sending time of the latest program's ping answered: once it is past a moment, the
    // program's main thread has come back to its event loop after that moment.
    horloge::time_point envoi_repondu()
    {
        std::lock_guard l(m_);
        return programme_.envoi_repondu;
    }

private:
    // The pings of one window in flight, and the case's measures.
    struct suivi {
        std::map<uint32_t, horloge::time_point> en_vol;
        bool cas = false;
        horloge::time_point derniere;
        double latence_max = 0;
        double ecart_max = 0;
        int envoyes = 0;
        int recus = 0;
        horloge::time_point envoi_repondu;

        void debut(horloge::time_point t)
        {
            // Only what is in flight now counts: a ping of a window that has gone is never
            // answered, and a stall before the case belongs to the case before.
            for (auto it = en_vol.begin(); it != en_vol.end();)
                it = t - it->second > std::chrono::milliseconds(100) ? en_vol.erase(it) : std::next(it);
            cas = true;
            derniere = t;
            latence_max = ecart_max = 0;
            envoyes = recus = 0;
        }
        // An unanswered ping counts up to now.
        void fin(horloge::time_point t, double& latence, double& ecart)
        {
            latence = latence_max;
            for (const auto& [numero, envoi] : en_vol)
                latence = std::max(latence, std::chrono::duration<double, std::milli>(t - envoi).count());
            ecart = std::max(ecart_max, std::chrono::duration<double, std::milli>(t - derniere).count());
            cas = false;
        }
        void envoye(uint32_t numero, horloge::time_point t)
        {
            en_vol[numero] = t;
            if (cas)
                ++envoyes;
            if (en_vol.size() > 100000)
                en_vol.erase(en_vol.begin());
        }
        void recu(uint32_t numero, horloge::time_point t)
        {
            const auto it = en_vol.find(numero);
            if (it == en_vol.end())
                return;   // another program's ping, or one given up
            const double latence = std::chrono::duration<double, std::milli>(t - it->second).count();
            envoi_repondu = std::max(envoi_repondu, it->second);
            en_vol.erase(it);
            if (!cas)
                return;
            latence_max = std::max(latence_max, latence);
            ecart_max = std::max(ecart_max, std::chrono::duration<double, std::milli>(t - derniere).count());
            derniere = t;
            ++recus;
        }
    };

    void boucle()
    {
        auto prochain = horloge::now();
        while (!fin_ && x_.ok() && temoin_.ok()) {
            auto maintenant = horloge::now();
            if (maintenant >= prochain) {
                if (const xcb_window_t w = cible_)
                    envoie(w, programme_);
                envoie(fenetre_temoin_, serveur_);
                prochain += std::chrono::milliseconds(10);
                if (prochain < maintenant)
                    prochain = maintenant + std::chrono::milliseconds(10);
            }
            while (xcb_generic_event_t* e = xcb_poll_for_event(x_.c())) {
                recoit(e);
                std::free(e);
            }
            while (xcb_generic_event_t* e = xcb_poll_for_event(temoin_.c())) {
                repond_temoin(e);
                std::free(e);
            }
            maintenant = horloge::now();
            const int attente = int(std::max<int64_t>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(prochain - maintenant).count() + 1));
            pollfd p[2] = {{xcb_get_file_descriptor(x_.c()), POLLIN, 0}, {xcb_get_file_descriptor(temoin_.c()), POLLIN, 0}};
            ::poll(p, 2, attente);
        }
    }

    void envoie(xcb_window_t w, suivi& s)
    {
        xcb_client_message_event_t ev;
        std::memset(&ev, 0, sizeof ev);
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = w;
        ev.type = protocoles_;
        const uint32_t numero = ++numero_;
        ev.data.data32[0] = ping_;
        ev.data.data32[1] = numero;
        ev.data.data32[2] = w;
        xcb_send_event(x_.c(), 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
        xcb_flush(x_.c());
        std::lock_guard l(m_);
        s.envoye(numero, horloge::now());
    }

    // The control window answers as Qt does.
    void repond_temoin(const xcb_generic_event_t* e)
    {
        if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return;
        xcb_client_message_event_t r = *reinterpret_cast<const xcb_client_message_event_t*>(e);
        if (r.format != 32 || r.type != protocoles_ || r.data.data32[0] != ping_ || r.window != fenetre_temoin_)
            return;
        r.response_type = XCB_CLIENT_MESSAGE;
        r.window = temoin_.racine();
        xcb_send_event(temoin_.c(), 0, temoin_.racine(),
                       XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&r));
        xcb_flush(temoin_.c());
    }

    void recoit(const xcb_generic_event_t* e)
    {
        if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return;
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
        if (m->format != 32 || m->type != protocoles_ || m->data.data32[0] != ping_ || m->window != x_.racine())
            return;
        const auto t = horloge::now();
        std::lock_guard l(m_);
        (m->data.data32[2] == fenetre_temoin_ ? serveur_ : programme_).recu(m->data.data32[1], t);
    }

    connexion_x x_;
    connexion_x temoin_;
    xcb_window_t fenetre_temoin_ = XCB_NONE;
    xcb_atom_t protocoles_ = XCB_NONE;
    xcb_atom_t ping_ = XCB_NONE;
    std::atomic<xcb_window_t> cible_{0};
    std::atomic<bool> fin_{false};
    uint32_t numero_ = 0x51000000;
    std::mutex m_;
    suivi programme_;
    suivi serveur_;
    std::thread fil_;
};

// ---- One run of the real program

// A program that owns the clipboard (xclip) until another takes it.
class proprietaire_x {
public:
    ~proprietaire_x()
    {
        if (p_.state() == QProcess::NotRunning)
            return;
        p_.kill();
        p_.waitForFinished();
    }
    // It leaves by itself once another program owns the clipboard.
    bool part() { return p_.state() == QProcess::NotRunning || p_.waitForFinished(10000); }
    QProcess p_;
};

class seance {
public:
    seance(const regard_x& regard, sonde_ping& sonde) : regard_(regard), sonde_(sonde) {}
    ~seance() { arrete(); }
    seance(const seance&) = delete;
    seance& operator=(const seance&) = delete;

    QString erreur;   // the first failure; the run stops there

    bool echec(const QString& e, const char* nom_capture)
    {
        if (erreur.isEmpty()) {
            erreur = e;
            capture(QStringLiteral("echec_") + QString::fromLatin1(nom_capture));
        }
        return false;
    }

    // The program on the transcribe-column page (or the page `contenu`), the welcome page
    // skipped, the splash clicked away; true once the page's Action button answers (the
    // create-one page: once its output window is up).
    // The Code 128 fonts of this build in a user font folder of the run's own, which the font
    // configuration scans besides the system's: the output is drawn in the barcode font.
    bool polices_code_128(QProcessEnvironment& env) const
    {
        const QString utilisateur = tmp_.filePath(QStringLiteral("polices_utilisateur"));
        const QString ordinateur = tmp_.filePath(QStringLiteral("polices_ordinateur"));
        QDir().mkpath(utilisateur);
        QDir().mkpath(ordinateur);
        const QDir source(QStringLiteral(QUORVANE_BUILD_DIR "/fontes/ttf"));
        const QStringList polices = source.entryList({QStringLiteral("C128*.ttf")}, QDir::Files);
        if (polices.isEmpty())
            return false;
        for (const QString& p : polices)
            if (!QFile::exists(utilisateur + u'/' + p) && !QFile::copy(source.filePath(p), utilisateur + u'/' + p))
                return false;
        QFile conf(tmp_.filePath(QStringLiteral("fonts.conf")));
        if (!conf.open(QIODevice::WriteOnly))
            return false;
        conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                  "<fontconfig><dir>/usr/share/fonts</dir><dir>%1</dir><dir>%2</dir>"
                                  "<cachedir>%3/cache_polices</cachedir></fontconfig>\n")
                       .arg(ordinateur, utilisateur, tmp_.path())
                       .toUtf8());
        env.insert(QStringLiteral("FONTCONFIG_FILE"), conf.fileName());
        env.insert(QStringLiteral("QUORVANE_FONTS_USER_DIR"), utilisateur);
        env.insert(QStringLiteral("QUORVANE_FONTS_COMPUTER_DIR"), ordinateur);
        return true;
    }

    bool lance(const QByteArray& reglages, int contenu = 3)
    {
        QProcessEnvironment env = ecran().environnement(tmp_.path());
        if (contenu == 2 && !polices_code_128(env))
            return echec(QStringLiteral("the Code 128 fonts could not be set up"), "polices");
        const QString dossier_prefs = env.value(QStringLiteral("QUORVANE_APPDATA_DIR")) + QStringLiteral("/Quorvane");
        QDir().mkpath(dossier_prefs);
        QFile f(dossier_prefs + QStringLiteral("/Quorvane_6_0.prefs"));
        if (!f.open(QIODevice::WriteOnly))
            return echec(QStringLiteral("preferences not written"), "prefs");
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane>"
                "<acceuil_cb_ne_pas_afficher_au_demarrage>True</acceuil_cb_ne_pas_afficher_au_demarrage>"
                "<main_contenu>" + QByteArray::number(contenu) + "</main_contenu>"
                "<transcription_colonne_actions_multiples>True</transcription_colonne_actions_multiples>"
                "<transcription_colonne_rapport_final>True</transcription_colonne_rapport_final>"
                + reglages + "</quorvane>");
        f.close();
        p_.setProcessEnvironment(env);
        p_.setStandardOutputFile(tmp_.filePath(QStringLiteral("quorvane.log")));
        p_.setStandardErrorFile(tmp_.filePath(QStringLiteral("quorvane.log")), QIODevice::Append);
        p_.start(programme, {});
        if (!p_.waitForStarted(5000))
            return echec(QStringLiteral("quorvane did not start"), "demarrage");
        principale_ = ecran().attend_fenetre(QStringLiteral("^Quorvane$"));
        if (!principale_)
            return echec(QStringLiteral("the main window did not appear"), "fenetre");
        // The menu bar sits above the window's content (640 x 430: the tabs, then the page).
        bool place = attend([&] {
            fenetre_ = regard_.geometrie(xcb_window_t(principale_));
            return fenetre_.height() >= 430;
        });
        barre_ = fenetre_.height() - 430;
        if (!place || barre_ > 100)
            return echec(QStringLiteral("the main window has an unexpected size"), "taille");
        sonde_.cible(xcb_window_t(principale_));
        if (contenu == 2) {
            // The create-one page shows its output window once the launch is over.
            sortie_ = ecran().attend_fenetre(QStringLiteral("Data to print - Quorvane$"));
            return sortie_ || echec(QStringLiteral("the output window did not appear"), "sortie");
        }
        // A click on the splash ends the launch; the Action button answers once the page is up.
        clic(320, 300);
        if (contenu == 4)
            return true;
        if (!ouvre_menu_action())
            return false;
        if (captures_demandees())
            capture(QStringLiteral("page_menu"));
        touches({QStringLiteral("Escape")});
        if (!attend([&] { return regard_.menu_visible(pid()) == 0; }))
            return echec(QStringLiteral("the Action menu stays"), "menu_reste");
        return true;
    }

    qint64 pid() const { return p_.processId(); }
    qulonglong principale() const { return principale_; }
    qulonglong sortie() const { return sortie_; }
    bool fini()
    {
        return p_.state() == QProcess::NotRunning || p_.waitForFinished(0);
    }
    QProcess& processus() { return p_; }

    // A click at (x, y) of the page.
    void clic_page(int x, int y) { clic(x, barre_ + 30 + y); }
    // The place of the page's rectangle on the screen.
    QRect sur_ecran(const QRect& page) const { return page.translated(fenetre_.x(), fenetre_.y() + barre_ + 30); }
    // A click at (x, y) of the tab bar.
    void clic_onglets(int x) { clic(x, barre_ + 15); }

    // The Action button pressed (inside its top-left corner, outside the menu it pops at its
    // (4, 8)) until its menu is up: a busy page may take a while to show it, and a click it has
    // not yet seen would press it twice.
    bool ouvre_menu_action()
    {
        QDeadlineTimer prochain(0);
        const bool ok = attend([&] {
            if (regard_.menu_visible(pid()) || fini())
                return true;
            if (prochain.hasExpired()) {
                clic_page(547 + 3, 360 + 5);
                prochain.setRemainingTime(2000);
            }
            return false;
        });
        if (fini())
            return echec(QStringLiteral("quorvane ended"), "fin");
        return ok || echec(QStringLiteral("the Action menu did not come"), "menu");
    }

    // Keys sent to whatever has the keyboard (the menu grabs it), without delay after the last.
    void touches(const QStringList& k)
    {
        ecran().xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")} + k);
    }

    // The program's visible windows other than the main one (its dialogs).
    QStringList dialogues() const
    {
        QStringList d = ecran().xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                         QStringLiteral("^Quorvane$")})
                            .split(u'\n', Qt::SkipEmptyParts);
        d.removeAll(QString::number(principale_));
        return d;
    }

    bool attend_dialogue(const char* quoi, int ms = 120000)
    {
        if (!attend([&] { return !dialogues().isEmpty() || fini(); }, ms) || fini())
            return echec(QStringLiteral("no dialog came: ") + QString::fromLatin1(quoi), quoi);
        return true;
    }

    // Each dialog on screen answered with its focused button (OK) until none is left.
    bool repond_dialogues(const char* quoi)
    {
        QDeadlineTimer prochain(0);
        QString repondu;
        const bool ok = attend([&] {
            const QStringList d = dialogues();
            if (d.isEmpty() || fini())
                return true;
            if (d.first() != repondu || prochain.hasExpired()) {
                repondu = d.first();
                ecran().xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), repondu});
                ecran().xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), repondu});
                touches({QStringLiteral("space")});
                prochain.setRemainingTime(3000);
            }
            return false;
        });
        return ok || echec(QStringLiteral("a dialog stays: ") + QString::fromLatin1(quoi), quoi);
    }

    // The Action menu up, an item reached by keys from an end of the menu (the caller chooses it
    // with Return).
    bool choisit(const QStringList& pas)
    {
        if (!ouvre_menu_action())
            return false;
        touches(pas);
        return true;
    }

    // The program's memory (MB) from /proc/<pid>/status; -1 when it is gone.
    double statut_mo(const char* cle) const
    {
        std::ifstream f("/proc/" + std::to_string(pid()) + "/status");
        std::string l;
        while (std::getline(f, l))
            if (l.rfind(cle, 0) == 0)
                return std::stod(l.substr(std::strlen(cle))) / 1024.0;
        return -1;
    }
    void remet_pic() const
    {
        std::ofstream f("/proc/" + std::to_string(pid()) + "/clear_refs");
        f << "5";
    }
    // The resident size once it has stopped moving (the program gives memory back on a thread).
    double rss_stable()
    {
        std::vector<double> v;
        double r = statut_mo("VmRSS:");
        attend([&] {
            r = statut_mo("VmRSS:");
            v.push_back(r);
            if (v.size() < 100)
                return false;
            const auto debut = v.end() - 100;   // the last second
            return *std::max_element(debut, v.end()) - *std::min_element(debut, v.end()) < 0.5;
        });
        return r;
    }

    // xclip owns the clipboard with `f`'s text; the previous owner lets it go.
    bool xclip_possede(const QString& f)
    {
        const xcb_window_t avant = regard_.proprietaire();
        auto p = std::make_unique<proprietaire_x>();
        p->p_.setProcessEnvironment(environnement_x());
        p->p_.setStandardOutputFile(QProcess::nullDevice());
        p->p_.setStandardErrorFile(QProcess::nullDevice());
        p->p_.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                              QStringLiteral("clipboard"), QStringLiteral("-i"), f});
        if (!p->p_.waitForStarted(5000))
            return echec(QStringLiteral("xclip did not start"), "xclip");
        xcb_window_t w = 0;
        if (!attend([&] {
                w = regard_.proprietaire();
                return (w != XCB_NONE && w != avant) || p->p_.state() == QProcess::NotRunning;
            })
            || p->p_.state() == QProcess::NotRunning)
            return echec(QStringLiteral("xclip did not take the clipboard"), "xclip");
        if (xclip_ && !xclip_->part())
            return echec(QStringLiteral("the previous xclip did not leave"), "xclip");
        xclip_fenetre = w;
        xclip_ = std::move(p);
        return true;
    }
    xcb_window_t xclip_fenetre = XCB_NONE;

    void arrete()
    {
        sonde_.cible(0);
        if (p_.state() != QProcess::NotRunning) {
            p_.terminate();
            if (!p_.waitForFinished(30000)) {
                p_.kill();
                p_.waitForFinished();
            }
        }
    }

private:
    void clic(int x, int y)
    {
        ecran().xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(principale_),
                         QString::number(x), QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
    }

    const regard_x& regard_;
    sonde_ping& sonde_;
    QTemporaryDir tmp_;
    QProcess p_;
    qulonglong principale_ = 0;
    qulonglong sortie_ = 0;
    QRect fenetre_;
    int barre_ = 0;
    std::unique_ptr<proprietaire_x> xclip_;
};

// The keys from the menu's ends (disabled items are skipped). At rest the menu reads: the three
// imports, the transcriptions and the export (disabled), the preview, "Empty the board" (enabled
// once a column is on the board), then "Multiple actions" and "Final report".
const QStringList vers_importer_transcrire{QStringLiteral("Down"), QStringLiteral("Down")};
const QStringList vers_chaine{QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down")};
const QStringList vers_apercu{QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down")};
const QStringList vers_vider{QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Up")};
const QStringList entree{QStringLiteral("Return")};

struct contexte {
    std::unique_ptr<regard_x> regard;
    std::unique_ptr<sonde_ping> sonde;
};

// The display and the probes; false (the benchmark skips) when something is missing.
bool prepare(benchmark::State& state, contexte& c)
{
    application();
    if (!ecran_manquant().isEmpty()) {
        state.SkipWithError(ecran_manquant().toStdString().c_str());
        return false;
    }
    const QByteArray nom = ecran().nom().toLocal8Bit();
    c.regard = std::make_unique<regard_x>(nom);
    c.sonde = std::make_unique<sonde_ping>(nom);
    if (!c.regard->ok() || !c.sonde->ok()) {
        state.SkipWithError("no X connection");
        return false;
    }
    return true;
}

void compteurs_ping(benchmark::State& state, const std::string& cas, const std::vector<sonde_ping::bilan>& b)
{
    if (b.empty())
        return;
    double latence = 0, ecart = 0, serveur = 0;
    int recus = 0;
    for (const auto& x : b) {
        latence = std::max(latence, x.latence_max_ms);
        ecart = std::max(ecart, x.ecart_max_ms);
        serveur = std::max(serveur, x.temoin_latence_max_ms);
        recus += x.recus;
    }
    state.counters["ping_max_ms_" + cas] = latence;
    state.counters["ping_ecart_ms_" + cas] = ecart;
    state.counters["ping_recus_" + cas] = recus;
    state.counters["ping_serveur_x_max_ms_" + cas] = serveur;
}

// What another program reads of the clipboard, read whole by xclip; empty when it failed.
class lecteur_x {
public:
    lecteur_x()
    {
        p_.setProcessEnvironment(environnement_x());
        p_.setStandardErrorFile(QProcess::nullDevice());
        p_.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    }
    ~lecteur_x()
    {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished();
        }
    }
    lecteur_x(const lecteur_x&) = delete;
    lecteur_x& operator=(const lecteur_x&) = delete;

    // Until xclip has read the whole text and ended.
    bool termine(int ms = 120000)
    {
        QDeadlineTimer limite(ms);
        while (p_.state() != QProcess::NotRunning && !limite.hasExpired()) {
            p_.waitForReadyRead(20);
            lu += p_.readAllStandardOutput();
        }
        lu += p_.readAllStandardOutput();
        return p_.state() == QProcess::NotRunning && p_.exitStatus() == QProcess::NormalExit && p_.exitCode() == 0;
    }
    QByteArray lu;

private:
    QProcess p_;
};

// The lines of a text read back, each quoted; -1 when one is not.
int64_t lignes_citees(const QByteArray& lu)
{
    int64_t n = 0;
    qsizetype debut = 0;
    while (debut < lu.size()) {
        qsizetype fin = lu.indexOf('\n', debut);
        if (fin < 0)
            fin = lu.size();
        QByteArrayView l(lu.constData() + debut, fin - debut);
        if (l.endsWith('\r'))
            l.chop(1);
        if (l.size() < 2 || !l.startsWith('"') || !l.endsWith('"'))
            return -1;
        ++n;
        debut = fin + 1;
    }
    return n;
}

// The clipboard taken from `avant` by a program other than it, polled every half millisecond;
// false when it did not come in 300 s.
bool attend_proprietaire(const regard_x& regard, xcb_window_t avant, const std::function<bool()>& abandon)
{
    const QDeadlineTimer limite(300000);
    while (!limite.hasExpired() && !abandon()) {
        const xcb_window_t w = regard.proprietaire();
        if (w != avant && w != XCB_NONE)
            return true;
        QThread::usleep(500);
    }
    return false;
}

// The chain's times (s): from the Return that chooses it to the program owning the clipboard,
// and to another program having read the whole export; the export as read.
struct mesure_chaine {
    double possede_s = -1;
    double lu_s = -1;
    QByteArray export_lu;
};

// The chain on the board: chosen, timed until another program (xclip) has read the whole export,
// the reading started as soon as the program owns the clipboard, its report answered. The column
// is in the clipboard already (xclip). False on a failure.
bool chaine(seance& s, const regard_x& regard, sonde_ping& sonde, sonde_ping::bilan& ping, bool captures,
            mesure_chaine& m)
{
    if (!s.choisit(vers_chaine))
        return false;
    if (captures)
        capture(QStringLiteral("chaine_menu"));
    const xcb_window_t avant = s.xclip_fenetre;
    sonde.debut_cas();
    s.touches(entree);
    const auto t0 = horloge::now();
    if (!attend_proprietaire(regard, avant, [&] { return s.fini(); })) {
        ping = sonde.fin_cas();
        return s.echec(QStringLiteral("the export did not come"), "export");
    }
    m.possede_s = ms_depuis(t0) / 1000.0;
    lecteur_x lecteur;
    const bool lu = lecteur.termine();
    m.lu_s = ms_depuis(t0) / 1000.0;
    m.export_lu = std::move(lecteur.lu);
    if (!lu) {
        ping = sonde.fin_cas();
        return s.echec(QStringLiteral("the export could not be read"), "lecture");
    }
    bool ok = s.attend_dialogue("rapport");
    if (ok && captures)
        capture(QStringLiteral("chaine_rapport"));
    ok = ok && s.repond_dialogues("rapport");
    ping = sonde.fin_cas();
    return ok;
}

// The program's export read back by another program: each of the lines quoted. The number of
// lines, -1 when it could not be read.
int64_t lignes_exportees()
{
    lecteur_x l;
    return l.termine() ? lignes_citees(l.lu) : -1;
}

// The floor: a plain Qt program's own time (s) for the chain's least work; -1 on a failure.
double duree_plancher()
{
    QProcess p;
    p.setProcessEnvironment(environnement_x());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(plancher, {});
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    const QList<QByteArray> mots = p.readAllStandardOutput().trimmed().split(' ');
    if (p.exitCode() != 0 || mots.size() != 2 || mots[1].toLongLong() != nb_lignes)
        return -1;
    return mots[0].toDouble() / 1000.0;
}

// The floor of tools: the column read from the clipboard by xclip, each line quoted by awk, set
// back by xclip, and read back whole by another xclip as the chain's export is (s, -1 on a
// failure). The column is in the clipboard already (xclip, window `avant`).
double duree_plancher_awk(const regard_x& regard, xcb_window_t avant)
{
    QProcess p;
    p.setProcessEnvironment(environnement_x());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    const auto t0 = horloge::now();
    // xclip -i goes to the background once it owns the clipboard; it leaves when another takes it.
    p.start(QStringLiteral("sh"),
            {QStringLiteral("-c"),
             QStringLiteral("xclip -o -selection clipboard | awk 'BEGIN { RS = \"\\r\\n\"; ORS = \"\\r\\n\" } "
                            "{ gsub(/\"/, \"\\\"\\\"\"); print \"\\\"\" $0 \"\\\"\" }' | xclip -i -selection clipboard")});
    if (!p.waitForStarted(5000) || !attend_proprietaire(regard, avant, [] { return false; }))
        return -1;
    lecteur_x l;
    if (!l.termine())
        return -1;
    const double d = ms_depuis(t0) / 1000.0;
    p.waitForFinished(10000);
    return lignes_citees(l.lu) == nb_lignes ? d : -1;
}

// xclip serving the bytes of `f` (the program's export as read): from its owning the clipboard
// to another xclip having read them whole (s, -1 on a failure).
double duree_service_xclip(seance& s, const QString& f, qsizetype octets)
{
    if (!s.xclip_possede(f))
        return -1;
    const auto t0 = horloge::now();
    lecteur_x l;
    if (!l.termine())
        return -1;
    const double d = ms_depuis(t0) / 1000.0;
    return l.lu.size() == octets ? d : -1;
}

const QByteArray onglets_page = "<onglets_contenu>1,3</onglets_contenu>";

void BM_chaine_programme_reel(benchmark::State& state)
{
    contexte c;
    if (!prepare(state, c))
        return;
    const QString f = fichier("colonne.txt", colonne());
    const QString petit = fichier("petit.txt", "x\r\n");
    const bool captures = captures_demandees();
    std::vector<double> pages, possedes, services, planchers, planchers_awk, services_xclip, pics, tenus, gardes,
        charges;
    std::vector<sonde_ping::bilan> ping_chaine, ping_lecture, ping_vider;
    double repos = -1;
    double export_mo = -1;
    QString erreur;
    for (auto _ : state) {
        seance s(*c.regard, *c.sonde);
        if (!s.lance(onglets_page)) {
            erreur = s.erreur;
            break;
        }
        repos = s.rss_stable();
        const long tours = reglage_env("QUORVANE_BENCH_TOURS", 5);
        for (long run = 0; run < tours && s.erreur.isEmpty(); ++run) {
            charges.push_back(charge_moyenne());
            if (!s.xclip_possede(f))
                break;
            const double depart = s.statut_mo("VmRSS:");
            s.remet_pic();
            if (s.statut_mo("VmHWM:") > s.statut_mo("VmRSS:") + 1) {
                s.echec(QStringLiteral("the peak of the program could not be reset (clear_refs)"), "pic");
                break;
            }
            sonde_ping::bilan b;
            mesure_chaine m;
            const bool ok = chaine(s, *c.regard, *c.sonde, b, captures && run == 0, m);
            ping_chaine.push_back(b);
            if (!ok)
                break;
            // The peak once the export has been read whole.
            pics.push_back(s.statut_mo("VmHWM:") - depart);
            tenus.push_back(s.statut_mo("VmRSS:") - depart);
            const int64_t n = lignes_citees(m.export_lu);
            if (n != nb_lignes) {
                s.echec(QStringLiteral("the export read has %1 quoted lines").arg(n), "lecture");
                break;
            }
            pages.push_back(m.lu_s);
            possedes.push_back(m.possede_s);
            services.push_back(m.lu_s - m.possede_s);
            export_mo = double(m.export_lu.size()) / (1024.0 * 1024.0);
            // Read again, now that it is made: what the pings see of a second reader.
            c.sonde->debut_cas();
            const int64_t n2 = lignes_exportees();
            ping_lecture.push_back(c.sonde->fin_cas());
            if (n2 != nb_lignes) {
                s.echec(QStringLiteral("the export read back has %1 quoted lines").arg(n2), "lecture");
                break;
            }
            // The board emptied, then another program takes the clipboard: the page holds nothing
            // more.
            if (!s.choisit(vers_vider))
                break;
            c.sonde->debut_cas();
            s.touches(entree);
            const bool vide = s.attend_dialogue("rapport_vider") && s.repond_dialogues("rapport_vider");
            ping_vider.push_back(c.sonde->fin_cas());
            if (!vide || !s.xclip_possede(petit))
                break;
            gardes.push_back(s.rss_stable() - repos);
            // The floors on the same text, in the same round: the plain Qt program, then xclip and
            // awk; then xclip serving the export's own bytes.
            if (!s.xclip_possede(f))
                break;
            const double p = duree_plancher();
            if (p < 0) {
                s.echec(QStringLiteral("the floor program failed"), "plancher");
                break;
            }
            planchers.push_back(p);
            if (!s.xclip_possede(f))
                break;
            const double pa = duree_plancher_awk(*c.regard, s.xclip_fenetre);
            if (pa < 0) {
                s.echec(QStringLiteral("the xclip and awk floor failed"), "plancher_awk");
                break;
            }
            planchers_awk.push_back(pa);
            const QString fe = dossier().filePath(QStringLiteral("export_lu.txt"));
            {
                QFile e(fe);
                if (!e.open(QIODevice::WriteOnly | QIODevice::Truncate) || e.write(m.export_lu) != m.export_lu.size()) {
                    s.echec(QStringLiteral("the export could not be written"), "export_lu");
                    break;
                }
            }
            const double sx = duree_service_xclip(s, fe, m.export_lu.size());
            if (sx < 0) {
                s.echec(QStringLiteral("xclip did not serve the export's bytes"), "service_xclip");
                break;
            }
            services_xclip.push_back(sx);
            std::fprintf(stderr,
                         "round %ld: chain %.3f s (owned %.3f, served %.3f; xclip serves it %.3f, ratio %.2f), "
                         "Qt floor %.3f, xclip+awk floor %.3f, ratio %.2f / %.2f, peak %.1f MB, load %.2f\n",
                         run + 1, m.lu_s, m.possede_s, services.back(), sx, services.back() / sx, p, pa, m.lu_s / p,
                         m.lu_s / pa,
                         pics.back(), charges.back());
        }
        erreur = s.erreur;
    }
    if (!erreur.isEmpty())
        state.SkipWithError(erreur.toStdString().c_str());
    const double texte_mo = double(colonne().size()) / (1024.0 * 1024.0);
    compteurs_etendue(state, "page_s", pages);
    compteurs_etendue(state, "possede_s", possedes);
    compteurs_etendue(state, "service_s", services);
    compteurs_etendue(state, "service_xclip_s", services_xclip);
    compteurs_etendue(state, "ratio_service_xclip", ratios(services, services_xclip));
    compteurs_etendue(state, "plancher_s", planchers);
    compteurs_etendue(state, "ratio_plancher", ratios(pages, planchers));
    compteurs_etendue(state, "plancher_awk_s", planchers_awk);
    compteurs_etendue(state, "ratio_plancher_awk", ratios(pages, planchers_awk));
    compteurs_etendue(state, "charge", charges);
    state.counters["export_Mo"] = export_mo;
    for (std::size_t i = 0; i < pics.size(); ++i)
        state.counters["pic_Mo_" + std::to_string(i + 1)] = pics[i];
    // What the run still holds once its export has been read (the board and the export), above
    // its start.
    for (std::size_t i = 0; i < tenus.size(); ++i)
        state.counters["tenu_Mo_" + std::to_string(i + 1)] = tenus[i];
    if (!pics.empty()) {
        state.counters["pic_par_texte"] = *std::max_element(pics.begin(), pics.end()) / texte_mo;
        // Over the text as a Qt string holds it (two bytes a character).
        state.counters["pic_par_texte_utf16"] = *std::max_element(pics.begin(), pics.end()) / (2 * texte_mo);
        state.counters["texte_Mo"] = texte_mo;
    }
    state.counters["repos_Mo"] = repos;
    for (std::size_t i = 0; i < gardes.size(); ++i)
        state.counters["garde_Mo_" + std::to_string(i + 1)] = gardes[i];
    if (!gardes.empty())
        state.counters["garde_Mo"] = *std::max_element(gardes.begin(), gardes.end());
    compteurs_ping(state, "chaine", ping_chaine);
    compteurs_ping(state, "lecture_export", ping_lecture);
    compteurs_ping(state, "vider", ping_vider);
}
BENCHMARK(BM_chaine_programme_reel)->Iterations(1)->Unit(benchmark::kSecond);

void BM_apercu_programme_reel(benchmark::State& state)
{
    contexte c;
    if (!prepare(state, c))
        return;
    const QString f = fichier("colonne.txt", colonne());
    std::vector<sonde_ping::bilan> ping;
    double montre_ms = -1;
    QString erreur;
    for (auto _ : state) {
        seance s(*c.regard, *c.sonde);
        if (s.lance(onglets_page) && s.xclip_possede(f) && s.choisit(vers_apercu)) {
            c.sonde->debut_cas();
            s.touches(entree);
            const auto t0 = horloge::now();
            if (s.attend_dialogue("apercu")) {
                montre_ms = ms_depuis(t0);
                if (captures_demandees())
                    capture(QStringLiteral("apercu"));
                s.repond_dialogues("apercu");
            }
            ping.push_back(c.sonde->fin_cas());
        }
        erreur = s.erreur;
    }
    if (!erreur.isEmpty())
        state.SkipWithError(erreur.toStdString().c_str());
    state.counters["apercu_montre_ms"] = montre_ms;
    compteurs_ping(state, "apercu", ping);
}
BENCHMARK(BM_apercu_programme_reel)->Iterations(1)->Unit(benchmark::kSecond);

void BM_valeur_longue_programme_reel(benchmark::State& state)
{
    contexte c;
    if (!prepare(state, c))
        return;
    const QString longue = fichier("longue.txt", QByteArray(2000000, '7') + "\r\n");
    std::vector<sonde_ping::bilan> ping, ping_onglets;
    QString erreur;
    for (auto _ : state) {
        seance s(*c.regard, *c.sonde);
        if (s.lance(onglets_page) && s.xclip_possede(longue) && s.choisit(vers_importer_transcrire)) {
            c.sonde->debut_cas();
            s.touches(entree);
            const bool ok = s.attend_dialogue("rapport") && s.repond_dialogues("rapport");
            ping.push_back(c.sonde->fin_cas());
            if (ok) {
                if (captures_demandees())
                    capture(QStringLiteral("valeur_longue"));
                // The page's title tells the pages apart: the first tab (options) hides it, the
                // second (this page) shows it again.
                const QRect titre = s.sur_ecran(QRect(12, 4, 400, 34));
                const quint64 page = c.regard->empreinte(titre);
                c.sonde->debut_cas();
                QDeadlineTimer prochain(0);
                const bool cachee = attend([&] {
                    if (prochain.hasExpired()) {
                        s.clic_onglets(40);
                        prochain.setRemainingTime(2000);
                    }
                    return c.regard->empreinte(titre) != page;
                });
                if (cachee && captures_demandees())
                    capture(QStringLiteral("valeur_longue_autre_onglet"));
                prochain.setRemainingTime(0);
                const bool remontree = cachee && attend([&] {
                    if (prochain.hasExpired()) {
                        s.clic_onglets(150);
                        prochain.setRemainingTime(2000);
                    }
                    return c.regard->empreinte(titre) == page;
                });
                ping_onglets.push_back(c.sonde->fin_cas());
                if (!remontree)
                    s.echec(QStringLiteral("the tabs did not switch"), "onglets");
                else if (captures_demandees())
                    capture(QStringLiteral("valeur_longue_remontree"));
            }
        }
        erreur = s.erreur;
    }
    if (!erreur.isEmpty())
        state.SkipWithError(erreur.toStdString().c_str());
    compteurs_ping(state, "valeur_longue", ping);
    compteurs_ping(state, "valeur_longue_onglets", ping_onglets);
}
BENCHMARK(BM_valeur_longue_programme_reel)->Iterations(1)->Unit(benchmark::kSecond);

void BM_sigterm_programme_reel(benchmark::State& state)
{
    contexte c;
    if (!prepare(state, c))
        return;
    const QString f = fichier("colonne.txt", colonne());
    double fin_ms = -1;
    int code = -1;
    QString erreur;
    for (auto _ : state) {
        seance s(*c.regard, *c.sonde);
        sonde_ping::bilan b;
        mesure_chaine m;
        if (s.lance(onglets_page) && s.xclip_possede(f) && chaine(s, *c.regard, *c.sonde, b, false, m)) {
            c.sonde->cible(0);
            QElapsedTimer chrono;
            chrono.start();
            ::kill(pid_t(s.pid()), SIGTERM);
            if (s.processus().waitForFinished(60000)) {
                fin_ms = double(chrono.nsecsElapsed()) / 1e6;
                code = s.processus().exitStatus() == QProcess::NormalExit ? s.processus().exitCode() : -1;
            } else {
                s.echec(QStringLiteral("quorvane did not end on SIGTERM"), "sigterm");
            }
        }
        erreur = s.erreur;
    }
    if (!erreur.isEmpty())
        state.SkipWithError(erreur.toStdString().c_str());
    state.counters["sigterm_fin_ms"] = fin_ms;
    state.counters["sigterm_code"] = code;
}
BENCHMARK(BM_sigterm_programme_reel)->Iterations(1)->Unit(benchmark::kSecond);

// ---- The create-one page and the message dialog

// The screen's pixels in `r` differ from `avant`.
bool change(const regard_x& regard, const QRect& r, quint64 avant)
{
    const quint64 e = regard.empreinte(r);
    return e != 0 && e != avant;
}

// The program back in its event loop after now: a ping sent after this moment is answered.
bool attend_repos(sonde_ping& sonde, int ms = 120000)
{
    const auto t = horloge::now();
    return attend([&] { return sonde.envoi_repondu() > t; }, ms);
}

// The steps of a case, each pinged from its first event until its effect is on screen and the
// program is back in its event loop; a dialog that comes on the way is answered within the step.
struct etapes {
    seance& s;
    sonde_ping& sonde;
    const char* prefixe;
    std::vector<std::pair<std::string, sonde_ping::bilan>> pings;
    std::vector<std::pair<std::string, double>> durees;   // to the effect on screen (ms)
    std::vector<std::string> dialogues;
    bool dialogue_imprevu = true;   // a dialog on the way is the program's own question

    template <typename A, typename E>
    bool fait(const char* nom, A&& action, E&& effet)
    {
        if (!s.erreur.isEmpty())
            return false;
        sonde.debut_cas();
        const auto t0 = horloge::now();
        action();
        bool dialogue = false;
        bool ok = attend([&] {
            if (effet())
                return true;
            dialogue = dialogue_imprevu && !s.dialogues().isEmpty();
            return dialogue || s.fini();
        }, 120000);
        ok = ok && !s.fini();
        durees.emplace_back(nom, ms_depuis(t0));
        // A dialog shown by the change that made the effect (its own loop answers the pings).
        if (ok && !dialogue && dialogue_imprevu)
            dialogue = attend_repos(sonde) && !s.dialogues().isEmpty();
        if (ok && dialogue) {
            dialogues.push_back(nom);
            if (captures_demandees())
                capture(QStringLiteral("%1_%2_dialogue").arg(QString::fromLatin1(prefixe), QString::fromLatin1(nom)));
            ok = s.repond_dialogues(nom) && attend([&] { return effet(); }, 120000);
        }
        ok = ok && attend_repos(sonde);
        pings.emplace_back(nom, sonde.fin_cas());
        if (ok && captures_demandees())
            capture(QStringLiteral("%1_%2").arg(QString::fromLatin1(prefixe), QString::fromLatin1(nom)));
        return ok || s.echec(QStringLiteral("no effect on screen: ") + QString::fromLatin1(nom), nom);
    }

    void compteurs(benchmark::State& state) const
    {
        std::vector<sonde_ping::bilan> tous;
        for (const auto& [nom, b] : pings) {
            compteurs_ping(state, std::string(prefixe) + "_" + nom, {b});
            tous.push_back(b);
        }
        compteurs_ping(state, prefixe, tous);
        for (const auto& [nom, d] : durees)
            state.counters[std::string(prefixe) + "_effet_ms_" + nom] = d;
        state.counters[std::string(prefixe) + "_dialogues"] = double(dialogues.size());
    }
};

// Code 128 data: capitals, digits and signs, as a long reference pasted from elsewhere.
QByteArray donnees_code_128(int n)
{
    static const char signes[] = "QUORVANE-0123456789/ABCDEFGHIJKLMNPSTWXYZ.+";
    QByteArray d;
    d.reserve(n);
    for (int i = 0; i < n; ++i)
        d += signes[(i * 7 + i / 43) % (sizeof signes - 1)];
    return d;
}

// The create-one page with 5,000 characters of Code 128 at 108 points (nominal 36, 9 dots a
// module at 300 dpi, word processing): the data pasted, coded, the size arrows up and down,
// the resolution changed, the output dragged over the page.
void BM_creer_un_programme_reel(benchmark::State& state)
{
    contexte c;
    if (!prepare(state, c))
        return;
    const QString donnees = fichier("code128.txt", donnees_code_128(5000));
    const QByteArray reglages = "<onglets_contenu>0,1,2</onglets_contenu>"
                                "<main_numero_codage>8</main_numero_codage>"
                                "<unique_corps_nominal_1D>36</unique_corps_nominal_1D>"
                                "<unique_corps_reel_1D>108</unique_corps_reel_1D>"
                                "<w_sortie_cb_police_cb>True</w_sortie_cb_police_cb>";
    std::unique_ptr<etapes> e;
    double glisser_ms = -1;
    QString erreur;
    for (auto _ : state) {
        seance s(*c.regard, *c.sonde);
        e = std::make_unique<etapes>(etapes{s, *c.sonde, "creer_un", {}, {}, {}});
        if (s.lance(reglages, 2) && s.xclip_possede(donnees)) {
            const regard_x& r = *c.regard;
            if (captures_demandees())
                capture(QStringLiteral("creer_un_page"));
            const QRect champ = s.sur_ecran(QRect(12, 138, 614, 22));
            const QRect corps = s.sur_ecran(QRect(160, 300, 77, 22));
            const QRect resolution = s.sur_ecran(QRect(509, 192, 87, 20));
            const QRect sortie = r.geometrie(xcb_window_t(s.sortie()));
            ecran().xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(s.principale())});
            s.clic_page(300, 149);
            quint64 avant = r.empreinte(champ);
            e->fait("coller", [&] { s.touches({QStringLiteral("ctrl+v")}); }, [&] { return change(r, champ, avant); });
            avant = r.empreinte(sortie);
            e->fait("coder", [&] { s.touches({QStringLiteral("Return")}); }, [&] { return change(r, sortie, avant); });
            avant = r.empreinte(corps);
            e->fait("taille_haut", [&] { s.clic_page(100, 305); }, [&] { return change(r, corps, avant); });
            avant = r.empreinte(corps);
            e->fait("taille_bas", [&] { s.clic_page(100, 317); }, [&] { return change(r, corps, avant); });
            // The resolution's list opened by a click, the next row chosen by keys.
            if (s.erreur.isEmpty()) {
                s.clic_page(509 + 40, 192 + 10);
                if (!attend([&] { return r.menu_visible(s.pid()) != 0; }))
                    s.echec(QStringLiteral("the resolution list did not open"), "resolution");
            }
            avant = r.empreinte(resolution);
            e->fait("resolution", [&] { s.touches({QStringLiteral("Down"), QStringLiteral("Return")}); },
                    [&] { return r.menu_visible(s.pid()) == 0 && change(r, resolution, avant); });
            // The output dragged by the mouse over the page's title (which takes no drop).
            const QPoint depart = sortie.topLeft() + QPoint(30, 40);
            const QPoint arrivee = s.sur_ecran(QRect(12, 4, 400, 34)).center();
            bool glisse = false;
            e->fait(
                "glisser",
                [&] {
                    const auto t0 = horloge::now();
                    ecran().xdotool({QStringLiteral("mousemove"), QString::number(depart.x()), QString::number(depart.y())});
                    ecran().xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
                    for (int i = 1; i <= 12; ++i) {
                        const QPoint p = depart + (arrivee - depart) * i / 12;
                        ecran().xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
                    }
                    // The drag is on once the program owns the drag selection.
                    glisse = attend([&] { return r.proprietaire_glisser() != XCB_NONE; }, 20000);
                    glisser_ms = ms_depuis(t0);
                    for (int i = 1; i <= 4; ++i)
                        ecran().xdotool(
                            {QStringLiteral("mousemove"), QString::number(arrivee.x() + i), QString::number(arrivee.y())});
                    if (captures_demandees())
                        capture(QStringLiteral("creer_un_glisser_en_cours"));
                    ecran().xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
                },
                [&] { return true; });
            if (!glisse)
                s.echec(QStringLiteral("the drag did not start"), "glisser");
        }
        erreur = s.erreur;
        e->compteurs(state);
    }
    if (!erreur.isEmpty())
        state.SkipWithError(erreur.toStdString().c_str());
    state.counters["creer_un_glisser_debut_ms"] = glisser_ms;
}
BENCHMARK(BM_creer_un_programme_reel)->Iterations(1)->Unit(benchmark::kSecond);

// The message dialog with a 1.3 MB text: the column page's clipboard preview of a single line,
// then of many short lines; opened, scrolled by keys, closed.
void BM_message_programme_reel(benchmark::State& state)
{
    contexte c;
    if (!prepare(state, c))
        return;
    constexpr int taille = 1300000;
    QByteArray lignes;
    for (qint64 i = 0; lignes.size() < taille; ++i)
        lignes += QByteArray::number(400638133393LL + i) + "\r\n";
    const std::pair<const char*, QString> textes[] = {
        {"message_ligne_unique", fichier("message_ligne.txt", donnees_code_128(taille))},
        {"message_lignes_courtes", fichier("message_lignes.txt", lignes)},
    };
    std::vector<std::unique_ptr<etapes>> e;
    std::vector<sonde_ping::bilan> tous;
    QString erreur;
    for (auto _ : state) {
        for (const auto& [nom, f] : textes) {
            seance s(*c.regard, *c.sonde);
            e.push_back(std::make_unique<etapes>(etapes{s, *c.sonde, nom, {}, {}, {}}));
            etapes& x = *e.back();
            x.dialogue_imprevu = false;
            if (!s.lance(onglets_page) || !s.xclip_possede(f) || !s.choisit(vers_apercu)) {
                erreur = s.erreur;
                break;
            }
            const regard_x& r = *c.regard;
            QString dialogue;
            x.fait("ouverture", [&] { s.touches(entree); }, [&] {
                const QStringList d = s.dialogues();
                dialogue = d.isEmpty() ? QString() : d.first();
                return !dialogue.isEmpty();
            });
            const QRect cadre = dialogue.isEmpty() ? QRect() : r.geometrie(xcb_window_t(dialogue.toULongLong()));
            // The text takes the keyboard by a click.
            quint64 avant = r.empreinte(cadre);
            x.fait("defilement", [&] {
                ecran().xdotool({QStringLiteral("mousemove"), QString::number(cadre.center().x()),
                                 QString::number(cadre.y() + cadre.height() * 2 / 5), QStringLiteral("click"), QStringLiteral("1")});
                s.touches({QStringLiteral("Next"), QStringLiteral("Next"), QStringLiteral("Next"), QStringLiteral("Next"),
                           QStringLiteral("Next"), QStringLiteral("End")});
            }, [&] { return change(r, cadre, avant); });
            x.fait("fermeture", [&] { s.touches({QStringLiteral("Escape")}); }, [&] { return s.dialogues().isEmpty(); });
            x.compteurs(state);
            for (const auto& [etape, b] : x.pings)
                tous.push_back(b);
            if (!s.erreur.isEmpty()) {
                erreur = s.erreur;
                break;
            }
        }
    }
    if (!erreur.isEmpty())
        state.SkipWithError(erreur.toStdString().c_str());
    compteurs_ping(state, "message", tous);
}
BENCHMARK(BM_message_programme_reel)->Iterations(1)->Unit(benchmark::kSecond);

// The program's visible windows other than the main one and those named `sauf`.
QStringList autres_fenetres(seance& s, const QStringList& sauf)
{
    QStringList w = ecran().xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                     QString::number(s.pid())})
                        .split(u'\n', Qt::SkipEmptyParts);
    w.removeAll(QString::number(s.principale()));
    for (const QString& x : sauf)
        w.removeAll(x);
    return w;
}

// The screen's pixels in `r` unchanged for `ms` (polled every 50 ms).
bool immobile(const regard_x& regard, const QRect& r, int ms = 1000)
{
    quint64 avant = 0;
    QElapsedTimer stable;
    stable.start();
    return attend([&] {
        const quint64 e = regard.empreinte(r);
        if (e != avant) {
            avant = e;
            stable.restart();
            return false;
        }
        return stable.elapsed() >= ms;
    }, 300000);
}

// The transcribe-file page with the preview on: the data file (1,000,000 EAN-13 lines) chosen in
// the file chooser, Return, until the preview window is up and has read its lines (its pixels
// stay the same for a second). QUORVANE_BENCH_TOURS rounds, one program each.
void BM_apercu_fichier_programme_reel(benchmark::State& state)
{
    contexte c;
    if (!prepare(state, c))
        return;
    const QString f = fichier("colonne.txt", colonne());
    const QByteArray reglages = "<onglets_contenu>4</onglets_contenu>"
                                "<transcrire_fichier_cb_previsualiser>True</transcrire_fichier_cb_previsualiser>";
    std::vector<sonde_ping::bilan> ping;
    std::vector<double> montre, charges;
    QString erreur;
    for (auto _ : state) {
        for (long tour = 0; tour < reglage_env("QUORVANE_BENCH_TOURS", 5) && erreur.isEmpty(); ++tour) {
            charges.push_back(charge_moyenne());
            seance s(*c.regard, *c.sonde);
            if (!s.lance(reglages, 4)) {
                erreur = s.erreur;
                break;
            }
            // The Transcribe button clicked until the file chooser is up.
            QString choix;
            QDeadlineTimer prochain(0);
            const bool ouvert = attend([&] {
                if (prochain.hasExpired()) {
                    s.clic_page(550, 365);
                    prochain.setRemainingTime(2000);
                }
                choix = ecran()
                            .xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                      QStringLiteral("Choose a data file")})
                            .split(u'\n', Qt::SkipEmptyParts)
                            .value(0);
                return !choix.isEmpty() || s.fini();
            });
            if (!ouvert || choix.isEmpty()) {
                s.echec(QStringLiteral("the file chooser did not come"), "choix_fichier");
                erreur = s.erreur;
                break;
            }
            ecran().xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), choix});
            ecran().xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), choix});
            s.touches({QStringLiteral("ctrl+a")});
            ecran().xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), f});
            attend_repos(*c.sonde);
            c.sonde->debut_cas();
            const auto t0 = horloge::now();
            s.touches(entree);
            QString apercu;
            const bool vu = attend([&] {
                apercu = autres_fenetres(s, {choix}).value(0);
                return !apercu.isEmpty() || s.fini();
            });
            if (!vu || apercu.isEmpty()) {
                c.sonde->fin_cas();
                s.echec(QStringLiteral("the preview window did not come"), "apercu_fichier");
                erreur = s.erreur;
                break;
            }
            montre.push_back(ms_depuis(t0));
            const bool lu = immobile(*c.regard, c.regard->geometrie(xcb_window_t(apercu.toULongLong()))) && attend_repos(*c.sonde);
            ping.push_back(c.sonde->fin_cas());
            if (captures_demandees() && tour == 0)
                capture(QStringLiteral("apercu_fichier"));
            if (!lu) {
                s.echec(QStringLiteral("the preview did not settle"), "apercu_fichier_lu");
                erreur = s.erreur;
                break;
            }
            std::fprintf(stderr, "round %ld: file preview ping max %.1f ms, shown after %.0f ms, load %.2f\n", tour + 1,
                         ping.back().latence_max_ms, montre.back(), charges.back());
        }
    }
    if (!erreur.isEmpty())
        state.SkipWithError(erreur.toStdString().c_str());
    std::vector<double> maxima;
    for (const auto& b : ping)
        maxima.push_back(b.latence_max_ms);
    compteurs_etendue(state, "ping_max_ms_apercu_fichier_tours", maxima);
    compteurs_etendue(state, "apercu_fichier_montre_ms", montre);
    compteurs_etendue(state, "charge", charges);
    compteurs_ping(state, "apercu_fichier", ping);
}
BENCHMARK(BM_apercu_fichier_programme_reel)->Iterations(1)->Unit(benchmark::kSecond);

// The create-one page's output window (its launch value, a few characters) resized by the window
// manager's way (xdotool windowsize), larger then back, each step until the window has its new
// size and the program is back in its event loop; QUORVANE_BENCH_TOURS rounds in one program.
void BM_sortie_redimensionnee_programme_reel(benchmark::State& state)
{
    contexte c;
    if (!prepare(state, c))
        return;
    const QByteArray reglages = "<onglets_contenu>0,1,2</onglets_contenu>"
                                "<main_numero_codage>8</main_numero_codage>"
                                "<w_sortie_cb_police_cb>True</w_sortie_cb_police_cb>";
    std::vector<sonde_ping::bilan> ping;
    std::vector<double> maxima, charges;
    QString erreur;
    for (auto _ : state) {
        seance s(*c.regard, *c.sonde);
        if (!s.lance(reglages, 2)) {
            erreur = s.erreur;
            break;
        }
        const regard_x& r = *c.regard;
        const xcb_window_t w = xcb_window_t(s.sortie());
        const QRect depart = r.geometrie(w);
        attend_repos(*c.sonde);
        for (long tour = 0; tour < reglage_env("QUORVANE_BENCH_TOURS", 5) && s.erreur.isEmpty(); ++tour) {
            charges.push_back(charge_moyenne());
            double pire = 0;
            for (const QSize& t : {depart.size() + QSize(160, 90), depart.size() + QSize(320, 180), depart.size()}) {
                c.sonde->debut_cas();
                ecran().xdotool({QStringLiteral("windowsize"), QString::number(w), QString::number(t.width()),
                                 QString::number(t.height())});
                const bool ok = attend([&] { return r.geometrie(w).size() == t || s.fini(); }) && !s.fini()
                                && attend_repos(*c.sonde);
                ping.push_back(c.sonde->fin_cas());
                pire = std::max(pire, ping.back().latence_max_ms);
                if (!ok) {
                    s.echec(QStringLiteral("the output window did not take its new size"), "sortie_taille");
                    break;
                }
            }
            maxima.push_back(pire);
            if (captures_demandees() && tour == 0)
                capture(QStringLiteral("sortie_redimensionnee"));
            std::fprintf(stderr, "round %ld: output window resize ping max %.1f ms, load %.2f\n", tour + 1, pire,
                         charges.back());
        }
        erreur = s.erreur;
    }
    if (!erreur.isEmpty())
        state.SkipWithError(erreur.toStdString().c_str());
    compteurs_etendue(state, "ping_max_ms_sortie_redimensionnee_tours", maxima);
    compteurs_etendue(state, "charge", charges);
    compteurs_ping(state, "sortie_redimensionnee", ping);
}
BENCHMARK(BM_sortie_redimensionnee_programme_reel)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

#else
namespace {
void BM_programme_reel(benchmark::State& state)
{
    for (auto _ : state)
        state.SkipWithError("libxcb is missing");
}
BENCHMARK(BM_programme_reel)->Iterations(1);
} // namespace
#endif

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
#if QUORVANE_XCB
    // The display's server and window manager end with the benchmark.
    ecran().arrete();
#endif
    benchmark::Shutdown();
    return 0;
}

// A secondary window on a real X server (Xvfb, no window manager): the test plays a slow window
// manager on a connection of its own. It takes the window on when it is mapped (WM_STATE
// Normal), and lets a hidden showing go either in time or only once the window is shown again
// (its release deletes _NET_WM_STATE and WM_STATE of the window it had). The states the program
// writes for the new showing (modal, kept above) must be on the window on screen after that
// release. The test runs this same program a second time on the display, once per row (the
// child case below).
#include "aide_ui.h"
#include "quorvane/tests/support/attente.h"
#include "quorvane/ui/widgets/w_alerte.h"
#include "quorvane/ui/widgets/w_secondaire.h"

#include <QByteArray>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#if QUORVANE_XCB
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>
#endif

namespace essai_relache {

const char* const variable_cas = "QUORVANE_ESSAI_RELACHE_TARDIVE";

// What the manager does with a showing once the window is hidden, before it is shown again.
enum class relache {
    tardive,   // nothing yet: it lets the old showing go only after the new one is on screen
    effacee,   // in time: WM_STATE deleted
    retiree,   // in time: WM_STATE left at 0 (Withdrawn)
};

struct cas {
    const char* nom;
    bool modale;  // a question and its outcome (modal), or a window shown modelessly, kept above
    relache gestionnaire;
};

const cas rangees[] = {
    {"question then outcome, released late", true, relache::tardive},
    {"modeless window kept above, released late", false, relache::tardive},
    {"question then outcome, WM_STATE deleted in time", true, relache::effacee},
    {"question then outcome, WM_STATE left Withdrawn in time", true, relache::retiree},
    {"modeless window kept above, WM_STATE deleted in time", false, relache::effacee},
};

#if QUORVANE_XCB

struct liberation {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using reponse = std::unique_ptr<T, liberation>;

// The window manager the test plays, on its own connection.
class gestionnaire_lent {
public:
    explicit gestionnaire_lent(const QByteArray& affichage) : c_(xcb_connect(affichage.constData(), nullptr))
    {
        if (xcb_connection_has_error(c_))
            return;
        wm_state = atome("WM_STATE");
        net_wm_state = atome("_NET_WM_STATE");
        modale = atome("_NET_WM_STATE_MODAL");
        au_dessus = atome("_NET_WM_STATE_ABOVE");
    }
    ~gestionnaire_lent() { xcb_disconnect(c_); }
    gestionnaire_lent(const gestionnaire_lent&) = delete;
    gestionnaire_lent& operator=(const gestionnaire_lent&) = delete;

    bool ok() const
    {
        return !xcb_connection_has_error(c_) && wm_state != XCB_ATOM_NONE && net_wm_state != XCB_ATOM_NONE
            && modale != XCB_ATOM_NONE && au_dessus != XCB_ATOM_NONE;
    }

    // Waits until `w` is in map state `etat` (XCB_MAP_STATE_*); false once the bound has passed.
    bool attend_carte(xcb_window_t w, uint8_t etat)
    {
        return essais::attend([&] {
            reponse<xcb_get_window_attributes_reply_t> r(
                xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr));
            return r && r->map_state == etat;
        });
    }

    // As on a map: the window is managed, in state `valeur` (1 Normal, 0 Withdrawn).
    void pose_wm_state(xcb_window_t w, uint32_t valeur)
    {
        const uint32_t donnees[2] = {valeur, XCB_NONE};
        attend_requete(xcb_change_property_checked(c_, XCB_PROP_MODE_REPLACE, w, wm_state, wm_state, 32, 2, donnees));
    }

    // The release of a showing on the window the manager had (gone already, perhaps).
    void relache_affichage(xcb_window_t w, bool garde_wm_state = false)
    {
        attend_requete(xcb_delete_property_checked(c_, w, net_wm_state));
        if (!garde_wm_state)
            attend_requete(xcb_delete_property_checked(c_, w, wm_state));
    }

    // The states written on `w`.
    std::vector<xcb_atom_t> etats(xcb_window_t w)
    {
        std::vector<xcb_atom_t> r;
        const auto p = propriete(w, net_wm_state);
        if (p && p->type == XCB_ATOM_ATOM && p->format == 32) {
            r.resize(size_t(xcb_get_property_value_length(p.get())) / sizeof(xcb_atom_t));
            std::memcpy(r.data(), xcb_get_property_value(p.get()), r.size() * sizeof(xcb_atom_t));
        }
        return r;
    }

    // The state field of WM_STATE on `w`, nothing without the property.
    std::optional<uint32_t> etat_wm(xcb_window_t w)
    {
        const auto p = propriete(w, wm_state);
        if (!p || p->type != wm_state || p->format != 32 || xcb_get_property_value_length(p.get()) < 4)
            return std::nullopt;
        uint32_t v = 0;
        std::memcpy(&v, xcb_get_property_value(p.get()), sizeof v);
        return v;
    }

    xcb_atom_t wm_state = XCB_ATOM_NONE;
    xcb_atom_t net_wm_state = XCB_ATOM_NONE;
    xcb_atom_t modale = XCB_ATOM_NONE;
    xcb_atom_t au_dessus = XCB_ATOM_NONE;

private:
    xcb_atom_t atome(const char* nom)
    {
        reponse<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(nom)), nom), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    // Read, never deleted.
    reponse<xcb_get_property_reply_t> propriete(xcb_window_t w, xcb_atom_t p)
    {
        return reponse<xcb_get_property_reply_t>(
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, p, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr));
    }
    // Done by the server once this returns; an error (the window gone) is the manager's own.
    void attend_requete(xcb_void_cookie_t k) { std::free(xcb_request_check(c_, k)); }

    xcb_connection_t* c_;
};

#endif

} // namespace essai_relache

class SecondaryWindowOnXChild : public fixture_ui {};

// A row of the table below, in its own process on the display it is given.
TEST_F(SecondaryWindowOnXChild, ShowsAgainPastTheManagersRelease)
{
    const QByteArray nom = qgetenv(essai_relache::variable_cas);
    if (nom.isEmpty())
        GTEST_SKIP() << "run by SecondaryWindowOnX only";
#if QUORVANE_XCB
    using namespace essai_relache;
    const cas* ligne = nullptr;
    for (const cas& l : rangees)
        if (nom == l.nom)
            ligne = &l;
    ASSERT_NE(ligne, nullptr) << nom.constData();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    gestionnaire_lent g(qgetenv("DISPLAY"));
    ASSERT_TRUE(g.ok());

    xcb_window_t ancienne = XCB_NONE;
    xcb_window_t nouvelle = XCB_NONE;
    std::vector<xcb_atom_t> etats;
    bool prise = false;
    bool revue = false;
    // The manager takes the first showing on once it is mapped.
    const auto prend = [&](QWidget& f) {
        ancienne = xcb_window_t(f.winId());
        prise = g.attend_carte(ancienne, XCB_MAP_STATE_VIEWABLE);
        if (prise)
            g.pose_wm_state(ancienne, 1);
    };
    // Between the hide and the next show: what the manager has done with the hidden showing.
    const auto cache = [&] {
        ASSERT_TRUE(g.attend_carte(ancienne, XCB_MAP_STATE_UNMAPPED));
        if (ligne->gestionnaire == relache::effacee)
            g.relache_affichage(ancienne);
        else if (ligne->gestionnaire == relache::retiree) {
            g.relache_affichage(ancienne, true);
            g.pose_wm_state(ancienne, 0);
        }
    };
    // The new showing on screen: a late manager lets the old one go only now.
    const auto revoit = [&](QWidget& f) {
        nouvelle = xcb_window_t(f.winId());
        revue = g.attend_carte(nouvelle, XCB_MAP_STATE_VIEWABLE);
        if (revue && ligne->gestionnaire == relache::tardive)
            g.relache_affichage(ancienne);
        etats = g.etats(nouvelle);
    };

    xcb_atom_t attendu = XCB_ATOM_NONE;
    if (ligne->modale) {
        attendu = g.modale;
        ui::w_alerte& w = ui::w_alerte::instance();
        ui::script_modal s;
        s.ajoute([&](ui::w_secondaire& f) {
            prend(f);
            QTest::mouseClick(w.bt_un(), Qt::LeftButton);
        });
        s.ajoute([&](ui::w_secondaire& f) {
            revoit(f);
            QTest::mouseClick(w.bt_un(), Qt::LeftButton);
        });
        EXPECT_TRUE(w.proposition_ok_annuler(QStringLiteral("Restore the state?")));
        cache();
        w.message(QStringLiteral("Restored!"));
        EXPECT_EQ(s.nb_echecs(), 0) << s.echecs().join(u'\n').toStdString();
    } else {
        attendu = g.au_dessus;
        ui::w_secondaire w;
        w.resize(240, 120);
        w.setWindowFlag(Qt::WindowStaysOnTopHint);
        w.montrer_amodale(0);
        prend(w);
        w.cacher();
        cache();
        w.montrer_amodale(0);
        revoit(w);
        w.cacher();
    }
    ASSERT_TRUE(prise) << "the first showing was not mapped";
    ASSERT_TRUE(revue) << "the second showing was not mapped";
    EXPECT_NE(std::find(etats.begin(), etats.end(), attendu), etats.end())
        << "window 0x" << std::hex << nouvelle << " (first shown as 0x" << ancienne << ") lost its state to the release";
    if (ligne->gestionnaire != relache::tardive) {
        EXPECT_EQ(nouvelle, ancienne) << "a window the manager had let go was made anew";
    }
    // The manager's own property is read, never taken off.
    if (ligne->gestionnaire == relache::retiree) {
        EXPECT_EQ(g.etat_wm(ancienne), std::optional<uint32_t>(0));
    }
#endif
}

// Each row in a process of its own on one display without a window manager.
TEST(SecondaryWindowOnX, ShowingAgainKeepsItsStatesThroughTheManagersRelease)
{
    if (!qEnvironmentVariableIsEmpty(essai_relache::variable_cas))
        GTEST_SKIP();
#if !QUORVANE_XCB
    GTEST_SKIP() << "built without libxcb";
#else
    essais::affichage_virtuel affichage;
    if (!affichage.demarre())
        GTEST_SKIP() << "Xvfb is missing, or the display could not start";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString moi = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    for (const essai_relache::cas& l : essai_relache::rangees) {
        SCOPED_TRACE(l.nom);
        QProcessEnvironment env = affichage.environnement(tmp.path());
        env.insert(QString::fromLatin1(essai_relache::variable_cas), QString::fromLatin1(l.nom));
        QProcess enfant;
        enfant.setProcessEnvironment(env);
        enfant.setProcessChannelMode(QProcess::MergedChannels);
        enfant.start(moi, {QStringLiteral("--gtest_filter=SecondaryWindowOnXChild.*")});
        ASSERT_TRUE(enfant.waitForStarted(5000));
        const bool fini = enfant.waitForFinished(2 * essais::borne_attente_ms);
        if (!fini) {
            enfant.kill();
            enfant.waitForFinished();
        }
        const QString sortie = QString::fromLocal8Bit(enfant.readAll());
        EXPECT_TRUE(fini && enfant.exitStatus() == QProcess::NormalExit && enfant.exitCode() == 0
                    && sortie.contains(QLatin1String("[  PASSED  ] 1 test")))
            << sortie.toStdString();
    }
#endif
}

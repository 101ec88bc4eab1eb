// The real program on a real X server with a window manager (openbox): a page the operator
// chooses while the launch's update check has not answered yet stays on display when the
// answer comes, and the newer version that answer names is announced over it.
#include <QPoint>
#include <QString>

#include "programme_reel.h"
#include "quorvane/tests/support/attente.h"
#include "quorvane/tests/support/cas_nommes.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

using essais::attend;

// A local site whose answer to the update check is held: it takes the request, sends the head
// of its answer and "version = 99.0" (a newer version), then keeps the line alive, an end of
// line every quarter of a second (the check gives up after two seconds without a byte), until
// the test lets the answer end.
class site_retenu {
public:
    site_retenu()
    {
        ecoute_ = essais_fenetre::ecoute_locale(port_);
        if (ecoute_ >= 0)
            fil_ = std::thread([this] { sert(); });
    }
    site_retenu(const site_retenu&) = delete;
    site_retenu& operator=(const site_retenu&) = delete;
    ~site_retenu()
    {
        {
            std::lock_guard l(m_);
            fin_ = true;
            if (client_ >= 0)
                ::shutdown(client_, SHUT_RDWR);
        }
        cv_.notify_all();
        if (ecoute_ >= 0)
            ::shutdown(ecoute_, SHUT_RDWR);
        if (fil_.joinable())
            fil_.join();
        if (ecoute_ >= 0)
            ::close(ecoute_);
    }

    // 0 when the site could not listen.
    int port() const { return port_; }
    // The check has asked: its answer is under way and held.
    bool demande_recue() const { return demande_.load(); }
    // The answer ends.
    void libere()
    {
        {
            std::lock_guard l(m_);
            libere_ = true;
        }
        cv_.notify_all();
    }

private:
    void sert()
    {
        const int c = ::accept4(ecoute_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0)
            return;
        {
            std::lock_guard l(m_);
            client_ = c;
        }
        std::string requete;
        char tampon[1024];
        while (requete.find("\r\n\r\n") == std::string::npos) {
            const ssize_t lu = ::recv(c, tampon, sizeof tampon, 0);
            if (lu <= 0)
                break;
            requete.append(tampon, size_t(lu));
        }
        const char tete[] = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nversion = 99.0";
        if (requete.find("\r\n\r\n") != std::string::npos && ::send(c, tete, std::strlen(tete), MSG_NOSIGNAL) > 0) {
            demande_ = true;
            std::unique_lock l(m_);
            while (!cv_.wait_for(l, std::chrono::milliseconds(250), [this] { return libere_ || fin_; }))
                if (::send(c, "\n", 1, MSG_NOSIGNAL) != 1)
                    break;
        }
        std::lock_guard l(m_);
        client_ = -1;
        ::close(c);
    }

    int ecoute_ = -1;
    int port_ = 0;
    std::atomic<bool> demande_{false};
    std::mutex m_;
    std::condition_variable cv_;
    bool libere_ = false;
    bool fin_ = false;
    int client_ = -1;
    std::thread fil_;
};

struct cas_lancement {
    const char* nom;
    // The preference file's settings (none: the first start, on the welcome page).
    const char* reglages;
    // The operator clicks the splash before choosing the page; otherwise the page is chosen
    // from the menu over the splash.
    bool clic_splash;
};
using essais::PrintTo;

class LancementReel : public essais_fenetre::ProgrammeReel, public ::testing::WithParamInterface<cas_lancement> {
protected:
    site_retenu site;
};

} // namespace

TEST_P(LancementReel, PageChosenBeforeTheUpdateCheckAnswersStays)
{
    const cas_lancement c = GetParam();
    prepare_chronometre({"xdotool", "xprop", "xwininfo", "import"}, "exit 0\n");
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_NE(site.port(), 0);
    env.insert(QStringLiteral("QUORVANE_VERSION_URL"), QStringLiteral("http://127.0.0.1:%1/serveur/version.html").arg(site.port()));
    if (*c.reglages)
        ecrit_preferences(c.reglages);
    demarre_programme();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(attend([&] { return site.demande_recue(); })) << "the update check did not ask";

    if (c.clic_splash)
        clic(sur_page(430, {320, 281}));
    // Server > Program a client of the server: its "Softwares for rapid evaluation" link on screen.
    menu_serveur(1);
    ASSERT_TRUE(lien_affiche(sur_page(430, {488, 344}))) << "the client-programming page did not show";

    site.libere();
    const QString annonce = attend_dialogue();
    ASSERT_FALSE(annonce.isEmpty()) << "the newer version was not announced";
    EXPECT_EQ(transient_de(annonce), principale.toULongLong());
    tape(annonce, {});
    ASSERT_TRUE(attend([&] { return dialogue().isEmpty(); })) << "the announcement stays";

    // The operator's page is still the one on display: its own menu answers.
    const QString d = demande_chemin_executable();
    ASSERT_FALSE(d.isEmpty()) << "the client-programming page was taken away";
    tape(d, {});
    EXPECT_TRUE(attend([&] { return dialogue().isEmpty(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Lancement, LancementReel,
    ::testing::Values(cas_lancement{"accueil_splash_clique", "", true},
                      cas_lancement{"dernier_onglet_splash_clique",
                                    "<acceuil_cb_ne_pas_afficher_au_demarrage>True</acceuil_cb_ne_pas_afficher_au_demarrage>"
                                    "<main_contenu>4</main_contenu><onglets_contenu>4</onglets_contenu>",
                                    true},
                      cas_lancement{"dernier_onglet_menu_sur_le_splash",
                                    "<acceuil_cb_ne_pas_afficher_au_demarrage>True</acceuil_cb_ne_pas_afficher_au_demarrage>"
                                    "<main_contenu>4</main_contenu><onglets_contenu>4</onglets_contenu>",
                                    false}),
    essais::nom_du_cas{});

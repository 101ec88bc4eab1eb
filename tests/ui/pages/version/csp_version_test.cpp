// The version page against a local HTTP server: what it shows, what the launch announces, and
// what stays saved when the answer is unusable.
#include "quorvane/ui/pages/version/csp_version.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/window/hote_pages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "site_local.h"

namespace {

// The local server, installed as the page's address; it answers "version = 6.1" unless told.
class site : public site_local {
public:
    site()
    {
        corps = "version = 6.1";
        ui::csp_version::installe_url([this] {
            return QUrl(QStringLiteral("http://127.0.0.1:%1/serveur/version.html").arg(tcp.serverPort()));
        });
    }
    ~site() override { ui::csp_version::installe_url({}); }
};

class CspVersion : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::hote().stade_lancement = [this] { return stade; };
    }
    void TearDown() override { ui::hote() = {}; }
    // Runs a launch check and waits for its end.
    void lancement(ui::csp_version& p, bool ouvre_sur_version = false)
    {
        bool fini = false;
        p.acquiert_version_web(true, ouvre_sur_version, [&] { fini = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return fini; }, 20000));
    }
    void montre_et_attend(ui::csp_version& p)
    {
        p.show();
        p.montrer();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !p.en_cours(); }, 20000));
    }
    int64_t stade = 3;
};

TEST_F(CspVersion, NewerVersionIsShownWithBothLinksAndAnnouncedAtLaunch)
{
    site s;
    ui::csp_version p;
    p.ouvre();
    lancement(p);
    EXPECT_TRUE(p.prevenir_version_web);
    EXPECT_DOUBLE_EQ(p.derniere_version_disponible_observee, 6.1);
    stade = 4;
    montre_et_attend(p);
    EXPECT_EQ(s.demandes, 1);  // obtained once per run
    EXPECT_EQ(p.label_titre()->text(), "New version available !");
    EXPECT_EQ(p.tf_version_disponible()->text(), "6.1");
    EXPECT_EQ(p.label_message_disponible()->text(), ui::csp_version::message_mise_a_jour());
    EXPECT_TRUE(p.lien_telecharger()->isVisibleTo(&p));
    EXPECT_TRUE(p.lien_les_avantages()->isVisibleTo(&p));
}

TEST_F(CspVersion, SameVersionIsTheMostRecentAndNothingIsAnnounced)
{
    site s;
    s.corps = "version = 6.0\n";
    ui::csp_version p;
    p.ouvre();
    lancement(p);
    EXPECT_FALSE(p.prevenir_version_web);
    stade = 4;
    montre_et_attend(p);
    EXPECT_EQ(p.label_titre()->text(), "Versions of the software");
    EXPECT_EQ(p.tf_version_disponible()->text(), "6.0");  // without its end of line
    EXPECT_EQ(p.label_message_disponible()->text(), "The running version is\nthe most recent version!");
    EXPECT_FALSE(p.lien_telecharger()->isVisibleTo(&p));
    EXPECT_FALSE(p.lien_les_avantages()->isVisibleTo(&p));
}

TEST_F(CspVersion, UnusableAnswersKeepTheLastSeenVersionAndAskAgain)
{
    site s;
    ui::csp_version p;
    p.ouvre();
    p.derniere_version_disponible_observee = 6.1;
    p.cb_prevenir_une_fois()->setChecked(true);
    for (auto [statut, corps] : {std::pair<int, QByteArray>{404, "version = 9.9"}, {200, "<html>portal</html>"}}) {
        s.statut = statut;
        s.corps = corps;
        stade = 4;
        montre_et_attend(p);
        EXPECT_DOUBLE_EQ(p.derniere_version_disponible_observee, 6.1);
        EXPECT_EQ(p.version_disponible_numerique, 0);
        EXPECT_EQ(p.tf_version_disponible()->text(), "?");
        EXPECT_EQ(p.label_message_disponible()->text(), "The acquisition of this information\nrequires an Internet connection!");
        EXPECT_TRUE(p.lien_telecharger()->isVisibleTo(&p));
    }
    EXPECT_EQ(s.demandes, 2);
    // The next real version is still announced once.
    s.statut = 200;
    s.corps = "version = 6.2";
    stade = 3;
    lancement(p);
    EXPECT_TRUE(p.prevenir_version_web);
}

TEST_F(CspVersion, LaunchWithoutAnswerOpeningOnThePageShowsTheInternetMessageWithoutAskingAgain)
{
    site s;
    s.tcp.close();  // nothing listens any more
    ui::csp_version p;
    p.ouvre();
    lancement(p, true);
    EXPECT_EQ(p.version_disponible_numerique, -1);
    stade = 4;
    p.show();
    p.montrer();
    EXPECT_FALSE(p.en_cours());
    EXPECT_EQ(p.version_disponible_numerique, 0);
    EXPECT_EQ(p.label_titre()->text(), "Versions of the software");
}

TEST_F(CspVersion, NothingBeforeTheInterfaceIsReady)
{
    site s;
    ui::csp_version p;
    p.ouvre();
    p.montrer();
    EXPECT_FALSE(p.en_cours());
    EXPECT_EQ(s.demandes, 0);
}

TEST_F(CspVersion, SelfLearningStepsAndSettings)
{
    ui::csp_version p;
    p.ouvre();
    ASSERT_EQ(p.messages_formation().size(), 6);
    EXPECT_EQ(p.controles_formation()[5], p.cb_prevenir_une_fois());
}

TEST(WServeurWeb, ShownAfterTheFirstSecondAndHiddenAtTheEnd)
{
    QWidget hote;
    ui::w_serveur_web w(&hote);
    w.setParent(&hote, w.windowFlags());
    w.debut(5);
    EXPECT_EQ(w.pg_serveur_web()->maximum(), 300);
    EXPECT_FALSE(w.isVisible());
    w.affiche_par_timer();
    EXPECT_TRUE(w.isVisible());
    w.fin();
    EXPECT_FALSE(w.isVisible());
    // A one-second time-out arms nothing.
    w.debut(1);
    w.affiche_par_timer();
    EXPECT_FALSE(w.isVisible());
}

// The progress window has no close box: the window system's close request leaves it up until
// the request ends.
TEST(WServeurWeb, RefusesTheWindowSystemsClose)
{
    QWidget hote;
    ui::w_serveur_web w(&hote);
    w.setParent(&hote, w.windowFlags());
    w.debut(5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isVisible(); }, 10000)) << "the window did not appear";
    QCloseEvent e;
    QSpontaneKeyEvent::setSpontaneous(&e);
    QCoreApplication::instance()->notify(&w, &e);  // sendEvent would clear the spontaneous mark
    EXPECT_FALSE(e.isAccepted());
    EXPECT_TRUE(w.isVisible());
    w.fin();
    EXPECT_FALSE(w.isVisible());
}

} // namespace

// The all-functions launch with the real version page: the launch goes on from the update
// check's answer, asked of a local server.
#include "quorvane/core/preferences.h"
#include "quorvane/tests/support/dossiers.h"
#include "quorvane/server/hote.h"
#include "quorvane/ui/pages/version/csp_version.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/menu_w_main.h"
#include "quorvane/ui/window/pages.h"
#include "quorvane/ui/window/w_main.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "site_local.h"

#include <cstdlib>
#include <functional>

namespace versions {
void inscrit_page();
}

namespace {

class LaunchWithTheVersionPage : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    serveur::hote hote;
    ui::alerte_factice alerte;
    site_local site;
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        essais::redirige_dossiers(tmp.path());
        serveur::installe_hote(&hote);
        ui::installe_dialogue(&alerte);
        preferences::installe_participants(nullptr);
        preferences::nouveau_dictionnaire();
        ui::voisins_fenetre() = {};
        ui::voisins_du_lancement() = {};
        ui::voisins_du_lancement().alt_et_control = [] { return false; };
        ui::oublie_pages_inscrites();
        versions::inscrit_page();
        ui::csp_version::installe_url([this] {
            return QUrl(QStringLiteral("http://127.0.0.1:%1/serveur/version.html").arg(site.tcp.serverPort()));
        });
    }
    void TearDown() override
    {
        ui::lancement_termine_toutes_fonctions();
        ui::w_main::detruit();
        ui::oublie_pages_inscrites();
        ui::csp_version::installe_url({});
        ui::voisins_fenetre() = {};
        ui::voisins_du_lancement() = {};
        preferences::installe_participants(nullptr);
        ui::installe_dialogue(nullptr);
        serveur::installe_hote(nullptr);
        for (const char* v : {"QUORVANE_APPDATA_DIR", "QUORVANE_DOCUMENTS_DIR", "QUORVANE_SHARED_DIR"})
            ::unsetenv(v);
    }
    void ecrit_preferences(const QByteArray& corps)
    {
        QDir().mkpath(tmp.path() + "/donnees/Quorvane");
        QFile f(tmp.path() + "/donnees/Quorvane/Quorvane_6_0.prefs");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane>" + corps + "</quorvane>");
    }
    void lance_et_attend()
    {
        ui::lancement_toutes_fonctions_en_tempo_apropos(hote, 0, QString());
        EXPECT_TRUE(ui::lancement_en_attente());
        ASSERT_TRUE(QTest::qWaitFor([] { return !ui::lancement_en_attente(); }, 20000));
        EXPECT_EQ(hote.stade_lancement(), 4);
    }
};

const QString avertissement = QStringLiteral("Take care, this software is not runnig in its last version!\r\rFor more "
                                             "information, go to the \"Version\" panel!");

TEST_F(LaunchWithTheVersionPage, NewerVersionIsAnnouncedOnTheWelcomePage)
{
    site.corps = "version = 99.0";
    lance_et_attend();
    EXPECT_EQ(site.demandes, 1);
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_EQ(alerte.questions[0].msg, avertissement);
    ui::w_main& w = ui::w_main::instance();
    EXPECT_EQ(w.contenu_courant, ui::page_accueil);
    EXPECT_EQ(w.contenu_onglet_precedent, ui::page_version);
    // The page shows what the launch obtained, without asking again.
    w.montrer(ui::page_version, 1);
    auto* page = dynamic_cast<ui::csp_version*>(w.page(ui::page_version));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->tf_version_disponible()->text(), QStringLiteral("99.0"));
    EXPECT_EQ(site.demandes, 1);
}

TEST_F(LaunchWithTheVersionPage, NewerVersionOpensTheVersionPageInsteadOfTheLastTab)
{
    site.corps = "version = 99.0";
    ecrit_preferences("<main_contenu>3</main_contenu><onglets_contenu>0,3</onglets_contenu>");
    ui::voisins_du_lancement().ne_pas_afficher_au_demarrage = [] { return true; };
    lance_et_attend();
    EXPECT_TRUE(alerte.questions.isEmpty());
    EXPECT_EQ(ui::w_main::instance().contenu_courant, ui::page_version);
}

TEST_F(LaunchWithTheVersionPage, VersionPageChosenOverTheSplashShowsTheAnswer)
{
    // The splash waits its whole time after the answer, whenever that answer comes.
    const struct horloge_figee {
        std::function<int64_t()> avant = ui::horloge_ticks;
        horloge_figee() { ui::horloge_ticks = [] { return int64_t(0); }; }
        ~horloge_figee() { ui::horloge_ticks = avant; }
    } horloge;
    site.corps = "version = 99.0";
    ecrit_preferences("<main_contenu>3</main_contenu><onglets_contenu>0,3</onglets_contenu>");
    ui::voisins_du_lancement().ne_pas_afficher_au_demarrage = [] { return true; };
    ui::lancement_toutes_fonctions_en_tempo_apropos(hote, 0, QString());
    // The wait cursor goes once the check has answered.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QGuiApplication::overrideCursor(); }, 20000));
    EXPECT_TRUE(ui::lancement_en_attente());
    ui::w_main& w = ui::w_main::instance();
    w.item(ui::item_barre::menu_version)->trigger();
    EXPECT_FALSE(ui::lancement_en_attente());
    EXPECT_EQ(hote.stade_lancement(), 4);
    EXPECT_EQ(w.contenu_courant, ui::page_version);
    auto* page = dynamic_cast<ui::csp_version*>(w.page(ui::page_version));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->tf_version_disponible()->text(), QStringLiteral("99.0"));
    EXPECT_EQ(site.demandes, 1);
    EXPECT_TRUE(alerte.questions.isEmpty());
}

TEST_F(LaunchWithTheVersionPage, UnusableAnswerEndsTheLaunchQuietly)
{
    for (int statut : {200, 500}) {
        SCOPED_TRACE(statut);
        TearDown();
        SetUp();
        site.statut = statut;
        site.corps = statut == 200 ? "no version here" : "version = 99.0";
        lance_et_attend();
        EXPECT_TRUE(alerte.questions.isEmpty());
        EXPECT_EQ(ui::w_main::instance().contenu_courant, ui::page_accueil);
        EXPECT_EQ(ui::w_main::instance().contenu_onglet_precedent, 0);
    }
}

// A launch that reopens the version tab of the last run gets an answer it cannot use: the page
// it opens on shows the Internet message without asking the site a second time, and its next
// showing asks again.
TEST_F(LaunchWithTheVersionPage, ReopenedVersionTabAsksOnceOnAnUnusableAnswer)
{
    struct cas {
        const char* nom;
        int statut;
        QByteArray corps;
    };
    const cas table[] = {
        {"a body that is no version", 200, "no version here"},
        {"an error status", 500, "version = 99.0"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        TearDown();
        SetUp();
        site.demandes = 0;
        site.statut = c.statut;
        site.corps = c.corps;
        ecrit_preferences("<main_contenu>11</main_contenu><onglets_contenu>0,11</onglets_contenu>");
        ui::voisins_du_lancement().ne_pas_afficher_au_demarrage = [] { return true; };
        lance_et_attend();
        ui::w_main& w = ui::w_main::instance();
        EXPECT_EQ(w.contenu_courant, ui::page_version);
        auto* page = dynamic_cast<ui::csp_version*>(w.page(ui::page_version));
        ASSERT_NE(page, nullptr);
        // Whatever the page asked is over before it is counted.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->en_cours(); }, 20000));
        EXPECT_EQ(site.demandes, 1);
        EXPECT_EQ(page->tf_version_disponible()->text(), QStringLiteral("?"));
        EXPECT_EQ(page->label_message_disponible()->text(),
                  QStringLiteral("The acquisition of this information\nrequires an Internet connection!"));
        EXPECT_TRUE(alerte.questions.isEmpty());

        w.item(ui::item_barre::menu_apropos)->trigger();
        w.item(ui::item_barre::menu_version)->trigger();
        EXPECT_EQ(w.contenu_courant, ui::page_version);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->en_cours(); }, 20000));
        EXPECT_EQ(site.demandes, 2);
    }
}

} // namespace

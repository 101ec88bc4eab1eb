// The main window as the host of the page base and of the self-learning window: the hooks it
// installs, the self-learning and contextual-help switches over pages built on the page base.
#include "support.h"
#include "quorvane/tests/support/clic.h"

#include "quorvane/ui/window/classe_page.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/w_formation.h"
#include "quorvane/ui/widgets/etiquettes.h"

#include <QAction>
#include <QTest>
#include <QCloseEvent>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace ui;

namespace {

// A page on the page base with two explained controls; it records how often it was opened.
class page_a_etapes : public classe_page, public interface_page {
public:
    explicit page_a_etapes(QWidget* parent) : classe_page(parent)
    {
        resize(640, 400);
        premier = new QPushButton(QStringLiteral("one"), this);
        second = new QLabel(QStringLiteral("two"), this);
        second->move(0, 40);
    }
    QWidget* widget() override { return this; }
    QPushButton* premier;
    QLabel* second;
    int ouvertures = 0;

protected:
    void init_formation_page(QString& texte, QString& url) override
    {
        texte = QStringLiteral("Page paragraph");
        url = QStringLiteral("page.html");
    }
    void init_formation_controles() override
    {
        ajout_controle_formation(premier, QStringLiteral("First step"), {});
        ajout_controle_formation(second, QStringLiteral("Second step"), QStringLiteral("second.html"));
    }
    void ouverture() override { ++ouvertures; }
};

class GuidageTest : public FenetreTest {
protected:
    void SetUp() override
    {
        FenetreTest::SetUp();
        // The window's own hooks, not the recorder of the other tests.
        voisins_fenetre() = {};
        for (int64_t n : {page_objectif_codage, page_objectif_options, page_accueil})
            inscrit_page(n, [](QWidget* parent) { return new page_a_etapes(parent); });
    }
    void TearDown() override
    {
        if (w_formation::existe() && w_formation::instance().mode_actif())
            w_formation::instance().cacher();
        oublie_pages_inscrites();
        FenetreTest::TearDown();
    }
    static void va_sur(int64_t n)
    {
        w().maj_depuis(ui::genre_maj::init);
        w().montrer(n, 0);
    }
    static page_a_etapes* pe(int64_t n) { return dynamic_cast<page_a_etapes*>(w().page(n)); }
};

TEST_F(GuidageTest, WindowInstallsThePageHost)
{
    va_sur(page_objectif_options);
    EXPECT_EQ(hote_contenu_courant(), page_objectif_options);
    hote_montrer(page_objectif_codage, 1);
    EXPECT_EQ(w().contenu_courant, page_objectif_codage);
    EXPECT_EQ(hote_contenu_onglet_precedent(), page_objectif_options);
    EXPECT_FALSE(hote_aide_contextuelle());
    w().item(item_barre::menu_aide_contextuelle)->setChecked(true);
    EXPECT_TRUE(hote_aide_contextuelle());
    ui::hote().coche_menu_formation(true);
    EXPECT_TRUE(w().item(item_barre::menu_formation)->isChecked());
    // The launch stage is the application's.
    hote.definit_stade_lancement(serveur::stade_toutes_fonctions);
    EXPECT_EQ(hote_stade_lancement(), 3);
    hote.definit_stade_lancement(serveur::stade_interface_prete);
    EXPECT_EQ(hote_stade_lancement(), 4);
    // The window's frame once shown.
    EXPECT_FALSE(ui::hote().cadre_w_main().isValid());
    w().show();
    EXPECT_TRUE(ui::hote().cadre_w_main().isValid());
    // Gone with the window: the hooks answer as without one.
    ui::w_main::detruit();
    EXPECT_EQ(hote_contenu_courant(), -1);
    EXPECT_FALSE(hote_aide_contextuelle());
}

TEST_F(GuidageTest, EveryPageOnThePageBaseOpensOnce)
{
    va_sur(page_objectif_codage);
    for (int64_t n : {page_objectif_codage, page_objectif_options, page_accueil}) {
        ASSERT_NE(pe(n), nullptr) << n;
        EXPECT_EQ(pe(n)->ouvertures, 1) << n;
        EXPECT_EQ(pe(n)->messages_formation().size(), 3) << n;
    }
    EXPECT_EQ(w().fenetre_secondaire(sec_formation), &w_formation::instance());
}

TEST_F(GuidageTest, SelfLearningSwitchWalksThePageOnDisplay)
{
    va_sur(page_objectif_codage);
    w().show();
    w().item(item_barre::menu_formation)->trigger();
    w_formation& f = w_formation::instance();
    ASSERT_TRUE(f.isVisible());
    EXPECT_TRUE(w().item(item_barre::menu_formation)->isChecked());
    EXPECT_EQ(formation_publiee().message, QStringLiteral("Page paragraph"));
    EXPECT_EQ(formation_publiee().fleches, fleches_premiere);

    // The arrows move the step of the page on display only.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(essais::clique(f.bt_plus()));
    EXPECT_EQ(pe(0)->stade_formation(), 1);
    EXPECT_EQ(pe(0)->controle_encadre_page(), pe(0)->premier);
    EXPECT_EQ(pe(1)->stade_formation(), 0);
    ASSERT_TRUE(essais::clique(f.bt_plus()));
    EXPECT_EQ(formation_publiee().message, QStringLiteral("Second step"));
    EXPECT_EQ(formation_publiee().url_savoir_plus, QStringLiteral("second.html"));
    EXPECT_EQ(formation_publiee().fleches, fleches_derniere);
    // On the last step the right arrow is disabled: a click on it leaves the step.
    EXPECT_FALSE(f.bt_plus()->isEnabled());
    ASSERT_TRUE(essais::clique(f.bt_plus()));
    EXPECT_EQ(pe(0)->stade_formation(), 2);
    EXPECT_EQ(formation_publiee().message, QStringLiteral("Second step"));

    // Another page keeps its own step; back on the first, its step is where it was.
    w().montrer(page_objectif_options, 1);
    EXPECT_EQ(formation_publiee().message, QStringLiteral("Page paragraph"));
    w().montrer(page_objectif_codage, 1);
    EXPECT_EQ(pe(0)->stade_formation(), 2);

    // A page without the page base publishes nothing.
    w().montrer(page_trans_colonne, 1);
    EXPECT_EQ(formation_publiee().fleches, fleches_aucune);
    EXPECT_TRUE(formation_publiee().message.isEmpty());

    // Leaving the mode sends every page back to its step 0.
    w().item(item_barre::menu_formation)->trigger();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(w().item(item_barre::menu_formation)->isChecked());
    EXPECT_EQ(pe(0)->stade_formation(), 0);
    EXPECT_EQ(pe(0)->controle_encadre_page(), nullptr);
}

TEST_F(GuidageTest, FrameSitsOnTheControlOfAPageInsideTheWindow)
{
    va_sur(page_objectif_codage);
    w().show();
    page_a_etapes* p = pe(0);
    p->premier->move(100, 120);
    w().item(item_barre::menu_formation)->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w_formation::instance()));
    ASSERT_TRUE(essais::clique(w_formation::instance().bt_plus()));
    ASSERT_EQ(p->controle_encadre_page(), p->premier);
    // The page sits below the menu bar and the tab bar; the frame is still around its control.
    ASSERT_NE(p->mapTo(&w(), QPoint(0, 0)), QPoint(0, 0));
    const QImage img = p->grab().toImage();
    const QColor rouge(0x8C, 0x07, 0x36);
    const QRect c = p->premier->geometry();
    EXPECT_EQ(img.pixelColor(c.left() - 2, c.center().y()), rouge);
    EXPECT_EQ(img.pixelColor(c.right() + 2, c.center().y()), rouge);
    EXPECT_NE(img.pixelColor(c.left() - 2, c.bottom() + 40), rouge);
}

TEST_F(GuidageTest, QuitIsNotRefusedBySelfLearning)
{
    va_sur(page_objectif_codage);
    w().show();
    w().item(item_barre::menu_formation)->trigger();
    ASSERT_TRUE(w_formation::instance().isVisible());
    // A close that is no quit leaves the mode and keeps the window.
    QCloseEvent boite;
    QApplication::sendEvent(&w_formation::instance(), &boite);
    EXPECT_FALSE(boite.isAccepted());
    EXPECT_FALSE(w_formation::instance().mode_actif());
    w().item(item_barre::menu_formation)->trigger();
    ASSERT_TRUE(w_formation::instance().isVisible());
    // The application's quit asks every window to close: the self-learning window does not refuse.
    QEvent quit(QEvent::Quit);
    QApplication::sendEvent(qApp, &quit);
    EXPECT_FALSE(w_formation::instance().isVisible());
    // Had the quit been refused, the close box would again leave the mode.
    QCoreApplication::processEvents();
    w_formation::instance().montrer();
    QCloseEvent encore;
    QApplication::sendEvent(&w_formation::instance(), &encore);
    EXPECT_FALSE(encore.isAccepted());
}

TEST_F(GuidageTest, SelfLearningFollowsTheMinimisedWindow)
{
    va_sur(page_objectif_codage);
    w().show();
    w().item(item_barre::menu_formation)->trigger();
    w_formation& f = w_formation::instance();
    ASSERT_TRUE(f.isVisible());
    w().minimise();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.minimisee);
    EXPECT_TRUE(f.mode_actif());
    // The switch leaves the mode, even behind the minimised window.
    w().item(item_barre::menu_formation)->trigger();
    EXPECT_FALSE(f.mode_actif());
    // Turned on again while minimised: the window comes back first.
    w().item(item_barre::menu_formation)->trigger();
    EXPECT_FALSE(w().minimisee);
    EXPECT_TRUE(f.isVisible());
    w().minimise();
    w().restore_depuis_minimisee();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.minimisee);
}

TEST_F(GuidageTest, SelfLearningOnTheWelcomePageShowsItsSelfLearningStage)
{
    va_sur(page_accueil);
    QList<int64_t> stades;
    ui::hote().affiche_stade_accueil = [&stades](int64_t s) { stades << s; };
    w().item(item_barre::menu_formation)->trigger();
    EXPECT_EQ(stades, QList<int64_t>{2});
    w().item(item_barre::menu_formation)->trigger();
    EXPECT_EQ(stades, QList<int64_t>{2});
}

TEST_F(GuidageTest, ContextualHelpSwitchSetsEveryPagesTooltips)
{
    va_sur(page_objectif_codage);
    w().item(item_barre::menu_aide_contextuelle)->trigger();
    EXPECT_TRUE(w().item(item_barre::menu_aide_contextuelle)->isChecked());
    for (int64_t n : {page_objectif_codage, page_objectif_options, page_accueil}) {
        EXPECT_EQ(pe(n)->toolTip(), QStringLiteral("Page paragraph")) << n;
        EXPECT_EQ(pe(n)->premier->toolTip(), QStringLiteral("First step")) << n;
        EXPECT_EQ(pe(n)->second->toolTip(), QStringLiteral("Second step")) << n;
    }
    w().item(item_barre::menu_aide_contextuelle)->trigger();
    for (int64_t n : {page_objectif_codage, page_objectif_options, page_accueil}) {
        EXPECT_TRUE(pe(n)->toolTip().isEmpty()) << n;
        EXPECT_TRUE(pe(n)->second->toolTip().isEmpty()) << n;
    }
}

TEST_F(GuidageTest, StartUpBoxIsReadFromTheSelfLearningWindow)
{
    w_formation::instance().definit_ne_pas_afficher(true);
    w();
    ASSERT_TRUE(voisins_du_lancement().ne_pas_afficher_au_demarrage);
    EXPECT_TRUE(voisins_du_lancement().ne_pas_afficher_au_demarrage());
    w_formation::instance().definit_ne_pas_afficher(false);
    EXPECT_FALSE(voisins_du_lancement().ne_pas_afficher_au_demarrage());
}

} // namespace

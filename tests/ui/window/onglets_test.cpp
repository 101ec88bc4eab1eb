// The tab container over the drawn tab bar.
#include "support.h"

#include "acces_onglets.h"
#include "quorvane/ui/tabs/CustomTabPanelTabs.h"

#include <QStackedWidget>
#include <QTest>

using namespace ui;

namespace {

class OngletsTest : public FenetreTest {
protected:
    cp_onglets& o() { return *w().p_onglets; }
    CustomTabPanelTabs& barre() { return *o().bt_onglets(); }
    QStringList legendes()
    {
        QStringList r;
        for (int i = 0; i < barre().tabCount(); ++i)
            r << barre().caption(i);
        return r;
    }
    // A real click on the close box of the tab at position i.
    void clique_fermeture(int i)
    {
        CustomTab& t = acces_onglets::onglet(barre(), i);
        const LittleMiscButton* b = acces_onglets::fermeture(t);
        ASSERT_NE(b, nullptr);
        const QPoint croix(t.x() + b->x + 6, t.y() + b->y + 6);
        QTest::mouseMove(&barre(), croix);
        QTest::mouseClick(&barre(), Qt::LeftButton, {}, croix);
    }
    QList<bool> fermetures()
    {
        QList<bool> r;
        for (int i = 0; i < barre().tabCount(); ++i)
            r << barre().closeBox(i);
        return r;
    }
};

TEST_F(OngletsTest, OpeningTabsKeepsThemInPageOrder)
{
    ouvre_sur(page_creer_un);
    const int64_t avant = w().contenu_courant;
    o().montrer(page_creer_fichier);
    EXPECT_EQ(legendes(), (QStringList{"Set coding", "Set options", "Create barcode", "Create file"}));
    EXPECT_EQ(barre().value(), 3);
    o().montrer(page_trans_colonne);
    EXPECT_EQ(legendes(),
              (QStringList{"Set coding", "Set options", "Create barcode", "Transcribe column", "Create file"}));
    EXPECT_EQ(barre().value(), 3);
    EXPECT_EQ(o().tableau_contenus_courants, (QList<int64_t>{0, 1, 2, 3, 5}));
    // The container never asks the main window for these.
    EXPECT_EQ(w().contenu_courant, avant);
    EXPECT_EQ(o().pp_onglets()->currentIndex(), 3);
}

TEST_F(OngletsTest, LowerPageGoesFirst)
{
    o().montrer(page_creer_un);
    o().montrer(page_creer_fichier);
    o().montrer(page_objectif_codage);
    EXPECT_EQ(legendes(), (QStringList{"Set coding", "Create barcode", "Create file"}));
    EXPECT_EQ(barre().value(), 0);
}

TEST_F(OngletsTest, ShowingTheSelectedTabStillRefreshesItsPage)
{
    o().montrer(page_trans_colonne);
    sp(3)->journal.clear();
    o().montrer(page_trans_colonne);
    EXPECT_EQ(sp(3)->journal, QStringList{"montrer"});
    EXPECT_EQ(barre().tabCount(), 1);
}

TEST_F(OngletsTest, OnlySomePagesRefreshThemselvesWhenShown)
{
    for (int64_t n : pages_onglets) {
        o().montrer(n);
        const bool attendu = n != 0 && n != 4 && n != 6;
        EXPECT_EQ(sp(n)->journal.contains("montrer"), attendu) << n;
        EXPECT_EQ(o().pp_onglets()->currentIndex(), index_panneau(n));
    }
    EXPECT_EQ(o().pp_onglets()->count(), 10);
}

TEST_F(OngletsTest, NumbersThatAreNotTabPagesChangeNothing)
{
    o().montrer(page_creer_un);
    for (int64_t n : {9, 10, 12, -1})
        o().montrer(n);
    EXPECT_EQ(legendes(), QStringList{"Create barcode"});
}

TEST_F(OngletsTest, LoneTabHasNoCloseBox)
{
    o().montrer(page_creer_un);
    EXPECT_EQ(fermetures(), QList<bool>{false});
    o().montrer(page_trans_fichier);
    EXPECT_EQ(fermetures(), (QList<bool>{true, true}));
    w().montrer(page_trans_fichier, 1);
    barre().removeTab(0);
    EXPECT_EQ(fermetures(), QList<bool>{false});
    EXPECT_EQ(o().tableau_contenus_courants, QList<int64_t>{4});
}

TEST_F(OngletsTest, ClosingTheCodingTabAsksTheCodingPage)
{
    ouvre_sur(page_creer_un);
    sp(0)->saisie_valide = false;
    barre().removeTab(0);
    EXPECT_EQ(o().tableau_contenus_courants, (QList<int64_t>{0, 1, 2}));
    EXPECT_EQ(sp(0)->journal, QStringList{"teste_valide_saisie"});
    // Any other tab closes without a question.
    barre().removeTab(1);
    EXPECT_EQ(o().tableau_contenus_courants, (QList<int64_t>{0, 2}));
    EXPECT_EQ(sp(0)->journal.size(), 1);
    sp(0)->saisie_valide = true;
    barre().removeTab(0);
    EXPECT_EQ(o().tableau_contenus_courants, (QList<int64_t>{2}));
}

TEST_F(OngletsTest, ClosingTheCurrentTabMovesToTheTabTheBarSelects)
{
    ouvre_sur(page_creer_un);
    barre().removeTab(2);
    EXPECT_EQ(o().tableau_contenus_courants, (QList<int64_t>{0, 1}));
    EXPECT_EQ(w().contenu_courant, o().tableau_contenus_courants.value(barre().value()));
    EXPECT_TRUE(sp(2)->journal.contains("cacher tout"));
}

TEST_F(OngletsTest, TabOfTheCreateOnePageStaysWhileItsFontLoads)
{
    ouvre_sur(page_creer_un);
    sp(2)->active = false;
    barre().removeTab(2);
    EXPECT_EQ(o().tableau_contenus_courants, (QList<int64_t>{0, 1, 2}));
    EXPECT_EQ(w().contenu_courant, page_creer_un);
}

TEST_F(OngletsTest, RefusedSwitchPutsTheSelectionBack)
{
    ouvre_sur(page_objectif_codage);
    sp(0)->saisie_valide = false;
    formation.clear();
    barre().setValue(2);  // as the operator's click does
    EXPECT_EQ(w().contenu_courant, page_objectif_codage);
    EXPECT_EQ(barre().value(), 0);
    EXPECT_EQ(o().pp_onglets()->currentIndex(), 0);
}

TEST_F(OngletsTest, OperatorsTabChoiceSwitchesPages)
{
    ouvre_sur(page_objectif_codage);
    formation.clear();
    barre().setValue(2);
    EXPECT_EQ(w().contenu_courant, page_creer_un);
    // The main window's refresh, then the container's.
    EXPECT_EQ(formation, (QStringList{"1", "1"}));
}

TEST_F(OngletsTest, ProgramsTabChangesAreNeverTakenAsTheOperators)
{
    ouvre_sur(page_creer_un);
    formation.clear();
    o().montrer(page_creer_fichier);
    o().montrer(page_objectif_codage);
    EXPECT_EQ(w().contenu_courant, page_creer_un);
    EXPECT_TRUE(formation.isEmpty());
    // The next click is the operator's.
    barre().setValue(1);
    EXPECT_EQ(w().contenu_courant, page_objectif_options);
}

TEST_F(OngletsTest, OverflowMenuListsEveryTabPage)
{
    ouvre_sur(page_creer_un);
    const auto lignes = o().lignes_menu_onglets();
    QStringList titres;
    QList<int64_t> cochees;
    for (const auto& l : lignes) {
        titres << l.titre;
        if (l.cochee)
            cochees << l.page;
    }
    EXPECT_EQ(titres, (QStringList{"Set coding", "Set options", "Create barcode", "Transcribe column",
                                   "Transcribe file", "Create file", "Transcribe from another software",
                                   "Manually manage fonts", "Automatically manage current font", "Version"}));
    EXPECT_EQ(cochees, QList<int64_t>{2});

    int64_t reponse = page_creer_un;
    o().choix_menu = [&reponse](const QList<cp_onglets::ligne_menu>&, int, int) { return reponse; };
    formation.clear();
    o().bt_onglets_MenuCustomTabQuorvane(10, 10);
    EXPECT_TRUE(formation.isEmpty());
    EXPECT_TRUE(sp(2)->journal.isEmpty());
    reponse = -1;
    o().bt_onglets_MenuCustomTabQuorvane(10, 10);
    EXPECT_EQ(w().contenu_courant, page_creer_un);
    reponse = page_version;
    o().bt_onglets_MenuCustomTabQuorvane(10, 10);
    EXPECT_EQ(w().contenu_courant, page_version);
    EXPECT_EQ(barre().caption(barre().value()), QStringLiteral("Version"));
}

TEST_F(OngletsTest, PageOnDisplayKeepsItsTabInViewAmongTenTabs)
{
    ouvre_sur(page_objectif_codage);
    for (int64_t n : pages_onglets)
        w().montrer(n, 1);
    ASSERT_EQ(barre().tabCount(), 10);
    for (int64_t n : pages_onglets) {
        SCOPED_TRACE(n);
        w().montrer(n, 1);
        ASSERT_EQ(w().contenu_courant, n);
        barre().grab();
        barre().grab();
        const int p = static_cast<int>(o().tableau_contenus_courants.indexOf(n));
        ASSERT_EQ(barre().value(), p);
        const CustomTab& t = acces_onglets::onglet(barre(), p);
        EXPECT_TRUE(t.visible);
        EXPECT_LE(t.x() + t.width(), barre().width());
        EXPECT_EQ(barre().caption(p), o().tableau_titres_courants.value(p));
    }
}

TEST_F(OngletsTest, TabBarFollowsTheActivationOfItsWindow)
{
    ouvre_sur(page_creer_un);
    w().show();
    w().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    EXPECT_TRUE(barre().isEnabled());
    // Another window of the application becomes the active one, then the main window again.
    QWidget autre;
    autre.resize(100, 60);
    autre.show();
    autre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&autre));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !barre().isEnabled(); }));
    autre.hide();
    w().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return barre().isEnabled(); }));
}

TEST_F(OngletsTest, ClosingATabJustOpenedFromAMenuShowsTheTabOnDisplayBefore)
{
    ouvre_sur(page_objectif_codage);
    w().show();
    w().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    // Tabs Set coding, Set options and Version, Set coding on display.
    w().item(item_barre::menu_version)->trigger();
    clique_fermeture(2);
    ASSERT_EQ(legendes(), (QStringList{"Set coding", "Set options", "Version"}));
    w().item(item_barre::menu_objectif_codage)->trigger();
    ASSERT_EQ(w().contenu_courant, page_objectif_codage);
    // Barcode > Create one barcode: its tab goes between Set options and Version.
    w().item(item_barre::menu_creer_unit)->trigger();
    ASSERT_EQ(legendes(), (QStringList{"Set coding", "Set options", "Create barcode", "Version"}));
    ASSERT_EQ(barre().value(), 2);
    clique_fermeture(2);
    EXPECT_EQ(legendes(), (QStringList{"Set coding", "Set options", "Version"}));
    EXPECT_EQ(w().contenu_courant, page_objectif_codage);
    EXPECT_EQ(barre().value(), 0);

    // The same when the tab on display before lies after the new one.
    w().item(item_barre::menu_version)->trigger();
    w().item(item_barre::menu_creer_unit)->trigger();
    ASSERT_EQ(barre().value(), 2);
    clique_fermeture(2);
    EXPECT_EQ(w().contenu_courant, page_version);
    EXPECT_EQ(barre().value(), 2);
}

} // namespace

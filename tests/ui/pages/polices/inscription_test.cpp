// Pages 7 and 8 registered in the real main window beside the create-one page: the change
// broadcast, the lock of the tabs and menus, the automatic choices the create-one page and
// the output windows read, the current font name, and the uninstall at quit.
#include "monde_polices.h"
#include "quorvane/tests/support/clic.h"

#include "quorvane/ui/output/w_sorties_fonctions.h"
#include "quorvane/ui/pages/creer_un/page/csp_creer_un.h"
#include "quorvane/ui/tabs/CustomTabPanelTabs.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/window/cp_onglets.h"
#include "quorvane/ui/window/menu_w_main.h"
#include "quorvane/ui/window/w_main.h"
#include "quorvane/fonts/widgets/w_polices.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace creer_un {
void inscrit_page();
}

using namespace polices_fonctions;

namespace {

class FontPagesInTheWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        m = std::make_unique<essais_polices::monde>();
        ASSERT_TRUE(m->e.ecrit_bibliotheque());
        ui::oublie_pages_inscrites();
        creer_un::inscrit_page();
        polices_pages::inscrit_page();
        ui::installe_dialogue(&m->dlg);
        w = &ui::w_main::instance();
        manu = dynamic_cast<csp_polices_manu*>(w->page(ui::page_polices_manu));
        autom = dynamic_cast<csp_polices_auto*>(w->page(ui::page_polices_auto));
        cu = dynamic_cast<csp_creer_un*>(w->page(ui::page_creer_un));
    }
    void TearDown() override
    {
        ui::w_main::detruit();
        ui::oublie_pages_inscrites();
        m.reset();
    }
    std::unique_ptr<essais_polices::monde> m;
    ui::w_main* w = nullptr;
    csp_polices_manu* manu = nullptr;
    csp_polices_auto* autom = nullptr;
    csp_creer_un* cu = nullptr;
};

} // namespace

TEST_F(FontPagesInTheWindow, RegisteredAndTiedToTheCreateOnePage)
{
    ASSERT_NE(manu, nullptr);
    ASSERT_NE(autom, nullptr);
    ASSERT_NE(cu, nullptr);
    EXPECT_EQ(polices_pages::page_manu(), manu);
    EXPECT_EQ(polices_pages::page_auto(), autom);
    w->maj_depuis(ui::genre_maj::init);
    EXPECT_EQ(manu->lb_polices->topLevelItemCount(), 23);
    ASSERT_FALSE(cu->tf_police->text().isEmpty());
    EXPECT_EQ(autom->tf_police_courante->text(), cu->tf_police->text());

    // The choices the create-one page and the output windows read.
    autom->popup_lancement->setCurrentIndex(4);
    autom->popup_fonctionnement_installer->setCurrentIndex(2);
    autom->popup_fonctionnement_desinstaller->setCurrentIndex(1);
    ASSERT_TRUE(cu->voisins.statut_lancement);
    EXPECT_EQ(cu->voisins.statut_lancement(), statut_utilisateur);
    const auto& r = w_sorties_fonctions::reglages_polices_auto();
    EXPECT_EQ(r.statut_fonctionnement_installer(), statut_utilisateur_quorvane);
    EXPECT_TRUE(r.statut_fonctionnement_desinstaller());
    EXPECT_EQ(cu->voisins.statut_fonctionnement_installer(), statut_utilisateur_quorvane);

    // The output window's font link opens page 7 on the current font.
    r.afficher_polices_manu();
    EXPECT_EQ(w->contenu_courant, ui::page_polices_manu);
    ASSERT_EQ(manu->lb_polices->selectedItems().size(), 1);
    EXPECT_EQ(manu->lb_polices->selectedItems()[0]->text(0), cu->tf_police->text());

    // "Manage fonts automatically" goes to page 8.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ASSERT_TRUE(essais::clique(manu->lien_actions_auto));
    EXPECT_EQ(w->contenu_courant, ui::page_polices_auto);
}

TEST_F(FontPagesInTheWindow, LockTakesTheTabsAndMenusAndTheBroadcastRefreshesTheList)
{
    w->maj_depuis(ui::genre_maj::init);
    w->montrer(ui::page_polices_manu, 1);
    manu->activer_interface(4);
    EXPECT_FALSE(w->barre_menus_active);
    EXPECT_FALSE(w->p_onglets->bt_onglets()->isEnabled());
    for (QAction* a : ui::menu_w_main().menus())
        EXPECT_FALSE(a->isEnabled());
    manu->activer_interface(0);
    EXPECT_TRUE(w->barre_menus_active);
    EXPECT_TRUE(w->p_onglets->bt_onglets()->isEnabled());
    for (QAction* a : ui::menu_w_main().menus())
        EXPECT_TRUE(a->isEnabled());

    // An install from the page: the module's "police" broadcast goes through the main window.
    manu->popup_lister_par->setCurrentIndex(1);
    for (QTreeWidgetItem* i : manu->lb_polices->toutes_les_lignes())
        i->setSelected(i->text(0) == QLatin1String("EanQ48G"));
    m->a_choisir = {QStringLiteral("Install selected font in the folder"), QStringLiteral("user")};
    manu->bt_actions_manu_MouseDown();
    QTreeWidgetItem* r = manu->lb_polices->selectedItems().value(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->text(2), QStringLiteral("user folder"));
    EXPECT_TRUE(QFile::exists(m->e.utilisateur + QStringLiteral("/EanQ48G.ttf")));
    EXPECT_TRUE(w->p_onglets->bt_onglets()->isEnabled());
}

TEST_F(FontPagesInTheWindow, QuitUninstallsButKeepsTheCurrentFontWhenAsked)
{
    w->maj_depuis(ui::genre_maj::init);
    const QString courante = cu->tf_police->text();
    ASSERT_FALSE(courante.isEmpty());
    w_polices::instance().duree_minimale = 0;
    for (const QString& n : {courante, QStringLiteral("CodQ24L")})
        ASSERT_TRUE(m->e.depose(n, m->e.utilisateur + QStringLiteral("/Quorvane")));
    maj_t_polices_actives();
    autom->popup_fermeture->setCurrentIndex(1);
    w->p_onglets->maj_depuis(ui::genre_maj::quit);
    EXPECT_EQ(QDir(m->e.utilisateur + QStringLiteral("/Quorvane")).entryList(QDir::Files),
              QStringList{courante + QStringLiteral(".ttf")});
}

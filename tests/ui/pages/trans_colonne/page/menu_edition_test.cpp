// The page inside the real main window: its Edit menu, opened with the mouse and chosen from
// the keyboard, follows the board.
#include "quorvane/ui/pages/trans_colonne/page/csp_trans_colonne.h"

#include "quorvane/core/preferences.h"
#include "quorvane/tests/support/dossiers.h"
#include "quorvane/ui/pages/trans_colonne/importation.h"
#include "quorvane/server/hote.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/jauge_thread.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/pages.h"
#include "quorvane/ui/window/w_main.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace trans_colonne;

namespace {

QApplication& application_menu_edition()
{
    if (auto* a = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *a;
    static int argc = 1;
    static char nom[] = "test_ui_trans_colonne";
    static char* argv[] = {nom, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct hote_muet : serveur::hote {
    void montre_erreur_simple(const QString&, const serveur::ordre_rapport&) override {}
    void message(const QString&) override {}
    void montre_erreurs_liste(int64_t) override {}
};

} // namespace

class ColumnPageEditMenu : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    hote_muet hote;
    ui::alerte_factice alerte;

    void SetUp() override
    {
        application_menu_edition();
        ASSERT_TRUE(tmp.isValid());
        essais::redirige_dossiers(tmp.path());
        serveur::installe_hote(&hote);
        ui::installe_dialogue(&alerte);
        preferences::installe_participants(nullptr);
        preferences::nouveau_dictionnaire();
        ui::voisins_du_lancement() = {};
        ui::voisins_du_lancement().alt_et_control = [] { return false; };
        transcription_partage::numero_codage_appli = 1;
        ui::oublie_pages_inscrites();
        trans_colonne::inscrit_page();
    }
    void TearDown() override
    {
        ui::w_main::detruit();
        ui::oublie_pages_inscrites();
        preferences::installe_participants(nullptr);
        ui::installe_dialogue(nullptr);
        serveur::installe_hote(nullptr);
        for (const char* v : {"QUORVANE_APPDATA_DIR", "QUORVANE_DOCUMENTS_DIR", "QUORVANE_SHARED_DIR"})
            ::unsetenv(v);
    }
    static ui::w_main& w() { return ui::w_main::instance(); }
    static csp_trans_colonne* page() { return dynamic_cast<csp_trans_colonne*>(w().page(ui::page_trans_colonne)); }

    // The Edit menu opened by a click on the menu bar; nullptr when it did not open.
    static QMenu* ouvre_edition()
    {
        // The offscreen platform leaves a menu closed by its choice the active window.
        w().activateWindow();
        if (!QTest::qWaitFor([] { return QApplication::activeWindow() == &w(); }, 5000))
            return nullptr;
        QMenuBar* barre = w().menuBar();
        QAction* edition = nullptr;
        for (QAction* a : barre->actions())
            if (a->menu() && a->menu()->objectName() == u"menu_edition")
                edition = a;
        if (!edition)
            return nullptr;
        QTest::mouseClick(barre, Qt::LeftButton, {}, barre->actionGeometry(edition).center());
        QMenu* m = nullptr;
        const bool ouvert = QTest::qWaitFor([&] {
            m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return m != nullptr;
        }, 5000);
        return ouvert ? m : nullptr;
    }
    // The item of mnemonic `touche` chosen in the opened Edit menu; the menu closed after it.
    static void choisit(QMenu* m, Qt::Key touche)
    {
        QTest::keyClick(m, touche);
        if (QWidget* reste = QApplication::activePopupWidget())
            QTest::keyClick(reste, Qt::Key_Escape);
    }
    static bool fin_du_run()
    {
        return QTest::qWaitFor([] { return page()->interface_colonne_active() && !page()->jt_colonnes->run_en_cours(); },
                               60000);
    }
    // What the opened Edit menu offers, as "Copy Paste Delete" enabled flags.
    static std::string offre()
    {
        std::string r;
        for (ui::item_barre n : {ui::item_barre::EditCopy, ui::item_barre::EditPaste, ui::item_barre::EditClear})
            r += w().item(n)->isEnabled() ? '1' : '0';
        return r;
    }
};

TEST_F(ColumnPageEditMenu, DeleteFollowsTheBoard)
{
    w().maj_depuis(ui::genre_maj::init);
    w().montrer(ui::page_trans_colonne, 0);
    ASSERT_NE(page(), nullptr);
    w().show();
    w().activateWindow();
    if (!QTest::qWaitForWindowActive(&w()))
        GTEST_SKIP() << "no active window on this platform";

    // A fresh page: only Paste; Delete, chosen anyway, does nothing.
    QMenu* m = ouvre_edition();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(offre(), "010") << "fresh page";
    choisit(m, Qt::Key_D);
    ASSERT_TRUE(fin_du_run());
    EXPECT_EQ(page()->stade, stade_vide);
    EXPECT_TRUE(alerte.questions.isEmpty());

    // A refused import of several columns leaves the board empty: still nothing to delete.
    QGuiApplication::clipboard()->setText(QStringLiteral("A\tB\r\nC\tD\r\n"));
    m = ouvre_edition();
    ASSERT_NE(m, nullptr);
    choisit(m, Qt::Key_P);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerte.questions.isEmpty(); }, 60000));
    ASSERT_TRUE(fin_du_run());
    EXPECT_TRUE(alerte.questions.last().msg.contains(u"multiple columns"));
    EXPECT_EQ(page()->modele()->rowCount(), 0);
    m = ouvre_edition();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(offre(), "010") << "after the refused import";
    choisit(m, Qt::Key_Escape);

    // An imported column: Delete is offered and empties the board.
    QGuiApplication::clipboard()->setText(QStringLiteral("AB\r\nCD\r\n"));
    m = ouvre_edition();
    ASSERT_NE(m, nullptr);
    choisit(m, Qt::Key_P);
    ASSERT_TRUE(QTest::qWaitFor([] { return page()->stade == import_affiche; }, 60000));
    ASSERT_TRUE(fin_du_run());
    EXPECT_EQ(page()->modele()->rowCount(), 2);
    m = ouvre_edition();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(offre(), "011") << "after the import";
    choisit(m, Qt::Key_D);
    ASSERT_TRUE(QTest::qWaitFor([] { return page()->modele()->rowCount() == 0; }, 60000));
    ASSERT_TRUE(fin_du_run());
    m = ouvre_edition();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(offre(), "010") << "after Delete";
    choisit(m, Qt::Key_Escape);
}

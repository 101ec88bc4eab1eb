// The page's menus as the operator uses them: the actions button and the table pressed with the
// mouse, the menu that pops up chosen from the keyboard; what each item starts.
#include "quorvane/ui/pages/trans_colonne/csp_trans_colonne.h"

#include "quorvane/pages/trans_colonne/importation.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/jauge_thread.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace trans_colonne;

namespace {

QApplication& application_menus()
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

// Once a menu pops up, `choix` runs on it; then whatever popup is left is closed. Runs inside
// the menu's own event loop.
void au_menu(std::function<void(QMenu&)> choix, bool& vu)
{
    QTimer::singleShot(0, [choix = std::move(choix), &vu]() mutable {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m) {
            au_menu(std::move(choix), vu);
            return;
        }
        vu = true;
        choix(*m);
        if (QWidget* reste = QApplication::activePopupWidget())
            QTest::keyClick(reste, Qt::Key_Escape);
    });
}

// The enabled item `texte` chosen with the arrow keys and Return; false when it is not offered.
bool choisit(QMenu& m, const QString& texte)
{
    QAction* cible = nullptr;
    for (QAction* a : m.actions())
        if (!a->isSeparator() && a->isEnabled() && a->text() == texte)
            cible = a;
    if (!cible)
        return false;
    for (qsizetype i = 0; i < m.actions().size() && m.activeAction() != cible; ++i)
        QTest::keyClick(&m, Qt::Key_Down);
    if (m.activeAction() != cible)
        return false;
    QTest::keyClick(&m, Qt::Key_Return);
    return true;
}

} // namespace

class ColumnPageMenus : public ::testing::Test {
protected:
    ui::alerte_factice alerte;
    std::unique_ptr<csp_trans_colonne> page;

    void SetUp() override
    {
        application_menus();
        transcription_partage::numero_codage_appli = 1;
        ui::installe_dialogue(&alerte);
        QGuiApplication::clipboard()->clear();
        page = std::make_unique<csp_trans_colonne>();
        page->activer_pages_objectif = nullptr;
        page->travail_fichier_en_cours = [] { return false; };
        page->texte_objectif = [] { return QStringLiteral("Coding EAN 13"); };
        page->ouvre();
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    void TearDown() override
    {
        page.reset();
        ui::installe_dialogue(nullptr);
    }
    bool fin_du_run() const
    {
        return QTest::qWaitFor([&] { return page->interface_colonne_active() && !page->jt_colonnes->run_en_cours(); },
                               60000);
    }
    // A press on the actions button, then `texte` chosen in its menu; false when the item was
    // not offered enabled.
    bool action(const QString& texte)
    {
        bool vu = false;
        bool choisi = false;
        au_menu([&](QMenu& m) { choisi = choisit(m, texte); }, vu);
        QTest::mouseClick(page->bt_action, Qt::LeftButton);
        return vu && choisi;
    }
    // A press on the table at (column, row) (row -1: below the rows), then `texte` chosen in the
    // menu that pops up.
    bool table(int colonne, int ligne, const QString& texte)
    {
        QTableView* t = page->lb_colonnes;
        const QHeaderView* h = t->horizontalHeader();
        const int x = h->sectionViewportPosition(colonne) + h->sectionSize(colonne) / 2;
        const int y = ligne < 0 ? t->viewport()->height() - 4 : t->rowViewportPosition(ligne) + t->rowHeight(ligne) / 2;
        bool vu = false;
        bool choisi = false;
        au_menu([&](QMenu& m) { choisi = choisit(m, texte); }, vu);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, QPoint(x, y));
        return vu && choisi;
    }
    int lignes() const { return page->modele()->rowCount(); }
};

TEST_F(ColumnPageMenus, EachItemStartsItsAction)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("590123412345\nABC\n"));
    // The actions menu: import, then transcription.
    ASSERT_TRUE(action(actions::importer));
    ASSERT_TRUE(fin_du_run());
    EXPECT_EQ(lignes(), 2);
    EXPECT_EQ(page->stade, import_affiche);
    EXPECT_FALSE(action(actions::exporter));   // offered disabled: nothing starts
    EXPECT_EQ(page->stade, import_affiche);
    ASSERT_TRUE(action(actions::transcrire));
    ASSERT_TRUE(fin_du_run());
    EXPECT_EQ(page->stade, transcription_affichee);
    EXPECT_EQ(page->nbLignesTranscritesErreur(), 1);

    // The check items change the next menu and start nothing.
    ASSERT_TRUE(action(QStringLiteral("Multiple actions")));
    EXPECT_TRUE(page->actions_multiples);
    ASSERT_TRUE(action(QStringLiteral("Final report")));
    EXPECT_TRUE(page->rapport_final);
    EXPECT_EQ(page->stade, transcription_affichee);
    EXPECT_TRUE(alerte.questions.isEmpty());

    // The table's menu below the rows of the column to print: the export, with its report.
    ASSERT_TRUE(table(2, -1, QStringLiteral("Copy the column in the clipboard")));
    ASSERT_TRUE(fin_du_run());
    EXPECT_EQ(page->stade, export_affiche);
    EXPECT_EQ(contenu_presse_papier(QGuiApplication::clipboard()->mimeData()), enum_contenu_presse_papier::export_page);
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_TRUE(alerte.questions[0].msg.startsWith(rapport_initie(action_colonne::exporter)));
    EXPECT_TRUE(alerte.questions[0].msg.contains(u"2 lines were exported"));

    // The cell menu: its import is refused on the page's own export, under the import's heading;
    // outside a run the cell's inspection has the bare heading.
    alerte.questions.clear();
    ASSERT_TRUE(table(1, 0, QStringLiteral("Paste the clipboard into the column")));
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_TRUE(alerte.questions[0].msg.startsWith(rapport_initie(action_colonne::importer)));
    EXPECT_TRUE(alerte.questions[0].msg.contains(u"import it to transcribe a second time does not seem wise!"));
    EXPECT_EQ(lignes(), 2);
    ASSERT_TRUE(table(1, 0, QStringLiteral("Inspect the cell")));
    ASSERT_EQ(alerte.questions.size(), 2);
    EXPECT_TRUE(alerte.questions[1].msg.startsWith(rapport_initie(action_colonne::importer)));

    // A chained action from the actions menu, then the board emptied from the cell menu.
    alerte.questions.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("4006381333931\n"));
    ASSERT_TRUE(action(actions::importer_transcrire));
    ASSERT_TRUE(fin_du_run());
    EXPECT_EQ(lignes(), 1);
    EXPECT_EQ(page->stade, transcription_affichee);
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_TRUE(alerte.questions[0].msg.startsWith(rapport_initie(action_colonne::importer_transcrire)));
    EXPECT_TRUE(alerte.questions[0].msg.contains(u"One line was imported then transcribed"));
    ASSERT_TRUE(table(1, 0, actions::vider));
    ASSERT_TRUE(fin_du_run());
    EXPECT_EQ(lignes(), 0);
    EXPECT_EQ(page->stade, stade_vide);

    // Below the rows of the empty column to code: the import.
    QGuiApplication::clipboard()->setText(QStringLiteral("A\nB\nC"));
    ASSERT_TRUE(table(1, -1, QStringLiteral("Paste the clipboard into the column")));
    ASSERT_TRUE(fin_du_run());
    EXPECT_EQ(lignes(), 3);
    EXPECT_EQ(page->stade, import_affiche);
}

// The transcribe-column page driven as the operator drives it: runs through the gauge from the
// clipboard and back, refusals, failures, cancel, the error arrows, menus, cell editing, the
// refresh and the settings.
#include "quorvane/ui/pages/trans_colonne/page/csp_trans_colonne.h"

#include "quorvane/core/preferences.h"
#include "quorvane/platform/texte.h"
#include "quorvane/tests/support/dialogue.h"
#include "quorvane/ui/pages/trans_colonne/importation.h"
#include "quorvane/ui/pages/trans_colonne/rapport.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/jauge_thread.h"

#include "menu_essai.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace trans_colonne;

namespace {

QApplication& application()
{
    static int argc = 1;
    static char nom[] = "test_ui_trans_colonne";
    static char* argv[] = {nom, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

constexpr int64_t ean_13 = 1;

QClipboard& presse_papier() { return *QGuiApplication::clipboard(); }

} // namespace

class ColumnPage : public ::testing::Test {
protected:
    ui::alerte_factice alerte;
    std::unique_ptr<csp_trans_colonne> page;
    QList<bool> objectif;

    void SetUp() override
    {
        application();
        transcription_partage::numero_codage_appli = ean_13;
        ui::installe_dialogue(&alerte);
        presse_papier().clear();
        page = std::make_unique<csp_trans_colonne>();
        page->activer_pages_objectif = [this](bool v) { objectif << v; };
        page->travail_fichier_en_cours = [] { return false; };
        page->texte_objectif = [] { return QStringLiteral("Coding EAN 13"); };
        page->ouvre();
    }
    void TearDown() override
    {
        page.reset();
        ui::installe_dialogue(nullptr);
    }
    // Runs an action and waits for the end of the run.
    void lance(action_colonne action)
    {
        page->action = action;
        page->lancer_action();
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->interface_colonne_active() && !page->jt_colonnes->run_en_cours(); },
                                    60000));
    }
    QStringList colonne(int c) const
    {
        QStringList r;
        for (int i = 0; i < page->modele()->rowCount(); ++i)
            r << page->modele()->data(page->modele()->index(i, c), Qt::DisplayRole).toString();
        return r;
    }
};

TEST_F(ColumnPage, ChainedRunImportsTranscribesExportsAndReports)
{
    presse_papier().setText(QStringLiteral("590123412345\r\n\r\nABC\r\n4006381333931\r\n"));
    page->rapport_final = true;
    lance(action_colonne::importer_transcrire_exporter);
    EXPECT_EQ(page->stade, export_affiche);
    EXPECT_EQ(colonne(0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(colonne(1), (QStringList{"590123412345", "", "ABC", "4006381333931"}));
    EXPECT_EQ(colonne(3), (QStringList{"", "", "Error", ""}));
    EXPECT_FALSE(colonne(2)[0].isEmpty());
    EXPECT_EQ(page->nbLignesTranscritesErreur(), 1);
    EXPECT_EQ(page->tf_nombre_erreurs->text(), u"1");
    EXPECT_TRUE(page->bt_erreurs->isEnabled());
    // The export is on the clipboard with the page's mark; the protected text doubles nothing here.
    const QMimeData* m = presse_papier().mimeData();
    ASSERT_TRUE(m);
    EXPECT_EQ(contenu_presse_papier(m), enum_contenu_presse_papier::export_page);
    EXPECT_EQ(m->text().split(QLatin1Char('\n')).size(), 4);
    EXPECT_TRUE(m->text().startsWith(QLatin1Char('"')));
    // The report, then the interface back; the coding and options pages were locked meanwhile.
    ASSERT_FALSE(alerte.questions.isEmpty());
    const QString rapport = alerte.questions.last().msg;
    EXPECT_TRUE(rapport.startsWith(rapport_initie(action_colonne::importer_transcrire_exporter)));
    EXPECT_TRUE(rapport.contains(u"4 lines were imported then transcribed then exported, including:"));
    EXPECT_TRUE(rapport.contains(u"- one was detected empty"));
    EXPECT_TRUE(rapport.contains(u"- one was detected with a transcribing error"));
    EXPECT_EQ(page->action, action_colonne::aucune);
    EXPECT_FALSE(page->label_mention->isVisibleTo(page.get()));
    EXPECT_FALSE(page->bt_annuler->isVisibleTo(page.get()));
    EXPECT_EQ(objectif, (QList<bool>{false, true}));
}

TEST_F(ColumnPage, ProtectionPickedFromTheKeyboardExportsAgainWithOrWithoutQuotes)
{
    presse_papier().setText(QStringLiteral("590123412345\n4006381333931\n"));
    lance(action_colonne::importer_transcrire_exporter);
    ASSERT_EQ(page->stade, export_affiche);
    ASSERT_TRUE(presse_papier().text().startsWith(QLatin1Char('"')));
    const auto attend_fin = [&] {
        return QTest::qWaitFor([&] { return page->interface_colonne_active() && !page->jt_colonnes->run_en_cours(); },
                               60000);
    };
    // "pure", the second row: the page's export on the clipboard is made again, unquoted.
    page->popup_protection_texte->setFocus();
    QTest::keyClick(page->popup_protection_texte, Qt::Key_End);
    ASSERT_EQ(page->popup_protection_texte->currentText(), u"pure");
    ASSERT_TRUE(attend_fin());
    EXPECT_EQ(contenu_presse_papier(presse_papier().mimeData()), enum_contenu_presse_papier::export_page);
    EXPECT_FALSE(presse_papier().text().contains(QLatin1Char('"')));
    EXPECT_EQ(presse_papier().text().split(QLatin1Char('\n')).size(), 2);
    // Back to "protected": quoted again.
    QTest::keyClick(page->popup_protection_texte, Qt::Key_Home);
    ASSERT_TRUE(attend_fin());
    EXPECT_TRUE(presse_papier().text().startsWith(QLatin1Char('"')));
}

TEST_F(ColumnPage, ImportRefusesAClipboardWithoutTextOrWithItsOwnExport)
{
    presse_papier().setText(QStringLiteral("A\nB"));
    lance(action_colonne::importer);
    ASSERT_EQ(page->modele()->rowCount(), 2);
    alerte.questions.clear();

    presse_papier().clear();
    page->action = action_colonne::importer;
    page->lancer_action();
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_TRUE(alerte.questions[0].msg.endsWith(u"The clipboard doesn't contain text!\n\nThe operation is cancelled."));

    auto* m = new QMimeData;
    m->setText(QStringLiteral("X"));
    m->setData(type_prive, QByteArray("pure text format"));
    presse_papier().setMimeData(m);
    page->lancer_action();
    ASSERT_EQ(alerte.questions.size(), 2);
    EXPECT_TRUE(alerte.questions[1].msg.contains(u"import it to transcribe a second time does not seem wise!"));
    // Nothing changed on the board, no run started.
    EXPECT_EQ(page->modele()->rowCount(), 2);
    EXPECT_EQ(page->stade, import_affiche);
    EXPECT_TRUE(page->interface_colonne_active());
}

// A second column met in the clipboard: its message, and the values read before it stay on the
// board, imported, nothing transcribed. A tab inside a value ends the run there; a tab that
// starts a value lets the final report follow the message.
TEST_F(ColumnPage, ImportOfSeveralColumnsKeepsTheValuesReadBeforeTheTab)
{
    struct cas {
        const char* nom;
        const char* texte;
        action_colonne action;
        QStringList valeurs;
        bool rapport;
    };
    const cas table[] = {
        {"tab inside a value", "978014300723\n4006\t38133393", action_colonne::importer, {"978014300723"}, false},
        {"tab starting a value", "978014300723\n\t38133393", action_colonne::importer, {"978014300723"}, true},
        {"tab inside a value, chained run", "a\r\nb\tc\r\nd", action_colonne::importer_transcrire, {"a"}, false},
        {"tab inside the first value", "a\tb\r\nc", action_colonne::importer, {}, false},
        {"tab starting the first value", "\ta\r\nb", action_colonne::importer, {}, false},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        alerte.questions.clear();
        presse_papier().setText(QString::fromLatin1(c.texte));
        page->rapport_final = true;
        lance(c.action);
        ASSERT_EQ(alerte.questions.size(), c.rapport ? 2 : 1);
        EXPECT_TRUE(alerte.questions[0].msg.endsWith(
            u"The clipboard appears to contain multiple columns!\r\rThe import is impossible!"));
        if (c.rapport) {
            EXPECT_TRUE(alerte.questions[1].msg.startsWith(rapport_initie(c.action)));
            EXPECT_TRUE(alerte.questions[1].msg.contains(u"One line was imported")) << alerte.questions[1].msg.toStdString();
        }
        EXPECT_EQ(colonne(1), c.valeurs);
        EXPECT_EQ(page->nbLignesImporteesEtAffichees, c.valeurs.size());
        EXPECT_EQ(page->nbLignesTranscritesEtAffichees, 0);
        EXPECT_EQ(page->stade, c.valeurs.isEmpty() ? stade_vide : import_affiche);
        EXPECT_TRUE(page->interface_colonne_active());
    }
    // The values kept are transcribed on demand, as any imported column.
    presse_papier().setText(QStringLiteral("590123412345\n4006\t38133393"));
    lance(action_colonne::importer);
    alerte.questions.clear();
    lance(action_colonne::transcrire);
    EXPECT_EQ(page->nbLignesTranscritesEtAffichees, 1);
    EXPECT_FALSE(colonne(2)[0].isEmpty());
}

TEST_F(ColumnPage, StoppedExportLeavesTheClipboardAsItWas)
{
    QString texte;
    for (int i = 0; i < 200000; ++i)
        texte += QStringLiteral("590123412345\n");
    presse_papier().setText(texte);
    lance(action_colonne::importer_transcrire);
    ASSERT_EQ(page->nbLignesTranscritesEtAffichees, 200000);
    presse_papier().setText(QStringLiteral("the operator's own text"));
    // A document, the longest export to write ("RTF table", chosen from the keyboard): a plain
    // text export only counts its lines, too soon over to be stopped.
    page->popup_format->setFocus();
    QTest::keyClick(page->popup_format, Qt::Key_Home);
    QTest::keyClick(page->popup_format, Qt::Key_Down);
    QTest::keyClick(page->popup_format, Qt::Key_Down);
    ASSERT_EQ(page->popup_format->currentText(), u"RTF table");
    QObject::connect(page->jt_colonnes, &ui::jauge_thread::Timer, page.get(), [&] {
        if (page->stade == export_en_cours)
            QTest::mouseClick(page->bt_annuler, Qt::LeftButton);
    });
    lance(action_colonne::exporter);
    EXPECT_EQ(presse_papier().text(), u"the operator's own text");
    EXPECT_EQ(contenu_presse_papier(presse_papier().mimeData()), enum_contenu_presse_papier::texte);
    EXPECT_EQ(page->nbLignesExportees, 0);
}

TEST_F(ColumnPage, CancelledTranscriptionResumesWhereItStopped)
{
    QString texte;
    for (int i = 0; i < 100000; ++i)
        texte += i % 1000 == 7 ? QStringLiteral("X\n") : QStringLiteral("590123412345\n");
    presse_papier().setText(texte);
    lance(action_colonne::importer);
    bool arrete = false;
    auto c = QObject::connect(page->jt_colonnes, &ui::jauge_thread::Timer, page.get(), [&] {
        if (page->stade == transcription_en_cours && page->nbLignesTranscritesEtAffichees > 0 && !arrete) {
            arrete = true;
            QTest::mouseClick(page->bt_annuler, Qt::LeftButton);
        }
    });
    lance(action_colonne::transcrire);
    QObject::disconnect(c);
    const int64_t fait = page->nbLignesTranscritesEtAffichees;
    EXPECT_GT(fait, 0);
    EXPECT_LT(fait, 100000);
    EXPECT_EQ(page->tableau_a_imprimer.size(), fait);
    lance(action_colonne::transcrire);
    EXPECT_EQ(page->nbLignesTranscritesEtAffichees, 100000);
    EXPECT_EQ(page->nbLignesTranscritesErreur(), 100);
    // Error indexes ascending, each pointing at an "X".
    for (int64_t i : page->tableau_indices_erreurs)
        EXPECT_EQ(page->tableau_a_coder[i], u"X");
    EXPECT_TRUE(std::is_sorted(page->tableau_indices_erreurs.begin(), page->tableau_indices_erreurs.end()));
}

// The two size links ask on the real dialog: its link goes to the create-one tab; its button
// "Cancel" and Escape stay on the page.
TEST_F(ColumnPage, SizeLinksGoToTheCreateOneTabUnlessCancelled)
{
    ui::installe_dialogue(nullptr);
    // std::vector: two empty QLists compare through memcmp with null pointers (UBSan).
    std::vector<int64_t> pages;
    page->montrer_page = [&](int64_t p, int64_t) { pages.push_back(p); };
    page->resize(800, 600);
    page->show();
    const auto bouton = [](ui::w_alerte& w) -> QWidget* { return w.bt_un(); };
    const auto lien = [](ui::w_alerte& w) -> QWidget* { return w.lien_un(); };
    const auto echap = [](ui::w_alerte&) -> QWidget* { return nullptr; };
    const struct {
        const char* cas;
        const char* corps;
        std::function<QWidget*(ui::w_alerte&)> clic;
        std::vector<int64_t> attendu;
    } lignes[] = {
        {"fractional size, Cancel", "10.5", bouton, {}},
        {"fractional size, link", "10.5", lien, {ui::page_creer_un}},
        {"fractional size, Escape", "10.5", echap, {}},
        {"font and size, Cancel", "12", bouton, {}},
        {"font and size, link", "12", lien, {ui::page_creer_un}},
        {"font and size, Escape", "12", echap, {}},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(l.cas);
        const QString corps = QString::fromLatin1(l.corps);
        page->lecture_creer_un = [corps] {
            return valeurs_creer_un{QStringLiteral("C128Q24C"), corps, corps.toDouble(), int64_t(corps.toDouble())};
        };
        page->montrer();
        const auto texte_pur = [&] { return page->popup_format->currentData().toLongLong() == int64_t(enum_formats::texte_pur); };
        if (corps == u"12" && texte_pur()) {
            // A graphic format, picked from the keyboard, shows the font and size link.
            page->popup_format->setFocus();
            QTest::keyClick(page->popup_format, Qt::Key_End);
            ASSERT_FALSE(texte_pur());
        }
        ui::label_lien* cible = corps == u"12" ? page->lien_police_corps : page->lien_corps_fractionnaire;
        ASSERT_TRUE(cible->isVisible());
        pages.clear();
        ui::script_modal s;
        s.ajoute([&](ui::w_secondaire& f) {
            auto& w = static_cast<ui::w_alerte&>(f);
            EXPECT_EQ(w.bt_un()->text(), u"Cancel");
            EXPECT_EQ(w.lien_un()->text(), u"Go to \"Create barcode\" tab");
            essais::dialogue::clique(l.clic)(f);
        });
        QTest::mouseClick(cible, Qt::LeftButton);
        EXPECT_EQ(s.nb_affichages(), 1);
        EXPECT_EQ(s.nb_echecs(), 0);
        EXPECT_EQ(pages, l.attendu);
    }
}

TEST_F(ColumnPage, ErrorArrowsWalkTheErrorsWithoutWrapping)
{
    presse_papier().setText(QStringLiteral("1\n590123412345\n2\n3"));
    lance(action_colonne::importer_transcrire);
    ASSERT_EQ(page->nbLignesTranscritesErreur(), 3);
    page->montre_erreur(1);
    EXPECT_EQ(page->tf_nombre_erreurs->text(), u"1/3");
    EXPECT_EQ(page->label_nombre_erreurs->text(), u"Error");
    page->montre_erreur(-1);
    EXPECT_EQ(page->tf_nombre_erreurs->text(), u"1/3");
    page->montre_erreur(1);
    page->montre_erreur(1);
    page->montre_erreur(1);
    EXPECT_EQ(page->tf_nombre_erreurs->text(), u"3/3");
    EXPECT_EQ(page->lb_colonnes->currentIndex().row(), 3);
    page->erreurs_maj();
    page->montre_erreur(-1);
    EXPECT_EQ(page->tf_nombre_erreurs->text(), u"3/3");
}

TEST_F(ColumnPage, EmptiedBoardShowsTheNextColumnAsTheFirst)
{
    const QString texte = QStringLiteral("1\n590123412345\n2\n3");
    presse_papier().setText(texte);
    lance(action_colonne::importer_transcrire);
    const int hauteur = page->lb_colonnes->rowHeight(0);
    ASSERT_GT(hauteur, 0);
    lance(action_colonne::vider);
    ASSERT_EQ(page->modele()->rowCount(), 0);
    presse_papier().setText(texte);
    lance(action_colonne::importer_transcrire);
    ASSERT_EQ(page->modele()->rowCount(), 4);
    EXPECT_TRUE(page->lb_colonnes->verticalHeader()->isHidden());
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(page->lb_colonnes->rowHeight(r), hauteur) << r;
    page->montre_erreur(-1);
    EXPECT_EQ(page->lb_colonnes->currentIndex().row(), 3);
}

TEST_F(ColumnPage, ActionsMenuOffersWhatTheBoardAllows)
{
    QStringList actifs;
    QStringList tous;
    QString reponse;
    page->choix_menu = [&](QMenu& m, QPoint) {
        actifs.clear();
        tous.clear();
        for (QAction* a : m.actions()) {
            tous << (a->isSeparator() ? QStringLiteral("-") : a->text());
            if (!a->isSeparator() && a->isEnabled())
                actifs << a->text();
        }
        return trans_colonne_essai::item_de(m, reponse);
    };
    page->bt_action_MouseDown();
    EXPECT_EQ(tous.size(), 10);
    EXPECT_EQ(actifs, (QStringList{actions::importer, "Preview the clipboard", "Multiple actions", "Final report"}));
    EXPECT_TRUE(page->active_edition(ui::item_edition::coller));
    EXPECT_FALSE(page->active_edition(ui::item_edition::copier));
    EXPECT_FALSE(page->active_edition(ui::item_edition::effacer));

    reponse = QStringLiteral("Multiple actions");
    page->bt_action_MouseDown();
    EXPECT_TRUE(page->actions_multiples);
    reponse.clear();
    page->bt_action_MouseDown();
    EXPECT_EQ(tous.size(), 15);

    presse_papier().setText(QStringLiteral("590123412345"));
    lance(action_colonne::importer);
    page->bt_action_MouseDown();
    EXPECT_TRUE(actifs.contains(actions::transcrire));
    EXPECT_TRUE(actifs.contains(actions::vider));
    EXPECT_FALSE(actifs.contains(actions::exporter));
    // A disabled item chosen anyway starts nothing.
    reponse = actions::exporter;
    page->bt_action_MouseDown();
    EXPECT_EQ(page->stade, import_affiche);
}

TEST_F(ColumnPage, EditedCellIsTranscribedAgainAndReExportedWhileTheExportIsOnTheClipboard)
{
    presse_papier().setText(QStringLiteral("590123412345\nABC\n"));
    lance(action_colonne::importer_transcrire_exporter);
    ASSERT_EQ(page->nbLignesTranscritesErreur(), 1);
    const QString avant = presse_papier().text();
    // "Edit the cell" on the error line, answered with a valid value.
    page->choix_menu = [](QMenu& m, QPoint) { return trans_colonne_essai::item_de(m, QStringLiteral("Edit the cell")); };
    alerte.a_venir = {{.code = 1, .texte = QStringLiteral("4006381333931")}};   // "OK"
    page->lb_colonnes_CellClick(1, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->interface_colonne_active() && !page->jt_colonnes->run_en_cours(); },
                                60000));
    EXPECT_EQ(page->tableau_a_coder[1], u"4006381333931");
    EXPECT_EQ(page->nbLignesTranscritesErreur(), 0);
    EXPECT_TRUE(page->tableau_mentions_erreurs[1].isEmpty());
    EXPECT_FALSE(page->bt_erreurs->isEnabled());
    EXPECT_NE(presse_papier().text(), avant);
    // No cell stays drawn as the one under work.
    const modele_colonnes& m = *page->modele();
    for (int r = 0; r < m.rowCount(); ++r)
        for (int c = 0; c < m.columnCount(); ++c)
            EXPECT_FALSE(m.index(r, c).data(Qt::BackgroundRole).isValid()) << r << " " << c;
    // An edit to an empty value counts one more empty line; no export when the clipboard changed.
    presse_papier().setText(QStringLiteral("other"));
    alerte.a_venir = {{.code = 1, .texte = QString()}};   // "OK"
    page->lb_colonnes_CellClick(0, 1);
    EXPECT_EQ(page->nbLignesTranscritesVierges, 1);
    EXPECT_TRUE(page->tableau_a_imprimer[0].isEmpty());
    EXPECT_EQ(presse_papier().text(), u"other");
}

TEST_F(ColumnPage, CodingChangeClearsTheTranscriptionAndWaitsForARunToEnd)
{
    presse_papier().setText(QStringLiteral("590123412345\nABC"));
    lance(action_colonne::importer_transcrire);
    page->maj_depuis(ui::genre_maj::codage);
    EXPECT_EQ(page->stade, import_affiche);
    EXPECT_EQ(colonne(2), (QStringList{"", ""}));
    EXPECT_EQ(page->nbLignesTranscritesErreur(), 0);
    EXPECT_TRUE(page->tf_nombre_erreurs->text().isEmpty());
    EXPECT_EQ(page->label_objectif->text(), u"Coding EAN 13");
    // During a run (here while its final report is on screen) the clearing waits for its end.
    page->rapport_final = true;
    bool change = false;
    qsizetype pendant = -1;
    alerte.repondeur = [&](const ui::alerte_factice::question&) {
        page->maj_depuis(ui::genre_maj::options);
        change = true;
        pendant = page->tableau_a_imprimer.size();
        return ui::alerte_factice::reponse{.code = 1};   // "OK"
    };
    lance(action_colonne::transcrire);
    EXPECT_TRUE(change);
    EXPECT_EQ(pendant, 2);
    EXPECT_EQ(page->stade, import_affiche);
    EXPECT_TRUE(page->tableau_a_imprimer.isEmpty());
}

TEST_F(ColumnPage, SettingsKeepTheChoicesAndTheFormat)
{
    preferences::nouveau_dictionnaire();
    page->actions_multiples = true;
    page->rapport_final = true;
    page->popup_format->setCurrentIndex(2);
    page->import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::exporte);
    csp_trans_colonne autre;
    autre.import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::importe);
    EXPECT_TRUE(autre.actions_multiples);
    EXPECT_TRUE(autre.rapport_final);
    EXPECT_EQ(autre.popup_format->currentIndex(), 2);
    EXPECT_TRUE(autre.lien_police_corps->isVisibleTo(&autre));
    EXPECT_FALSE(autre.popup_protection_texte->isVisibleTo(&autre));
}

TEST_F(ColumnPage, QuitDuringARunStopsAndWaitsForTheWorker)
{
    QString texte;
    for (int i = 0; i < 200000; ++i)
        texte += QStringLiteral("590123412345\n");
    presse_papier().setText(texte);
    bool quitte = false;
    QObject::connect(page->jt_colonnes, &ui::jauge_thread::Timer, page.get(), [&] {
        if (!quitte && page->stade == transcription_en_cours)
            quitte = page->quitter();
    });
    page->action = action_colonne::importer_transcrire;
    page->lancer_action();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quitte; }, 60000));
    EXPECT_FALSE(page->jt_colonnes->run_en_cours());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->interface_colonne_active(); }, 10000));
}

TEST_F(ColumnPage, PreviewShowsTheTextOrSaysWhy)
{
    presse_papier().setText(QStringLiteral("a\r\nb\r\n\n"));
    page->previsualiser_presse_papier();
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_EQ(alerte.questions[0].texte, u"a\r\nb");
    presse_papier().setText(QStringLiteral("\r\n"));
    page->previsualiser_presse_papier();
    EXPECT_EQ(alerte.questions[1].msg, u"The clipboard is empty!");
    auto* m = new QMimeData;
    m->setData(type_prive, QByteArray("RTF table"));
    presse_papier().setMimeData(m);
    page->previsualiser_presse_papier();
    EXPECT_TRUE(alerte.questions[2].msg.contains(u"      RTF table"));
}

TEST_F(ColumnPage, SelfLearningHasThePageTextAndFourteenControls)
{
    ASSERT_EQ(page->controles_formation().size(), 15);
    EXPECT_EQ(page->controles_formation().value(5), page->lb_colonnes);
    EXPECT_EQ(page->controles_formation().value(14), page->bt_aide);
    EXPECT_TRUE(page->messages_formation()[0].startsWith(u"This screen allows to transcribe with one click"));
}

namespace {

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

// The page on screen, its menus popped up by the mouse and chosen from the keyboard.
class ColumnPageMenus : public ColumnPage {
protected:
    void SetUp() override
    {
        ColumnPage::SetUp();
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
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

// The cell's own paste holds the cell to one datum, as the data fields: a longer clipboard text
// is refused whole with the bound's message, and the cell keeps its value; the longest datum is
// taken.
TEST_F(ColumnPageMenus, CellPasteKeepsToTheLongestDatum)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("590123412345\n"));
    ASSERT_TRUE(action(actions::importer));
    ASSERT_TRUE(fin_du_run());
    ASSERT_EQ(lignes(), 1);
    alerte.questions.clear();
    QGuiApplication::clipboard()->setText(QString(2000000, u'7'));
    ASSERT_TRUE(table(1, 0, QStringLiteral("Paste the clipboard into the cell")));
    EXPECT_EQ(page->tableau_a_coder.value(0), u"590123412345");
    ASSERT_EQ(alerte.questions.size(), 1);
    const QString& msg = alerte.questions[0].msg;
    EXPECT_TRUE(msg.contains(QStringLiteral("at most %1 characters").arg(plateforme::longueur_max_donnee)))
        << msg.toStdString();
    EXPECT_TRUE(msg.contains(u"2000000")) << msg.toStdString();

    alerte.questions.clear();
    QGuiApplication::clipboard()->setText(QString(plateforme::longueur_max_donnee, u'7'));
    ASSERT_TRUE(table(1, 0, QStringLiteral("Paste the clipboard into the cell")));
    EXPECT_EQ(page->tableau_a_coder.value(0).size(), plateforme::longueur_max_donnee);
    EXPECT_TRUE(alerte.questions.isEmpty());
    QGuiApplication::clipboard()->clear();
}

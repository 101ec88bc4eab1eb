// The error-list window and the server documentation window, offscreen.
#include "support_fenetres.h"

#include "quorvane/tests/support/clic.h"

#include "quorvane/ui/server/fenetres/w_serveur_documentation.h"
#include "quorvane/ui/server/fenetres/w_serveur_erreurs_liste.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/w_formation.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <string>

using namespace ui_serveur;
using test_ui_serveur::FenetresTest;

namespace {

class ErrorList : public FenetresTest {
protected:
    void TearDown() override
    {
        w_serveur_erreurs_liste::detruit();
        FenetresTest::TearDown();
    }
    // Records as the server leaves them in the deposit.
    void depose(int n, const char* tag)
    {
        serveur::serveur_rapport_type = 2;
        for (int k = 1; k <= n; ++k)
            serveur::serveur_erreur_contextualise_enregistre_si_necessaire(
                QStringLiteral("%1 record %2").arg(QLatin1String(tag)).arg(k));
        serveur::serveur_rapport_type = 0;
    }
    int entetes(w_serveur_erreurs_liste& w)
    {
        int n = 0;
        for (int i = 0; i < w.modele().rowCount(); ++i)
            n += w.modele().index(i).data(modele_erreurs::role_entete).toBool();
        return n;
    }
};

class Documentation : public FenetresTest {
protected:
    void SetUp() override
    {
        FenetresTest::SetUp();
        w_serveur_documentation::position_souris = [] { return QPoint(500, 300); };
        w_serveur_documentation::maj_w_formation = [this](int64_t n) { pas << n; };
        ui::hote().contenu_courant = [this] { return courant; };
    }
    void TearDown() override
    {
        w_serveur_documentation::detruit();
        w_serveur_documentation::position_souris = {};
        w_serveur_documentation::maj_w_formation = {};
        ui::hote().contenu_courant = {};
        if (ui::w_formation::existe())
            ui::w_formation::instance().hide();
        FenetresTest::TearDown();
    }
    QList<int64_t> pas;
    int64_t courant = 2;
};

} // namespace

// ---- Error-list window --------------------------------------------------------------------------

TEST_F(ErrorList, TimedDisplayCountsEightSecondsThenHides)
{
    depose(2, "first");
    w_serveur_erreurs_liste& w = w_serveur_erreurs_liste::instance();
    w.montrer(0);
    EXPECT_TRUE(w.isVisible());
    // The deposit's records are in the list before the window is on screen.
    EXPECT_EQ(entetes(w), 2);
    EXPECT_TRUE(w.pb_jauge->isVisible());
    EXPECT_TRUE(w.bt_arreter_tempo->isVisible());
    EXPECT_FALSE(w.bt_fermer->isVisible());
    EXPECT_FALSE(w.tf_nb_non_purge->isVisible());
    EXPECT_TRUE(w.timer_maj->isActive());
    for (int i = 1; i < 8; ++i) {
        w.tick();
        EXPECT_EQ(w.pb_jauge->value(), i * 1250) << i;
    }
    // New records arrive with the ticks.
    depose(1, "late");
    w.tick();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.timer_maj->isActive());
    EXPECT_EQ(entetes(w), 3);
}

// A record selected by its header copies whole with Ctrl+C, its header and every line under it;
// a selection from one record into the next copies both whole, in the list's order.
TEST_F(ErrorList, SelectedRecordsCopyWhole)
{
    serveur::serveur_rapport_type = 2;
    for (int k = 1; k <= 2; ++k)
        serveur::serveur_erreur_contextualise_enregistre_si_necessaire(
            QStringLiteral("Report %1\nits second line\nits third line").arg(k));
    serveur::serveur_rapport_type = 0;
    w_serveur_erreurs_liste& w = w_serveur_erreurs_liste::instance();
    w.montrer(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QStringList lignes;
    QList<int> entetes_vus;
    for (int i = 0; i < w.modele().rowCount(); ++i) {
        lignes << w.modele().index(i).data().toString();
        if (w.modele().index(i).data(modele_erreurs::role_entete).toBool())
            entetes_vus << i;
    }
    ASSERT_EQ(entetes_vus, (QList<int>{0, 4})) << lignes.join(u'\n').toStdString();
    const auto clic = [&](int ligne, Qt::KeyboardModifiers m) {
        QTest::mouseClick(w.lb_erreurs->viewport(), Qt::LeftButton, m,
                          w.lb_erreurs->visualRect(w.modele().index(ligne)).center());
    };
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    clic(0, {});
    QTest::keyClick(w.lb_erreurs, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), lignes.mid(0, 4).join(u'\n'));

    clic(5, Qt::ShiftModifier);
    QTest::keyClick(w.lb_erreurs, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), lignes.join(u'\n'));
}

// The list's one column is as wide as the memo's column-width setting: the horizontal scroll bar
// shows exactly when the column is wider than the list, and scrolls to the column's right edge.
// 600 at creation; a record wider than that widens it; a clearing empties it (0), and the first
// text after sets it even when narrower than the list.
TEST_F(ErrorList, ListColumnIsAsWideAsTheColumnWidthSetting)
{
    depose(1, "short");
    w_serveur_erreurs_liste& w = w_serveur_erreurs_liste::instance();
    w.montrer(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QListView* l = w.lb_erreurs;
    QScrollBar* h = l->horizontalScrollBar();
    const auto etat = [&] {
        const int n = w.modele().rowCount();
        return QStringLiteral("column %1, viewport %2, bar %3 0..%4 page %5, last row %6 wide")
            .arg(w.modele().memo().largeur_colonne())
            .arg(l->viewport()->width())
            .arg(h->isVisible() ? "shown" : "hidden")
            .arg(h->maximum())
            .arg(h->pageStep())
            .arg(n ? l->visualRect(w.modele().index(n - 1)).width() : -1)
            .toStdString();
    };
    // The list shows a column `largeur` wide: each row spans it (or the whole list when the
    // column is narrower), and the bar reaches its right edge.
    const auto colonne_montree = [&](int64_t largeur) {
        const int vue = l->viewport()->width();
        const int n = w.modele().rowCount();
        const bool rangees = n == 0 || l->visualRect(w.modele().index(n - 1)).width() == std::max<int64_t>(largeur, vue);
        const bool defile = largeur > vue ? h->isVisible() && h->maximum() + h->pageStep() == largeur
                                          : !h->isVisible() && h->maximum() == 0;
        return rangees && defile;
    };
    const auto colonne = [&] { return w.modele().memo().largeur_colonne(); };

    ASSERT_EQ(colonne(), 600);
    EXPECT_TRUE(QTest::qWaitFor([&] { return colonne_montree(600); })) << etat();

    depose(1, std::string(90, 'W').c_str());
    w.tick();
    ASSERT_GT(colonne(), 600);
    EXPECT_TRUE(QTest::qWaitFor([&] { return colonne_montree(colonne()); })) << etat();
    QTest::keyClick(h, Qt::Key_End);
    ASSERT_EQ(h->value(), h->maximum());
    const int fin = l->visualRect(w.modele().index(w.modele().rowCount() - 1)).right();
    EXPECT_EQ(fin, l->viewport()->width() - 1) << etat();

    QTest::mouseClick(w.bt_vider, Qt::LeftButton);
    EXPECT_EQ(colonne(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return colonne_montree(0); })) << etat();

    depose(1, "s");
    w.tick();
    ASSERT_GT(colonne(), 0);
    ASSERT_LT(colonne(), l->viewport()->width());
    EXPECT_TRUE(QTest::qWaitFor([&] { return colonne_montree(colonne()); })) << etat();
}

TEST_F(ErrorList, NewTimedRecordRestartsTheCountdownAndStopTheTempoMakesItPermanent)
{
    w_serveur_erreurs_liste& w = w_serveur_erreurs_liste::instance();
    w.montrer(0);
    w.tick();
    w.tick();
    w.montrer(0);
    EXPECT_EQ(w.pb_jauge->value(), 0);
    QTest::keyClick(&w, Qt::Key_Return); // "Stop the tempo" is the default button
    EXPECT_FALSE(w.pb_jauge->isVisible());
    EXPECT_TRUE(w.bt_fermer->isVisible());
    EXPECT_TRUE(w.bt_vider->isVisible());
    for (int i = 0; i < 10; ++i)
        w.tick();
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Return); // now "Close"
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ErrorList, BlockedDisplayFlashesUntilUnlocked)
{
    for (const int64_t rapport : {1, 3}) {
        SCOPED_TRACE(rapport);
        serveur::serveur_rapport_type = rapport;
        w_serveur_erreurs_liste& w = w_serveur_erreurs_liste::instance();
        w.montrer(0);
        serveur::serveur_en_erreur_bloquante = true;
        w.tick();
        EXPECT_TRUE(w.bt_debloquer->isVisible());
        EXPECT_FALSE(w.pb_jauge->isVisible());
        const bool notice = w.label_bloque->isVisible();
        const QString legende = w.bt_debloquer->text();
        w.tick();
        EXPECT_NE(w.label_bloque->isVisible(), notice);
        EXPECT_NE(w.bt_debloquer->text(), legende);
        EXPECT_LT(w.lb_erreurs->geometry().bottom(), w.bt_debloquer->y());
        for (int i = 0; i < 10; ++i)
            w.tick();
        EXPECT_TRUE(w.isVisible()); // the countdown does not run while blocked
        w.bt_debloquer->click();
        EXPECT_FALSE(serveur::serveur_en_erreur_bloquante.load());
        EXPECT_FALSE(w.bt_debloquer->isVisible());
        EXPECT_EQ(w.isVisible(), rapport != 3);
        EXPECT_FALSE(w.bt_fermer->isHidden());
        w.cacher();
        w_serveur_erreurs_liste::detruit();
    }
}

TEST_F(ErrorList, FirstShowingGoesThirtyPointsOverTheWindowOnDisplay)
{
    QWidget affichee;
    affichee.setGeometry(200, 150, 640, 430);
    affichee.show();
    ui::definit_fenetre_affichee(&affichee);
    w_serveur_erreurs_liste& w = w_serveur_erreurs_liste::instance();
    w.montrer(1);
    // Inside to inside: the frames round either stay out of it.
    EXPECT_EQ(w.geometry().topLeft(), affichee.geometry().topLeft() + QPoint(30, 30));
    w.bt_fermer->click();
    w.move(10, 20);
    w.montrer(1);
    EXPECT_EQ(w.pos(), QPoint(10, 20));
}

TEST_F(ErrorList, RecordsKeptFieldIsSavedAndClearEmptiesTheHistory)
{
    depose(3, "kept");
    w_serveur_erreurs_liste& w = w_serveur_erreurs_liste::instance();
    w.montrer(1);
    EXPECT_EQ(w.tf_nb_non_purge->text(), "5");
    w.tf_nb_non_purge->selectAll();
    QTest::keyClicks(w.tf_nb_non_purge, QStringLiteral("12"));
    EXPECT_EQ(serveur::serveur_nb_erreurs_gardees.load(), 12);
    EXPECT_EQ(champ(16), 12);
    QTest::keyClicks(w.tf_nb_non_purge, QStringLiteral("3")); // a third digit is refused
    EXPECT_EQ(w.tf_nb_non_purge->text(), "12");
    EXPECT_EQ(serveur::serveur_nb_erreurs_gardees.load(), 12);

    EXPECT_TRUE(existe(memo()));
    w.bt_vider->click();
    EXPECT_EQ(w.modele().rowCount(), 0);
    EXPECT_FALSE(existe(memo()));
    EXPECT_FALSE(w.label_avis->isVisible());
}

// The records-kept field holds a number of records: a paste far too long is refused in those
// words, not in those of the data fields.
TEST_F(ErrorList, RecordsKeptFieldRefusesAHugePasteInItsOwnWords)
{
    ui::alerte_factice alerte;
    ui::installe_dialogue(&alerte);
    w_serveur_erreurs_liste& w = w_serveur_erreurs_liste::instance();
    w.montrer(1);
    const QString avant = w.tf_nb_non_purge->text();
    w.tf_nb_non_purge->setFocus();
    QGuiApplication::clipboard()->setText(QString(2000000, u'7'));
    QTest::keyClick(w.tf_nb_non_purge, Qt::Key_V, Qt::ControlModifier);
    QGuiApplication::clipboard()->clear();
    ui::installe_dialogue(nullptr);
    EXPECT_EQ(w.tf_nb_non_purge->text(), avant);
    ASSERT_EQ(alerte.questions.size(), 1);
    const QString& msg = alerte.questions[0].msg;
    EXPECT_TRUE(msg.contains(u"a number of records")) << msg.toStdString();
    EXPECT_TRUE(msg.contains(u"at most 2 digits")) << msg.toStdString();
    EXPECT_FALSE(msg.contains(u"barcode")) << msg.toStdString();
}

// The window's quit stops its refresh; the instance's quit that follows moves what is left in the
// deposit and cuts the memo down to the records kept.
TEST_F(ErrorList, QuitPurgesTheMemoDownToTheRecordsKept)
{
    serveur::serveur_nb_erreurs_gardees = 2;
    depose(5, "old");
    w_serveur_erreurs_liste& w = w_serveur_erreurs_liste::instance();
    w.montrer(1);
    w.cacher();
    depose(1, "new"); // still in the deposit when the application quits
    w.fermeture_application();
    EXPECT_TRUE(serveur::serveur_arret_scan_demande.load());
    EXPECT_FALSE(w.timer_maj->isActive());
    EXPECT_EQ(serveur::serveur_purge_memo_erreurs(), serveur::issue_purge::faite);
    const QByteArray m = lit(memo());
    EXPECT_EQ(m.count("\n@"), 1) << m.toStdString(); // two records, the first at the start
    EXPECT_TRUE(m.startsWith('@'));
    EXPECT_TRUE(m.contains("old record 5"));
    EXPECT_TRUE(m.contains("new record 1"));
    EXPECT_FALSE(existe(depot()));
    // The system's close command is refused until then; afterwards the window may close.
    EXPECT_TRUE(w.fermeture_permise);
}

TEST_F(ErrorList, CloseCommandIsRefusedWhileRunningAndQuitClosesIt)
{
    serveur::serveur_nb_erreurs_gardees = 1;
    depose(3, "quit");
    w_serveur_erreurs_liste& w = w_serveur_erreurs_liste::instance();
    w.montrer(1);
    EXPECT_FALSE(test_ui_serveur::ferme_par_le_systeme(&w));
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    // The application quitting closes its windows: this one lets it, once its refresh has stopped.
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.timer_maj->isActive());
    EXPECT_EQ(lit(memo()).count('@'), 3);
    EXPECT_TRUE(serveur::serveur_arret_scan_demande.load());
}

TEST_F(ErrorList, CloseQuitsARelaunchShownForItsReport)
{
    app.definit_lancement_reel(serveur::lancement_relance_rapport);
    w_serveur_erreurs_liste& w = w_serveur_erreurs_liste::instance();
    w.montrer(1);
    w.bt_fermer->click();
    EXPECT_EQ(app.quitte, 1);
    w.montrer(0);
    for (int i = 0; i < 8; ++i)
        w.tick();
    EXPECT_EQ(app.quitte, 2);
}

// ---- Server documentation window ---------------------------------------------------------------

TEST_F(Documentation, FirstLinkOpensPageOneUnderThePointer)
{
    w_serveur_documentation& w = w_serveur_documentation::instance();
    EXPECT_EQ(w.windowTitle(), "Documentation - Quorvane Server");
    EXPECT_FALSE(w.isVisible());
    w.montre(1, w_serveur_documentation::origine_page::lien);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.label_titre->text(), "A server? What is the goal?");
    EXPECT_FALSE(w.bt_moins->isEnabled());
    EXPECT_TRUE(w.bt_plus->isEnabled());
    EXPECT_EQ(w.pos(), QPoint(500 - w.width() / 2, 310));
    EXPECT_EQ(pas, QList<int64_t>({1}));
    EXPECT_TRUE(w.ta_texte->toPlainText().endsWith("are designated below as \"client software\"."));
}

TEST_F(Documentation, ArrowsPageThroughAndPageFourTellsTheSettingsPageNothing)
{
    w_serveur_documentation& w = w_serveur_documentation::instance();
    w.montre(3, w_serveur_documentation::origine_page::lien);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(essais::clique(w.bt_plus));
    EXPECT_EQ(w.numero_courant, 4);
    EXPECT_EQ(w.label_titre->text(), "Online documention");
    EXPECT_FALSE(w.bt_plus->isEnabled());
    EXPECT_EQ(pas, QList<int64_t>({3}));
    // The last page's right arrow is disabled: a click on it turns nothing.
    ASSERT_TRUE(essais::clique(w.bt_plus));
    EXPECT_EQ(w.numero_courant, 4);
    ASSERT_TRUE(essais::clique(w.lien_serveur_documentation));
    ASSERT_TRUE(essais::clique(w.bt_moins));
    ASSERT_TRUE(essais::clique(w.bt_moins));
    EXPECT_EQ(w.label_titre->text(), "How does this server work?");
    ASSERT_TRUE(essais::clique(w.lien_serveur_documentation));
    ASSERT_EQ(urls.size(), 2);
    EXPECT_TRUE(urls[0].endsWith("utiliser/serveur.html?lg=en#sommaire")) << urls[0].toStdString();
    EXPECT_TRUE(urls[1].endsWith("utiliser/serveur.html?lg=en#principes")) << urls[1].toStdString();
    // A number outside 1 to 4 changes neither the title nor the settings page's step.
    w.montre(7, w_serveur_documentation::origine_page::bouton);
    EXPECT_EQ(w.label_titre->text(), "How does this server work?");
    EXPECT_EQ(pas, QList<int64_t>({3, 3, 2}));
}

TEST_F(Documentation, ClosingHidesAndTheNextLinkShowsItWhereItWas)
{
    w_serveur_documentation& w = w_serveur_documentation::instance();
    w.montre(1, w_serveur_documentation::origine_page::lien);
    w.move(40, 60);
    w.resize(400, 300);
    EXPECT_FALSE(test_ui_serveur::ferme_par_le_systeme(&w));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w_serveur_documentation::existe());
    w.montre(2, w_serveur_documentation::origine_page::lien);
    EXPECT_EQ(w.pos(), QPoint(40, 60));
    EXPECT_EQ(w.size(), QSize(400, 300));
    // A link while the window is on screen makes it blink in place.
    w.montre(3, w_serveur_documentation::origine_page::lien);
    EXPECT_FALSE(w.isVisible());
    QTRY_VERIFY(w.isVisible());
    EXPECT_EQ(w.pos(), QPoint(40, 60));
}

TEST_F(Documentation, PageThreeOnTheSettingsPageOpensTheSelfLearningWindow)
{
    courant = 6;
    int plus = 0;
    ui::hote().maj_formation = [&](ui::mouvement_formation s) { plus += s == ui::mouvement_formation::suivant; };
    w_serveur_documentation& w = w_serveur_documentation::instance();
    w.montre(3, w_serveur_documentation::origine_page::lien);
    EXPECT_TRUE(w.ta_texte->toPlainText().endsWith("\n\n" + w_serveur_documentation::phrase_formation()));
    EXPECT_TRUE(ui::w_formation::instance().isVisible());
    EXPECT_EQ(plus, 3);
    // Already in self-learning mode: text 3 alone.
    w.montre(3, w_serveur_documentation::origine_page::bouton);
    EXPECT_FALSE(w.ta_texte->toPlainText().contains(w_serveur_documentation::phrase_formation()));
    ui::w_formation::instance().hide();
    // Another page on display: text 3 alone, no self-learning window.
    courant = 2;
    w.montre(3, w_serveur_documentation::origine_page::bouton);
    EXPECT_FALSE(w.ta_texte->toPlainText().contains(w_serveur_documentation::phrase_formation()));
    EXPECT_FALSE(ui::w_formation::instance().isVisible());
    ui::hote().maj_formation = {};
}

TEST_F(Documentation, ContextMenuCopiesTheSelection)
{
    w_serveur_documentation& w = w_serveur_documentation::instance();
    w.montre(4, w_serveur_documentation::origine_page::lien);
    EXPECT_FALSE(w.menu_contextuel()[0].ligne.active);
    w.action_menu_contextuel(w_serveur_documentation::commande_doc::tout_selectionner);
    EXPECT_TRUE(w.menu_contextuel()[0].ligne.active);
    w.action_menu_contextuel(w_serveur_documentation::commande_doc::copier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), w_serveur_documentation::pages()[3].texte);
}

// The same from a right click on the text: "Select All", then "Copy" once there is a selection.
TEST_F(Documentation, ContextMenuChosenAfterARightClickSelectsThenCopies)
{
    w_serveur_documentation& w = w_serveur_documentation::instance();
    w.montre(4, w_serveur_documentation::origine_page::lien);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const auto clic_droit = [&w] {
        QWindow* f = w.windowHandle();
        QTest::mouseClick(f, Qt::RightButton, {}, f->mapFromGlobal(w.ta_texte->mapToGlobal(QPoint(20, 20))));
    };
    reponses_menus << QStringLiteral("Select &All");
    clic_droit();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0], (QStringList{"&Copy", "-", "Select &All"}));
    EXPECT_TRUE(w.ta_texte->textCursor().hasSelection());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before");
    reponses_menus << QStringLiteral("&Copy");
    clic_droit();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), w_serveur_documentation::pages()[3].texte);
}

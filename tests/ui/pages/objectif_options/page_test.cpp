#include "../appli_pages.h"
#include "quorvane/core/preferences.h"
#include "quorvane/ui/pages/objectif_options/csp_objectif_options_1D.h"
#include "quorvane/ui/pages/objectif_options/w_details.h"
#include "quorvane/ui/window/menu_w_main.h"
#include "quorvane/tests/support/ligne_au_clavier.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using essais::application;

class OptionsPage : public ::testing::Test {
protected:
    std::unique_ptr<csp_objectif_options_1D> page;
    QStringList diffusions;
    void SetUp() override
    {
        application();
        transcription_partage::numero_codage_appli = 1;
        page = std::make_unique<csp_objectif_options_1D>();
        page->diffuse = [this](ui::genre_maj g) { diffusions << ui::nom_genre_maj(g); };
        page->installe_sources();
        page->maj_depuis(ui::genre_maj::init);
    }
    void TearDown() override
    {
        page.reset();
        transcription_partage::numero_codage_appli = 1;
    }
    void codage(int64_t n)
    {
        transcription_partage::numero_codage_appli = n;
        page->maj_depuis(ui::genre_maj::codage);
    }
};

TEST_F(OptionsPage, VisibilityFollowsTheCodingAndKeepsValues)
{
    codage(3);
    EXPECT_TRUE(page->cb_controle->isVisibleTo(page.get()));
    EXPECT_TRUE(page->popup_start_stop->isVisibleTo(page.get()));
    EXPECT_FALSE(page->popup_start_stop_codabar->isVisibleTo(page.get()));
    page->cb_controle->setChecked(true);
    codage(1);
    EXPECT_FALSE(page->cb_controle->isVisibleTo(page.get()));
    EXPECT_TRUE(page->cb_controle->isChecked());
    // The hidden ticked box does not reach the encoders.
    EXPECT_FALSE(transcription_partage::saisies_courantes().controle);
    EXPECT_EQ(serveur::serveur_parametre_transcription(), "P0110");
    codage(3);
    EXPECT_TRUE(transcription_partage::saisies_courantes().controle);
    EXPECT_EQ(serveur::serveur_parametre_transcription(), "P0311*");
    codage(13);
    EXPECT_TRUE(page->label_sans_detail->isVisibleTo(page.get()));
    EXPECT_FALSE(page->cb_reserves->isVisibleTo(page.get()));
    EXPECT_FALSE(page->codage_a_des_options());
    EXPECT_EQ(page->label_objectif->text(),
              page->mention_objectif_eol_saisi);
    EXPECT_TRUE(page->mention_objectif_eol_saisi.startsWith("Coding ITF 14"));
}

TEST_F(OptionsPage, OperatorChangeBroadcastsOnceWhenLeaving)
{
    codage(14);
    page->popup_start_stop_codabar->setCurrentIndex(3);
    EXPECT_TRUE(page->saisie_operateur);
    EXPECT_TRUE(page->label_objectif->text().contains("with start A and stop D with caption"));
    EXPECT_EQ(transcription_partage::saisies_courantes().chaine_speciale, "AD");
    page->popup_start_stop->setCurrentIndex(1);
    EXPECT_EQ(transcription_partage::saisies_courantes().chaine_speciale, "ad");
    page->cacher(ui::quoi_cacher::page);
    page->cacher(ui::quoi_cacher::page);
    EXPECT_EQ(diffusions, QStringList{"options"});
    EXPECT_FALSE(page->saisie_operateur);
}

// The start/stop rows and the Codabar pairs chosen from the keyboard: what the encoders and the
// transcription parameter receive, the goal sentence, and the rows the settings store.
TEST_F(OptionsPage, StartStopRowsChosenFromTheKeyboard)
{
    struct cas {
        const char* nom;
        int64_t codage;
        int start_stop;
        int paire;   // -1: the Codabar pop-up is hidden
        const char* speciale;
        const char* parametre;
        const char* objectif;
    };
    const cas table[] = {
        {.nom = "Code 39 without caption", .codage = 3, .start_stop = 1, .paire = -1, .speciale = "#",
         .parametre = "P0310#", .objectif = "with start and stop without caption"},
        {.nom = "Code 39 with caption", .codage = 3, .start_stop = 0, .paire = -1, .speciale = "*",
         .parametre = "P0310*", .objectif = "with start and stop with caption"},
        {.nom = "Codabar BD with caption", .codage = 14, .start_stop = 0, .paire = 7, .speciale = "BD",
         .parametre = "P1410BD", .objectif = "with start B and stop D with caption"},
        {.nom = "Codabar BD without caption", .codage = 14, .start_stop = 1, .paire = 7, .speciale = "bd",
         .parametre = "P1410bd", .objectif = "with start B and stop D without caption"},
        {.nom = "Codabar DC without caption", .codage = 14, .start_stop = 1, .paire = 14, .speciale = "dc",
         .parametre = "P1410dc", .objectif = "with start D and stop C without caption"},
        {.nom = "Codabar AA with caption", .codage = 14, .start_stop = 0, .paire = 0, .speciale = "AA",
         .parametre = "P1410AA", .objectif = "with start A and stop A with caption"},
    };
    page->show();
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        codage(c.codage);
        essais::choisit_ligne_au_clavier(page->popup_start_stop, c.start_stop);
        if (c.paire >= 0)
            essais::choisit_ligne_au_clavier(page->popup_start_stop_codabar, c.paire);
        EXPECT_EQ(page->popup_start_stop_codabar->isVisible(), c.paire >= 0);
        EXPECT_EQ(transcription_partage::saisies_courantes().chaine_speciale, QString::fromLatin1(c.speciale));
        EXPECT_EQ(serveur::serveur_parametre_transcription(), QString::fromLatin1(c.parametre));
        EXPECT_TRUE(page->label_objectif->text().endsWith(QString::fromLatin1(c.objectif)))
            << page->label_objectif->text().toStdString();
        preferences::nouveau_dictionnaire();
        page->import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::exporte);
        const auto& d = preferences::dictionnaire_parametres();
        EXPECT_EQ(d.value("objectif_options_popup_start_stop"), QString::number(c.start_stop));
        if (c.paire >= 0) {
            EXPECT_EQ(d.value("objectif_options_popup_start_stop_codabar"), QString::number(c.paire));
        }
    }
}

TEST_F(OptionsPage, ImportIsNoOperatorChangeAndRenamesOldKeys)
{
    preferences::nouveau_dictionnaire();
    auto& d = preferences::dictionnaire_parametres();
    d["objectif_options_cb_reserves"] = "False";
    d["objectif_options_popup_pzn"] = "1";
    d["objectif_options_popup_isbn"] = "7";      // out of range: ignored
    d["unique_popup_fin_ligne"] = "3";
    page->import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::importe);
    EXPECT_FALSE(page->cb_reserves->isChecked());
    EXPECT_EQ(page->popup_pzn->currentIndex(), 1);
    EXPECT_EQ(page->popup_isbn->currentIndex(), 0);
    EXPECT_EQ(page->popup_fins_ligne->currentText(), "MacOS 9 (ascii 13)");
    EXPECT_FALSE(page->saisie_operateur);
    page->cacher(ui::quoi_cacher::page);
    EXPECT_TRUE(diffusions.isEmpty());
    preferences::nouveau_dictionnaire();
    page->import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::exporte);
    EXPECT_EQ(preferences::dictionnaire_parametres().size(), 7);
    EXPECT_EQ(preferences::dictionnaire_parametres().value("objectif_options_popup_fins_ligne"), "3");
}

TEST_F(OptionsPage, FileJobLocksEveryOptionControl)
{
    page->activer_interface(false);
    for (QWidget* w : std::initializer_list<QWidget*>{page->cb_reserves, page->cb_controle, page->popup_start_stop,
             page->popup_start_stop_codabar, page->popup_isbn, page->popup_pzn, page->popup_fins_ligne})
        EXPECT_FALSE(w->isEnabled());
    page->activer_interface(true);
    EXPECT_TRUE(page->popup_pzn->isEnabled());
}

TEST_F(OptionsPage, DetailsWindowStacksRowsFromTheFlags)
{
    w_details w;
    codage(3);
    w.maj_interface_f_options();
    EXPECT_FALSE(w.label_checksum->isVisibleTo(&w));
    EXPECT_FALSE(w.label_reel->isVisibleTo(&w));
    EXPECT_EQ(w.label_legende->y(), 10);
    EXPECT_EQ(w.tf_legende->y(), 33);
    // The flags follow an option change only when the page is left.
    page->cb_controle->setChecked(true);
    w.maj_interface_f_options();
    EXPECT_FALSE(w.label_checksum->isVisibleTo(&w));
    page->cacher(ui::quoi_cacher::page);
    w.maj_interface_f_options();
    EXPECT_TRUE(w.label_checksum->isVisibleTo(&w));
    EXPECT_EQ(w.label_legende->y(), 120);
    EXPECT_EQ(w.tf_legende->y(), 143);
    page->cb_controle->setChecked(false);
    codage(6);
    w.maj_interface_f_options();
    EXPECT_TRUE(w.label_pas_detail->isVisibleTo(&w));
    EXPECT_EQ(w.label_pas_detail->pos(), QPoint(10, 14));
    bool decoche = false;
    w.decoche_details = [&] { decoche = true; w.hide(); };
    w.montrer();
    EXPECT_TRUE(w.isVisible());
    w.close();
    EXPECT_TRUE(decoche);
    EXPECT_FALSE(w.isVisible());
    // Escape acts as the close box: the "Details" box is unticked too.
    decoche = false;
    w.montrer();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(decoche);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(OptionsPage, DetailsWindowCarriesTheCopyBarWhoseCopyTakesTheFocusedFieldsSelection)
{
    w_details w;
    QMenuBar* barre = w.findChild<QMenuBar*>();
    ASSERT_NE(barre, nullptr);
    ASSERT_EQ(barre->actions().size(), 1);
    EXPECT_EQ(barre->actions()[0]->text(), QStringLiteral("&Edit"));
    QMenu* edition = barre->actions()[0]->menu();
    ASSERT_NE(edition, nullptr);
    ASSERT_EQ(edition->actions().size(), 1);
    EXPECT_EQ(edition->actions()[0]->text(), QStringLiteral("&Copy"));
    // The rows keep their places below the bar.
    EXPECT_EQ(w.label_checksum->mapTo(&w, QPoint(0, 0)), QPoint(10, barre->height() + 10));
    EXPECT_EQ(w.height(), barre->height() + 177);

    w.tf_reel->setText(QStringLiteral("5901234123457"));
    w.tf_reel->setEnabled(true);
    w.montrer();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        GTEST_SKIP() << "no active window on this platform";
    // The operator selects part of the field with the mouse and the keyboard.
    QTest::mouseClick(w.tf_reel, Qt::LeftButton, Qt::NoModifier, QPoint(2, w.tf_reel->height() / 2));
    QTest::keyClick(w.tf_reel, Qt::Key_Home);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(w.tf_reel, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(w.tf_reel->selectedText(), QStringLiteral("5901"));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Edit > Copy: the menu opened with Alt+E, "c" chooses Copy.
    QTest::keyClick(&w, Qt::Key_E, Qt::AltModifier);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
    QTest::keyClick(menu, Qt::Key_C);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("5901"));
    // Ctrl+C in the field.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(w.tf_reel, Qt::Key_C, Qt::ControlModifier);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("5901"));
    w.decoche_details = [&] { w.hide(); };
}

// The details window binds nothing to the Copy of its copy bar, and its fields take no focus:
// while it is in front nothing serves Copy, which is then disabled. A field that takes the focus
// (one enabled here) serves it.
TEST_F(OptionsPage, DetailsWindowsCopyIsEnabledOnlyWhileAFieldHasTheFocus)
{
    w_details w;
    QAction* copier = ui::menu_copier_windows().item(ui::item_barre::EditCopy);
    ASSERT_NE(copier, nullptr);
    w.tf_reel->setText(QStringLiteral("5901234123457"));
    w.montrer();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        GTEST_SKIP() << "no active window on this platform";
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !copier->isEnabled(); }, 2000)) << "Copy is enabled with nothing to serve it";
    w.tf_reel->setEnabled(true);
    QTest::mouseClick(w.tf_reel, Qt::LeftButton, Qt::NoModifier, QPoint(2, w.tf_reel->height() / 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return copier->isEnabled(); }, 2000)) << "the focused field does not serve Copy";
    w.decoche_details = [&] { w.hide(); };
}

// Each ISBN header row chosen from the keyboard gives its own goal sentence and its own header to
// the transcriber.
TEST_F(OptionsPage, IsbnHeaderRowsGiveTheirGoalAndHeader)
{
    page->show();
    codage(20);
    struct cas {
        const char* ligne;
        int touches_bas;
        const char* fin_objectif;
        const char* entete;
    };
    const cas table[] = {
        {.ligne = "978 by default", .touches_bas = 0,
         .fin_objectif = "with control of the header or addition of the header 978 by default", .entete = "978"},
        {.ligne = "979 by default", .touches_bas = 1,
         .fin_objectif = "with control of the header or addition of the header 979 by default", .entete = "979"},
        {.ligne = "required input", .touches_bas = 2,
         .fin_objectif = "with control of the header with required input", .entete = ""},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.ligne);
        essais::choisit_ligne_au_clavier(page->popup_isbn, c.touches_bas);
        ASSERT_EQ(page->popup_isbn->currentText(), QString::fromLatin1(c.ligne));
        EXPECT_TRUE(page->label_objectif->text().endsWith(QString::fromLatin1(c.fin_objectif)))
            << page->label_objectif->text().toStdString();
        EXPECT_EQ(transcription_partage::saisies_courantes().chaine_speciale, QString::fromLatin1(c.entete));
    }
}

// The ISBN, PZN and line-end rows chosen from the keyboard: the page's state is the row's tag and
// every reader gets the row the pop-up shows (the transcriber's special option, the transcription
// parameter, the goal sentence), whatever the coding was when another pop-up was set.
TEST_F(OptionsPage, TaggedRowsReachEveryReaderAsShown)
{
    struct cas {
        const char* nom;
        QComboBox* csp_objectif_options_1D::*popup;
        QString objectif_options::etat_options::*champ;
        int64_t codage;
        int ligne;
        const char* texte;
        QString etiquette;
        const char* speciale;
        const char* parametre;
        const char* objectif;
    };
    const cas table[] = {
        {.nom = "PZN8", .popup = &csp_objectif_options_1D::popup_pzn, .champ = &objectif_options::etat_options::popup_pzn,
         .codage = 19, .ligne = 1, .texte = "PZN8 (from 1/1/2013)", .etiquette = QStringLiteral("8"), .speciale = "8", .parametre = "P19108", .objectif = "Coding PZN8"},
        {.nom = "ISBN required input", .popup = &csp_objectif_options_1D::popup_isbn, .champ = &objectif_options::etat_options::popup_isbn,
         .codage = 20, .ligne = 2, .texte = "required input", .etiquette = QString(), .speciale = "", .parametre = "P2010",
         .objectif = "with control of the header with required input"},
        {.nom = "line ends CR", .popup = &csp_objectif_options_1D::popup_fins_ligne,
         .champ = &objectif_options::etat_options::popup_fins_ligne, .codage = 8, .ligne = 3,
         .texte = "MacOS 9 (ascii 13)", .etiquette = QStringLiteral("\r"), .speciale = "", .parametre = "P0810",
         .objectif = "line endings: MacOS 9 (ascii 13)"},
        {.nom = "ISBN 979", .popup = &csp_objectif_options_1D::popup_isbn, .champ = &objectif_options::etat_options::popup_isbn,
         .codage = 20, .ligne = 1, .texte = "979 by default", .etiquette = QStringLiteral("979"), .speciale = "979", .parametre = "P2010979",
         .objectif = "with control of the header or addition of the header 979 by default"},
        {.nom = "line ends removed", .popup = &csp_objectif_options_1D::popup_fins_ligne,
         .champ = &objectif_options::etat_options::popup_fins_ligne, .codage = 9, .ligne = 1,
         .texte = "to remove", .etiquette = QString(QChar(0)), .speciale = "", .parametre = "P0910", .objectif = "line endings: to remove"},
        {.nom = "PZN7", .popup = &csp_objectif_options_1D::popup_pzn, .champ = &objectif_options::etat_options::popup_pzn,
         .codage = 19, .ligne = 0, .texte = "PZN7 (until 12/31/2012)", .etiquette = QStringLiteral("7"), .speciale = "7", .parametre = "P19107", .objectif = "Coding PZN7"},
    };
    page->show();
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        codage(c.codage);
        QComboBox* p = (*page).*c.popup;
        essais::choisit_ligne_au_clavier(p, c.ligne);
        ASSERT_EQ(p->currentText(), QString::fromLatin1(c.texte));
        // The state is the row's tag, the data the pop-up carries.
        EXPECT_EQ(page->etat().*c.champ, c.etiquette);
        EXPECT_EQ(p->currentData().toString(), c.etiquette);
        EXPECT_EQ(transcription_partage::saisies_courantes().chaine_speciale, QString::fromLatin1(c.speciale));
        EXPECT_EQ(serveur::serveur_parametre_transcription(), QString::fromLatin1(c.parametre));
        EXPECT_TRUE(page->label_objectif->text().contains(QString::fromLatin1(c.objectif)))
            << page->label_objectif->text().toStdString();
    }
}

// The section written for the same operator steps, byte for byte: each pop-up as its row number,
// each box as "True" or "False", in key order. The expected files follow the storage rule (a
// pop-up's row number in decimal), and read back into a new page they select the same rows.
TEST_F(OptionsPage, SettingsFileBytesForTheSameSteps)
{
    struct choix {
        QComboBox* csp_objectif_options_1D::*popup;
        int64_t codage;
        int ligne;
    };
    struct cas {
        const char* nom;
        std::vector<choix> etapes;
        bool decoche_reserves;
        bool coche_controle;   // on Codabar, where the box is shown
        const char* valeurs;   // the section's values, keys in order
    };
    using P = csp_objectif_options_1D;
    const cas table[] = {
        {.nom = "no change", .etapes = {}, .decoche_reserves = false, .coche_controle = false,
         .valeurs = "False True 0 0 0 0 0"},
        {.nom = "every pop-up off its first row",
         .etapes = {{&P::popup_isbn, 20, 2}, {&P::popup_pzn, 19, 1}, {&P::popup_fins_ligne, 8, 4},
                    {&P::popup_start_stop, 14, 1}, {&P::popup_start_stop_codabar, 14, 7}},
         .decoche_reserves = true, .coche_controle = true, .valeurs = "True False 4 2 1 1 7"},
        {.nom = "rows set then set back",
         .etapes = {{&P::popup_fins_ligne, 9, 3}, {&P::popup_isbn, 20, 1}, {&P::popup_fins_ligne, 8, 2},
                    {&P::popup_isbn, 20, 0}},
         .decoche_reserves = false, .coche_controle = false, .valeurs = "False True 2 0 0 0 0"},
    };
    const char* cles[] = {"cb_controle", "cb_reserves", "popup_fins_ligne", "popup_isbn", "popup_pzn",
                          "popup_start_stop", "popup_start_stop_codabar"};
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        page = std::make_unique<csp_objectif_options_1D>();
        page->installe_sources();
        page->show();
        for (const choix& e : c.etapes) {
            codage(e.codage);
            essais::choisit_ligne_au_clavier((*page).*e.popup, e.ligne);
        }
        codage(14);
        if (c.decoche_reserves)
            QTest::mouseClick(page->cb_reserves, Qt::LeftButton, {}, QPoint(6, page->cb_reserves->height() / 2));
        if (c.coche_controle)
            QTest::mouseClick(page->cb_controle, Qt::LeftButton, {}, QPoint(6, page->cb_controle->height() / 2));
        ASSERT_EQ(page->cb_reserves->isChecked(), !c.decoche_reserves);
        ASSERT_EQ(page->cb_controle->isChecked(), c.coche_controle);

        QByteArray attendu = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane>";
        const QList<QByteArray> valeurs = QByteArray(c.valeurs).split(' ');
        ASSERT_EQ(valeurs.size(), qsizetype(std::size(cles)));
        for (std::size_t i = 0; i < std::size(cles); ++i) {
            const QByteArray cle = "objectif_options_" + QByteArray(cles[i]);
            attendu += "<" + cle + ">" + valeurs[qsizetype(i)] + "</" + cle + ">";
        }
        attendu += "</quorvane>";

        preferences::nouveau_dictionnaire();
        page->import_export_parametres(ui::cycle_parametres::etat, ui::sens_parametres::exporte);
        const QString fichier = tmp.filePath(QString::fromLatin1(c.nom) + QStringLiteral(".quorvane"));
        ASSERT_TRUE(preferences::exporte_xml(fichier));
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), attendu);

        // The same file read by a page at its first rows gives the same options.
        csp_objectif_options_1D relue;
        preferences::nouveau_dictionnaire();
        ASSERT_EQ(preferences::importe_xml_depuis_fichier(fichier), 7);
        relue.import_export_parametres(ui::cycle_parametres::etat, ui::sens_parametres::importe);
        EXPECT_TRUE(preferences::dictionnaire_parametres().isEmpty());
        EXPECT_TRUE(relue.etat() == page->etat());
        for (QComboBox* P::*p : {&P::popup_isbn, &P::popup_pzn, &P::popup_fins_ligne, &P::popup_start_stop,
                                 &P::popup_start_stop_codabar})
            EXPECT_EQ((relue.*p)->currentText(), ((*page).*p)->currentText());
    }
}

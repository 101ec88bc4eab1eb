// Menu bars, their captions and shortcuts, the enabling of the menus and the commands.
#include "support.h"

#include "quorvane/core/dialogues.h"
#include "quorvane/server/serveur.h"
#include "quorvane/ui/window/menu_w_main.h"
#include "quorvane/ui/widgets/champs.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <functional>

using namespace ui;

namespace {

// Records the file dialogs asked for and cancels them.
struct dialogues_essai : bibliotheque::dialogues_fichiers {
    QStringList demandes;
    std::optional<QString> ouvrir(const bibliotheque::demande_dialogue& d) override
    {
        demandes << QStringLiteral("ouvrir ") + d.invite;
        return std::nullopt;
    }
    std::optional<QString> enregistrer(const bibliotheque::demande_dialogue& d) override
    {
        demandes << QStringLiteral("enregistrer ") + d.nom_propose;
        return std::nullopt;
    }
    std::optional<QString> choisir_dossier(const bibliotheque::demande_dialogue&) override { return std::nullopt; }
};

QString texte_menu(const menu_modele& m)
{
    QStringList r{nom_item(m.nom) + u'=' + m.caption};
    // A separator is written "-", as the menu shows it: a line.
    for (const item_menu& i : m.items)
        r << nom_item(i.nom) + (i.index >= 0 ? QStringLiteral("(%1)").arg(i.index) : QString()) + u'='
                + (i.genre == item_menu::genre_item::separateur ? QStringLiteral("-") : i.caption)
                + (i.raccourci.isEmpty() ? QString() : u'[' + i.raccourci + u']') + (i.auto_active ? "" : " manual");
    return r.join(QStringLiteral("; "));
}

TEST(MenuModel, MainBarCaptionsAndShortcuts)
{
    const auto& m = modele_menu_w_main();
    ASSERT_EQ(m.size(), 6u);
    const QString e = QString(QChar(0x2026));
    const QStringList attendus = {
        "menu_fichier=&File; menu_transcrire_fichier=Transcribe or enhance an existing file; "
        "menu_creer_fichier=Create a new file with variable data; menu_separation(0)=-; "
        "menu_enregistrer_memo=Save the state of the software as" + e + "; "
        "menu_ouvrir_memo=Restore a saved state of the software" + e + "; menu_separation(1)=-; "
        "menu_quitter=&Quit[Ctrl+Q]",
        "menu_edition=&Edit; EditCut=Cu&t[Ctrl+X] manual; EditCopy=&Copy[Ctrl+C] manual; "
        "EditPaste=&Paste[Ctrl+V] manual; EditClear=&Delete; UntitledMenu0=-; EditSelectAll=Select &All[Ctrl+A] manual",
        "menu_code_barres=Barcode; menu_objectif_codage=Set the coding of the barcodes; "
        "menu_objectif_options=Set the options of transcription; UntitledSeparator2=-; "
        "menu_creer_unit=Create one barcode; UntitledSeparator1=-; menu_transcrire_colonne=Transcribe a column; "
        "menu_transcrire_fichier=Transcribe or enhance an existing file; "
        "menu_creer_fichier=Create a new file with variable data",
        "menu_serveur=Server; menu_serveur_parametrer=Set the server function; "
        "menu_serveur_programmer=Program a client of the server; UntitledSeparator3=-; "
        "menu_serveur_dossiers=Open server folders; menu_serveur_erreurs=Open error history; "
        "menu_serveur_documentation=Open server online documentation; UntitledSeparator4=-; "
        "menu_serveur_executer=Execute an instructions file",
        "menu_gestion=Management; menu_polices_manu=Manually manage barcode fonts; "
        "menu_police_auto=Automatically manage the current font; UntitledSeparator6=-; "
        "menu_version=Check the version of this software",
        "menu_aide=Help; menu_formation=Self learning mode[Ctrl+?]; menu_aide_contextuelle=Contextual help; "
        "menu_documentation=Consult the documentation online; UntitledSeparator=-; menu_apropos=About" + e + "[Ctrl+I]",
    };
    for (size_t i = 0; i < m.size(); ++i)
        EXPECT_EQ(texte_menu(m[i]), attendus[i]);
    const auto& c = modele_menu_copier_windows();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(texte_menu(c[0]), QStringLiteral("menu_edition=&Edit; EditCopy=&Copy[Ctrl+C]"));
}

TEST_F(FenetreTest, WindowShowsTheSixMenus)
{
    QStringList titres;
    for (QAction* a : w().menuBar()->actions())
        titres << a->text();
    EXPECT_EQ(titres, (QStringList{"&File", "&Edit", "Barcode", "Server", "Management", "Help"}));
    EXPECT_EQ(w().item(item_barre::menu_quitter)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(w().item(item_barre::menu_apropos)->menuRole(), QAction::AboutRole);
    EXPECT_EQ(w().item(item_barre::menu_quitter)->menuRole(), QAction::QuitRole);
    ASSERT_NE(w().menu_separation(0), nullptr);
    ASSERT_NE(w().menu_separation(1), nullptr);
    QMenu* fichier = w().menuBar()->findChild<QMenu*>("menu_fichier");
    ASSERT_NE(fichier, nullptr);
    EXPECT_EQ(fichier->actions().indexOf(w().menu_separation(0)), 2);
    EXPECT_EQ(fichier->actions().indexOf(w().menu_separation(1)), 5);
    EXPECT_FALSE(w().item(item_barre::menu_formation)->isChecked());
    EXPECT_FALSE(w().item(item_barre::menu_aide_contextuelle)->isChecked());
}

TEST_F(FenetreTest, MenusFollowTheMenuBarFlag)
{
    // A second window with the same bar (the transcribe-file preview) follows too.
    QWidget apercu;
    QMenuBar* autre = menu_w_main().installe(&apercu);
    w().barre_menus_active = false;
    w().Event_EnableMenuItems();
    for (QMenuBar* b : {w().menuBar(), autre})
        for (QAction* a : b->actions())
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    w().barre_menus_active = true;
    w().Event_EnableMenuItems();
    for (QMenuBar* b : {w().menuBar(), autre})
        for (QAction* a : b->actions())
            EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
}

TEST_F(FenetreTest, EditItemsFollowTheFocusedField)
{
    ouvre_sur(page_creer_un);
    w().Event_EnableMenuItems();
    // Nothing to delete without a focused field or a page that serves Delete.
    for (item_barre n : {item_barre::EditCut, item_barre::EditCopy, item_barre::EditPaste, item_barre::EditClear,
                         item_barre::EditSelectAll})
        EXPECT_FALSE(w().item(n)->isEnabled()) << nom_item(n).toStdString();

    w().show();
    auto* champ = new QLineEdit(sp(2));
    champ->setText("abc");
    champ->show();
    champ->setFocus();
    champ->selectAll();
    w().activateWindow();
    QCoreApplication::processEvents();
    if (QApplication::focusWidget() != champ)
        GTEST_SKIP() << "no focus on this platform";
    w().Event_EnableMenuItems();
    for (item_barre n : {item_barre::EditCut, item_barre::EditCopy, item_barre::EditPaste, item_barre::EditClear,
                         item_barre::EditSelectAll})
        EXPECT_TRUE(w().item(n)->isEnabled()) << nom_item(n).toStdString();
    // Without a selection the field has nothing to cut, copy or delete.
    champ->deselect();
    w().Event_EnableMenuItems();
    for (item_barre n : {item_barre::EditCut, item_barre::EditCopy, item_barre::EditClear})
        EXPECT_FALSE(w().item(n)->isEnabled()) << nom_item(n).toStdString();
    champ->selectAll();
    w().commande(item_barre::EditCut);
    EXPECT_EQ(champ->text(), QString());
}

namespace {

// A create-one page stand-in that serves Copy while its output is selected, as the real page
// does; its selection changes without any focus change.
class page_copie : public page_provisoire {
public:
    using page_provisoire::page_provisoire;
    bool sortie_selectionnee = false;
    int copies = 0;
    bool active_edition(item_edition item) const override { return item == item_edition::copier && sortie_selectionnee; }
    bool commande_edition(item_edition item) override
    {
        if (item != item_edition::copier || !sortie_selectionnee)
            return false;
        ++copies;
        return true;
    }
};

// The window in front with a focused field holding "abc", all selected; false when this
// platform gives no focus.
bool champ_selectionne(QLineEdit*& champ, QWidget* parent)
{
    champ = new QLineEdit(parent);
    champ->setText(QStringLiteral("abc"));
    champ->show();
    ui::w_main::instance().show();
    ui::w_main::instance().activateWindow();
    if (!QTest::qWaitForWindowActive(&ui::w_main::instance()))
        return false;
    champ->setFocus();
    champ->selectAll();
    QCoreApplication::processEvents();
    return QApplication::focusWidget() == champ;
}

// The Edit menu opened with Alt+E (the menu bar then holds the keyboard focus); nullptr when it
// did not open.
QMenu* ouvre_edition_au_clavier()
{
    QTest::keyClick(&ui::w_main::instance(), Qt::Key_E, Qt::AltModifier);
    QMenu* m = nullptr;
    const bool ouvert = QTest::qWaitFor([&] {
        m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return m != nullptr;
    }, 5000);
    return ouvert ? m : nullptr;
}

} // namespace

TEST_F(FenetreTest, EditItemsServeTheFieldAfterTheMenuWasWalkedWithTheKeyboard)
{
    ouvre_sur(page_creer_un);
    QLineEdit* champ = nullptr;
    if (!champ_selectionne(champ, sp(2)))
        GTEST_SKIP() << "no focus on this platform";
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    // Opened with Alt+E and walked with the arrows, then closed.
    QMenu* edition = ouvre_edition_au_clavier();
    ASSERT_NE(edition, nullptr);
    for (item_barre n : {item_barre::EditCut, item_barre::EditCopy, item_barre::EditPaste, item_barre::EditSelectAll})
        EXPECT_TRUE(w().item(n)->isEnabled()) << nom_item(n).toStdString() << " at the first opening";
    QTest::keyClick(edition, Qt::Key_Down);
    QTest::keyClick(edition, Qt::Key_Down);
    QTest::keyClick(edition, Qt::Key_Up);
    QTest::keyClick(edition, Qt::Key_Escape);
    QTest::keyClick(&w(), Qt::Key_Escape);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);

    // Every later opening offers them again; "c" chooses Copy.
    edition = ouvre_edition_au_clavier();
    ASSERT_NE(edition, nullptr);
    for (item_barre n : {item_barre::EditCut, item_barre::EditCopy, item_barre::EditPaste, item_barre::EditSelectAll})
        EXPECT_TRUE(w().item(n)->isEnabled()) << nom_item(n).toStdString() << " at the second opening";
    QTest::keyClick(edition, Qt::Key_C);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
    EXPECT_EQ(champ->text(), QStringLiteral("abc"));
}

namespace {

QString texte_champ(QWidget* f)
{
    if (auto* le = qobject_cast<QLineEdit*>(f))
        return le->text();
    if (auto* pt = qobject_cast<QPlainTextEdit*>(f))
        return pt->toPlainText();
    return qobject_cast<QTextEdit*>(f)->toPlainText();
}

bool selection_champ(QWidget* f)
{
    if (auto* le = qobject_cast<QLineEdit*>(f))
        return le->hasSelectedText();
    if (auto* pt = qobject_cast<QPlainTextEdit*>(f))
        return pt->textCursor().hasSelection();
    return qobject_cast<QTextEdit*>(f)->textCursor().hasSelection();
}

} // namespace

// Each Edit item, chosen from the menu opened with the keyboard, acts on every kind of text field
// as its name says.
TEST_F(FenetreTest, EditItemsActOnEveryKindOfTextField)
{
    ouvre_sur(page_creer_un);
    w().show();
    w().activateWindow();
    if (!QTest::qWaitForWindowActive(&w()))
        GTEST_SKIP() << "no active window on this platform";
    struct genre {
        const char* nom;
        std::function<QWidget*(QWidget*)> cree;
    };
    const genre genres[] = {
        {"line field", [](QWidget* p) -> QWidget* { return new QLineEdit(QStringLiteral("abc"), p); }},
        {"data field", [](QWidget* p) -> QWidget* {
             auto* f = new textfield_saisie(p);
             f->setText(QStringLiteral("abc"));
             return f;
         }},
        {"plain text area", [](QWidget* p) -> QWidget* { return new QPlainTextEdit(QStringLiteral("abc"), p); }},
        {"rich text area", [](QWidget* p) -> QWidget* { return new QTextEdit(QStringLiteral("abc"), p); }},
    };
    // The field holds "abc", wholly selected (Select All starts from no selection); the clipboard
    // holds "before".
    struct cas {
        const char* item;
        Qt::Key lettre;
        const char* texte;
        const char* presse_papiers;
        bool selection;
    };
    const cas items[] = {
        {"Cut", Qt::Key_T, "", "abc", false},
        {"Copy", Qt::Key_C, "abc", "abc", true},
        {"Paste", Qt::Key_P, "before", "before", false},
        {"Delete", Qt::Key_D, "", "before", false},
        {"Select All", Qt::Key_A, "abc", "before", true},
    };
    for (const genre& g : genres) {
        for (const cas& c : items) {
            SCOPED_TRACE(std::string(g.nom) + ", " + c.item);
            QWidget* f = g.cree(sp(2));
            f->show();
            f->setFocus();
            QTRY_VERIFY(QApplication::focusWidget() == f);
            QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
            if (c.lettre == Qt::Key_A)
                QTest::keyClick(f, Qt::Key_End);
            ASSERT_EQ(selection_champ(f), c.lettre != Qt::Key_A);
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            QMenu* edition = ouvre_edition_au_clavier();
            ASSERT_NE(edition, nullptr);
            QTest::keyClick(edition, c.lettre);
            QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
            EXPECT_EQ(texte_champ(f), QString::fromLatin1(c.texte));
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(c.presse_papiers));
            EXPECT_EQ(selection_champ(f), c.selection);
            delete f;
        }
    }
}

TEST_F(FenetreTest, EditItemsOnAReadOnlyFieldOfferCopyAndSelectAllOnly)
{
    ouvre_sur(page_creer_un);
    QLineEdit* champ = nullptr;
    if (!champ_selectionne(champ, sp(2)))
        GTEST_SKIP() << "no focus on this platform";
    champ->setReadOnly(true);
    QMenu* edition = ouvre_edition_au_clavier();
    ASSERT_NE(edition, nullptr);
    for (item_barre n : {item_barre::EditCopy, item_barre::EditSelectAll})
        EXPECT_TRUE(w().item(n)->isEnabled()) << nom_item(n).toStdString();
    for (item_barre n : {item_barre::EditCut, item_barre::EditPaste, item_barre::EditClear})
        EXPECT_FALSE(w().item(n)->isEnabled()) << nom_item(n).toStdString();
    QTest::keyClick(edition, Qt::Key_Escape);
    QTest::keyClick(&w(), Qt::Key_Escape);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
}

// An item that is no command (the Edit menu's separator) is taken by a focused text field, which
// it leaves as it was; without a text field it is nobody's. No action triggers it, so the test
// names it to the window's command entry.
TEST_F(FenetreTest, UnknownEditNameIsTakenByAFocusedFieldOnly)
{
    ouvre_sur(page_creer_un);
    QLineEdit* champ = nullptr;
    if (!champ_selectionne(champ, sp(2)))
        GTEST_SKIP() << "no focus on this platform";
    EXPECT_TRUE(w().commande(item_barre::UntitledMenu0));
    EXPECT_EQ(champ->text(), QStringLiteral("abc"));
    EXPECT_TRUE(champ->hasSelectedText());

    auto* bouton = new QPushButton(QStringLiteral("OK"), sp(2));
    bouton->show();
    bouton->setFocus();
    QTRY_VERIFY(QApplication::focusWidget() == bouton);
    EXPECT_FALSE(w().commande(item_barre::UntitledMenu0));
}

namespace {

// A transcribe-column page stand-in: Copy once the transcription is shown, Paste always, Delete
// once the import is shown, as the real page serves them.
class page_tableau : public page_provisoire {
public:
    using page_provisoire::page_provisoire;
    int stade = 0;   // 0 empty, 3 imported, 6 transcribed
    QList<item_edition> commandes;
    bool active_edition(item_edition item) const override
    {
        return (item == item_edition::copier && stade >= 6) || item == item_edition::coller
               || (item == item_edition::effacer && stade >= 3);
    }
    bool commande_edition(item_edition item) override
    {
        if (!active_edition(item))
            return false;
        commandes << item;
        return true;
    }
};

} // namespace

TEST_F(FenetreTest, EditMenuFollowsTheColumnBoard)
{
    ui::inscrit_page(page_trans_colonne, [](QWidget* parent) { return new page_tableau(page_trans_colonne, parent); });
    ouvre_sur(page_trans_colonne);
    auto* page = dynamic_cast<page_tableau*>(w().page(page_trans_colonne));
    ASSERT_NE(page, nullptr);
    w().show();
    w().activateWindow();
    if (!QTest::qWaitForWindowActive(&w()))
        GTEST_SKIP() << "no active window on this platform";

    // Stage by stage, what the opened Edit menu offers; "d" then chooses Delete.
    struct cas {
        int stade;
        bool copier, supprimer;
    };
    for (const cas& c : {cas{0, false, false}, cas{3, false, true}, cas{6, true, true}}) {
        page->stade = c.stade;
        page->commandes.clear();
        QMenu* edition = ouvre_edition_au_clavier();
        ASSERT_NE(edition, nullptr) << "stage " << c.stade;
        EXPECT_EQ(w().item(item_barre::EditCopy)->isEnabled(), c.copier) << "stage " << c.stade;
        EXPECT_TRUE(w().item(item_barre::EditPaste)->isEnabled()) << "stage " << c.stade;
        EXPECT_EQ(w().item(item_barre::EditClear)->isEnabled(), c.supprimer) << "stage " << c.stade;
        EXPECT_FALSE(w().item(item_barre::EditCut)->isEnabled()) << "stage " << c.stade;
        EXPECT_FALSE(w().item(item_barre::EditSelectAll)->isEnabled()) << "stage " << c.stade;
        QTest::keyClick(edition, Qt::Key_D);
        if (QApplication::activePopupWidget())
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        EXPECT_EQ(page->commandes, c.supprimer ? QList{item_edition::effacer} : QList<item_edition>{}) << "stage " << c.stade;
    }
}

TEST_F(FenetreTest, CtrlCCopiesWhatThePageSelectedWithoutAFocusChange)
{
    ui::inscrit_page(page_creer_un, [](QWidget* parent) { return new page_copie(page_creer_un, parent); });
    ouvre_sur(page_creer_un);
    auto* page = dynamic_cast<page_copie*>(w().page(page_creer_un));
    ASSERT_NE(page, nullptr);
    w().show();
    w().activateWindow();
    if (!QTest::qWaitForWindowActive(&w()))
        GTEST_SKIP() << "no active window on this platform";
    // The page selects its output after a transcription; the focus stays where it was.
    page->sortie_selectionnee = true;
    QTest::keyClick(&w(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(page->copies, 1);
    // Dropped again: Ctrl+C no longer reaches the page.
    page->sortie_selectionnee = false;
    QTest::keyClick(&w(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(page->copies, 1);
}

TEST_F(FenetreTest, CtrlCInASecondaryWindowInFrontReachesThatWindowOnly)
{
    ui::inscrit_page(page_creer_un, [](QWidget* parent) { return new page_copie(page_creer_un, parent); });
    ouvre_sur(page_creer_un);
    auto* page = dynamic_cast<page_copie*>(w().page(page_creer_un));
    ASSERT_NE(page, nullptr);
    page->sortie_selectionnee = true;
    w().show();
    // A tool window over the main window (as the docked output window) with a Copy of its own.
    QWidget outil(&w(), Qt::Tool);
    auto* copier = new QAction(QStringLiteral("&Copy"), &outil);
    copier->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    outil.addAction(copier);
    QSignalSpy copies(copier, &QAction::triggered);
    // The focus in it, on a control that is no text field (as the output canvas).
    auto* dedans = new QWidget(&outil);
    dedans->setFocusPolicy(Qt::StrongFocus);
    dedans->resize(50, 50);
    outil.resize(200, 100);
    outil.show();
    outil.activateWindow();
    if (!QTest::qWaitForWindowActive(&outil))
        GTEST_SKIP() << "no active window on this platform";
    dedans->setFocus();
    QTRY_VERIFY(dedans->hasFocus());
    QTest::keyClick(&outil, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies.count(), 1);
    EXPECT_EQ(page->copies, 0);
    EXPECT_FALSE(w().item(item_barre::EditCopy)->isEnabled());
}

TEST_F(FenetreTest, AltShortcutsInASecondaryWindowInFrontOpenItsOwnMenus)
{
    ouvre_sur(page_creer_un);
    w().show();
    // A tool window over the main window (as the docked output window) with the copy bar.
    QWidget outil(&w(), Qt::Tool);
    QMenuBar* barre = menu_copier_windows().installe(&outil);
    outil.resize(200, 100);
    outil.show();
    outil.activateWindow();
    if (!QTest::qWaitForWindowActive(&outil))
        GTEST_SKIP() << "no active window on this platform";
    QMenu* edition = barre->actions().first()->menu();
    // Both bars have "&Edit": each press opens the one of the window in front.
    for (int fois = 0; fois < 3; ++fois) {
        QTest::keyClick(&outil, Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        EXPECT_EQ(QApplication::activePopupWidget(), edition) << "press " << fois;
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    }
}

// Page commands: each item shows its page.
TEST_F(FenetreTest, PageCommandsShowTheirPages)
{
    struct cas {
        item_barre item;
        int64_t page;
    };
    const cas cas_pages[] = {
        {item_barre::menu_objectif_codage, 0}, {item_barre::menu_objectif_options, 1},
        {item_barre::menu_creer_unit, 2}, {item_barre::menu_transcrire_colonne, 3},
        {item_barre::menu_transcrire_fichier, 4}, {item_barre::menu_creer_fichier, 5},
        {item_barre::menu_serveur_parametrer, 6}, {item_barre::menu_polices_manu, 7},
        {item_barre::menu_police_auto, 8}, {item_barre::menu_version, 11},
        {item_barre::menu_serveur_programmer, 12}, {item_barre::menu_apropos, 14},
    };
    ouvre_sur(page_accueil);
    for (const cas& c : cas_pages) {
        formation.clear();
        w().item(c.item)->trigger();
        EXPECT_EQ(w().contenu_courant, c.page) << nom_item(c.item).toStdString();
        EXPECT_EQ(formation, QStringList{"1"}) << nom_item(c.item).toStdString();
    }
}

TEST_F(FenetreTest, DuplicateItemsRunOneCommand)
{
    ouvre_sur(page_accueil);
    for (item_barre nom : {item_barre::menu_transcrire_fichier, item_barre::menu_creer_fichier}) {
        const QList<QAction*> deux = menu_w_main().items(nom);
        ASSERT_EQ(deux.size(), 2);
        const int64_t attendue = nom == item_barre::menu_creer_fichier ? 5 : 4;
        for (QAction* a : deux) {
            w().montrer(page_accueil, 1);
            a->trigger();
            EXPECT_EQ(w().contenu_courant, attendue);
        }
    }
}

TEST_F(FenetreTest, PageCommandBringsBackAMinimisedWindowFirst)
{
    ouvre_sur(page_accueil);
    QWidget formation_w, details_w;
    w().inscrit_secondaire(sec_formation, &formation_w);
    w().inscrit_secondaire(sec_details, &details_w);
    formation_w.show();
    w().minimise();
    EXPECT_TRUE(w().minimisee);
    EXPECT_FALSE(formation_w.isVisible());
    w().item(item_barre::menu_creer_unit)->trigger();
    EXPECT_FALSE(w().minimisee);
    EXPECT_TRUE(formation_w.isVisible());
    EXPECT_FALSE(details_w.isVisible());
    EXPECT_EQ(w().contenu_courant, page_creer_un);
    // Other commands leave a minimised window alone.
    w().minimise();
    w().item(item_barre::menu_documentation)->trigger();
    EXPECT_TRUE(w().minimisee);
}

TEST_F(FenetreTest, StateCommands)
{
    dialogues_essai d;
    bibliotheque::installe_dialogues(&d);
    ouvre_sur(page_creer_un);
    // Self-learning off: the save dialog at once; a cancel writes nothing.
    w().item(item_barre::menu_enregistrer_memo)->trigger();
    EXPECT_EQ(d.demandes, QStringList{"enregistrer etat.quorvane"});
    EXPECT_EQ(w().contenu_courant, page_creer_un);
    // Self-learning on: the state-memo page, no dialog.
    bool visible = true;
    voisins_fenetre().formation_visible = [&visible] { return visible; };
    w().item(item_barre::menu_enregistrer_memo)->trigger();
    EXPECT_EQ(w().contenu_courant, page_formation_memo);
    EXPECT_EQ(d.demandes.size(), 1);
    // Restoring always opens the dialog, on the page on display.
    w().item(item_barre::menu_ouvrir_memo)->trigger();
    EXPECT_EQ(d.demandes.value(1), QStringLiteral("ouvrir Choose a software state log file!"));
    EXPECT_EQ(w().contenu_courant, page_formation_memo);
    bibliotheque::installe_dialogues(nullptr);
}

TEST_F(FenetreTest, SaveStateWithSelfLearningBehindAMinimisedWindow)
{
    QWidget formation_w;
    w().inscrit_secondaire(sec_formation, &formation_w);
    ouvre_sur(page_creer_un);
    formation_w.show();
    w().minimise();
    w().item(item_barre::menu_enregistrer_memo)->trigger();
    EXPECT_FALSE(w().minimisee);
    EXPECT_TRUE(formation_w.isVisible());
    EXPECT_EQ(w().contenu_courant, page_formation_memo);
}

TEST_F(FenetreTest, ServerAndHelpCommands)
{
    ouvre_sur(page_creer_un);
    serveur::definit_vt_serv_erreurs_liste_comment_montrer(0);
    w().item(item_barre::menu_serveur_erreurs)->trigger();
    QCoreApplication::processEvents();
    // Shown until closed.
    EXPECT_EQ(hote.listes, QList<int64_t>{1});

    int executions = 0;
    voisins_fenetre().executer_fichier_instructions = [&executions] { ++executions; };
    w().item(item_barre::menu_serveur_executer)->trigger();
    EXPECT_EQ(executions, 1);
    EXPECT_EQ(w().contenu_courant, page_creer_un);

    w().item(item_barre::menu_documentation)->trigger();
    w().item(item_barre::menu_serveur_documentation)->trigger();
    ASSERT_EQ(urls.size(), 2);
    EXPECT_TRUE(urls[0].contains("utiliser.html?lg=en")) << urls[0].toStdString();
    EXPECT_TRUE(urls[1].contains("utiliser/serveur.html?lg=en")) << urls[1].toStdString();

    int formation_cmd = 0;
    voisins_fenetre().gere_menu_formation = [&formation_cmd] { ++formation_cmd; };
    w().item(item_barre::menu_formation)->trigger();
    EXPECT_EQ(formation_cmd, 1);
    w().item(item_barre::menu_aide_contextuelle)->trigger();
    EXPECT_TRUE(w().item(item_barre::menu_aide_contextuelle)->isChecked());
    w().item(item_barre::menu_aide_contextuelle)->trigger();
    EXPECT_FALSE(w().item(item_barre::menu_aide_contextuelle)->isChecked());
}

TEST_F(FenetreTest, QuitItemAsksTheApplication)
{
    int demandes = 0;
    voisins_fenetre().quitter_depuis_operateur = [&demandes] { ++demandes; };
    w().item(item_barre::menu_quitter)->trigger();
    EXPECT_EQ(demandes, 1);
}

} // namespace

// A separator is told by its kind: an ordinary item captioned "-" stays an item.
TEST_F(FenetreTest, SeparatorsAreKnownByTheirKindNotTheirCaption)
{
    item_menu tiret;
    tiret.nom = item_barre::menu_creer_unit;
    tiret.caption = QStringLiteral("-");
    item_menu ligne;
    ligne.nom = item_barre::UntitledSeparator;
    ligne.genre = item_menu::genre_item::separateur;
    const std::vector<menu_modele> m{{item_barre::menu_aide, QStringLiteral("Test"), {tiret, ligne}}};
    barre_menus b(m);
    ASSERT_NE(b.item(item_barre::menu_creer_unit), nullptr);
    EXPECT_FALSE(b.item(item_barre::menu_creer_unit)->isSeparator());
    EXPECT_EQ(b.item(item_barre::menu_creer_unit)->text(), QStringLiteral("-"));
    EXPECT_TRUE(b.item(item_barre::UntitledSeparator)->isSeparator());
    barre_menus principale(modele_menu_w_main());
    EXPECT_TRUE(principale.item(item_barre::menu_separation, 1)->isSeparator());
}

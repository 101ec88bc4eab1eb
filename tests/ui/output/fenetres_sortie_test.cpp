// The output windows offscreen, driven through a fake create-one page state: the redraw and
// the font label, selection, canvas presses, copy flash and drag, the barcode-font toggle and
// its lock, the window switch, placement and settings, the self-learning steps.
#include "polices_mesurees.h"
#include "quorvane/core/preferences.h"
#include "quorvane/fonts/polices.h"
#include "quorvane/ui/output/fenetres_sortie.h"
#include "quorvane/ui/output/w_sorties_fonctions.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/voisins.h"
#include "quorvane/ui/window/classe_page.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/menu_w_main.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#ifdef QUORVANE_POLICES_ESSAI
#include "../../fonts/environnement_polices.h"
#endif

using namespace w_sorties_fonctions;
using dessin_code_barres::enum_type_dessin_sortie;

namespace {

// The create-one page as the output windows see it.
class page_factice : public etat_page_creer_un {
public:
    QString chaine, reelle, legende_, police = QStringLiteral("C128Q24C");
    dessin_code_barres::livraison comment = dessin_code_barres::livraison::traitement_texte;
    int64_t codage_ = 8, nominal = 24;
    bool a_legende = false;
    double reel = 24, facteur = 100;
    bool gs1 = false, reserves_ = false, installee = false, active = true;
    QList<int64_t> selections;
    QList<int64_t> copies;
    QList<bool> verrous;
    QList<std::pair<dessin_code_barres::livraison, int64_t>> drags;   // each drag's kind and drawing kind

    QString chaine_cb_a_dessiner() const override { return chaine; }
    QString chaine_reelle() const override { return reelle; }
    QString legende() const override { return legende_; }
    int64_t codage() const override { return codage_; }
    bool reserves() const override { return reserves_; }
    QString nom_police() const override { return police; }
    bool police_courante_installee() const override { return installee; }
    int64_t corps_nominal() const override { return nominal; }
    double corps_reel() const override { return reel; }
    bool famille_gs1_128() const override { return gs1; }
    double facteur_taille() const override { return facteur; }
    bool avec_legende() const override { return a_legende; }
    dessin_code_barres::livraison alimente_comment() const override { return comment; }
    bool interface_active() const override { return active; }
    void definit_interface_active(bool a) override
    {
        active = a;
        verrous << a;
    }
    void definit_longueur_selection_entree(int64_t l) override { selections << l; }
    void remplit_presse_papiers(int64_t type) override { copies << type; }
    void remplit_drag(QMimeData& d, dessin_code_barres::livraison type, int64_t type_dessin) override
    {
        d.setText(chaine);
        drags.append({type, type_dessin});
    }
};

QStringList& actives() { return polices_fonctions::module().t_noms_polices_actives; }

// The widgets need a QApplication, made before any test of this executable runs.
class application_widgets : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char nom[] = "test_ui_output";
        static char* argv[] = {nom, nullptr};
        if (!QCoreApplication::instance())
            new QApplication(argc, argv);
    }
};
[[maybe_unused]] const auto* const environnement = ::testing::AddGlobalTestEnvironment(new application_widgets);

class Sortie : public ::testing::Test {
protected:
    page_factice page;
    ui::alerte_factice alerte;
    QList<ui::alerte_factice::reponse> reponses;   // answers to the dialog, in order (the keyboard once they run out)
    QList<QPair<int64_t, int64_t>> pages_montrees;
    int reactivations = 0;
    QRect cadre_main{100, 80, 640, 430};
    int64_t page_courante = 2;
    QWidget principale;  // a main window on display, which the output windows stand over

    // The main window on display, as in the program: the output windows are shown over it.
    void montre_principale()
    {
        principale.setGeometry(cadre_main);
        principale.show();
        ui::voisinage().w_affichee = [this] { return &principale; };
    }

    void SetUp() override
    {
        polices_mesurees::application();
        polices_fonctions::reinitialise_module();
        ui::detruit_fenetres_sortie();
        installe_etat_page(&page);
        reglages_polices_auto() = {};
        alerte.repondeur = [this](const ui::alerte_factice::question&) {
            return reponses.isEmpty() ? ui::alerte_factice::reponse{.code = ui::alerte_factice::clavier}
                                      : reponses.takeFirst();
        };
        ui::installe_dialogue(&alerte);
        ui::hote().montrer = [this](int64_t p, int64_t o) { pages_montrees.append({p, o}); };
        ui::hote().contenu_courant = [this] { return page_courante; };
        ui::hote().cadre_w_main = [this] { return cadre_main; };
        ui::voisinage().reactive_toutes_fenetres = [this] { ++reactivations; };
        // The broadcast "police" reaches the page, which releases itself and passes it on.
        polices_fonctions::services().maj_depuis_police = [this] {
            page.definit_interface_active(true);
            w_sortie_maj_depuis(ui::genre_maj::police);
        };
        ui::choix_menu_canvas = {};
        ui::execute_drag = [](QDrag&) {};
    }

    void TearDown() override
    {
        ui::installe_dialogue(nullptr);
        installe_etat_page(nullptr);
        ui::hote() = {};
        ui::voisinage() = {};
        polices_fonctions::services_par_defaut();
        ui::choix_menu_canvas = {};
        ui::execute_drag = {};
        ui::detruit_fenetres_sortie();
        polices_fonctions::reinitialise_module();
        ::unsetenv("QUORVANE_FONTS_USER_DIR");
    }

    ui::cl_w_sortie& loc() { return ui::fenetre_sortie_locale(); }
    ui::cl_w_sortie& glo() { return ui::fenetre_sortie_globale(); }
    ui::cl_cc_sortie& panneau(ui::cl_w_sortie& w) { return *w.cc_sortie(); }
    void coche_police(bool b)
    {
        loc().cc_sortie()->cb_police_cb->setChecked(b);
        glo().cc_sortie()->cb_police_cb->setChecked(b);
    }
    static void clic(QWidget* w, Qt::MouseButton b = Qt::LeftButton, QPoint p = QPoint(2, 2))
    {
        QTest::mouseClick(w, b, Qt::NoModifier, p);
    }
};

TEST_F(Sortie, WindowsAreMadeAsLaidOut)
{
    EXPECT_EQ(loc().windowTitle(), QStringLiteral("  Data to print - Quorvane"));
    EXPECT_EQ(glo().windowTitle(), QStringLiteral("  Data to print - Quorvane - floatting"));
    EXPECT_TRUE(glo().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(loc().windowFlags().testFlag(Qt::WindowCloseButtonHint));
    for (ui::cl_w_sortie* w : {&loc(), &glo()}) {
        EXPECT_EQ(w->size(), QSize(350, 430));
        EXPECT_EQ(w->minimumSize(), QSize(64, 64));
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(w->canvas_cb()->isEnabled());
        EXPECT_EQ(w->cc_sortie()->geometry(), QRect(0, 300, 350, 130));
        EXPECT_FALSE(w->cc_sortie()->tf_hauteur->isEnabled());
        EXPECT_TRUE(w->cc_sortie()->tf_hauteur->isReadOnly());
        EXPECT_FALSE(w->cc_sortie()->cb_police_cb->isChecked());
        EXPECT_EQ(w->cc_sortie()->cb_police_cb->objectName(), QStringLiteral("cb_police_cb"));
    }
    EXPECT_FALSE(panneau(loc()).cb_change_w->isChecked());
    EXPECT_TRUE(panneau(glo()).cb_change_w->isChecked());
}

// ---- Redraw ----------------------------------------------------------------------------------

TEST_F(Sortie, RedrawChoosesTheKindFromDataBoxAndActiveFonts)
{
    struct cas {
        const char* nom;
        bool donnees, coche, active, page_dit_installee;
        enum_type_dessin_sortie attendu;
    };
    const cas cas_[] = {
        {"empty data", false, true, true, true, dessin_code_barres::vide},
        {"box unticked", true, false, true, true, dessin_code_barres::texte},
        {"box ticked, font active", true, true, true, true, dessin_code_barres::police_cb},
        {"box ticked, font missing", true, true, false, false, dessin_code_barres::police_absente},
        // The page's flag is stale while an installation runs: the active list decides.
        {"page says installed, font not active yet", true, true, false, true, dessin_code_barres::police_absente},
    };
    for (const cas& c : cas_) {
        SCOPED_TRACE(c.nom);
        page.chaine = c.donnees ? QStringLiteral("ABC") : QString();
        page.installee = c.page_dit_installee;
        actives() = c.active ? QStringList{page.police} : QStringList{};
        coche_police(c.coche);
        w_sortie_dimensionne_dessine_sortie();
        EXPECT_EQ(w_sortie_type_dessin_sortie(), c.attendu);
        const bool rien = c.attendu == dessin_code_barres::vide;
        EXPECT_EQ(loc().canvas_cb()->isEnabled(), !rien);
        EXPECT_EQ(glo().canvas_cb()->isEnabled(), !rien);
        const bool mm = c.attendu == dessin_code_barres::police_cb;
        for (ui::cl_w_sortie* w : {&loc(), &glo()}) {
            EXPECT_EQ(w->cc_sortie()->tf_hauteur->isEnabled(), mm);
            EXPECT_EQ(w->cc_sortie()->tf_largeur->isEnabled(), mm);
            EXPECT_EQ(w->cc_sortie()->tf_hauteur->text().isEmpty(), !mm);
        }
    }
}

TEST_F(Sortie, RedrawFillsTheMillimetreFieldsOfBothWindows)
{
    // ITF-14 table: nominal 96 -> 35.0 x 125.0; EAN-13 at factor 100 with a caption, 106
    // modules of 0.3302 mm -> 35.0; Code 39 at 24 pt on one line -> 8.5 mm high.
    struct cas {
        int64_t codage;
        double reel, facteur;
        bool legende;
        const char *hauteur, *largeur;
    };
    const cas cas_[] = {
        {13, 96, 100, false, "35.0", "125.0"},
        {1, 36, 100, true, "12.7", "35.0"},
        {6, 24, 100, false, "8.5", nullptr},
    };
    actives() = {page.police};
    coche_police(true);
    for (const cas& c : cas_) {
        SCOPED_TRACE(c.codage);
        page.codage_ = c.codage;
        page.reel = c.reel;
        page.facteur = c.facteur;
        page.a_legende = c.legende;
        page.chaine = QStringLiteral("ABC");
        w_sortie_dimensionne_dessine_sortie();
        ASSERT_EQ(w_sortie_type_dessin_sortie(), dessin_code_barres::police_cb);
        EXPECT_EQ(panneau(loc()).tf_hauteur->text(), QString::fromLatin1(c.hauteur));
        EXPECT_EQ(panneau(glo()).tf_hauteur->text(), QString::fromLatin1(c.hauteur));
        if (c.largeur) {
            EXPECT_EQ(panneau(loc()).tf_largeur->text(), QString::fromLatin1(c.largeur));
            EXPECT_EQ(panneau(glo()).tf_largeur->text(), QString::fromLatin1(c.largeur));
        }
    }
}

TEST_F(Sortie, FontLabelTurnsRedOnlyWhileTheTickedFontIsMissing)
{
    QLabel* l = panneau(loc()).label_police;
    QLabel* g = panneau(glo()).label_police;
    coche_police(true);
    w_sortie_adapte_mention_checkbox_police();
    EXPECT_EQ(l->text(), QStringLiteral("     barcode font unavailable!"));
    EXPECT_EQ(g->text(), QStringLiteral("     barcode font unavailable!"));
    EXPECT_EQ(g->palette().color(QPalette::WindowText), QColor(0x8C, 0x07, 0x36));
    w_sortie_adapte_mention_checkbox_police();
    EXPECT_EQ(l->text(), QStringLiteral("     barcode font unavailable!"));
    coche_police(false);
    w_sortie_adapte_mention_checkbox_police();
    EXPECT_EQ(l->text(), QStringLiteral("     display by barcode font"));
    EXPECT_EQ(g->palette().color(QPalette::WindowText), QColor(Qt::black));
    coche_police(true);
    actives() = {page.police};
    w_sortie_adapte_mention_checkbox_police();
    EXPECT_EQ(g->text(), QStringLiteral("     display by barcode font"));
}

// ---- Selection, canvas, copy -----------------------------------------------------------------

TEST_F(Sortie, SelectionClearsTheEntrySelectionAndAClearedOutputIsNoLongerSelected)
{
    page.chaine = QStringLiteral("12345");
    // Selecting before anything was drawn runs the whole redraw.
    w_sortie_selectionner_cb();
    EXPECT_TRUE(w_sortie_cb_bleute());
    EXPECT_EQ(page.selections, QList<int64_t>{0});
    EXPECT_EQ(w_sortie_type_dessin_sortie(), dessin_code_barres::texte);
    w_sortie_deselectionner_cb();
    EXPECT_FALSE(w_sortie_cb_bleute());
    w_sortie_selectionner_cb();
    // The page clears its result: the selection goes with it, and nothing is copied.
    page.chaine.clear();
    w_sortie_dimensionne_dessine_sortie();
    EXPECT_FALSE(w_sortie_cb_bleute());
    w_sortie_copie();
    EXPECT_FALSE(loc().EditCopy_Action());
    EXPECT_TRUE(page.copies.isEmpty());
}

TEST_F(Sortie, BothWindowsCarryTheCopyBarWhoseCopyTakesTheOutput)
{
    for (ui::cl_w_sortie* w : {&loc(), &glo()}) {
        QMenuBar* barre = w->barre_menus();
        ASSERT_NE(barre, nullptr);
        ASSERT_EQ(barre->actions().size(), 1);
        EXPECT_EQ(barre->actions()[0]->text(), QStringLiteral("&Edit"));
        QMenu* edition = barre->actions()[0]->menu();
        ASSERT_NE(edition, nullptr);
        ASSERT_EQ(edition->actions().size(), 1);
        EXPECT_EQ(edition->actions()[0]->text(), QStringLiteral("&Copy"));
        EXPECT_EQ(edition->actions()[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
        EXPECT_TRUE(edition->actions()[0]->isEnabled());
        EXPECT_GT(w->hauteur_barre(), 0);
        EXPECT_EQ(w->canvas_cb()->y(), w->hauteur_barre() + 4);
    }

    page.chaine = QStringLiteral("AB");
    w_sortie_dimensionne_dessine_sortie();
    for (ui::cl_w_sortie* w : {&loc(), &glo()}) {
        page.copies.clear();
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            GTEST_SKIP() << "no active window on this platform";
        // Ctrl+C in the window in front.
        QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(page.copies.size(), 1) << w->objectName().toStdString();
        // Edit > Copy: the menu opened with Alt+E, "c" chooses Copy.
        QTest::keyClick(w, Qt::Key_E, Qt::AltModifier);
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
        QTest::keyClick(menu, Qt::Key_C);
        EXPECT_EQ(page.copies.size(), 2) << w->objectName().toStdString();
        w->hide();
    }
}

TEST_F(Sortie, CanvasPaintsTheHighlightOnlyOverTheDrawnOutput)
{
    page.chaine = QStringLiteral("WWWW");
    w_sortie_dimensionne_dessine_sortie();
    const QImage avant = loc().canvas_cb()->grab().toImage();
    EXPECT_EQ(avant.pixelColor(avant.width() - 2, avant.height() - 2), QColor(0xF1, 0xF1, 0xF1));
    w_sortie_selectionner_cb();
    const QImage apres = loc().canvas_cb()->grab().toImage();
    const QColor surlignage = loc().canvas_cb()->palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(apres.pixelColor(1, 1), surlignage);
    EXPECT_EQ(apres.pixelColor(apres.width() - 2, apres.height() - 2), QColor(0xF1, 0xF1, 0xF1));
}

// The thread that draws the drag picture ahead ends with the windows: left running, it would
// still be drawing while the process ends and Qt's drawing state goes away under it.
TEST_F(Sortie, DestroyedWindowsLeaveNoDrawingThread)
{
    const auto fil_de_dessin = [] {
        const QStringList taches = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return std::any_of(taches.begin(), taches.end(), [](const QString& t) {
            QFile f(QStringLiteral("/proc/self/task/") + t + QStringLiteral("/comm"));
            return f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "dessin_drag";
        });
    };
    page.chaine = QString(2000, u'W');
    w_sortie_dimensionne_dessine_sortie();
    ASSERT_TRUE(fil_de_dessin());
    ui::detruit_fenetres_sortie();
    EXPECT_FALSE(fil_de_dessin());
    // A later output asks for its picture again.
    page.chaine = QStringLiteral("AB");
    w_sortie_dimensionne_dessine_sortie();
    EXPECT_TRUE(fil_de_dessin());
}

// Edit > Copy chosen by the mouse from a window's bar while another window is in front (the
// window manager has not brought the output window forward yet): offered, and it copies at once.
TEST_F(Sortie, EditCopyChosenFromTheBarWhileAnotherWindowIsInFrontCopiesAtOnce)
{
    page.chaine = QStringLiteral("AB");
    w_sortie_dimensionne_dessine_sortie();
    montre_principale();
    // A window with the copy bar and nothing for its Copy to serve: Copy is off while it is in front.
    QWidget sans_copie;
    ui::menu_copier_windows().installe(&sans_copie);
    sans_copie.resize(200, 100);
    struct devant {
        const char* nom;
        QWidget* fenetre;
    };
    const devant rangs[] = {{"the main window in front", &principale},
                            {"a window whose Copy serves nothing in front", &sans_copie}};
    for (ui::cl_w_sortie* w : {&loc(), &glo()})
        for (const devant& d : rangs) {
            SCOPED_TRACE(w->objectName().toStdString() + ", " + d.nom);
            page.copies.clear();
            w->show();
            d.fenetre->show();
            d.fenetre->activateWindow();
            if (!QTest::qWaitForWindowActive(d.fenetre))
                GTEST_SKIP() << "no active window on this platform";
            QMenuBar* barre = w->barre_menus();
            QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier, barre->actionGeometry(barre->actions()[0]).center());
            QMenu* menu = nullptr;
            QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
            EXPECT_EQ(menu, barre->actions()[0]->menu());
            QAction* copier = menu->actions()[0];
            EXPECT_TRUE(copier->isEnabled());
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(copier).center());
            EXPECT_EQ(page.copies.size(), 1);
            // A menu that did not take the click is closed for the next row.
            if (QWidget* ouvert = QApplication::activePopupWidget())
                ouvert->close();
            w->hide();
        }
}

TEST_F(Sortie, CanvasPressOutsideTheOutputIsNotHandledAndADialogSwallowsIt)
{
    page.chaine = QStringLiteral("AB");
    w_sortie_dimensionne_dessine_sortie();
    ui::cl_w_sortie& w = loc();
    w.show();
    // Below and right of the drawn output, inside the canvas.
    const QPoint hors(int(etat().sortie_largeur) + 4, int(etat().sortie_hauteur) + 4);
    ASSERT_TRUE(w.canvas_cb()->rect().contains(hors));
    clic(w.canvas_cb(), Qt::LeftButton, hors);
    EXPECT_FALSE(w_sortie_cb_bleute());
    {
        ui::garde_affichage dialogue_visible;
        clic(w.canvas_cb());
        EXPECT_FALSE(w_sortie_cb_bleute());
    }
    QStringList menus;
    ui::choix_menu_canvas = [&](const QStringList& l, QPoint) {
        menus << l;
        return qsizetype(-1);
    };
    clic(w.canvas_cb(), Qt::RightButton);
    // A dismissed menu copies nothing and leaves the output selected.
    EXPECT_EQ(menus, QStringList{QStringLiteral("&Copy")});
    EXPECT_TRUE(w_sortie_cb_bleute());
    EXPECT_TRUE(page.copies.isEmpty());
}

TEST_F(Sortie, CopyFlashesWithoutANestedLoopAndKeepsALaterDeselection)
{
    page.chaine = QStringLiteral("AB");
    w_sortie_dimensionne_dessine_sortie();
    loc().show();
    ui::choix_menu_canvas = [](const QStringList& l, QPoint) { return l.indexOf(QStringLiteral("&Copy")); };
    clic(loc().canvas_cb(), Qt::RightButton);
    EXPECT_EQ(page.copies, QList<int64_t>{dessin_code_barres::texte});
    EXPECT_TRUE(loc().EditCopy_Action());
    EXPECT_EQ(page.copies.size(), 2);
    // The flash has started and returned at once: unselected now, selected again by its timer.
    EXPECT_FALSE(w_sortie_cb_bleute());
    QTRY_VERIFY(w_sortie_cb_bleute());

    // A deselection during the flash wins over the flash's re-selection.
    const uint64_t avant = ui::canvas_sortie::flashs_termines();
    w_sortie_copie();
    EXPECT_EQ(page.copies.size(), 3);
    w_sortie_deselectionner_cb();
    QTRY_COMPARE(ui::canvas_sortie::flashs_termines(), avant + 1);
    EXPECT_FALSE(w_sortie_cb_bleute());
    // So does new data to print.
    w_sortie_copie();
    page.chaine = QStringLiteral("CD");
    w_sortie_dimensionne_dessine_sortie();
    QTRY_COMPARE(ui::canvas_sortie::flashs_termines(), avant + 2);
    EXPECT_FALSE(w_sortie_cb_bleute());
}

TEST_F(Sortie, LosingTheFocusDropsTheSelectionOnlyWithinTheWindowInUse)
{
    page.chaine = QStringLiteral("AB");
    w_sortie_montrer(2);
    w_sortie_selectionner_cb();
    auto perd = [](QWidget* w, Qt::FocusReason r) {
        QFocusEvent e(QEvent::FocusOut, r);
        QApplication::sendEvent(w, &e);
    };
    // Another window coming forward keeps it: the page's Copy still copies the output.
    perd(loc().canvas_cb(), Qt::ActiveWindowFocusReason);
    EXPECT_TRUE(w_sortie_cb_bleute());
    // The hidden window's canvas is not the one in use.
    perd(glo().canvas_cb(), Qt::TabFocusReason);
    EXPECT_TRUE(w_sortie_cb_bleute());
    perd(loc().canvas_cb(), Qt::TabFocusReason);
    EXPECT_FALSE(w_sortie_cb_bleute());
}

TEST_F(Sortie, DragCarriesThePagesDataAndKeepsThePointUnderTheMouseForKind3)
{
    page.chaine = QStringLiteral("ABCDEF");
    page.comment = dessin_code_barres::livraison::tableur;
    coche_police(true);   // font missing: kind 3
    w_sortie_dimensionne_dessine_sortie();
    ASSERT_EQ(w_sortie_type_dessin_sortie(), dessin_code_barres::police_absente);
    loc().show();
    QPoint point_chaud;
    QString texte;
    ui::execute_drag = [&](QDrag& d) {
        point_chaud = d.hotSpot();
        texte = d.mimeData()->text();
    };
    const QImage image = loc().canvas_cb()->grab().toImage();
    (void)image;
    clic(loc().canvas_cb(), Qt::LeftButton, QPoint(3, 3));
    EXPECT_EQ(texte, QStringLiteral("ABCDEF"));
    ASSERT_EQ(page.drags.size(), 1);
    EXPECT_EQ(page.drags[0], std::pair(dessin_code_barres::livraison::tableur, int64_t(3)));
    EXPECT_TRUE(w_sortie_cb_bleute());
    // Kind 3: the origin follows the mouse, so the hot spot is the press in picture terms.
    EXPECT_GE(point_chaud.x(), 2);
    EXPECT_LE(point_chaud.x(), 3);

    // Kind 2: the picture's corner sits on the canvas's corner, the hot spot is the press itself.
    coche_police(false);
    w_sortie_dimensionne_dessine_sortie();
    clic(loc().canvas_cb(), Qt::LeftButton, QPoint(5, 4));
    EXPECT_EQ(point_chaud, QPoint(5, 4));
}

// ---- Barcode-font toggle -----------------------------------------------------------------------

TEST_F(Sortie, TogglingWithTheFontInstalledFlipsBothBoxesWithoutDialogOrLock)
{
    page.chaine = QStringLiteral("AB");
    actives() = {page.police};
    loc().show();
    clic(panneau(loc()).label_police);
    EXPECT_TRUE(panneau(loc()).cb_police_cb->isChecked());
    EXPECT_TRUE(panneau(glo()).cb_police_cb->isChecked());
    EXPECT_EQ(w_sortie_type_dessin_sortie(), dessin_code_barres::police_cb);
    // A press on the box itself: the method sets it, the framework does not toggle it again.
    clic(panneau(loc()).cb_police_cb, Qt::LeftButton, QPoint(9, 10));
    EXPECT_FALSE(panneau(loc()).cb_police_cb->isChecked());
    EXPECT_FALSE(panneau(glo()).cb_police_cb->isChecked());
    EXPECT_EQ(w_sortie_type_dessin_sortie(), dessin_code_barres::texte);
    EXPECT_TRUE(alerte.questions.isEmpty());
    EXPECT_TRUE(page.verrous.isEmpty());
}

TEST_F(Sortie, InstallDialogRefusesPlacesTheRightsForbidAndCancelKeepsTheBoxTicked)
{
    polices_fonctions::module().droits_polices = 2;
    page.chaine = QStringLiteral("AB");
    // The install menu stands second, after "Cancel"; its rows 0 and 2 are the computer folders.
    reponses = {{.code = 2, .ligne = 0}, {}, {.code = 2, .ligne = 2}, {}, {.code = 1}};
    loc().show();
    clic(panneau(loc()).label_police);
    ASSERT_EQ(alerte.questions.size(), 5);
    const auto& q = alerte.questions[0];
    EXPECT_EQ(q.forme, QStringLiteral("proposition_menu_bouton"));
    EXPECT_EQ(q.items.size(), 7);
    EXPECT_EQ(q.items.value(0), QStringLiteral("Install the font in Quorvane computer folder"));
    EXPECT_EQ(q.items.value(2), QStringLiteral("Install the font in computer folder"));
    EXPECT_EQ(q.choix.value(0), QStringLiteral("Cancel"));
    EXPECT_EQ(q.clef, QStringLiteral("w_sortie_police"));
    EXPECT_TRUE(q.msg.startsWith(QStringLiteral("To display a barcode, you must first install the font:")));
    EXPECT_TRUE(q.msg.contains(QStringLiteral("    C128Q24C")));
    EXPECT_TRUE(q.msg.endsWith(QStringLiteral("\"computer\" folders administration right.")));
    EXPECT_EQ(alerte.questions[1].forme, QStringLiteral("message"));
    EXPECT_TRUE(alerte.questions[1].msg.startsWith(QStringLiteral("Quorvane can only perform")));
    EXPECT_TRUE(alerte.questions[1].msg.endsWith(QStringLiteral("Renew your choice!")));
    EXPECT_TRUE(alerte.questions[3].msg.startsWith(QStringLiteral("Quorvane can only perform")));
    EXPECT_TRUE(panneau(glo()).cb_police_cb->isChecked());
    EXPECT_EQ(panneau(loc()).label_police->text(), QStringLiteral("     barcode font unavailable!"));
    EXPECT_EQ(w_sortie_type_dessin_sortie(), dessin_code_barres::police_absente);
    EXPECT_TRUE(page.verrous.isEmpty());
}

TEST_F(Sortie, InstallDialogPageChoicesUntickTheBoxAndShowThePage)
{
    struct cas {
        const char* choix;
        qsizetype ligne;
        int64_t page;
    };
    for (const cas& c : {cas{"Automatically install the fonts of the \"Data to print\" window", 4, 8},
                         cas{"Install the font \"manually\" by Quorvane", 5, 7}}) {
        SCOPED_TRACE(c.choix);
        pages_montrees.clear();
        coche_police(false);
        reponses = {{.code = 2, .ligne = c.ligne}};
        const qsizetype n = alerte.questions.size();
        clic(panneau(loc()).label_police);
        EXPECT_EQ(alerte.questions.value(n).items.value(c.ligne), QString::fromUtf8(c.choix));
        EXPECT_FALSE(panneau(loc()).cb_police_cb->isChecked());
        EXPECT_FALSE(panneau(glo()).cb_police_cb->isChecked());
        EXPECT_EQ(pages_montrees, (QList<QPair<int64_t, int64_t>>{{c.page, 1}}));
    }
}

TEST_F(Sortie, AFailedInstallationReleasesEveryLockAndSaysWhy)
{
    // The user font folder cannot be made: the installation stops before its end.
    ::setenv("QUORVANE_FONTS_USER_DIR", "/dev/null/polices", 1);
    page.chaine = QStringLiteral("AB");
    reglages_polices_auto().statut_fonctionnement_installer = [] { return polices_fonctions::statut_utilisateur_quorvane; };
    loc().show();
    clic(panneau(loc()).label_police);
    EXPECT_EQ(page.verrous, (QList<bool>{false, true}));
    EXPECT_TRUE(page.active);
    EXPECT_TRUE(panneau(loc()).cb_police_cb->isVisible());
    EXPECT_FALSE(panneau(loc()).pw_police_w_sortie->isVisible());
    EXPECT_TRUE(panneau(loc()).cb_change_w->isEnabled());
    EXPECT_TRUE(panneau(glo()).cb_change_w->isEnabled());
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_TRUE(alerte.questions[0].msg.startsWith(QStringLiteral("An error seems to have occurred while installing a font!")));
    EXPECT_TRUE(alerte.questions[0].msg.contains(QStringLiteral("cannot be written")));

    // The same when nobody passes the broadcast on to the windows.
    polices_fonctions::services().maj_depuis_police = {};
    page.verrous.clear();
    alerte.questions.clear();
    coche_police(false);
    clic(panneau(loc()).label_police);
    EXPECT_EQ(page.verrous, (QList<bool>{false, true}));
    EXPECT_TRUE(panneau(loc()).lien_polices_auto->isEnabled());
    EXPECT_EQ(alerte.questions.size(), 1);
}

TEST_F(Sortie, AFailedUninstallationReleasesEveryLockAndSaysWhy)
{
    // "Active" in the list but no file of ours: nothing can be moved.
    actives() = {page.police};
    page.chaine = QStringLiteral("AB");
    coche_police(true);
    reglages_polices_auto().statut_fonctionnement_desinstaller = [] { return true; };
    loc().show();
    clic(panneau(loc()).label_police);
    EXPECT_FALSE(panneau(loc()).cb_police_cb->isChecked());
    EXPECT_EQ(page.verrous.value(0), false);
    EXPECT_TRUE(page.active);
    EXPECT_TRUE(panneau(loc()).cb_change_w->isEnabled());
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_TRUE(alerte.questions[0].msg.startsWith(QStringLiteral("An error seems to have occurred while uninstalling a font!")));
}

#ifdef QUORVANE_POLICES_ESSAI
// A private font world: folders, fontconfig and a font library of test fonts.
class SortieInstallation : public Sortie {
protected:
    void relie_diffusion()
    {
        polices_fonctions::services().maj_depuis_police = [this] {
            page.definit_interface_active(true);
            w_sortie_maj_depuis(ui::genre_maj::police);
        };
    }
};

TEST_F(SortieInstallation, AFontInstalledFromTheWindowIsDrawnOnceActive)
{
    essai_polices::environnement env;
    ASSERT_TRUE(env.ecrit_bibliotheque({QStringLiteral("C128Q24A")}));
    relie_diffusion();
    page.police = QStringLiteral("C128Q24A");
    page.chaine = QStringLiteral("ABC");
    reglages_polices_auto().statut_fonctionnement_installer = [] { return polices_fonctions::statut_utilisateur; };
    loc().show();
    clic(panneau(loc()).label_police);
    QTRY_VERIFY_WITH_TIMEOUT(polices_fonctions::module().timer_polices_mac == nullptr, 10000);
    EXPECT_EQ(page.verrous.value(0), false);
    EXPECT_TRUE(page.active);
    EXPECT_TRUE(panneau(loc()).cb_change_w->isEnabled());
    EXPECT_EQ(w_sortie_type_dessin_sortie(), dessin_code_barres::police_cb);
    EXPECT_EQ(panneau(loc()).label_police->text(), QStringLiteral("     display by barcode font"));
    EXPECT_TRUE(alerte.questions.isEmpty());
    EXPECT_FALSE(panneau(loc()).tf_largeur->text().isEmpty());
}

TEST_F(SortieInstallation, AFontWrittenWhereFontconfigDoesNotLookIsSaidSo)
{
    essai_polices::environnement env;
    ASSERT_TRUE(env.ecrit_bibliotheque({QStringLiteral("C128Q24A")}));
    // The user font folder lies outside every folder of the fontconfig configuration.
    const QString hors = env.racine + QStringLiteral("/hors_fontconfig");
    ASSERT_TRUE(QDir().mkpath(hors));
    ::setenv("QUORVANE_FONTS_USER_DIR", QFile::encodeName(hors).constData(), 1);
    relie_diffusion();
    page.police = QStringLiteral("C128Q24A");
    page.chaine = QStringLiteral("ABC");
    reglages_polices_auto().statut_fonctionnement_installer = [] { return polices_fonctions::statut_utilisateur; };
    loc().show();
    clic(panneau(loc()).label_police);
    QTRY_VERIFY_WITH_TIMEOUT(polices_fonctions::module().timer_polices_mac == nullptr, 10000);
    ASSERT_TRUE(QFileInfo::exists(hors + QStringLiteral("/C128Q24A.ttf")));
    ASSERT_EQ(alerte.questions.size(), 1);
    const QString& m = alerte.questions[0].msg;
    EXPECT_TRUE(m.startsWith(QStringLiteral("An error seems to have occurred while installing a font!")));
    EXPECT_TRUE(m.contains(QStringLiteral("\"") + hors + QStringLiteral("/C128Q24A.ttf\" was written, but fontconfig "
                                                                           "does not search its folder")))
        << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("unreadable")));
}

TEST_F(SortieInstallation, AnActivationDuringTheRecheckKeepsTheWindowLockedUntilTheEnd)
{
    essai_polices::environnement env;
    ASSERT_TRUE(polices_fonctions::ecrit_bibliotheque(
        env.bibliotheque(), essai_polices::cle_essai,
        {{QStringLiteral("C128Q24C"), QByteArray("not a font at all")}}, nullptr));
    relie_diffusion();
    page.chaine = QStringLiteral("ABC");
    reglages_polices_auto().statut_fonctionnement_installer = [] { return polices_fonctions::statut_utilisateur; };
    loc().show();
    clic(panneau(loc()).label_police);
    ASSERT_NE(polices_fonctions::module().timer_polices_mac, nullptr);
    EXPECT_FALSE(panneau(loc()).cb_change_w->isEnabled());
    // The application comes forward again: "police" while the re-check still runs.
    w_sortie_maj_depuis(ui::genre_maj::police);
    EXPECT_FALSE(panneau(loc()).cb_change_w->isEnabled());
    EXPECT_FALSE(panneau(loc()).pw_police_w_sortie->isHidden());
    // A second press cannot start another operation meanwhile.
    clic(panneau(loc()).label_police);
    EXPECT_TRUE(panneau(loc()).cb_police_cb->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(polices_fonctions::module().timer_polices_mac == nullptr, 10000);
    EXPECT_TRUE(panneau(loc()).cb_change_w->isEnabled());
    EXPECT_TRUE(page.active);
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_TRUE(alerte.questions[0].msg.contains(QStringLiteral("is not active on this computer")));
    EXPECT_EQ(w_sortie_type_dessin_sortie(), dessin_code_barres::police_absente);
}
#endif

TEST_F(Sortie, WhileThePageIsLockedTheSwitchesDoNothing)
{
    page.active = false;
    loc().show();
    clic(panneau(loc()).label_police);
    clic(panneau(loc()).label_change_w);
    EXPECT_FALSE(panneau(loc()).cb_police_cb->isChecked());
    EXPECT_FALSE(w_sortie_flottant_global());
    EXPECT_TRUE(loc().isVisible());
    EXPECT_TRUE(alerte.questions.isEmpty());
}

TEST_F(Sortie, LockDisablesBothWindowsAndShowsTheWheel)
{
    page.chaine = QStringLiteral("AB");
    w_sortie_dimensionne_dessine_sortie();
    w_sortie_interface_active(false, true);
    for (ui::cl_w_sortie* w : {&loc(), &glo()}) {
        EXPECT_TRUE(w->cc_sortie()->cb_police_cb->isHidden());
        EXPECT_FALSE(w->cc_sortie()->pw_police_w_sortie->isHidden());
        EXPECT_FALSE(w->cc_sortie()->cb_change_w->isEnabled());
        EXPECT_FALSE(w->cc_sortie()->lien_polices_manu->isEnabled());
        EXPECT_FALSE(w->canvas_cb()->isEnabled());
    }
    // A redraw during the lock leaves the canvases disabled.
    w_sortie_dimensionne_dessine_sortie();
    EXPECT_FALSE(loc().canvas_cb()->isEnabled());
    w_sortie_maj_depuis(ui::genre_maj::police);
    for (ui::cl_w_sortie* w : {&loc(), &glo()}) {
        EXPECT_FALSE(w->cc_sortie()->cb_police_cb->isHidden());
        EXPECT_TRUE(w->cc_sortie()->pw_police_w_sortie->isHidden());
        EXPECT_TRUE(w->cc_sortie()->cb_change_w->isEnabled());
        EXPECT_TRUE(w->canvas_cb()->isEnabled());
    }
    EXPECT_EQ(panneau(loc()).pw_police_w_sortie->x(), 6);
}

// ---- Switch, placement, settings --------------------------------------------------------------

TEST_F(Sortie, SwitchMovesTheOutputToTheOtherWindowAtTheSameBounds)
{
    montre_principale();
    w_sortie_montrer(2);
    ASSERT_TRUE(loc().isVisible());
    loc().move(150, 120);
    loc().resize(400, 450);
    clic(panneau(loc()).label_change_w);
    EXPECT_TRUE(w_sortie_flottant_global());
    EXPECT_TRUE(glo().isVisible());
    EXPECT_FALSE(loc().isVisible());
    // The two windows share one inside (the frame is the window manager's).
    EXPECT_EQ(glo().geometry(), loc().geometry());
    EXPECT_EQ(glo().size(), QSize(400, 450));
    EXPECT_TRUE(panneau(glo()).cb_change_w->isChecked());
    EXPECT_FALSE(panneau(loc()).cb_change_w->isChecked());
    // Moving the floating window drags the hidden docked one along.
    glo().move(170, 130);
    EXPECT_EQ(loc().geometry(), glo().geometry());
    // A click while a dialog is up changes nothing.
    {
        ui::garde_affichage dialogue_visible;
        clic(panneau(glo()).cb_change_w, Qt::LeftButton, QPoint(9, 10));
        EXPECT_TRUE(w_sortie_flottant_global());
    }
    clic(panneau(glo()).cb_change_w, Qt::LeftButton, QPoint(9, 10));
    EXPECT_FALSE(w_sortie_flottant_global());
    EXPECT_EQ(reactivations, 1);
    EXPECT_TRUE(loc().isVisible());
    EXPECT_FALSE(glo().isVisible());
    EXPECT_TRUE(panneau(glo()).cb_change_w->isChecked());
    EXPECT_TRUE(w_sortie_is_visible());
}

TEST_F(Sortie, FirstShowPlacesTheWindowBesideTheMainWindowOnItsScreen)
{
    montre_principale();
    const QRect dispo = QGuiApplication::primaryScreen()->availableGeometry();
    // Room on the right: 10 pixels right of the main window, tops aligned.
    cadre_main = QRect(dispo.left() + 10, dispo.top() + 40, 300, 430);
    w_sortie_montrer(2);
    EXPECT_EQ(loc().geometry().topLeft(), QPoint(cadre_main.left() + 300 + 10, cadre_main.top()));
    EXPECT_EQ(glo().geometry(), loc().geometry());
    w_sortie_cacher();
    EXPECT_FALSE(loc().isVisible());

    // No room: 10 pixels from the right edge of the available area.
    ui::detruit_fenetres_sortie();
    cadre_main = QRect(dispo.right() - 500, dispo.top() + 40, 400, 430);
    w_sortie_montrer(2);
    EXPECT_EQ(loc().geometry().x(), dispo.left() + dispo.width() - 350 - 10);
}

TEST_F(Sortie, TheAutomaticFontPageShowsTheWindow25PixelsShorter)
{
    montre_principale();
    w_sortie_montrer(8);
    EXPECT_EQ(loc().height(), 405);
    EXPECT_EQ(glo().height(), 405);
    EXPECT_EQ(loc().cc_sortie()->y(), 300);
    // The canvas sits 4 pixels below the copy bar.
    const int b = loc().hauteur_barre();
    EXPECT_EQ(loc().canvas_cb()->height(), 267 - b);
    w_sortie_montrer(2);
    EXPECT_EQ(loc().height(), 430);
    EXPECT_EQ(loc().cc_sortie()->y(), 300);
    EXPECT_EQ(loc().canvas_cb()->geometry(), QRect(4, 4 + b, 342, 292 - b));
    // Resizing keeps the panel on the bottom edge and the canvas's margins.
    loc().resize(500, 600);
    EXPECT_EQ(loc().cc_sortie()->geometry(), QRect(0, 470, 500, 130));
    EXPECT_EQ(loc().canvas_cb()->geometry(), QRect(4, 4 + b, 492, 462 - b));
    EXPECT_EQ(loc().barre_menus()->geometry(), QRect(0, 0, 500, b));
    EXPECT_EQ(glo().size(), QSize(500, 600));
    // Re-centred over the main window.
    w_sortie_recentre();
    EXPECT_EQ(loc().size(), QSize(350, 430));
    EXPECT_EQ(loc().geometry().topLeft(), QPoint(100 + 145, 80 + 0));
}

TEST_F(Sortie, SettingsGoToThePreferenceFileOnly)
{
    preferences::nouveau_dictionnaire();
    w_sortie_montrer(8);
    coche_police(true);
    loc().resize(380, 405);
    w_sortie_import_export_parametres(ui::cycle_parametres::etat, ui::sens_parametres::exporte);
    EXPECT_TRUE(preferences::dictionnaire_parametres().isEmpty());
    w_sortie_import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::exporte);
    const auto& d = preferences::dictionnaire_parametres();
    EXPECT_EQ(d.value(QStringLiteral("w_sortie_w")), QStringLiteral("380"));
    EXPECT_EQ(d.value(QStringLiteral("w_sortie_h")), QStringLiteral("430"));   // the page-2 height
    EXPECT_EQ(d.value(QStringLiteral("w_sortie_cb_police_cb")), QStringLiteral("True"));

    ui::detruit_fenetres_sortie();
    auto dico = d;
    dico[QStringLiteral("w_sortie_f")] = QStringLiteral("True");
    preferences::dictionnaire_parametres() = dico;
    w_sortie_import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::importe);
    EXPECT_TRUE(w_sortie_flottant_global());
    EXPECT_TRUE(panneau(glo()).cb_police_cb->isChecked());
    EXPECT_EQ(loc().size(), QSize(380, 430));
    EXPECT_EQ(glo().size(), QSize(380, 430));

    // Bad sizes and a missing "f" leave the windows as made and the docked window in use.
    for (const char* mauvais : {"0", "-5", "abc"}) {
        SCOPED_TRACE(mauvais);
        ui::detruit_fenetres_sortie();
        preferences::nouveau_dictionnaire();
        preferences::dictionnaire_parametres()[QStringLiteral("w_sortie_w")] = QString::fromLatin1(mauvais);
        preferences::dictionnaire_parametres()[QStringLiteral("w_sortie_h")] = QString::fromLatin1(mauvais);
        w_sortie_import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::importe);
        EXPECT_FALSE(w_sortie_flottant_global());
        EXPECT_EQ(loc().size(), QSize(350, 430));
    }
}

TEST_F(Sortie, APressOnTheDockedWindowShowsTheCreateOnePage)
{
    page_courante = 8;
    w_sortie_montrer(2);
    QTest::mouseClick(&loc(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(pages_montrees, (QList<QPair<int64_t, int64_t>>{{2, 1}}));
    page_courante = 2;
    QTest::mouseClick(&loc(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(pages_montrees.size(), 1);
}

TEST_F(Sortie, LinksShowTheFontPagesAndBringTheProgramForwardFromTheFloatingWindow)
{
    w_sortie_montrer(2);
    QTest::mouseClick(panneau(loc()).lien_polices_auto, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(pages_montrees, (QList<QPair<int64_t, int64_t>>{{8, 1}}));
    EXPECT_EQ(reactivations, 0);
    clic(panneau(loc()).label_change_w);
    QTest::mouseClick(panneau(glo()).lien_polices_manu, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(pages_montrees.last(), (QPair<int64_t, int64_t>{7, 1}));
    EXPECT_EQ(reactivations, 1);
}

// ---- Self-learning steps -------------------------------------------------------------------------

class page_guidee : public ui::classe_page {
public:
    using ui::classe_page::classe_page;
};
class page_creer_un_guidee : public ui::classe_page, public page_factice {
public:
    using ui::classe_page::classe_page;
};

TEST_F(Sortie, EveryStepIsRegisteredForBothWindowsTheLinkOnlyForTheCreateOnePage)
{
    page_guidee auto_;
    w_sortie_ajout_controles_formation(auto_);
    ASSERT_EQ(auto_.controles_formation().size(), 12);
    EXPECT_EQ(auto_.controles_formation()[0], loc().canvas_cb());
    EXPECT_EQ(auto_.controles_formation()[1], glo().canvas_cb());
    EXPECT_EQ(auto_.controles_formation()[11], panneau(glo()).lien_polices_manu);
    EXPECT_TRUE(auto_.messages_formation()[0].endsWith(QChar(0x2026)));
    EXPECT_TRUE(auto_.messages_formation()[2].contains(QStringLiteral("in millimeters , the height")));

    page_creer_un_guidee creer;
    w_sortie_ajout_controles_formation(creer);
    ASSERT_EQ(creer.controles_formation().size(), 14);
    EXPECT_EQ(creer.controles_formation()[12], panneau(loc()).lien_polices_auto);
    EXPECT_EQ(creer.messages_formation()[13].count(u'\n'), 3);

    // The page by its class name, its state kept elsewhere.
    page_guidee nommee;
    w_sortie_ajout_controles_formation(nommee, true);
    EXPECT_EQ(nommee.controles_formation().size(), 14);
}

} // namespace

// The page base's self-learning steps and contextual help, and the self-learning window.
#include "appli.h"
#include "quorvane/core/messages.h"
#include "quorvane/tests/support/clic.h"
#include "quorvane/ui/widgets/w_secondaire.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/window/classe_page.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/w_formation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <set>

namespace {

using ui::marche_formation;

struct cas_marche {
    const char* nom;
    int64_t stade;
    int64_t dernier;
    ui::mouvement_formation s;
    std::set<int64_t> caches;
    int64_t stade_attendu;
    int64_t fleches_attendues;
};

TEST(MarcheFormation, StepWalkOverStepTables)
{
    using enum ui::mouvement_formation;
    const cas_marche cas[] = {
        {"no control: step kept, no arrows", 0, 0, suivant, {}, 0, ui::fleches_aucune},
        {"no control, back to start", 0, 0, debut, {}, 0, ui::fleches_aucune},
        {"forward from the introduction", 0, 3, suivant, {}, 1, ui::fleches_premiere + 1},
        {"back on step 0 stays", 0, 3, precedent, {}, 0, ui::fleches_premiere},
        {"plus on the last visible step stays", 3, 3, suivant, {}, 3, ui::fleches_derniere},
        {"plus on a hidden last step wraps to 0", 3, 3, suivant, {3}, 0, ui::fleches_premiere},
        {"equals on a hidden last step wraps to 0", 3, 3, reste, {3}, 0, ui::fleches_premiere},
        {"forward jumps over a hidden step", 1, 4, suivant, {2}, 3, ui::fleches_milieu},
        {"back jumps over a hidden step toward 0", 3, 4, precedent, {2}, 1, ui::fleches_milieu},
        {"back with every step hidden ends on 0", 4, 4, precedent, {1, 2, 3, 4}, 0, ui::fleches_premiere},
        {"forward with every step hidden ends on 0", 0, 4, suivant, {1, 2, 3, 4}, 0, ui::fleches_premiere},
        {"empty text goes to 0 unchecked", 2, 4, debut, {}, 0, ui::fleches_premiere},
        {"equals keeps a visible step", 2, 4, reste, {}, 2, ui::fleches_milieu},
        {"equals moves off a hidden middle step", 2, 4, reste, {2}, 3, ui::fleches_milieu},
        {"a step out of range restarts from 0", 9, 4, reste, {}, 0, ui::fleches_premiere},
    };
    for (const cas_marche& c : cas) {
        SCOPED_TRACE(c.nom);
        int appels = 0;
        const auto pas = marche_formation(c.stade, c.dernier, c.s, [&](int64_t k) {
            ++appels;
            EXPECT_GE(k, 1);
            EXPECT_LE(k, c.dernier);
            return !c.caches.count(k);
        });
        EXPECT_EQ(pas.stade, c.stade_attendu);
        EXPECT_EQ(pas.fleches, c.fleches_attendues);
        EXPECT_LE(appels, c.dernier + 3);  // bounded walk
    }
}

// A page with three explained controls: a field, a button, and one in a secondary window.
class page_essai : public ui::classe_page {
public:
    QLineEdit* champ = new QLineEdit(this);
    QPushButton* bouton = new QPushButton(QStringLiteral("Go"), this);
    ui::w_secondaire* fenetre = nullptr;
    QLineEdit* champ_fenetre = nullptr;
    explicit page_essai(ui::w_secondaire* f) : fenetre(f)
    {
        champ->setGeometry(20, 20, 100, 20);
        bouton->setGeometry(20, 60, 100, 20);
        if (f)
            champ_fenetre = new QLineEdit(f);
    }

protected:
    void init_formation_page(QString& texte, QString& url) override
    {
        texte = QStringLiteral("Intro");
        url = QStringLiteral("intro.html");
    }
    void init_formation_controles() override
    {
        ajout_controle_formation(champ, QStringLiteral("The field"), QStringLiteral("champ.html"));
        ajout_controle_formation(bouton, QStringLiteral("The button"), QString());
        if (fenetre)
            ajout_controle_formation(champ_fenetre, QStringLiteral("In the window"), QString(), fenetre);
    }
};

class page_vide : public ui::classe_page {
protected:
    void init_formation_page(QString& texte, QString&) override { texte = QStringLiteral("Nothing here"); }
};

class ClassePage : public ::testing::Test {
protected:
    void TearDown() override { ui::hote() = {}; }
};

TEST_F(ClassePage, OpeningStoresStepZeroAndTheRegisteredSteps)
{
    page_essai p(nullptr);
    p.ouvre();
    EXPECT_EQ(p.messages_formation(), (QStringList{"Intro", "The field", "The button"}));
    EXPECT_EQ(p.tableau_urls_savoir_plus(), (QStringList{"intro.html", "champ.html", ""}));
    ASSERT_EQ(p.controles_formation().size(), 3);
    EXPECT_EQ(p.controles_formation()[0], nullptr);
}

TEST_F(ClassePage, StepsPublishMessageUrlAndArrowsAndSkipHiddenControls)
{
    page_essai p(nullptr);
    p.resize(300, 200);
    p.show();
    p.ouvre();
    p.maj_formation(ui::mouvement_formation::reste);
    EXPECT_EQ(ui::formation_publiee().fleches, ui::fleches_premiere);
    EXPECT_EQ(ui::formation_publiee().message, "Intro");
    p.maj_formation(ui::mouvement_formation::suivant);
    EXPECT_EQ(p.stade_formation(), 1);
    EXPECT_EQ(ui::formation_publiee().url_savoir_plus, "champ.html");
    EXPECT_EQ(p.controle_encadre_page(), p.champ);
    p.maj_formation(ui::mouvement_formation::suivant);
    EXPECT_EQ(ui::formation_publiee().fleches, ui::fleches_derniere);
    // The button disappears: "=" wraps to the introduction, no frame left.
    p.bouton->hide();
    p.maj_formation(ui::mouvement_formation::reste);
    EXPECT_EQ(p.stade_formation(), 0);
    EXPECT_EQ(p.controle_encadre_page(), nullptr);
}

TEST_F(ClassePage, FramedControlIsDrawnInEmphasisRed)
{
    page_essai p(nullptr);
    p.resize(300, 200);
    p.show();
    p.ouvre();
    // The frame belongs to the self-learning mode: a step set with the mode off draws none.
    p.maj_formation(ui::mouvement_formation::suivant);
    EXPECT_NE(p.grab().toImage().pixelColor(p.champ->x() - 2, p.champ->y() + 10), QColor(0x8C, 0x07, 0x36));
    ui::w_formation::instance().show();
    const QImage img = p.grab().toImage();
    // The frame runs 4 pixels outside the field's left edge.
    EXPECT_EQ(img.pixelColor(p.champ->x() - 2, p.champ->y() + 10), QColor(0x8C, 0x07, 0x36));
    p.maj_formation(ui::mouvement_formation::debut);
    const QImage sans = p.grab().toImage();
    EXPECT_NE(sans.pixelColor(p.champ->x() - 2, p.champ->y() + 10), QColor(0x8C, 0x07, 0x36));
    ui::w_formation::instance().hide();
}

TEST_F(ClassePage, SecondaryWindowFrameMovesAndIsClearedEvenOnAPageWithoutSteps)
{
    ui::w_secondaire fenetre;
    page_essai p(&fenetre);
    p.resize(300, 200);
    p.show();
    fenetre.show();
    p.ouvre();
    p.maj_formation(ui::mouvement_formation::suivant);
    p.maj_formation(ui::mouvement_formation::suivant);
    p.maj_formation(ui::mouvement_formation::suivant);
    EXPECT_EQ(p.stade_formation(), 3);
    EXPECT_EQ(fenetre.controle_encadre(), p.champ_fenetre);
    EXPECT_EQ(ui::classe_page::memo_w_secondaire(), &fenetre);
    // Another page without explained controls is shown: the window's frame goes.
    page_vide vide;
    vide.ouvre();
    vide.maj_formation(ui::mouvement_formation::reste);
    EXPECT_EQ(fenetre.controle_encadre(), nullptr);
    EXPECT_EQ(ui::classe_page::memo_w_secondaire(), nullptr);
    EXPECT_EQ(ui::formation_publiee().fleches, ui::fleches_aucune);
    EXPECT_EQ(ui::formation_publiee().message, "Nothing here");
}

TEST_F(ClassePage, HidingTheSecondaryWindowStepsBackAndEnds)
{
    ui::w_secondaire fenetre;
    page_essai p(&fenetre);
    p.resize(300, 200);
    p.show();
    fenetre.show();
    p.ouvre();
    ui::hote().maj_formation = [&](ui::mouvement_formation s) { p.maj_formation(s); };
    ui::w_formation::instance();  // installs the hooks the secondary window uses
    for (int i = 0; i < 3; ++i)
        p.maj_formation(ui::mouvement_formation::suivant);
    ASSERT_EQ(fenetre.controle_encadre(), p.champ_fenetre);
    fenetre.cacher();
    EXPECT_FALSE(fenetre.isVisible());
    EXPECT_EQ(fenetre.controle_encadre(), nullptr);
    EXPECT_EQ(p.stade_formation(), 2);
}

TEST_F(ClassePage, ContextualHelpFollowsTheCheckMark)
{
    bool coche = true;
    ui::hote().aide_contextuelle = [&] { return coche; };
    page_essai p(nullptr);
    p.ouvre();
    EXPECT_EQ(p.toolTip(), "Intro");
    EXPECT_EQ(p.bouton->toolTip(), "The button");
    coche = false;
    p.maj_aide_contextuelle();
    EXPECT_TRUE(p.toolTip().isEmpty());
    EXPECT_TRUE(p.champ->toolTip().isEmpty());
}

TEST(PositionWFormation, PlacementTable)
{
    struct cas {
        const char* nom;
        QRect ecran, main;
        QPoint attendu;
    } const table[] = {
        {"room on the left: level with the main window", {0, 0, 1920, 1080}, {400, 100, 640, 430}, {90, 100}},
        {"no room, more room below: drawn toward the main window",
         {0, 0, 1280, 1000}, {100, 50, 640, 430}, {10, 50 + 430 + 26}},
        {"no room, less room below: above, drawn toward it", {0, 0, 1280, 1000}, {100, 520, 640, 430},
         {10, 520 - 22 - 430 - 10}},
        {"no room, less room below, little room above", {0, 0, 1280, 900}, {100, 400, 640, 430}, {10, 26}},
        // Below: 100 + 900 - 500 - 100 = 400 = above; without the area's top, below would lose.
        {"offset available area counts its top", {0, 100, 1280, 900}, {100, 500, 640, 100}, {10, 560}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(ui::position_w_formation(c.ecran, c.main, QSize(300, 430)), c.attendu);
    }
}

class WFormation : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& h = ui::hote();
        h.contenu_courant = [this] { return courant; };
        h.montrer = [this](int64_t p, int64_t o) {
            montres.append({p, o});
            courant = p;
            ui::w_formation::instance().maj(2);
        };
        h.maj_formation = [this](ui::mouvement_formation s) {
            appels.append(s);
            page.maj_formation(s);
        };
        h.maj_depuis = [this](ui::genre_maj g) { diffusions.append(ui::nom_genre_maj(g)); };
        h.coche_menu_formation = [this](bool b) { coche = b; };
        h.transfert_en_cacher_w_formation = [this] { ++transferts; };
        h.case_accueil = [this](bool v) { case_accueil = v; };
        page.resize(300, 200);
        page.show();
        page.ouvre();
    }
    void TearDown() override
    {
        ui::w_formation::instance().cacher();
        ui::hote() = {};
    }
    int64_t courant = 6;
    QList<std::pair<int64_t, int64_t>> montres;
    QList<ui::mouvement_formation> appels;
    QStringList diffusions;
    bool coche = false;
    int transferts = 0;
    bool case_accueil = false;
    page_essai page{nullptr};
};

TEST_F(WFormation, EnteringShowsIntroductionWithSurfTextAndArrows)
{
    auto& w = ui::w_formation::instance();
    w.montrer();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(coche);
    EXPECT_EQ(w.windowTitle(), "Self learning - Quorvane");
    EXPECT_EQ(diffusions, QStringList{"formation"});
    EXPECT_EQ(w.label_message()->text(), QString("Intro\n\nSurf with the arrows below\u00A0!"));
    EXPECT_FALSE(w.label_lien_savoir_plus()->isVisible());
    EXPECT_FALSE(w.bt_moins()->isEnabled());
    EXPECT_TRUE(w.bt_plus()->isEnabled());
    // Page 6: the first row tagged 6 is selected.
    EXPECT_EQ(w.popup_formation()->currentText(), "Transcribe from another software");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The left arrow is disabled on the introduction: a click on it stays there.
    ASSERT_TRUE(essais::clique(w.bt_moins()));
    EXPECT_EQ(page.stade_formation(), 0);
    ASSERT_TRUE(essais::clique(w.bt_plus()));
    EXPECT_EQ(w.label_message()->text(), "The field");
    EXPECT_TRUE(w.label_lien_savoir_plus()->isVisibleTo(&w));
    ASSERT_TRUE(essais::clique(w.bt_plus()));
    EXPECT_FALSE(w.bt_plus()->isEnabled());
    EXPECT_TRUE(w.bt_moins()->isEnabled());
    const QString dernier = w.label_message()->text();
    ASSERT_TRUE(essais::clique(w.bt_plus()));
    EXPECT_EQ(w.label_message()->text(), dernier);
    EXPECT_EQ(page.stade_formation(), 2);
}

TEST_F(WFormation, ChapterPopUpHoldsTheTwentyTwoRowsOfTheChapterList)
{
    // The rows the operator sees: text and tag of each, separators without either.
    const QComboBox* p = ui::w_formation::instance().popup_formation();
    ASSERT_EQ(p->count(), 22);
    QList<int64_t> tags;
    QStringList textes;
    int separateurs = 0;
    for (int i = 0; i < p->count(); ++i) {
        const QVariant tag = p->itemData(i);
        if (!tag.isValid()) {
            ++separateurs;
            EXPECT_TRUE(p->itemText(i).isEmpty()) << "row " << i;
            tags << -1;
            continue;
        }
        tags << tag.toLongLong();
        textes << p->itemText(i);
    }
    EXPECT_EQ(separateurs, 7);
    EXPECT_EQ(tags, (QList<int64_t>{0, 1, -1, 2, 3, 4, 5, -1, 6, 6, 12, -1, 7, 8, -1, 15, -1, 11, -1, -1, -1, -1}));
    EXPECT_EQ(textes, (QStringList{"Set the coding of the barcodes", "Set the options of transcription",
                                   "Create one barcode", "Transcribe a column",
                                   "Transcribe or enhance an existing file", "Create a new file with variable data",
                                   "Transcribe from another software", "Set the server function",
                                   "Program a client of the server", "Manually manage barcode fonts",
                                   "Automatically manage the current font", "Save the state of the software",
                                   "Check the version of this software", "Consult the documentation online",
                                   "Exit self learning mode"}));
}

TEST_F(WFormation, TaskRowsShowTheirPageAndActionRowsDoNot)
{
    auto& w = ui::w_formation::instance();
    w.montrer();
    const int serveur = w.popup_formation()->findText("Set the server function");
    w.choisit_tache(serveur);
    ASSERT_EQ(montres.size(), 1);
    EXPECT_EQ(montres[0], (std::pair<int64_t, int64_t>{6, 2}));
    EXPECT_EQ(w.ligne_choisie(), serveur);  // origin 2 leaves the chosen row
    courant = 13;
    w.maj(1);
    EXPECT_EQ(w.ligne_choisie(), -1);  // the welcome page has no row
    w.choisit_tache(w.popup_formation()->findText("Consult the documentation online"));
    EXPECT_EQ(montres.size(), 1);
    EXPECT_EQ(w.ligne_choisie(), -1);
    w.choisit_tache(w.popup_formation()->findText("Exit self learning mode"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(coche);
    EXPECT_EQ(transferts, 1);
    EXPECT_EQ(appels.last(), ui::mouvement_formation::debut);
}

// The action rows chosen from the keyboard: the documentation shows no page and keeps the
// window; the last row leaves the mode.
TEST_F(WFormation, ActionRowsChosenFromTheKeyboard)
{
    auto& w = ui::w_formation::instance();
    w.montrer();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QStringList urls;
    bibliotheque::installe_ouvreur_url([&urls](const QUrl& u) {
        urls << u.toString();
        return true;
    });
    QComboBox* p = w.popup_formation();
    p->setFocus();
    QTest::keyClicks(p, "Co");   // "C" passes over a page row, "Co" reaches "Consult the documentation online"
    const qsizetype montres_avant = montres.size();
    ASSERT_EQ(urls.size(), 1);
    EXPECT_TRUE(urls[0].contains(u"utiliser.html")) << urls[0].toStdString();
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(p, Qt::Key_End);
    bibliotheque::installe_ouvreur_url({});
    EXPECT_EQ(montres.size(), montres_avant);
    EXPECT_EQ(urls.size(), 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(coche);
    EXPECT_EQ(transferts, 1);
}

TEST_F(WFormation, CloseBoxLeavesTheModeAndKeepsTheWindow)
{
    auto& w = ui::w_formation::instance();
    w.montrer();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(essais::clique(w.bt_plus()));
    EXPECT_EQ(page.stade_formation(), 1);
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(page.stade_formation(), 0);
    EXPECT_TRUE(ui::w_formation::existe());
}

TEST_F(WFormation, StartUpBoxIsMirrored)
{
    auto& w = ui::w_formation::instance();
    w.cb_ne_pas_afficher_au_demarrage()->click();
    EXPECT_TRUE(case_accueil);
    w.definit_ne_pas_afficher(false);
    EXPECT_FALSE(case_accueil);
}

TEST_F(WFormation, PageSwitchWhileHiddenChangesNothing)
{
    auto& w = ui::w_formation::instance();
    w.maj(1);
    EXPECT_TRUE(appels.isEmpty());
}

} // namespace

// Page table, page switching and its leaving rules, placement.
#include "support.h"

#include "quorvane/ui/tabs/CustomTabPanelTabs.h"

using namespace ui;

namespace {

TEST_F(FenetreTest, PageTableMapsEveryPageAndNothingElse)
{
    for (int64_t n : toutes_les_pages) {
        SCOPED_TRACE(n);
        ASSERT_NE(w().page(n), nullptr);
        EXPECT_EQ(sp(n)->numero(), n);
    }
    for (int64_t n : {9, 10, 16, -1})
        EXPECT_EQ(w().page(n), nullptr) << n;
    // During the launch the about page is the page on display.
    EXPECT_EQ(w().contenu_courant, page_apropos);
    EXPECT_EQ(w().page_courante(), w().p_apropos);
    EXPECT_FALSE(w().p_apropos->widget()->isHidden());
}

TEST_F(FenetreTest, RegisteredMakerReplacesTheStandIn)
{
    struct page_vraie : QWidget, interface_page {
        using QWidget::QWidget;
        QWidget* widget() override { return this; }
    };
    page_vraie* faite = nullptr;
    inscrit_page(page_creer_un, [&faite](QWidget* parent) {
        faite = new page_vraie(parent);
        return faite;
    });
    inscrit_page(9, [](QWidget*) -> interface_page* { return nullptr; });  // not a page: ignored
    interface_page* p = w().page(page_creer_un);
    ASSERT_NE(faite, nullptr);
    EXPECT_EQ(p, static_cast<interface_page*>(faite));
    EXPECT_EQ(faite->parentWidget()->parentWidget(), w().p_onglets->pp_onglets());
    EXPECT_NE(sp(page_creer_fichier), nullptr);
}

TEST_F(FenetreTest, SwitchToThePageOnDisplayDoesNothing)
{
    ouvre_sur(page_creer_un);
    formation.clear();
    w().montrer(page_creer_un, 1);
    EXPECT_TRUE(formation.isEmpty());
    EXPECT_TRUE(sp(page_creer_un)->journal.isEmpty());
}

TEST_F(FenetreTest, NumbersOutsideThePageTableAreRefused)
{
    ouvre_sur(page_creer_un);
    for (int64_t n : {9, 10, 16, -1}) {
        w().montrer(n, 1);
        EXPECT_EQ(w().contenu_courant, page_creer_un);
        EXPECT_FALSE(w().p_onglets->isHidden());
    }
    EXPECT_TRUE(sp(page_creer_un)->journal.isEmpty());
}

// Leaving the coding page: validation, "codage" broadcast and the options question.
struct cas_codage {
    const char* nom;
    bool valide;
    bool change;
    bool options;
    int64_t cible;
    const char* reponse;   // the caption of the button pressed; nullptr: the keyboard
    int64_t attendue;
    bool diffuse;
    bool question;
};
constexpr cas_codage cas_codages[] = {
    {"invalid entry keeps page 0", false, true, true, 2, nullptr, 0, false, false},
    {"unchanged coding: no broadcast, no question", true, false, true, 2, nullptr, 2, false, false},
    {"changed, going to options: broadcast only", true, true, true, 1, nullptr, 1, true, false},
    {"changed to a coding without options", true, true, false, 2, nullptr, 2, true, false},
    {"changed, answer Check goes to options", true, true, true, 2, "Check", 1, true, true},
    {"changed, answer Continue", true, true, true, 2, "Continue", 2, true, true},
    {"changed, dialog dismissed", true, true, true, 3, nullptr, 3, true, true},
};

TEST_F(FenetreTest, LeavingTheCodingPage)
{
    for (const cas_codage& c : cas_codages) {
        SCOPED_TRACE(c.nom);
        TearDown();
        SetUp();
        reponse_alerte = c.reponse ? ui::alerte_factice::clic(QString::fromUtf8(c.reponse)) : ui::alerte_factice::reponse{};
        ouvre_sur(page_objectif_codage);
        sp(0)->saisie_valide = c.valide;
        sp(1)->a_des_options = c.options;
        if (c.change)
            transcription_partage::numero_codage_appli = 7;
        formation.clear();
        w().montrer(c.cible, 1);
        EXPECT_EQ(w().contenu_courant, c.attendue);
        EXPECT_EQ(sp(1)->journal.contains(QStringLiteral("maj_depuis codage")), c.diffuse);
        EXPECT_EQ(w().memo_numero_quorvane, c.diffuse ? 7 : 1);
        ASSERT_EQ(questions().size(), c.question ? 1 : 0);
        if (c.question) {
            EXPECT_EQ(questions()[0], QStringLiteral("You have changed the coding without checking the options of "
                                                   "the transcription!\r\rWould you continue or check these "
                                                   "options?|Continue,Check|clef_codage"));
        }
        if (c.attendue == page_objectif_codage) {
            EXPECT_EQ(formation, QStringList{QStringLiteral("1")});
        } else {
            EXPECT_EQ(w().contenu_onglet_precedent, page_objectif_codage);
            EXPECT_EQ(formation, QStringList{QStringLiteral("1")});
        }
    }
}

TEST_F(FenetreTest, CreateOnePageMayNotBeLeftWhileItsFontLoads)
{
    ouvre_sur(page_creer_un);
    sp(2)->active = false;
    w().montrer(page_trans_colonne, 1);
    EXPECT_EQ(w().contenu_courant, page_creer_un);
    EXPECT_TRUE(sp(2)->journal.isEmpty());
    sp(2)->active = true;
    w().montrer(page_trans_colonne, 1);
    EXPECT_EQ(w().contenu_courant, page_trans_colonne);
}

// What leaving a page puts away, and whether the tab container stays.
struct cas_depart {
    int64_t de;
    int64_t vers;
    const char* journal_quitte;   // the left page's calls
    bool onglets_visibles_apres;
};
constexpr cas_depart cas_departs[] = {
    {2, 8, "cacher w_detail", true},
    {8, 2, "", true},
    {2, 3, "cacher tout", true},
    {2, 13, "cacher tout", false},
    {8, 3, "cacher", true},
    {1, 0, "cacher", true},
    {1, 12, "cacher", false},
    {5, 14, "", false},
};

TEST_F(FenetreTest, LeavingAPagePutsAwayWhatItShows)
{
    for (const cas_depart& c : cas_departs) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(c.de).arg(c.vers).toStdString());
        TearDown();
        SetUp();
        ouvre_sur(c.de);
        w().montrer(c.vers, 1);
        EXPECT_EQ(w().contenu_courant, c.vers);
        EXPECT_EQ(sp(c.de)->journal.join(u','), QString::fromLatin1(c.journal_quitte));
        EXPECT_EQ(!w().p_onglets->isHidden(), c.onglets_visibles_apres);
        // Exactly one page is on display.
        int visibles = 0;
        for (int64_t n : {12, 13, 14, 15})
            visibles += !w().page(n)->widget()->isHidden();
        EXPECT_EQ(visibles + (w().p_onglets->isHidden() ? 0 : 1), 1);
    }
}

TEST_F(FenetreTest, PagesOutsideTheTabsAreNeverTheTabToComeBackTo)
{
    ouvre_sur(page_trans_fichier);
    w().montrer(page_accueil, 1);
    w().montrer(page_serveur_programmer, 1);
    w().montrer(page_formation_memo, 1);
    EXPECT_EQ(w().contenu_onglet_precedent, page_trans_fichier);
}

TEST_F(FenetreTest, FirstSwitchAfterTheSplashHidesTheAboutPage)
{
    w().maj_depuis(ui::genre_maj::init);
    ASSERT_EQ(w().contenu_courant, page_apropos);
    EXPECT_EQ(w().p_apropos->widget()->cursor().shape(), Qt::PointingHandCursor);
    bool stade = false;
    w().accueil_stade_initial = [&stade] { stade = true; };
    w().montrer(page_accueil, 0);
    EXPECT_TRUE(w().p_apropos->widget()->isHidden());
    EXPECT_EQ(w().p_apropos->widget()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(w().p_accueil->widget()->isHidden());
    EXPECT_TRUE(stade);
    // Origin 0 is passed on as it is (the self-learning window ignores it).
    EXPECT_EQ(formation, QStringList{QStringLiteral("0")});
}

TEST_F(FenetreTest, SwitchingIsNotReentrant)
{
    ouvre_sur(page_objectif_codage);
    transcription_partage::numero_codage_appli = 5;
    // A page that asks for another page while the switch broadcasts the new coding.
    sp(3)->sur_maj_depuis = [](genre_maj) { w().montrer(page_creer_fichier, 1); };
    w().montrer(page_trans_colonne, 1);
    EXPECT_EQ(w().contenu_courant, page_trans_colonne);
    const cp_onglets& o = *w().p_onglets;
    EXPECT_EQ(o.tableau_contenus_courants.indexOf(o.tableau_contenus_courants.value(o.bt_onglets()->value())),
              o.bt_onglets()->value());
    EXPECT_EQ(o.tableau_contenus_courants.value(o.bt_onglets()->value()), page_trans_colonne);
    EXPECT_FALSE(o.tableau_contenus_courants.contains(page_creer_fichier));
}

TEST(Placement, MatchesTheWorkedVectors)
{
    struct cas {
        int L, W, left;
        bool sous_barre;
    };
    // From the placement's worked cases: self-learning 300, output 350, main 640 (N = 1330).
    for (const cas& c : {cas{0, 1440, 375, false}, cas{0, 1280, 270, true}, cas{0, 1000, 10, true},
                         cas{1920, 1440, 1920 + 375, false}, cas{1920, 1000, 1930, true}}) {
        const w_main::placement p = w_main::calcule_placement(c.L, c.W, 640, 300, 350);
        EXPECT_EQ(p.left, c.left) << c.L << " " << c.W;
        EXPECT_EQ(p.top_sous_barre, c.sous_barre) << c.W;
    }
}

TEST_F(FenetreTest, WindowIsFixedSizeTitledAndGreyBehindItsPages)
{
    EXPECT_EQ(w().windowTitle(), QStringLiteral("Quorvane"));
    EXPECT_EQ(w().centralWidget()->size(), QSize(640, 430));
    EXPECT_EQ(w().minimumSize(), w().maximumSize());
    EXPECT_FALSE(w().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w().palette().color(QPalette::Window), QColor(0xF1, 0xF1, 0xF1));
}

} // namespace

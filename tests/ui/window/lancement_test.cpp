// The all-functions launch, the quit confirmation, the page buttons and the chapter list.
#include "support.h"

#include "quorvane/ui/tabs/CustomTabPanelTabs.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QPushButton>

using namespace ui;

namespace {

class LancementTest : public FenetreTest {
protected:
    int64_t maintenant = 1000;
    void SetUp() override
    {
        FenetreTest::SetUp();
        horloge_ticks = [this] { return maintenant; };
    }
    void TearDown() override
    {
        lancement_termine_toutes_fonctions();
        horloge_ticks = [] { return int64_t(0); };
        FenetreTest::TearDown();
    }
    QString fichier_preferences() const { return tmp.path() + "/donnees/Quorvane/Quorvane_6_0.prefs"; }
    void ecrit_preferences(const QByteArray& corps)
    {
        QDir().mkpath(tmp.path() + "/donnees/Quorvane");
        QFile f(fichier_preferences());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane>" + corps + "</quorvane>");
    }
};

TEST(Ticks, ConvertToTimerPeriods)
{
    EXPECT_EQ(ticks_vers_ms(90), 1500);
    EXPECT_EQ(ticks_vers_ms(1), 16);
    EXPECT_EQ(ticks_vers_ms(0), 0);
}

TEST_F(LancementTest, FirstStartOpensOnTheWelcomePageAfterTheSplash)
{
    lancement_toutes_fonctions_en_tempo_apropos(hote, 0, QString());
    EXPECT_TRUE(lancement_en_attente());
    EXPECT_EQ(hote.stade_lancement(), 3);
    EXPECT_EQ(w().contenu_courant, page_apropos);
    EXPECT_TRUE(w().isVisible());
    EXPECT_TRUE(w().acceptDrops());
    EXPECT_TRUE(sp(0)->journal.contains("maj_depuis init"));
    EXPECT_EQ(w().p_onglets->tableau_contenus_courants, (QList<int64_t>{0, 1, 2}));
    // The splash click ends it at once, and only once.
    lancement_termine_toutes_fonctions();
    EXPECT_EQ(hote.stade_lancement(), 4);
    EXPECT_EQ(w().contenu_courant, page_accueil);
    EXPECT_EQ(formation, QStringList{"0"});
    lancement_termine_toutes_fonctions();
    EXPECT_EQ(formation, QStringList{"0"});
}

TEST_F(LancementTest, SplashTimerEndsTheLaunch)
{
    lancement_toutes_fonctions_en_tempo_apropos(hote, 0, QString());
    ASSERT_TRUE(lancement_en_attente());
    QDeadlineTimer limite(20000);
    while (lancement_en_attente() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_FALSE(lancement_en_attente());
    EXPECT_EQ(w().contenu_courant, page_accueil);
}

TEST_F(LancementTest, SlowLaunchEndsAtOnce)
{
    voisins_du_lancement().verifie_version_web = [this](bool, const std::function<void(bool)>& fini) {
        maintenant += 90;
        fini(false);
    };
    lancement_toutes_fonctions_en_tempo_apropos(hote, 0, QString());
    EXPECT_FALSE(lancement_en_attente());
    EXPECT_EQ(hote.stade_lancement(), 4);
    EXPECT_EQ(w().contenu_courant, page_accueil);
}

TEST_F(LancementTest, PreferencesChooseTheFirstPage)
{
    struct cas {
        bool sans_accueil;
        int64_t demande;
        int64_t attendue;
    };
    for (const cas& c : {cas{true, 0, 5}, cas{false, 0, 13}, cas{true, 6, 6}}) {
        TearDown();
        SetUp();
        ecrit_preferences("<main_contenu>5</main_contenu><onglets_contenu>2,5</onglets_contenu>");
        voisins_du_lancement().ne_pas_afficher_au_demarrage = [&c] { return c.sans_accueil; };
        lancement_toutes_fonctions_en_tempo_apropos(hote, c.demande, QString());
        EXPECT_TRUE(sp(0)->journal.contains("maj_depuis pref"));
        lancement_termine_toutes_fonctions();
        EXPECT_EQ(w().contenu_courant, c.attendue);
        EXPECT_EQ(w().p_onglets->tableau_contenus_courants.contains(5), true);
    }
}

TEST_F(LancementTest, WithoutPreferencesTheWelcomePageWinsOverTheCallersPage)
{
    lancement_toutes_fonctions_en_tempo_apropos(hote, 6, QString());
    lancement_termine_toutes_fonctions();
    EXPECT_EQ(w().contenu_courant, page_accueil);
}

TEST_F(LancementTest, NewerVersionIsAnnounced)
{
    voisins_du_lancement().verifie_version_web = [](bool, const std::function<void(bool)>& fini) { fini(true); };
    lancement_toutes_fonctions_en_tempo_apropos(hote, 0, QString());
    lancement_termine_toutes_fonctions();
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_EQ(alerte.questions[0].forme, QStringLiteral("message"));
    EXPECT_EQ(alerte.questions[0].msg, QStringLiteral("Take care, this software is not runnig in its last version!\r\rFor "
                                                      "more information, go to the \"Version\" panel!"));
    EXPECT_TRUE(alerte.questions[0].clef.isEmpty());
    EXPECT_EQ(w().contenu_courant, page_accueil);
    EXPECT_EQ(w().contenu_onglet_precedent, page_version);
}

TEST_F(LancementTest, NewerVersionOpensTheVersionPageOnAnotherStart)
{
    ecrit_preferences("<main_contenu>3</main_contenu>");
    voisins_du_lancement().ne_pas_afficher_au_demarrage = [] { return true; };
    voisins_du_lancement().verifie_version_web = [](bool, const std::function<void(bool)>& fini) { fini(true); };
    lancement_toutes_fonctions_en_tempo_apropos(hote, 0, QString());
    lancement_termine_toutes_fonctions();
    EXPECT_TRUE(alerte.questions.isEmpty());
    EXPECT_EQ(w().contenu_courant, page_version);
}

TEST_F(LancementTest, LaunchGoesOnFromTheUpdateChecksAnswer)
{
    // The check answers later: the splash waits for it, then for the rest of its time.
    std::function<void(bool)> reponse;
    QList<bool> sur_version;
    voisins_du_lancement().verifie_version_web = [&](bool ouvre_sur_version, std::function<void(bool)> fini) {
        sur_version << ouvre_sur_version;
        reponse = std::move(fini);
    };
    lancement_toutes_fonctions_en_tempo_apropos(hote, 0, QString());
    ASSERT_TRUE(reponse);
    EXPECT_EQ(sur_version, QList<bool>{false});
    EXPECT_TRUE(lancement_en_attente());
    EXPECT_EQ(hote.stade_lancement(), 3);
    // The answer comes after the splash time: the launch ends at once, announcing the version.
    maintenant += 90;
    reponse(true);
    EXPECT_FALSE(lancement_en_attente());
    EXPECT_EQ(w().contenu_courant, page_accueil);
    EXPECT_EQ(alerte.questions.size(), 1);
    // A second answer changes nothing.
    reponse(true);
    EXPECT_EQ(alerte.questions.size(), 1);
}

TEST_F(LancementTest, SplashClickDuringTheCheckEndsTheLaunchAtItsAnswer)
{
    std::function<void(bool)> reponse;
    voisins_du_lancement().verifie_version_web = [&](bool, std::function<void(bool)> fini) { reponse = std::move(fini); };
    lancement_toutes_fonctions_en_tempo_apropos(hote, 0, QString());
    // The click only cancels the splash's wait: nothing is shown before the answer.
    lancement_termine_toutes_fonctions();
    EXPECT_TRUE(lancement_en_attente());
    EXPECT_EQ(hote.stade_lancement(), 3);
    EXPECT_EQ(w().contenu_courant, page_apropos);
    // The answer ends the launch at once, well within the splash time, and is announced.
    reponse(true);
    EXPECT_FALSE(lancement_en_attente());
    EXPECT_EQ(hote.stade_lancement(), 4);
    EXPECT_EQ(w().contenu_courant, page_accueil);
    EXPECT_EQ(w().contenu_onglet_precedent, page_version);
    EXPECT_EQ(alerte.questions.size(), 1);
    EXPECT_EQ(formation, QStringList{"0"});
    // Nothing ends twice.
    lancement_termine_toutes_fonctions();
    reponse(false);
    EXPECT_EQ(formation, QStringList{"0"});
    EXPECT_EQ(alerte.questions.size(), 1);
}

// A page the operator asks for before the launch has ended is the first page, and stays: the
// launch's own start page never replaces it, and a newer version is announced over it.
TEST_F(LancementTest, PageChosenBeforeTheLaunchEndsStays)
{
    struct cas {
        const char* nom;
        bool clic_splash;       // the splash is clicked first
        bool reponse_avant;     // the check answers before the choice (else after it)
        bool prevenir;          // its answer: a newer version
        item_barre menu;        // the operator's choice
        int64_t page;
        qsizetype annonces;     // update notices shown in all
    };
    for (const cas& c : {
             cas{"client page after the click, newer version later", true, false, true, item_barre::menu_serveur_programmer,
                 page_serveur_programmer, 1},
             cas{"version page after the click, newer version later", true, false, true, item_barre::menu_version,
                 page_version, 0},
             cas{"client page over the splash, newer version later", false, false, true,
                 item_barre::menu_serveur_programmer, page_serveur_programmer, 1},
             cas{"client page over the splash, the version page due first", false, true, true,
                 item_barre::menu_serveur_programmer, page_serveur_programmer, 1},
             cas{"version page over the splash, the version page due first", false, true, true, item_barre::menu_version,
                 page_version, 0},
             cas{"client page over the splash, nothing to announce", false, true, false,
                 item_barre::menu_serveur_programmer, page_serveur_programmer, 0},
         }) {
        SCOPED_TRACE(c.nom);
        TearDown();
        SetUp();
        // The last tab page is the start page: a newer version opens the version page instead.
        ecrit_preferences("<main_contenu>3</main_contenu>");
        voisins_du_lancement().ne_pas_afficher_au_demarrage = [] { return true; };
        std::function<void(bool)> reponse;
        voisins_du_lancement().verifie_version_web = [&](bool, std::function<void(bool)> fini) { reponse = std::move(fini); };
        lancement_toutes_fonctions_en_tempo_apropos(hote, 0, QString());
        ASSERT_TRUE(reponse);
        if (c.reponse_avant) {
            reponse(c.prevenir);
            ASSERT_TRUE(lancement_en_attente());
        }
        if (c.clic_splash)
            lancement_termine_toutes_fonctions();
        w().item(c.menu)->trigger();
        EXPECT_FALSE(lancement_en_attente());
        EXPECT_EQ(hote.stade_lancement(), 4);
        EXPECT_EQ(w().contenu_courant, c.page);
        if (!c.reponse_avant)
            reponse(c.prevenir);
        EXPECT_EQ(w().contenu_courant, c.page);
        EXPECT_EQ(alerte.questions.size(), c.annonces);
        // The end of the splash time changes nothing.
        lancement_termine_toutes_fonctions();
        EXPECT_EQ(w().contenu_courant, c.page);
    }
}

TEST_F(LancementTest, CheckIsToldWhenTheLaunchOpensOnTheVersionPage)
{
    ecrit_preferences("<main_contenu>11</main_contenu><onglets_contenu>0,11</onglets_contenu>");
    voisins_du_lancement().ne_pas_afficher_au_demarrage = [] { return true; };
    QList<bool> sur_version;
    voisins_du_lancement().verifie_version_web = [&](bool ouvre_sur_version, std::function<void(bool)> fini) {
        sur_version << ouvre_sur_version;
        fini(false);
    };
    lancement_toutes_fonctions_en_tempo_apropos(hote, 0, QString());
    EXPECT_EQ(sur_version, QList<bool>{true});
    lancement_termine_toutes_fonctions();
    EXPECT_EQ(w().contenu_courant, page_version);
}

TEST_F(LancementTest, KeptFileIsRunOnceTheFirstPageIsShown)
{
    const QString f = ecrit("faux.quorvane", "nothing of ours");
    lancement_toutes_fonctions_en_tempo_apropos(hote, 0, f);
    EXPECT_TRUE(hote.erreurs_simples.isEmpty());
    lancement_termine_toutes_fonctions();
    QCoreApplication::processEvents();
    EXPECT_EQ(hote.erreurs_simples.size(), 1);
}

TEST_F(LancementTest, QuitAsksTheFilePagesThenSavesThePreferences)
{
    installe_participants_reglages();
    ouvre_sur(page_objectif_codage);
    sp(4)->accepte_quitter = false;
    EXPECT_FALSE(accepte_quitter());
    EXPECT_EQ(sp(5)->journal, QStringList{"quitter"});
    EXPECT_EQ(sp(4)->journal, QStringList{"quitter"});
    EXPECT_TRUE(sp(3)->journal.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fichier_preferences()));

    sp(4)->accepte_quitter = true;
    EXPECT_TRUE(accepte_quitter());
    EXPECT_TRUE(sp(0)->journal.contains("teste_valide_saisie quiet"));
    EXPECT_TRUE(QFileInfo::exists(fichier_preferences()));
}

TEST_F(LancementTest, QuitWithAltAndControlAsksWhatToDoWithThePreferences)
{
    installe_participants_reglages();
    ouvre_sur(page_creer_un);
    voisins_du_lancement().alt_et_control = [] { return true; };
    reponse_alerte = ui::alerte_factice::clic("Unchange");
    EXPECT_TRUE(accepte_quitter());
    EXPECT_EQ(questions(), QStringList{"Saving the state of the software|Unchange,Save,Destroy|"});
    EXPECT_FALSE(QFileInfo::exists(fichier_preferences()));
    reponse_alerte = ui::alerte_factice::clic("Save");
    EXPECT_TRUE(accepte_quitter());
    EXPECT_TRUE(QFileInfo::exists(fichier_preferences()));
    // Return and Enter press the default button, Escape answers nothing: either way the saved
    // preferences stay as they are.
    for (const auto& [touche, reponse] : {std::pair{"Return", ui::alerte_factice::reponse{.code = 1}},
                                          std::pair{"Escape", ui::alerte_factice::reponse{}}}) {
        SCOPED_TRACE(touche);
        reponse_alerte = reponse;
        EXPECT_TRUE(accepte_quitter());
        EXPECT_TRUE(QFileInfo::exists(fichier_preferences()));
    }
    reponse_alerte = ui::alerte_factice::clic("Destroy");
    EXPECT_TRUE(accepte_quitter());
    EXPECT_FALSE(QFileInfo::exists(fichier_preferences()));
}

TEST_F(LancementTest, ReactivationMakesTheMainWindowTheOneOnDisplay)
{
    hote.definit_lancement_reel(serveur::lancement_toutes_fonctions);
    w().minimisee = true;
    reactive_toutes_fenetres(hote);
    EXPECT_FALSE(w().minimisee);
    EXPECT_EQ(fenetre_affichee(), &w());
    QWidget seul;
    voisins_du_lancement().w_serveur_seul = [&seul] { return &seul; };
    hote.definit_lancement_reel(serveur::lancement_serveur_seul);
    reactive_toutes_fenetres(hote);
    EXPECT_EQ(fenetre_affichee(), &seul);
}

TEST_F(LancementTest, HelpButtonMenu)
{
    ouvre_sur(page_creer_un);
    for (int64_t n : pages_onglets) {
        const int attendu = (n == 2 || n == 8) ? 4 : 3;
        EXPECT_EQ(lignes_bouton_aide(w().page(n)).size(), attendu) << n;
    }
    w().item(item_barre::menu_aide_contextuelle)->setChecked(true);
    const auto lignes = lignes_bouton_aide(w().page(2));
    EXPECT_EQ(lignes[0].texte, QStringLiteral("Self learning mode"));
    EXPECT_FALSE(lignes[0].cochee);
    EXPECT_EQ(lignes[1].texte, QStringLiteral("Contextual help"));
    EXPECT_TRUE(lignes[1].cochee);
    EXPECT_EQ(lignes[3].texte, QStringLiteral("Refocus the \"Information to print\" window"));

    QPushButton bouton(sp(2));
    QString choix = "Consult the documentation online";
    choix_menu_contextuel = [&choix](const QList<ligne_contextuelle>& l, QPoint) {
        for (qsizetype i = 0; i < l.size(); ++i)
            if (l[i].texte == choix)
                return i;
        return qsizetype(-1);
    };
    gere_bouton_aide(&bouton, w().page(2));
    w().montrer(page_serveur_parametrer, 1);
    gere_bouton_aide(&bouton, w().page(6));
    ASSERT_EQ(urls.size(), 2);
    EXPECT_TRUE(urls[0].contains("utiliser.html"));
    EXPECT_TRUE(urls[1].contains("utiliser/serveur.html"));
    choix = "Contextual help";
    gere_bouton_aide(&bouton, w().page(6));
    EXPECT_FALSE(w().item(item_barre::menu_aide_contextuelle)->isChecked());
    choix = "";
    gere_bouton_aide(&bouton, w().page(6));
    EXPECT_FALSE(w().item(item_barre::menu_aide_contextuelle)->isChecked());
    choix_menu_contextuel = nullptr;
    const QChar e(0x2026);
    EXPECT_EQ(lignes_bouton_enregistrer_restaurer(),
              (QStringList{QStringLiteral("Save the state of the software as") + e,
                           QStringLiteral("Restore a saved state of the software") + e}));
}

TEST_F(LancementTest, ContextualHelpLivesInThePreferenceFileOnly)
{
    int rafraichi = 0;
    voisins_fenetre().maj_aide_contextuelle = [&rafraichi] { ++rafraichi; };
    preferences::nouveau_dictionnaire();
    preferences::dictionnaire_parametres()["globale_aide"] = "True";
    import_export_specifiques(ui::cycle_parametres::init, ui::sens_parametres::importe);
    EXPECT_TRUE(w().item(item_barre::menu_aide_contextuelle)->isChecked());
    EXPECT_EQ(rafraichi, 1);
    preferences::nouveau_dictionnaire();
    import_export_specifiques(ui::cycle_parametres::init, ui::sens_parametres::importe);
    EXPECT_FALSE(w().item(item_barre::menu_aide_contextuelle)->isChecked());
    preferences::nouveau_dictionnaire();
    import_export_specifiques(ui::cycle_parametres::etat, ui::sens_parametres::exporte);
    EXPECT_TRUE(preferences::dictionnaire_parametres().isEmpty());
    import_export_specifiques(ui::cycle_parametres::init, ui::sens_parametres::exporte);
    EXPECT_EQ(preferences::dictionnaire_parametres().value("globale_aide"), QStringLiteral("False"));
}

TEST(Chapitres, TwentyTwoRowsWithTheirPages)
{
    QStringList lignes;
    QList<int64_t> tags;
    int separateurs = 0;
    int64_t dernier = -2;
    w_formation_initialise(
        [&](int64_t& n, const QString& t, int64_t tag, action_chapitre) {
            ++n;
            dernier = n;
            lignes << t;
            tags << tag;
        },
        [&](int64_t& n) {
            ++n;
            dernier = n;
            ++separateurs;
            tags << -1;
        });
    EXPECT_EQ(dernier, 21);
    EXPECT_EQ(separateurs, 7);
    EXPECT_EQ(lignes.size(), 15);
    EXPECT_EQ(tags, (QList<int64_t>{0, 1, -1, 2, 3, 4, 5, -1, 6, 6, 12, -1, 7, 8, -1, 15, -1, 11, -1, -1, -1, -1}));
    EXPECT_EQ(lignes.value(6), QStringLiteral("Transcribe from another software"));
    EXPECT_EQ(lignes.value(14), QStringLiteral("Exit self learning mode"));
}

} // namespace

// Change broadcast and settings cascade.
#include "support.h"

#include "quorvane/ui/tabs/CustomTabPanelTabs.h"

#include <stdexcept>

using namespace ui;

namespace {

class DiffusionTest : public FenetreTest {
protected:
    QStringList ordre;
    void ecoute()
    {
        for (int64_t n : toutes_les_pages) {
            sp(n)->sur_maj_depuis = [this, n](genre_maj g) { ordre << QString::number(n) + u':' + nom_genre_maj(g); };
            sp(n)->sur_import_export = [this, n](cycle_parametres q, sens_parametres s) {
                ordre << QStringLiteral("%1:%2 %3").arg(QString::number(n), mot(q), mot(s));
            };
        }
    }
};

TEST_F(DiffusionTest, EachKindReachesItsPagesInOrder)
{
    struct cas {
        genre_maj genre;
        QList<int> pages;
    };
    const cas cas_genres[] = {
        {genre_maj::init, {13, 0, 1, 2, 8, 3, 4, 5, 7, 12}},
        {genre_maj::pref, {13, 0, 1, 2, 8, 3, 4, 5, 7, 12}},
        {genre_maj::etat, {13, 0, 1, 2, 3, 4, 5, 12}},
        {genre_maj::codage, {13, 1, 2, 3, 4, 5, 12}},
        {genre_maj::options, {2, 3, 4, 5, 12}},
        {genre_maj::police, {2, 7, 12}},
        {genre_maj::formation, {2, 12}},
        {genre_maj::quit, {8}},
        // A page's own refresh is heard by no tab page.
        {genre_maj::page, {12}},
    };
    ecoute();
    for (const cas& c : cas_genres) {
        ordre.clear();
        w().maj_depuis(c.genre);
        QStringList attendu;
        for (int n : c.pages)
            attendu << QString::number(n) + u':' + nom_genre_maj(c.genre);
        EXPECT_EQ(ordre, attendu) << nom_genre_maj(c.genre).toStdString();
    }
}

TEST_F(DiffusionTest, CodingMemoIsUpdatedBeforeAnyPageRuns)
{
    int64_t vu = -1;
    sp(13)->sur_maj_depuis = [&vu](genre_maj) { vu = w().memo_numero_quorvane; };
    transcription_partage::numero_codage_appli = 12;
    w().maj_depuis(ui::genre_maj::codage);
    EXPECT_EQ(vu, 12);
    transcription_partage::numero_codage_appli = 3;
    w().maj_depuis(ui::genre_maj::options);
    EXPECT_EQ(w().memo_numero_quorvane, 12);
}

TEST_F(DiffusionTest, StartBroadcastReopensThePreviousTabs)
{
    struct cas {
        QList<int64_t> stockes;
        QStringList legendes;
        int selection;
    };
    const cas cas_onglets[] = {
        {{}, {"Set coding", "Set options", "Create barcode"}, 2},
        {{5, 1}, {"Set options", "Create file"}, 0},
        {{9, 10, 12}, {}, -1},
        {{11, 3, 3}, {"Transcribe column", "Version"}, 0},
    };
    for (const cas& c : cas_onglets) {
        TearDown();
        SetUp();
        w().p_onglets->tableau_contenus_session_precedante = c.stockes;
        w().maj_depuis(ui::genre_maj::pref);
        QStringList legendes;
        for (int i = 0; i < w().p_onglets->bt_onglets()->tabCount(); ++i)
            legendes << w().p_onglets->bt_onglets()->caption(i);
        EXPECT_EQ(legendes, c.legendes);
        EXPECT_EQ(w().p_onglets->bt_onglets()->value(), c.selection);
        // Reopening shows no page: the splash stays until the launch ends.
        EXPECT_EQ(w().contenu_courant, page_apropos);
        for (int64_t n : pages_onglets)
            EXPECT_FALSE(sp(n)->journal.contains("montrer")) << n;
    }
}

TEST_F(DiffusionTest, ImportReadsTheMainKeys)
{
    struct cas {
        QMap<QString, QString> cles;
        int64_t codage;
        int64_t contenu;
    };
    const cas cas_imports[] = {
        {{{"main_numero_kestrum_appli", "7"}}, 7, 0},
        {{{"main_numero_kestrum_appli", "7"}, {"main_numero_codage", "9"}}, 7, 0},
        {{{"main_numero_codage", "0"}}, 1, 0},
        {{{"main_numero_codage", "24"}, {"main_contenu", "5"}}, 1, 5},
        {{{"main_numero_codage", "23"}, {"main_contenu", "11"}}, 23, 11},
        {{{"main_contenu", "9"}}, 4, 0},
        {{{"main_contenu", "12"}}, 4, 0},
        {{{"main_contenu", "-1"}}, 4, 0},
    };
    for (const cas& c : cas_imports) {
        transcription_partage::numero_codage_appli = 4;
        w().contenu_onglet_precedent = 3;
        preferences::nouveau_dictionnaire();
        for (auto it = c.cles.begin(); it != c.cles.end(); ++it)
            preferences::dictionnaire_parametres()[it.key()] = it.value();
        w().import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::importe);
        EXPECT_EQ(transcription_partage::numero_codage_appli.load(), c.codage) << c.cles.firstKey().toStdString();
        EXPECT_EQ(w().contenu_onglet_precedent, c.cles.contains("main_contenu") ? c.contenu : 3);
    }
}

TEST_F(DiffusionTest, ExportWritesTheLastTabPageAndTheOpenTabs)
{
    ouvre_sur(page_trans_colonne);
    w().montrer(page_accueil, 1);
    transcription_partage::numero_codage_appli = 6;
    preferences::nouveau_dictionnaire();
    w().import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::exporte);
    const auto& d = preferences::dictionnaire_parametres();
    EXPECT_EQ(d.value("main_contenu"), QStringLiteral("3"));
    EXPECT_EQ(d.value("main_numero_codage"), QStringLiteral("6"));
    EXPECT_EQ(d.value("onglets_contenu"), QStringLiteral("0,1,2,3"));

    // A state file carries neither the page nor the tabs.
    preferences::nouveau_dictionnaire();
    w().import_export_parametres(ui::cycle_parametres::etat, ui::sens_parametres::exporte);
    EXPECT_FALSE(preferences::dictionnaire_parametres().contains("main_contenu"));
    EXPECT_FALSE(preferences::dictionnaire_parametres().contains("onglets_contenu"));
    EXPECT_EQ(preferences::dictionnaire_parametres().value("main_numero_codage"), QStringLiteral("6"));

    preferences::dictionnaire_parametres()["main_contenu"] = "5";
    w().import_export_parametres(ui::cycle_parametres::etat, ui::sens_parametres::importe);
    EXPECT_EQ(w().contenu_onglet_precedent, 3);
    EXPECT_EQ(w().p_onglets->tableau_contenus_courants, (QList<int64_t>{0, 1, 2, 3}));
}

TEST_F(DiffusionTest, CascadeReachesThePagesInOrder)
{
    ecoute();
    w().import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::importe);
    EXPECT_EQ(ordre, (QStringList{"13:init import", "1:init import", "2:init import", "3:init import",
                                  "4:init import", "5:init import", "7:init import", "8:init import",
                                  "11:init import"}));
}

TEST_F(DiffusionTest, OneFailingPageDoesNotDropTheOthersSettings)
{
    ecoute();
    sp(13)->sur_import_export = [](cycle_parametres, sens_parametres) { throw std::runtime_error("welcome"); };
    sp(2)->sur_import_export = [](cycle_parametres, sens_parametres) { throw std::runtime_error("create one"); };
    ouvre_sur(page_trans_colonne);
    ordre.clear();
    preferences::nouveau_dictionnaire();
    w().import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::exporte);
    EXPECT_EQ(ordre, (QStringList{"1:init export", "3:init export", "4:init export", "5:init export",
                                  "7:init export", "8:init export", "11:init export"}));
    EXPECT_EQ(preferences::dictionnaire_parametres().value("onglets_contenu"), QStringLiteral("0,1,2,3"));
    EXPECT_EQ(preferences::dictionnaire_parametres().value("main_contenu"), QStringLiteral("3"));
}

TEST_F(DiffusionTest, PreferenceFileRoundTripThroughTheCascade)
{
    installe_participants_reglages();
    ouvre_sur(page_creer_fichier);
    transcription_partage::numero_codage_appli = 14;
    w().item(item_barre::menu_aide_contextuelle)->setChecked(true);
    ASSERT_TRUE(preferences::exporte_preferences());
    ui::w_main::detruit();

    transcription_partage::numero_codage_appli = 1;
    w().item(item_barre::menu_aide_contextuelle)->setChecked(false);
    ASSERT_TRUE(preferences::importe_preferences());
    EXPECT_EQ(transcription_partage::numero_codage_appli.load(), 14);
    EXPECT_EQ(w().contenu_onglet_precedent, page_creer_fichier);
    EXPECT_EQ(w().p_onglets->tableau_contenus_session_precedante, (QList<int64_t>{0, 1, 2, 5}));
    EXPECT_TRUE(w().item(item_barre::menu_aide_contextuelle)->isChecked());
}

} // namespace

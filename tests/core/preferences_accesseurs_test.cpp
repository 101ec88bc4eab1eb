#include "locale_aide.h"
#include "quorvane/core/preferences.h"

#include <gtest/gtest.h>

using namespace preferences;

namespace {

struct Accesseurs : ::testing::Test {
    void SetUp() override
    {
        nouveau_dictionnaire();
        nb_preferences_fi_etat_exportees = 0;
    }
    static void pose(const QString& cle, const QString& v) { dictionnaire_parametres().insert(cle, v); }
    static bool present(const QString& cle) { return dictionnaire_parametres().contains(cle); }
};

// A resolution pop-up as a list of rows; the last is "Other...".
struct popup_essai : liste_resolution {
    QStringList lignes;
    int choisie = -1;
    QString nom() const override { return QStringLiteral("popup_resolution"); }
    int nombre_lignes() const override { return static_cast<int>(lignes.size()); }
    QString texte_ligne(int i) const override { return lignes.at(i); }
    int ligne_choisie() const override { return choisie; }
    void choisit(int i) override { choisie = i; }
    void vide() override { lignes.clear(); choisie = -1; }
    void ajoute(const QStringList& l) override { lignes += l; }
    void insere(int p, const QString& l) override { lignes.insert(p, l); }
    void ajoute_item_autre() override { lignes << QStringLiteral("Other..."); }
};

} // namespace

TEST_F(Accesseurs, IntegerImportIsLenientTruncatedAndCounted)
{
    struct Cas { const char* texte; int64_t attendu; };
    const Cas cas[] = {{"12.9", 12}, {"-3.7", -3}, {"abc", 0}, {"", 0}, {"1e30", INT64_MAX}, {"-1e300", INT64_MIN}};
    int64_t compte = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        pose(QStringLiteral("main_numero_codage"), QString::fromUtf8(c.texte));
        int64_t v = 99;
        parametre_integer(v, sens_parametres::importe, QStringLiteral("main"), QStringLiteral("numero_codage"));
        EXPECT_EQ(v, c.attendu);
        EXPECT_EQ(nb_preferences_fi_etat_exportees, ++compte);
        EXPECT_FALSE(present(QStringLiteral("main_numero_codage")));
    }
    int64_t v = 5;
    parametre_integer(v, sens_parametres::importe, QStringLiteral("main"), QStringLiteral("numero_codage"));
    EXPECT_EQ(v, 5);  // missing key: unchanged, not counted
    EXPECT_EQ(nb_preferences_fi_etat_exportees, compte);
    v = -42;
    parametre_integer(v, sens_parametres::exporte, QStringLiteral("main"), QStringLiteral("numero_codage"));
    EXPECT_EQ(dictionnaire_parametres(), dictionnaire({{QStringLiteral("main_numero_codage"), QStringLiteral("-42")}}));
}

TEST_F(Accesseurs, BooleansAndCheckBoxes)
{
    bool b = true;
    parametre_boolean(b, sens_parametres::importe, QStringLiteral("globale"), QStringLiteral("aide"), false);
    EXPECT_FALSE(b);  // missing: the default
    EXPECT_EQ(nb_preferences_fi_etat_exportees, 0);
    parametre_boolean(b, sens_parametres::exporte, QStringLiteral("globale"), QStringLiteral("aide"), false);
    EXPECT_EQ(dictionnaire_parametres().value(QStringLiteral("globale_aide")), QStringLiteral("False"));
    pose(QStringLiteral("globale_aide"), QStringLiteral("True"));
    parametre_boolean(b, sens_parametres::importe, QStringLiteral("globale"), QStringLiteral("aide"), false);
    EXPECT_TRUE(b);
    pose(QStringLiteral("globale_aide"), QStringLiteral("yes"));
    parametre_boolean(b, sens_parametres::importe, QStringLiteral("globale"), QStringLiteral("aide"), false);
    EXPECT_TRUE(b);  // another text leaves the value (counted)
    EXPECT_EQ(nb_preferences_fi_etat_exportees, 2);

    bool cochee = false;
    pose(QStringLiteral("objectif_options_cb_reserves"), QStringLiteral("True"));
    EXPECT_TRUE(parametre_case(QStringLiteral("cb_reserves"), cochee, sens_parametres::importe, QStringLiteral("objectif_options")));
    EXPECT_TRUE(cochee);
    EXPECT_THROW(parametre_case(QString(), cochee, sens_parametres::importe, QStringLiteral("x")), objet_absent);
}

TEST_F(Accesseurs, DoublesRoundTripWithAPointUnderAnyLocale)
{
    locale_temporaire l(QLocale(QLocale::French, QLocale::France));
    for (double x : {0.1, -2.5, 1e-300, 123456789.123, 1e21, 0.0}) {
        SCOPED_TRACE(x);
        parametre_double(x, sens_parametres::exporte, QStringLiteral("unique"), QStringLiteral("largeur"));
        EXPECT_FALSE(dictionnaire_parametres().value(QStringLiteral("unique_largeur")).contains(QLatin1Char(',')));
        double y = 7;
        parametre_double(y, sens_parametres::importe, QStringLiteral("unique"), QStringLiteral("largeur"));
        EXPECT_EQ(y, x);
    }
}

TEST_F(Accesseurs, IntegerLists)
{
    struct Cas { const char* texte; QList<int64_t> attendu; };
    const Cas cas[] = {{"3,0,12", {3, 0, 12}}, {"1,,2", {1, 0, 2}}, {"", {}}, {"x", {0}}, {"4,", {4, 0}}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        pose(QStringLiteral("onglets_contenu"), QString::fromUtf8(c.texte));
        QList<int64_t> v{9, 9, 9, 9, 9};
        parametre_tableau_integer(v, sens_parametres::importe, QStringLiteral("onglets"), QStringLiteral("contenu"));
        // As vectors: Qt's own == on two empty lists trips the sanitizer.
        EXPECT_EQ(std::vector<int64_t>(v.begin(), v.end()), std::vector<int64_t>(c.attendu.begin(), c.attendu.end()));
    }
    QList<int64_t> v{3, -1, 12};
    parametre_tableau_integer(v, sens_parametres::exporte, QStringLiteral("onglets"), QStringLiteral("contenu"));
    EXPECT_EQ(dictionnaire_parametres().value(QStringLiteral("onglets_contenu")), QStringLiteral("3,-1,12"));
    v.clear();
    parametre_tableau_integer(v, sens_parametres::exporte, QStringLiteral("onglets"), QStringLiteral("contenu"));
    EXPECT_EQ(dictionnaire_parametres().value(QStringLiteral("onglets_contenu")), QString());
}

TEST_F(Accesseurs, PopUpIndexAppliedOnlyWithinRows)
{
    struct Cas { const char* texte; int64_t attendu; bool compte; };
    const Cas cas[] = {{"2", 2, true}, {"3", 1, false}, {"-1", 1, false}, {"x", 0, true}, {"1e40", 1, false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        nb_preferences_fi_etat_exportees = 0;
        pose(QStringLiteral("objectif_options_popup_isbn"), QString::fromUtf8(c.texte));
        int64_t index = 1;
        EXPECT_EQ(parametre_index_popup(QStringLiteral("popup_isbn"), 3, index, sens_parametres::importe,
                                        QStringLiteral("objectif_options")), c.compte);
        EXPECT_EQ(index, c.attendu);
        EXPECT_EQ(nb_preferences_fi_etat_exportees, c.compte ? 1 : 0);
        EXPECT_FALSE(present(QStringLiteral("objectif_options_popup_isbn")));
    }
}

TEST_F(Accesseurs, TextFieldsAndAreas)
{
    struct Cas { const char* texte; filtre_texte filtre; bool zone; const char* attendu; };
    const Cas cas[] = {
        {"12a3\r\n4", filtre_texte::chiffres, false, "1234"}, {"abc", filtre_texte::chiffres, false, ""},
        {"ab\r\ncd", filtre_texte::aucun, false, "abcd"},          {"ab\r\ncd\nef", filtre_texte::aucun, true, "ab\rcd\ref"},
        {"ab\rcd", filtre_texte::aucun, true, "ab\rcd"},           {"\n\n", filtre_texte::aucun, true, "\r\r"},
        {"9\r8", filtre_texte::chiffres, true, "98"},         {"", filtre_texte::aucun, true, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        pose(QStringLiteral("creer_fichier_tf_x"), QString::fromUtf8(c.texte));
        QString t = QStringLiteral("avant");
        EXPECT_TRUE(parametre_texte(QStringLiteral("tf_x"), t, sens_parametres::importe, QStringLiteral("creer_fichier"), c.filtre, c.zone));
        EXPECT_EQ(t.toStdString(), c.attendu);
    }
    QString t = QStringLiteral("a\r\nb");
    parametre_texte(QStringLiteral("tf_x"), t, sens_parametres::exporte, QStringLiteral("creer_fichier"), filtre_texte::aucun, true);
    EXPECT_EQ(dictionnaire_parametres().value(QStringLiteral("creer_fichier_tf_x")), QStringLiteral("a\r\nb"));
}

TEST_F(Accesseurs, RenamingKeepsFilesOfEarlierVersions)
{
    pose(QStringLiteral("main_numero_kestrum_appli"), QStringLiteral("7"));
    pose(QStringLiteral("main_numero_codage"), QStringLiteral("3"));
    parametre_renomme(QStringLiteral("main"), QStringLiteral("numero_kestrum_appli"), QStringLiteral("main"),
                      QStringLiteral("numero_codage"));
    EXPECT_EQ(dictionnaire_parametres(), dictionnaire({{QStringLiteral("main_numero_codage"), QStringLiteral("7")}}));
    parametre_renomme(QStringLiteral("main"), QStringLiteral("absent"), QStringLiteral("main"), QStringLiteral("numero_codage"));
    EXPECT_EQ(dictionnaire_parametres().value(QStringLiteral("main_numero_codage")), QStringLiteral("7"));
    EXPECT_EQ(nb_preferences_fi_etat_exportees, 0);
    // Both old keys of the options page: the second renaming wins.
    pose(QStringLiteral("unique_popup_fin_ligne"), QStringLiteral("1"));
    pose(QStringLiteral("objectif_options_popup_fin_ligne"), QStringLiteral("2"));
    parametre_renomme(QStringLiteral("unique"), QStringLiteral("popup_fin_ligne"), QStringLiteral("objectif_options"),
                      QStringLiteral("popup_fins_ligne"));
    parametre_renomme(QStringLiteral("objectif_options"), QStringLiteral("popup_fin_ligne"),
                      QStringLiteral("objectif_options"), QStringLiteral("popup_fins_ligne"));
    EXPECT_EQ(dictionnaire_parametres().value(QStringLiteral("objectif_options_popup_fins_ligne")), QStringLiteral("2"));
}

TEST_F(Accesseurs, ResolutionExport)
{
    popup_essai p;
    p.lignes = {"300", "600", "1200", "Other..."};
    struct Cas { int choisie; const char* attendu; };
    for (const Cas& c : {Cas{1, "300;600;1200;1"}, Cas{2, "300;600;1200;2"}}) {
        p.choisie = c.choisie;
        parametre_popup_resolution(p, sens_parametres::exporte, QStringLiteral("unique"), cycle_parametres::init);
        EXPECT_EQ(dictionnaire_parametres().value(QStringLiteral("unique_popup_resolution")).toStdString(), c.attendu);
    }
    p.lignes = {"Other..."};
    p.choisie = 0;
    parametre_popup_resolution(p, sens_parametres::exporte, QStringLiteral("unique"), cycle_parametres::init);
    EXPECT_EQ(dictionnaire_parametres().value(QStringLiteral("unique_popup_resolution")), QStringLiteral("0"));
}

TEST_F(Accesseurs, ResolutionImport)
{
    struct Cas {
        const char* nom; const char* texte; cycle_parametres quoi;
        QStringList avant; int choisie_avant;
        QStringList apres; int choisie_apres;
    };
    const QStringList autre{"Other..."};
    const Cas cas[] = {
        {"init replaces the rows", "150;300;600;1", cycle_parametres::init, {"72", "Other..."}, 0, {"150", "300", "600", "Other..."}, 1},
        {"init with a comma", "203,2;300;0", cycle_parametres::init, {"Other..."}, 0, {"203.2", "300", "Other..."}, 0},
        // The index designates the saved row 300, also after 50 was dropped.
        {"init after a drop", "50;300;600;1", cycle_parametres::init, {"Other..."}, 0, {"300", "600", "Other..."}, 0},
        {"init after a drop, last", "50;300;600;2", cycle_parametres::init, {"Other..."}, 0, {"300", "600", "Other..."}, 1},
        {"init, selected row dropped", "300;5000;600;1", cycle_parametres::init, {"72", "Other..."}, 0, {"72", "Other..."}, 0},
        {"etat inserts between", "150;300;600;2", cycle_parametres::etat, {"300", "1200", "Other..."}, 0, {"300", "600", "1200", "Other..."}, 1},
        {"etat inserts first", "150;300;600;2", cycle_parametres::etat, {"1200", "Other..."}, 0, {"600", "1200", "Other..."}, 0},
        {"etat selects existing", "150;300;600;2", cycle_parametres::etat, {"300", "600", "Other..."}, 0, {"300", "600", "Other..."}, 1},
        {"etat inserts before Other", "150;300;600;2", cycle_parametres::etat, {"150", "300", "Other..."}, 0, {"150", "300", "600", "Other..."}, 2},
        {"etat after a drop", "10;600;1", cycle_parametres::etat, {"300", "1200", "Other..."}, 2, {"300", "600", "1200", "Other..."}, 1},
        {"etat, pop-up of one row", "300;0", cycle_parametres::etat, {"Other..."}, 0, {"Other..."}, 0},
        {"index beyond the rows", "300;600", cycle_parametres::init, {"72", "Other..."}, 0, {"72", "Other..."}, 0},
        {"one item", "300", cycle_parametres::init, {"72", "Other..."}, 0, {"72", "Other..."}, 0},
        {"no row in range", "50;60;1", cycle_parametres::init, {"72", "Other..."}, 0, {"72", "Other..."}, 0},
        {"negative index", "300;600;-1", cycle_parametres::init, {"72", "Other..."}, 0, {"72", "Other..."}, 0},
        {"huge index", "300;600;1e300", cycle_parametres::init, {"72", "Other..."}, 0, {"72", "Other..."}, 0},
        {"garbage", ";;;x", cycle_parametres::init, {"72", "Other..."}, 0, {"72", "Other..."}, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        nb_preferences_fi_etat_exportees = 0;
        popup_essai p;
        p.lignes = c.avant;
        p.choisie = c.choisie_avant;
        pose(QStringLiteral("unique_popup_resolution"), QString::fromUtf8(c.texte));
        parametre_popup_resolution(p, sens_parametres::importe, QStringLiteral("unique"), c.quoi);
        EXPECT_EQ(p.lignes, c.apres);
        EXPECT_EQ(p.choisie, c.choisie_apres);
        EXPECT_EQ(nb_preferences_fi_etat_exportees, 1);
        EXPECT_FALSE(present(QStringLiteral("unique_popup_resolution")));
    }
}

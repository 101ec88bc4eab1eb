// Settings of the create-file page, its output pop-up rows, and the remembered variable saved at
// once in the preference file.
#include "quorvane/ui/pages/creer_fichier/creation.h"
#include "quorvane/ui/pages/creer_fichier/reglages.h"

#include "quorvane/core/preferences.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "outils.h"

using namespace creer_fichier;
using ArrayPartageStream::protection_guillemets;

namespace {

reglages_creer_fichier exemple()
{
    reglages_creer_fichier r;
    r.tf_gauche = QStringLiteral("L");
    r.tf_variable = QStringLiteral("0042");
    r.tf_droite = QStringLiteral("R");
    r.tf_increment = QStringLiteral("5");
    r.cb_arret_sur_erreur = true;
    r.tf_nb_lignes = QStringLiteral("100");
    r.cb_memoriser_derniere_valeur = true;
    r.popup_delimiteur_final = 2;
    r.popup_guillemets = 1;
    r.popup_codage_final = 3;
    r.popup_fin_ligne = 4;
    r.colonne_checksum = true;
    r.colonne_reel = false;
    r.colonne_legende = true;
    return r;
}

TEST(Settings, ExportThenImportGivesTheSameValues)
{
    preferences::nouveau_dictionnaire();
    reglages_creer_fichier sortie = exemple();
    sortie.echange(preferences::sens_parametres::exporte);
    const auto& d = preferences::dictionnaire_parametres();
    EXPECT_EQ(d.value(QStringLiteral("creer_fichier_tf_variable")), u"0042");
    EXPECT_EQ(d.value(QStringLiteral("creer_fichier_popup_fin_ligne")), u"4");
    EXPECT_EQ(d.value(QStringLiteral("creer_fichier_cb_memoriser_derniere_valeur")), u"True");
    EXPECT_EQ(d.value(QStringLiteral("creer_fichier_colonne_legende")), u"True");
    EXPECT_EQ(d.size(), 14);

    reglages_creer_fichier entree;
    entree.echange(preferences::sens_parametres::importe);
    EXPECT_EQ(entree.tf_gauche, u"L");
    EXPECT_EQ(entree.tf_variable, u"0042");
    EXPECT_EQ(entree.tf_droite, u"R");
    EXPECT_EQ(entree.tf_increment, u"5");
    EXPECT_TRUE(entree.cb_arret_sur_erreur);
    EXPECT_EQ(entree.tf_nb_lignes, u"100");
    EXPECT_TRUE(entree.cb_memoriser_derniere_valeur);
    EXPECT_EQ(entree.popup_delimiteur_final, 2);
    EXPECT_EQ(entree.popup_guillemets, 1);
    EXPECT_EQ(entree.popup_codage_final, 3);
    EXPECT_EQ(entree.popup_fin_ligne, 4);
    EXPECT_TRUE(entree.colonne_checksum);
    EXPECT_FALSE(entree.colonne_reel);
    EXPECT_TRUE(entree.colonne_legende);
    EXPECT_TRUE(entree.appliques.tf_variable && entree.appliques.popup_fin_ligne && entree.appliques.cb_arret_sur_erreur);
    EXPECT_TRUE(preferences::dictionnaire_parametres().isEmpty()) << "each key is taken when applied";
}

TEST(Settings, MissingKeysLeaveTheControlsButNotTheColumns)
{
    preferences::nouveau_dictionnaire();
    preferences::dictionnaire_parametres().insert(QStringLiteral("creer_fichier_tf_variable"), QStringLiteral("1a2b3"));
    preferences::dictionnaire_parametres().insert(QStringLiteral("creer_fichier_tf_gauche"), QStringLiteral("x\ry\nz"));
    preferences::dictionnaire_parametres().insert(QStringLiteral("creer_fichier_popup_guillemets"), QStringLiteral("3"));
    preferences::dictionnaire_parametres().insert(QStringLiteral("creer_fichier_popup_codage_final"), QStringLiteral("-1"));

    reglages_creer_fichier r = exemple();
    r.echange(preferences::sens_parametres::importe);
    EXPECT_EQ(r.tf_variable, u"123") << "digits only";
    EXPECT_EQ(r.tf_gauche, u"xyz") << "line ends removed";
    EXPECT_EQ(r.tf_droite, u"R") << "absent: unchanged";
    EXPECT_FALSE(r.appliques.tf_droite);
    EXPECT_EQ(r.popup_guillemets, 1) << "row 3 does not exist on this page";
    EXPECT_FALSE(r.appliques.popup_guillemets);
    EXPECT_EQ(r.popup_codage_final, 3);
    EXPECT_FALSE(r.colonne_checksum) << "the three columns fall back to false";
    EXPECT_FALSE(r.colonne_legende);
    EXPECT_TRUE(preferences::dictionnaire_parametres().isEmpty()) << "refused rows are taken out too";
}

TEST(OutputRows, EndOfLineRowsOfferedPerEncoding)
{
    // Rows: 0 Mac Roman, 1 Windows Latin 1, 2..5 Unicode; ends of line 0 LF .. 4 U+2029.
    const bool attendu[6][5] = {
        {true, true, false, false, false}, {false, false, true, false, false}, {true, true, true, true, true},
        {true, true, true, true, true},    {true, true, true, true, true},     {true, true, true, true, true},
    };
    for (std::size_t c = 0; c < lignes_codage.size(); ++c)
        for (std::size_t f = 0; f < lignes_fin_ligne.size(); ++f)
            EXPECT_EQ(fin_ligne_permise(lignes_codage[c].codage.enc, QStringView(lignes_fin_ligne[f].etiquette)),
                      attendu[c][f])
                << c << ' ' << f;
    EXPECT_FALSE(fin_ligne_permise(plateforme::encodage::utf8, u""));
}

// The settings folder redirected to a temporary one for one test.
class DossierReglages : public testing::Test {
protected:
    void SetUp() override
    {
        ancien = qgetenv("QUORVANE_APPDATA_DIR");
        qputenv("QUORVANE_APPDATA_DIR", dossier.path().toUtf8());
    }
    void TearDown() override
    {
        if (ancien.isEmpty())
            qunsetenv("QUORVANE_APPDATA_DIR");
        else
            qputenv("QUORVANE_APPDATA_DIR", ancien);
        preferences::nouveau_dictionnaire();
    }
    QString fichier() const { return preferences::fi_preferences(preferences::mode_preferences::exporte); }
    preferences::dictionnaire relit() const
    {
        preferences::nouveau_dictionnaire();
        EXPECT_GT(preferences::importe_xml_depuis_fichier(fichier()), 0);
        return preferences::dictionnaire_parametres();
    }

    QTemporaryDir dossier;
    QByteArray ancien;
};

TEST_F(DossierReglages, RememberedValueChangesOnlyItsKeyInTheFile)
{
    preferences::nouveau_dictionnaire();
    preferences::dictionnaire_parametres().insert(QStringLiteral("creer_fichier_tf_variable"), QStringLiteral("0001"));
    preferences::dictionnaire_parametres().insert(QStringLiteral("autre_page_valeur"), QStringLiteral("garde"));
    ASSERT_FALSE(fichier().isEmpty());
    ASSERT_TRUE(preferences::exporte_xml(fichier()));

    EXPECT_TRUE(memorise_valeur_variable(QStringLiteral("0101")));
    const auto d = relit();
    EXPECT_EQ(d.value(QStringLiteral("creer_fichier_tf_variable")), u"0101");
    EXPECT_EQ(d.value(QStringLiteral("autre_page_valeur")), u"garde");
    EXPECT_EQ(d.size(), 2);
}

TEST_F(DossierReglages, RememberedValueWrittenWhenThereIsNoFileYet)
{
    ASSERT_FALSE(QFile::exists(fichier()));
    EXPECT_TRUE(memorise_valeur_variable(QStringLiteral("000123")));
    EXPECT_EQ(relit().value(QStringLiteral("creer_fichier_tf_variable")), u"000123");
}

TEST_F(DossierReglages, UnreadablePreferenceFileIsReplacedWithTheValue)
{
    {
        QFile f(fichier());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not xml at all");
    }
    EXPECT_TRUE(memorise_valeur_variable(QStringLiteral("5")));
    EXPECT_EQ(relit().value(QStringLiteral("creer_fichier_tf_variable")), u"5");
}

} // namespace

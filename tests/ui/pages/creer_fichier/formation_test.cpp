// Self-learning steps of the create-file page.
#include "quorvane/ui/pages/creer_fichier/formation_creer_fichier.h"

#include <gtest/gtest.h>

#include "outils.h"

using namespace creer_fichier;

namespace {

TEST(SelfLearning, StepsInTheirOrder)
{
    const QStringList ordre{
        "label_objectif",       "lien_objectif_codage",   "lien_objectif_options",        "lien_caracteres_acceptables",
        "tf_gauche",            "tf_variable",            "tf_droite",                    "tf_tout_premier",
        "tf_increment",         "tf_nb_lignes",           "cb_memoriser_derniere_valeur", "cb_arret_sur_erreur",
        "tf_tout_dernier",      "popup_delimiteur_final", "popup_codage_final",           "popup_fin_ligne",
        "popup_guillemets",     "bt_colonnes_a_ajouter",  "tf_colonnes_a_ajouter",        "bt_creer",
        "bt_annuler",           "bt_enregistrer_restaurer", "bt_aide"};
    const auto etapes = etapes_formation();
    ASSERT_EQ(etapes.size(), ordre.size());
    for (qsizetype i = 0; i < etapes.size(); ++i) {
        EXPECT_EQ(etapes[i].controle, ordre[i]);
        EXPECT_FALSE(etapes[i].message.isEmpty());
    }
    EXPECT_TRUE(texte_page().startsWith(u"This screen allows to generate a text file"));
    EXPECT_TRUE(texte_page().endsWith(u"\r- a right constant, syntax similar to that of the left."));
}

TEST(SelfLearning, LinksEndWithTheClosingSentenceAfterTwoEndsOfLine)
{
    const auto etapes = etapes_formation();
    const QString fin = QStringLiteral("\n\nYou can also reach this screen by tabs or arrow to the right of the tabs.");
    EXPECT_TRUE(etapes[1].message.endsWith(fin));
    EXPECT_TRUE(etapes[1].message.startsWith(u"This link leads to the screen allowing to choose a coding"));
    EXPECT_TRUE(etapes[2].message.endsWith(fin));
    EXPECT_TRUE(etapes[2].message.startsWith(u"This link leads to the screen allowing to implement options"));
    EXPECT_EQ(etapes[15].message,
              u"This menu lets you choose the \"end of line\" char of the output data file, the range of options "
              u"depending on the encoding of this file.");
    EXPECT_TRUE(etapes[21].message.contains(u"\"File: Save...\" and \"File: Restore...\".\r\r"));
}

} // namespace

#include "../locale_aide.h"
#include "appli_widgets.h"
#include "quorvane/core/widgets/accesseurs.h"

#include <QCheckBox>
#include <gtest/gtest.h>

using namespace preferences;

namespace {

struct AccesseursControles : ::testing::Test {
    void SetUp() override
    {
        application();
        nouveau_dictionnaire();
        nb_preferences_fi_etat_exportees = 0;
    }
    static QStringList lignes(const QComboBox& c)
    {
        QStringList l;
        for (int i = 0; i < c.count(); ++i)
            l << c.itemText(i);
        return l;
    }
};

} // namespace

TEST_F(AccesseursControles, ControlsRoundTripThroughTheDictionary)
{
    QCheckBox cb;
    cb.setObjectName(QStringLiteral("cb_reserves"));
    cb.setChecked(true);
    QComboBox popup;
    popup.setObjectName(QStringLiteral("popup_isbn"));
    popup.addItems({"978 by default", "979 by default", "required input"});
    popup.setCurrentIndex(2);
    QLineEdit champ;
    champ.setObjectName(QStringLiteral("tf_nombre"));
    champ.setText(QStringLiteral("12"));
    QPlainTextEdit zone;
    zone.setObjectName(QStringLiteral("ta_donnees"));
    zone.setPlainText(QStringLiteral("ab\ncd"));

    const QString s = QStringLiteral("objectif_options");
    parametre_checkbox(&cb, sens_parametres::exporte, s);
    parametre_popup(&popup, sens_parametres::exporte, s);
    parametre_textfield(&champ, sens_parametres::exporte, s, filtre_texte::chiffres);
    parametre_textarea(&zone, sens_parametres::exporte, s, filtre_texte::aucun);
    EXPECT_EQ(dictionnaire_parametres(),
              dictionnaire({{"objectif_options_cb_reserves", "True"}, {"objectif_options_popup_isbn", "2"},
                            {"objectif_options_tf_nombre", "12"}, {"objectif_options_ta_donnees", "ab\ncd"}}));

    cb.setChecked(false);
    popup.setCurrentIndex(0);
    champ.clear();
    zone.clear();
    dictionnaire_parametres()[QStringLiteral("objectif_options_tf_nombre")] = QStringLiteral("1a2\r\n3");
    dictionnaire_parametres()[QStringLiteral("objectif_options_ta_donnees")] = QStringLiteral("x\r\ny\nz");
    parametre_checkbox(&cb, sens_parametres::importe, s);
    parametre_popup(&popup, sens_parametres::importe, s);
    parametre_textfield(&champ, sens_parametres::importe, s, filtre_texte::chiffres);
    parametre_textarea(&zone, sens_parametres::importe, s, filtre_texte::aucun);
    EXPECT_TRUE(cb.isChecked());
    EXPECT_EQ(popup.currentIndex(), 2);
    EXPECT_EQ(champ.text(), QStringLiteral("123"));
    EXPECT_EQ(zone.document()->blockCount(), 3);  // three lines, whatever their line ends
    EXPECT_EQ(nb_preferences_fi_etat_exportees, 4);
    EXPECT_TRUE(dictionnaire_parametres().isEmpty());

    // A missing key changes nothing and raises no change notification.
    int changements = 0;
    QObject::connect(&popup, &QComboBox::currentIndexChanged, [&] { ++changements; });
    parametre_popup(&popup, sens_parametres::importe, s);
    EXPECT_EQ(changements, 0);
    EXPECT_EQ(popup.currentIndex(), 2);
}

TEST_F(AccesseursControles, MissingControlsFailForTheOwnerToCatch)
{
    QCheckBox sans_nom;
    EXPECT_THROW(parametre_checkbox(nullptr, sens_parametres::exporte, QStringLiteral("x")), objet_absent);
    EXPECT_THROW(parametre_popup(nullptr, sens_parametres::importe, QStringLiteral("x")), objet_absent);
    EXPECT_THROW(parametre_textfield(nullptr, sens_parametres::importe, QStringLiteral("x"), filtre_texte::aucun), objet_absent);
    EXPECT_THROW(parametre_textarea(nullptr, sens_parametres::importe, QStringLiteral("x"), filtre_texte::aucun), objet_absent);
    EXPECT_THROW(parametre_popup_resolution(nullptr, sens_parametres::importe, QStringLiteral("x"), cycle_parametres::init), objet_absent);
    EXPECT_THROW(parametre_checkbox(&sans_nom, sens_parametres::exporte, QStringLiteral("x")), objet_absent);
}

TEST_F(AccesseursControles, ResolutionPopUp)
{
    locale_temporaire l(QLocale(QLocale::French, QLocale::France));
    QComboBox popup;
    popup.setObjectName(QStringLiteral("popup_resolution"));
    popup.addItems({"300", "600", "1200", "Other..."});
    popup.setCurrentIndex(1);
    parametre_popup_resolution(&popup, sens_parametres::exporte, QStringLiteral("unique"), cycle_parametres::init);
    EXPECT_EQ(dictionnaire_parametres().value(QStringLiteral("unique_popup_resolution")), QStringLiteral("300;600;1200;1"));

    dictionnaire_parametres()[QStringLiteral("unique_popup_resolution")] = QStringLiteral("203,2;300;0");
    parametre_popup_resolution(&popup, sens_parametres::importe, QStringLiteral("unique"), cycle_parametres::init);
    EXPECT_EQ(lignes(popup), QStringList({"203.2", "300", "Other..."}));
    EXPECT_EQ(popup.currentIndex(), 0);
    // The "Other..." row added here is known by its data, as the resolution pop-up adds it.
    EXPECT_EQ(popup.itemData(2).value<genre_ligne_resolution>(), genre_ligne_resolution::autre);
    // Each resolution row carries its number, read from the stored text's decimal comma.
    EXPECT_EQ(valeur_ligne_resolution(popup, 0), 203.2);
    EXPECT_EQ(valeur_ligne_resolution(popup, 1), 300.0);
    EXPECT_EQ(valeur_ligne_resolution(popup, 2), std::nullopt);

    // State file: 600 slots in between the existing rows; a pop-up's own last row is kept.
    popup.clear();
    popup.addItems({"300", "1200", "Autre..."});
    dictionnaire_parametres()[QStringLiteral("unique_popup_resolution")] = QStringLiteral("150;300;600;2");
    parametre_popup_resolution(&popup, sens_parametres::importe, QStringLiteral("unique"), cycle_parametres::etat);
    EXPECT_EQ(lignes(popup), QStringList({"300", "600", "1200", "Autre..."}));
    EXPECT_EQ(popup.currentText(), QStringLiteral("600"));
    EXPECT_EQ(valeur_ligne_resolution(popup, popup.currentIndex()), 600.0);

    dictionnaire_parametres()[QStringLiteral("unique_popup_resolution")] = QStringLiteral("50;300;600;1");
    parametre_popup_resolution(&popup, sens_parametres::importe, QStringLiteral("unique"), cycle_parametres::init,
                               [](QComboBox* c) { c->addItem(QStringLiteral("Autre...")); });
    EXPECT_EQ(lignes(popup), QStringList({"300", "600", "Autre..."}));
    EXPECT_EQ(popup.currentText(), QStringLiteral("300"));
}

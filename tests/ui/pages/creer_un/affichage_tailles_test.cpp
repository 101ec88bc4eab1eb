#include "quorvane/ui/pages/creer_un/affichage_tailles.h"

#include "page_factice.h"

#include <gtest/gtest.h>

using namespace creer_un;
using creer_un_essai::locale_temporaire;

TEST(AffichageTailles, XDimensionSizeClassAndFactor)
{
    locale_temporaire l(QLocale(QLocale::English, QLocale::UnitedStates));
    struct cas {
        double x;
        const char* mm;
        const char* mil;
        const char* classe;
    };
    const cas lignes[] = {
        {13, "0.33", "13.0", "SC2"},   // v = 330
        {10.4, "0.26", "10.4", ""},    // v = 264
        {10.43, "0.26", "10.4", "SC0"},   // v = 265
        {11.16, "0.28", "11.2", "SC0"},   // v = 283
        {11.18, "0.28", "11.2", "SC1"},   // v = 284
        {18.5, "0.47", "18.5", "SC6"},    // v = 470 is not below 470
        {18.48, "0.47", "18.5", "SC5"},   // v = 469
        {18.52, "0.47", "18.5", "SC6"},   // v = 470
        {26, "0.66", "26.0", "SC9"},      // v = 660
        {26.03, "0.66", "26.0", ""},      // v = 661
        {4 * 1000.0 / 300, "0.34", "13.3", "SC2"},
    };
    for (const cas& c : lignes) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(texte_largeur_x(c.x, unite_x::mm), QString::fromLatin1(c.mm));
        EXPECT_EQ(texte_largeur_x(c.x, unite_x::mil), QString::fromLatin1(c.mil));
        EXPECT_EQ(classe_taille(c.x), QString::fromLatin1(c.classe));
    }
    // EAN-13 at 13 mils: magnification 100 with one decimal, its class; UPC-A without class.
    etat_dimensionnement e;
    e.codage = 1;
    e.largeur_x = 13;
    e.largeur_x_statut = 1;
    textes_largeur_x t = affiche_largeur_x_et_facteur(e);
    EXPECT_EQ(t.largeur_x, QStringLiteral("0.33"));
    EXPECT_TRUE(t.montre_classe);
    EXPECT_EQ(t.classe, QStringLiteral("SC2"));
    EXPECT_TRUE(t.hors_standard);
    EXPECT_EQ(t.facteur, QStringLiteral("100.0"));
    EXPECT_DOUBLE_EQ(e.facteur_taille, 100);
    e.codage = 4;
    e.largeur_x = 10.4;
    e.largeur_x_statut = 0;
    e.unite_largeur_x = unite_x::mil;
    t = affiche_largeur_x_et_facteur(e);
    EXPECT_FALSE(t.montre_classe);
    EXPECT_FALSE(t.hors_standard);
    EXPECT_EQ(t.largeur_x, QStringLiteral("10.4"));
    EXPECT_EQ(t.facteur, QStringLiteral("80.0"));
    // ITF-14 and GS1-128 keep the factor of their walk; other codings show none.
    e.codage = 13;
    e.facteur_taille = 62.5;
    EXPECT_EQ(affiche_largeur_x_et_facteur(e).facteur, QStringLiteral("62.5"));
    EXPECT_DOUBLE_EQ(e.facteur_taille, 62.5);
    EXPECT_EQ(texte_facteur(12, 100.004), QStringLiteral("100"));
    EXPECT_EQ(texte_facteur(3, 100), QString());
    {
        locale_temporaire virgule(QLocale(QLocale::French, QLocale::France));
        EXPECT_EQ(texte_largeur_x(13, unite_x::mm), QStringLiteral("0,33"));
        EXPECT_EQ(texte_corps(24.4, true), QStringLiteral("24,40"));
    }
}

TEST(AffichageTailles, PointSizeAndPrescription)
{
    locale_temporaire l(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(texte_corps(24, false), QStringLiteral("24"));
    EXPECT_EQ(texte_corps(24.4, true), QStringLiteral("24.40"));
    EXPECT_EQ(texte_corps(31.003937007874022, false), QStringLiteral("31"));
    EXPECT_EQ(texte_corps(374.99999999999994, false), QStringLiteral("375"));
    const QString ean128 = QStringLiteral("Ean128");
    EXPECT_EQ(texte_prescription(13, ean128, QStringLiteral("100"), QStringLiteral("ItfQ120N"), QStringLiteral("120")),
              QStringLiteral("To obtain a magnification of 100%, use the font ItfQ120N in size 120!"));
    EXPECT_EQ(texte_prescription(12, ean128, QStringLiteral("65.6"), QStringLiteral("Ean128Q90N"), QStringLiteral("59")),
              QStringLiteral("To obtain a magnification of 65.6%, use the font Ean128Q90N in size 59!"));
    EXPECT_EQ(texte_prescription(12, QStringLiteral("C128"), {}, QStringLiteral("C128Q36N"), QStringLiteral("36")),
              QStringLiteral("To prevent printing micro-defects, use the font C128Q36N in size 36!"));
    EXPECT_EQ(texte_prescription(1, ean128, QStringLiteral("102.6"), QStringLiteral("EanQ36L"), QStringLiteral("36")),
              QStringLiteral("To prevent printing micro-defects, use the font EanQ36L in size 36!"));
}

// 20: the note on resolutions that office software serves badly.
TEST(AffichageTailles, OfficeResolutionNote)
{
    const double liste[] = {200, 204, 300, 360, 600, 800, 812.8, 1200, 1219.2, 1270, 1800, 2400, 2540, 3600};
    QStringList ean, autres;
    for (double r : liste) {
        if (note_resolution_prefere_PAO(1, r))
            ean << QString::number(r);
        if (note_resolution_prefere_PAO(3, r))
            autres << QString::number(r);
        EXPECT_FALSE(note_resolution_prefere_PAO(12, r));
        EXPECT_FALSE(note_resolution_prefere_PAO(13, r));
    }
    EXPECT_EQ(ean.join(QLatin1Char(' ')), QStringLiteral("200 204 360 800 812.8 1219.2 1270 2540"));
    EXPECT_EQ(autres.join(QLatin1Char(' ')), QStringLiteral("204 360 812.8 1219.2 1270 2540"));
    EXPECT_TRUE(texte_resolution_prefere_PAO().startsWith(QStringLiteral("In the selected coding and resolution")));
}

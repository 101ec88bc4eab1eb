// The manual font list's tables, menu texts and painting, without fonts.
#include "quorvane/fonts/catalogue_polices.h"
#include "quorvane/ui/pages/polices/csp_polices_manu.h"
#include "quorvane/ui/pages/polices/liste_polices.h"

#include <gtest/gtest.h>

using namespace polices_manu;
using namespace polices_fonctions;

TEST(ListePolices, FontSetsAreTheCatalogueRowsWithTheirSizes)
{
    // Sizes as the list's table of font sets gives them.
    const struct {
        enum_codage tag;
        const char* premier;
        const char* dernier;
        int nombre;
    } jeux[] = {
        {17, "EanQ30R", "EanQ84R", 6},     {18, "EanQ30L", "EanQ84L", 6},   {19, "EanQ30G", "EanQ84G", 6},
        {20, "EanQ18N", "EanQ72N", 6},     {21, "C39Q24L", "C39Q84L", 7},   {22, "C39Q12N", "C39Q72N", 7},
        {23, "UpcQ30L", "UpcQ84L", 6},     {24, "CodQ24L", "CodQ84L", 7},   {25, "CodQ12N", "CodQ72N", 7},
        {26, "MsiQ24L", "MsiQ84L", 7},     {27, "MsiQ12N", "MsiQ72N", 7},   {28, "E25Q24L", "E25Q84L", 7},
        {29, "E25Q12N", "E25Q72N", 7},     {30, "S25Q24L", "S25Q84L", 7},   {31, "S25Q12N", "S25Q72N", 7},
        {32, "ItfQ75N", "ItfQ144N", 7},    {33, "C128Q24A", "C128Q84A", 7}, {34, "C128Q24B", "C128Q84B", 7},
        {35, "C128Q24C", "C128Q84C", 7},   {36, "C128Q12N", "C128Q72N", 7}, {37, "Ean128Q56N", "Ean128Q90N", 6},
    };
    QStringList tous;
    for (const auto& j : jeux) {
        SCOPED_TRACE(j.tag);
        // Named as the list names its rows.
        const jeu_polices p = jeu(j.tag);
        ASSERT_EQ(p.tailles.size(), j.nombre);
        EXPECT_EQ(nom_police(p.famille, p.tailles.first(), p.lettre), QLatin1String(j.premier));
        EXPECT_EQ(nom_police(p.famille, p.tailles.last(), p.lettre), QLatin1String(j.dernier));
        for (int64_t t : p.tailles)
            tous << nom_police(p.famille, t, p.lettre);
    }
    EXPECT_EQ(jeu(16).tag, 0);
    EXPECT_EQ(jeu(38).tag, 0);
    // One catalogue, one source: the 21 sets hold the 141 catalogue names exactly once.
    QStringList catalogue = noms_catalogue();
    tous.sort();
    catalogue.sort();
    EXPECT_EQ(tous, catalogue);
}

TEST(ListePolices, SetsOfTheListingByNamesAreInCharacterOrderOfFamilyThenLetter)
{
    QList<std::pair<QString, QString>> cles;
    for (enum_codage t : ordre_par_noms())
        cles << std::pair{jeu(t).famille, jeu(t).lettre};
    auto triees = cles;
    std::sort(triees.begin(), triees.end());
    EXPECT_EQ(cles, triees);
}

TEST(ListePolices, CodingRowsAndCaptionGroups)
{
    ASSERT_EQ(lignes_codages().size(), 23u);
    EXPECT_STREQ(lignes_codages().front().texte, "APB");
    EXPECT_STREQ(lignes_codages().back().texte, "Upc-E");
    auto textes = [](enum_codage t) {
        QStringList r;
        for (const auto& g : groupes_legendes(t))
            r << QString::fromLatin1(g.texte) + QLatin1Char('=') + QString::number(g.tag);
        return r;
    };
    EXPECT_EQ(textes(1), (QStringList{"Ean 13 and 8, standard caption=18", "Ean 13 and 8, light caption=17",
                                      "Ean 13 and 8, bold caption=19", "Ean 13 and 8, without caption=20"}));
    EXPECT_EQ(textes(10), (QStringList{"S Code, with caption=28", "S Code, without caption=29"}));
    EXPECT_EQ(textes(15), (QStringList{"Code 128 set C only, with caption=35",
                                       "Code 128 A, B and C, without caption=36"}));
    EXPECT_TRUE(groupes_legendes(3).isEmpty());
    EXPECT_TRUE(groupes_legendes(21).isEmpty());
}

TEST(ListePolices, StatusTexts)
{
    const std::pair<int64_t, const char*> cas[] = {
        {0, "indefinite installation"}, {1, ""}, {2, "not installed"}, {3, "computer folder"}, {4, "user folder"},
        {5, "Quorvane computer folder"}, {6, "Quorvane user folder"}, {7, "special installation"}, {8, ""}, {99, ""}};
    for (const auto& [s, t] : cas)
        EXPECT_EQ(retourne_string_statut(s), QLatin1String(t)) << s;
}

namespace {
QStringList vus(const QList<item_menu>& items)
{
    QStringList r;
    for (const item_menu& i : items) {
        QString t = i.texte + (i.actif ? QString() : QStringLiteral(" (off)"));
        if (i.tag >= 0)
            t += QStringLiteral(" #") + QString::number(i.tag);
        if (!i.sous_menu.isEmpty())
            t += QStringLiteral(" >") + QString::number(i.sous_menu.size());
        r << t;
    }
    return r;
}
} // namespace

TEST(ListePolices, ActionsMenuTextsFollowTheSelection)
{
    const struct {
        int64_t S, N, I, forme, courant;
        QStringList attendu;
    } cas[] = {
        {0, 0, 0, 0, 0,
         {"Install selected font(s) in the folder (off)", "Uninstall selected font(s) (off) #10",
          "Record the selected font(s) as file(s) (off) #11", "Why are the items above disabled? #12",
          "Uninstall all Quorvane fonts #13", "Unselect all (off)", "View the folder >4"}},
        {1, 1, 0, 0, 2,
         {"Install selected font in the folder >4", "Uninstall selected font(s) (off) #10",
          "Record the selected font as file #11", "Uninstall all Quorvane fonts #13", "Unselect all #14",
          "View the folder >4"}},
        {2, 0, 2, 0, 4,
         {"Install selected font(s) in the folder (off)", "Uninstall 2 selected fonts #10",
          "Record the 2 selected fonts as files #11", "Uninstall all Quorvane fonts #13", "Unselect all #14",
          "View the folder >4"}},
        {3, 1, 2, 0, 0,
         {"Install 1 font out of the 3 selected in the folder >4", "Uninstall 2 fonts out of the 3 selected #10",
          "Record the 3 selected fonts as files #11", "Uninstall all Quorvane fonts #13", "Unselect all #14",
          "View the folder >4"}},
        {3, 2, 1, 1, 5,
         {"Install 2 fonts out of the 3 selected in the folder >4", "Uninstall 1 font out of the 3 selected #10",
          "Record the 3 selected fonts as files #11", "Uninstall all Quorvane fonts #13", "Unselect all #14",
          "View the folder Quorvane computer #7"}},
        {1, 0, 0, 1, 7,
         {"Install selected font(s) in the folder (off)", "Uninstall selected font(s) (off) #10",
          "Record the selected font as file #11", "Uninstall all Quorvane fonts #13", "Unselect all #14",
          "View the folder >4"}},
        {1, 0, 1, 1, 3,
         {"Install selected font(s) in the folder (off)", "Uninstall selected font #10",
          "Record the selected font as file #11", "Uninstall all Quorvane fonts #13", "Unselect all #14",
          "View the folder computer #6"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendu.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(vus(compose_menu(c.S, c.N, c.I, c.forme, c.courant)), c.attendu);
    }
    const QList<item_menu> m = compose_menu(1, 1, 0, 0, 0);
    EXPECT_EQ(vus(m[0].sous_menu), (QStringList{"Quorvane computer #3", "Quorvane user #5", "computer #2", "user #4"}));
    EXPECT_EQ(vus(m.last().sous_menu), (QStringList{"Quorvane computer #7", "Quorvane user #9", "computer #6", "user #8"}));
}

TEST(ListePolices, CellPaintingBySelectionAndStatus)
{
    const QColor bleu(81, 155, 248), vert(215, 255, 215), blanc(255, 255, 255);
    for (int64_t s : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(s);
        const apparence sel = apparence_cellule(true, s);
        EXPECT_EQ(sel.fond, bleu);
        EXPECT_TRUE(sel.gras);
        EXPECT_EQ(sel.texte, blanc);
        const apparence a = apparence_cellule(false, s);
        const bool installee = s >= 3 && s <= 7;
        EXPECT_EQ(a.fond.isValid(), installee);
        if (installee) {
            EXPECT_EQ(a.fond, vert);
        }
        EXPECT_EQ(a.gras, installee);
        EXPECT_FALSE(a.texte.isValid());
    }
}

#include "quorvane/ui/pages/objectif_codage/catalogue_codages.h"
#include "quorvane/transcription/codages.h"

#include <gtest/gtest.h>

#include <QSet>
#include <functional>
#include <map>

using namespace objectif_codage;

namespace {

// Every leaf of a menu tree, with the path of captions that leads to it.
void feuilles(const element_menu& e, QStringList chemin, std::vector<std::pair<QStringList, element_menu>>& out)
{
    chemin << e.legende;
    if (e.enfants.empty()) {
        out.push_back({chemin, e});
        return;
    }
    for (const auto& f : e.enfants)
        feuilles(f, chemin, out);
}

int compte(const element_menu& e)
{
    int n = 1;
    for (const auto& f : e.enfants)
        n += compte(f);
    return n;
}

} // namespace

TEST(Catalogue, HoldsTwentyFourRowsWithEachCodingOnce)
{
    const auto& c = catalogue();
    ASSERT_EQ(c.size(), 24u);
    EXPECT_EQ(c[0].nom, "Ean 13");
    EXPECT_EQ(c[3].nom, "Ean 14");
    EXPECT_EQ(c[19].nom, "Ean 128 - GS1 128");
    EXPECT_EQ(c[23].nom, "APB");
    QSet<QString> noms;
    for (const auto& l : c)
        noms.insert(l.nom);
    EXPECT_EQ(noms.size(), 24);
    for (int64_t n = 1; n <= 23; ++n) {
        int fois = 0;
        for (const auto& l : c)
            fois += l.numero == n;
        EXPECT_EQ(fois, 1) << "coding " << n;
        ASSERT_NE(transcription_bibliotheque::codage(n), nullptr);
    }
    EXPECT_EQ(c[3].numero, numero_ean_14);
    EXPECT_EQ(c[ligne_du_nom("ITF 14")].numero, 13);
    EXPECT_EQ(c[ligne_du_nom("APB")].numero, 22);
    EXPECT_EQ(ligne_du_numero(12), 19);
    EXPECT_EQ(ligne_du_numero(1), 0);
    EXPECT_EQ(ligne_du_nom("EAN 14"), -1);  // names compare exactly
}

TEST(Catalogue, SharedTextsPicturesAndPaths)
{
    const auto& c = catalogue();
    auto l = [&](const char* nom) { return c[ligne_du_nom(nom)]; };
    EXPECT_EQ(l("S Code").usage, l("Interleaved 2 of 5").usage);
    EXPECT_EQ(l("S Code").contenu, l("No interleaved 2 of 5").contenu);
    EXPECT_EQ(l("CIP 128").usage, l("CIP 39").usage);
    EXPECT_NE(l("CIP 128").contenu, l("CIP 39").contenu);
    for (const char* n : {"Code 128 set A only", "Code 128 set B only", "Code 128 set C only"})
        EXPECT_EQ(l(n).web, "utiliser/codages/codage_c128.html#ABC");
    EXPECT_EQ(l("Ean 8").web, "utiliser/codages/codage_ean.html#8");
    EXPECT_EQ(l("Upc-E").web, "utiliser/codages/codage_upc.html#E");
    EXPECT_EQ(l("Ean 14").image, "ean_14");
    EXPECT_EQ(l("ITF 14").image, "c25e_itf");
    // "Ean 14" has an ordinary space before its "!", the others a no-break space.
    EXPECT_TRUE(l("Ean 14").legende.startsWith("Ean 14 isn't a coding !\r"));
    EXPECT_TRUE(l("Ean 13").legende.endsWith(QString(QChar(0xA0)) + "!"));
    EXPECT_TRUE(l("PZN").usage.contains("\"Pharma Zentral Nummer\""));
    QSet<QString> images;
    for (const auto& r : c)
        images.insert(r.image);
    EXPECT_EQ(images.size(), 24);
}

TEST(Catalogue, ArrowsWrapAroundAllRows)
{
    EXPECT_EQ(ligne_precedente(0), 23);
    EXPECT_EQ(ligne_suivante(23), 0);
    EXPECT_EQ(ligne_suivante(2), 3);  // stops on "Ean 14"
    EXPECT_EQ(ligne_precedente(4), 3);
}

TEST(Catalogue, ValidationRefusesEan14AndCommitsCodings)
{
    const auto ean14 = valide_nom("Ean 14");
    EXPECT_FALSE(ean14.valide);
    EXPECT_EQ(ean14.message,
              "Ean 14 isn't a coding!\r\rYou must choose :\r- or ITF 14 ;\r- or Ean 128 / GS1 128.");
    const auto gs1 = valide_nom("Ean 128 - GS1 128");
    EXPECT_TRUE(gs1.valide);
    EXPECT_EQ(gs1.numero, 12);
    EXPECT_TRUE(gs1.message.isEmpty());
    EXPECT_FALSE(valide_nom("nothing").valide);
}

TEST(KeywordTable, PairsRunsAndReach)
{
    const auto& t = table_recherche();
    ASSERT_EQ(t.size(), 153u);
    std::map<QString, int> runs;
    QStringList ordre;
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_GE(ligne_du_nom(t[i].nom), 0) << t[i].nom.toStdString();
        if (i == 0 || t[i - 1].mot != t[i].mot) {
            EXPECT_FALSE(ordre.contains(t[i].mot)) << "keyword comes back: " << t[i].mot.toStdString();
            ordre << t[i].mot;
        }
        ++runs[t[i].mot];
    }
    EXPECT_EQ(ordre.size(), 78);
    int seules = 0;
    for (const auto& [m, n] : runs)
        seules += n == 1;
    EXPECT_EQ(seules, 48);
    EXPECT_EQ(runs["UCC"], 6);
    EXPECT_TRUE(runs.count("2108  ISO,NF"));
    // Every catalogue entry is reached by some keyword.
    QSet<QString> atteints;
    for (const auto& p : t)
        atteints.insert(p.nom);
    EXPECT_EQ(atteints.size(), 24);
    // Every keyword finds its entries: a table of samples.
    const std::vector<std::pair<QString, QStringList>> attendus = {
        {"14", {"Ean 14", "ITF 14"}},
        {"EAN 14", {"Ean 14"}},
        {"ITF", {"ITF 14"}},
        {"AMM", {"CIP 39"}},
        {"UCC", {"Ean 13", "Ean 8", "Ean 128 - GS1 128", "ITF 14", "Upc-A", "Upc-E"}},
        {"3 of 9", {"Code 39", "CIP 39", "PZN", "Italian Pharmacode"}},
    };
    for (const auto& [mot, noms] : attendus) {
        QStringList trouves;
        for (const auto& p : t)
            if (p.mot == mot)
                trouves << p.nom;
        EXPECT_EQ(trouves, noms) << mot.toStdString();
    }
}

TEST(CodingMenu, FourSubmenusReachEveryEntry)
{
    const auto m = menu_codage();
    ASSERT_EQ(m.enfants.size(), 4u);
    EXPECT_EQ(m.enfants[0].legende, "choose by name");
    EXPECT_EQ(m.enfants[1].legende, "choose by family");
    EXPECT_EQ(m.enfants[2].legende, "choose by use");
    EXPECT_EQ(m.enfants[3].legende, "choose by keyword");
    for (size_t s : {0u, 1u, 3u}) {
        std::vector<std::pair<QStringList, element_menu>> f;
        feuilles(m.enfants[s], {}, f);
        QSet<QString> atteints;
        for (const auto& [chemin, e] : f) {
            const QString n = nom_designe(e);
            EXPECT_FALSE(n.isEmpty()) << chemin.join(" > ").toStdString();
            atteints.insert(n);
        }
        EXPECT_EQ(atteints.size(), 24) << m.enfants[s].legende.toStdString();
    }
}

TEST(CodingMenu, NameSubmenuSortedWithoutCase)
{
    QStringList noms;
    for (const auto& e : sous_menu_nom().enfants)
        noms << e.legende;
    EXPECT_EQ(noms, QStringList({"APB", "CIP 128", "CIP 39", "CIP HR", "Codabar",
        "Code 128 A, B and C optimized", "Code 128 set A only", "Code 128 set B only",
        "Code 128 set C only", "Code 39", "Ean 128 - GS1 128", "Ean 13", "Ean 14", "Ean 8",
        "Interleaved 2 of 5", "ISBN", "Italian Pharmacode", "ITF 14", "MSI",
        "No interleaved 2 of 5", "PZN", "S Code", "Upc-A", "Upc-E"}));
}

TEST(CodingMenu, KeywordSubmenuItemsDesignateByCaptionOrTag)
{
    const auto k = sous_menu_recherche();
    ASSERT_EQ(k.enfants.size(), 78u);
    int directs = 0;
    for (const auto& e : k.enfants)
        directs += e.enfants.empty();
    EXPECT_EQ(directs, 48);
    auto item = [&](const char* mot) {
        for (const auto& e : k.enfants)
            if (e.legende == mot)
                return e;
        ADD_FAILURE() << mot;
        return element_menu{};
    };
    EXPECT_EQ(nom_designe(item("ITF")), "ITF 14");
    EXPECT_EQ(nom_designe(item("EAN 14")), "Ean 14");
    EXPECT_EQ(nom_designe(item("APB")), "APB");
    const auto quatorze = item("14");
    ASSERT_EQ(quatorze.enfants.size(), 2u);
    EXPECT_EQ(quatorze.enfants[0].etiquette, "Ean 14");
}

TEST(UseSubmenu, TreeShapeAndLeaves)
{
    const auto u = sous_menu_usage();
    EXPECT_EQ(compte(u), 67);
    std::vector<std::pair<QStringList, element_menu>> f;
    feuilles(u, {}, f);
    EXPECT_EQ(f.size(), 35u);
    QSet<QString> noms;
    int ean13 = 0;
    for (const auto& [chemin, e] : f) {
        EXPECT_TRUE(e.etiquette.isEmpty());
        EXPECT_GE(ligne_du_nom(e.legende), 0) << e.legende.toStdString();
        noms.insert(e.legende);
        ean13 += e.legende == "Ean 13";
    }
    EXPECT_EQ(noms.size(), 21);
    EXPECT_EQ(ean13, 4);
    for (const char* absent : {"Code 128 set A only", "MSI", "S Code"})
        EXPECT_FALSE(noms.contains(absent));
    // The one leaf at level 2.
    const auto medical = u.enfants[2];
    EXPECT_EQ(medical.legende, "french medical orders, secure or not");
    ASSERT_EQ(medical.enfants.size(), 1u);
    EXPECT_EQ(nom_designe(medical.enfants[0]), "Code 128 set C only");
    // The caption with inner quotes and accents.
    const auto& fr = u.enfants[3].enfants[0];
    EXPECT_EQ(fr.enfants[3].legende, QString::fromUtf8("labels \"Sécurité Sociale\""));
    // Built anew, identically.
    std::vector<std::pair<QStringList, element_menu>> g;
    feuilles(sous_menu_usage(), {}, g);
    ASSERT_EQ(g.size(), f.size());
    for (size_t i = 0; i < f.size(); ++i)
        EXPECT_EQ(g[i].first, f[i].first);
}

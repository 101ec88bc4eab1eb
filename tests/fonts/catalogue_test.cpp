#include "environnement_polices.h"

#include <QSet>
#include <algorithm>

using namespace polices_fonctions;

TEST(Catalogue, HoldsTheListedFamiliesSizesAndNames)
{
    const QStringList& noms = noms_catalogue();
    ASSERT_EQ(noms.size(), 141);
    EXPECT_EQ(QSet<QString>(noms.begin(), noms.end()).size(), 141);
    struct cas {
        int64_t groupe;
        int nb;
    };
    // Fonts per group, as the catalogue states them.
    for (const cas c : {cas{3, 34}, cas{1, 14}, cas{5, 14}, cas{2, 35}, cas{0, 24}, cas{6, 14},
                        cas{4, 6}}) {
        SCOPED_TRACE(c.groupe);
        int n = 0;
        for (const auto& l : catalogue())
            if (l.groupe == c.groupe)
                n += static_cast<int>(l.tailles.size());
        EXPECT_EQ(n, c.nb);
    }
    for (const QString& n : noms) {
        SCOPED_TRACE(n.toStdString());
        EXPECT_GE(n.size(), 7);
        EXPECT_LE(n.size(), 10);
        EXPECT_TRUE(maj_t_polices_actives_valide_police(
            static_cast<uint32_t>(n.toLatin1()[0]) | static_cast<uint32_t>(n.toLatin1()[1]) << 8
            | static_cast<uint32_t>(n.toLatin1()[2]) << 16
            | static_cast<uint32_t>(n.toLatin1()[3]) << 24));
    }
    // Walk order: Code 128 first, UPC last.
    EXPECT_EQ(noms.first(), QStringLiteral("C128Q24A"));
    EXPECT_EQ(noms.last(), QStringLiteral("UpcQ84L"));
    EXPECT_EQ(noms.indexOf(QStringLiteral("Ean128Q90N")), 33);
}

TEST(Catalogue, AcceptsOnlyExactCatalogueNames)
{
    struct cas {
        const char* nom;
        bool catalogue;
        int64_t taille;
    };
    // Names and sizes from the documented font catalogue (C128Q24C, ItfQ144N, Ean128Q90N and
    // C39Q12N are its examples); the refused names are near misses worked out by hand.
    for (const cas c : {cas{"C128Q24C", true, 24}, cas{"ItfQ144N", true, 144},
                        cas{"Ean128Q90N", true, 90}, cas{"C39Q12N", true, 12},
                        cas{"EanQ18N", true, 18}, cas{"EanQ12N", false, 0},
                        cas{"UpcQ30N", false, 0}, cas{"c128q24c", false, 0},
                        cas{"C128Q024C", false, 0}, cas{"../C128Q24C", false, 0},
                        cas{"C128Q24C/..", false, 0}, cas{"C128Q24C'--", false, 0},
                        cas{"", false, 0}}) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(est_nom_catalogue(QString::fromLatin1(c.nom)), c.catalogue);
        // A catalogue name is its row's family, one of the row's sizes and its letter.
        const bool rangee = std::ranges::any_of(catalogue(), [&](const ligne_catalogue& l) {
            return std::ranges::find(l.tailles, c.taille) != l.tailles.end()
                && nom_police(QLatin1String(l.famille), c.taille, QLatin1String(l.lettre)) == QLatin1String(c.nom);
        });
        EXPECT_EQ(rangee, c.catalogue);
    }
}

namespace {

struct parcours {
    QStringList noms;
    QList<enum_polices_statut> statuts;
    int64_t nb_ordi = 0, nb_util = 0, nb_ordi_QV = 0, nb_util_QV = 0;
    void operator()(int64_t groupe, enum_polices_lesquelles lesquelles)
    {
        ajoute_polices_aux_tableaux(noms, statuts, nb_ordi, nb_util, nb_ordi_QV, nb_util_QV, groupe,
                                    lesquelles);
    }
};

} // namespace

// Fonts in the four places and one elsewhere, walked under each rights and selection.
TEST(Catalogue, WalkListsAndCountsWhatTheAccountMayManage)
{
    essai_polices::environnement e;
    const QString q = QStringLiteral("/Quorvane");
    ASSERT_TRUE(e.depose(QStringLiteral("C39Q12N"), e.ordinateur()));          // 3
    ASSERT_TRUE(e.depose(QStringLiteral("CodQ24L"), e.utilisateur));           // 4
    ASSERT_TRUE(e.depose(QStringLiteral("EanQ36L"), e.ordinateur() + q));      // 5
    ASSERT_TRUE(e.depose(QStringLiteral("MsiQ12N"), e.utilisateur + q));       // 6
    ASSERT_TRUE(e.depose(QStringLiteral("UpcQ30L"), e.racine + QStringLiteral("/autre")));   // 7
    maj_t_polices_actives();

    struct cas {
        int64_t droits;
        enum_polices_lesquelles lesquelles;
        QStringList noms;   // in walk order: Code 39, Codabar, EAN, MSI
        int64_t ordi, util, ordi_QV, util_QV;
    };
    const QStringList tous = {QStringLiteral("C39Q12N"), QStringLiteral("CodQ24L"),
                              QStringLiteral("EanQ36L"), QStringLiteral("MsiQ12N")};
    const QStringList utilisateur = {QStringLiteral("CodQ24L"), QStringLiteral("MsiQ12N")};
    const std::vector<cas> lignes = {
        {4, 2, tous, 1, 1, 1, 1},        {3, 0, tous, 1, 1, 1, 1},
        {4, 3, tous, 1, 1, 1, 1},        {2, 2, utilisateur, 1, 1, 1, 1},
        {2, 0, utilisateur, 0, 1, 0, 1}, {2, 3, utilisateur, 0, 1, 0, 1},
        {0, 2, {}, 0, 0, 0, 0},          {1, 2, {}, 0, 0, 0, 0},
        {4, 4, {}, 0, 0, 0, 0},          {4, -1, {}, 0, 0, 0, 0},
    };
    for (const cas& c : lignes) {
        SCOPED_TRACE(testing::Message() << "rights " << c.droits << " selection " << c.lesquelles);
        module().droits_polices = c.droits;
        parcours p;
        p(-1, c.lesquelles);
        EXPECT_EQ(p.noms, c.noms);
        ASSERT_EQ(p.statuts.size(), p.noms.size());
        for (qsizetype i = 0; i < p.noms.size(); ++i)
            EXPECT_EQ(p.statuts[i], retourne_statut_police(p.noms[i]));
        EXPECT_EQ(p.nb_ordi, c.ordi);
        EXPECT_EQ(p.nb_util, c.util);
        EXPECT_EQ(p.nb_ordi_QV, c.ordi_QV);
        EXPECT_EQ(p.nb_util_QV, c.util_QV);
    }
}

TEST(Catalogue, WalkOfOneGroupFollowsTheCatalogueOrderAndAppends)
{
    essai_polices::environnement e;
    for (const QString& n : noms_catalogue()) {
        if (n.startsWith(QStringLiteral("C128")) || n.startsWith(QStringLiteral("Ean128"))) {
            ASSERT_TRUE(e.depose(n, e.utilisateur));
        }
    }
    maj_t_polices_actives();
    module().droits_polices = droits_tous;
    parcours p;
    p(3, 2);
    // The documented catalogue order of the Code 128 and GS1-128 groups.
    ASSERT_EQ(p.noms.size(), 34);
    EXPECT_EQ(p.noms.mid(0, 7), (QStringList{"C128Q24A", "C128Q30A", "C128Q36A", "C128Q48A",
                                             "C128Q60A", "C128Q72A", "C128Q84A"}));
    EXPECT_EQ(p.noms.mid(21, 7), (QStringList{"C128Q12N", "C128Q18N", "C128Q24N", "C128Q36N",
                                              "C128Q48N", "C128Q60N", "C128Q72N"}));
    EXPECT_EQ(p.noms.mid(28), (QStringList{"Ean128Q56N", "Ean128Q57N", "Ean128Q58N", "Ean128Q59N",
                                           "Ean128Q60N", "Ean128Q90N"}));
    EXPECT_EQ(p.nb_util, 34);
    // Groups outside -1..6 select nothing; a second walk appends again.
    p(7, 2);
    p(-2, 2);
    p(1, 2);
    EXPECT_EQ(p.noms.size(), 34);
    p(3, 2);
    EXPECT_EQ(p.noms.size(), 68);
    EXPECT_EQ(p.nb_util, 68);
}

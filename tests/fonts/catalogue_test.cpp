#include "environnement_polices.h"

#include <QSet>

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
    for (const cas c : {cas{"C128Q24C", true, 24}, cas{"ItfQ144N", true, 144},
                        cas{"Ean128Q90N", true, 90}, cas{"C39Q12N", true, 12},
                        cas{"EanQ18N", true, 18}, cas{"EanQ12N", false, 0},
                        cas{"UpcQ30N", false, 0}, cas{"c128q24c", false, 0},
                        cas{"C128Q024C", false, 0}, cas{"../C128Q24C", false, 0},
                        cas{"C128Q24C/..", false, 0}, cas{"C128Q24C'--", false, 0},
                        cas{"", false, 0}}) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(est_nom_catalogue(QString::fromLatin1(c.nom)), c.catalogue);
        EXPECT_EQ(taille_du_nom(QString::fromLatin1(c.nom)), c.taille);
    }
}

#include "environnement_polices.h"

using namespace polices_fonctions;
using essai_polices::environnement;

TEST(PolicesActives, KeepsBarcodeFamiliesInListOrderAndTellsTheirPlace)
{
    environnement e;
    struct cas {
        const char* nom;
        QString dossier;
        enum_polices_statut statut;   // after a refresh
    };
    const QString q = QStringLiteral("/Quorvane");
    const std::vector<cas> lignes = {
        {"C39Q12N", e.ordinateur(), statut_ordinateur},
        {"C39Q18N", e.utilisateur, statut_utilisateur},
        {"C39Q24N", e.ordinateur() + q, statut_ordinateur_quorvane},
        {"C39Q36N", e.utilisateur + q, statut_utilisateur_quorvane},
        {"C39Q48N", e.racine + QStringLiteral("/autre"), statut_autre_lieu},
        {"C39Q60N", e.ordinateur() + QStringLiteral("/Autre"), statut_autre_lieu},
        {"C39Q72N", e.utilisateur + QStringLiteral("/Quorvane/plus"), statut_autre_lieu},
    };
    for (const cas& c : lignes)
        ASSERT_TRUE(e.depose(QString::fromLatin1(c.nom), c.dossier));

    // Not yet seen by a refresh: not installed.
    for (const cas& c : lignes)
        EXPECT_EQ(retourne_statut_police(QString::fromLatin1(c.nom)), statut_non_installee);
    maj_t_polices_actives();
    EXPECT_EQ(module().t_noms_polices_actives.size(), static_cast<qsizetype>(lignes.size()));
    for (const cas& c : lignes) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(retourne_statut_police(QString::fromLatin1(c.nom)), c.statut);
    }
    EXPECT_EQ(retourne_statut_police(QStringLiteral("C39Q84L")), statut_non_installee);
}

TEST(PolicesActives, FiltersOnTheFirstFourBytesAndTheLength)
{
    environnement e;
    struct cas {
        const char* famille;
        bool listee;
    };
    for (const cas c : {cas{"C128Qautre", true},    // another maker's C128 family
                        cas{"c128Qautre", false},   // lower case
                        cas{"C39Q12", false},       // 6 bytes
                        cas{"EanQ9", false}, cas{"Autre", false}, cas{"EanQ36L", true}})
        ASSERT_TRUE(e.depose(QString::fromLatin1(c.famille), e.utilisateur));
    maj_t_polices_actives();
    for (const cas c : {cas{"C128Qautre", true}, cas{"c128Qautre", false}, cas{"C39Q12", false},
                        cas{"EanQ9", false}, cas{"Autre", false}, cas{"EanQ36L", true}}) {
        SCOPED_TRACE(c.famille);
        EXPECT_EQ(module().t_noms_polices_actives.contains(QString::fromLatin1(c.famille)), c.listee);
    }
}

TEST(PolicesActives, AFamilyListedTwiceIsKeptTwiceAndAFreshRefreshForgetsRemovedFiles)
{
    environnement e;
    ASSERT_TRUE(e.depose(QStringLiteral("MsiQ12N"), e.utilisateur));
    ASSERT_TRUE(e.depose(QStringLiteral("MsiQ12N"), e.ordinateur()));
    maj_t_polices_actives();
    EXPECT_EQ(module().t_noms_polices_actives.count(QStringLiteral("MsiQ12N")), 2);

    QFile::remove(e.utilisateur + QStringLiteral("/MsiQ12N.ttf"));
    QFile::remove(e.ordinateur() + QStringLiteral("/MsiQ12N.ttf"));
    // Stale until the next refresh.
    EXPECT_NE(retourne_statut_police(QStringLiteral("MsiQ12N")), statut_non_installee);
    maj_t_polices_actives();
    EXPECT_TRUE(module().t_noms_polices_actives.isEmpty());
    EXPECT_EQ(retourne_statut_police(QStringLiteral("MsiQ12N")), statut_non_installee);
}

TEST(PolicesActives, FamilyCodesAreCaseSensitiveLittleEndianWords)
{
    auto code = [](const char* s) {
        return static_cast<uint32_t>(static_cast<unsigned char>(s[0]))
            | static_cast<uint32_t>(static_cast<unsigned char>(s[1])) << 8
            | static_cast<uint32_t>(static_cast<unsigned char>(s[2])) << 16
            | static_cast<uint32_t>(static_cast<unsigned char>(s[3])) << 24;
    };
    for (const char* c : {"EanQ", "C128", "C39Q", "UpcQ", "E25Q", "Ean1", "ItfQ", "MsiQ", "CodQ", "S25Q"})
        EXPECT_TRUE(maj_t_polices_actives_valide_police(code(c))) << c;
    for (const char* c : {"eanQ", "C129", "QnaE", "Ean2", "    "})
        EXPECT_FALSE(maj_t_polices_actives_valide_police(code(c))) << c;
}

#include "environnement_polices.h"
#include "quorvane/tests/support/tube_guette.h"

#include <QFileInfo>
#include <array>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

// A special file in a folder that fontconfig searches leaves that folder out of the list, and
// only it: its subfolders, its parent and the other folders are still listed, and nothing is ever
// opened in its place (fontconfig opens every file of a folder it reads, and would wait on a named
// pipe for ever).
TEST(PolicesActives, ASpecialFileLeavesItsOwnFolderOutOfTheListAndIsNeverOpened)
{
    struct cas {
        const char* nom;
        const char* tube;      // a named pipe, relative to the test's root ("" none)
        const char* lien;      // a link to it, the same way ("" none)
        const char* prise;     // a socket ("" none)
        const char* boucle;    // a link to the user font folder ("" none)
        std::array<enum_polices_statut, 4> statuts;   // of the four fonts below, in their order
    };
    const QString q = QStringLiteral("/Quorvane");
    // C39Q12N in the user folder, C39Q18N in its Quorvane subfolder, C39Q24N below that, C39Q36N in
    // the computer folder.
    constexpr std::array<enum_polices_statut, 4> toutes = {statut_utilisateur, statut_utilisateur_quorvane,
                                                           statut_autre_lieu, statut_ordinateur};
    const cas table[] = {
        {"a named pipe in the user folder", "utilisateur/Autre.ttf", "", "", "",
         {statut_non_installee, statut_utilisateur_quorvane, statut_autre_lieu, statut_ordinateur}},
        {"a link to a named pipe in the Quorvane subfolder", "tubes/tube", "utilisateur/Quorvane/lien.ttf", "", "",
         {statut_utilisateur, statut_non_installee, statut_autre_lieu, statut_ordinateur}},
        {"a socket below the Quorvane subfolder", "", "", "utilisateur/Quorvane/plus/prise", "",
         {statut_utilisateur, statut_utilisateur_quorvane, statut_non_installee, statut_ordinateur}},
        {"a named pipe in the Quorvane subfolder, and a link back to the user folder", "utilisateur/Quorvane/Autre.ttf",
         "", "", "utilisateur/boucle", {statut_utilisateur, statut_non_installee, statut_autre_lieu, statut_ordinateur}},
        {"a named pipe whose name starts with a dot", "utilisateur/.Autre.ttf", "", "", "", toutes},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        environnement e;
        const QString chemin_de = e.racine + u'/';
        ASSERT_TRUE(e.depose(QStringLiteral("C39Q12N"), e.utilisateur));
        ASSERT_TRUE(e.depose(QStringLiteral("C39Q18N"), e.utilisateur + q));
        ASSERT_TRUE(e.depose(QStringLiteral("C39Q24N"), e.utilisateur + q + QStringLiteral("/plus")));
        ASSERT_TRUE(e.depose(QStringLiteral("C39Q36N"), e.ordinateur()));
        std::optional<essais::tube_guette> tube;
        if (*c.tube) {
            const QString chemin = chemin_de + QLatin1String(c.tube);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(chemin).absolutePath()));
            tube.emplace(chemin);
            ASSERT_TRUE(tube->valide());
        }
        if (*c.lien) {
            ASSERT_TRUE(QFile::link(chemin_de + QLatin1String(c.tube), chemin_de + QLatin1String(c.lien)));
        }
        if (*c.boucle) {
            ASSERT_TRUE(QFile::link(e.utilisateur, chemin_de + QLatin1String(c.boucle)));
        }
        int prise = -1;
        if (*c.prise) {
            prise = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un adresse{};
            adresse.sun_family = AF_UNIX;
            const QByteArray chemin = QFile::encodeName(chemin_de + QLatin1String(c.prise));
            ASSERT_LT(chemin.size(), static_cast<qsizetype>(sizeof adresse.sun_path));
            std::memcpy(adresse.sun_path, chemin.constData(), chemin.size());
            ASSERT_EQ(::bind(prise, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse), 0);
        }

        maj_t_polices_actives();
        const char* noms[] = {"C39Q12N", "C39Q18N", "C39Q24N", "C39Q36N"};
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(retourne_statut_police(QLatin1String(noms[i])), c.statuts[i]) << noms[i];
        if (prise >= 0)
            ::close(prise);
        if (tube) {
            tube->arrete();
            EXPECT_EQ(tube->lecteurs(), 0) << "the named pipe was opened";
        }
    }
}

#include "environnement_polices.h"

#include <QFileInfo>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>

using namespace polices_fonctions;
using essai_polices::environnement;
using essai_polices::lit;

TEST(BibliothequePolices, ExtractsTheBytesOfTheRowUnchangedAndReadableByAll)
{
    environnement e;
    ASSERT_TRUE(e.ecrit_bibliotheque({QStringLiteral("C128Q24C"), QStringLiteral("ItfQ144N")}));
    int64_t code = 99;
    auto db = database_polices_ouvrir(false, true, &code);
    ASSERT_TRUE(db);
    EXPECT_EQ(code, 0);
    const QString fichier = e.racine + QStringLiteral("/ItfQ144N.ttf");
    // An existing file is replaced whole, whatever its permissions were.
    { QFile f(fichier); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); f.write("old contents"); }
    ::chmod(QFile::encodeName(fichier).constData(), 0600);
    EXPECT_TRUE(database_polices_extraire(QStringLiteral("ItfQ144N"), *db, fichier, &code));
    EXPECT_EQ(code, extraction_ok);
    EXPECT_EQ(lit(fichier), essai_polices::octets_police_essai(QStringLiteral("ItfQ144N")));
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(fichier).constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0644u);
    EXPECT_TRUE(e.j.messages.isEmpty());
}

TEST(BibliothequePolices, NoRowOrAnotherNameWritesNothingAndFails)
{
    environnement e;
    ASSERT_TRUE(e.ecrit_bibliotheque({QStringLiteral("C128Q24C")}));
    auto db = database_polices_ouvrir(false, false);
    ASSERT_TRUE(db);
    struct cas {
        const char* nom;
        int64_t code;
    };
    for (const cas c : {cas{"C39Q12N", extraction_pas_de_ligne},       // catalogue, no row
                        cas{"C128Q24C' OR '1'='1", extraction_nom_refuse},
                        cas{"../C128Q24C", extraction_nom_refuse}}) {
        SCOPED_TRACE(c.nom);
        const QString fichier = e.racine + QStringLiteral("/sortie.ttf");
        int64_t code = 0;
        EXPECT_FALSE(database_polices_extraire(QString::fromLatin1(c.nom), *db, fichier, &code));
        EXPECT_EQ(code, c.code);
        EXPECT_FALSE(QFileInfo::exists(fichier));
        EXPECT_TRUE(e.j.debug.last().startsWith(QStringLiteral("Erreur n°")));
        EXPECT_TRUE(e.j.debug.last().endsWith(QStringLiteral(" dans la fonction database_polices_extraire")));
    }
    // The connection stays usable.
    EXPECT_TRUE(database_polices_extraire(QStringLiteral("C128Q24C"), *db,
                                          e.racine + QStringLiteral("/ok.ttf")));
}

TEST(BibliothequePolices, AFailedWriteLeavesNoPartialFile)
{
    environnement e;
    ASSERT_TRUE(e.ecrit_bibliotheque({QStringLiteral("C128Q24C")}));
    auto db = database_polices_ouvrir(false, false);
    ASSERT_TRUE(db);
    const QString dossier = e.racine + QStringLiteral("/absent");
    int64_t code = 0;
    EXPECT_FALSE(database_polices_extraire(QStringLiteral("C128Q24C"), *db,
                                           dossier + QStringLiteral("/C128Q24C.ttf"), &code));
    EXPECT_EQ(code, extraction_entree_sortie);
    EXPECT_FALSE(QFileInfo::exists(dossier));
}

TEST(BibliothequePolices, ALinkIsNeverWrittenThrough)
{
    environnement e;
    ASSERT_TRUE(e.ecrit_bibliotheque({QStringLiteral("C128Q24C")}));
    auto db = database_polices_ouvrir(false, false);
    ASSERT_TRUE(db);
    const QString cible = e.racine + QStringLiteral("/ailleurs");
    const QString lien = e.racine + QStringLiteral("/C128Q24C.ttf");
    ASSERT_TRUE(QFile::link(cible, lien));
    int64_t code = 0;
    EXPECT_FALSE(database_polices_extraire(QStringLiteral("C128Q24C"), *db, lien, &code));
    EXPECT_EQ(code, extraction_entree_sortie);
    EXPECT_FALSE(QFileInfo::exists(cible));
    EXPECT_TRUE(QFileInfo(lien).isSymLink());
}

TEST(BibliothequePolices, ATableOfThreeColumnsFailsEveryExtraction)
{
    environnement e;
    {
        auto db = ouvre_bibliotheque(e.bibliotheque(), essai_polices::cle_essai, true);
        ASSERT_TRUE(db);
        ASSERT_EQ(sqlite3_exec(db->db(),
                               "CREATE TABLE t (n TEXT, d BLOB, x INTEGER);"
                               "INSERT INTO t VALUES ('C128Q24C', x'00010000', 1);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    auto db = database_polices_ouvrir(false, false);
    ASSERT_TRUE(db);
    int64_t code = 0;
    const QString fichier = e.racine + QStringLiteral("/C128Q24C.ttf");
    EXPECT_FALSE(database_polices_extraire(QStringLiteral("C128Q24C"), *db, fichier, &code));
    EXPECT_EQ(code, extraction_nb_champs);
    EXPECT_FALSE(QFileInfo::exists(fichier));
}

TEST(BibliothequePolices, MissingLibraryWrongKeyOrPlainFileAskToDownload)
{
    struct cas {
        const char* quoi;
        std::function<void(environnement&)> prepare;
    };
    const std::vector<cas> lignes = {
        {"missing", [](environnement&) {}},
        {"wrong key", [](environnement& e) {
             ASSERT_TRUE(e.ecrit_bibliotheque({QStringLiteral("C128Q24C")},
                                              QStringLiteral("another key entirely here")));
         }},
        {"default key", [](environnement& e) {
             ASSERT_TRUE(e.ecrit_bibliotheque({QStringLiteral("C128Q24C")}, cle_bibliotheque_defaut()));
         }},
        {"not a database", [](environnement& e) {
             QFile f(e.bibliotheque());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(4096, 'x'));
         }},
    };
    for (const cas& c : lignes) {
        SCOPED_TRACE(c.quoi);
        environnement e;
        c.prepare(e);
        int64_t code = 0;
        EXPECT_FALSE(database_polices_ouvrir(false, false, &code));
        EXPECT_EQ(code, ouverture_refusee);
        EXPECT_TRUE(e.j.propositions.isEmpty());

        e.j.reponse_proposition = polices_fonctions::choix_bouton_lien::bouton;  // "Cancel"
        EXPECT_FALSE(database_polices_ouvrir(false, true));
        ASSERT_EQ(e.j.propositions.size(), 1);
        EXPECT_EQ(e.j.propositions[0],
                  QStringLiteral("A failing has been detected in the Quorvane installation.\n\n"
                                 "Download the latest version and then start the installation again."));
        EXPECT_TRUE(e.j.pages_web.isEmpty());
        e.j.reponse_proposition = polices_fonctions::choix_bouton_lien::lien;  // "Download the last version"
        EXPECT_FALSE(database_polices_ouvrir(false, true));
        EXPECT_EQ(e.j.pages_web, QStringList{QStringLiteral("telecharger.html#quorvane")});
    }
}

TEST(BibliothequePolices, KeyIsASettingWithTheBuiltInDefault)
{
    environnement e;
    EXPECT_EQ(cle_bibliotheque(), essai_polices::cle_essai);
    definir_cle_bibliotheque({});
    const QString defaut = cle_bibliotheque_defaut();
    EXPECT_EQ(cle_bibliotheque(), defaut);
    EXPECT_EQ(defaut.size(), 33);
    EXPECT_EQ(defaut.split(QLatin1Char(' ')).size(), 4);
    ::setenv("QUORVANE_LIBRARY_KEY", "from the environment", 1);
    EXPECT_EQ(cle_bibliotheque(), QStringLiteral("from the environment"));
    ::unsetenv("QUORVANE_LIBRARY_KEY");
    // The key never reaches a developer message.
    ASSERT_TRUE(e.ecrit_bibliotheque({QStringLiteral("C128Q24C")}, QStringLiteral("other")));
    database_polices_ouvrir(true, false);
    database_polices_ouvrir(false, true);
    for (const QString& m : e.j.debug + e.j.messages + e.j.propositions)
        EXPECT_FALSE(m.contains(defaut));
}

TEST(BibliothequePolices, CreationModeReplacesTheLibraryByAnEmptyOne)
{
    environnement e;
    ASSERT_TRUE(e.ecrit_bibliotheque({QStringLiteral("C128Q24C")}));
    auto db = database_polices_ouvrir(true, false);
    ASSERT_TRUE(db);
    db.reset();
    auto relue = database_polices_ouvrir(false, false);
    ASSERT_TRUE(relue);
    int64_t code = 0;
    EXPECT_FALSE(database_polices_extraire(QStringLiteral("C128Q24C"), *relue,
                                           e.racine + QStringLiteral("/x.ttf"), &code));
    EXPECT_EQ(code, extraction_pas_de_ligne);
}

// One file through the server: results published whole, bad files moved with their reason.
#include "support.h"

#include "quorvane/server/instructions.h"
#include "quorvane/server/parametre.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/tests/support/transcription_serveur.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace serveur;
using test_serveur::fichier_utf8;

namespace {

class Processing : public test_serveur::ServeurTest {
protected:
    void SetUp() override
    {
        ServeurTest::SetUp();
        cree_arbre();
    }
    QString depose(const QString& nom, const QByteArray& octets)
    {
        const QString c = instructions() + u'/' + nom;
        ecrit(c, octets);
        return c;
    }
};

QString transcription(const char* parametre, const QString& donnee)
{
    classe_objet_transcripteur t;
    essais::prepare_transcripteur(*lit_parametre_transcription(QString::fromLatin1(parametre)), t);
    t.transcrit(donnee);
    return t.retour_chaine_resultat;
}

} // namespace

TEST_F(Processing, AScannedFileGivesAPublishedResult)
{
    const QString f = depose("a.txt", fichier_utf8("77", "P0110", "123\n"));
    EXPECT_EQ(serveur_traite_fi_tous(f, origine_scan), QString());
    EXPECT_FALSE(existe(f));
    EXPECT_EQ(contenu(resultats()), QStringList{"Result_77.txt"});
    EXPECT_EQ(lit(resultats() + "/Result_77.txt"), (transcription("P0110", "123") + "\n").toUtf8());
    EXPECT_FALSE(serveur_en_erreur_bloquante);
    // Files that clients read keep the umask, and only the server writes them.
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(resultats() + "/Result_77.txt").constData(), &st), 0);
    const mode_t masque = ::umask(0);
    ::umask(masque);
    EXPECT_EQ(st.st_mode & 0777, 0644 & ~masque);
}

TEST_F(Processing, EachEncodingAnsweredInItsOwn)
{
    using plateforme::encodage;
    const QString t1 = transcription("P0110", "1"), t2 = transcription("P0110", "2");
    struct cas { const char* nom; QByteArray entete; encodage e; QByteArray marque; const char* sep; };
    const cas table[] = {
        {"WL1", QByteArray::fromHex("A7") + "Quorvane", encodage::windows_latin1, {}, "\r\n"},
        {"U8", QByteArray::fromHex("C2A7") + "Quorvane", encodage::utf8, {}, "\n"},
        {"U8B", QByteArray::fromHex("EFBBBFC2A7") + "Quorvane", encodage::utf8, QByteArray::fromHex("EFBBBF"), "\r"},
        {"U16B", QByteArray::fromHex("FFFE") + plateforme::encode(QStringLiteral("§Quorvane"), encodage::utf16le),
         encodage::utf16le, QByteArray::fromHex("FFFE"), "\n"},
        {"U16", plateforme::encode(QStringLiteral("§Quorvane"), encodage::utf16le), encodage::utf16le, {}, "\u2028"},
        {"U61B", QByteArray::fromHex("FEFF") + plateforme::encode(QStringLiteral("§Quorvane"), encodage::utf16be),
         encodage::utf16be, QByteArray::fromHex("FEFF"), "\r\n"},
        {"U61", plateforme::encode(QStringLiteral("§Quorvane"), encodage::utf16be), encodage::utf16be, {}, "\u2029"},
        {"MR", QByteArray::fromHex("A4") + "Quorvane", encodage::macroman, {}, "\n"},
    };
    int n = 100;
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        const QString sep = QString::fromUtf8(c.sep);
        const QString corps = sep + QString::number(n) + sep + "P0110" + sep + "1" + sep + sep + "2";
        const QString f = depose(QString::fromLatin1(c.nom), c.entete + plateforme::encode(corps, c.e));
        EXPECT_EQ(serveur_traite_fi_tous(f, origine_scan), QString());
        const QByteArray attendu = c.marque + plateforme::encode(t1 + sep + sep + t2, c.e);
        EXPECT_EQ(lit(resultats() + "/Result_" + QString::number(n) + ".txt").toHex(' '), attendu.toHex(' '));
        ++n;
    }
    EXPECT_EQ(contenu(instructions()), QStringList());
}

// A lone last byte of a UTF-16 request is an invalid character of its last datum, as the file
// page reads it: never dropped without a word.
TEST_F(Processing, LoneLastByteOfAUtf16RequestIsAnInvalidCharacter)
{
    using plateforme::encodage;
    for (const encodage e : {encodage::utf16le, encodage::utf16be}) {
        SCOPED_TRACE(int(e));
        const QByteArray octets = QByteArray::fromHex(e == encodage::utf16le ? "FFFE" : "FEFF")
            + plateforme::encode(QStringLiteral("§Quorvane\n150\nP1000\n1\n2"), e) + QByteArray("7", 1);
        const QString f = depose(QStringLiteral("impair"), octets);
        EXPECT_EQ(serveur_traite_fi_tous(f, origine_scan), QString());
        const QString attendu = transcription("P1000", "1") + u'\n'
            + transcription("P1000", QStringLiteral("2\uFFFD"));
        ASSERT_FALSE(transcription("P1000", "2").startsWith(QStringLiteral("Error")));
        ASSERT_TRUE(transcription("P1000", QStringLiteral("2\uFFFD")).startsWith(QStringLiteral("Error: invalid char")));
        EXPECT_EQ(plateforme::decode(lit(resultats() + "/Result_150.txt").sliced(2), e), attendu);
    }
}

TEST_F(Processing, MalformedFilesGoToErrors)
{
    struct cas { const char* nom; QByteArray octets; const char* raison; };
    QByteArray etat = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane><a>1</a></quorvane>";
    const cas table[] = {
        {"entete", "bonjour\n1\nP0110\nX", "does not have a valid instructions file header or has been truncated."},
        {"etat", etat, "does not have a valid instructions file header or has been truncated."},
        {"interne inconnu", "QuorvaneZzzz", "does not have a valid instructions file header or has been truncated."},
        {"tab", "\xC2\xA7Quorvane\tX\n1\nP0110\nX", "does not have a first end of line of instructions file or has been truncated."},
        {"numero", fichier_utf8("abc", "P0110", "X"), "does not have a correct process number or has been truncated."},
        {"tronque", "\xC2\xA7Quorvane\n1\nP0110", "has been truncated."},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        const QString f = depose(QString::fromLatin1(c.nom), c.octets);
        EXPECT_EQ(serveur_traite_fi_tous(f, origine_scan),
                  QStringLiteral("The file \"") + c.nom + "\", found in the instructions folder, " + c.raison
                      + "\nIt was transferred to the wrong instructions files folder.");
        EXPECT_FALSE(existe(f));
        EXPECT_EQ(lit(erreurs() + u'/' + c.nom), c.octets);
        EXPECT_FALSE(serveur_en_erreur_bloquante);
    }
    EXPECT_EQ(contenu(resultats()), QStringList());
}

TEST_F(Processing, FilesLeftInPlaceForALaterPass)
{
    const QString vide = depose("vide", {});
    const QString zeros = depose("zeros", QByteArray(20, '\0'));
    EXPECT_EQ(serveur_traite_fi_tous(vide, origine_scan), QString());
    EXPECT_EQ(serveur_traite_fi_tous(zeros, origine_scan), QString());
    EXPECT_EQ(contenu(instructions()), (QStringList{"vide", "zeros"}));
    EXPECT_EQ(contenu(erreurs()), QStringList());
}

TEST_F(Processing, TextsOfTheOtherOrigins)
{
    const QString mauvais = depose("m.txt", "bonjour");
    const QString interpretation =
        "The file \"m.txt\" could not be interpreted.\nIt is :\n- neither a state file;\n- nor an instructions file;\n- nor a script file!";
    EXPECT_EQ(serveur_traite_fi_tous(mauvais, origine_p),
              "The file \"m.txt\", transmitted by command line, does not have a valid instructions file header or has been truncated.\nIt could not be processed!");
    for (int64_t o : {origine_ligne, origine_operateur, origine_test})
        EXPECT_EQ(serveur_traite_fi_tous(mauvais, o), interpretation);
    const QString tronque = depose("t.txt", "\xC2\xA7Quorvane\n1\nP0110");
    EXPECT_EQ(serveur_traite_fi_tous(tronque, origine_operateur),
              "The file \"t.txt\", designated by operator, has been truncated.\nIt could not be processed!");
    EXPECT_EQ(serveur_traite_fi_tous(instructions() + "/absent", origine_ligne),
              "The file \"absent\", designated by operator, could not be opened for reading.\nIt could not be processed!");
    // Other origins leave the file where it is.
    EXPECT_TRUE(existe(mauvais));
    EXPECT_TRUE(existe(tronque));
    EXPECT_EQ(contenu(erreurs()), QStringList());
}

TEST_F(Processing, TestRunFromTheProgrammingPage)
{
    const QString f = depose("essai.txt", fichier_utf8("77", "P0110", "1"));
    EXPECT_EQ(serveur_traite_fi_tous(f, origine_test), QStringLiteral("77"));
    EXPECT_TRUE(existe(f));
    EXPECT_TRUE(existe(resultats() + "/Result_77.txt"));
}

TEST_F(Processing, StateFilesByOrigin)
{
    const QString f = depose("s.quorvane", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane><a>1</a></quorvane>");
    EXPECT_EQ(serveur_traite_fi_tous(f, origine_ligne), QString());
    EXPECT_EQ(espion.lit(&test_serveur::hote_espion::fichiers_lancement), QStringList{f});
    EXPECT_EQ(serveur_traite_fi_tous(f, origine_operateur), QString());
    EXPECT_EQ(espion.lit(&test_serveur::hote_espion::questions),
              QStringList{"Do you want to restore a previously saved state of Quorvane?"});
    EXPECT_EQ(espion.lit(&test_serveur::hote_espion::etats_importes), QStringList{f});
    EXPECT_EQ(serveur_traite_fi_tous(f, origine_test), QStringLiteral("0"));
    EXPECT_TRUE(serveur_traite_fi_tous(f, origine_p).contains("does not have a valid instructions file header"));
    EXPECT_TRUE(existe(f));
}

TEST_F(Processing, OldResultThatCannotBeRemoved)
{
    // A folder under the result's name cannot be deleted: nothing is written, the scan stops,
    // and the request is kept in the Errors folder.
    QDir().mkpath(resultats() + "/Result_5.txt/x");
    const QString f = depose("r.txt", fichier_utf8("5", "P0110", "1"));
    EXPECT_EQ(serveur_traite_fi_tous(f, origine_scan),
              "The file \"r.txt\", found in the instructions folder, could not be processed because\n"
              "a results file named \"Result_5.txt\" pre-exists in the results folder!\n"
              "This error causes the server to stop its scanning!");
    EXPECT_TRUE(serveur_en_erreur_bloquante);
    EXPECT_FALSE(existe(f));
    EXPECT_TRUE(existe(erreurs() + "/r.txt"));
    EXPECT_EQ(contenu(resultats()), QStringList{"Result_5.txt"});
}

TEST_F(Processing, OldResultReplaced)
{
    ecrit(resultats() + "/Result_5.txt", "ancien contenu beaucoup plus long que le nouveau");
    const QString f = depose("r.txt", fichier_utf8("5", "P0310*", ""));
    EXPECT_EQ(serveur_traite_fi_tous(f, origine_scan), QString());
    EXPECT_EQ(lit(resultats() + "/Result_5.txt"), QByteArray());
}

TEST_F(Processing, ResultsFolderUnusable)
{
    QDir(resultats()).removeRecursively();
    ecrit(resultats(), "un fichier");
    const QString f = depose("r.txt", fichier_utf8("5", "P0110", "1"));
    EXPECT_EQ(serveur_traite_fi_tous(f, origine_scan),
              "The file \"r.txt\", found in the instructions folder, could not be processed!\n"
              "This error causes the server to stop its scanning!");
    EXPECT_TRUE(serveur_en_erreur_bloquante);
    EXPECT_EQ(serveur_erreur_sous_dossier.valeur(), "The results folder is is actually a file, not a directory!");
    EXPECT_TRUE(existe(erreurs() + "/r.txt"));
    // Not scanned: no blocking, no move.
    serveur_en_erreur_bloquante = false;
    const QString g = depose("g.txt", fichier_utf8("6", "P0110", "1"));
    EXPECT_EQ(serveur_traite_fi_tous(g, origine_operateur), "The file \"g.txt\", designated by operator, could not be processed!");
    EXPECT_FALSE(serveur_en_erreur_bloquante);
    EXPECT_TRUE(existe(g));
}

TEST_F(Processing, LinksAndSpecialFilesAreNeverOpened)
{
    const QString cible = temp.filePath("secret");
    ecrit(cible, fichier_utf8("9", "P0110", "1"));
    const QString lien = instructions() + "/lien";
    ASSERT_EQ(::symlink(QFile::encodeName(cible).constData(), QFile::encodeName(lien).constData()), 0);
    EXPECT_EQ(serveur_traite_fi_tous(lien, origine_scan),
              "The file \"lien\", found in the instructions folder, is not a regular file.\n"
              "It was transferred to the wrong instructions files folder.");
    EXPECT_TRUE(QFileInfo(erreurs() + "/lien").isSymLink());
    EXPECT_EQ(lit(cible), fichier_utf8("9", "P0110", "1"));
    // A link the operator designates is followed.
    EXPECT_EQ(serveur_traite_fi_tous(erreurs() + "/lien", origine_test), QStringLiteral("9"));
    QFile::remove(resultats() + "/Result_9.txt");

    const QString fifo = instructions() + "/fifo";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(serveur_traite_fi_tous(fifo, origine_p).contains("is not a regular file."));
    EXPECT_TRUE(serveur_traite_fi_tous(fifo, origine_scan).contains("It was transferred"));
    EXPECT_EQ(contenu(resultats()), QStringList());
}

TEST_F(Processing, TooLargeFileRefused)
{
    const QString f = instructions() + "/gros";
    ecrit(f, fichier_utf8("9", "P0110", "1"));
    ASSERT_EQ(::truncate(QFile::encodeName(f).constData(), taille_max_instructions + 1), 0);
    EXPECT_EQ(serveur_traite_fi_tous(f, origine_scan),
              "The file \"gros\", found in the instructions folder, is too large to be an instructions file.\n"
              "It was transferred to the wrong instructions files folder.");
}

TEST_F(Processing, NameWithALineEndForgesNoLine)
{
    const QString f = depose("x\n@forged", "bonjour");
    const QString t = serveur_traite_fi_tous(f, origine_scan);
    EXPECT_EQ(t.count(u'\n'), 1);
    EXPECT_TRUE(t.startsWith(QStringLiteral("The file \"x\uFFFD@forged\"")));
}

TEST_F(Processing, OperatorPathShowsTheFailure)
{
    const QString f = depose("m.txt", "bonjour");
    serveur_traite_fi_operateur(f, origine_operateur);
    ASSERT_EQ(espion.lit(&test_serveur::hote_espion::simples).size(), 1);
    EXPECT_TRUE(espion.lit(&test_serveur::hote_espion::simples)[0].startsWith("DThe file \"m.txt\" could not be interpreted."));
}

// Retrying file operations and the transfer to the Errors folder.
#include "support.h"

#include <QElapsedTimer>
#include <sys/stat.h>
#include <unistd.h>

using namespace serveur;

namespace {
class FileOperations : public test_serveur::ServeurTest {
protected:
    void SetUp() override
    {
        ServeurTest::SetUp();
        cree_arbre();
    }
};
} // namespace

TEST_F(FileOperations, DeleteMoveRename)
{
    EXPECT_TRUE(serveur_multi_delete(resultats() + "/absent", 100));
    ecrit(resultats() + "/a", "1");
    EXPECT_TRUE(serveur_multi_delete(resultats() + "/a", 100));
    EXPECT_FALSE(existe(resultats() + "/a"));
    ecrit(resultats() + "/b", "2");
    EXPECT_TRUE(serveur_multi_rename(resultats() + "/b", "c", 100));
    EXPECT_EQ(lit(resultats() + "/c"), "2");
    EXPECT_TRUE(serveur_multi_moveFileTo(resultats() + "/c", erreurs(), 100));
    EXPECT_EQ(lit(erreurs() + "/c"), "2");
    EXPECT_TRUE(serveur_multi_moveFileTo(resultats() + "/absent", erreurs(), 100));
    EXPECT_FALSE(serveur_multi_rename(resultats() + "/absent", "x", 30));
}

TEST_F(FileOperations, FailureAfterTheTimeout)
{
    QDir().mkpath(resultats() + "/d/e");
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(serveur_multi_delete(resultats() + "/d", 100));
    EXPECT_GE(t.elapsed(), 100);
    EXPECT_TRUE(existe(resultats() + "/d/e"));
}

TEST_F(FileOperations, CompleteWriteWithMark)
{
    struct cas { int bom; const char* codage; QByteArray octets; };
    const cas table[] = {
        {3, "U8", QByteArray::fromHex("EFBBBF C3A9")},
        {0, "U8", QByteArray::fromHex("C3A9")},
        {2, "U16", QByteArray::fromHex("FFFE E900")},
        {-2, "U61", QByteArray::fromHex("FEFF 00E9")},
        {0, "MR", QByteArray::fromHex("8E")},
        {7, "WL1", QByteArray::fromHex("E9")},
    };
    const QString f = resultats() + "/w.txt";
    ecrit(f, "un ancien contenu plus long");
    for (const auto& c : table) {
        SCOPED_TRACE(c.codage);
        EXPECT_TRUE(serveur_multi_write(f, c.bom, QStringLiteral("é"), QString::fromLatin1(c.codage), 100));
        EXPECT_EQ(lit(f).toHex(' '), c.octets.toHex(' '));
    }
    // Only the final file is left: no temporary.
    EXPECT_EQ(contenu(resultats()), QStringList{"w.txt"});
}

TEST_F(FileOperations, WriteReplacesALinkWithoutFollowingIt)
{
    const QString victime = temp.filePath("victime");
    ecrit(victime, "intact");
    const QString pre = resultats() + "/.Pre_5.txt";
    ASSERT_EQ(::symlink(QFile::encodeName(victime).constData(), QFile::encodeName(pre).constData()), 0);
    EXPECT_TRUE(serveur_multi_write(pre, 0, "resultat", "U8", 100));
    EXPECT_EQ(lit(victime), "intact");
    EXPECT_FALSE(QFileInfo(pre).isSymLink());
    EXPECT_EQ(lit(pre), "resultat");
}

TEST_F(FileOperations, TrashUnderATemporaryName)
{
    const QString f = instructions() + "/jeter.txt";
    ecrit(f, "x");
    ASSERT_TRUE(serveur_multi_moveFileTo(f, serveur_corbeille(), 100));
    EXPECT_FALSE(existe(f));
    const QStringList l = contenu(temp.filePath("donnees/Trash/files"));
    ASSERT_EQ(l.size(), 1);
    EXPECT_TRUE(l[0].startsWith(".Quorvane_") && l[0].endsWith(".temporary")) << l[0].toStdString();
}

TEST_F(FileOperations, TransferToErrors)
{
    const QString f = instructions() + "/mauvais.txt";
    ecrit(f, "nouveau");
    ecrit(erreurs() + "/mauvais.txt", "ancien");
    serveur_erreur_sous_dossier.definit("x");
    EXPECT_EQ(serveur_transfere_fi_en_erreurs(f, "is an alias."),
              "The file \"mauvais.txt\", found in the instructions folder, is an alias.\n"
              "It was transferred to the wrong instructions files folder.");
    EXPECT_EQ(lit(erreurs() + "/mauvais.txt"), "nouveau");
    EXPECT_FALSE(serveur_en_erreur_bloquante);
    EXPECT_TRUE(serveur_erreur_sous_dossier.vierge());

    // An Errors folder that is a file: the transfer fails, the scan stops, the reason stays.
    QDir(erreurs()).removeRecursively();
    ecrit(erreurs(), "x");
    ecrit(f, "encore");
    EXPECT_EQ(serveur_transfere_fi_en_erreurs(f, "is an alias."),
              "The file \"mauvais.txt\", found in the instructions folder, is an alias.\n"
              "It could not be transferred to the errors folder!\n"
              "This error causes the server to stop its scanning!");
    EXPECT_TRUE(serveur_en_erreur_bloquante);
    EXPECT_EQ(serveur_erreur_sous_dossier.valeur(), "The errors folder is is actually a file, not a directory!");
    EXPECT_TRUE(existe(f));
}

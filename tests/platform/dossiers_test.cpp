// The one rule for making a folder: whatever stands in its place is taken only when it is a
// folder itself, never a link to one; a folder above the first missing one is taken as the
// system gives it.
#include "quorvane/platform/fichiers_surs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = plateforme::fichiers;

namespace {

void lie(const QString& cible, const QString& lien)
{
    ASSERT_EQ(::symlink(QFile::encodeName(cible).constData(), QFile::encodeName(lien).constData()), 0);
}

} // namespace

TEST(FolderRule, LinkInAFoldersPlaceIsNeverTaken)
{
    QTemporaryDir t;
    ASSERT_TRUE(t.isValid());
    const QString ailleurs = t.filePath(QStringLiteral("ailleurs"));
    ASSERT_TRUE(QDir().mkdir(ailleurs));
    lie(ailleurs, t.filePath(QStringLiteral("vers_dossier")));
    lie(t.filePath(QStringLiteral("nulle_part")), t.filePath(QStringLiteral("pendant")));
    {
        QFile f(t.filePath(QStringLiteral("fichier")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    lie(t.path(), t.filePath(QStringLiteral("vers_parent")));

    struct cas {
        const char* chemin;
        int attendu;
    };
    const cas table[] = {
        {"neuf", 0},
        {"neuf/a/b", 0},
        {"ailleurs", 0},
        {"vers_dossier", ENOTDIR},
        {"pendant", ENOTDIR},
        {"fichier", ENOTDIR},
        {"vers_dossier/sous", 0},   // a folder above the missing one, reached as the system gives it
        {"pendant/sous", ENOTDIR},  // a missing folder to make, with a link in its place
        {"vers_parent/dessous/x", 0},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.chemin);
        const QString chemin = t.filePath(QLatin1String(c.chemin));
        EXPECT_EQ(fs::cree_dossiers(chemin, 0755), c.attendu);
        if (c.attendu == 0) {
            EXPECT_TRUE(QFileInfo(chemin).isDir());
        }
    }
    // One folder alone, by the same rule; it tells whether it made the folder.
    bool cree = true;
    EXPECT_EQ(fs::cree_dossier_si_absent(t.filePath(QStringLiteral("vers_dossier")), 0755, &cree), ENOTDIR);
    EXPECT_FALSE(cree);
    EXPECT_EQ(fs::cree_dossier_si_absent(t.filePath(QStringLiteral("ailleurs")), 0755, &cree), 0);
    EXPECT_FALSE(cree);
    EXPECT_EQ(fs::cree_dossier_si_absent(t.filePath(QStringLiteral("seul")), 0755, &cree), 0);
    EXPECT_TRUE(cree);
    // Nothing was made through the links.
    EXPECT_FALSE(QFileInfo::exists(t.filePath(QStringLiteral("nulle_part"))));
}

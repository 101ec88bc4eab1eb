// The program's one writer rule on a disk that fills up: a replaced file stays as it was, an
// append lands whole or not at all, and the cause comes back.
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/tests/support/disque_plein.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <sys/stat.h>

namespace fs = plateforme::fichiers;

namespace {

QByteArray lit(const QString& f)
{
    QFile q(f);
    return q.open(QIODevice::ReadOnly) ? q.readAll() : QByteArray("<absent>");
}

void ecrit(const QString& f, const QByteArray& o)
{
    QFile q(f);
    ASSERT_TRUE(q.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(q.write(o), o.size());
}

QStringList noms(const QString& d) { return QDir(d).entryList(QDir::Files | QDir::Hidden | QDir::System); }

// Every write of the file named `nom` fails with ENOSPC while it lives.
struct panne {
    explicit panne(const QString& nom, int e = ENOSPC)
    {
        fs::installe_panne_ecriture([nom, e](const QString& c) { return c.endsWith(u'/' + nom) ? e : 0; });
    }
    ~panne() { fs::installe_panne_ecriture({}); }
};

const QByteArray ancien = "ancien contenu\n";
const QByteArray nouveau = QByteArray(20000, 'n');

TEST(EcritureSure, FailedReplaceKeepsTheOldFileAndGivesTheCause)
{
    QTemporaryDir d;
    const QString f = d.filePath("f.txt");
    ecrit(f, ancien);
    {
        panne p("f.txt");
        EXPECT_EQ(fs::ecrit_atomique(f, nouveau, 0600, true), ENOSPC);
        // The streaming form: a failed piece is never renamed into place, even when the caller
        // goes on to termine().
        fs::ecriture_atomique w;
        ASSERT_EQ(w.ouvre(f, 0600), 0);
        EXPECT_EQ(w.ecrit(nouveau), ENOSPC);
        EXPECT_EQ(w.ecrit("encore"), ENOSPC);
        EXPECT_EQ(w.termine(), ENOSPC);
    }
    EXPECT_EQ(lit(f), ancien);
    EXPECT_EQ(noms(d.path()), QStringList{"f.txt"});
    // Another file is not touched by the hook, and the hook's removal ends the failures.
    EXPECT_EQ(fs::ecrit_atomique(f, nouveau, 0600), 0);
    EXPECT_EQ(lit(f), nouveau);
}

TEST(EcritureSure, FailedAppendLeavesTheFileAsItWas)
{
    QTemporaryDir d;
    const QString f = d.filePath("depot.txt");
    ecrit(f, ancien);
    {
        panne p("depot.txt");
        EXPECT_EQ(fs::ajoute_entier(f, nouveau, 0600), ENOSPC);
        fs::ajout_entier a;
        ASSERT_EQ(a.ouvre(f, 0600), 0);
        EXPECT_EQ(a.ecrit("debut"), ENOSPC);
        EXPECT_EQ(a.termine(), ENOSPC);
    }
    EXPECT_EQ(lit(f), ancien);
    // A file the failed append made is not left behind, empty.
    {
        panne p("neuf.txt");
        EXPECT_EQ(fs::ajoute_entier(d.filePath("neuf.txt"), nouveau, 0600), ENOSPC);
    }
    EXPECT_EQ(noms(d.path()), QStringList{"depot.txt"});
    // Once writes pass again the next append follows the old content directly.
    EXPECT_EQ(fs::ajoute_entier(f, "suite\n", 0600, true), 0);
    EXPECT_EQ(lit(f), ancien + "suite\n");
    // A missing file is made; a link is not followed.
    EXPECT_EQ(fs::ajoute_entier(d.filePath("neuf.txt"), "x", 0600), 0);
    EXPECT_EQ(lit(d.filePath("neuf.txt")), "x");
    ASSERT_TRUE(QFile::link(f, d.filePath("lien.txt")));
    EXPECT_NE(fs::ajoute_entier(d.filePath("lien.txt"), "y", 0600), 0);
    EXPECT_EQ(lit(f), ancien + "suite\n");
}

TEST(EcritureSure, ReplacedFileCanKeepItsPermissions)
{
    QTemporaryDir d;
    const QString f = d.filePath("etat.quorvane");
    ecrit(f, ancien);
    ASSERT_TRUE(QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    fs::ecriture_atomique w;
    ASSERT_EQ(w.ouvre(f, 0666, true), 0);
    ASSERT_EQ(w.ecrit(nouveau), 0);
    ASSERT_EQ(w.termine(true), 0);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A file left writable by others by an earlier run is not kept so: the mode asked is a ceiling.
TEST(EcritureSure, KeptPermissionsNeverPassTheModeAsked)
{
    QTemporaryDir d;
    const QString f = d.filePath("Quorvane_6_0.prefs");
    ecrit(f, ancien);
    ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0666), 0);
    fs::ecriture_atomique w;
    ASSERT_EQ(w.ouvre(f, 0644, true), 0);
    ASSERT_EQ(w.ecrit(nouveau), 0);
    ASSERT_EQ(w.termine(true), 0);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// Each cause in its own words: a read-only file system or a link in the way is not a permission
// refused, and what helps differs.
TEST(EcritureSure, CauseIsWorded)
{
    struct cas {
        int erreur;
        const char* attendu;
    };
    const cas table[] = {
        {.erreur = 0, .attendu = ""},
        {.erreur = ENOSPC, .attendu = "no space left on the disk"},
        {.erreur = EDQUOT, .attendu = "no space left on the disk"},
        {.erreur = EACCES, .attendu = "not allowed to write there"},
        {.erreur = EPERM, .attendu = "not allowed to write there"},
        {.erreur = EROFS, .attendu = "the file system is read-only"},
        {.erreur = ELOOP, .attendu = "a symbolic link is in the way, and links are not followed"},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.erreur);
        EXPECT_EQ(fs::cause_ecriture(c.erreur), QString::fromLatin1(c.attendu));
    }
    EXPECT_FALSE(fs::cause_ecriture(EIO).isEmpty());
}

// The same on a real disk filled to the last byte.
TEST(EcritureSure, FullDiskKeepsOldFilesAndAppendsNothing)
{
    essais::disque_plein disque;
    const QString f = disque.fichier("f.txt"), depot = disque.fichier("depot.txt");
    if (disque.monte()) {
        ecrit(f, ancien);
        ecrit(depot, ancien);
    }
    QUORVANE_DISQUE_OU_SAUTE(disque);

    EXPECT_EQ(fs::ecrit_atomique(f, nouveau, 0600), ENOSPC);
    EXPECT_EQ(lit(f), ancien);
    fs::ecriture_atomique w;
    ASSERT_EQ(w.ouvre(f, 0600), 0);
    EXPECT_EQ(w.ecrit(nouveau), ENOSPC);
    EXPECT_EQ(w.termine(), ENOSPC);
    EXPECT_EQ(lit(f), ancien);

    // The page the old content ends in has room for a few bytes: more than that is refused whole.
    EXPECT_EQ(fs::ajoute_entier(depot, nouveau, 0600), ENOSPC);
    EXPECT_EQ(lit(depot), ancien);
    // A new file gets no byte: it is not left there empty.
    EXPECT_EQ(fs::ajoute_entier(disque.fichier("neuf.txt"), nouveau, 0600), ENOSPC);
    EXPECT_EQ(noms(disque.chemin()), (QStringList{".remplissage", "depot.txt", "f.txt"}));

    disque.libere();
    EXPECT_EQ(fs::ajoute_entier(depot, "suite\n", 0600), 0);
    EXPECT_EQ(lit(depot), ancien + "suite\n");
}

} // namespace

// The named lock: one holder at a time, even within one process; whether it is held is read
// without taking it; a lock file that cannot be used is neither taken nor read as free.
#include "quorvane/platform/verrou_nomme.h"
#include "quorvane/tests/support/session_tenue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <thread>
#include <unistd.h>

namespace {

TEST(NamedLock, ReadingWhetherItIsHeldTakesNothing)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString chemin = d.filePath(QStringLiteral("verrou"));
    plateforme::verrou_nomme a(chemin), b(chemin);
    EXPECT_TRUE(b.libre());
    EXPECT_EQ(b.detenteur(), 0);
    EXPECT_FALSE(essais::verrou_tenu(chemin));
    ASSERT_TRUE(a.essaie());
    EXPECT_TRUE(essais::verrou_tenu(chemin));
    // The holder's process, as the kernel numbers it.
    EXPECT_EQ(b.detenteur(), ::getpid());
    // Another object, in this process too, finds it held and cannot take it.
    EXPECT_FALSE(b.libre());
    EXPECT_EQ(b.refus(), 0);
    EXPECT_FALSE(b.essaie());
    EXPECT_EQ(b.refus(), 0);
    // Its holder reads it as its own, and the readings left it held.
    EXPECT_TRUE(a.libre());
    EXPECT_TRUE(a.tenu());
    EXPECT_TRUE(essais::verrou_tenu(chemin));
    a.libere();
    EXPECT_FALSE(essais::verrou_tenu(chemin));
    EXPECT_EQ(b.detenteur(), 0);
    EXPECT_TRUE(b.libre());
    EXPECT_TRUE(b.essaie());
    EXPECT_FALSE(a.libre());
    EXPECT_FALSE(a.essaie());
}

// A wait for the lock ends with it once its holder lets it go, and without it after the bound.
TEST(NamedLock, WaitTakesTheLockOnceItsHolderLetsItGo)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString chemin = d.filePath(QStringLiteral("verrou"));
    plateforme::verrou_nomme a(chemin), b(chemin);
    EXPECT_TRUE(b.attend(0));
    b.libere();
    ASSERT_TRUE(a.essaie());
    EXPECT_FALSE(b.attend(20));
    EXPECT_FALSE(b.tenu());
    // Let go from another thread while the wait runs (or before it starts): taken either way.
    std::thread liberateur([&] { a.libere(); });
    EXPECT_TRUE(b.attend(30000));
    liberateur.join();
    EXPECT_TRUE(b.tenu());
    EXPECT_FALSE(a.essaie());
}

// A build before open file description locks held the lock with flock on the same file: whichever
// of the two builds takes it first, the other finds it held (read without taking it) and cannot
// take it.
TEST(NamedLock, EarlierBuildsFlockAndThisBuildsLockExcludeEachOther)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString chemin = d.filePath(QStringLiteral("verrou"));
    {
        SCOPED_TRACE("the earlier build first");
        const essais::verrou_flock ancien(chemin);
        ASSERT_TRUE(ancien.tenu());
        plateforme::verrou_nomme v(chemin);
        EXPECT_FALSE(v.libre());
        EXPECT_EQ(v.detenteur(), ::getpid());
        EXPECT_EQ(v.refus(), 0);
        EXPECT_FALSE(v.essaie());
        EXPECT_EQ(v.refus(), 0);
        EXPECT_FALSE(v.tenu());
        EXPECT_FALSE(essais::verrou_tenu(chemin)) << "a refused try left a lock behind";
    }
    {
        SCOPED_TRACE("this build first");
        plateforme::verrou_nomme v(chemin);
        EXPECT_TRUE(v.libre());
        ASSERT_TRUE(v.essaie());
        EXPECT_FALSE(essais::verrou_flock(chemin).tenu());
        v.libere();
        EXPECT_TRUE(essais::verrou_flock(chemin).tenu());
    }
}

TEST(NamedLock, LockFileThatCannotBeUsedIsNeitherTakenNorFree)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString dossier = d.filePath(QStringLiteral("dossier"));
    const QString lien = d.filePath(QStringLiteral("lien"));
    ASSERT_TRUE(QDir().mkdir(dossier));
    ASSERT_TRUE(QFile::link(d.filePath(QStringLiteral("cible")), lien));
    const struct {
        const char* nom;
        QString chemin;
        int refus;
    } table[] = {
        {.nom = "a folder", .chemin = dossier, .refus = EISDIR},
        {.nom = "a symbolic link", .chemin = lien, .refus = ELOOP},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        plateforme::verrou_nomme v(c.chemin);
        EXPECT_FALSE(v.libre());
        EXPECT_EQ(v.refus(), c.refus);
        EXPECT_FALSE(v.essaie());
        EXPECT_EQ(v.refus(), c.refus);
        EXPECT_FALSE(v.tenu());
    }
    // Nothing was made behind the link.
    EXPECT_FALSE(QFile::exists(d.filePath(QStringLiteral("cible"))));
}

} // namespace

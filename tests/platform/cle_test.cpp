// The font library's key leaves the process environment once taken, and a run started by this
// one receives it through a pipe, never through its environment.
#include "quorvane/platform/cle_bibliotheque.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

TEST(LibraryKey, TakenOutOfTheEnvironmentAndHandedToAChildThroughAPipe)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    ::setenv("QUORVANE_LIBRARY_KEY", "a key = with spaces", 1);
    plateforme::prend_cle_bibliotheque();
    EXPECT_EQ(std::getenv("QUORVANE_LIBRARY_KEY"), nullptr);
    EXPECT_EQ(plateforme::cle_bibliotheque_prise(), QStringLiteral("a key = with spaces"));

    // The child writes what its descriptor 3 holds, then its environment.
    const QString recu = dossier.filePath(QStringLiteral("recu"));
    const pid_t pid = plateforme::lance_detache(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("{ cat <&3; echo; env; } > \"$0\""), recu});
    ASSERT_GT(pid, 0);
    int statut = 0;
    ASSERT_EQ(::waitpid(pid, &statut, 0), pid);
    ASSERT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
    QFile f(recu);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArrayList lignes = f.readAll().split('\n');
    ASSERT_FALSE(lignes.isEmpty());
    EXPECT_EQ(lignes.front(), "a key = with spaces");
    EXPECT_TRUE(lignes.contains("QUORVANE_LIBRARY_KEY_FD=3"));
    for (const QByteArray& l : lignes.mid(1))
        EXPECT_FALSE(l.startsWith("QUORVANE_LIBRARY_KEY=")) << l.toStdString();

    // The child's own run takes it from the pipe the same way (this process plays it here).
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    ASSERT_EQ(::write(tube[1], "from the parent", 15), 15);
    ::close(tube[1]);
    const int sauve = ::dup(3);
    ASSERT_EQ(::dup2(tube[0], 3), 3);
    ::close(tube[0]);
    ::setenv("QUORVANE_LIBRARY_KEY_FD", "3", 1);
    plateforme::prend_cle_bibliotheque();
    EXPECT_EQ(plateforme::cle_bibliotheque_prise(), QStringLiteral("from the parent"));
    EXPECT_EQ(std::getenv("QUORVANE_LIBRARY_KEY_FD"), nullptr);
    // The pipe was closed once read.
    EXPECT_EQ(::fcntl(3, F_GETFD), -1);
    if (sauve >= 0) {
        ::dup2(sauve, 3);
        ::close(sauve);
    }
}

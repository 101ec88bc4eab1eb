// The unprivileged run that permission tests use (essais::relance_sans_privileges): file
// permissions bind it as they bind an ordinary account, wherever the build lives.
#include "quorvane/tests/support/privileges.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// errno of an open(2) that is expected to fail; 0 when it succeeded.
int echec_ouverture(const QByteArray& chemin, int drapeaux)
{
    errno = 0;
    const int fd = ::open(chemin.constData(), drapeaux, 0644);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

} // namespace

TEST(UnprivilegedRun, FilePermissionsBindItAsAnOrdinaryAccount)
{
    if (!essais::permissions_effectives()) {
        EXPECT_TRUE(essais::relance_sans_privileges());
        return;
    }
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QByteArray racine = QFile::encodeName(tmp.path());
    const QByteArray lecture_seule = racine + "/lecture_seule";
    const QByteArray ferme = racine + "/ferme";
    const QByteArray illisible = racine + "/illisible";
    const QByteArray protege = racine + "/protege";
    ASSERT_EQ(::mkdir(lecture_seule.constData(), 0755), 0);
    ASSERT_EQ(::mkdir(ferme.constData(), 0755), 0);
    ASSERT_EQ(echec_ouverture(ferme + "/f", O_WRONLY | O_CREAT), 0);
    ASSERT_EQ(echec_ouverture(illisible, O_WRONLY | O_CREAT), 0);
    ASSERT_EQ(echec_ouverture(protege, O_WRONLY | O_CREAT), 0);
    ASSERT_EQ(::chmod(lecture_seule.constData(), 0555), 0);
    ASSERT_EQ(::chmod(ferme.constData(), 0600), 0);
    ASSERT_EQ(::chmod(illisible.constData(), 0200), 0);
    ASSERT_EQ(::chmod(protege.constData(), 0444), 0);

    // A folder of its own without write permission, a file without read or write permission,
    // a folder without search permission.
    EXPECT_EQ(echec_ouverture(lecture_seule + "/f", O_WRONLY | O_CREAT), EACCES);
    EXPECT_NE(::access(lecture_seule.constData(), W_OK), 0);
    EXPECT_EQ(echec_ouverture(illisible, O_RDONLY), EACCES);
    EXPECT_EQ(echec_ouverture(protege, O_WRONLY), EACCES);
    EXPECT_EQ(echec_ouverture(ferme + "/f", O_RDONLY), EACCES);
    // Root without them: a file another account owns keeps its mode.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(protege.constData(), essais::utilisateur_sans_privileges, essais::groupe_sans_privileges), 0);
        errno = 0;
        EXPECT_NE(::chmod(protege.constData(), 0666), 0);
        EXPECT_EQ(errno, EPERM);
    }
    ::chmod(lecture_seule.constData(), 0755);
    ::chmod(ferme.constData(), 0755);
}

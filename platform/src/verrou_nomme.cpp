#include "quorvane/platform/verrou_nomme.h"

#include <QDeadlineTimer>
#include <QByteArrayList>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace plateforme {
namespace {

// A lock of the whole file.
struct flock verrou_entier(short type)
{
    struct flock v {};
    v.l_type = type;
    v.l_whence = SEEK_SET;
    v.l_start = 0;
    v.l_len = 0;
    return v;
}

// Builds before open file description locks took the lock with flock: it is taken too, so that an
// instance of either build keeps the other out. Whether a flock is held is read from the kernel's
// table of locks (/proc/locks), never by trying it: the holder's process number when one is held
// on the file open on `fd` (0 for a holder the table does not number, one of another process
// namespace), none otherwise. A table that cannot be read leaves the description's locks alone to
// tell.
std::optional<int64_t> detenteur_flock(int fd)
{
    struct stat st;
    QFile table(QStringLiteral("/proc/locks"));
    if (::fstat(fd, &st) < 0 || !table.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The file as the table names it: the device's major and minor in hex, then the inode.
    char nom[64];
    std::snprintf(nom, sizeof nom, "%02x:%02x:%" PRIuMAX, major(st.st_dev), minor(st.st_dev), uintmax_t(st.st_ino));
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:5367068 0 EOF"; a waiter's line has "->" after its number.
    for (const QByteArray& ligne : table.readAll().split('\n')) {
        const QByteArrayList champs = ligne.simplified().split(' ');
        if (champs.size() >= 6 && champs[1] == "FLOCK" && champs[5] == nom)
            return std::max<int64_t>(0, champs[4].toLongLong());
    }
    return std::nullopt;
}

} // namespace

verrou_nomme::verrou_nomme(QString chemin) : chemin_(std::move(chemin)) {}

verrou_nomme::~verrou_nomme() { libere(); }

int verrou_nomme::ouvre()
{
    refus_ = 0;
    const QByteArray c = QFile::encodeName(chemin_);
    int fd;
    do
        fd = ::open(c.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        refus_ = errno;
        return -1;
    }
    // Only a lock file of this account is a lock of its own: another account's would let that
    // account hold, free or rewrite it.
    struct stat st;
    if (::fstat(fd, &st) < 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        refus_ = EPERM;
        ::close(fd);
        return -1;
    }
    return fd;
}

bool verrou_nomme::essaie()
{
    if (fd_ >= 0)
        return true;
    const int fd = ouvre();
    if (fd < 0)
        return false;
    struct flock v = verrou_entier(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &v) < 0) {
        ::close(fd);
        return false;
    }
    // Held by an earlier build's flock: left at once. A file system without flock had no such
    // holder (that build could not lock there), so the lock above stands alone.
    int r;
    do
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r < 0 && errno == EINTR);
    if (r < 0 && errno == EWOULDBLOCK) {
        v.l_type = F_UNLCK;
        ::fcntl(fd, F_OFD_SETLK, &v);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

bool verrou_nomme::attend(int delai_ms)
{
    // A holder only keeps it for a short piece of work, and the kernel frees it when the holder
    // dies: tried again at short, growing intervals.
    const QDeadlineTimer limite(delai_ms);
    for (int pause_ms = 1;; pause_ms = std::min(pause_ms + 1, 10)) {
        if (essaie())
            return true;
        if (refus_ != 0 || limite.hasExpired())
            return false;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(pause_ms, std::max<qint64>(1, limite.remainingTime()))));
    }
}

bool verrou_nomme::libre()
{
    if (fd_ >= 0)
        return true;
    const int fd = ouvre();
    if (fd < 0)
        return false;
    // Reads the holder that would keep a try out, if any; nothing is taken.
    struct flock v = verrou_entier(F_WRLCK);
    const bool lu = ::fcntl(fd, F_OFD_GETLK, &v) == 0;
    const bool personne = lu && v.l_type == F_UNLCK && !detenteur_flock(fd);
    ::close(fd);
    return personne;
}

int64_t verrou_nomme::detenteur()
{
    const int fd = ouvre();
    if (fd < 0)
        return 0;
    const int64_t pid = detenteur_flock(fd).value_or(0);
    ::close(fd);
    return pid;
}

void verrou_nomme::libere()
{
    if (fd_ < 0)
        return;
    // Left explicitly: a child forked meanwhile shares the description.
    ::flock(fd_, LOCK_UN);
    struct flock v = verrou_entier(F_UNLCK);
    ::fcntl(fd_, F_OFD_SETLK, &v);
    ::close(fd_);
    fd_ = -1;
}

} // namespace plateforme

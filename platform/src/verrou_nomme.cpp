#include "quorvane/platform/verrou_nomme.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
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
    ::close(fd);
    return lu && v.l_type == F_UNLCK;
}

void verrou_nomme::libere()
{
    if (fd_ < 0)
        return;
    // Left explicitly: a child forked meanwhile shares the description.
    struct flock v = verrou_entier(F_UNLCK);
    ::fcntl(fd_, F_OFD_SETLK, &v);
    ::close(fd_);
    fd_ = -1;
}

} // namespace plateforme

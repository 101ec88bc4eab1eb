#include "quorvane/platform/verrou_nomme.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plateforme {

verrou_nomme::verrou_nomme(QString chemin) : chemin_(std::move(chemin)) {}

verrou_nomme::~verrou_nomme() { libere(); }

bool verrou_nomme::essaie()
{
    if (fd_ >= 0)
        return true;
    refus_ = 0;
    const QByteArray c = QFile::encodeName(chemin_);
    int fd;
    do
        fd = ::open(c.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        refus_ = errno;
        return false;
    }
    // Only a lock file of this account is a lock of its own: another account's would let that
    // account hold, free or rewrite it.
    struct stat st;
    if (::fstat(fd, &st) < 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        refus_ = EPERM;
        ::close(fd);
        return false;
    }
    int r;
    do
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r < 0 && errno == EINTR);
    if (r < 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void verrou_nomme::libere()
{
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

} // namespace plateforme

#pragma once
// Whether a permanent instance holds the server session of a shared folder, read from the kernel's
// table of locks without taking the lock: a check never keeps an instance that starts meanwhile
// out. Header only.
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace essais {

// Whether some open file description holds a lock on the file (false when it is missing).
inline bool verrou_tenu(const QString& chemin)
{
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct flock v {};
    v.l_type = F_WRLCK;
    v.l_whence = SEEK_SET;
    const bool lu = ::fcntl(fd, F_OFD_GETLK, &v) == 0;
    ::close(fd);
    return lu && v.l_type != F_UNLCK;
}

// The session's lock file lies in the shared folder (QUORVANE_SHARED_DIR).
inline bool session_tenue(const QString& partage)
{
    return verrou_tenu(partage + QStringLiteral("/.org.quorvane.quorvane_6_0.tmp"));
}

// The session lock as builds before open file description locks took it: flock(LOCK_EX) on the
// lock file, through a description of its own, tried once. Held from a successful construction to
// its end, in this process or a child forked meanwhile.
class verrou_flock {
public:
    explicit verrou_flock(const QString& chemin)
        : fd_(::open(QFile::encodeName(chemin).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600))
    {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~verrou_flock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    verrou_flock(const verrou_flock&) = delete;
    verrou_flock& operator=(const verrou_flock&) = delete;
    bool tenu() const { return fd_ >= 0; }

private:
    int fd_;
};

} // namespace essais

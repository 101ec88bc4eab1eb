#pragma once
// A named system-wide mutex: an exclusive flock on a lock file. The kernel frees it when the
// holder dies, and two objects on the same name exclude each other even inside one process.
#include <QString>

namespace plateforme {

class verrou_nomme {
public:
    // chemin: the lock file (created when missing, private mode, never followed if a link).
    explicit verrou_nomme(QString chemin);
    ~verrou_nomme();
    verrou_nomme(const verrou_nomme&) = delete;
    verrou_nomme& operator=(const verrou_nomme&) = delete;

    // Tries once without waiting; true when this object holds the lock afterwards. A lock file
    // that is not a regular file of this account is never taken.
    bool essaie();
    // Why the last try could not use the lock file at all: 0 when it could (held by another or
    // not), EPERM for a file that is not a regular file of this account, else the open's errno.
    int refus() const { return refus_; }
    // Leaves the lock when held.
    void libere();
    bool tenu() const { return fd_ >= 0; }
    const QString& chemin() const { return chemin_; }

private:
    QString chemin_;
    int fd_ = -1;
    int refus_ = 0;
};

} // namespace plateforme

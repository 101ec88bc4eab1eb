#pragma once
// A named system-wide mutex: an exclusive lock on a lock file, owned by the open file description
// (not by the process), so two objects on the same name exclude each other even inside one
// process. The kernel frees it when the holder dies. Whether it is held can be read without
// taking it, so a check never keeps a taker out. The holder also holds flock on the file, the
// lock earlier builds took: an instance of either build keeps the other out.
#include <QString>

#include <cstdint>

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
    // Waits for the lock up to `delai_ms` while another holder has it; true when this object
    // holds it afterwards. A lock file that cannot be used is not waited on.
    bool attend(int delai_ms);
    // Whether a try now would take the lock, read without taking it even for an instant: false
    // when another holder has it (an earlier build's flock too, read from /proc/locks when it can
    // be read), or when the lock file cannot be used (refus() says why). True when this object
    // holds it.
    bool libre();
    // Why the last try or reading could not use the lock file at all: 0 when it could (held by
    // another or not), EPERM for a file that is not a regular file of this account, else the
    // open's errno.
    int refus() const { return refus_; }
    // The process that holds the lock, as the kernel's table of locks numbers it (read without
    // taking anything); 0 when nobody holds it or the holder cannot be numbered from here.
    int64_t detenteur();
    // Leaves the lock when held.
    void libere();
    bool tenu() const { return fd_ >= 0; }
    const QString& chemin() const { return chemin_; }

private:
    // The lock file opened for the lock, -1 with refus_ set when it cannot be used.
    int ouvre();

    QString chemin_;
    int fd_ = -1;
    int refus_ = 0;
};

} // namespace plateforme

#pragma once
// A second local account for tests of a folder that several accounts share: nobody, reached
// through setpriv. Its actions are done by system tools only (sh and what it runs), never by our
// programs, which that account may not be able to load. It needs root (CI runs as root); the
// shared folder sits in a parent every account can reach. Header only.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace essais {

inline constexpr uid_t uid_autre_compte = 65534;   // nobody
inline constexpr gid_t gid_autre_compte = 65534;   // nogroup

// A third account, daemon, to own entries beside the second: none where the system has no such
// account.
struct compte {
    uid_t uid;
    gid_t gid;
    QString nom;
};
inline std::optional<compte> compte_tiers()
{
    const passwd* p = ::getpwnam("daemon");
    if (!p)
        return std::nullopt;
    return compte{p->pw_uid, p->pw_gid, QString::fromLocal8Bit(p->pw_name)};
}

// Why the second account cannot be had here ("" when it can).
inline QString autre_compte_indisponible()
{
    if (::geteuid() != 0)
        return QStringLiteral("a second account needs root");
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        return QStringLiteral("setpriv (util-linux) is missing");
    return {};
}

// Runs the shell script as an account (its user and group), with the arguments as $1, $2...; true
// when it ended with status 0. Its output goes to `sortie` when given.
inline bool comme_compte(uid_t uid, gid_t gid, const QString& script, const QStringList& arguments = {},
                         QByteArray* sortie = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(QStringLiteral("/"));
    QStringList a{QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(gid),
                  QStringLiteral("--clear-groups"), QStringLiteral("--"), QStringLiteral("/bin/sh"),
                  QStringLiteral("-c"), script, QStringLiteral("sh")};
    a += arguments;
    p.start(QStandardPaths::findExecutable(QStringLiteral("setpriv")), a);
    p.closeWriteChannel();
    const bool fini = p.waitForFinished(60000);
    if (sortie)
        *sortie = p.readAll();
    if (!fini) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The same as the second account.
inline bool comme_autre_compte(const QString& script, const QStringList& arguments = {}, QByteArray* sortie = nullptr)
{
    return comme_compte(uid_autre_compte, gid_autre_compte, script, arguments, sortie);
}

// A folder that every account may write, as /tmp is (mode 1777), inside a parent every account
// can reach (the test's own temporary folder may be closed to them).
class dossier_commun {
public:
    dossier_commun() : parent_(QStringLiteral("/tmp/quorvane_comptes-XXXXXX"))
    {
        const QString d = parent_.filePath(QStringLiteral("commun"));
        valide_ = parent_.isValid() && ::chmod(QFile::encodeName(parent_.path()).constData(), 0755) == 0
            && QDir().mkdir(d) && ::chmod(QFile::encodeName(d).constData(), 01777) == 0;
    }
    bool valide() const { return valide_; }
    // The parent: reachable by every account, writable by the test's only.
    QString parent() const { return parent_.path(); }
    // The folder every account writes.
    QString chemin() const { return parent_.filePath(QStringLiteral("commun")); }

private:
    QTemporaryDir parent_;
    bool valide_ = false;
};

// Mode bits of a path (lstat), -1 when it cannot be had.
inline int mode_de(const QString& chemin)
{
    struct stat st;
    return ::lstat(QFile::encodeName(chemin).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Sets the process's umask for a scope (tests of what is written whatever the umask).
class umask_temporaire {
public:
    explicit umask_temporaire(mode_t m) : avant_(::umask(m)) {}
    ~umask_temporaire() { ::umask(avant_); }
    umask_temporaire(const umask_temporaire&) = delete;
    umask_temporaire& operator=(const umask_temporaire&) = delete;

private:
    mode_t avant_;
};

} // namespace essais

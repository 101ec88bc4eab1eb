#pragma once
// Tests whose condition is a permission refused. Root passes every permission check, and CI runs
// as root: there such a test runs itself again, in a process of its own, as an unprivileged user
// (setpriv), so its checks still run. Header only.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace essais {

// The unprivileged user and group the test runs as: nobody and nogroup.
inline constexpr uid_t utilisateur_sans_privileges = 65534;
inline constexpr gid_t groupe_sans_privileges = 65534;

// Whether permissions bind this process: false for root.
inline bool permissions_effectives() { return ::geteuid() != 0; }

// Runs the current test again as the unprivileged user, with a temporary folder and a home of its
// own (ctest's may be closed to that user). Succeeds when it ran and passed, not skipped; the
// failure carries its output.
inline ::testing::AssertionResult relance_sans_privileges()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filtre = QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name());
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        return ::testing::AssertionFailure() << "setpriv (util-linux) is missing";
    const QString programme = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    // A folder every user can reach, then one of the user's own inside it.
    QTemporaryDir parent(QStringLiteral("/tmp/quorvane_sans_privileges-XXXXXX"));
    if (!parent.isValid() || ::chmod(QFile::encodeName(parent.path()).constData(), 0755) != 0)
        return ::testing::AssertionFailure() << "no temporary folder";
    const QString dossier = parent.filePath(QStringLiteral("utilisateur"));
    if (!QDir().mkpath(dossier)
        || ::chown(QFile::encodeName(dossier).constData(), utilisateur_sans_privileges, groupe_sans_privileges) != 0)
        return ::testing::AssertionFailure() << "the user's folder could not be made";
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("TMPDIR"), dossier);
    e.insert(QStringLiteral("HOME"), dossier);
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), dossier);
    QProcess p;
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(dossier);
    p.start(setpriv, {QStringLiteral("--reuid=%1").arg(utilisateur_sans_privileges),
                      QStringLiteral("--regid=%1").arg(groupe_sans_privileges), QStringLiteral("--clear-groups"),
                      QStringLiteral("--"), programme, QStringLiteral("--gtest_filter=") + filtre});
    if (!p.waitForStarted(30000) || !p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return ::testing::AssertionFailure() << "the unprivileged run did not end";
    }
    const QByteArray sortie = p.readAll();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !sortie.contains("[  PASSED  ] 1 test.")
        || sortie.contains("[  SKIPPED ]"))
        return ::testing::AssertionFailure() << "the unprivileged run of " << filtre.toStdString()
                                             << " did not pass (status " << p.exitCode() << "):\n"
                                             << sortie.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace essais

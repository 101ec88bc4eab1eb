#pragma once
// Tests whose condition is a permission refused. Root passes every permission check, and CI runs
// as root: there such a test runs itself again, in a process of its own, without the
// capabilities that pass over file permissions (setpriv), so its checks still run. The run stays
// root, so it reaches the build wherever it lives (a checkout under /root, mode 0700). Header
// only.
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
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace essais {

// The unprivileged user and group of the system: nobody and nogroup.
inline constexpr uid_t utilisateur_sans_privileges = 65534;
inline constexpr gid_t groupe_sans_privileges = 65534;

// The capabilities that pass over file permissions, as setpriv names them to drop them.
inline constexpr const char* capacites_hors_permissions = "-dac_override,-dac_read_search,-fowner";

// Whether permissions bind this process: false while it holds a capability that passes over
// them (root's), true for an ordinary user and for root without them.
inline bool permissions_effectives()
{
    __user_cap_header_struct entete{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct donnees[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &entete, donnees) != 0)
        return ::geteuid() != 0;
    constexpr __u32 hors_permissions = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    return (donnees[0].effective & hors_permissions) == 0;
}

// Runs the current test again without the capabilities that pass over file permissions, with a
// temporary folder and a home of its own. Succeeds when it ran and passed, not skipped; the
// failure carries its output.
inline ::testing::AssertionResult relance_sans_privileges()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filtre = QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name());
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        return ::testing::AssertionFailure() << "setpriv (util-linux) is missing";
    const QString programme = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    QTemporaryDir dossier(QStringLiteral("/tmp/quorvane_sans_privileges-XXXXXX"));
    if (!dossier.isValid())
        return ::testing::AssertionFailure() << "no temporary folder";
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("TMPDIR"), dossier.path());
    e.insert(QStringLiteral("HOME"), dossier.path());
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), dossier.path());
    QProcess p;
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(dossier.path());
    // Out of the bounding and inheritable sets, they are not given back by the exec of a root
    // process, nor reach any program it starts.
    const QString hors = QString::fromLatin1(capacites_hors_permissions);
    p.start(setpriv, {QStringLiteral("--inh-caps=") + hors, QStringLiteral("--bounding-set=") + hors,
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

// The real program on a real X server with a window manager: "-q" on the permanent instance
// (all functions, server only, the launch-mode preview) exits 0 only once the instance's process
// has ended, so that a script may replace the program or its folders at once.
#include "programme_reel.h"

#include <QFile>
#include <QProcess>

#include "quorvane/tests/support/attente.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct cas_q {
    const char* nom;
    const char* commutateur;  // "" for a plain launch
};

void PrintTo(const cas_q& c, std::ostream* os) { *os << c.nom; }

// Whether the process has ended: gone, or a zombie its parent has not collected yet.
bool processus_fini(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QByteArray l = f.readAll();
    const qsizetype fin_nom = l.lastIndexOf(')');
    return fin_nom >= 0 && (l.mid(fin_nom + 2, 1) == "Z" || l.mid(fin_nom + 2, 1) == "X");
}

class QuitterQReel : public essais_fenetre::ProgrammeReel, public ::testing::WithParamInterface<cas_q> {};

TEST_P(QuitterQReel, ReturnsOnceTheInstanceProcessHasEnded)
{
    const cas_q c = GetParam();
    prepare({"xdotool"}, "exit 0\n");
    if (IsSkipped() || HasFatalFailure())
        return;
    if (*c.commutateur) {
        quorvane.setProcessEnvironment(env);
        quorvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        quorvane.start(programme, {QLatin1String(c.commutateur)});
        ASSERT_TRUE(quorvane.waitForStarted(5000));
    } else {
        lance();
        if (HasFatalFailure())
            return;
    }
    ASSERT_TRUE(essais_fenetre::scan_repond(env)) << "the instance does not serve";
    const qint64 pid = quorvane.processId();

    QProcess q;
    q.setProcessEnvironment(env);
    q.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    q.start(programme, {QStringLiteral("-q")});
    ASSERT_TRUE(q.waitForFinished(30000));
    EXPECT_EQ(q.exitCode(), 0);
    // Looked at before this test collects the instance's end.
    EXPECT_TRUE(processus_fini(pid)) << "-q returned while the instance's process still runs";
    EXPECT_TRUE(quorvane.waitForFinished(30000));
    EXPECT_EQ(quorvane.exitStatus(), QProcess::NormalExit);
}

INSTANTIATE_TEST_SUITE_P(Xvfb, QuitterQReel,
                         ::testing::Values(cas_q{"toutes_fonctions", ""}, cas_q{"serveur_seul", "-o"},
                                           cas_q{"previsu", "-w"}),
                         [](const ::testing::TestParamInfo<cas_q>& i) { return std::string(i.param.nom); });

} // namespace

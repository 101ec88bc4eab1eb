// A one-datum "-s" run from process start to exit, beside /bin/true (the cost of any process),
// a program that only loads QtCore (the floor of any run of ours) and a one-symbol zint run
// (another barcode command line). The "-s" benchmark also times zint and the floor in the same
// run, one run of each per round, and prints "x_zint" (its time over zint's; lower is faster),
// "x_plancher" (its time over the floor's) and "plancher_x_zint" (the floor's over zint's), each
// the median of the per-round ratios with its spread (_min and _max).
#include "mesures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Private settings, shared and documents folders holding the origin server settings.
struct dossiers {
    QTemporaryDir temp;
    dossiers()
    {
        for (const char* d : {"appdata", "partage", "documents"})
            QDir(temp.path()).mkpath(QString::fromLatin1(d));
        QByteArray octets(288, '\0');
        const qint64 valeurs[] = {1, 0, 5, 0, 0};
        for (int i = 0; i < 5; ++i)
            qToBigEndian<qint64>(valeurs[i], octets.data() + 8 * i);
        QFile f(temp.filePath("partage/.Quorvane_6_server.bin"));
        if (f.open(QIODevice::WriteOnly))
            f.write(octets);
        ::setenv("QUORVANE_APPDATA_DIR", temp.filePath("appdata").toLocal8Bit().constData(), 1);
        ::setenv("QUORVANE_SHARED_DIR", temp.filePath("partage").toLocal8Bit().constData(), 1);
        ::setenv("QUORVANE_DOCUMENTS_DIR", temp.filePath("documents").toLocal8Bit().constData(), 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
    }
};

// Start to exit of one process, its output thrown away; the exit status, or -1.
int execute(const std::vector<const char*>& arguments)
{
    std::vector<char*> argv;
    for (const char* a : arguments)
        argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int e = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (e != 0)
        return -1;
    int statut = 0;
    if (::waitpid(pid, &statut, 0) != pid || !WIFEXITED(statut))
        return -1;
    return WEXITSTATUS(statut);
}

void lance(benchmark::State& state, const std::vector<const char*>& arguments)
{
    if (::access(arguments[0], X_OK) != 0) {
        state.SkipWithError("program missing");
        return;
    }
    for (auto _ : state) {
        if (execute(arguments) != 0) {
            state.SkipWithError("the run failed");
            return;
        }
    }
}

void BM_true(benchmark::State& state) { lance(state, {"/bin/true"}); }

const std::vector<const char*> zint_un_symbole = {"/usr/bin/zint", "-b", "13", "-d", "123456789012", "--dump"};
const std::vector<const char*> plancher = {QUORVANE_BUILD_DIR "/plancher_qtcore"};

// Seconds of one run; -1 when it failed.
double duree(const std::vector<const char*>& arguments)
{
    const auto debut = std::chrono::steady_clock::now();
    if (execute(arguments) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

// Runs interleaved one by one, so that a change of load weighs on all alike; medians, since a
// process start on a busy machine now and then takes several times its usual time.
const long tours_entrelaces = reglage_env("QUORVANE_BENCH_TOURS", 100);

void BM_quorvane_s(benchmark::State& state)
{
    static dossiers d;
    const std::vector<const char*> s = {QUORVANE_BUILD_DIR "/quorvane", "-s", "U8", "10", "P0110", "590123412345"};
    lance(state, s);
    if (::access(zint_un_symbole[0], X_OK) == 0 && state.iterations() > 0) {
        std::vector<double> q, z, p;
        for (long i = 0; i < tours_entrelaces; ++i) {
            q.push_back(duree(s));
            z.push_back(duree(zint_un_symbole));
            p.push_back(duree(plancher));
        }
        compteurs_etendue(state, "x_zint", ratios(q, z));
        compteurs_etendue(state, "x_plancher", ratios(q, p));
        compteurs_etendue(state, "plancher_x_zint", ratios(p, z));
    }
}

void BM_plancher_qtcore(benchmark::State& state) { lance(state, plancher); }

void BM_zint(benchmark::State& state) { lance(state, zint_un_symbole); }

} // namespace

BENCHMARK(BM_true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_plancher_qtcore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_quorvane_s)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_zint)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();

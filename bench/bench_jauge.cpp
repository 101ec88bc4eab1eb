// A 1 000 000-item job through the job runner (worker thread, a firing at each whole percent)
// against the same loop run bare on one thread. Prints the runner's firings (at most 101) and
// its time as a ratio to the bare loop, both measured in the same run.
#include "quorvane/ui/widgets/jauge_thread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

constexpr int64_t nb_items = 1'000'000;

// The work of one item: enough arithmetic that the compiler keeps it.
inline uint64_t travail(uint64_t acc, int64_t i)
{
    acc ^= static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull;
    return (acc << 7) | (acc >> 57);
}

QApplication& application()
{
    static int argc = 1;
    static char nom[] = "bench_jauge";
    static char* argv[] = {nom, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

void BM_JobWithRunner(benchmark::State& state)
{
    application();
    ui::jauge_thread jt;
    double total_nu = 0, total_jauge = 0;
    int64_t declenchements = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        uint64_t acc = 0;
        for (int64_t i = 0; i < nb_items; ++i)
            acc = travail(acc, i);
        benchmark::DoNotOptimize(acc);
        total_nu += static_cast<double>(t.nsecsElapsed());

        const int64_t avant = jt.nb_declenchements();
        QEventLoop boucle;
        QObject::connect(&jt, &ui::jauge_thread::run_termine, &boucle, &QEventLoop::quit);
        jt.definit_run([](ui::jauge_thread& j) {
            j.maximum = nb_items;
            uint64_t a = 0;
            for (int64_t i = 0; i < nb_items && !j.arret_premature_demande.load(std::memory_order_relaxed); ++i) {
                a = travail(a, i);
                ++j.valeur;
                j.execute_ou_non_timer_graphique(0, false);
            }
            benchmark::DoNotOptimize(a);
            j.lance_timer_final();
        });
        t.restart();
        jt.commencer();
        boucle.exec();
        total_jauge += static_cast<double>(t.nsecsElapsed());
        declenchements = jt.nb_declenchements() - avant;
    }
    state.counters["firings"] = static_cast<double>(declenchements);
    state.counters["ratio_to_bare_loop"] = total_nu > 0 ? total_jauge / total_nu : 0;
    state.counters["bare_loop_ms"] = total_nu / 1e6 / static_cast<double>(state.iterations());
    state.counters["runner_ms"] = total_jauge / 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_JobWithRunner)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();

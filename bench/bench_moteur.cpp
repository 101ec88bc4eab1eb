// The batch engine in process, over random valid data of EAN-13, Code 128 and Code 39:
// one thread beside libzint encoding the same data, and every core beside one thread.
// Counters: "x_libzint" is libzint's time over the engine's on one thread (higher is faster),
// "x_libzint_cpu" the same ratio in thread CPU time (steadier on a loaded machine), "x_un_fil"
// the warm one-thread time (median of several runs after a first one, same text, same run)
// over the mean all-core time, "coeurs_occupes" the process CPU time of the
// all-core run over its wall time (how many cores the engine really got), "fils" the threads of
// the all-core run (the cores the process may run on: its affinity), "part_appelant" the calling
// thread's share of that run's CPU time (it works beside the pool: about 1/fils when the work is
// spread evenly) and "cpu_sur_un_fil" that run's CPU time over the warm one-thread runs' median
// (the cost of sharing the work); all in the same run.
#include "mesures.h"

#include "quorvane/platform/codec.h"
#include "quorvane/transcription/moteur_lot.h"

#include <QStringList>
#include <benchmark/benchmark.h>
#include <zint.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include <sched.h>

namespace {

using namespace transcription_bibliotheque;
using horloge = std::chrono::steady_clock;

constexpr int nombre_donnees = 200000;

struct jeu {
    const char* nom;
    int64_t codage;
    const char* speciale;
    int symbologie_zint;
};
constexpr jeu jeux[] = {
    {"EAN-13", 1, "", BARCODE_EANX},
    {"Code 128", 8, "", BARCODE_CODE128},
    {"Code 39", 3, "*", BARCODE_CODE39},
};

// Random valid data of a coding, one per line.
std::vector<QByteArray> donnees_aleatoires(int64_t codage, int n)
{
    std::mt19937 alea(42);
    auto de = [&](const char* alphabet) {
        const std::size_t k = std::strlen(alphabet);
        return alphabet[std::uniform_int_distribution<std::size_t>(0, k - 1)(alea)];
    };
    std::vector<QByteArray> d;
    d.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        QByteArray s;
        if (codage == 1) {
            for (int k = 0; k < 12; ++k)
                s += de("0123456789");
        } else {
            const int l = std::uniform_int_distribution<int>(1, 20)(alea);
            for (int k = 0; k < l; ++k)
                s += codage == 3 ? de("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -.$/+%")
                                 : de("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ !#%&()*+,-./:;<=>?@[]_");
        }
        d.push_back(s);
    }
    return d;
}

QByteArray fichier(const std::vector<QByteArray>& d)
{
    QByteArray f;
    for (const QByteArray& s : d)
        f += s + '\n';
    f.chop(1);
    return f;
}

// CPU seconds of this thread or of the whole process.
double cpu(clockid_t horloge_cpu)
{
    timespec t{};
    clock_gettime(horloge_cpu, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Warm one-thread runs whose median is the all-core runs' reference.
constexpr int references_un_fil = 5;

// Seconds for the engine over the whole text, results thrown away.
double duree_moteur(const jeu& j, const QByteArray& texte, int fils)
{
    reglages_lot r;
    r.numero_codage = j.codage;
    r.chaine_speciale = QString::fromLatin1(j.speciale);
    qsizetype pos = 0;
    int64_t ecrits = 0;
    const auto debut = horloge::now();
    const issue_lot i = transcrit_flux(
        r, plateforme::encodage::utf8, QStringLiteral("\n"),
        [&](char* t, int64_t n) -> int64_t {
            const int64_t k = std::min<int64_t>(n, texte.size() - pos);
            std::memcpy(t, texte.constData() + pos, static_cast<std::size_t>(k));
            pos += k;
            return k;
        },
        {plateforme::encodage::utf8, QStringLiteral("\n")},
        [&](QByteArrayView v) {
            ecrits += v.size();
            return true;
        },
        nullptr, {fils});
    benchmark::DoNotOptimize(ecrits);
    if (i != issue_lot::fait)
        return -1;
    return std::chrono::duration<double>(horloge::now() - debut).count();
}

// Seconds for libzint to encode the same data, one symbol reused.
double duree_libzint(const jeu& j, const std::vector<QByteArray>& d)
{
    zint_symbol* s = ZBarcode_Create();
    const auto debut = horloge::now();
    for (const QByteArray& x : d) {
        ZBarcode_Clear(s);
        s->symbology = j.symbologie_zint;
        benchmark::DoNotOptimize(
            ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(x.constData()), static_cast<int>(x.size())));
    }
    const double t = std::chrono::duration<double>(horloge::now() - debut).count();
    ZBarcode_Delete(s);
    return t;
}

void un_fil(benchmark::State& etat, const jeu& j)
{
    const auto d = donnees_aleatoires(j.codage, nombre_donnees);
    const QByteArray texte = fichier(d);
    const double cpu_zint_debut = cpu(CLOCK_THREAD_CPUTIME_ID);
    const double zint = duree_libzint(j, d);
    const double cpu_zint = cpu(CLOCK_THREAD_CPUTIME_ID) - cpu_zint_debut;
    double total = 0, total_cpu = 0;
    for (auto _ : etat) {
        const double c = cpu(CLOCK_THREAD_CPUTIME_ID);
        const double t = duree_moteur(j, texte, 1);
        total_cpu += cpu(CLOCK_THREAD_CPUTIME_ID) - c;
        if (t < 0) {
            etat.SkipWithError("the engine failed");
            return;
        }
        total += t;
        etat.SetIterationTime(t);
    }
    etat.SetItemsProcessed(etat.iterations() * nombre_donnees);
    const auto n = static_cast<double>(etat.iterations());
    etat.counters["x_libzint"] = zint / (total / n);
    etat.counters["x_libzint_cpu"] = cpu_zint / (total_cpu / n);
}

void tous_les_coeurs(benchmark::State& etat, const jeu& j)
{
    const QByteArray texte = fichier(donnees_aleatoires(j.codage, nombre_donnees));
    // The one-thread reference is warm, like the all-core runs it is compared with: one run
    // first (page faults, cold caches, the pool's buffers), then the median wall time and the
    // median CPU time of several one-thread runs over the same text.
    if (duree_moteur(j, texte, 1) < 0) {
        etat.SkipWithError("the engine failed");
        return;
    }
    std::vector<double> seuls, cpus_seul;
    for (int k = 0; k < references_un_fil; ++k) {
        const double c = cpu(CLOCK_THREAD_CPUTIME_ID);
        seuls.push_back(duree_moteur(j, texte, 1));
        cpus_seul.push_back(cpu(CLOCK_THREAD_CPUTIME_ID) - c);
        if (seuls.back() < 0) {
            etat.SkipWithError("the engine failed");
            return;
        }
    }
    const double seul = mediane(seuls);
    const double cpu_seul = mediane(cpus_seul);
    double total = 0, total_cpu = 0, total_appelant = 0;
    for (auto _ : etat) {
        const double c = cpu(CLOCK_PROCESS_CPUTIME_ID);
        const double a = cpu(CLOCK_THREAD_CPUTIME_ID);
        const double t = duree_moteur(j, texte, 0);
        if (t < 0) {
            etat.SkipWithError("the engine failed");
            return;
        }
        total_appelant += cpu(CLOCK_THREAD_CPUTIME_ID) - a;
        total_cpu += cpu(CLOCK_PROCESS_CPUTIME_ID) - c;
        total += t;
        etat.SetIterationTime(t);
    }
    const auto n = static_cast<double>(etat.iterations());
    etat.SetItemsProcessed(etat.iterations() * nombre_donnees);
    etat.counters["x_un_fil"] = seul / (total / n);
    etat.counters["coeurs_occupes"] = total_cpu / total;
    // The calling thread's share of the CPU time, and the CPU time of the all-core run over the
    // one-thread run's.
    etat.counters["part_appelant"] = total_appelant / total_cpu;
    etat.counters["cpu_sur_un_fil"] = (total_cpu / n) / cpu_seul;
    etat.counters["coeurs"] = std::thread::hardware_concurrency();
    cpu_set_t ensemble;
    CPU_ZERO(&ensemble);
    etat.counters["fils"] = ::sched_getaffinity(0, sizeof ensemble, &ensemble) == 0 ? CPU_COUNT(&ensemble) : 0;
}

const bool enregistres = [] {
    for (const auto& j : jeux) {
        benchmark::RegisterBenchmark((std::string("moteur/un_fil/") + j.nom).c_str(), un_fil, j)
            ->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
        benchmark::RegisterBenchmark((std::string("moteur/tous_les_coeurs/") + j.nom).c_str(), tous_les_coeurs, j)
            ->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();

// The batch engine in process, over random valid data of EAN-13, Code 128 and Code 39, beside
// libzint encoding the same data; every measure is taken round by round, the peer interleaved
// with the runs it is compared with, and each ratio is printed as the median of the per-round
// ratios with its spread (the same name with _min and _max).
// un_fil: "x_libzint" is libzint's time over the engine's on one thread (higher is faster) and
// "x_libzint_cpu" the same in thread CPU time (steadier on a loaded machine).
// tous_les_coeurs: one job long enough that the median of the measured all-core runs lasts at
// least QUORVANE_BENCH_MS_MIN ms (default 100; the text is streamed again and again; the rounds
// are measured again with a longer job while it does not), run on one thread and on every core in
// each round. "x_un_fil" is the one-thread time over the all-core time,
// "coeurs_occupes" the process CPU time of the all-core run over its wall time (the cores the
// engine really kept busy: threads that wait for a lock, a buffer or the writer sleep),
// "sommeils" the voluntary context switches of the all-core run (each a thread going to sleep),
// "part_appelant" the calling thread's share of that run's CPU time (about 1/fils when the work
// is spread evenly), "cpu_sur_un_fil" that run's CPU time over the one-thread run's (the cost of
// sharing the work), "ms_tous" the all-core job's milliseconds, "fils" the threads of the
// all-core run (the process's affinity). QUORVANE_BENCH_TOURS sets the rounds (default 7).
#include "mesures.h"

#include "quorvane/platform/codec.h"
#include "quorvane/transcription/codages.h"
#include "quorvane/transcription/moteur_lot.h"

#include <QStringList>
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <zint.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include <sched.h>
#include <sys/resource.h>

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
    // An EAN or UPC symbol is typed without its check digit; the Code 39 fonts draw only the
    // Code 39 set.
    const info_codage& c = *transcription_bibliotheque::codage(codage);
    const int64_t chiffres = c.symbole.chiffres - 1;
    const bool jeu_code39 = c.police == famille_police::C39Q;
    std::vector<QByteArray> d;
    d.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        QByteArray s;
        if (chiffres > 0) {
            for (int64_t k = 0; k < chiffres; ++k)
                s += de("0123456789");
        } else {
            const int l = std::uniform_int_distribution<int>(1, 20)(alea);
            for (int k = 0; k < l; ++k)
                s += jeu_code39 ? de("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -.$/+%")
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

// Voluntary context switches of the whole process so far.
double sommeils()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_nvcsw);
}

long tours() { return reglage_env("QUORVANE_BENCH_TOURS", 7); }

// Seconds for the engine over `fois` copies of the text joined by line ends, results thrown
// away; -1 when it failed.
double duree_moteur(const jeu& j, const QByteArray& texte, int fils, int64_t fois = 1)
{
    reglages_lot r;
    r.numero_codage = j.codage;
    r.chaine_speciale = QString::fromLatin1(j.speciale);
    // The text and a line end, `fois` times, without the last line end.
    const auto periode = texte.size() + 1;
    const int64_t total = fois * periode - 1;
    int64_t pos = 0;
    int64_t ecrits = 0;
    const auto debut = horloge::now();
    const issue_lot i = transcrit_flux(
        r, plateforme::encodage::utf8, QStringLiteral("\n"),
        [&](char* t, int64_t n) -> int64_t {
            int64_t k = 0;
            while (k < n && pos < total) {
                const int64_t dans = pos % periode;
                if (dans == texte.size()) {
                    t[k++] = '\n';
                    ++pos;
                    continue;
                }
                const int64_t m = std::min({n - k, int64_t(texte.size()) - dans, total - pos});
                std::memcpy(t + k, texte.constData() + dans, static_cast<std::size_t>(m));
                k += m;
                pos += m;
            }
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
    // A first run of each, unmeasured: page faults and cold caches.
    duree_libzint(j, d);
    if (duree_moteur(j, texte, 1) < 0) {
        etat.SkipWithError("the engine failed");
        return;
    }
    std::vector<double> zint, zint_cpu, moteur, moteur_cpu;
    for (auto _ : etat) {
        for (long t = 0; t < tours(); ++t) {
            // libzint and the engine back to back in each round, in turns first.
            for (int k = 0; k < 2; ++k) {
                const double c = cpu(CLOCK_THREAD_CPUTIME_ID);
                if ((k == 0) == (t % 2 == 0)) {
                    zint.push_back(duree_libzint(j, d));
                    zint_cpu.push_back(cpu(CLOCK_THREAD_CPUTIME_ID) - c);
                } else {
                    const double m = duree_moteur(j, texte, 1);
                    if (m < 0) {
                        etat.SkipWithError("the engine failed");
                        return;
                    }
                    moteur.push_back(m);
                    moteur_cpu.push_back(cpu(CLOCK_THREAD_CPUTIME_ID) - c);
                }
            }
        }
        etat.SetIterationTime(mediane(moteur));
    }
    etat.SetItemsProcessed(etat.iterations() * nombre_donnees);
    compteurs_etendue(etat, "x_libzint", ratios(zint, moteur));
    compteurs_etendue(etat, "x_libzint_cpu", ratios(zint_cpu, moteur_cpu));
}

int fils_affinite()
{
    cpu_set_t ensemble;
    CPU_ZERO(&ensemble);
    return ::sched_getaffinity(0, sizeof ensemble, &ensemble) == 0 ? CPU_COUNT(&ensemble) : 1;
}

void tous_les_coeurs(benchmark::State& etat, const jeu& j)
{
    const QByteArray texte = fichier(donnees_aleatoires(j.codage, nombre_donnees));
    const int fils = fils_affinite();
    const double ms_min = static_cast<double>(reglage_env("QUORVANE_BENCH_MS_MIN", 100)) / 1000.0;
    // How many times the text makes a job of at least ms_min on every core: from one warm
    // one-thread run over the text, then checked on the all-core run itself.
    if (duree_moteur(j, texte, 1) < 0) {
        etat.SkipWithError("the engine failed");
        return;
    }
    const double une_fois = duree_moteur(j, texte, 1);
    if (une_fois <= 0) {
        etat.SkipWithError("the engine failed");
        return;
    }
    auto fois = static_cast<int64_t>(std::ceil(1.2 * ms_min * fils / une_fois));
    for (int essai = 0; essai < 8; ++essai) {
        const double t = duree_moteur(j, texte, 0, fois);
        if (t < 0) {
            etat.SkipWithError("the engine failed");
            return;
        }
        if (t >= ms_min)
            break;
        fois = static_cast<int64_t>(std::ceil(static_cast<double>(fois) * 1.2 * ms_min / t));
    }
    std::vector<double> seuls, cpus_seul, tous, cpus_tous, appelants, sommeils_tous;
    for (auto _ : etat) {
        // The measured runs themselves set the job's length: while their median all-core job is
        // shorter than ms_min, the job is lengthened and every round measured again.
        for (int essai = 0; essai < 4; ++essai) {
            for (auto* v : {&seuls, &cpus_seul, &tous, &cpus_tous, &appelants, &sommeils_tous})
                v->clear();
            for (long t = 0; t < tours(); ++t) {
                for (int k = 0; k < 2; ++k) {
                    if ((k == 0) == (t % 2 == 0)) {
                        const double c = cpu(CLOCK_THREAD_CPUTIME_ID);
                        const double s = duree_moteur(j, texte, 1, fois);
                        if (s < 0) {
                            etat.SkipWithError("the engine failed");
                            return;
                        }
                        seuls.push_back(s);
                        cpus_seul.push_back(cpu(CLOCK_THREAD_CPUTIME_ID) - c);
                    } else {
                        const double c = cpu(CLOCK_PROCESS_CPUTIME_ID);
                        const double a = cpu(CLOCK_THREAD_CPUTIME_ID);
                        const double z = sommeils();
                        const double s = duree_moteur(j, texte, 0, fois);
                        if (s < 0) {
                            etat.SkipWithError("the engine failed");
                            return;
                        }
                        sommeils_tous.push_back(sommeils() - z);
                        appelants.push_back(cpu(CLOCK_THREAD_CPUTIME_ID) - a);
                        cpus_tous.push_back(cpu(CLOCK_PROCESS_CPUTIME_ID) - c);
                        tous.push_back(s);
                    }
                }
            }
            const double m = mediane(tous);
            if (m >= ms_min)
                break;
            fois = static_cast<int64_t>(std::ceil(static_cast<double>(fois) * 1.1 * ms_min / m));
        }
        etat.SetIterationTime(mediane(tous));
    }
    etat.SetItemsProcessed(etat.iterations() * nombre_donnees * fois);
    compteurs_etendue(etat, "x_un_fil", ratios(seuls, tous));
    compteurs_etendue(etat, "coeurs_occupes", ratios(cpus_tous, tous));
    compteurs_etendue(etat, "sommeils", sommeils_tous);
    etat.counters["part_appelant"] = mediane(ratios(appelants, cpus_tous));
    etat.counters["cpu_sur_un_fil"] = mediane(ratios(cpus_tous, cpus_seul));
    etat.counters["ms_tous"] = 1000 * mediane(tous);
    etat.counters["coeurs"] = std::thread::hardware_concurrency();
    etat.counters["fils"] = fils;
}

const bool enregistres = [] {
    for (const auto& j : jeux) {
        benchmark::RegisterBenchmark((std::string("moteur/un_fil/") + j.nom).c_str(), un_fil, j)
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark((std::string("moteur/tous_les_coeurs/") + j.nom).c_str(), tous_les_coeurs, j)
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    return true;
}();

} // namespace

// The program runs its jobs under an application, which keeps the batch pool's threads from job
// to job: so does the benchmark.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

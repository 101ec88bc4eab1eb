// The server under load: latency of one request on an idle server, throughput of a burst of
// requests, and the CPU an idle server uses.
#include "quorvane/server/serveur.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <poll.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using horloge = std::chrono::steady_clock;

struct banc {
    QTemporaryDir temp;
    QString instructions, resultats;

    banc()
    {
        qputenv("QUORVANE_SHARED_DIR", temp.filePath("partage").toLocal8Bit());
        qputenv("QUORVANE_APPDATA_DIR", temp.filePath("appdata").toLocal8Bit());
        qputenv("XDG_DATA_HOME", temp.filePath("donnees").toLocal8Bit());
        QDir().mkpath(temp.filePath("partage"));
        serveur::hote_courant().definit_lancement_reel(2);
        serveur::serveur_verifie_cree_dossiers();
        instructions = temp.filePath("partage/Quorvane_Server/Instructions");
        resultats = temp.filePath("partage/Quorvane_Server/Results");
        serveur::serveur_run_en_thread();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ~banc() { serveur::serveur_arrete_scan(5000); }

    // A client's drop: write under a skipped name, then rename into the folder.
    void depose(const QString& nom, const QByteArray& octets) const
    {
        const QString t = instructions + "/_" + nom;
        QFile f(t);
        if (f.open(QIODevice::WriteOnly))
            f.write(octets);
        f.close();
        ::rename(QFile::encodeName(t).constData(), QFile::encodeName(instructions + u'/' + nom).constData());
    }
};

QByteArray requete(int numero, int lignes)
{
    QByteArray o = "\xC2\xA7Quorvane\n" + QByteArray::number(numero) + "\nP0110";
    for (int i = 0; i < lignes; ++i)
        o += '\n' + QByteArray::number(400000000000LL + numero * 1000LL + i);
    return o;
}

// Waits until the named result appears, woken by a notification on the Results folder.
void attend_resultat(int fd, const QByteArray& chemin)
{
    while (::access(chemin.constData(), F_OK) != 0) {
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 5);
        char tampon[4096];
        while (::read(fd, tampon, sizeof tampon) > 0) {
        }
    }
}

void BM_LatenceServeurInactif(benchmark::State& state)
{
    banc b;
    const int fd = ::inotify_init1(IN_NONBLOCK);
    ::inotify_add_watch(fd, QFile::encodeName(b.resultats).constData(), IN_MOVED_TO | IN_CREATE);
    std::vector<double> us;
    int n = 1;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // idle again before each drop
        const QByteArray o = requete(n, 1);
        const QByteArray resultat = QFile::encodeName(b.resultats + "/Result_" + QString::number(n) + ".txt");
        const auto t0 = horloge::now();
        b.depose(QString::number(n), o);
        attend_resultat(fd, resultat);
        const auto t1 = horloge::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        ++n;
    }
    ::close(fd);
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}
BENCHMARK(BM_LatenceServeurInactif)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

void BM_Rafale1000Fichiers100Lignes(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        banc b;
        serveur::serveur_arrete_scan(5000);
        std::vector<QByteArray> fichiers;
        for (int i = 1; i <= 1000; ++i)
            fichiers.push_back(requete(i, 100));
        for (int i = 1; i <= 1000; ++i)
            b.depose(QString::number(i), fichiers[size_t(i - 1)]);
        state.ResumeTiming();
        const auto t0 = horloge::now();
        serveur::serveur_run_en_thread();
        while (QDir(b.resultats).entryList(QDir::Files).size() < 1000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const double s = std::chrono::duration<double>(horloge::now() - t0).count();
        state.counters["fichiers_par_s"] = 1000.0 / s;
        state.counters["lignes_par_s"] = 100000.0 / s;
    }
}
BENCHMARK(BM_Rafale1000Fichiers100Lignes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CpuServeurInactif10s(benchmark::State& state)
{
    for (auto _ : state) {
        banc b;
        std::this_thread::sleep_for(std::chrono::seconds(1)); // past the start-up work
        timespec a{}, z{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
        std::this_thread::sleep_for(std::chrono::seconds(10));
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &z);
        state.counters["cpu_ms_sur_10s"] = (z.tv_sec - a.tv_sec) * 1e3 + (z.tv_nsec - a.tv_nsec) / 1e6;
    }
}
BENCHMARK(BM_CpuServeurInactif10s)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();

// Large drops on a real server process ("quorvane -o"): 1 000 000 lines of random valid data
// (EAN-13, Code 128, Code 39) from the drop to the published Result, beside an awk pass over the
// same file and "zint --batch --dump" over the same data. Every fresh instance gives a cold drop
// (its first job), jobs back to back, then rounds of a warm drop, an awk run and a zint run, each
// after the same rest, so that the peers share the load of the drops they are compared with.
// Each ratio is the median of per-round ratios, printed with its spread (_min and _max):
// x_awk (drop time over the awk time of the same round; lower is better), x_zint (zint's time
// over the drop time of the same round; higher is better), x_froid (an instance's cold drop over
// its warm median), x_froid_cpu (the same in the server's CPU time: the whole process's, threads
// that ended included, in nanoseconds), fautes_froid and fautes_chaud (the page faults of a cold
// and of a warm job, the whole process's), pic_Mo (the server's peak resident memory), and for
// EAN-13 x_memoire_5M (peak at 5 000 000 lines over the peak at 1 000 000, each on a fresh
// instance). QUORVANE_BENCH_TOURS sets the fresh instances (default 12), QUORVANE_BENCH_LIGNES
// the lines of a request (default 1 000 000; the memory figures are then skipped).
#include "mesures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <ctime>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using horloge = std::chrono::steady_clock;

const char* const quorvane = QUORVANE_BUILD_DIR "/quorvane";

double depuis(horloge::time_point t) { return std::chrono::duration<double>(horloge::now() - t).count(); }

pid_t lance(const std::vector<QByteArray>& arguments, const char* sortie = "/dev/null")
{
    std::vector<char*> argv;
    for (const QByteArray& a : arguments)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, sortie, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int attend(pid_t pid)
{
    int statut = 0;
    if (pid < 0 || ::waitpid(pid, &statut, 0) != pid || !WIFEXITED(statut))
        return -1;
    return WEXITSTATUS(statut);
}

// Seconds of one run of a program, its output thrown away; negative when it failed.
double duree(const std::vector<QByteArray>& arguments)
{
    const auto t = horloge::now();
    return attend(lance(arguments)) == 0 ? depuis(t) : -1;
}

// Private folders holding the origin server settings, as an installation leaves them.
struct dossiers {
    QTemporaryDir temp;
    QString instructions, resultats;
    dossiers()
    {
        for (const char* d : {"appdata", "partage", "documents", "travail"})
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
        instructions = temp.filePath("partage/Quorvane_Server/Instructions");
        resultats = temp.filePath("partage/Quorvane_Server/Results");
    }
};

// A server process of its own.
struct serveur_processus {
    pid_t pid = -1;
    explicit serveur_processus(const dossiers& d)
    {
        pid = lance({quorvane, "-o"});
        // Ready once its folders exist and its scan has started.
        for (int i = 0; i < 500 && !QDir(d.instructions).exists(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ~serveur_processus()
    {
        attend(lance({quorvane, "-q"}));
        attend(pid);
    }
    // CPU seconds of the whole process so far (every thread it ran, those that ended too: its
    // process CPU clock, in nanoseconds) and its minor page faults so far (/proc/<pid>/stat, also
    // the whole process's); negative when unreadable.
    std::pair<double, double> cpu_et_fautes() const
    {
        double cpu = -1;
        clockid_t horloge_cpu;
        timespec t{};
        if (::clock_getcpuclockid(pid, &horloge_cpu) == 0 && ::clock_gettime(horloge_cpu, &t) == 0)
            cpu = static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            return {-1, -1};
        const QByteArray l = f.readAll();
        // The fields after the command's closing parenthesis: state is field 3.
        const QList<QByteArray> c = l.mid(l.lastIndexOf(')') + 2).split(' ');
        if (c.size() < 13)
            return {-1, -1};
        return {cpu, c[7].toDouble()};
    }
    // Peak resident memory so far, in MB.
    double pic_mo() const
    {
        QFile f(QStringLiteral("/proc/%1/status").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.startsWith("VmHWM:"))
                return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        return -1;
    }
};

struct jeu {
    const char* nom;
    const char* parametre;
    const char* zint;
};
constexpr jeu jeux[] = {{"EAN-13", "P0100", "13"}, {"Code 128", "P0800", "20"}, {"Code 39", "P0300*", "8"}};

// Writes n random valid data of a coding, one per line, to `donnees`, and the instructions file
// holding them to `requete`.
void ecrit_fichiers(const jeu& j, int64_t n, int numero, const QString& donnees, const QString& requete)
{
    std::mt19937 alea(42);
    auto de = [&](const char* alphabet) {
        return alphabet[std::uniform_int_distribution<std::size_t>(0, std::strlen(alphabet) - 1)(alea)];
    };
    const bool ean = j.parametre[2] == '1', c39 = j.parametre[2] == '3';
    QByteArray lignes;
    lignes.reserve(64 << 20);
    QFile fd(donnees), fr(requete);
    fd.open(QIODevice::WriteOnly);
    fr.open(QIODevice::WriteOnly);
    fr.write("\xC2\xA7Quorvane\n" + QByteArray::number(numero) + "\n" + j.parametre + "\n");
    for (int64_t i = 0; i < n; ++i) {
        if (ean) {
            for (int k = 0; k < 12; ++k)
                lignes += de("0123456789");
        } else {
            const int l = std::uniform_int_distribution<int>(1, 20)(alea);
            for (int k = 0; k < l; ++k)
                lignes += c39 ? de("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-.$/+%")
                              : de("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!#%&()*+,-./:;<=>?@[]_");
        }
        lignes += '\n';
        if (lignes.size() > (60 << 20)) {
            fd.write(lignes);
            fr.write(lignes);
            lignes.clear();
        }
    }
    lignes.chop(1);
    fd.write(lignes);
    fr.write(lignes);
    // zint warns (exit status 2) about a data file without a final line end.
    fd.write("\n");
}

// Drops a prepared request (a rename into the folder) and waits for its Result.
double depose(const dossiers& d, const QString& requete, int numero)
{
    const QString nom = QStringLiteral("requete_%1.txt").arg(numero);
    const QByteArray resultat = QFile::encodeName(d.resultats + QStringLiteral("/Result_%1.txt").arg(numero));
    const int fd = ::inotify_init1(IN_NONBLOCK);
    ::inotify_add_watch(fd, QFile::encodeName(d.resultats).constData(), IN_MOVED_TO | IN_CREATE);
    const auto t = horloge::now();
    if (::rename(QFile::encodeName(requete).constData(), QFile::encodeName(d.instructions + u'/' + nom).constData()) != 0)
        return -1;
    while (::access(resultat.constData(), F_OK) != 0) {
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 20);
        char tampon[4096];
        while (::read(fd, tampon, sizeof tampon) > 0) {
        }
        if (depuis(t) > 600)
            return -1;
    }
    const double s = depuis(t);
    ::close(fd);
    ::unlink(resultat.constData());
    return s;
}

// Fresh instances per run for the cold-start figures: one drop of 20 ms swings by a third from
// one to the next on this kind of machine.
long instances_froides() { return reglage_env("QUORVANE_BENCH_TOURS", 12); }
// The machine's rest before each measured run.
constexpr auto repos = std::chrono::milliseconds(300);
// Jobs back to back before the warm ones.
constexpr int jobs_enchaines = 3;
// Rounds of a warm drop, awk and zint on each instance.
constexpr int chauds_par_instance = 3;

void gros_depot(benchmark::State& etat, const jeu& j)
{
    if (::access(quorvane, X_OK) != 0) {
        etat.SkipWithError("quorvane missing");
        return;
    }
    const int64_t lignes = reglage_env("QUORVANE_BENCH_LIGNES", 1000000);
    dossiers d;
    const QString donnees = d.temp.filePath("travail/donnees.txt");
    const QString requete = d.temp.filePath("travail/requete.txt");
    ecrit_fichiers(j, lignes, 1, donnees, requete);
    const QByteArray chemin = QFile::encodeName(requete);
    const bool avec_zint = ::access("/usr/bin/zint", X_OK) == 0;
    const std::vector<QByteArray> awk = {"/usr/bin/awk", "{ print }", chemin};
    const std::vector<QByteArray> zint = {"/usr/bin/zint", "-b", j.zint, "--batch", "--dump", "-i", QFile::encodeName(donnees)};

    // Per round: the warm drop, awk and zint. Per instance: the cold drop over the warm median.
    std::vector<double> chauds, awks, zints, ratios_froid, cpus_ratios, fautes_froides, fautes_chaudes;
    double pic = 0;
    bool echec = false;
    for (auto _ : etat) {
        for (long instance = 0; instance < instances_froides() && !echec; ++instance) {
            serveur_processus s(d);
            // One drop of the request, its time, CPU seconds and page faults.
            struct mesure {
                double duree, cpu, fautes;
            };
            const auto mesure_depot = [&](bool apres_repos) {
                // The same request each time: its Result is named from the number inside it.
                QFile::copy(requete, requete + ".2");
                if (apres_repos)
                    std::this_thread::sleep_for(repos);
                const auto avant = s.cpu_et_fautes();
                const double duree = depose(d, requete + ".2", 1);
                const auto apres = s.cpu_et_fautes();
                echec = echec || duree < 0;
                return mesure{duree, apres.first - avant.first, apres.second - avant.second};
            };
            const mesure froid = mesure_depot(true);
            for (int k = 0; k < jobs_enchaines; ++k)
                mesure_depot(false);
            std::vector<double> chauds_ici, cpus_ici;
            for (int k = 0; k < chauds_par_instance && !echec; ++k) {
                const mesure chaud = mesure_depot(true);
                chauds_ici.push_back(chaud.duree);
                cpus_ici.push_back(chaud.cpu);
                fautes_chaudes.push_back(chaud.fautes);
                std::this_thread::sleep_for(repos);
                const double a = duree(awk);
                double z = -1;
                if (avec_zint) {
                    std::this_thread::sleep_for(repos);
                    z = duree(zint);
                }
                echec = echec || a < 0;
                chauds.push_back(chaud.duree);
                awks.push_back(a);
                zints.push_back(z);
            }
            pic = std::max(pic, s.pic_mo());
            ratios_froid.push_back(froid.duree / mediane(chauds_ici));
            if (froid.cpu >= 0 && mediane(cpus_ici) > 0)
                cpus_ratios.push_back(froid.cpu / mediane(cpus_ici));
            fautes_froides.push_back(froid.fautes);
        }
        if (echec) {
            etat.SkipWithError("no result");
            return;
        }
        etat.SetIterationTime(mediane(chauds));
    }
    compteurs_etendue(etat, "x_awk", ratios(chauds, awks));
    if (avec_zint)
        compteurs_etendue(etat, "x_zint", ratios(zints, chauds));
    compteurs_etendue(etat, "x_froid", ratios_froid);
    compteurs_etendue(etat, "x_froid_cpu", cpus_ratios);
    etat.counters["fautes_froid"] = mediane(fautes_froides);
    etat.counters["fautes_chaud"] = mediane(fautes_chaudes);
    etat.counters["pic_Mo"] = pic;

    if (j.parametre[2] == '1' && lignes == 1000000) {
        // Peak memory at 5 000 000 lines beside 1 000 000, each on a fresh instance.
        double pic_5m = -1;
        {
            ecrit_fichiers(j, 5000000, 3, donnees, requete);
            serveur_processus s(d);
            if (depose(d, requete, 3) > 0)
                pic_5m = s.pic_mo();
        }
        double pic_1m = -1;
        {
            ecrit_fichiers(j, 1000000, 4, donnees, requete);
            serveur_processus s(d);
            if (depose(d, requete, 4) > 0)
                pic_1m = s.pic_mo();
        }
        etat.counters["pic_1M_Mo"] = pic_1m;
        etat.counters["pic_5M_Mo"] = pic_5m;
        etat.counters["x_memoire_5M"] = pic_5m / pic_1m;
    }
}

const bool enregistres = [] {
    for (const auto& j : jeux)
        benchmark::RegisterBenchmark((std::string("depot_1M/") + j.nom).c_str(), gros_depot, j)
            ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

BENCHMARK_MAIN();

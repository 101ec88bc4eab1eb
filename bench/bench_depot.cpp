// Large drops on a real server process ("quorvane -o"): 1 000 000 lines of random valid data
// (EAN-13, Code 128, Code 39) from the drop to the published Result, beside an awk pass over the
// same file and "zint --batch --dump" over the same data, all timed in this run.
// Counters: x_awk (drop time over the awk time; lower is better), x_zint (zint's time over the
// drop time; higher is better), x_froid (the first job of a fresh instance over a warm one:
// medians over several fresh instances; x_froid_min and x_froid_max: the lowest and highest
// ratio of one instance, its cold job over its warm median), x_froid_cpu (the same in the
// server's CPU time), fautes_froid and fautes_chaud (the page faults of a cold and of a warm
// job), pic_Mo (the server's peak resident memory), and for EAN-13 x_memoire_5M (peak at
// 5 000 000 lines over the peak at 1 000 000, each on a fresh instance). Drop times are medians
// over the instances.
//
// The cold job and each warm one follow the same rest, so that none gains from a machine already
// busy; the warm ones come after three jobs back to back, and the last of those gives the time
// compared with awk and zint.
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
    // CPU seconds so far (every thread, from each one's /proc/<pid>/task/<tid>/schedstat: in
    // nanoseconds, where /proc/<pid>/stat counts 10 ms ticks) and minor page faults so far (from
    // /proc/<pid>/stat); negative when unreadable.
    std::pair<double, double> cpu_et_fautes() const
    {
        double cpu = 0;
        const QDir taches(QStringLiteral("/proc/%1/task").arg(pid));
        for (const QString& t : taches.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile f(taches.filePath(t) + QStringLiteral("/schedstat"));
            if (f.open(QIODevice::ReadOnly))
                cpu += f.readAll().split(' ').value(0).toDouble() / 1e9;
        }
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
constexpr int instances_froides = 12;
// The machine's rest before the cold job and before each warm one.
constexpr auto repos = std::chrono::milliseconds(300);
// Jobs back to back before the warm ones.
constexpr int jobs_enchaines = 3;
// Warm drops of each instance, each after the rest.
constexpr int chauds_par_instance = 3;

void gros_depot(benchmark::State& etat, const jeu& j)
{
    if (::access(quorvane, X_OK) != 0) {
        etat.SkipWithError("quorvane missing");
        return;
    }
    dossiers d;
    const QString donnees = d.temp.filePath("travail/donnees.txt");
    const QString requete = d.temp.filePath("travail/requete.txt");
    ecrit_fichiers(j, 1000000, 1, donnees, requete);
    const QByteArray chemin = QFile::encodeName(requete);
    const double awk = duree({"/usr/bin/awk", "{ print }", chemin});
    const double zint = ::access("/usr/bin/zint", X_OK) == 0
        ? duree({"/usr/bin/zint", "-b", j.zint, "--batch", "--dump", "-i", QFile::encodeName(donnees)})
        : -1;

    // Each fresh instance gives one cold drop (its first job), jobs back to back, then warm drops
    // (the same request again, each after the same rest as the cold one); x_froid compares the
    // median of the cold drops with the median of the warm ones, and its spread is the lowest and
    // highest ratio of one instance's cold drop to its warm median.
    std::vector<double> froids, chauds, enchaines, ratios, cpus_froids, cpus_chauds, fautes_froides, fautes_chaudes;
    double pic = 0;
    bool echec = false;
    for (auto _ : etat) {
        for (int instance = 0; instance < instances_froides && !echec; ++instance) {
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
            double enchaine = 0;
            for (int k = 0; k < jobs_enchaines; ++k)
                enchaine = mesure_depot(false).duree;
            std::vector<double> chauds_ici;
            for (int k = 0; k < chauds_par_instance; ++k) {
                const mesure chaud = mesure_depot(true);
                chauds_ici.push_back(chaud.duree);
                chauds.push_back(chaud.duree);
                cpus_chauds.push_back(chaud.cpu);
                fautes_chaudes.push_back(chaud.fautes);
            }
            pic = std::max(pic, s.pic_mo());
            froids.push_back(froid.duree);
            enchaines.push_back(enchaine);
            ratios.push_back(froid.duree / mediane(chauds_ici));
            cpus_froids.push_back(froid.cpu);
            fautes_froides.push_back(froid.fautes);
        }
        if (echec) {
            etat.SkipWithError("no result");
            return;
        }
        etat.SetIterationTime(mediane(enchaines));
    }
    const double enchaine = mediane(enchaines);
    etat.counters["x_awk"] = enchaine / awk;
    if (zint > 0)
        etat.counters["x_zint"] = zint / enchaine;
    etat.counters["x_froid"] = mediane(froids) / mediane(chauds);
    etat.counters["x_froid_min"] = *std::min_element(ratios.begin(), ratios.end());
    etat.counters["x_froid_max"] = *std::max_element(ratios.begin(), ratios.end());
    if (mediane(cpus_chauds) > 0)
        etat.counters["x_froid_cpu"] = mediane(cpus_froids) / mediane(cpus_chauds);
    etat.counters["fautes_froid"] = mediane(fautes_froides);
    etat.counters["fautes_chaud"] = mediane(fautes_chaudes);
    etat.counters["pic_Mo"] = pic;

    if (j.parametre[2] == '1') {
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

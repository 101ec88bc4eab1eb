#include "quorvane/platform/cle_bibliotheque.h"
#include "quorvane/platform/codec.h"
#include "quorvane/platform/fichiers_surs.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace plateforme {
namespace {

// A key longer than this is no key: the pipe is read no further.
constexpr qsizetype longueur_max_cle = 4096;

QString& cle_prise()
{
    static QString cle;
    return cle;
}

// Removes every "nom=..." entry from the environment and wipes its bytes (the initial block is
// what /proc/<pid>/environ shows, whatever environ points to).
void efface_variable(const char* nom)
{
    const size_t n = std::strlen(nom);
    std::vector<std::pair<char*, size_t>> entrees;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, nom, n) == 0 && (*e)[n] == '=')
            entrees.emplace_back(*e, std::strlen(*e));
    ::unsetenv(nom);
    for (const auto& [debut, longueur] : entrees)
        explicit_bzero(debut, longueur);
}

// What the parent left in the pipe on descriptor fd (already complete: the parent closed its
// end before starting this run). Anything but a pipe is left alone.
QByteArray lit_tube(int fd)
{
    struct stat s {};
    if (::fstat(fd, &s) != 0 || !S_ISFIFO(s.st_mode))
        return {};
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    QByteArray cle;
    char tampon[256];
    for (;;) {
        const ssize_t k = ::read(fd, tampon, sizeof tampon);
        if (k > 0 && cle.size() + k <= longueur_max_cle) {
            cle.append(tampon, qsizetype(k));
            continue;
        }
        if (k < 0 && errno == EINTR)
            continue;
        if (k != 0)
            cle.clear();
        break;
    }
    explicit_bzero(tampon, sizeof tampon);
    ::close(fd);
    return cle;
}

// A pipe holding the key, its writing end closed: -1 without a key.
int tube_cle()
{
    const QByteArray cle = cle_prise().toUtf8();
    if (cle.isEmpty() || cle.size() > longueur_max_cle)
        return -1;
    int t[2];
    if (::pipe2(t, O_CLOEXEC) != 0)
        return -1;
    // Far below a pipe's capacity: written whole before the child exists.
    const bool ecrit = fichiers::ecrit_tout(t[1], cle) == 0;
    ::close(t[1]);
    if (!ecrit) {
        ::close(t[0]);
        return -1;
    }
    // Kept off the child's descriptor number, so that the child's copy is a fresh one.
    if (t[0] == descripteur_cle_enfant) {
        const int autre = ::fcntl(t[0], F_DUPFD_CLOEXEC, descripteur_cle_enfant + 1);
        ::close(t[0]);
        return autre;
    }
    return t[0];
}

} // namespace

void prend_cle_bibliotheque()
{
    if (const char* d = std::getenv(variable_descripteur_cle)) {
        bool ok = false;
        const int fd = QByteArray(d).toInt(&ok);
        QByteArray cle;
        if (ok && fd == descripteur_cle_enfant)
            cle = lit_tube(fd);
        efface_variable(variable_descripteur_cle);
        if (!cle.isEmpty())
            cle_prise() = decode(cle, encodage::utf8);
        explicit_bzero(cle.data(), size_t(cle.size()));
    }
    if (const char* v = std::getenv(variable_cle_bibliotheque); v && *v)
        cle_prise() = decode(QByteArrayView(v), encodage::utf8);
    efface_variable(variable_cle_bibliotheque);
}

QString cle_bibliotheque_prise() { return cle_prise(); }

namespace {

// A pipe holding `octets` whole, its writing end closed, for a child's standard input; -1 when it
// cannot hold them (the pipe is first enlarged as far as the system lets it).
int tube_entree(QByteArrayView octets)
{
    int t[2];
    if (::pipe2(t, O_CLOEXEC) != 0)
        return -1;
    const int capacite = ::fcntl(t[1], F_SETPIPE_SZ, int(std::min<qsizetype>(octets.size(), 1 << 20)));
    const int place = capacite > 0 ? capacite : ::fcntl(t[1], F_GETPIPE_SZ);
    // Written before the child exists: it must fit, or the write would wait for a reader.
    const bool ecrit = place >= octets.size() && fichiers::ecrit_tout(t[1], octets) == 0;
    ::close(t[1]);
    if (!ecrit) {
        ::close(t[0]);
        return -1;
    }
    return t[0];
}

} // namespace

pid_t lance_detache(const QString& programme, const QStringList& arguments, QByteArrayView entree,
                    const QByteArrayList& variables)
{
    int tube_donnees = -1;
    if (!entree.isEmpty()) {
        tube_donnees = tube_entree(entree);
        if (tube_donnees < 0)
            return -1;
    }
    const QByteArray chemin = QFile::encodeName(programme);
    QByteArrayList mots{chemin};
    for (const QString& a : arguments)
        mots << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& m : mots)
        argv.push_back(m.data());
    argv.push_back(nullptr);

    const int tube = tube_cle();
    QByteArrayList env;
    for (char** e = environ; e && *e; ++e)
        env << QByteArray(*e);
    if (tube >= 0)
        env << QByteArray(variable_descripteur_cle) + '=' + QByteArray::number(descripteur_cle_enfant);
    env += variables;
    std::vector<char*> envp;
    for (QByteArray& v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (tube_donnees >= 0)
        posix_spawn_file_actions_adddup2(&actions, tube_donnees, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (tube >= 0)
        posix_spawn_file_actions_adddup2(&actions, tube, descripteur_cle_enfant);
    posix_spawnattr_t attributs;
    posix_spawnattr_init(&attributs);
    posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    const int e = ::posix_spawn(&pid, chemin.constData(), &actions, &attributs, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributs);
    if (tube >= 0)
        ::close(tube);
    if (tube_donnees >= 0)
        ::close(tube_donnees);
    return e == 0 ? pid : -1;
}

} // namespace plateforme

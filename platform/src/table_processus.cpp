#include "quorvane/platform/table_processus.h"
#include "quorvane/platform/codec.h"

#include <QFile>
#include <ctime>
#include <unistd.h>

namespace plateforme {
namespace {

QByteArray lit_proc(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// When the computer booted on the wall clock, in whole seconds ("btime" of /proc/stat): the same
// for every process of the boot, so that their starts put on the wall clock compare as the
// kernel's do.
int64_t demarrage_systeme_s()
{
    static const int64_t s = [] {
        for (const QByteArray& ligne : lit_proc(QStringLiteral("/proc/stat")).split('\n'))
            if (ligne.startsWith("btime "))
                return ligne.mid(6).trimmed().toLongLong();
        return 0LL;
    }();
    return s;
}

constexpr int64_t ns_par_seconde = 1000000000;

} // namespace

QList<QByteArray> champs_processus(int64_t pid)
{
    if (pid <= 0)
        return {};
    const QByteArray l = lit_proc(QStringLiteral("/proc/%1/stat").arg(pid));
    // The name may hold spaces and parentheses: the fields follow the last ')'.
    const qsizetype fin_nom = l.lastIndexOf(')');
    if (fin_nom < 0)
        return {};
    return l.mid(fin_nom + 2).split(' ');
}

int64_t debut_processus(int64_t pid)
{
    const QList<QByteArray> champs = champs_processus(pid);
    // State, then 18 fields before the start time (field 22 of the line).
    if (champs.size() < 20 || champs[0] == "Z" || champs[0] == "X")
        return -1;
    bool ok = false;
    const int64_t debut = champs[19].toLongLong(&ok);
    return ok ? debut : -1;
}

int64_t compte_processus(int64_t pid)
{
    for (const QByteArray& ligne : lit_proc(QStringLiteral("/proc/%1/status").arg(pid)).split('\n'))
        if (ligne.startsWith("Uid:"))
            return ligne.mid(4).simplified().split(' ').value(0).toLongLong();
    return -1;
}

QStringList commande_processus(int64_t pid)
{
    QList<QByteArray> mots = lit_proc(QStringLiteral("/proc/%1/cmdline").arg(pid)).split('\0');
    // Each word ends with a NUL: the last piece is empty.
    mots.removeLast();
    QStringList r;
    for (const QByteArray& m : mots)
        r << decode(m, encodage::utf8);
    return r;
}

ordre_depart ordre_de_ce_processus()
{
    static const ordre_depart o = [] {
        const int64_t pid = ::getpid();
        const int64_t ticks = debut_processus(pid);
        const int64_t par_seconde = ::sysconf(_SC_CLK_TCK);
        if (ticks < 0 || par_seconde <= 0)
            return ordre_maintenant();
        return ordre_depart{demarrage_systeme_s() * ns_par_seconde + ticks / par_seconde * ns_par_seconde
                                + ticks % par_seconde * ns_par_seconde / par_seconde,
                            pid};
    }();
    return o;
}

ordre_depart ordre_maintenant()
{
    // The clock the kernel counts process starts on.
    timespec t{};
    ::clock_gettime(CLOCK_BOOTTIME, &t);
    return {(demarrage_systeme_s() + int64_t(t.tv_sec)) * ns_par_seconde + int64_t(t.tv_nsec), ::getpid()};
}

QString texte_ordre(const ordre_depart& o)
{
    return QStringLiteral("%1_%2").arg(o.depart_ns, 19, 10, QChar(u'0')).arg(o.pid, 10, 10, QChar(u'0'));
}

std::optional<ordre_depart> lit_ordre(QStringView texte)
{
    if (texte.size() != taille_texte_ordre || texte[19] != u'_')
        return std::nullopt;
    for (qsizetype i = 0; i < texte.size(); ++i)
        if (i != 19 && (texte[i] < u'0' || texte[i] > u'9'))
            return std::nullopt;
    return ordre_depart{texte.first(19).toLongLong(), texte.sliced(20).toLongLong()};
}

} // namespace plateforme

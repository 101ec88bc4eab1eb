#pragma once
// What the kernel's table of processes (/proc) tells of a process, read without touching it, and
// the order of runs by the kernel's start of their processes.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace plateforme {

// The fields of a process's line in the table after its name, its state first ("T" stopped, "Z"
// ended...); empty when it is gone.
QList<QByteArray> champs_processus(int64_t pid);
// Its start in clock ticks after boot, -1 when it does not run (a zombie has ended).
int64_t debut_processus(int64_t pid);
// Its real account, -1 when it cannot be read.
int64_t compte_processus(int64_t pid);
// Its command line, word by word; empty when it cannot be read.
QStringList commande_processus(int64_t pid);

// Where a run stands among the runs of the computer: when the kernel started its process, on the
// wall clock of the boot (nanoseconds, to the kernel's clock tick), then its process number for
// runs started within one tick. An earlier run compares smaller.
struct ordre_depart {
    int64_t depart_ns = 0;
    int64_t pid = 0;
    auto operator<=>(const ordre_depart&) const = default;
};
// This process's, read once.
ordre_depart ordre_de_ce_processus();
// The present instant on the same clock: something that happens now comes after every run that
// started before it.
ordre_depart ordre_maintenant();
// As text, of fixed width so that texts sort as the orders do ("<nanoseconds>_<process>"), and
// back (none for any other text).
inline constexpr qsizetype taille_texte_ordre = 30;
QString texte_ordre(const ordre_depart& o);
std::optional<ordre_depart> lit_ordre(QStringView texte);

} // namespace plateforme

#pragma once
// The font library's key given to the run, kept out of the process environment.
#include <QByteArrayList>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace plateforme {

// The key given in the environment, and the descriptor through which a run started by this one
// receives it (a pipe the parent filled and closed).
inline constexpr const char* variable_cle_bibliotheque = "QUORVANE_LIBRARY_KEY";
inline constexpr const char* variable_descripteur_cle = "QUORVANE_LIBRARY_KEY_FD";
inline constexpr int descripteur_cle_enfant = 3;

// Takes the key once, at the start of the run and before any thread exists: from
// QUORVANE_LIBRARY_KEY, else from the pipe named by QUORVANE_LIBRARY_KEY_FD. Both variables
// then leave the environment, their bytes wiped where they lay, so that neither
// /proc/<pid>/environ nor a process started later carries the key.
void prend_cle_bibliotheque();
// The key taken; empty when none was given.
QString cle_bibliotheque_prise();

// Starts `programme` with `arguments`, detached (its own session, standard streams on
// /dev/null), with this process's environment and `variables` ("NAME=value") added; the key
// taken, if any, goes through a pipe on descriptor descripteur_cle_enfant. With `entree`, the
// child's standard input is a pipe that holds those bytes whole and then ends (nothing is
// started when they do not fit in a pipe). The child's process number, or -1.
pid_t lance_detache(const QString& programme, const QStringList& arguments, QByteArrayView entree = {},
                    const QByteArrayList& variables = {});

} // namespace plateforme

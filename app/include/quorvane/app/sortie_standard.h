#pragma once
#include <QByteArray>

namespace app {

// Writes all bytes to standard output (partial writes resumed, EINTR retried); false on any
// failure, a closed pipe included (SIGPIPE is ignored by the program).
bool ecrit_sortie_standard(const QByteArray& octets);

// Points standard output at /dev/null, so that fd 1 stays taken and nothing stale reaches a
// client. Failures are ignored.
void ferme_sortie_standard();

} // namespace app

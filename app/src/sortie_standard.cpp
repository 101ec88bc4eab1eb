#include "quorvane/app/sortie_standard.h"

#include "quorvane/platform/fichiers_surs.h"

#include <fcntl.h>
#include <unistd.h>

namespace app {

bool ecrit_sortie_standard(const QByteArray& octets)
{
    return plateforme::fichiers::ecrit_tout(STDOUT_FILENO, octets) == 0;
}

void ferme_sortie_standard()
{
    const int nul = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nul < 0)
        return;
    ::dup2(nul, STDOUT_FILENO);
    ::close(nul);
}

} // namespace app

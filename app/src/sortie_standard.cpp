#include "quorvane/app/sortie_standard.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace app {

bool ecrit_sortie_standard(const QByteArray& octets)
{
    const char* p = octets.constData();
    qsizetype reste = octets.size();
    while (reste > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, static_cast<size_t>(reste));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        reste -= n;
    }
    return true;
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

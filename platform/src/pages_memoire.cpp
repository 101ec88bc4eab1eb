#include "quorvane/platform/pages_memoire.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace plateforme::pages {
namespace {

// Cleared once the system has refused the call as unknown: no call is made after that.
std::atomic<bool> disponible{true};

// /dev/zero, opened once for the process; -1 where it cannot be.
int zero()
{
    static const int fd = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
    return fd;
}

} // namespace

bool mappe(void* debut, std::size_t n)
{
#ifdef MADV_POPULATE_WRITE
    if (n == 0)
        return true;
    if (!disponible.load(std::memory_order_relaxed))
        return false;
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto d = reinterpret_cast<std::uintptr_t>(debut);
    const std::uintptr_t a = d & ~(page - 1);
    const std::uintptr_t b = (d + n + page - 1) & ~(page - 1);
    int r;
    do
        r = ::madvise(reinterpret_cast<void*>(a), b - a, MADV_POPULATE_WRITE);
    while (r != 0 && errno == EINTR);
    if (r != 0 && errno == EINVAL)
        disponible.store(false, std::memory_order_relaxed);
    return r == 0;
#else
    (void)debut;
    (void)n;
    return false;
#endif
}

void mappe_capacite(QByteArray& o)
{
    const qsizetype taille = o.size();
    const qsizetype reste = o.capacity() - taille;
    if (reste <= 0 || mappe(o.data() + taille, static_cast<std::size_t>(reste)))
        return;
    o.resize(taille + reste);
    std::memset(o.data() + taille, 0, static_cast<std::size_t>(reste));
    o.resize(taille);
}

void prepare_capacite(QByteArray& o)
{
    const qsizetype taille = o.size();
    const qsizetype reste = o.capacity() - taille;
    if (reste <= 0)
        return;
    mappe(o.data() + taille, static_cast<std::size_t>(reste));
    o.resize(taille + reste);
    char* p = o.data() + taille;
    for (qsizetype fait = 0; zero() >= 0 && fait < reste;) {
        const ssize_t n = ::read(zero(), p + fait, static_cast<std::size_t>(reste - fait));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        fait += n;
    }
    std::memset(p, 0, static_cast<std::size_t>(reste));
    o.resize(taille);
}

} // namespace plateforme::pages

// A client checking the permanent session of QUORVANE_SHARED_DIR, as fast as it can: asks "is the
// session held elsewhere?" the way the program does, again and again, until its standard input
// closes. Says "pret" once it has checked, and at its end how many checks it made.
#include "quorvane/server/serveur.h"

#include <cstdio>
#include <poll.h>
#include <unistd.h>

int main()
{
    // Only a test that never closes the input reaches the bound.
    constexpr long borne = 10'000'000;
    long n = 0;
    while (n < borne) {
        serveur::serveur_mutex_session_permanente(serveur::session_tenue_ailleurs);
        if (n++ == 0) {
            std::fputs("pret\n", stdout);
            std::fflush(stdout);
        }
        pollfd entree{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
        if (n % 64 == 0 && ::poll(&entree, 1, 0) != 0)
            break;
    }
    std::printf("%ld\n", n);
    return 0;
}

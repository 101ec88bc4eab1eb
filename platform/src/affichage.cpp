#include "quorvane/platform/affichage.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#if QUORVANE_XCB
#include <xcb/xcb.h>
#endif

namespace plateforme {
namespace {

// The displays the Qt platform in force needs.
struct besoin {
    bool aucun = false;  // it draws on no display
    bool x = false;
    bool wayland = false;
};

besoin besoin_de_la_plateforme()
{
    const QByteArray choix = qgetenv("QT_QPA_PLATFORM");
    if (choix.isEmpty())
        return {.x = true, .wayland = true};
    // Qt tries each platform of the list in turn.
    besoin b;
    for (const QByteArray& entree : choix.split(';')) {
        const QByteArray nom = entree.split(':').value(0).trimmed();
        if (nom == "xcb")
            b.x = true;
        else if (nom.startsWith("wayland"))
            b.wayland = true;
        else if (!nom.isEmpty())
            b.aucun = true;
    }
    return b;
}

// What an X display said to a connection.
enum class reponse_x : char { repond = 'o', refuse = 'n', sans_ecran = 'e', muette = 'm' };

#if QUORVANE_XCB
// The local sockets of an X display (abstract, then the file), where its name says it is local;
// kept for affichage_x_perdu(), which a signal handler may call.
struct sockets_x {
    sockaddr_un adresses[2]{};
    socklen_t longueurs[2]{};
    int nombre = 0;
};
sockets_x sockets_affichage_x;

void note_sockets_x(const char* hote, int numero)
{
    if (hote && *hote && std::strcmp(hote, "unix") != 0)
        return;
    char chemin[64];
    const int n = std::snprintf(chemin, sizeof chemin, "/tmp/.X11-unix/X%d", numero);
    if (n <= 0 || size_t(n) + 1 >= sizeof(sockaddr_un::sun_path))
        return;
    sockets_x s;
    for (const size_t decalage : {size_t(1), size_t(0)}) {
        sockaddr_un& a = s.adresses[s.nombre];
        a.sun_family = AF_UNIX;
        std::memcpy(a.sun_path + decalage, chemin, size_t(n));
        s.longueurs[s.nombre++] = socklen_t(offsetof(sockaddr_un, sun_path) + decalage + size_t(n) + (decalage ? 0 : 1));
    }
    sockets_affichage_x = s;
}

// The connection is made in a child process, so that a server that takes it and never answers
// (stopped, hung) holds the launch no longer than the bound: the child is then killed.
reponse_x x_repond(const QByteArray& nom, int* ecran)
{
    char* hote = nullptr;
    int numero = 0;
    if (xcb_parse_display(nom.constData(), &hote, &numero, ecran) == 0)
        return reponse_x::refuse;
    note_sockets_x(hote, numero);
    std::free(hote);
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0)
        return reponse_x::refuse;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tube[0]);
        int demande = 0;
        xcb_connection_t* c = xcb_connect(nom.constData(), &demande);
        const int erreur = xcb_connection_has_error(c);
        char r = char(erreur == XCB_CONN_CLOSED_INVALID_SCREEN ? reponse_x::sans_ecran : reponse_x::refuse);
        if (erreur == 0)
            r = char(demande >= 0 && demande < xcb_setup_roots_length(xcb_get_setup(c)) ? reponse_x::repond
                                                                                         : reponse_x::sans_ecran);
        [[maybe_unused]] const ssize_t n = ::write(tube[1], &r, 1);
        ::_exit(0);
    }
    ::close(tube[1]);
    if (pid < 0) {
        ::close(tube[0]);
        return reponse_x::refuse;
    }
    char r = char(reponse_x::muette);
    const QDeadlineTimer limite(attente_affichage_ms);
    for (;;) {
        pollfd p{tube[0], POLLIN, 0};
        const int n = ::poll(&p, 1, int(limite.remainingTime()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 1 && ::read(tube[0], &r, 1) != 1)
            r = char(reponse_x::refuse);
        break;
    }
    ::close(tube[0]);
    if (r == char(reponse_x::muette))
        ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return reponse_x(r);
}
#else
reponse_x x_repond(const QByteArray& nom, int*) { return nom.isEmpty() ? reponse_x::refuse : reponse_x::repond; }
#endif

// The socket of a Wayland display: its path, or its name in the runtime folder.
QByteArray socket_wayland(const QByteArray& nom)
{
    if (nom.startsWith('/'))
        return nom;
    const QByteArray dossier = qgetenv("XDG_RUNTIME_DIR");
    return dossier.isEmpty() ? QByteArray() : dossier + '/' + nom;
}

bool wayland_repond(const QByteArray& chemin)
{
    sockaddr_un a{};
    if (chemin.isEmpty() || size_t(chemin.size()) >= sizeof a.sun_path)
        return false;
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, chemin.constData(), size_t(chemin.size()));
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

struct reponse {
    bool joignable = false;
    bool x = false;        // the X display answers
    bool wayland = false;  // the Wayland display answers
    QStringList injoignables;
    QString utilise;       // the display the windows use
};

QString cite(const char* variable, const QByteArray& ou)
{
    return QLatin1String(variable) + QStringLiteral(", \"") + QFile::decodeName(ou) + u'"';
}

reponse interroge()
{
    const QByteArray x = qgetenv("DISPLAY");
    const QByteArray w = qgetenv("WAYLAND_DISPLAY");
    const besoin b = besoin_de_la_plateforme();
    reponse r;
    if (b.aucun) {
        r.joignable = !x.isEmpty() || !w.isEmpty();
        r.utilise = !x.isEmpty() ? cite("DISPLAY", x) : cite("WAYLAND_DISPLAY", w);
    }
    if (b.x && !x.isEmpty() && !r.joignable) {
        int ecran = 0;
        switch (x_repond(x, &ecran)) {
        case reponse_x::repond:
            r.joignable = r.x = true;
            r.utilise = cite("DISPLAY", x);
            break;
        case reponse_x::sans_ecran:
            r.injoignables << cite("DISPLAY", x) + QStringLiteral(", cannot be reached: its server has no screen %1").arg(ecran);
            break;
        case reponse_x::muette:
            r.injoignables << cite("DISPLAY", x)
                    + QStringLiteral(", cannot be reached: it did not answer within %1 seconds").arg(attente_affichage_ms / 1000);
            break;
        case reponse_x::refuse:
            r.injoignables << cite("DISPLAY", x) + QStringLiteral(", cannot be reached");
            break;
        }
    }
    if (b.wayland && !w.isEmpty() && !r.joignable) {
        const QByteArray chemin = socket_wayland(w);
        if (wayland_repond(chemin)) {
            r.joignable = r.wayland = true;
            r.utilise = cite("WAYLAND_DISPLAY", chemin);
        } else {
            r.injoignables << cite("WAYLAND_DISPLAY", chemin.isEmpty() ? w : chemin) + QStringLiteral(", cannot be reached");
        }
    }
    if (r.joignable)
        r.injoignables.clear();
    return r;
}

const reponse& reponse_affichage()
{
    static const reponse r = interroge();
    return r;
}

// Qt platforms that show nothing on a screen.
bool dessine_nulle_part(const QByteArray& entree)
{
    const QByteArray nom = entree.split(':').value(0).trimmed();
    return nom == "offscreen" || nom == "minimal";
}

} // namespace

bool affichage_nomme() { return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty(); }

bool affichage_joignable(QStringList* injoignables)
{
    const reponse& r = reponse_affichage();
    if (injoignables)
        *injoignables = r.injoignables;
    return r.joignable;
}

QString affichage_des_fenetres() { return reponse_affichage().utilise; }

QByteArray plateformes_des_fenetres(QByteArray* repli)
{
    const reponse& r = reponse_affichage();
    QByteArrayList liste;
    if (const QByteArray choix = qgetenv("QT_QPA_PLATFORM"); !choix.isEmpty()) {
        liste = choix.split(';');
    } else {
        // Qt's own choice: a Wayland session's display first (the X display is asked only when
        // it was not), then the displays that answered.
        const bool session_wayland = qgetenv("XDG_SESSION_TYPE") == "wayland" && !qgetenv("WAYLAND_DISPLAY").isEmpty();
        if (session_wayland)
            liste << "wayland";
        if (r.x)
            liste << "xcb";
        if (r.wayland && !session_wayland)
            liste << "wayland";
    }
    liste.removeAll(QByteArray());
    *repli = QByteArray();
    if (std::none_of(liste.cbegin(), liste.cend(), dessine_nulle_part)) {
        *repli = "offscreen";
        liste << *repli;
    }
    return liste.join(';');
}

bool affichage_x_perdu()
{
#if QUORVANE_XCB
    const sockets_x& s = sockets_affichage_x;
    if (s.nombre == 0)
        return false;
    for (int i = 0; i < s.nombre; ++i) {
        const int f = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (f < 0)
            return false;
        const bool pris = ::connect(f, reinterpret_cast<const sockaddr*>(&s.adresses[i]), s.longueurs[i]) == 0;
        ::close(f);
        if (pris)
            return false;
    }
    return true;
#else
    return false;
#endif
}

} // namespace plateforme

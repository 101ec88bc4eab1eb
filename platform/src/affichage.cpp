#include "quorvane/platform/affichage.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QString>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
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

bool x_repond(const QByteArray& nom)
{
#if QUORVANE_XCB
    xcb_connection_t* c = xcb_connect(nom.constData(), nullptr);
    const bool ok = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    return ok;
#else
    return !nom.isEmpty();
#endif
}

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
    QStringList injoignables;
};

reponse interroge()
{
    const QByteArray x = qgetenv("DISPLAY");
    const QByteArray w = qgetenv("WAYLAND_DISPLAY");
    const besoin b = besoin_de_la_plateforme();
    reponse r;
    if (b.aucun)
        r.joignable = !x.isEmpty() || !w.isEmpty();
    const auto cite = [](const char* variable, const QByteArray& ou) {
        return QLatin1String(variable) + QStringLiteral(", \"") + QFile::decodeName(ou) + u'"';
    };
    if (b.x && !x.isEmpty() && !r.joignable) {
        if (x_repond(x))
            r.joignable = true;
        else
            r.injoignables << cite("DISPLAY", x);
    }
    if (b.wayland && !w.isEmpty() && !r.joignable) {
        const QByteArray chemin = socket_wayland(w);
        if (wayland_repond(chemin))
            r.joignable = true;
        else
            r.injoignables << cite("WAYLAND_DISPLAY", chemin.isEmpty() ? w : chemin);
    }
    if (r.joignable)
        r.injoignables.clear();
    return r;
}

} // namespace

bool affichage_nomme() { return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty(); }

bool affichage_joignable(QStringList* injoignables)
{
    static const reponse r = interroge();
    if (injoignables)
        *injoignables = r.injoignables;
    return r.joignable;
}

} // namespace plateforme

#pragma once
// What tests share to wait on other processes and to run programs on a display of their own.
// Header only: every test executable may include it.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <ostream>
#include <utility>

#include <signal.h>
#include <unistd.h>

namespace essais {

// Whether this test program runs under the thread sanitizer, which slows the programs a test
// starts many times over: tests that hold a real program to an operator's time bounds on a
// window manager skip there (their threads are checked by the tests that run the same paths).
inline constexpr bool sous_tsan()
{
#if defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

// The bound of a wait: only a hung run reaches it.
inline constexpr int borne_attente_ms = 30000;

// Polls a condition that another process or thread makes true, until it holds; false once the
// bound has passed.
template <typename F>
bool attend(F&& condition, int ms = borne_attente_ms)
{
    QDeadlineTimer limite(ms);
    while (!condition()) {
        if (limite.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

// Runs a short command and gives its standard output, trimmed ("" when it did not end).
inline QString sortie_de(const QString& programme, const QStringList& arguments,
                         const QProcessEnvironment& env, QByteArray* octets = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(programme, arguments);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    const QByteArray o = p.readAllStandardOutput();
    if (octets)
        *octets = o;
    return QString::fromLocal8Bit(o).trimmed();
}

// A session bus address that leads nowhere, for programs a test runs on a display of its own.
// Without one, the D-Bus library of Qt's platform services forks a process to start a bus; under
// ASan such a child of a threaded process can hang in the allocator before it runs anything,
// and the program then waits on it.
inline QString sans_bus_de_session(const QString& dossier)
{
    return QStringLiteral("unix:path=") + dossier + QStringLiteral("/pas_de_bus_de_session");
}

// An X display of the test's own (Xvfb), for programs run as a user would run them.
// The origin server settings an installation gives (plain launches open all functions, report
// type 0 unless `type_rapport` says otherwise, five records kept, no echo window unless `echo`),
// written to `chemin`; false when it cannot be written.
inline bool ecrit_reglages_origine(const QString& chemin, char type_rapport = 0, bool echo = false)
{
    QByteArray octets(288, '\0');
    octets[7] = 1;
    octets[15] = type_rapport;
    octets[23] = 5;
    octets[39] = echo ? 1 : 0;
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size();
}

// The window managers a test display may run: those of the desktops operators use.
enum class gestionnaire_fenetres { aucun, openbox, metacity, xfwm4, kwin };

// The name of the window manager `g` ("" for none).
inline const char* nom_gestionnaire(gestionnaire_fenetres g)
{
    switch (g) {
    case gestionnaire_fenetres::openbox: return "openbox";
    case gestionnaire_fenetres::metacity: return "metacity";
    case gestionnaire_fenetres::xfwm4: return "xfwm4";
    case gestionnaire_fenetres::kwin: return "kwin";
    case gestionnaire_fenetres::aucun: break;
    }
    return "";
}
// The program that runs it: KDE's manager has one program per kind of display server.
inline const char* programme_gestionnaire(gestionnaire_fenetres g)
{
    return g == gestionnaire_fenetres::kwin ? "kwin_x11" : nom_gestionnaire(g);
}
// How a parameterised test's row prints it.
inline void PrintTo(gestionnaire_fenetres g, std::ostream* os) { *os << nom_gestionnaire(g); }

class affichage_virtuel {
public:
    affichage_virtuel() = default;
    affichage_virtuel(const affichage_virtuel&) = delete;
    affichage_virtuel& operator=(const affichage_virtuel&) = delete;
    ~affichage_virtuel() { arrete(); }

    // Starts Xvfb on a free display that Xvfb picks itself and names once it accepts
    // connections; false (the test skips) when Xvfb is not installed or did not come up.
    // With `gestionnaire`, a window manager (openbox) runs on it too, as on a desktop: stacking,
    // iconifying, activation and transient windows then behave as operators see them; false when
    // openbox is not installed or did not take the screen.
    bool demarre(bool gestionnaire = false)
    {
        return demarre(gestionnaire ? gestionnaire_fenetres::openbox : gestionnaire_fenetres::aucun);
    }
    // The same with the window manager `g` of a desktop; false when it is not installed or did
    // not take the screen.
    bool demarre(gestionnaire_fenetres g)
    {
        if (!demarre_x())
            return false;
        return g == gestionnaire_fenetres::aucun || demarre_gestionnaire(g);
    }

    // Runs xdotool on this display with `arguments`; its standard output, trimmed ("" when it
    // failed or did not end).
    QString xdotool(const QStringList& arguments) const
    {
        return sortie_de(QStringLiteral("xdotool"), arguments, environnement_x());
    }

    // The id of the first visible window whose title matches `titre` (a regular expression), 0
    // once the bound has passed.
    qulonglong attend_fenetre(const QString& titre, int ms = borne_attente_ms) const
    {
        qulonglong id = 0;
        attend([&] {
            const QString s = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--name"), titre});
            id = s.section(u'\n', 0, 0).toULongLong();
            return id != 0;
        }, ms);
        return id;
    }

    // Writes a screenshot of the whole screen to `png` (ImageMagick's import); false when it
    // could not.
    bool capture(const QString& png) const
    {
        QProcess p;
        p.setProcessEnvironment(environnement_x());
        p.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), png});
        return p.waitForFinished(20000) && p.exitCode() == 0 && QFileInfo(png).size() > 0;
    }

    // DISPLAY alone, for the X tools the tests run.
    QProcessEnvironment environnement_x() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), nom_);
        return env;
    }

private:
    bool demarre_gestionnaire(gestionnaire_fenetres g)
    {
        const QString programme = QStandardPaths::findExecutable(QLatin1String(programme_gestionnaire(g)));
        if (programme.isEmpty() || !reglages_.isValid())
            return false;
        QProcessEnvironment env = environnement_x();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sans_bus_de_session(QDir::tempPath()));
        QStringList arguments{QStringLiteral("--sm-disable")};
        // The settings of a desktop's manager, and those it writes, in a folder of its own.
        if (g != gestionnaire_fenetres::openbox)
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), reglages_.path());
        if (g == gestionnaire_fenetres::metacity) {
            // Its settings in memory: without a settings service, a change asked of it (the
            // number of desktops) would never come back to it.
            env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
            arguments = {QStringLiteral("--replace"), QStringLiteral("--sm-disable")};
        } else if (g == gestionnaire_fenetres::xfwm4) {
            // It reads and writes its settings through its settings service, which a session
            // bus of the display's own starts on demand and ends with itself.
            const QString bus = demarre_bus();
            if (bus.isEmpty())
                return false;
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
            arguments = {QStringLiteral("--compositor=off"), QStringLiteral("--sm-client-disable")};
        } else if (g == gestionnaire_fenetres::kwin) {
            // On the X server whatever platform the test's own Qt uses, without compositing nor a
            // session manager; what it keeps at run time and in caches in the settings' folder
            // too. Without a session bus it runs all the same, without its global shortcuts.
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("KWIN_COMPOSE"), QStringLiteral("N"));
            env.remove(QStringLiteral("SESSION_MANAGER"));
            for (const auto& [variable, dossier] : {std::pair{"XDG_RUNTIME_DIR", "execution"}, std::pair{"XDG_CACHE_HOME", "cache"},
                                                   std::pair{"XDG_DATA_HOME", "donnees"}}) {
                const QString d = reglages_.path() + u'/' + QLatin1String(dossier);
                if (!QDir().mkpath(d) || !QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
                    return false;
                env.insert(QLatin1String(variable), d);
            }
            // Its desktop's title bars (Breeze: without them it draws none). A window of another
            // program that a test shows (a witness of the manager's pace) becomes the active one,
            // and KWin by default hides the floating windows of a program that is not active.
            QFile reglages(reglages_.path() + QStringLiteral("/kwinrc"));
            if (!reglages.open(QIODevice::WriteOnly | QIODevice::Truncate)
                || reglages.write("[org.kde.kdecoration2]\nlibrary=org.kde.breeze\n\n"
                                  "[Windows]\nHideUtilityWindowsForInactive=false\n") < 0
                || !reglages.flush())
                return false;
            arguments = {};
        }
        gestionnaire_.setProcessEnvironment(env);
        gestionnaire_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        gestionnaire_.start(programme, arguments);
        if (!gestionnaire_.waitForStarted(5000))
            return false;
        // The manager has taken the screen once it names itself on the root window. It names
        // itself before its start-up is over, and a window mapped meanwhile can wait unmanaged,
        // never shown, until some later event reaches the manager: it serves windows once it has
        // answered a request.
        if (!attend([&] {
                return termine()
                    || (sortie_de(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                                  environnement_x()).contains(QLatin1String("window id"))
                        && bureaux() > 0);
            }, 20000))
            return false;
        return attend_gestionnaire();
    }

    // A session bus of the display's own; its address, "" when it did not start.
    QString demarre_bus()
    {
        const QString dbus = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (dbus.isEmpty())
            return {};
        bus_.setProcessEnvironment(environnement_x());
        bus_.start(dbus, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!bus_.waitForStarted(5000))
            return {};
        QByteArray lu;
        const QDeadlineTimer limite(20000);
        while (!lu.contains('\n') && bus_.state() != QProcess::NotRunning && !limite.hasExpired()) {
            if (bus_.waitForReadyRead(200))
                lu += bus_.readAllStandardOutput();
        }
        return lu.contains('\n') ? QString::fromLocal8Bit(lu.left(lu.indexOf('\n')).trimmed()) : QString();
    }

    bool termine() const { return gestionnaire_.state() == QProcess::NotRunning; }

    int bureaux() const
    {
        return sortie_de(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_NUMBER_OF_DESKTOPS")},
                         environnement_x()).section(u'=', 1).trimmed().toInt();
    }

    // Asks the manager for `n` desktops, again at each look (each request wakes it), until it has
    // them; false when it does not answer or has ended.
    bool demande_bureaux(int n) const
    {
        return attend([&] {
            if (termine())
                return true;
            sortie_de(QStringLiteral("xdotool"), {QStringLiteral("set_num_desktops"), QString::number(n)}, environnement_x());
            return bureaux() == n;
        }, 20000) && !termine();
    }

public:
    // Returns once the window manager has handled every event that reached it before the call,
    // a button's release among them: it handles them in turn, and only then a request to change
    // the number of desktops and one to change it back. False when it did not answer.
    bool attend_gestionnaire() const
    {
        const int avant = bureaux();
        return avant > 0 && !termine() && demande_bureaux(avant + 1) && demande_bureaux(avant);
    }

    bool demarre_x()
    {
        const QString serveur_x = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (serveur_x.isEmpty())
            return false;
        // -noreset: by default the server resets when its last client leaves (each xdotool
        // call), and a program connecting meanwhile is refused. -r: a key xdotool presses is
        // pressed once; with the keyboard's repeat, a loaded machine that keeps xdotool from its
        // release for more than the repeat delay would type it again.
        xvfb_.start(serveur_x, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"), QStringLiteral("-r"),
                                QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1440x900x24"),
                                QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!xvfb_.waitForStarted(5000))
            return false;
        QByteArray lu;
        const QDeadlineTimer limite(20000);
        while (!lu.contains('\n') && xvfb_.state() != QProcess::NotRunning && !limite.hasExpired()) {
            if (xvfb_.waitForReadyRead(200))
                lu += xvfb_.readAllStandardOutput();
        }
        bool ok = false;
        const int numero = lu.trimmed().toInt(&ok);
        if (!ok || xvfb_.state() == QProcess::NotRunning)
            return false;
        nom_ = QStringLiteral(":%1").arg(numero);
        return true;
    }

    // The window manager stops answering (`retenu`), as a manager left behind by a loaded
    // machine, or answers again; false when no manager runs.
    bool retient_gestionnaire(bool retenu) const
    {
        const qint64 pid = gestionnaire_.processId();
        return pid > 0 && ::kill(pid_t(pid), retenu ? SIGSTOP : SIGCONT) == 0;
    }

    void arrete()
    {
        if (gestionnaire_.state() != QProcess::NotRunning) {
            retient_gestionnaire(false);
            gestionnaire_.terminate();
            if (!gestionnaire_.waitForFinished(5000)) {
                gestionnaire_.kill();
                gestionnaire_.waitForFinished();
            }
        }
        if (bus_.state() != QProcess::NotRunning) {
            bus_.terminate();
            if (!bus_.waitForFinished(5000)) {
                bus_.kill();
                bus_.waitForFinished();
            }
        }
        if (xvfb_.state() == QProcess::NotRunning)
            return;
        xvfb_.terminate();
        if (!xvfb_.waitForFinished(5000)) {
            xvfb_.kill();
            xvfb_.waitForFinished();
        }
    }

    // ":<n>".
    const QString& nom() const { return nom_; }

    // The environment of a program shown on this display: DISPLAY, the xcb platform, and every
    // folder root of the program (and TMPDIR) inside `dossier`, whose shared folder holds the
    // origin server settings (as a deployed program finds them: without them a plain launch says
    // so in a window before anything else).
    QProcessEnvironment environnement(const QString& dossier) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), nom_);
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        for (const char* v : {"QUORVANE_APPDATA_DIR", "QUORVANE_DOCUMENTS_DIR", "QUORVANE_SHARED_DIR"}) {
            const QString d = dossier + u'/' + QLatin1String(v);
            QDir().mkpath(d);
            env.insert(QLatin1String(v), d);
        }
        ecrit_reglages_origine(env.value(QStringLiteral("QUORVANE_SHARED_DIR")) + QStringLiteral("/.Quorvane_6_server.bin"));
        env.insert(QStringLiteral("TMPDIR"), dossier);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sans_bus_de_session(dossier));
        // The update check asks a closed local port: never the network.
        env.insert(QStringLiteral("QUORVANE_VERSION_URL"), QStringLiteral("http://127.0.0.1:9/serveur/version.html"));
        return env;
    }

private:
    QProcess xvfb_;
    QProcess gestionnaire_;
    QProcess bus_;
    QTemporaryDir reglages_;
    QString nom_;
};

} // namespace essais

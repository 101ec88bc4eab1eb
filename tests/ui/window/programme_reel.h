#pragma once
// The real program on a real X server with a window manager (openbox): a stand-in for the
// desktop's opener, and a fixture that launches the program and clicks its splash away.
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "quorvane/tests/support/attente.h"
#include "quorvane/tests/support/fenetre_x.h"
#include "quorvane/tests/support/privileges.h"
#include "quorvane/tests/support/session_tenue.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace essais_fenetre {

// Writes `octets` to `chemin`; false when the file cannot be written.
inline bool ecrit_fichier(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

// A run given alone, in `dossier`, a file that is no instructions file, as `env` launches it: with
// no instance running, it ends at once with status 1 (it loads no interface of its own) and hands
// its report to a new instance started with "-@". Its standard error.
inline QByteArray lance_fichier_refuse(const QString& programme, const QProcessEnvironment& env, const QString& dossier)
{
    const QString mauvais = dossier + QStringLiteral("/notinstr.txt");
    EXPECT_TRUE(ecrit_fichier(mauvais, "garbage\n"));
    QProcess echec;
    echec.setProcessEnvironment(env);
    echec.start(programme, {mauvais});
    EXPECT_TRUE(echec.waitForFinished(essais::borne_attente_ms));
    EXPECT_EQ(echec.exitCode(), 1);
    return echec.readAllStandardError();
}

// The desktop's opener of folders and pages stands in as a shell script of body `corps`, in a
// folder of `dossier` put first on the PATH of `env`.
inline bool installe_ouvreur(const QString& dossier, const QByteArray& corps, QProcessEnvironment& env)
{
    const QString bin = dossier + QStringLiteral("/bin");
    QDir().mkpath(bin);
    QFile s(bin + QStringLiteral("/xdg-open"));
    if (!s.open(QIODevice::WriteOnly) || s.write("#!/bin/sh\n" + corps) != corps.size() + 10)
        return false;
    s.close();
    if (!s.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return false;
    env.insert(QStringLiteral("PATH"), bin + u':' + env.value(QStringLiteral("PATH")));
    return true;
}

// A socket listening on a free port of the loopback interface, made with the further socket flags
// `drapeaux` (SOCK_NONBLOCK); -1 when it cannot listen. Its port in `port`.
inline int ecoute_locale(int& port, int drapeaux = 0)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | drapeaux, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 8) != 0
        || ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
        if (s >= 0)
            ::close(s);
        return -1;
    }
    port = ntohs(a.sin_port);
    return s;
}

// The state of the process as the kernel gives it ('S' asleep, 'T' stopped by a signal, 'Z' a
// zombie...); 0 once it is gone, '?' when its state cannot be read.
inline char etat_processus(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray l = f.readAll();
    const qsizetype fin_nom = l.lastIndexOf(')');
    return fin_nom >= 0 && l.size() > fin_nom + 2 ? l[fin_nom + 2] : '?';
}

// Whether the process has ended: gone, or a zombie its parent has not collected yet.
inline bool processus_fini(qint64 pid)
{
    const char e = etat_processus(pid);
    return e == 0 || e == 'Z' || e == 'X';
}

// Whether a thread of the process has this name (a job's worker: "jauge_thread").
inline bool fil_nomme(qint64 pid, const QByteArray& nom)
{
    const QString taches = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& t : QDir(taches).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(taches + u'/' + t + QStringLiteral("/comm"));
        if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == nom)
            return true;
    }
    return false;
}

// The window the window manager holds active on the screen of `a`, in decimal ("" for none).
inline QString fenetre_active(const essais::affichage_virtuel& a)
{
    const auto m = QRegularExpression(QStringLiteral("0x[0-9a-fA-F]+"))
                       .match(essais::sortie_de(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")},
                                                a.environnement_x()));
    return m.hasMatch() ? QString::number(m.captured().toULongLong(nullptr, 16)) : QString();
}

// Whether the window has the keyboard: the window manager holds it active and the keys go to it.
inline bool a_le_clavier(const essais::affichage_virtuel& a, const QString& fenetre)
{
    return fenetre_active(a) == fenetre && a.xdotool({QStringLiteral("getwindowfocus")}) == fenetre;
}

// The window given the keyboard through the window manager, as a click on it would: asked
// until the manager has taken the window (a window just mapped may not be managed yet, and the
// manager passes over a request for it), then waited for. False when it has not got the keyboard
// once the bound has passed, or as soon as `sauf` holds at a look (a window that keeps the keyboard
// from it, such as a modal one, has come). A key sent after a true answer reaches the window.
inline bool prend_clavier(const essais::affichage_virtuel& a, const QString& fenetre,
                          const std::function<bool()>& sauf = {})
{
    bool pris = false;
    essais::attend([&] {
        pris = a_le_clavier(a, fenetre);
        if (pris || (sauf && sauf()))
            return true;
        a.xdotool({QStringLiteral("windowactivate"), fenetre});
        return false;
    });
    return pris;
}

using essais::cadre_client;
using essais::sur_page;

// Waits until the screen shows the navy text of a link around `p` (on screen): more than
// `points` navy points. `capture` is where each look's picture is written.
inline bool lien_affiche(const essais::affichage_virtuel& a, const QString& capture, QPoint p, int points = 10)
{
    return essais::attend([&] {
        if (!a.capture(capture))
            return false;
        const QImage i(capture);
        int n = 0;
        for (int x = p.x() - 60; x < p.x() + 60; ++x)
            for (int y = p.y() - 6; y < p.y() + 6; ++y)
                if (i.valid(x, y) && i.pixelColor(x, y).blue() > 90 && i.pixelColor(x, y).red() < 60
                    && i.pixelColor(x, y).green() < 60)
                    ++n;
        return n > points;
    });
}

// The function bits of the Motif hints a window sets for the window manager.
inline constexpr unsigned fonction_toutes = 0x01;
inline constexpr unsigned fonction_minimiser = 0x08;
inline constexpr unsigned fonction_maximiser = 0x10;
inline constexpr unsigned fonction_fermer = 0x20;
inline constexpr unsigned boites = fonction_minimiser | fonction_maximiser | fonction_fermer;

// The server tree of `env`.
inline QString arbre_serveur(const QProcessEnvironment& env)
{
    return env.value(QStringLiteral("QUORVANE_SHARED_DIR")) + QStringLiteral("/Quorvane_Server");
}

// A request of `lignes` EAN-13 data under the process number `numero`, written aside and renamed
// into the Instructions folder of `env`; false when it could not be.
inline bool depose_requete(const QProcessEnvironment& env, int numero, int lignes)
{
    const QString instructions = arbre_serveur(env) + QStringLiteral("/Instructions");
    const QString aside = instructions + QStringLiteral("/_r%1").arg(numero);
    const QByteArray entete = "\xC2\xA7Quorvane\n" + QByteArray::number(numero) + "\nP0110\n";
    return ecrit_fichier(aside, entete + QByteArray("590123412345\n").repeated(lignes))
        && QFile::rename(aside, instructions + QStringLiteral("/r%1").arg(numero));
}

// Whether the permanent instance of `env` answers a small request (its result is removed
// again): its scan thread serves.
inline bool scan_repond(const QProcessEnvironment& env)
{
    const QString arbre = arbre_serveur(env);
    const QString resultat = arbre + QStringLiteral("/Results/Result_99.txt");
    if (!essais::attend([&] { return QDir(arbre + QStringLiteral("/Instructions")).exists(); })
        || !depose_requete(env, 99, 1))
        return false;
    const bool ok = essais::attend([&] { return QFileInfo::exists(resultat); });
    QFile::remove(resultat);
    return ok;
}

// The requests `numeros` of depose_requete, left by an instance that has ended, are answered whole
// and once by the next instance (a server without display started in `env`, then quit with
// "-q"): its result holds one line per datum, the request is gone, and nothing half done (a
// hidden or temporary file) is left. "" when so, else what is wrong.
inline QString reprise_par_instance_suivante(const QString& programme, QProcessEnvironment env, const QList<int>& numeros,
                                             int lignes)
{
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const QString arbre = arbre_serveur(env);
    QStringList resultats;
    for (int n : numeros)
        resultats << QStringLiteral("Result_%1.txt").arg(n);
    QProcess suivante;
    suivante.setProcessEnvironment(env);
    suivante.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    suivante.start(programme, {QStringLiteral("-o")});
    if (!suivante.waitForStarted(5000))
        return QStringLiteral("the next instance did not start");
    const auto dossier = [&](const char* nom) {
        return QDir(arbre + u'/' + QLatin1String(nom)).entryList(QDir::Files | QDir::Hidden | QDir::System);
    };
    QString erreur;
    if (!essais::attend([&] { return dossier("Results") == resultats && dossier("Instructions").isEmpty(); }))
        erreur = QStringLiteral("not answered; Instructions: ") + dossier("Instructions").join(u' ')
            + QStringLiteral("; Results: ") + dossier("Results").join(u' ');
    QProcess q;
    q.setProcessEnvironment(env);
    q.start(programme, {QStringLiteral("-q")});
    q.waitForFinished(30000);
    if (!suivante.waitForFinished(30000)) {
        suivante.kill();
        suivante.waitForFinished();
    }
    if (!erreur.isEmpty())
        return erreur;
    for (const QString& r : resultats) {
        QFile f(arbre + QStringLiteral("/Results/") + r);
        if (!f.open(QIODevice::ReadOnly))
            return r + QStringLiteral(" cannot be read");
        const QList<QByteArray> l = f.readAll().split('\n');
        const QByteArray premiere = l.value(0);
        if (premiere.isEmpty() || premiere.startsWith("Error") || l.size() < lignes || l.size() > lignes + 1
            || (l.size() == lignes + 1 && !l.back().isEmpty()))
            return r + QStringLiteral(" is not whole: %1 lines, the first \"%2\"").arg(l.size()).arg(QString::fromUtf8(premiere));
        for (int i = 0; i < lignes; ++i)
            if (l[i] != premiere)
                return r + QStringLiteral(": line %1 differs").arg(i + 1);
    }
    return {};
}

// The program launched on its own display with the server settings of an installation and a
// stand-in opener; each test quits it with "-q".
class ProgrammeReel : public ::testing::Test {
protected:
    essais::affichage_virtuel affichage;
    QTemporaryDir tmp;
    QProcessEnvironment env;
    QProcess quorvane;
    QString principale;  // the main window's X id, in decimal
    int largeur_principale = 640;  // its inside's width in the program's pixels
    // The window manager of the display: openbox unless a test chooses a desktop's.
    essais::gestionnaire_fenetres gestionnaire = essais::gestionnaire_fenetres::openbox;
    const QString programme = QStringLiteral(QUORVANE_BUILD_DIR "/quorvane");

    // The display with its window manager, the environment, the opener of body `ouvreur` and the
    // server settings. Skips the test when one of `outils` or the display is missing; the caller
    // returns when IsSkipped() or HasFatalFailure().
    void prepare(std::initializer_list<const char*> outils, const QByteArray& ouvreur)
    {
        for (const char* outil : outils)
            if (QStandardPaths::findExecutable(QLatin1String(outil)).isEmpty())
                GTEST_SKIP() << outil << " is missing";
        if (!affichage.demarre(gestionnaire))
            GTEST_SKIP() << "Xvfb or the window manager is missing, or the display could not start";
        ASSERT_TRUE(QFileInfo(programme).isExecutable());
        env = affichage.environnement(tmp.path());
        ASSERT_TRUE(installe_ouvreur(tmp.path(), ouvreur, env));
    }

    // The same for a test timed on the window manager: skipped under the thread sanitizer, which
    // slows the real program past what such a test waits for.
    void prepare_chronometre(std::initializer_list<const char*> outils, const QByteArray& ouvreur)
    {
        if (essais::sous_tsan())
            GTEST_SKIP() << "the real program on a window manager is not timed under the thread sanitizer";
        prepare(outils, ouvreur);
    }

    // The preference file the next start reads: `elements` in its root element.
    void ecrit_preferences(const QByteArray& elements)
    {
        const QString dossier = env.value(QStringLiteral("QUORVANE_APPDATA_DIR")) + QStringLiteral("/Quorvane");
        ASSERT_TRUE(QDir().mkpath(dossier));
        ASSERT_TRUE(ecrit_fichier(dossier + QStringLiteral("/Quorvane_6_0.prefs"),
                                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane>" + elements + "</quorvane>"));
    }

    // Whether the program runs bound by file permissions, as an ordinary account runs it: a test
    // run that passes over them (root's) starts it through setpriv without those capabilities.
    bool sans_privileges = false;

    // The program started with no argument, until its main window shows.
    void demarre_programme()
    {
        quorvane.setProcessEnvironment(env);
        quorvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (sans_privileges && !essais::permissions_effectives()) {
            const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
            ASSERT_FALSE(setpriv.isEmpty()) << "setpriv (util-linux) is missing";
            const QString hors = QString::fromLatin1(essais::capacites_hors_permissions);
            quorvane.start(setpriv, {QStringLiteral("--inh-caps=") + hors, QStringLiteral("--bounding-set=") + hors,
                                     QStringLiteral("--"), programme});
        } else {
            quorvane.start(programme, {});
        }
        ASSERT_TRUE(quorvane.waitForStarted(5000));
        principale = QString::number(affichage.attend_fenetre(QStringLiteral("^Quorvane$")));
        ASSERT_NE(principale, QStringLiteral("0")) << "the main window did not appear";
    }

    // The program started with "-o" shows no window; a second launch, once it runs, shows its
    // server-only window, then `principale`.
    void lance_serveur_seul()
    {
        quorvane.setProcessEnvironment(env);
        quorvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        quorvane.start(programme, {QStringLiteral("-o")});
        ASSERT_TRUE(quorvane.waitForStarted(5000));
        const QString partage = env.value(QStringLiteral("QUORVANE_SHARED_DIR"));
        ASSERT_TRUE(essais::attend([&] { return essais::session_tenue(partage); })) << "the server-only instance did not start";
        QProcess seconde;
        seconde.setProcessEnvironment(env);
        seconde.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        seconde.start(programme, {});
        ASSERT_TRUE(seconde.waitForFinished(20000)) << "the second launch did not end";
        principale = QString::number(affichage.attend_fenetre(QStringLiteral("^Quorvane Server$")));
        ASSERT_NE(principale, QStringLiteral("0")) << "the server-only window did not appear";
        largeur_principale = 600;
    }

    // The program started with no argument; once its main window shows, a click at `point` of its
    // content ends the launch (on the splash, or on the page under it once the splash is gone).
    void lance(QPoint point = {320, 281})
    {
        demarre_programme();
        if (HasFatalFailure())
            return;
        clic(sur_page(430, point));
    }

    // The clipboard's text, as xclip reads it.
    QString presse_papiers() const
    {
        return essais::sortie_de(QStringLiteral("xclip"),
                                 {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")}, env_x());
    }
    // Another program puts `texte` on the clipboard (xclip stays in the background to serve it);
    // false when the clipboard does not come to hold it.
    bool pose_presse_papiers(const QString& texte) const
    {
        QProcess p;
        p.setProcessEnvironment(env_x());
        p.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
        p.write(texte.toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(10000);
        return essais::attend([&] { return presse_papiers() == texte; }, 10000);
    }

    void TearDown() override
    {
        if (quorvane.state() != QProcess::NotRunning) {
            QProcess q;
            q.setProcessEnvironment(env);
            q.start(programme, {QStringLiteral("-q")});
            q.waitForFinished(20000);
            if (!quorvane.waitForFinished(20000)) {
                quorvane.kill();
                quorvane.waitForFinished();
            }
        }
        affichage.arrete();
    }

    QString xdo(const QStringList& a) const { return affichage.xdotool(a); }
    QProcessEnvironment env_x() const { return affichage.environnement_x(); }
    // A click where xdotool's move arguments `vers` put the pointer, which is then moved out of
    // the way once the window manager has let the click through. The manager holds a press on a
    // window until it has handled it, and the button goes up where the pointer is by then: a
    // pointer moved away meanwhile would have it go up off the control.
    void clique_et_ecarte(const QStringList& vers) const
    {
        xdo(vers + QStringList{QStringLiteral("click"), QStringLiteral("1")});
        affichage.attend_gestionnaire();
        xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    }
    // The same at the screen point `p`.
    void clique_et_ecarte(QPoint p) const
    {
        clique_et_ecarte({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    }
    QString xprop(const QString& fenetre, const QString& propriete) const
    {
        return essais::sortie_de(QStringLiteral("xprop"), {QStringLiteral("-id"), fenetre, propriete}, env_x());
    }

    // The title-bar functions the window asks for (the second number of its Motif hints), with
    // "all" spelt out.
    unsigned fonctions(const QString& fenetre) const
    {
        const QString s = xprop(fenetre, QStringLiteral("_MOTIF_WM_HINTS"));
        const QStringList n = s.section(u'=', 1).split(u',', Qt::SkipEmptyParts);
        if (n.size() < 2)
            return boites;  // no hints: the manager's default, every box
        const unsigned drapeaux = n[0].trimmed().toUInt(nullptr, 0);
        const unsigned f = n[1].trimmed().toUInt(nullptr, 0);
        if (!(drapeaux & 1) || (f & fonction_toutes))
            return boites;
        return f & boites;
    }
    QString actions(const QString& fenetre) const { return xprop(fenetre, QStringLiteral("_NET_WM_ALLOWED_ACTIONS")); }

    // The windows the manager manages, bottom to top.
    QList<qulonglong> pile() const
    {
        QList<qulonglong> r;
        const QString s = essais::sortie_de(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}, env_x());
        for (const auto& m : QRegularExpression(QStringLiteral("0x[0-9a-fA-F]+")).globalMatch(s))
            r << m.captured().toULongLong(nullptr, 16);
        return r;
    }
    qulonglong transient_de(const QString& fenetre) const
    {
        const auto m = QRegularExpression(QStringLiteral("0x[0-9a-fA-F]+")).match(xprop(fenetre, QStringLiteral("WM_TRANSIENT_FOR")));
        return m.hasMatch() ? m.captured().toULongLong(nullptr, 16) : 0;
    }

    // The visible windows whose title matches, X ids in decimal.
    QStringList fenetres(const QString& titre) const
    {
        return xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titre})
            .split(u'\n', Qt::SkipEmptyParts);
    }
    // A visible window whose title matches other than `principale`; empty when none.
    QString autre_fenetre(const QString& titre) const
    {
        for (const QString& f : fenetres(titre))
            if (f.trimmed() != principale)
                return f.trimmed();
        return {};
    }
    // A dialog of the program: a visible window titled "Quorvane" other than the main window.
    QString dialogue() const { return autre_fenetre(QStringLiteral("^Quorvane$")); }

    // The dialog of the program once one shows; "" once the bound has passed.
    QString attend_dialogue() const
    {
        QString d;
        essais::attend([&] { return !(d = dialogue()).isEmpty(); });
        return d;
    }

    // Keys for a window once the manager has given it the keyboard: its text typed, then `touche`.
    void tape(const QString& fenetre, const QString& texte, const QString& touche = QStringLiteral("Return")) const
    {
        essais::attend([&] {
            xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), fenetre});
            return xdo({QStringLiteral("getwindowfocus")}) == fenetre;
        }, 10000);
        if (!texte.isEmpty())
            xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), texte});
        xdo({QStringLiteral("key"), touche});
    }

    // On the client-programming page, "Obtain further information" (369, 303, 249 x 22 on the
    // 430-pixel page, below the menu bar) drops its menu down on the press; its fourth row asks
    // for the executable's path. The dialog that opens, "" when none came.
    QString demande_chemin_executable() const
    {
        clic(sur_page(430, {493, 314}));
        xdo({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
             QStringLiteral("Down"), QStringLiteral("Return")});
        return attend_dialogue();
    }

    // The server-only window's "Error history" link clicked: the error list, empty when it did not
    // open.
    QString ouvre_historique_serveur_seul() const
    {
        // The link: 20, 335, 159 x 20 in the window.
        clique_et_ecarte(point_de(principale, {60, 345}));
        QString historique;
        essais::attend([&] { return !(historique = autre_fenetre(QStringLiteral("^Quorvane Server$"))).isEmpty(); });
        return historique;
    }

    // A command of the main window's menu bar, from the keyboard: Alt+F drops the File menu
    // down, `menu` menus to the right (1 Edit, 2 Barcode, 3 Server, 4 Management, 5 Help), then
    // `rang` rows down (separators are skipped). `prise`: how the main window is given the keys
    // first (windowactivate: through the window manager, as a click would, when another
    // program's window is active). Each key goes to the menu once it is on screen, and the
    // command is over once the program has closed the menu: a click made while a menu is still
    // open would only close it.
    void commande(int menu, int rang, const char* prise = "windowfocus")
    {
        xdo({QLatin1String(prise), QStringLiteral("--sync"), principale});
        // A tag (tool tip) already on screen is no menu of the command.
        const QStringList deja = menus_ouverts();
        QString ouvert;
        const auto menu_suivant = [&] {
            for (const QString& m : menus_ouverts())
                if (m != ouvert && !deja.contains(m)) {
                    ouvert = m;
                    return true;
                }
            return false;
        };
        xdo({QStringLiteral("key"), QStringLiteral("alt+f")});
        essais::attend(menu_suivant, 10000);
        for (int i = 0; i < menu; ++i) {
            xdo({QStringLiteral("key"), QStringLiteral("Right")});
            essais::attend(menu_suivant, 10000);
        }
        QStringList touches{QStringLiteral("key")};
        for (int i = 0; i < rang; ++i)
            touches << QStringLiteral("Down");
        touches << QStringLiteral("Return");
        xdo(touches);
        essais::attend([&] { return !menus_ouverts().contains(ouvert); }, 10000);
    }
    // The program's menus on screen, the windows it shows past the window manager (a menu may
    // be a new window each time it drops down): X ids in decimal.
    QStringList menus_ouverts() const
    {
        QStringList menus;
        for (const QString& f : xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                     QStringLiteral("^quorvane$")}).split(u'\n', Qt::SkipEmptyParts))
            if (essais::sortie_de(QStringLiteral("xwininfo"), {QStringLiteral("-id"), f}, env_x())
                    .contains(QLatin1String("Override Redirect State: yes")))
                menus << f;
        return menus;
    }
    // Server menu, `rang` rows down from its first row.
    void menu_serveur(int rang) { commande(3, rang); }

    void clic(QPoint p) const { essais::clic_ecran(affichage, p); }
    // A click at `p` pops a menu up; `rangs` Down then Return choose its row. False when no menu
    // showed.
    bool menu_par_clic(QPoint p, int rangs) const
    {
        clic(p);
        if (!essais::attend([&] { return !menus_ouverts().isEmpty(); }, 10000))
            return false;
        QStringList t{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")};
        for (int i = 0; i < rangs; ++i)
            t << QStringLiteral("Down");
        t << QStringLiteral("Return");
        xdo(t);
        return true;
    }

    // Column page, `donnee` pasted into the column from the clipboard, then "Edit the cell" from the
    // menu of its first cell: the dialog that shows; "" when none did (a failure says which step
    // did not come).
    QString ouvre_edition_cellule(const QString& donnee)
    {
        commande(2, 3, "windowactivate");
        if (!lien_affiche(sur_page(400, {600, 100}), 5)) {
            ADD_FAILURE() << "the column page did not show";
            return {};
        }
        if (!pose_presse_papiers(donnee)) {
            ADD_FAILURE() << "the clipboard did not take the datum";
            return {};
        }
        // The empty table's menu: its first row pastes the clipboard into the column.
        if (!menu_par_clic(sur_page(400, {150, 300}), 1)) {
            ADD_FAILURE() << "the table's menu did not show";
            return {};
        }
        xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
        // The datum shows in the first row of the "Column to code" (the table at 13, 114 on the
        // page, below its headings).
        const QPoint cellule = sur_page(400, {150, 114 + 30});
        const QString chemin = tmp.filePath(QStringLiteral("table.png"));
        if (!essais::attend([&] {
                if (!affichage.capture(chemin))
                    return false;
                const QImage i(chemin);
                int n = 0;
                for (int x = cellule.x() - 120; x < cellule.x() + 60; ++x)
                    for (int y = cellule.y() - 6; y < cellule.y() + 6; ++y)
                        n += i.valid(x, y) && qGray(i.pixel(x, y)) < 100;
                return n > 20;
            })) {
            ADD_FAILURE() << "the pasted datum did not show in the first row";
            return {};
        }
        if (!menu_par_clic(cellule, 4)) {
            ADD_FAILURE() << "the cell's menu did not show";
            return {};
        }
        return attend_dialogue();
    }

    QRect cadre_client(const QString& fenetre) const { return essais_fenetre::cadre_client(affichage, fenetre); }
    // The screen's pixels to one of the program's, read from `principale` (of fixed width).
    double echelle() const { return essais::echelle(affichage, principale, largeur_principale); }
    // The point `p` of a window's layout on screen, counted from its corner `coin`.
    QPoint point_de(const QString& fenetre, QPoint p, Qt::Corner coin = Qt::TopLeftCorner) const
    {
        return essais::dans_fenetre(affichage, fenetre, p, echelle(), coin);
    }
    // The first button of a question of the program, on screen.
    QPoint premier_bouton(const QString& dialogue) const { return essais::premier_bouton(affichage, dialogue, echelle()); }
    // The last button of a question of the program without a check box: the leftmost of its row
    // (28 of its pixels above its foot), whose left edge is found on the screen as the first point
    // of the row that is not the dialog's face. A null point when none shows.
    QPoint dernier_bouton(const QString& dialogue) const
    {
        const QString chemin = tmp.path() + QStringLiteral("/question.png");
        if (!affichage.capture(chemin))
            return {};
        const QImage i(chemin);
        const QRect c = cadre_client(dialogue);
        const double e = echelle();
        const int y = c.top() + c.height() - qRound(28 * e);
        const int debut = c.left() + qRound(4 * e);
        if (!i.valid(debut, y))
            return {};
        const QRgb face = i.pixel(debut, y);
        for (int x = debut; x < c.left() + c.width() - qRound(16 * e); ++x)
            if (i.valid(x, y) && i.pixel(x, y) != face)
                return {x + qRound(12 * e), y};
        return {};
    }
    QPoint sur_page(int hauteur, QPoint p) const { return essais_fenetre::sur_page(affichage, principale, hauteur, p); }
    bool lien_affiche(QPoint p, int points = 10) const
    {
        return essais_fenetre::lien_affiche(affichage, tmp.path() + QStringLiteral("/page.png"), p, points);
    }

    // The mouse pressed and held on a help link at `lien` (on screen): the note it shows, the new
    // window on screen without a title of ours; "" when none comes within `ms`.
    QString note_du_lien(QPoint lien, int ms = essais::borne_attente_ms) const
    {
        const QList<qulonglong> avant = pile();
        xdo({QStringLiteral("mousemove"), QString::number(lien.x()), QString::number(lien.y()), QStringLiteral("mousedown"),
             QStringLiteral("1")});
        QString note;
        essais::attend([&] {
            for (qulonglong w : pile())
                if (!avant.contains(w) && sur_ecran(QString::number(w))
                    && !xdo({QStringLiteral("getwindowname"), QString::number(w)}).contains(QLatin1String("Quorvane")))
                    note = QString::number(w);
            return !note.isEmpty();
        }, ms);
        return note;
    }

    // Whether the window is mapped on screen.
    bool sur_ecran(const QString& fenetre) const
    {
        return essais::sortie_de(QStringLiteral("xwininfo"), {QStringLiteral("-id"), fenetre}, env_x())
            .contains(QLatin1String("IsViewable"));
    }
    // The window that has the keyboard focus.
    QString focus() const { return xdo({QStringLiteral("getwindowfocus")}); }

    // The frame the window manager draws round the window: left, right, top and bottom widths.
    QList<int> bords(const QString& fenetre) const
    {
        QList<int> r;
        for (const QString& n : xprop(fenetre, QStringLiteral("_NET_FRAME_EXTENTS")).section(u'=', 1).split(u','))
            r << n.trimmed().toInt();
        while (r.size() < 4)
            r << 0;
        return r;
    }
    // The window with that frame: left, top, width, height.
    QRect cadre_avec_bords(const QString& fenetre) const
    {
        const QList<int> b = bords(fenetre);
        return cadre_client(fenetre).adjusted(-b[0], -b[2], b[1], b[3]);
    }

    // The window is moved to `coin`; returns once the window manager has put it there, false
    // once the bound has passed. The corner placed is the one the window's gravity names: its
    // inside's for a static gravity, else its frame's. (xdotool's "windowmove --sync" stops
    // waiting at once when the x asked is within 10 pixels of the window's, or the y within 50:
    // a move along one edge is not waited for.)
    bool deplace(const QString& fenetre, QPoint coin) const
    {
        const bool statique = xprop(fenetre, QStringLiteral("WM_NORMAL_HINTS")).contains(QLatin1String("gravity: Static"));
        xdo({QStringLiteral("windowmove"), fenetre, QString::number(coin.x()), QString::number(coin.y())});
        return essais::attend(
            [&] { return (statique ? cadre_client(fenetre) : cadre_avec_bords(fenetre)).topLeft() == coin; });
    }

    // `fenetre` is moved so that its title bar lies just above the window `dessous` and the rest
    // of it over that window, then the operator clicks the title bar there. Returns
    // once the window manager has handled the click.
    void clic_titre_sur(const QString& fenetre, const QString& dessous)
    {
        const QRect d = cadre_avec_bords(dessous);
        const int titre = bords(fenetre)[2];
        const int x = std::max(0, d.left() - 40), y = std::max(0, d.top() - titre);
        ASSERT_TRUE(deplace(fenetre, {x, y})) << "the window manager did not move the window";
        // Past the window menu's icon at the title's left end.
        clique_et_ecarte({QStringLiteral("mousemove"), QString::number(x + 90), QString::number(y + titre / 2)});
        // The manager handles its events in turn: once it has moved the window again, the click
        // is handled too.
        ASSERT_TRUE(deplace(fenetre, {x + 1, y})) << "the window manager did not move the window again";
    }
};

} // namespace essais_fenetre

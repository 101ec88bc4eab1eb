#include "quorvane/app/processus.h"
#include "activation.h"
#include "textes_app.h"

#include "quorvane/app/application.h"
#include "quorvane/app/ligne_commande.h"
#include "quorvane/app/sortie_standard.h"
#include "quorvane/platform/affichage.h"
#include "quorvane/platform/chemins.h"
#include "quorvane/platform/cle_bibliotheque.h"
#include "quorvane/platform/codec.h"
#include "quorvane/server/instructions.h"
#include "quorvane/server/serveur.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QSocketNotifier>
#include "quorvane/platform/fichiers_surs.h"
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <functional>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace app {
namespace {

// The ending signals reach the event loop through this pipe, so that they take an orderly quit
// (jobs stopped, scan thread stopped, session released).
int tube_signaux[2] = {-1, -1};

void recoit_signal_de_fin(int)
{
    const int sauve = errno;
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(tube_signaux[1], &c, 1);
    // The scan takes no new request from now on, even while the main thread is busy (a flag and
    // an eventfd write: both safe here).
    serveur::serveur_demande_arret_scan();
    errno = sauve;
}

// Routes SIGTERM, SIGINT and SIGHUP to a.fin_imposee(): the run ends without a question,
// whatever is on screen. The notifier lives as long as the run.
std::unique_ptr<QSocketNotifier> installe_signaux_de_fin(application& a)
{
    if (tube_signaux[0] < 0 && ::pipe2(tube_signaux, O_CLOEXEC | O_NONBLOCK) != 0)
        return nullptr;
    auto notifieur = std::make_unique<QSocketNotifier>(tube_signaux[0], QSocketNotifier::Read);
    QObject::connect(notifieur.get(), &QSocketNotifier::activated, a.contexte(), [&a] {
        char tampon[64];
        while (::read(tube_signaux[0], tampon, sizeof tampon) > 0) {
        }
        a.fin_imposee();
    });
    struct sigaction sa {};
    sa.sa_handler = recoit_signal_de_fin;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &sa, nullptr);
    return notifieur;
}

// The run under way while execute() has not returned. exit() called meanwhile (by a library: Qt
// does when its display connection breaks) first runs the main thread's thread_local
// destructors, before any static destructor: the threads stop there, while everything they use
// still stands. The handler given to on_exit then ends the process with exit()'s status.
std::atomic<application*> run_en_cours{nullptr};

// What the run says when its display's server ends under it, made before any handler may need it.
QByteArray ligne_affichage_perdu;
std::atomic<bool> affichage_perdu_dit{false};
// The status Xlib ends a process with when its display connection breaks.
constexpr int statut_affichage_perdu = 1;

// Once; safe in a signal handler.
void dit_affichage_perdu()
{
    if (ligne_affichage_perdu.isEmpty() || affichage_perdu_dit.exchange(true))
        return;
    [[maybe_unused]] const ssize_t n =
        ::write(STDERR_FILENO, ligne_affichage_perdu.constData(), size_t(ligne_affichage_perdu.size()));
}

// Set while Qt sets up its connection to the display, before the run is under way.
std::atomic<bool> qt_se_connecte{false};

// Whether the display's server has ended. A server that ends closes its clients' connections and
// its socket in either order: a client that found its connection closed looks a little longer.
// Safe in a signal handler.
bool serveur_affichage_fini()
{
    for (int essai = 0; essai < 10; ++essai) {
        if (plateforme::affichage_x_perdu())
            return true;
        const timespec pause{0, 20 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    return false;
}

void fin_sous_le_run(int statut, void*)
{
    application* a = run_en_cours.exchange(nullptr);
    const bool perdu = statut != 0 && (a || qt_se_connecte.load()) && serveur_affichage_fini();
    if (perdu)
        dit_affichage_perdu();
    if (a)
        a->fin_abrupte(statut);
    // Lost while Qt connected: nothing of the run to stop yet, and what the display library and Qt
    // hold can no longer be given back; the process ends as the run's own end does.
    if (perdu)
        ::_exit(statut);
}

// Registers fin_sous_le_run with exit(), once.
bool inscrit_fin_sous_le_run()
{
    static const bool inscrit = ::on_exit(fin_sous_le_run, nullptr) == 0;
    return inscrit;
}

// The display library dereferences the replies it no longer gets once the connection broke, and
// Qt ends on a fatal message where a request failed: while the display's server has ended, either
// ends the run as the library's own end does (the threads stopped, the session released, its
// status). A fault with the server still there goes on to the handler that was there before.
struct sigaction faute_precedente[2];

void recoit_faute(int s)
{
    if (!serveur_affichage_fini()) {
        ::sigaction(s, &faute_precedente[s == SIGBUS ? 1 : 0], nullptr);
        return;
    }
    dit_affichage_perdu();
    if (application* a = run_en_cours.exchange(nullptr))
        a->fin_abrupte(statut_affichage_perdu);
    ::_exit(statut_affichage_perdu);
}

QtMessageHandler message_qt_precedent = nullptr;

void recoit_message_qt(QtMsgType type, const QMessageLogContext& contexte, const QString& texte)
{
    if (type == QtFatalMsg && serveur_affichage_fini()) {
        std::fprintf(stderr, "%s\n", qPrintable(texte));
        dit_affichage_perdu();
        std::fflush(stderr);
        if (application* a = run_en_cours.exchange(nullptr))
            a->fin_abrupte(statut_affichage_perdu);
        ::_exit(statut_affichage_perdu);
    }
    message_qt_precedent(type, contexte, texte);
}

// From Qt's connection to the display `affichage` ("VARIABLE, "where"") on, for as long as the
// run has windows.
void garde_l_affichage(const QString& affichage)
{
    ligne_affichage_perdu = textes_app::texte(textes_app::affichage_perdu).arg(affichage).toLocal8Bit() + '\n';
    inscrit_fin_sous_le_run();
    struct sigaction sa {};
    sa.sa_handler = recoit_faute;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGSEGV, &sa, &faute_precedente[0]);
    ::sigaction(SIGBUS, &sa, &faute_precedente[1]);
    message_qt_precedent = qInstallMessageHandler(recoit_message_qt);
}

// A run that got no window after all.
void leve_la_garde()
{
    ::sigaction(SIGSEGV, &faute_precedente[0], nullptr);
    ::sigaction(SIGBUS, &faute_precedente[1], nullptr);
    qInstallMessageHandler(message_qt_precedent);
    ligne_affichage_perdu.clear();
}

// Qt's arguments for the windows: the platforms to try in turn (the last one draws nowhere, so
// that a platform that fails on the display falls back on it instead of ending the process), then
// the run's own. Qt keeps them for the life of its application.
struct arguments_fenetres {
    arguments_fenetres(int argc, char** argv)
    {
        plateformes = plateforme::plateformes_des_fenetres(&repli);
        valeurs = {argv[0], option.data(), plateformes.data()};
        for (int i = 1; i < argc; ++i)
            valeurs.push_back(argv[i]);
        nombre = int(valeurs.size());
        valeurs.push_back(nullptr);
    }
    // The platforms asked for, without the fall-back.
    QByteArray demandees() const { return repli.isEmpty() ? plateformes : plateformes.chopped(repli.size() + 1); }

    QByteArray option{"-platform"};
    QByteArray repli;
    QByteArray plateformes;
    std::vector<char*> valeurs;
    int nombre = 0;
};

struct garde_fil_principal {
    ~garde_fil_principal()
    {
        if (application* a = run_en_cours.load())
            a->arrete_avant_fin();
    }
};

// Marks `a` as the run under way for as long as it lives in execute().
class run_inscrit {
public:
    explicit run_inscrit(application& a)
    {
        thread_local garde_fil_principal garde;
        (void)garde;
        if (inscrit_fin_sous_le_run())
            run_en_cours = &a;
    }
    ~run_inscrit() { run_en_cours = nullptr; }
    run_inscrit(const run_inscrit&) = delete;
    run_inscrit& operator=(const run_inscrit&) = delete;
};

serveur::code_marque marque_du_codage(plateforme::codage_texte c)
{
    if (!c.bom)
        return serveur::code_bom_aucun;
    switch (c.enc) {
    case plateforme::encodage::utf8: return serveur::code_bom_utf8;
    case plateforme::encodage::utf16le: return serveur::code_bom_utf16le;
    case plateforme::encodage::utf16be: return serveur::code_bom_utf16be;
    default: return serveur::code_bom_aucun;
    }
}

// A display that windows reach, asked once and only by the runs that need one.
bool affichage_disponible() { return plateforme::affichage_joignable(); }

// A Qt platform that shows nothing on a screen (tests' offscreen runs): an instance started
// there only to show a report would wait for an operator who cannot see it.
bool plateforme_sans_ecran()
{
    const QByteArray p = qgetenv("QT_QPA_PLATFORM");
    return p.startsWith("offscreen") || p.startsWith("minimal");
}

// Whether the windows of a run that would open some reach its display; a display named that does
// not answer is said, and the run goes on as one without a display (Qt would end it on a signal).
bool interface_joignable()
{
    QStringList injoignables;
    if (plateforme::affichage_joignable(&injoignables))
        return true;
    for (const QString& a : injoignables)
        std::fprintf(stderr, "%s\n", qPrintable(textes_app::texte(textes_app::affichage_injoignable).arg(a)));
    return false;
}

// The runs that become the permanent instance whenever no other holds the session: they take it
// before their display is asked, so that "-q" reaches them while the display makes them wait.
// Not a launch whose echo window is asked for (it becomes that instance only once the window is
// closed), nor a relaunch, which reads the saved reports before it tries the session.
void prend_la_session_d_abord(const QString& texte, bool echo)
{
    if (!echo && !texte.startsWith(QLatin1String("-@"), Qt::CaseInsensitive))
        serveur::serveur_mutex_session_permanente(serveur::session_prendre);
}

// A saved state file, by its first bytes (a link or a special file is none: the launch's path
// checks report them).
bool est_fichier_etat(const QString& chemin)
{
    plateforme::fichiers::lecture_en_flux flux;
    const plateforme::fichiers::lecture l = flux.ouvre(chemin, std::numeric_limits<int64_t>::max(), 64);
    return l.erreur == 0 && serveur::genre_du_fichier(l.octets) == serveur::genre_fichier::etat;
}

// The runs that may open a window: a plain launch, the single switches of the interface, and a
// saved state file given alone (the interface restores it once it is up).
bool peut_ouvrir_fenetres(const QString& texte)
{
    if (texte.isEmpty())
        return true;
    for (const char* s : {"-o", "-w", "-a", "-r", "-@"})
        if (texte.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
            return true;
    return !texte.startsWith(u'-') && est_fichier_etat(texte);
}

// Whether the server settings ask for the command-line echo window, which any launch but an
// internal relaunch shows, instant runs included (the start-up reads the settings again).
bool echo_demande(const QString& texte)
{
    if (texte.startsWith(QLatin1String("-@"), Qt::CaseInsensitive))
        return false;
    const bool lus = serveur::serveur_import_export_preferences_serveur(preferences::sens_parametres::importe)
        || serveur::serveur_import_preferences_origine();
    return lus && serveur::serveur_afficher_ligne_commande.load() != 0;
}

// A library beside the executable (build tree) or in the installed library folder.
QString chemin_bibliotheque(const QString& nom)
{
    const QString dossier = QFileInfo(plateforme::chemins::chemin_executable()).absolutePath();
    for (const QString& c : {dossier + u'/' + nom, dossier + QStringLiteral("/../lib/quorvane/") + nom})
        if (QFileInfo(c).isFile())
            return c;
    return {};
}

constexpr const char* marque_aide_presse_papiers = "QUORVANE_AIDE_PRESSE_PAPIERS";
// Longest wait for the helper to say that it holds the clipboard.
constexpr int attente_aide_ms = 10000;

// The clipboard helper's run: the graphical library serves the text read on standard input.
int sert_presse_papiers(int argc, char** argv)
{
    QLibrary graphique(chemin_bibliotheque(QStringLiteral("libquorvane_graphique.so")));
    using servant = int (*)(int, char**);
    auto sert = graphique.load() ? reinterpret_cast<servant>(graphique.resolve("quorvane_sert_presse_papiers")) : nullptr;
    return sert ? sert(argc, argv) : 1;
}

// Whether the clipboard helper needs `variable` ("NAME=value") from this run's environment: what
// reaching the graphical session, loading the program's libraries, its language and the test
// tools take. Nothing else goes to a process that may outlive this run (keys, folders, tokens).
bool variable_utile_a_l_aide(const char* variable)
{
    static const char* const noms[] = {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR",
        "XDG_SESSION_TYPE", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM", "QT_NO_GLIB", "HOME",
        "PATH", "LD_LIBRARY_PATH", "TMPDIR", "LANG", "LANGUAGE", "ASAN_OPTIONS", "UBSAN_OPTIONS",
        "LSAN_OPTIONS", "TSAN_OPTIONS"};
    const char* egal = std::strchr(variable, '=');
    if (!egal)
        return false;
    const std::string_view nom(variable, static_cast<size_t>(egal - variable));
    if (nom.substr(0, 3) == "LC_")
        return true;
    for (const char* n : noms)
        if (nom == n)
            return true;
    return false;
}

// Starts the detached helper (its own session, error output to /dev/null), hands it the text and
// waits for its word that it holds the clipboard.
bool lance_aide_presse_papiers(const QByteArray& texte)
{
    int entree[2], sortie[2];
    if (::pipe2(entree, O_CLOEXEC) != 0)
        return false;
    if (::pipe2(sortie, O_CLOEXEC) != 0) {
        ::close(entree[0]);
        ::close(entree[1]);
        return false;
    }
    const QByteArray programme = QFile::encodeName(plateforme::chemins::chemin_executable());
    QByteArrayList env;
    for (char** e = environ; *e; ++e)
        if (variable_utile_a_l_aide(*e))
            env << QByteArray(*e);
    env << QByteArray(marque_aide_presse_papiers) + "=1";
    std::vector<char*> envp;
    for (QByteArray& v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(programme.constData()), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, entree[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, sortie[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributs;
    posix_spawnattr_init(&attributs);
    posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    const int e = ::posix_spawn(&pid, programme.constData(), &actions, &attributs, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributs);
    ::close(entree[0]);
    ::close(sortie[1]);
    bool tenu = false;
    if (e == 0) {
        const bool ecrit = plateforme::fichiers::ecrit_tout(entree[1], texte) == 0;
        ::close(entree[1]);
        entree[1] = -1;
        pollfd p{sortie[0], POLLIN, 0};
        char c = 0;
        tenu = ecrit && ::poll(&p, 1, attente_aide_ms) == 1 && ::read(sortie[0], &c, 1) == 1 && c == '1';
        if (!tenu)
            ::kill(pid, SIGKILL);
        // The helper goes on alone; its end is collected by the system once this run is over.
        int statut = 0;
        ::waitpid(pid, &statut, WNOHANG);
    }
    if (entree[1] >= 0)
        ::close(entree[1]);
    ::close(sortie[0]);
    return tenu;
}

// The report a failed run could not save and handed over on standard input instead (the variable
// says so and leaves the environment at once, before any thread or child exists). Read without
// waiting: the pipe was filled and closed before this run started; a pipe holds at most 1 MiB.
QString lit_rapport_entree()
{
    const char* v = std::getenv(variable_rapport_entree);
    const bool donne = v && std::strcmp(v, "1") == 0;
    ::unsetenv(variable_rapport_entree);
    struct stat st;
    if (!donne || ::fstat(STDIN_FILENO, &st) != 0 || !S_ISFIFO(st.st_mode))
        return {};
    const int drapeaux = ::fcntl(STDIN_FILENO, F_GETFL);
    if (drapeaux < 0 || ::fcntl(STDIN_FILENO, F_SETFL, drapeaux | O_NONBLOCK) < 0)
        return {};
    constexpr qsizetype borne = 1 << 20;
    QByteArray octets;
    char tampon[4096];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, tampon, sizeof tampon);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        octets.append(tampon, n);
        if (octets.size() > borne)
            return {};
    }
    return plateforme::decode(octets, plateforme::encodage::utf8);
}

// The run's Qt application; an exception escaping an event handler counts as handled, but a
// command-line run still ends.
class application_protegee : public QCoreApplication {
public:
    using QCoreApplication::QCoreApplication;
    application* app = nullptr;
    bool notify(QObject* o, QEvent* e) override
    {
        try {
            return QCoreApplication::notify(o, e);
        } catch (...) {
            if (app && app->stade_lancement() == stade_open)
                std::_Exit(2);
            return true;
        }
    }
};

} // namespace

bool livraison_processus::sortie_standard(const QByteArray& octets) { return ecrit_sortie_standard(octets); }

bool livraison_processus::session_graphique() const { return affichage_disponible(); }

bool livraison_processus::presse_papiers(const QString& texte)
{
    if (!affichage_disponible())
        return false;
    // The helper takes the text's own UTF-16 units: nothing to decode, nothing lost.
    return lance_aide_presse_papiers(QByteArray(reinterpret_cast<const char*>(texte.utf16()), texte.size() * 2));
}

bool livraison_processus::fichier_resultat(int64_t numero, const QString& texte, plateforme::codage_texte codage)
{
    const QString dossier = serveur::serveur_fi_dossier_resultats(serveur::mode_fi_dossier::traite);
    if (dossier.isEmpty())
        return false;
    const QString final = serveur::nom_resultat(numero);
    if (!serveur::serveur_multi_delete(dossier + u'/' + final, 100))
        return false;
    const QString pre = dossier + u'/' + serveur::nom_resultat_ligne_commande(numero);
    const QString code = plateforme::code_du_codage({codage.enc, false});
    if (!serveur::serveur_multi_write(pre, marque_du_codage(codage), texte, code, 100))
        return false;
    return serveur::serveur_multi_rename(pre, final, 100);
}

int execute(int argc, char** argv)
{
    // A client that closes its end of the pipe makes the delivery fail, never kills the run.
    std::signal(SIGPIPE, SIG_IGN);
    // The key leaves the environment before any thread or child exists.
    plateforme::prend_cle_bibliotheque();
    const QString rapport_transmis = lit_rapport_entree();
    if (qgetenv(marque_aide_presse_papiers) == "1")
        return sert_presse_papiers(argc, argv);

    // Through the platform codec: a word that begins with U+FEFF keeps it, as in a file.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << plateforme::decode(QByteArrayView(argv[i]), plateforme::encodage::utf8);
    const QString executable = plateforme::chemins::chemin_executable();
    const QString recue = ligne_recue(executable, arguments);
    const QString texte = texte_parametres(recue, executable);

    // Command-line runs stay with QtCore alone (only the clipboard helper loads Qt Gui). A run
    // that may open windows (a plain launch, -o, -w, -a, -r, -@, or any launch while the echo
    // window is asked for) loads the interface library, which makes the Qt application and
    // installs the operator interface.
    std::optional<arguments_fenetres> arguments_qt;
    std::unique_ptr<QCoreApplication> qt;
    // Made only when loaded: a QObject made here would set up Qt's thread data for nothing.
    std::optional<QLibrary> bibliotheque_interface;
    interface_operateur* interface = nullptr;
    bool fenetres = false;
    if (plateforme::affichage_nomme()) {
        const bool peut = peut_ouvrir_fenetres(texte);
        const bool echo = echo_demande(texte);
        if (peut)
            prend_la_session_d_abord(texte, echo);
        fenetres = (peut || echo) && interface_joignable();
    }
    if (fenetres) {
        bibliotheque_interface.emplace(chemin_bibliotheque(QStringLiteral("libquorvane_interface.so")));
        using createur = QCoreApplication* (*)(int*, char**, const char*);
        using fournisseur = interface_operateur* (*)();
        if (bibliotheque_interface->load()) {
            auto cree = reinterpret_cast<createur>(bibliotheque_interface->resolve("quorvane_cree_application_interface"));
            auto donne = reinterpret_cast<fournisseur>(bibliotheque_interface->resolve("quorvane_interface_operateur"));
            if (cree && donne) {
                arguments_qt.emplace(argc, argv);
                garde_l_affichage(plateforme::affichage_des_fenetres());
                qt_se_connecte = true;
                qt.reset(cree(&arguments_qt->nombre, arguments_qt->valeurs.data(), arguments_qt->repli.constData()));
                qt_se_connecte = false;
                if (qt) {
                    interface = donne();
                } else {
                    // No platform asked for could use the display: the run goes on without it.
                    fenetres = false;
                    leve_la_garde();
                    std::fprintf(stderr, "%s\n",
                                 qPrintable(textes_app::texte(textes_app::affichage_inutilisable)
                                                .arg(plateforme::affichage_des_fenetres(),
                                                     plateforme::decode(arguments_qt->demandees(), plateforme::encodage::utf8))));
                }
            }
        }
    }
    // A standard-output or result-file request ends within Event_Open: no event loop, and no
    // Qt application to set up for it.
    const QString premier_mot = mots_parametres(texte).value(0);
    const bool sans_boucle = egal(premier_mot, QStringLiteral("-s")) || egal(premier_mot, QStringLiteral("-f"));
    application_protegee* protegee = nullptr;
    if (!qt && !sans_boucle) {
        protegee = new application_protegee(argc, argv);
        qt.reset(protegee);
    }

    livraison_processus livreur;
    application a(interface, &livreur);
    const run_inscrit inscription(a);
    if (protegee)
        protegee->app = &a;
    serveur::installe_hote(&a);
    // Activation and deactivation of a run with windows reach the application object.
    if (qt)
        suit_activation(*qt, a);
    // Without an event loop (-s, -f) nothing would read the signal pipe: the run is short and
    // holds no session, so the signals keep their default action.
    const auto signaux = qt ? installe_signaux_de_fin(a) : nullptr;

    a.definit_arguments(arguments);
    a.definit_rapport_transmis(rapport_transmis);
    a.definit_affichage_disponible(std::function<bool()>([inutilisable = bibliotheque_interface && !fenetres] {
        return !inutilisable && !plateforme_sans_ecran() && affichage_disponible();
    }));
    try {
        a.Event_Open(recue, executable);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Quorvane: unexpected failure: %s\n", e.what());
        if (a.stade_lancement() == stade_open)
            return 2;
    } catch (...) {
        std::fprintf(stderr, "Quorvane: unexpected failure\n");
        if (a.stade_lancement() == stade_open)
            return 2;
    }
    // A quit or an ending signal during the launch (a window of its own was on screen) ends the
    // run without its event loop.
    if (qt && !a.fin_en_cours())
        qt->exec();
    // Whatever ended the event loop, the scan thread stops and the session is released.
    if (!a.quitte())
        a.Event_CancelClose();
    serveur::installe_hote(nullptr);
    return a.code_sortie();
}

} // namespace app

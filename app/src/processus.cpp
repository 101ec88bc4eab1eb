#include "quorvane/app/processus.h"

#include "quorvane/app/application.h"
#include "quorvane/app/ligne_commande.h"
#include "quorvane/app/sortie_standard.h"
#include "quorvane/platform/chemins.h"
#include "quorvane/server/serveur.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace app {
namespace {

// The ending signals reach the event loop through this pipe, so that they take the same
// orderly quit as "-q" (scan thread stopped, session released).
int tube_signaux[2] = {-1, -1};

void recoit_signal_de_fin(int)
{
    const int sauve = errno;
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(tube_signaux[1], &c, 1);
    errno = sauve;
}

// Routes SIGTERM, SIGINT and SIGHUP to a.quitter_par_timer(); the notifier lives as long as
// the run.
std::unique_ptr<QSocketNotifier> installe_signaux_de_fin(application& a)
{
    if (tube_signaux[0] < 0 && ::pipe2(tube_signaux, O_CLOEXEC | O_NONBLOCK) != 0)
        return nullptr;
    auto notifieur = std::make_unique<QSocketNotifier>(tube_signaux[0], QSocketNotifier::Read);
    QObject::connect(notifieur.get(), &QSocketNotifier::activated, &a, [&a] {
        char tampon[64];
        while (::read(tube_signaux[0], tampon, sizeof tampon) > 0) {
        }
        a.quitter_par_timer();
    });
    struct sigaction sa {};
    sa.sa_handler = recoit_signal_de_fin;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &sa, nullptr);
    return notifieur;
}

int code_marque(plateforme::codage_texte c)
{
    if (!c.bom)
        return 0;
    switch (c.enc) {
    case plateforme::encodage::utf8: return 3;
    case plateforme::encodage::utf16le: return 2;
    case plateforme::encodage::utf16be: return -2;
    default: return 0;
    }
}

bool affichage_disponible()
{
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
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

bool livraison_processus::presse_papiers(const QString& texte) { return presse_ && presse_(&texte); }

bool livraison_processus::fichier_resultat(int64_t numero, const QString& texte, plateforme::codage_texte codage)
{
    const QString dossier = serveur::serveur_fi_dossier_resultats(QStringLiteral("traite"));
    if (dossier.isEmpty())
        return false;
    const QString final = serveur::nom_resultat(numero);
    if (!serveur::serveur_multi_delete(dossier + u'/' + final, 100))
        return false;
    const QString pre = dossier + u'/' + serveur::nom_resultat_ligne_commande(numero);
    const QString code = plateforme::code_du_codage({codage.enc, false});
    if (!serveur::serveur_multi_write(pre, code_marque(codage), texte, code, 100))
        return false;
    return serveur::serveur_multi_rename(pre, final, 100);
}

int execute(int argc, char** argv)
{
    // A client that closes its end of the pipe makes the delivery fail, never kills the run.
    std::signal(SIGPIPE, SIG_IGN);

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromUtf8(argv[i]);
    const QString executable = plateforme::chemins::chemin_executable();
    const QString recue = ligne_recue(executable, arguments);
    const QString texte = texte_parametres(recue, executable);

    // Only a clipboard request needs the graphical library; every other command-line run
    // stays with QtCore alone.
    std::unique_ptr<QCoreApplication> qt;
    livraison_processus::ecrivain_presse_papiers presse = nullptr;
    QLibrary graphique;
    if (texte.startsWith(QLatin1String("-c "), Qt::CaseInsensitive) && affichage_disponible()) {
        graphique.setFileName(chemin_bibliotheque(QStringLiteral("libquorvane_graphique.so")));
        using createur = QCoreApplication* (*)(int*, char**);
        if (graphique.load()) {
            auto cree = reinterpret_cast<createur>(graphique.resolve("quorvane_cree_application"));
            presse = reinterpret_cast<livraison_processus::ecrivain_presse_papiers>(
                graphique.resolve("quorvane_ecrit_presse_papiers"));
            if (cree && presse)
                qt.reset(cree(&argc, argv));
        }
        if (!qt)
            presse = nullptr;
    }
    application_protegee* protegee = nullptr;
    if (!qt) {
        protegee = new application_protegee(argc, argv);
        qt.reset(protegee);
    }

    livraison_processus livreur(presse);
    application a(nullptr, &livreur);
    if (protegee)
        protegee->app = &a;
    serveur::installe_hote(&a);
    const auto signaux = installe_signaux_de_fin(a);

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
    qt->exec();
    // Whatever ended the event loop, the scan thread stops and the session is released.
    if (!a.quitte())
        a.Event_CancelClose();
    serveur::installe_hote(nullptr);
    return a.code_sortie();
}

} // namespace app

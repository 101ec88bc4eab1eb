// The real program on a real X server with a window manager: "-q" on the permanent instance
// (all functions, server only, the launch-mode preview, and whatever window its start-up shows)
// exits 0 only once the instance's process has ended, so that a script may replace the program or
// its folders at once; a "-q" that comes while the operator's quit question is on screen waits for
// its answer and saves nothing.
#include "programme_reel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "quorvane/tests/support/attente.h"
#include "quorvane/tests/support/cas_nommes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// What the launch finds beside it.
enum class depart {
    ordinaire,
    origine_liee,        // origin server settings refused: a link in the shared folder
    rapport_en_attente,  // a report a failed run saved for a new instance
};

struct cas_q {
    const char* nom;
    const char* commutateur;        // "" for a plain launch
    depart avant = depart::ordinaire;
    // The window the start-up shows and keeps on screen (its title), "-q" coming while it is up;
    // nullptr: the instance is asked once it serves.
    const char* fenetre = nullptr;
    bool modale = false;
};
using essais::PrintTo;

using essais_fenetre::processus_fini;

class QuitterQReel : public essais_fenetre::ProgrammeReel, public ::testing::WithParamInterface<cas_q> {};

TEST_P(QuitterQReel, ReturnsOnceTheInstanceProcessHasEnded)
{
    const cas_q c = GetParam();
    prepare({"xdotool", "xprop"}, "exit 0\n");
    if (IsSkipped() || HasFatalFailure())
        return;
    const QString origine = env.value(QStringLiteral("QUORVANE_SHARED_DIR")) + QStringLiteral("/.Quorvane_6_server.bin");
    if (c.avant == depart::origine_liee) {
        const QString ailleurs = tmp.filePath(QStringLiteral("origine.bin"));
        ASSERT_TRUE(QFile::rename(origine, ailleurs));
        ASSERT_TRUE(QFile::link(ailleurs, origine));
    } else if (c.avant == depart::rapport_en_attente) {
        const QString dossier = env.value(QStringLiteral("QUORVANE_APPDATA_DIR")) + QStringLiteral("/Quorvane");
        ASSERT_TRUE(QDir().mkpath(dossier));
        ASSERT_TRUE(essais_fenetre::ecrit_fichier(dossier + QStringLiteral("/erreur.txt"), "LA failed run's report."));
    }
    if (*c.commutateur || c.fenetre) {
        quorvane.setProcessEnvironment(env);
        quorvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        quorvane.start(programme, *c.commutateur ? QStringList{QLatin1String(c.commutateur)} : QStringList{});
        ASSERT_TRUE(quorvane.waitForStarted(5000));
    } else {
        lance();
        if (HasFatalFailure())
            return;
    }
    const qint64 pid = quorvane.processId();
    if (c.fenetre) {
        // The window of this process, as the window manager has it (modal when asked).
        const bool montree = essais::attend([&] {
            for (const QString& f : fenetres(QLatin1String(c.fenetre)))
                if (xdo({QStringLiteral("getwindowpid"), f.trimmed()}).toLongLong() == pid
                    && (!c.modale
                        || xprop(f.trimmed(), QStringLiteral("_NET_WM_STATE")).contains(QLatin1String("_NET_WM_STATE_MODAL"))))
                    return true;
            return false;
        });
        ASSERT_TRUE(montree) << "the start-up's window did not show";
    } else {
        ASSERT_TRUE(essais_fenetre::scan_repond(env)) << "the instance does not serve";
    }

    QProcess q;
    q.setProcessEnvironment(env);
    q.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    q.start(programme, {QStringLiteral("-q")});
    ASSERT_TRUE(q.waitForFinished(30000));
    EXPECT_EQ(q.exitCode(), 0);
    // Looked at before this test collects the instance's end.
    EXPECT_TRUE(processus_fini(pid)) << "-q returned while the instance's process still runs";
    EXPECT_TRUE(quorvane.waitForFinished(30000));
    EXPECT_EQ(quorvane.exitStatus(), QProcess::NormalExit);
}

// Hears the files that leave a folder (removed or moved away) from the moment it is made: none is
// missed, however soon after its arrival it goes.
class departs_du_dossier {
public:
    explicit departs_du_dossier(const QString& dossier) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0)
            ok_ = ::inotify_add_watch(fd_, QFile::encodeName(dossier).constData(), IN_DELETE | IN_MOVED_FROM) >= 0;
    }
    ~departs_du_dossier()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    departs_du_dossier(const departs_du_dossier&) = delete;
    departs_du_dossier& operator=(const departs_du_dossier&) = delete;
    bool ok() const { return ok_; }

    // Waits until a file whose name begins with `debut` has left.
    // An internal instruction of process `pid` left the folder (its name holds the sender's
    // process between the time of writing and a random part).
    bool attend_depart(qint64 pid)
    {
        const QByteArray debut = "Quorvane_instruction_interne_", processus = '_' + QByteArray::number(pid) + '_';
        return essais::attend([&] {
            alignas(inotify_event) char tampon[4096];
            for (ssize_t n; (n = ::read(fd_, tampon, sizeof tampon)) > 0;)
                for (ssize_t i = 0; i < n;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(tampon + i);
                    if (e->len > 0 && QByteArray(e->name).startsWith(debut) && QByteArray(e->name).contains(processus))
                        vu_ = true;
                    i += ssize_t(sizeof(inotify_event)) + e->len;
                }
            return vu_;
        });
    }

private:
    int fd_;
    bool ok_ = false;
    bool vu_ = false;
};

// Alt and Control held while "-q" asks the instance to quit: the question "Saving the state of the
// software" comes. A second "-q" arrives while it is on screen; then the operator answers
// "Destroy": the preference file is deleted and stays so, the second quit writing nothing of its
// own once the question has been answered.
class QuitterPendantQuestion : public essais_fenetre::ProgrammeReel {};

TEST_F(QuitterPendantQuestion, QuitArrivingDuringTheQuestionKeepsTheOperatorsDestroy)
{
    prepare({"xdotool", "xprop"}, "exit 0\n");
    if (IsSkipped() || HasFatalFailure())
        return;
    ecrit_preferences("<acceuil_cb_ne_pas_afficher_au_demarrage>True</acceuil_cb_ne_pas_afficher_au_demarrage>");
    if (HasFatalFailure())
        return;
    const QString preferences =
        env.value(QStringLiteral("QUORVANE_APPDATA_DIR")) + QStringLiteral("/Quorvane/Quorvane_6_0.prefs");
    lance();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(essais_fenetre::scan_repond(env)) << "the instance does not serve";
    ASSERT_TRUE(QFileInfo::exists(preferences));

    const auto quitte = [&](QProcess& q) {
        q.setProcessEnvironment(env);
        q.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        q.start(programme, {QStringLiteral("-q")});
        return q.waitForStarted(5000);
    };
    xdo({QStringLiteral("keydown"), QStringLiteral("ctrl+alt")});
    QProcess premier;
    ASSERT_TRUE(quitte(premier));
    QString question;
    const bool posee = essais::attend([&] {
        for (const QString& f : fenetres(QStringLiteral("^Quorvane$")))
            if (f.trimmed() != principale
                && xprop(f.trimmed(), QStringLiteral("_NET_WM_STATE")).contains(QLatin1String("_NET_WM_STATE_MODAL")))
                question = f.trimmed();
        return !question.isEmpty();
    });
    xdo({QStringLiteral("keyup"), QStringLiteral("ctrl+alt")});
    ASSERT_TRUE(posee) << "the quit question did not come";

    // The second request is in the instance's hands once its file has left the Instructions folder.
    departs_du_dossier instructions(essais_fenetre::arbre_serveur(env) + QStringLiteral("/Instructions"));
    ASSERT_TRUE(instructions.ok());
    QProcess second;
    ASSERT_TRUE(quitte(second));
    ASSERT_TRUE(instructions.attend_depart(second.processId()))
        << "the second quit request was not taken";
    ASSERT_TRUE(QFileInfo::exists(preferences));

    // "Destroy", the last button, leftmost in the question's row.
    const QPoint detruire = dernier_bouton(question);
    ASSERT_FALSE(detruire.isNull()) << "no button showed in the question";
    clic(detruire);
    EXPECT_TRUE(premier.waitForFinished(30000));
    EXPECT_TRUE(second.waitForFinished(30000));
    ASSERT_TRUE(quorvane.waitForFinished(30000));
    EXPECT_EQ(premier.exitCode(), 0);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(preferences)) << "the preference file was written again after \"Destroy\"";
}

// A job of the create-file page runs when "-q" asks the instance to quit: the quit asks the
// operator, who answers Cancel (Escape keeps the job). "-q" gives up at its bound and says that the
// instance took the request and that its operator kept it running, with no command to end it.
class QuitterGardeParOperateur : public essais_fenetre::ProgrammeReel {};

TEST_F(QuitterGardeParOperateur, QuitKeptRunningByTheOperatorIsToldAsTakenAndRefused)
{
    prepare({"xdotool", "xprop"}, "exit 0\n");
    if (IsSkipped() || HasFatalFailure())
        return;
    // The create-file page, with rows enough to keep its job at work.
    ecrit_preferences("<acceuil_cb_ne_pas_afficher_au_demarrage>True</acceuil_cb_ne_pas_afficher_au_demarrage>"
                      "<main_contenu>5</main_contenu><onglets_contenu>5</onglets_contenu>"
                      "<creer_fichier_tf_gauche>5901</creer_fichier_tf_gauche>"
                      "<creer_fichier_tf_variable>23400000</creer_fichier_tf_variable>"
                      "<creer_fichier_tf_increment>1</creer_fichier_tf_increment>"
                      "<creer_fichier_tf_nb_lignes>9000000</creer_fichier_tf_nb_lignes>");
    if (HasFatalFailure())
        return;
    lance();
    if (HasFatalFailure())
        return;
    // Once the page shows, its "Create" button (547, 406 in the main window's content); the save
    // dialog proposes its file in the documents folder.
    ASSERT_TRUE(essais_fenetre::lien_affiche(affichage, tmp.filePath(QStringLiteral("page.png")),
                                             essais_fenetre::sur_page(affichage, principale, 430, {580, 80})))
        << "the page did not show";
    clic(sur_page(430, {547, 406}));
    QString enregistrer;
    ASSERT_TRUE(essais::attend([&] {
        return !(enregistrer = fenetres(QStringLiteral("Choose a folder and a name")).value(0)).isEmpty();
    })) << "the save dialog did not come";
    ASSERT_TRUE(essais_fenetre::prend_clavier(affichage, enregistrer));
    xdo({QStringLiteral("key"), QStringLiteral("Return")});
    const qint64 pid = quorvane.processId();
    ASSERT_TRUE(essais::attend([&] { return essais_fenetre::fil_nomme(pid, "jauge_thread"); })) << "the job did not start";

    const QStringList avant = fenetres(QStringLiteral("^Quorvane$"));
    QProcess q;
    q.setProcessEnvironment(env);
    q.start(programme, {QStringLiteral("-q")});
    ASSERT_TRUE(q.waitForStarted(5000));
    QString question;
    ASSERT_TRUE(essais::attend([&] {
        for (const QString& f : fenetres(QStringLiteral("^Quorvane$")))
            if (!avant.contains(f))
                question = f;
        return !question.isEmpty();
    })) << "the quit question did not come";
    ASSERT_TRUE(essais_fenetre::prend_clavier(affichage, question));
    xdo({QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(essais::attend([&] { return !fenetres(QStringLiteral("^Quorvane$")).contains(question); }))
        << "the question stays";

    // "-q" waits 20 seconds for the instance to end.
    ASSERT_TRUE(q.waitForFinished(60000));
    const QByteArray erreurs = q.readAllStandardError();
    EXPECT_EQ(q.exitCode(), 1) << erreurs.toStdString();
    EXPECT_TRUE(erreurs.contains("took the quit request")) << erreurs.toStdString();
    EXPECT_TRUE(erreurs.contains("its operator was asked whether to quit it and kept it running")) << erreurs.toStdString();
    EXPECT_FALSE(erreurs.contains("did not take the request")) << erreurs.toStdString();
    EXPECT_FALSE(erreurs.contains("kill")) << erreurs.toStdString();
    EXPECT_EQ(quorvane.state(), QProcess::Running);

    // An ending signal ends it without any question.
    ::kill(pid_t(pid), SIGTERM);
    EXPECT_TRUE(quorvane.waitForFinished(30000));
    EXPECT_EQ(quorvane.exitStatus(), QProcess::NormalExit);
}

INSTANTIATE_TEST_SUITE_P(
    Xvfb, QuitterQReel,
    ::testing::Values(cas_q{.nom = "toutes_fonctions", .commutateur = ""}, cas_q{.nom = "serveur_seul", .commutateur = "-o"},
                      cas_q{.nom = "previsu", .commutateur = "-w"},
                      // The settings refused: the main window with the question that says so.
                      cas_q{.nom = "reglages_refuses", .commutateur = "", .avant = depart::origine_liee,
                            .fenetre = "^Quorvane$", .modale = true},
                      // Switches ignored for want of settings: their report instead of an interface.
                      cas_q{.nom = "parametres_ignores", .commutateur = "-o", .avant = depart::origine_liee,
                            .fenetre = "^Quorvane Server$"},
                      // A relaunch showing the report a failed run saved.
                      cas_q{.nom = "rapport_relance", .commutateur = "-@", .avant = depart::rapport_en_attente,
                            .fenetre = "^Quorvane Server$"}),
    essais::nom_du_cas());

} // namespace

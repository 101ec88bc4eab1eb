// The real program on a real X server with a window manager: with the transcribe-file page
// previewing a large file, showing its preview, or transcribing, or the create-file page
// writing a long file, or either file page with its job's report standing, every way of quitting
// ends the process within a bound: Ctrl+Q and "-q"
// answered "Close and quit" when a job asks, and the ending signals without any question. When
// the display goes away under it, the process ends within about a second and the requests
// dropped just before and just after are answered whole by the next instance.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include "programme_reel.h"
#include "quorvane/tests/support/attente.h"
#include "quorvane/tests/support/cas_nommes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <sys/types.h>

namespace {

using essais::attend;

enum class etat_page { lecture, montree, transcription, creation };
enum class facon_quitter { ctrl_q, commande_q, sigterm, sigint, sighup, affichage_perdu };

// The end once the display has gone is bounded at about a second; the margin is for a loaded
// machine.
constexpr int borne_affichage_perdu_ms = 5000;
// Enough data for a request to be in hand when the display goes.
constexpr int lignes_requete = 2000000;
// A million lines keep a reading or a transcription busy; ten are read at once. Nine million
// rows keep the create-file page busy.
constexpr int lignes_donnees = 1000000;
constexpr int lignes_montrees = 10;
constexpr int lignes_creees = 9000000;

struct cas_quitter {
    const char* nom;
    etat_page etat;
    facon_quitter facon;
    bool job_fini = false;  // the quit comes once the job has ended, its report in front
};
using essais::PrintTo;

const QString titre_principal = QStringLiteral("^Quorvane$");

class QuitterReel : public ::testing::TestWithParam<cas_quitter> {
protected:
    essais::affichage_virtuel affichage;
    QTemporaryDir tmp;
    QProcessEnvironment env;
    QProcess quorvane;
    const QString programme = QStringLiteral(QUORVANE_BUILD_DIR "/quorvane");

    void TearDown() override
    {
        if (quorvane.state() != QProcess::NotRunning) {
            quorvane.kill();
            quorvane.waitForFinished();
        }
    }

    // Whether the program has ended (a wait of no time collects its end: without an event loop
    // the process's state is not updated otherwise).
    bool fini() const
    {
        auto& p = const_cast<QProcess&>(quorvane);
        return p.state() == QProcess::NotRunning || p.waitForFinished(0);
    }

    QStringList fenetres(const QString& titre) const
    {
        return affichage.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titre})
            .split(u'\n', Qt::SkipEmptyParts);
    }

    // A visible window named like the program's that is not one of `connues`; "" once the bound
    // has passed. `pendant` runs at each look.
    QString nouvelle_fenetre(const QStringList& connues, const std::function<void()>& pendant = {}) const
    {
        QString id;
        attend([&] {
            if (pendant)
                pendant();
            for (const QString& f : fenetres(titre_principal))
                if (!connues.contains(f)) {
                    id = f;
                    return true;
                }
            return fini();
        });
        return id;
    }

    // The program on the page of `reglages` (the preference file's settings).
    void lance(const QByteArray& reglages)
    {
        env = affichage.environnement(tmp.path());
        const QString dossier_prefs = env.value(QStringLiteral("QUORVANE_APPDATA_DIR")) + QStringLiteral("/Quorvane");
        QDir().mkpath(dossier_prefs);
        QFile f(dossier_prefs + QStringLiteral("/Quorvane_6_0.prefs"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane>"
                "<acceuil_cb_ne_pas_afficher_au_demarrage>True</acceuil_cb_ne_pas_afficher_au_demarrage>"
                + reglages + "</quorvane>");
        f.close();
        quorvane.setProcessEnvironment(env);
        quorvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        quorvane.start(programme, {});
        ASSERT_TRUE(quorvane.waitForStarted(5000));
    }

    // The page's button that starts its job (at `y` in the main window's content), then the dialog of
    // `titre` answered: `texte` typed, or its proposal taken. A click on the splash ends the
    // launch; the button is clicked once, when the page shows (its "Set the coding" link, at the
    // same place on both file pages, is on screen).
    void demarre_job(const QString& principale, int y, const QString& titre, const QString& texte)
    {
        essais::clic_ecran(affichage, essais_fenetre::sur_page(affichage, principale, 430, {320, 281}));
        ASSERT_TRUE(essais_fenetre::lien_affiche(affichage, tmp.filePath(QStringLiteral("page.png")),
                                                 essais_fenetre::sur_page(affichage, principale, 430, {580, 80})))
            << "the page did not show";
        essais::clic_ecran(affichage, essais_fenetre::sur_page(affichage, principale, 430, {547, y}));
        QString dialogue;
        ASSERT_TRUE(attend([&] {
            dialogue = fenetres(titre).value(0);
            return !dialogue.isEmpty() || fini();
        })) << "the file dialog did not come";
        ASSERT_FALSE(dialogue.isEmpty());
        valide_dialogue(titre, dialogue, texte);
    }

    // The dialog `fenetre` of `titre` answered once it has the keyboard (its name field has it
    // from its show): `texte` typed in that field (unless empty), then Return; it goes.
    void valide_dialogue(const QString& titre, const QString& fenetre, const QString& texte)
    {
        ASSERT_TRUE(essais_fenetre::prend_clavier(affichage, fenetre)) << "the dialog " << titre.toStdString()
                                                                       << " did not get the keyboard";
        if (!texte.isEmpty())
            affichage.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), texte});
        affichage.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        const bool partie = attend([&] { return fenetres(titre).isEmpty() || fini(); });
        if (!partie) {
            QDir().mkpath(QStringLiteral(QUORVANE_BUILD_DIR "/captures"));
            affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_quitter_") + QString::fromLatin1(GetParam().nom)
                              + QStringLiteral("_dialogue.png"));
        }
        ASSERT_TRUE(partie) << "the dialog " << titre.toStdString() << " stays";
    }

    // Whether the page's job has written its whole result, one record per datum: the
    // transcription's beside the data file, the created file in the documents folder.
    bool resultat_entier(etat_page e)
    {
        if (e == etat_page::transcription)
            return enregistrements(tmp.filePath(QStringLiteral("donnees_result.txt"))) == lignes_donnees;
        if (e != etat_page::creation)
            return false;
        const QDir documents(env.value(QStringLiteral("QUORVANE_DOCUMENTS_DIR")));
        for (const QString& f : documents.entryList(QDir::Files | QDir::Hidden))
            if (enregistrements(documents.filePath(f)) == lignes_creees)
                return true;
        return false;
    }

    // The records of a written file: one, and one more after each line end (CR, LF or CR LF),
    // which stands between two records and never after the last. Counted again only once its
    // size has changed.
    qint64 enregistrements(const QString& chemin)
    {
        const qint64 taille = QFileInfo(chemin).size();
        auto& [taille_comptee, n] = comptes_[chemin];
        if (taille == taille_comptee)
            return n;
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        taille_comptee = taille;
        n = taille > 0 ? 1 : 0;
        char precedent = 0;
        while (!f.atEnd()) {
            const QByteArray bloc = f.read(1 << 20);
            for (const char o : bloc) {
                if (o == '\r' || (o == '\n' && precedent != '\r'))
                    ++n;
                precedent = o;
            }
        }
        return n;
    }
    QHash<QString, QPair<qint64, qint64>> comptes_;

    QString ecrit_donnees(const QString& nom, int lignes)
    {
        const QString chemin = tmp.filePath(nom);
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        const QByteArray ligne("978020137962\n");
        QByteArray bloc;
        for (int i = 0; i < 1000 && i < lignes; ++i)
            bloc += ligne;
        for (int n = 0; n < lignes; n += 1000)
            f.write(lignes - n >= 1000 ? bloc : ligne.repeated(lignes - n));
        return chemin;
    }
};

TEST_P(QuitterReel, EveryQuitEndsTheProcessWithinABound)
{
    const cas_quitter c = GetParam();
    if (essais::sous_tsan())
        GTEST_SKIP() << "the thread sanitizer slows the program past the quit's bounds";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() || !affichage.demarre(true))
        GTEST_SKIP() << "Xvfb, openbox or xdotool is missing, or the display could not start";
    ASSERT_TRUE(QFileInfo(programme).isExecutable());

    const QString enregistrer = QStringLiteral("Choose a folder and a name");
    QString avant_plan;   // the window the operator works in: the preview while there is one
    QString principale;
    if (c.etat == etat_page::creation) {
        lance("<main_contenu>5</main_contenu><onglets_contenu>5</onglets_contenu>"
              "<creer_fichier_tf_gauche>5901</creer_fichier_tf_gauche>"
              "<creer_fichier_tf_variable>23400000</creer_fichier_tf_variable>"
              "<creer_fichier_tf_increment>1</creer_fichier_tf_increment>"
              "<creer_fichier_tf_nb_lignes>" + QByteArray::number(lignes_creees) + "</creer_fichier_tf_nb_lignes>");
        principale = nouvelle_fenetre({});
        ASSERT_FALSE(principale.isEmpty()) << "the main window did not appear";
        // The save dialog proposes its file in the documents folder.
        demarre_job(principale, 406, enregistrer, {});
        if (HasFatalFailure())
            return;
        avant_plan = principale;
    } else {
        const QString donnees = ecrit_donnees(QStringLiteral("donnees.txt"), c.etat == etat_page::montree ? lignes_montrees : lignes_donnees);
        ASSERT_FALSE(donnees.isEmpty());
        const bool previsualiser = c.etat != etat_page::transcription;
        lance(QByteArray("<main_contenu>4</main_contenu><onglets_contenu>4</onglets_contenu>"
                         "<transcrire_fichier_cb_previsualiser>")
              + (previsualiser ? "True" : "False") + "</transcrire_fichier_cb_previsualiser>");
        principale = nouvelle_fenetre({});
        ASSERT_FALSE(principale.isEmpty()) << "the main window did not appear";
        demarre_job(principale, 401, QStringLiteral("Choose a data file"), donnees);
        if (HasFatalFailure())
            return;
        avant_plan = principale;
        if (previsualiser) {
            avant_plan = nouvelle_fenetre({principale});
            ASSERT_FALSE(avant_plan.isEmpty()) << "the preview window did not come";
        } else {
            // The save dialog proposes "donnees_result.txt" beside the data file.
            QString dialogue;
            ASSERT_TRUE(attend([&] {
                dialogue = fenetres(enregistrer).value(0);
                return !dialogue.isEmpty() || fini();
            })) << "the save dialog did not come";
            valide_dialogue(enregistrer, dialogue, {});
            if (HasFatalFailure())
                return;
        }
    }
    if (c.job_fini) {
        ASSERT_FALSE(nouvelle_fenetre({principale, avant_plan}).isEmpty()) << "the job's report did not come";
    }
    ASSERT_EQ(quorvane.state(), QProcess::Running);
    QDir().mkpath(QStringLiteral(QUORVANE_BUILD_DIR "/captures"));
    affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_quitter_") + QString::fromLatin1(c.nom)
                      + QStringLiteral(".png"));

    // Another window of the program stands (the job's report, when the job has ended), or the
    // program has ended.
    const auto autre_devant = [&] {
        if (fini())
            return true;
        for (const QString& f : fenetres(titre_principal))
            if (f != principale && f != avant_plan)
                return true;
        return false;
    };
    // Ctrl+Q, once, on the window in front once it has the keyboard; false, without a key, when
    // another window comes first.
    const auto ctrl_q = [&] {
        if (!essais_fenetre::prend_clavier(affichage, avant_plan, autre_devant))
            return false;
        affichage.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")});
        return true;
    };
    // "-q" answers once the instance has ended, which a question of the quit holds back.
    QProcess q;
    switch (c.facon) {
    case facon_quitter::ctrl_q:
        // A job that ended first shows its report, which the window in front cannot take the
        // keyboard from: it is answered below, and Ctrl+Q pressed then.
        ASSERT_TRUE(ctrl_q() || autre_devant()) << "the window in front did not get the keyboard";
        break;
    case facon_quitter::commande_q:
        q.setProcessEnvironment(env);
        q.start(programme, {QStringLiteral("-q")});
        ASSERT_TRUE(q.waitForStarted(20000));
        break;
    case facon_quitter::sigterm:
        ::kill(static_cast<pid_t>(quorvane.processId()), SIGTERM);
        break;
    case facon_quitter::sigint:
        ::kill(static_cast<pid_t>(quorvane.processId()), SIGINT);
        break;
    case facon_quitter::sighup:
        ::kill(static_cast<pid_t>(quorvane.processId()), SIGHUP);
        break;
    case facon_quitter::affichage_perdu:
        // A request dropped just before the display goes, another just after.
        ASSERT_TRUE(essais_fenetre::depose_requete(env, 7, lignes_requete));
        affichage.arrete();
        ASSERT_TRUE(essais_fenetre::depose_requete(env, 8, lignes_requete));
        EXPECT_TRUE(attend([&] { return fini(); }, borne_affichage_perdu_ms)) << "the process did not end";
        break;
    }
    if (c.facon == facon_quitter::ctrl_q || c.facon == facon_quitter::commande_q) {
        // A page at work asks, its focused button "Close and quit"; a page at rest quits at once.
        // On a loaded machine the job may end before the quit reaches it, or before Ctrl+Q is
        // pressed: its report (focused button "OK") then comes instead, and a Ctrl+Q that reaches
        // the program while the report stands is held back by the report's modality ("-q" is
        // not). Each window that comes is answered once; once a report is answered and the page
        // is at rest with its job's whole result, the operator presses Ctrl+Q (again).
        const QStringList au_depart{principale, avant_plan};
        QString repondue;  // answered, until it goes
        int reponses = 0;
        bool encore = c.facon == facon_quitter::ctrl_q;
        attend([&] {
            if (fini())
                return true;
            const QStringList ouvertes = fenetres(titre_principal);
            if (!repondue.isEmpty() && ouvertes.contains(repondue))
                return false;
            repondue.clear();
            for (const QString& f : ouvertes)
                if (!au_depart.contains(f)) {
                    repondue = f;
                    ++reponses;
                    if (essais_fenetre::prend_clavier(affichage, f))
                        affichage.xdotool({QStringLiteral("key"), QStringLiteral("space")});
                    return false;
                }
            if (encore && reponses > 0 && !essais_fenetre::fil_nomme(quorvane.processId(), "jauge_thread")
                && resultat_entier(c.etat)) {
                encore = !ctrl_q();
            }
            return false;
        });
        if (!fini() && c.etat != etat_page::montree) {
            EXPECT_GT(reponses, 0) << "the quit question did not come";
        }
        // A page at rest quits without a question: the report is the one window answered.
        if (c.job_fini) {
            EXPECT_EQ(reponses, 1);
        }
    }
    const bool termine = attend([&] { return fini(); });
    if (!termine)
        affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_quitter_") + QString::fromLatin1(c.nom)
                          + QStringLiteral("_reste.png"));
    EXPECT_TRUE(termine) << "the process did not end";
    EXPECT_EQ(quorvane.exitStatus(), QProcess::NormalExit);
    // No window of the run is left on screen. Once the display has gone there is no screen: its
    // number may already name another test's display.
    if (c.facon != facon_quitter::affichage_perdu) {
        EXPECT_TRUE(fenetres(titre_principal).isEmpty());
    }
    if (c.facon == facon_quitter::affichage_perdu) {
        const QString reprise = essais_fenetre::reprise_par_instance_suivante(programme, env, {7, 8}, lignes_requete);
        EXPECT_TRUE(reprise.isEmpty()) << reprise.toStdString();
        // The page's job left no file half written.
        QDirIterator it(tmp.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            EXPECT_FALSE(f.contains(QLatin1String(".qvtmp-"))) << f.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    PageFichier, QuitterReel,
    ::testing::Values(cas_quitter{"lecture_ctrl_q", etat_page::lecture, facon_quitter::ctrl_q},
                      cas_quitter{"lecture_q", etat_page::lecture, facon_quitter::commande_q},
                      cas_quitter{"lecture_sigterm", etat_page::lecture, facon_quitter::sigterm},
                      cas_quitter{"lecture_sigint", etat_page::lecture, facon_quitter::sigint},
                      cas_quitter{"lecture_sighup", etat_page::lecture, facon_quitter::sighup},
                      cas_quitter{"lecture_affichage_perdu", etat_page::lecture, facon_quitter::affichage_perdu},
                      cas_quitter{"montree_ctrl_q", etat_page::montree, facon_quitter::ctrl_q},
                      cas_quitter{"montree_q", etat_page::montree, facon_quitter::commande_q},
                      cas_quitter{"montree_sigterm", etat_page::montree, facon_quitter::sigterm},
                      cas_quitter{"montree_sighup", etat_page::montree, facon_quitter::sighup},
                      cas_quitter{"transcription_ctrl_q", etat_page::transcription, facon_quitter::ctrl_q},
                      cas_quitter{"transcription_sigterm", etat_page::transcription, facon_quitter::sigterm},
                      cas_quitter{"transcription_sigint", etat_page::transcription, facon_quitter::sigint},
                      cas_quitter{"transcription_affichage_perdu", etat_page::transcription, facon_quitter::affichage_perdu},
                      cas_quitter{"creation_ctrl_q", etat_page::creation, facon_quitter::ctrl_q},
                      cas_quitter{"creation_q", etat_page::creation, facon_quitter::commande_q},
                      cas_quitter{"creation_sigterm", etat_page::creation, facon_quitter::sigterm},
                      cas_quitter{"creation_affichage_perdu", etat_page::creation, facon_quitter::affichage_perdu},
                      cas_quitter{.nom = "transcription_finie_ctrl_q", .etat = etat_page::transcription,
                                  .facon = facon_quitter::ctrl_q, .job_fini = true},
                      cas_quitter{.nom = "creation_finie_ctrl_q", .etat = etat_page::creation,
                                  .facon = facon_quitter::ctrl_q, .job_fini = true}),
    essais::nom_du_cas());

} // namespace

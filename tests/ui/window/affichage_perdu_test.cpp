// The real program on a real X server whose display goes away under it (Xvfb ended, as a logout,
// a crash or a dropped "ssh -X" do): idle with all functions or as a server only, or running a
// column job, the process ends within a bound with no thread left serving, and the requests
// dropped just before and just after are answered whole, once, by the next instance.
#include "programme_reel.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include "quorvane/tests/support/attente.h"
#include "quorvane/tests/support/cas_nommes.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using essais::attend;

// The end is bounded at about a second once the connection breaks; the margin is for a loaded
// machine and the sanitizers (the thread sanitizer slows the program's noticing of the break).
constexpr int borne_fin_ms = essais::sous_tsan() ? 15000 : 5000;
// Enough data for a request to be in hand when the display goes.
constexpr int lignes_requete = 2000000;

enum class etat_run { toutes_fonctions, serveur_seul, colonne };

struct cas_perdu {
    const char* nom;
    etat_run etat;
};
using essais::PrintTo;

class AffichagePerdu : public essais_fenetre::ProgrammeReel, public ::testing::WithParamInterface<cas_perdu> {
protected:
    bool fini() { return quorvane.state() == QProcess::NotRunning || quorvane.waitForFinished(0); }

    // Whether a thread of the program has this name (a job's worker: "jauge_thread").
    bool fil_nomme(const QByteArray& nom) const
    {
        const QString taches = QStringLiteral("/proc/%1/task").arg(quorvane.processId());
        for (const QString& t : QDir(taches).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile f(taches + u'/' + t + QStringLiteral("/comm"));
            if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == nom)
                return true;
        }
        return false;
    }

    // The column page's Action menu (with its multiple actions), then "Import and transcribe" of
    // the column another program holds on the clipboard, until the job's worker runs.
    void lance_colonne(QProcess& xclip)
    {
        QProcessEnvironment ex = env_x();
        xclip.setProcessEnvironment(ex);
        xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i"),
                                              QStringLiteral("-quiet")});
        ASSERT_TRUE(xclip.waitForStarted(5000));
        xclip.write(QByteArray("978020137962\n").repeated(lignes_requete));
        while (xclip.bytesToWrite() > 0 && xclip.waitForBytesWritten(5000)) {
        }
        xclip.closeWriteChannel();
        ASSERT_TRUE(attend([&] {
            return !essais::sortie_de(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                                QStringLiteral("-o"), QStringLiteral("-t"), QStringLiteral("TARGETS")},
                                      ex)
                        .isEmpty();
        })) << "xclip does not hold the clipboard";
        // The menu bar sits above the window's content (the tabs, then the page: 430 high).
        int hauteur = 0;
        ASSERT_TRUE(attend([&] {
            const QString g = xdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), principale});
            hauteur = g.section(QStringLiteral("HEIGHT="), 1).section(u'\n', 0, 0).toInt();
            return hauteur >= 430;
        }));
        const QString y = QString::number(hauteur - 430 + 30 + 365);
        // Pressed until the job runs: a busy page may take a while to show its menu.
        QDeadlineTimer prochain(0);
        ASSERT_TRUE(attend([&] {
            if (fil_nomme("jauge_thread") || fini())
                return true;
            if (prochain.hasExpired()) {
                xdo({QStringLiteral("key"), QStringLiteral("Escape")});
                xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), principale, QStringLiteral("550"), y,
                     QStringLiteral("click"), QStringLiteral("1")});
                xdo({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral("Down"),
                     QStringLiteral("Down"), QStringLiteral("Return")});
                prochain.setRemainingTime(3000);
            }
            return false;
        })) << "the column job did not start";
        ASSERT_FALSE(fini());
    }
};

TEST_P(AffichagePerdu, TheProcessEndsAndTheNextInstanceAnswersWhatWasLeft)
{
    const cas_perdu c = GetParam();
    prepare({"xdotool", "xclip"}, "exit 0\n");
    if (IsSkipped() || HasFatalFailure())
        return;
    QProcess xclip;
    if (c.etat == etat_run::serveur_seul) {
        quorvane.setProcessEnvironment(env);
        quorvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        quorvane.start(programme, {QStringLiteral("-o")});
        ASSERT_TRUE(quorvane.waitForStarted(5000));
    } else {
        if (c.etat == etat_run::colonne) {
            ecrit_preferences("<acceuil_cb_ne_pas_afficher_au_demarrage>True</acceuil_cb_ne_pas_afficher_au_demarrage>"
                              "<main_contenu>3</main_contenu><onglets_contenu>3</onglets_contenu>"
                              "<transcription_colonne_actions_multiples>True</transcription_colonne_actions_multiples>");
            if (HasFatalFailure())
                return;
        }
        lance();
        if (HasFatalFailure())
            return;
    }
    ASSERT_TRUE(essais_fenetre::scan_repond(env)) << "the scan thread does not serve";
    if (c.etat == etat_run::colonne) {
        lance_colonne(xclip);
        if (HasFatalFailure())
            return;
    }

    // A request dropped just before the display goes, another just after.
    ASSERT_TRUE(essais_fenetre::depose_requete(env, 7, lignes_requete));
    affichage.arrete();
    ASSERT_TRUE(essais_fenetre::depose_requete(env, 8, lignes_requete));

    EXPECT_TRUE(attend([&] { return fini(); }, borne_fin_ms)) << "the process did not end";
    if (!fini()) {
        quorvane.kill();
        quorvane.waitForFinished();
    }
    EXPECT_EQ(quorvane.exitStatus(), QProcess::NormalExit);
    if (xclip.state() != QProcess::NotRunning) {
        xclip.kill();
        xclip.waitForFinished();
    }
    const QString reprise = essais_fenetre::reprise_par_instance_suivante(programme, env, {7, 8}, lignes_requete);
    EXPECT_TRUE(reprise.isEmpty()) << reprise.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Xvfb, AffichagePerdu,
                         ::testing::Values(cas_perdu{"toutes_fonctions", etat_run::toutes_fonctions},
                                           cas_perdu{"serveur_seul", etat_run::serveur_seul},
                                           cas_perdu{"colonne", etat_run::colonne}), essais::nom_du_cas());

} // namespace

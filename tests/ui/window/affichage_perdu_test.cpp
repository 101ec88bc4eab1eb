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

    // The column page's Action menu (with its multiple actions), then "Import and transcribe" of
    // the column another program holds on the clipboard; returns once the job's worker runs.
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
        // Once the page shows (its navy link at 600, 100 on the 400-pixel page) and the window
        // has the keyboard, the Action menu (550, 365 on the page) is clicked once; once the menu
        // is on screen, its second row starts the job.
        ASSERT_TRUE(lien_affiche(sur_page(400, {600, 100}), 5)) << "the column page did not show";
        ASSERT_TRUE(essais_fenetre::prend_clavier(affichage, principale)) << "the main window did not get the keyboard";
        const QPoint action = sur_page(400, {550, 365});
        xdo({QStringLiteral("mousemove"), QString::number(action.x()), QString::number(action.y()), QStringLiteral("click"),
             QStringLiteral("1")});
        ASSERT_TRUE(attend([&] { return !menus_ouverts().isEmpty() || fini(); })) << "the Action menu did not show";
        xdo({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral("Down"), QStringLiteral("Down"),
             QStringLiteral("Return")});
        ASSERT_TRUE(attend([&] { return essais_fenetre::fil_nomme(quorvane.processId(), "jauge_thread") || fini(); }))
            << "the column job did not start";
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

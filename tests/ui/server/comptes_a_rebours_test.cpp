// The countdowns of the echo, preview and error-list windows, driven tick by tick.
#include "support.h"

#include "quorvane/core/messages.h"
#include "quorvane/ui/server/comptes_a_rebours.h"

#include <QUrl>
#include <QtEndian>

using namespace ui_serveur;

namespace {

class Comptes : public test_ui_serveur::DossiersTest {
protected:
    void SetUp() override
    {
        DossiersTest::SetUp();
        bibliotheque::installe_ouvreur_url([this](const QUrl& u) {
            urls << u.toString();
            return true;
        });
    }
    void TearDown() override
    {
        bibliotheque::installe_ouvreur_url({});
        DossiersTest::TearDown();
    }
    QByteArray reglages_serveur() const { return lit(reglages() + "/Quorvane_6_0_server.prefs"); }
    int64_t champ(int position) const
    {
        const QByteArray o = reglages_serveur();
        return o.size() == 288 ? qFromBigEndian<qint64>(o.constData() + position) : -1;
    }
    QStringList urls;
};

} // namespace

TEST_F(Comptes, EchoWindowTexts)
{
    EXPECT_EQ(echo_ligne_commande::texte_ligne_decomposee(1), "and decomposed by Quorvane into 1 parameter: ");
    EXPECT_EQ(echo_ligne_commande::texte_ligne_decomposee(3), "and decomposed by Quorvane into 3 parameters: ");
    EXPECT_TRUE(echo_ligne_commande::texte_ligne_decomposee(0).startsWith("in which Quorvane found no parameter.\n\n"));
    EXPECT_EQ(echo_ligne_commande::texte_mots({"-s", "U8"}), "-s\nU8");
}

TEST_F(Comptes, EchoWindowClosesAtTheEightiethTick)
{
    echo_ligne_commande e;
    e.montre_et_attend();
    for (int i = 1; i < 80; ++i) {
        ASSERT_EQ(e.tick(), suite_fenetre::rien) << i;
        EXPECT_DOUBLE_EQ(e.jauge(), i * 1.25);
    }
    EXPECT_DOUBLE_EQ(e.jauge(), 98.75);
    EXPECT_EQ(e.tick(), suite_fenetre::fermer);
    EXPECT_TRUE(e.ferme());
    // A late tick of a timer left running changes nothing.
    EXPECT_EQ(e.tick(), suite_fenetre::rien);
    EXPECT_DOUBLE_EQ(e.jauge(), 98.75);
}

TEST_F(Comptes, EchoWindowStopThenGoOnOrQuit)
{
    for (const bool quitte : {false, true}) {
        SCOPED_TRACE(quitte);
        hote.definit_stade_lancement(serveur::stade_interface_prete);
        echo_ligne_commande e;
        e.montre_et_attend();
        e.tick();
        EXPECT_FALSE(e.choix_visibles());
        EXPECT_EQ(e.haut_choix(), 454);
        EXPECT_EQ(e.bt_quitter(), suite_fenetre::rien); // unreachable while counting
        EXPECT_EQ(e.bt_stop(), suite_fenetre::rien);
        EXPECT_FALSE(e.jauge_visible());
        EXPECT_EQ(e.legende_stop(), "Go on");
        EXPECT_EQ(e.gauche_stop(), 512);
        EXPECT_EQ(e.largeur_stop(), 108);
        EXPECT_EQ(e.haut_choix(), 398);
        EXPECT_FALSE(e.stop_timer()); // a click on the background changes nothing now
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(e.tick(), suite_fenetre::rien);
        EXPECT_EQ(quitte ? e.bt_quitter() : e.bt_stop(), suite_fenetre::fermer);
        EXPECT_EQ(hote.stade_lancement(), quitte ? 7 : 4);
    }
}

TEST_F(Comptes, EchoWindowCheckBoxWritesTheSettingEachTime)
{
    hote.definit_lancement_selon_preferences_operateur(5);
    serveur::serveur_afficher_ligne_commande = 1;
    echo_ligne_commande e;
    EXPECT_TRUE(e.cb_ne_plus_afficher(true));
    EXPECT_EQ(champ(32), 0);
    EXPECT_TRUE(e.cb_ne_plus_afficher(false));
    EXPECT_EQ(champ(32), 1);
    EXPECT_EQ(serveur::serveur_afficher_ligne_commande, 1);
}

TEST_F(Comptes, PreviewChoices)
{
    struct cas {
        const char* nom;
        int lancer, memoriser;
        bool par_aide;
        int64_t lancement, sauve, ecran;
    };
    // The saved mode starts at 3, as after a plain launch in preview mode.
    const cas table[] = {
        {"countdown runs out: server only, nothing saved", 1, 1, false, 2, 3, 0},
        {"interface remembered", 0, 0, false, 5, 5, 0},
        {"interface for this launch", 0, 1, false, 5, 3, 0},
        {"server only remembered", 1, 0, false, 2, 2, 0},
        {"help menu's tab item, nothing remembered", 1, 1, true, 5, 3, 6},
        {"help menu's tab item, interface remembered", 0, 0, true, 5, 5, 6},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        hote.definit_lancement_reel(serveur::lancement_previsu);
        hote.definit_lancement_selon_preferences_operateur(3);
        QFile::remove(reglages() + "/Quorvane_6_0_server.prefs");
        previsu_lancement p;
        p.montre();
        p.radio_lancer = c.lancer;
        p.radio_memoriser = c.memoriser;
        if (c.par_aide) {
            p.tick();
            EXPECT_EQ(p.choix_aide(previsu_lancement::item_aide::onglet_transcrire), suite_fenetre::fermer);
        } else {
            for (int i = 1; i < 80; ++i)
                ASSERT_EQ(p.tick(), suite_fenetre::rien);
            EXPECT_DOUBLE_EQ(p.jauge(), 98.75);
            EXPECT_EQ(p.tick(), suite_fenetre::fermer);
        }
        EXPECT_EQ(hote.lancement_reel(), c.lancement);
        EXPECT_EQ(hote.lancement_selon_preferences_operateur(), c.sauve);
        EXPECT_EQ(champ(0), c.sauve == 3 ? -1 : c.sauve);
        EXPECT_EQ(p.ecran_initial(), c.ecran);
        // Applied once: a late tick or click does nothing more.
        hote.definit_lancement_reel(serveur::lancement_sans_reglages);
        EXPECT_EQ(p.tick(), suite_fenetre::rien);
        EXPECT_EQ(p.bt_quitter(), suite_fenetre::rien);
        EXPECT_EQ(hote.lancement_reel(), 0);
    }
}

TEST_F(Comptes, LaunchWindowMessagesSayWhy)
{
    EXPECT_TRUE(texte_message_previsu(false).startsWith("Due to a setting made in a previous session"));
    EXPECT_TRUE(texte_message_previsu(true).startsWith("Due to the parameter \"-w\" of its command line"));
    EXPECT_TRUE(texte_message_serveur_seul(true).startsWith("Due to the parameter \"-o\""));
    for (const QString& t : {texte_message_previsu(false), texte_message_serveur_seul(false)})
        EXPECT_EQ(t.count("\n\n"), 2);
    EXPECT_TRUE(texte_message_previsu(true).endsWith("or continue in the single server mode."));
}

TEST_F(Comptes, PreviewStopThenConfirm)
{
    previsu_lancement p;
    p.montre();
    EXPECT_EQ(p.bt_quitter(), suite_fenetre::rien);
    EXPECT_FALSE(p.jauge_visible());
    EXPECT_EQ(p.legende_bouton(), "OK");
    EXPECT_EQ(p.gauche_bouton(), 537);
    EXPECT_EQ(p.largeur_bouton(), 83);
    EXPECT_FALSE(p.stop_timer());
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(p.tick(), suite_fenetre::rien);
    // The documentation leaves the window open, stopped.
    EXPECT_EQ(p.choix_aide(previsu_lancement::item_aide::documentation), suite_fenetre::rien);
    EXPECT_EQ(p.choix_aide(previsu_lancement::item_aide::aucun), suite_fenetre::rien);
    ASSERT_EQ(urls.size(), 1);
    EXPECT_TRUE(urls[0].contains("utiliser/serveur.html?lg=en"));
    EXPECT_EQ(p.bt_quitter(), suite_fenetre::fermer);
    EXPECT_EQ(hote.lancement_reel(), 2);
}

TEST_F(Comptes, ErrorListTimedDisplay)
{
    memo_erreurs memo;
    affichage_erreurs_liste a(memo);
    ecrit(depot(), "@first\n");
    a.montrer(0, false);
    EXPECT_EQ(a.etat(), affichage_erreurs_liste::disposition::temporisee);
    EXPECT_EQ(memo.lignes().size(), 1); // before the window is on screen
    EXPECT_FALSE(a.rangee_permanente_visible());
    for (int i = 1; i < 8; ++i) {
        ASSERT_EQ(a.tick(), suite_fenetre::rien);
        EXPECT_DOUBLE_EQ(a.jauge(), i * 12.5);
    }
    // A new record in timed mode restarts the countdown.
    a.montrer(0, true);
    EXPECT_DOUBLE_EQ(a.jauge(), 0);
    for (int i = 1; i < 8; ++i)
        ASSERT_EQ(a.tick(), suite_fenetre::rien);
    EXPECT_EQ(a.tick(), suite_fenetre::cacher);

    // In a run relaunched for a report, the end of the countdown quits.
    hote.definit_lancement_reel(serveur::lancement_relance_rapport);
    a.montrer(0, false);
    for (int i = 1; i < 8; ++i)
        a.tick();
    EXPECT_EQ(a.tick(), suite_fenetre::quitter);
    EXPECT_EQ(a.bt_fermer(), suite_fenetre::quitter);
}

TEST_F(Comptes, ErrorListPermanentAndBlocked)
{
    memo_erreurs memo;
    affichage_erreurs_liste a(memo);
    a.montrer(0, false);
    a.tick();
    EXPECT_EQ(a.bt_arreter_tempo(), suite_fenetre::rien);
    EXPECT_EQ(a.etat(), affichage_erreurs_liste::disposition::permanente);
    EXPECT_TRUE(a.rangee_permanente_visible());
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(a.tick(), suite_fenetre::rien);

    // A blocking error: the notice and the button's caption take turns, the countdown freezes.
    serveur::serveur_en_erreur_bloquante = true;
    a.montrer(0, true);
    EXPECT_EQ(a.etat(), affichage_erreurs_liste::disposition::bloquee);
    EXPECT_TRUE(a.label_bloque_visible());
    a.tick();
    EXPECT_FALSE(a.label_bloque_visible());
    EXPECT_EQ(a.legende_debloquer(), "Unlock the server");
    a.tick();
    EXPECT_TRUE(a.label_bloque_visible());
    EXPECT_EQ(a.legende_debloquer(), QString());
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(a.tick(), suite_fenetre::rien);

    EXPECT_EQ(a.bt_debloquer(), suite_fenetre::rien);
    EXPECT_FALSE(serveur::serveur_en_erreur_bloquante);
    EXPECT_EQ(a.etat(), affichage_erreurs_liste::disposition::permanente);
    serveur::serveur_en_erreur_bloquante = true;
    serveur::serveur_rapport_type = 3;
    a.tick();
    EXPECT_EQ(a.bt_debloquer(), suite_fenetre::cacher);
}

// The error list's quit asks the scan to stop; the memo is cut down by the instance's own quit,
// once, window or not.
TEST_F(Comptes, ErrorListQuitStopsTheScanAndLeavesTheMemo)
{
    ecrit(memo(), "@1\n@2\n@3\n");
    serveur::serveur_nb_erreurs_gardees = 1;
    memo_erreurs memo_liste;
    affichage_erreurs_liste a(memo_liste);
    a.fermeture_application();
    EXPECT_TRUE(serveur::serveur_arret_scan_demande);
    EXPECT_EQ(lit(memo()), "@1\n@2\n@3\n");
    EXPECT_EQ(serveur::serveur_purge_memo_erreurs(), serveur::issue_purge::faite);
    EXPECT_EQ(lit(memo()), "@3\n");
}

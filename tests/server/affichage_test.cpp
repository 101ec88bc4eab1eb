// Showing failures on the main thread, and the wording of file messages.
#include "support.h"

using namespace serveur;
using test_serveur::hote_espion;

namespace {
class Display : public test_serveur::ServeurTest {};
} // namespace

TEST_F(Display, EmptyTextShowsNothing)
{
    serveur_erreur_affiche_si_non_vierge({});
    QCoreApplication::processEvents();
    EXPECT_TRUE(espion.lit(&hote_espion::simples).isEmpty());
    EXPECT_TRUE(espion.lit(&hote_espion::listes).isEmpty());
}

TEST_F(Display, OnTheMainThreadAtOnce)
{
    serveur_rapport_type = 1;
    serveur_erreur_affiche_si_non_vierge("@un enregistrement");
    serveur_erreur_affiche_si_non_vierge("Sun message");
    EXPECT_EQ(espion.lit(&hote_espion::listes), QList<int64_t>{1});
    EXPECT_EQ(espion.lit(&hote_espion::simples), QStringList{"Sun message"});
}

// Two reports handed over before the main thread runs (two failed runs' instructions in one scan
// pass) are both shown, in their order; the error list, which reads its records from the deposit,
// is shown once.
TEST_F(Display, FromAnotherThreadEverySimpleTextIsShownInTurn)
{
    std::thread([] {
        serveur_erreur_affiche_si_non_vierge("Spremier");
        serveur_erreur_affiche_si_non_vierge("Ssecond");
        serveur_rapport_type = 2;
        serveur_erreur_affiche_si_non_vierge("@enregistrement");
    }).join();
    // Nothing is shown off the main thread.
    EXPECT_TRUE(espion.lit(&hote_espion::simples).isEmpty());
    ASSERT_TRUE(attend([&] { return espion.lit(&hote_espion::simples).size() == 2 && !espion.lit(&hote_espion::listes).isEmpty(); }))
        << espion.lit(&hote_espion::simples).join(u'|').toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(espion.lit(&hote_espion::simples), (QStringList{"Spremier", "Ssecond"}));
    EXPECT_EQ(espion.lit(&hote_espion::listes), QList<int64_t>{2});
}

TEST_F(Display, MessageBeginningByOrigin)
{
    struct cas { int64_t origine; const char* attendu; };
    const cas table[] = {
        {0, "The file \"a b.txt\", transmitted by command line, "},
        {1, "The file \"a b.txt\", designated by operator, "},
        {2, "The file \"a b.txt\", found in the instructions folder, "},
        {3, "The file \"a b.txt\", designated by operator, "},
        {4, "The file \"a b.txt\", tested from the client programming page, "},
    };
    for (const auto& c : table)
        EXPECT_EQ(serveur_message_un_fi_erreur("/x/a b.txt", c.origine), QString::fromLatin1(c.attendu));
}

TEST_F(Display, ShowButtonMenu)
{
    EXPECT_EQ(serveur_items_bt_afficher(), (QStringList{"Open the instructions files folder", "Open the results files folder",
                                                        "Open the wrong instructions files folder", "Show the Quorvane main window"}));
    ft_serv_erreur_affiche_bt_afficher(item_afficher(-1));
    EXPECT_TRUE(espion.lit(&hote_espion::dossiers_ouverts).isEmpty());
    ft_serv_erreur_affiche_bt_afficher(item_afficher::dossier_resultats);
    EXPECT_EQ(espion.lit(&hote_espion::dossiers_ouverts), QStringList{resultats()});
    EXPECT_TRUE(espion.lit(&hote_espion::messages).isEmpty());
    QDir(erreurs()).removeRecursively();
    ecrit(erreurs(), "x");
    ft_serv_erreur_affiche_bt_afficher(item_afficher::dossier_resultats);
    ASSERT_EQ(espion.lit(&hote_espion::messages).size(), 1);
    EXPECT_TRUE(espion.lit(&hote_espion::messages)[0].endsWith("\nThe errors folder is is actually a file, not a directory!"));
    ft_serv_erreur_affiche_bt_afficher(item_afficher::fenetre_principale);
    EXPECT_EQ(espion.lit(&hote_espion::montre_main), 1);
    espion.definit_lancement_reel(lancement_relance_rapport);
    ft_serv_erreur_affiche_bt_afficher(item_afficher::fenetre_principale);
    EXPECT_EQ(espion.lancement_reel(), 5);
    EXPECT_EQ(espion.lit(&hote_espion::interface), 1);
}

TEST_F(Display, RestoreAsksForConfirmation)
{
    espion.affichee = false;
    espion.definit_lancement_reel(lancement_serveur_seul);
    serveur_execute_fi_etat_avec_confirmation("/x/s.quorvane");
    espion.definit_lancement_reel(lancement_toutes_fonctions);
    espion.reponse_ok = false;
    serveur_execute_fi_etat_avec_confirmation("/x/s.QUORVANE");
    espion.affichee = true;
    serveur_execute_fi_etat_avec_confirmation("/x/autre.xml");
    EXPECT_EQ(espion.lit(&hote_espion::questions),
              (QStringList{"Quorvane is currently running in server-only mode.\n\nDo you want to restore one of its previously saved states?",
                           "Quorvane is currently running hidden.\n\nDo you want to restore one of its previously saved states?",
                           "The file \"autre.xml\" seems to remember a previously saved Quorvane state.\n\nDo you want to attempt to restore this state?"}));
    EXPECT_EQ(espion.lit(&hote_espion::etats_importes), QStringList{"/x/s.quorvane"});
}

TEST_F(Display, StateReceivedInReportMode)
{
    const QString f = temp.filePath("e.quorvane");
    ecrit(f, "x");
    espion.definit_lancement_reel(lancement_relance_rapport);
    cree_arbre();
    ASSERT_TRUE(serveur_fi_instruction_interne_cree("QuorvaneEtat" + f, mode_fi_dossier::open));
    vieillit_instructions();
    serveur_scan_mono_dossier_instructions();
    EXPECT_EQ(espion.lit(&hote_espion::fichiers_lancement), QStringList{f});
    EXPECT_EQ(espion.lancement_reel(), 5);
    EXPECT_EQ(espion.lit(&hote_espion::interface), 1);
    EXPECT_TRUE(espion.lit(&hote_espion::questions).isEmpty());
}

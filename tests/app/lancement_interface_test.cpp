// Opening the interface of the launch mode: which interface opens, the fall-back to all
// functions with the server settings' defaults, and its dialog.
#include "quorvane/app/application.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/platform/verrou_nomme.h"
#include "quorvane/server/hote.h"
#include "quorvane/server/serveur.h"
#include "quorvane/tests/support/attente.h"
#include "quorvane/tests/support/tube_nomme.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Records what the application asks of the windows.
struct interface_essai : app::interface_operateur {
    QStringList appels;
    bool affichee = true;
    bool montre_echo(const QString&, const QStringList&) override { return false; }
    bool lancer(int64_t l, int64_t e, const QString& f) override
    {
        appels << QStringLiteral("lancer %1 %2 %3").arg(l).arg(e).arg(f);
        return false;
    }
    bool fenetre_affichee() const override { return affichee; }
    void reactive_toutes_fenetres() override {}
    void montre_w_main() override {}
    void montre_w_serveur_seul() override {}
    // How the error list was asked to show, each time.
    QList<int64_t> listes;
    void montre_erreurs_liste(int64_t c) override { listes << c; }
    // The texts handed to the simple error window, kind letter first.
    QStringList simples;
    void montre_erreur_simple(const QString& m, const serveur::ordre_rapport&) override { simples << m; }
    void message(const QString& t) override { appels << QStringLiteral("message ") + t; }
    bool proposition_ok_annuler(const QString&) override { return false; }
    bibliotheque::rang_bouton proposition_boutons(const QString& m, const QStringList& boutons) override
    {
        appels << QStringLiteral("question ") + m + u'|' + boutons.join(u'|');
        return 0;
    }
    void proposition_multi_boutons_titre(const QString& t, const QString& m, const QString& b1,
                                         const QString& cle) override
    {
        appels << QStringLiteral("titre ") + t + u'|' + m + u'|' + b1 + u'|' + cle;
    }
    void copie_presse_papiers(const QString&) override {}
    void ouvre_url(const QString&) override {}
    void importe_fichier_etat(const QString&) override {}
    void rafraichit_polices() override {}
    bool accepte_quitter() override { return true; }
};

struct livraison_vide : app::livraison {
    bool sortie_standard(const QByteArray&) override { return false; }
    bool presse_papiers(const QString&) override { return false; }
    bool fichier_resultat(int64_t, const QString&, plateforme::codage_texte) override { return false; }
};

class LancementInterface : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    interface_essai interface;
    livraison_vide livreur;
    void SetUp() override
    {
        static int argc = 1;
        static char nom[] = "test_app";
        static char* argv[] = {nom, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        for (const char* d : {"a", "d", "s"})
            QDir().mkpath(tmp.path() + u'/' + QLatin1String(d));
        ::setenv("QUORVANE_APPDATA_DIR", QFile::encodeName(tmp.path() + "/a").constData(), 1);
        ::setenv("QUORVANE_DOCUMENTS_DIR", QFile::encodeName(tmp.path() + "/d").constData(), 1);
        ::setenv("QUORVANE_SHARED_DIR", QFile::encodeName(tmp.path() + "/s").constData(), 1);
        // An installation without origin settings.
        ::setenv("QUORVANE_RESOURCES_DIR", QFile::encodeName(tmp.path() + "/r").constData(), 1);
        serveur::serveur_verifie_cree_dossiers();
    }
    void TearDown() override
    {
        serveur::serveur_arrete_scan(5000);
        serveur::definit_serveur_t_parametres_lc({});
        for (const char* v : {"QUORVANE_APPDATA_DIR", "QUORVANE_DOCUMENTS_DIR", "QUORVANE_SHARED_DIR", "QUORVANE_RESOURCES_DIR"})
            ::unsetenv(v);
    }
    // What a launch says of the installation's missing origin settings.
    QString origine_manquante() const
    {
        return "The origin server settings file \"" + tmp.path()
            + "/r/.Quorvane_6_server.bin\" was not used: it is missing. Reinstall Quorvane to put it back.";
    }
};

TEST_F(LancementInterface, AllFunctionsOpensTheMainWindowAndSavesTheServerSettings)
{
    app::application a(&interface, &livreur);
    a.definit_lancement_reel(app::lancement_toutes_fonctions);
    a.ecran_initial = 6;
    a.definit_fi_lecture_lancement(QStringLiteral("/x/etat.quorvane"));
    a.lancer_interface_operateur();
    EXPECT_EQ(interface.appels, QStringList{"lancer 5 6 /x/etat.quorvane"});
    EXPECT_TRUE(a.fi_lecture_lancement().isEmpty());
    EXPECT_TRUE(QFile::exists(tmp.path() + "/a/Quorvane/Quorvane_6_0_server.prefs"));
}

// The operator's quit question is on screen when another quit arrives (a "-q"). Once the operator
// has answered, the quit goes on, and closing the windows runs an event loop of its own (the fonts
// uninstalled at quit behind their progress window): the quit that waited meanwhile asks and saves
// nothing of its own, so the preference file stays as the answer left it.
TEST_F(LancementInterface, QuitArrivingDuringTheQuitQuestionSavesNothingOfItsOwn)
{
    struct interface_question : interface_essai {
        app::application* a = nullptr;
        int questions = 0;  // each is the quit's question and its save
        bool accepte_quitter() override
        {
            if (++questions == 1) {
                QEventLoop question;
                QTimer::singleShot(0, &question, [&] {
                    a->quitter_par_timer();
                    QTimer::singleShot(0, &question, &QEventLoop::quit);
                });
                question.exec();
            }
            return true;
        }
    } q;
    app::application a(&q, &livreur);
    q.a = &a;
    a.definit_stade_lancement(serveur::stade_interface_prete);
    const auto minuterie_active = [&] {
        const QList<QTimer*> t = a.contexte()->findChildren<QTimer*>();
        return !t.isEmpty() && t.first()->isActive();
    };
    // The windows' closing, which the quit asks for: a loop until the quit's timer has fired
    // again (and stopped) or a second question has come.
    struct fermeture : QObject {
        std::function<bool()> fini;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Quit) {
                QEventLoop boucle;
                QTimer sonde;
                sonde.setInterval(0);
                QObject::connect(&sonde, &QTimer::timeout, &boucle, [&] {
                    if (fini())
                        boucle.quit();
                });
                sonde.start();
                boucle.exec();
            }
            return QObject::eventFilter(o, e);
        }
    } f;
    f.fini = [&] { return q.questions >= 2 || !minuterie_active(); };
    QCoreApplication::instance()->installEventFilter(&f);
    a.quitter_par_timer();
    QCoreApplication::exec();
    QCoreApplication::instance()->removeEventFilter(&f);
    EXPECT_TRUE(a.quitte());
    EXPECT_EQ(q.questions, 1);
}

TEST_F(LancementInterface, UnreadableSettingsFallBackToAllFunctionsAndSaySo)
{
    struct cas {
        QStringList mots;
        bool acquises;
        QString question;
    };
    const QString eol = QStringLiteral("\n");
    const QString corps = QStringLiteral("Quorvane failed to import its server function settings at launch.") + eol
        + eol + QStringLiteral("Default settings have been applied to the server function for this session.") + eol
        + eol;
    const cas cas_repli[] = {
        {{"-o", "x"}, false,
         "titre Quorvane Server\nCommand line error|" + corps + "Command line parameters were ignored.|OK|"},
        {{"/tmp/fichier.txt"}, false,
         "titre Quorvane\nFile execution error|" + corps + "The file being launched has not been executed.|OK|"},
        // No command line of the operator's: a plain launch, or an instance relaunched to show a
        // report (its own "-@") that opens the interface on a later plain launch or on "Show the
        // Quorvane main window".
        {{}, false, "titre Quorvane Server\nSettings error|" + corps.chopped(2) + "|OK|"},
        {{"-@"}, false, "titre Quorvane Server\nSettings error|" + corps.chopped(2) + "|OK|"},
        {{"-o", "x"}, true, {}},
    };
    for (const cas& c : cas_repli) {
        interface.appels.clear();
        serveur::definit_serveur_t_parametres_lc(c.mots);
        app::application a(&interface, &livreur);
        a.preferences_serveur_acquises = c.acquises;
        a.definit_lancement_reel(app::lancement_sans_reglages);
        a.lancer_interface_operateur();
        ASSERT_FALSE(interface.appels.isEmpty());
        EXPECT_EQ(interface.appels[0], QStringLiteral("lancer 5 0 "));
        EXPECT_EQ(interface.appels.value(1), c.question) << c.mots.join(u' ').toStdString();
        EXPECT_EQ(a.lancement_reel(), app::lancement_toutes_fonctions);
        EXPECT_EQ(a.lancement_selon_preferences_operateur(), app::lancement_toutes_fonctions);
        serveur::serveur_arrete_scan(5000);
    }
}

// A plain launch whose origin settings are refused (no settings of the account's own) opens all
// functions and says in a window which file was refused, why, and how to mend it.
TEST_F(LancementInterface, PlainLaunchShowsTheRefusedOriginSettingsInAWindow)
{
    const QString origine = tmp.path() + "/s/.Quorvane_6_server.bin";
    {
        QFile f(origine);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(280, '\0'));
    }
    app::application a(&interface, &livreur);
    serveur::installe_hote(&a);
    a.Event_Open(QString(), QString());
    serveur::installe_hote(nullptr);
    serveur::serveur_mutex_session_permanente(serveur::session_liberer);
    ASSERT_EQ(interface.appels.size(), 2) << interface.appels.join(u'\n').toStdString();
    EXPECT_EQ(interface.appels[0], QStringLiteral("lancer 5 0 "));
    EXPECT_EQ(interface.appels[1],
              "titre Quorvane Server\nSettings error|Quorvane failed to import its server function settings at launch.\n\nDefault "
              "settings have been applied to the server function for this session.\n\nThe origin server settings file \""
                  + origine
                  + "\" was not used: its length, 280 bytes, is not a multiple of 8 of at least 288 bytes. Remove it to "
                    "mend it (the installation's settings are then used): rm "
                  + origine + "|OK|");
}

// An instance relaunched to show a report while the server settings could not be read opens all
// functions when the operator asks for the main window (from the report window, or by a state
// file handed over): the settings it saves then are read back by the next launch, launch mode
// all functions, so that command lines are served again.
TEST_F(LancementInterface, AllFunctionsAfterUnreadableSettingsSavesSettingsTheNextLaunchReads)
{
    const QString etat = tmp.path() + "/d/etat.quorvane";
    {
        QFile f(etat);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane/>");
    }
    struct cas {
        const char* nom;
        std::function<void(app::application&)> demande;
        QString fichier;
    };
    const cas table[] = {
        {.nom = "Show the Quorvane main window",
         .demande = [](app::application&) {
             serveur::ft_serv_erreur_affiche_bt_afficher(serveur::item_afficher::fenetre_principale);
         },
         .fichier = QString()},
        {.nom = "state file opened", .demande = [&](app::application& a) { a.Event_OpenDocument(etat); }, .fichier = etat},
    };
    const QString reglages = tmp.path() + "/a/Quorvane/Quorvane_6_0_server.prefs";
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        QFile::remove(reglages);
        interface.appels.clear();
        app::application a(&interface, &livreur);
        serveur::installe_hote(&a);
        a.preferences_serveur_acquises = false;
        a.definit_lancement_selon_preferences_operateur(app::lancement_sans_reglages);
        a.definit_lancement_reel(app::lancement_relance_rapport);
        a.definit_stade_lancement(serveur::stade_rapport);
        c.demande(a);
        EXPECT_EQ(interface.appels.value(0), QStringLiteral("lancer 5 0 ") + c.fichier);
        EXPECT_EQ(a.lancement_selon_preferences_operateur(), app::lancement_toutes_fonctions);
        QFile f(reglages);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray octets = f.readAll();
        ASSERT_EQ(octets.size(), 288);
        EXPECT_EQ(qFromBigEndian<qint64>(octets.constData()), app::lancement_toutes_fonctions);
        // The next launch reads them.
        a.definit_lancement_selon_preferences_operateur(app::lancement_sans_reglages);
        EXPECT_TRUE(serveur::serveur_import_export_preferences_serveur(preferences::sens_parametres::importe));
        EXPECT_EQ(a.lancement_selon_preferences_operateur(), app::lancement_toutes_fonctions);
        serveur::installe_hote(nullptr);
        serveur::serveur_arrete_scan(5000);
    }
}

TEST_F(LancementInterface, FailedServerSettingsWriteShowsTheTitledDialogWithItsKey)
{
    app::application a(&interface, &livreur);
    serveur::installe_hote(&a);
    a.definit_stade_lancement(serveur::stade_interface_prete);
    // A folder where the settings file goes: the write fails.
    QDir().mkpath(tmp.path() + "/a/Quorvane/Quorvane_6_0_server.prefs/occupe");
    EXPECT_FALSE(serveur::serveur_import_export_preferences_serveur(preferences::sens_parametres::exporte));
    serveur::installe_hote(nullptr);
    EXPECT_EQ(interface.appels,
              QStringList{"titre Quorvane Server|Quorvane could not save the changes of settings of its server "
                          "function!\n\nCause: is a directory.\n\nTo overcome this defect at best, close the instances of Quorvane that are "
                          "open on the computer, restart the computer then restart Quorvane.|OK|prefs_serveur"});
}

TEST_F(LancementInterface, ServerOnlyKeepsItsFileForTheServer)
{
    app::application a(&interface, &livreur);
    a.definit_lancement_reel(app::lancement_serveur_seul);
    interface.affichee = false;
    a.lancer_interface_operateur();
    EXPECT_EQ(interface.appels, QStringList{"lancer 2 0 "});
    EXPECT_EQ(a.stade_lancement(), app::stade_serveur_seul);
}

// A launch that can open windows and finds a session lock file it cannot use shows why in a
// window, fails, and neither opens an interface nor hands a plain launch over.
TEST_F(LancementInterface, UnusableSessionLockIsShownInAWindow)
{
    const QString verrou = tmp.path() + "/s/.org.quorvane.quorvane_6_0.tmp";
    ASSERT_TRUE(QDir().mkdir(verrou));
    app::application a(&interface, &livreur);
    serveur::installe_hote(&a);
    a.Event_Open(QString(), QString());
    serveur::installe_hote(nullptr);
    ASSERT_EQ(interface.appels.size(), 1) << interface.appels.join(u'\n').toStdString();
    EXPECT_TRUE(interface.appels[0].startsWith("message ")) << interface.appels[0].toStdString();
    EXPECT_TRUE(interface.appels[0].contains(verrou)) << interface.appels[0].toStdString();
    EXPECT_EQ(a.code_sortie(), 1);
    EXPECT_TRUE(QDir(tmp.path() + "/s/Quorvane_Server/Instructions").isEmpty());
}

// The report a run without readable server settings gives for its command line, kind letter first.
const QString rapport_reglages = QStringLiteral("LQuorvane failed to import its server function settings at launch.\n"
                                                "Command line parameters were ignored.");
const QString rapport_fichier = QStringLiteral("DThe file \"x.txt\" could not be interpreted.");

// Two runs that failed one after the other, before the instance started for them took their
// reports: the instance shows each report under its own kind (the window takes off the kind
// letter of each text it is given), none with the letter of another in its text.
TEST_F(LancementInterface, RelaunchedInstanceShowsEachSavedReportUnderItsOwnKind)
{
    for (const QString& r : {rapport_reglages, rapport_fichier}) {
        app::application echec(nullptr, &livreur);
        echec.lc_rapport_erreur = r;
        ASSERT_TRUE(echec.relancer_par_shell_prepare(preferences::sens_parametres::exporte));
    }
    app::application a(&interface, &livreur);
    serveur::installe_hote(&a);
    a.definit_arguments({QStringLiteral("-@")});
    a.Event_Open(QStringLiteral("\"/opt/quorvane\" -@"), QStringLiteral("/opt/quorvane"));
    serveur::installe_hote(nullptr);
    serveur::serveur_mutex_session_permanente(serveur::session_liberer);
    EXPECT_EQ(a.lancement_reel(), app::lancement_relance_rapport);
    EXPECT_EQ(a.stade_lancement(), serveur::stade_rapport);
    EXPECT_EQ(interface.simples, (QStringList{rapport_reglages, rapport_fichier}));
    EXPECT_FALSE(QFile::exists(tmp.path() + "/a/Quorvane/erreur.txt"));
}

// A later plain launch ("Mont") reaching an instance relaunched to show its report is the
// desktop's reopen: that instance opens the interface of the launch mode its server settings
// save.
TEST_F(LancementInterface, PlainLaunchReachingARelaunchedInstanceOpensTheSavedInterface)
{
    struct cas {
        const char* nom;
        int64_t mode_enregistre;
        QString lancement;
    } const table[] = {
        {"all functions saved", serveur::lancement_toutes_fonctions, "lancer 5 0 "},
        {"server only saved", serveur::lancement_serveur_seul, "lancer 2 0 "},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        serveur::hote reglages;
        reglages.definit_lancement_selon_preferences_operateur(c.mode_enregistre);
        serveur::installe_hote(&reglages);
        ASSERT_TRUE(serveur::serveur_import_export_preferences_serveur(preferences::sens_parametres::exporte));
        app::application echec(nullptr, &livreur);
        echec.lc_rapport_erreur = rapport_fichier;
        ASSERT_TRUE(echec.relancer_par_shell_prepare(preferences::sens_parametres::exporte));
        interface.appels.clear();
        interface.simples.clear();

        app::application a(&interface, &livreur);
        serveur::installe_hote(&a);
        a.definit_arguments({QStringLiteral("-@")});
        a.Event_Open(QStringLiteral("\"/opt/quorvane\" -@"), QStringLiteral("/opt/quorvane"));
        EXPECT_EQ(interface.simples, QStringList{rapport_fichier});
        EXPECT_TRUE(interface.appels.isEmpty());
        ASSERT_TRUE(serveur::serveur_fi_instruction_interne_cree(QStringLiteral("QuorvaneMont"), serveur::mode_fi_dossier::open));
        EXPECT_TRUE(essais::attend([&] {
            QCoreApplication::processEvents();
            return !interface.appels.isEmpty();
        }));
        serveur::serveur_arrete_scan(5000);
        serveur::installe_hote(nullptr);
        serveur::serveur_mutex_session_permanente(serveur::session_liberer);
        EXPECT_EQ(interface.appels, QStringList{c.lancement});
        EXPECT_EQ(a.lancement_reel(), c.mode_enregistre);
    }
}

// While another instance holds the permanent session, a report is handed to it, never dropped:
// the reports of an instance relaunched to show them (one instruction each), and the report of a
// command line ignored for want of server settings.
TEST_F(LancementInterface, ReportsGoToTheInstanceThatHoldsTheSession)
{
    struct cas {
        const char* nom;
        bool fenetres;
        QStringList arguments;
        QStringList rapports_enregistres;
        QStringList transmis;
    };
    const cas table[] = {
        {.nom = "relaunched to show two reports",
         .fenetres = true,
         .arguments = {"-@"},
         .rapports_enregistres = {rapport_reglages, rapport_fichier},
         .transmis = {rapport_reglages, rapport_fichier}},
        {.nom = "request without server settings",
         .fenetres = false,
         .arguments = {"-s", "U8", "10", "P0110", "590123412345"},
         .rapports_enregistres = {},
         .transmis = {rapport_reglages + "\n\n" + origine_manquante()}},
    };
    const QString instructions = tmp.path() + "/s/Quorvane_Server/Instructions";
    plateforme::verrou_nomme autre(tmp.path() + "/s/." + serveur::serveur_nom_mutex_session());
    ASSERT_TRUE(autre.essaie());
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        for (const QString& f : QDir(instructions).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(instructions + u'/' + f);
        for (const QString& r : c.rapports_enregistres) {
            app::application echec(nullptr, &livreur);
            echec.lc_rapport_erreur = r;
            ASSERT_TRUE(echec.relancer_par_shell_prepare(preferences::sens_parametres::exporte));
        }
        interface.simples.clear();
        app::application a(c.fenetres ? &interface : nullptr, &livreur);
        serveur::installe_hote(&a);
        a.definit_arguments(c.arguments);
        a.Event_Open(QStringLiteral("\"/opt/quorvane\" ") + c.arguments.join(u' '), QStringLiteral("/opt/quorvane"));
        serveur::installe_hote(nullptr);
        EXPECT_TRUE(interface.simples.isEmpty());
        QStringList transmis;
        for (const QString& f : QDir(instructions).entryList(QDir::Files | QDir::Hidden)) {
            QFile fichier(instructions + u'/' + f);
            ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
            transmis << QString::fromUtf8(fichier.readAll());
        }
        QStringList attendu;
        for (const QString& r : c.transmis)
            attendu << QStringLiteral("QuorvaneErre") + r;
        transmis.sort();
        attendu.sort();
        EXPECT_EQ(transmis, attendu);
        EXPECT_FALSE(QFile::exists(tmp.path() + "/a/Quorvane/erreur.txt"));
    }
}

// A permanent instance whose tree holds a folder of another account (one that account made in a
// folder all accounts write) says so in a window, names the folder, fails, opens no interface
// and releases the session: nothing of that tree is served.
TEST_F(LancementInterface, TreeOfAnotherAccountIsShownInAWindowAndNotServed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another account needs root";
    const QString resultats = tmp.path() + "/s/Quorvane_Server/Results";
    ASSERT_EQ(::chown(QFile::encodeName(resultats).constData(), 65534, 65534), 0);
    app::application a(&interface, &livreur);
    serveur::installe_hote(&a);
    a.Event_Open(QString(), QString());
    serveur::installe_hote(nullptr);
    ASSERT_EQ(interface.appels.size(), 1) << interface.appels.join(u'\n').toStdString();
    EXPECT_TRUE(interface.appels[0].startsWith("message ")) << interface.appels[0].toStdString();
    EXPECT_TRUE(interface.appels[0].contains(resultats + "\" belongs to another account"))
        << interface.appels[0].toStdString();
    EXPECT_EQ(a.code_sortie(), 1);
    EXPECT_FALSE(serveur::serveur_mutex_session_permanente(serveur::session_tenue_ailleurs));
}

// A plain launch beside a running instance whose request cannot be written (a full disk) says
// why in a window too, as a refused launch does, and fails.
TEST_F(LancementInterface, HandOverThatCannotBeWrittenIsShownInAWindow)
{
    plateforme::verrou_nomme autre(tmp.path() + "/s/.org.quorvane.quorvane_6_0.tmp");
    ASSERT_TRUE(autre.essaie());
    plateforme::fichiers::installe_panne_ecriture(
        [](const QString& c) { return c.contains(QStringLiteral("Quorvane_instruction_interne")) ? ENOSPC : 0; });
    app::application a(&interface, &livreur);
    serveur::installe_hote(&a);
    a.Event_Open(QString(), QString());
    serveur::installe_hote(nullptr);
    plateforme::fichiers::installe_panne_ecriture({});
    ASSERT_EQ(interface.appels.size(), 1) << interface.appels.join(u'\n').toStdString();
    EXPECT_EQ(interface.appels[0],
              "message The running server could not be asked to show its window (no space left on the disk).");
    EXPECT_EQ(a.code_sortie(), 1);
    EXPECT_TRUE(QDir(tmp.path() + "/s/Quorvane_Server/Instructions").isEmpty());
}

// A failed request whose record cannot be written (a full disk; report type 0) goes on to the
// instance that shows it marked as not recorded, with the cause: that instance shows it in its
// error list all the same, never only the older records. Handed to the running instance, or saved
// for a new one started with "-@".
TEST_F(LancementInterface, ReportThatCannotBeRecordedIsShownAsNotRecorded)
{
    // The server settings of an installation: all functions, report type 0, five records kept.
    {
        QByteArray octets(288, '\0');
        const qint64 valeurs[] = {1, serveur::rapport_montre_un_temps, 5, 0, 0};
        for (int i = 0; i < 5; ++i)
            qToBigEndian<qint64>(valeurs[i], octets.data() + 8 * i);
        QFile f(tmp.path() + "/s/.Quorvane_6_server.bin");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size());
    }
    const int64_t type = serveur::serveur_rapport_type;
    const QString instructions = tmp.path() + "/s/Quorvane_Server/Instructions";
    for (const bool session_tenue : {true, false}) {
        SCOPED_TRACE(session_tenue ? "handed to the running instance" : "saved for a new instance");
        serveur::serveur_prend_erreurs_non_enregistrees();
        std::optional<plateforme::verrou_nomme> autre;
        if (session_tenue) {
            autre.emplace(tmp.path() + "/s/." + serveur::serveur_nom_mutex_session());
            ASSERT_TRUE(autre->essaie());
        }
        // The failing run: its record cannot be appended to the deposit.
        plateforme::fichiers::installe_panne_ecriture(
            [](const QString& c) { return c.endsWith(QStringLiteral("_New_Errors.txt")) ? ENOSPC : 0; });
        {
            // The failed run closes its standard output, which is the test's own here.
            std::fflush(stdout);
            const int sortie = ::dup(STDOUT_FILENO);
            struct rend_sortie {
                int fd;
                ~rend_sortie()
                {
                    ::dup2(fd, STDOUT_FILENO);
                    ::close(fd);
                }
            } rend{sortie};
            app::application echec(nullptr, &livreur);
            serveur::installe_hote(&echec);
            echec.definit_affichage_disponible(true);
            echec.definit_arguments({QStringLiteral("-p"), tmp.path() + "/missing.txt"});
            echec.Event_Open(QStringLiteral("\"/opt/quorvane\" -p ") + tmp.path() + "/missing.txt", QStringLiteral("/opt/quorvane"));
            serveur::installe_hote(nullptr);
            EXPECT_EQ(echec.code_sortie(), 1);
        }
        // What the failing run kept in its memory ends with it.
        serveur::serveur_prend_erreurs_non_enregistrees();
        plateforme::fichiers::installe_panne_ecriture({});
        // The instance that shows it.
        interface.listes.clear();
        app::application a(&interface, &livreur);
        serveur::installe_hote(&a);
        if (session_tenue) {
            const QStringList f = QDir(instructions).entryList(QDir::Files);
            ASSERT_EQ(f.size(), 1);
            EXPECT_TRUE(serveur::serveur_traite_fi_tous(instructions + u'/' + f[0], serveur::origine_scan).isEmpty());
            autre.reset();
        } else {
            a.definit_arguments({QStringLiteral("-@")});
            a.Event_Open(QStringLiteral("\"/opt/quorvane\" -@"), QStringLiteral("/opt/quorvane"));
            serveur::serveur_arrete_scan(5000);
            serveur::serveur_mutex_session_permanente(serveur::session_liberer);
        }
        serveur::installe_hote(nullptr);
        EXPECT_EQ(interface.listes, QList<int64_t>{serveur::rapport_montre_un_temps});
        const serveur::erreurs_non_enregistrees n = serveur::serveur_prend_erreurs_non_enregistrees();
        ASSERT_EQ(n.enregistrements.size(), 1);
        EXPECT_TRUE(n.enregistrements[0].startsWith(u'@'));
        EXPECT_TRUE(n.enregistrements[0].contains("missing.txt")) << n.enregistrements[0].toStdString();
        EXPECT_EQ(n.cause, ENOSPC);
    }
    serveur::serveur_rapport_type = type;
}

// A report that cannot be handed to the running instance (its Instructions folder full) is shown
// by the instance started to show it, in its own window, with why; it stays until closed.
TEST_F(LancementInterface, ReportThatCannotBeHandedOverIsShownInAWindow)
{
    {
        app::application echec(nullptr, &livreur);
        echec.lc_rapport_erreur = rapport_fichier;
        ASSERT_TRUE(echec.relancer_par_shell_prepare(preferences::sens_parametres::exporte));
    }
    plateforme::verrou_nomme autre(tmp.path() + "/s/." + serveur::serveur_nom_mutex_session());
    ASSERT_TRUE(autre.essaie());
    plateforme::fichiers::installe_panne_ecriture(
        [](const QString& c) { return c.contains(QStringLiteral("Quorvane_instruction_interne")) ? ENOSPC : 0; });
    app::application a(&interface, &livreur);
    serveur::installe_hote(&a);
    a.definit_arguments({QStringLiteral("-@")});
    a.Event_Open(QStringLiteral("\"/opt/quorvane\" -@"), QStringLiteral("/opt/quorvane"));
    serveur::installe_hote(nullptr);
    plateforme::fichiers::installe_panne_ecriture({});
    ASSERT_EQ(interface.simples.size(), 1) << interface.appels.join(u'\n').toStdString();
    EXPECT_EQ(interface.simples[0], rapport_fichier + "\n\n(This report could not be handed to the running server: "
                                                      "no space left on the disk.)");
    EXPECT_EQ(a.lancement_reel(), app::lancement_relance_rapport);
    EXPECT_EQ(a.stade_lancement(), serveur::stade_rapport);
    EXPECT_FALSE(a.quitte());
}

// A relaunch report file that cannot be read (a FIFO, a link, a file past the bound) is never
// waited on nor followed; the new instance says that a report was there and why it could not be
// read, and leaves the file.
TEST_F(LancementInterface, RelaunchReportThatCannotBeReadIsTold)
{
    const QString fichier = tmp.path() + "/a/Quorvane/erreur.txt";
    QDir().mkpath(tmp.path() + "/a/Quorvane");
    struct cas {
        const char* nom;
        std::function<bool()> prepare;
        const char* pourquoi;
    };
    std::optional<essais::tube_nomme> tube;
    const cas table[] = {
        {"a FIFO", [&] { tube.emplace(fichier); return tube->valide(); }, "it is not a regular file"},
        {"a link", [&] { return QFile::link(tmp.path() + "/ailleurs.txt", fichier); }, "it is a symbolic link"},
        {"past the bound",
         [&] {
             QFile f(fichier);
             return f.open(QIODevice::WriteOnly) && f.resize(20 * 1024 * 1024);
         },
         "it is larger than 16 MiB"},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(c.prepare());
        interface.simples.clear();
        app::application a(&interface, &livreur);
        serveur::installe_hote(&a);
        a.definit_arguments({QStringLiteral("-@")});
        a.Event_Open(QStringLiteral("\"/opt/quorvane\" -@"), QStringLiteral("/opt/quorvane"));
        serveur::serveur_arrete_scan(5000);
        serveur::installe_hote(nullptr);
        serveur::serveur_mutex_session_permanente(serveur::session_liberer);
        EXPECT_EQ(a.lancement_reel(), app::lancement_relance_rapport);
        ASSERT_EQ(interface.simples.size(), 1);
        EXPECT_TRUE(interface.simples[0].startsWith("LA report of a failed run was waiting in \"" + fichier
                                                    + "\", but it could not be read: "))
            << interface.simples[0].toStdString();
        EXPECT_TRUE(interface.simples[0].contains(QLatin1String(c.pourquoi))) << interface.simples[0].toStdString();
        EXPECT_TRUE(QFileInfo(fichier).isSymLink() || QFileInfo::exists(fichier)) << "the file was not left";
        tube.reset();
        QFile::remove(fichier);
    }
}

} // namespace

// Opening the interface of the launch mode: which interface opens, the fall-back to all
// functions with the server settings' defaults, and its dialog.
#include "quorvane/app/application.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/platform/verrou_nomme.h"
#include "quorvane/server/hote.h"
#include "quorvane/server/serveur.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Records what the application asks of the windows.
struct interface_essai : app::interface_operateur {
    QStringList appels;
    bool affichee = true;
    bool montre_echo(const QString&, const QStringList&) override { return false; }
    void lancer(int64_t l, int64_t e, const QString& f) override
    {
        appels << QStringLiteral("lancer %1 %2 %3").arg(l).arg(e).arg(f);
    }
    bool fenetre_affichee() const override { return affichee; }
    void reactive_toutes_fenetres() override {}
    void montre_w_main() override {}
    void montre_w_serveur_seul() override {}
    void montre_erreurs_liste(int64_t) override {}
    // The texts handed to the simple error window, kind letter first.
    QStringList simples;
    void montre_erreur_simple(const QString& m) override { simples << m; }
    void message(const QString& t) override { appels << QStringLiteral("message ") + t; }
    bool proposition_ok_annuler(const QString&) override { return false; }
    serveur::bouton_question proposition_boutons(const QString& m, const QString& b1, const QString& b2) override
    {
        appels << QStringLiteral("question ") + m + u'|' + b1 + u'|' + b2;
        return serveur::bouton_question::premier;
    }
    QString proposition_multi_boutons_titre(const QString& t, const QString& m, const QString& b1,
                                            const QString& cle) override
    {
        appels << QStringLiteral("titre ") + t + u'|' + m + u'|' + b1 + u'|' + cle;
        return b1;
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
        serveur::serveur_verifie_cree_dossiers();
    }
    void TearDown() override
    {
        serveur::serveur_arrete_scan(5000);
        serveur::definit_serveur_t_parametres_lc({});
        for (const char* v : {"QUORVANE_APPDATA_DIR", "QUORVANE_DOCUMENTS_DIR", "QUORVANE_SHARED_DIR"})
            ::unsetenv(v);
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
        {{}, false, {}},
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
         .transmis = {rapport_reglages}},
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

} // namespace

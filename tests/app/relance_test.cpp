#include "quorvane/app/application.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/server/serveur.h"
#include "quorvane/tests/support/tube_nomme.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace app;

namespace {
struct livraison_nulle : livraison {
    bool sortie_standard(const QByteArray&) override { return true; }
    bool presse_papiers(const QString&) override { return true; }
    bool fichier_resultat(int64_t, const QString&, plateforme::codage_texte) override { return true; }
};

class Relaunch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        qputenv("QUORVANE_APPDATA_DIR", dossier.path().toUtf8());
        QDir(dossier.path()).mkpath(QStringLiteral("Quorvane"));
    }
    void TearDown() override { qunsetenv("QUORVANE_APPDATA_DIR"); }
    QString fichier() const { return dossier.path() + QStringLiteral("/Quorvane/erreur.txt"); }
    QTemporaryDir dossier;
    livraison_nulle l;
};
} // namespace

TEST_F(Relaunch, ReportHandedOverWholeAndFileRemoved)
{
    application depart(nullptr, &l);
    depart.lc_rapport_erreur = QStringLiteral("@line one\r\nline two\rthree\n");
    ASSERT_TRUE(depart.relancer_par_shell_prepare(preferences::sens_parametres::exporte));

    application relance(nullptr, &l);
    ASSERT_TRUE(relance.relancer_par_shell_prepare(preferences::sens_parametres::importe));
    EXPECT_EQ(relance.lc_rapport_erreur, depart.lc_rapport_erreur);
    EXPECT_FALSE(QFile::exists(fichier()));
}

TEST_F(Relaunch, MissingOrEmptyFileGivesNoReport)
{
    application a(nullptr, &l);
    a.lc_rapport_erreur = QStringLiteral("previous");
    EXPECT_FALSE(a.relancer_par_shell_prepare(preferences::sens_parametres::importe));
    EXPECT_EQ(a.lc_rapport_erreur, "previous");

    QFile f(fichier());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(a.relancer_par_shell_prepare(preferences::sens_parametres::importe));
    EXPECT_FALSE(QFile::exists(fichier()));
}

TEST_F(Relaunch, TwoFailingRunsKeepBothReports)
{
    application premier(nullptr, &l), second(nullptr, &l);
    premier.lc_rapport_erreur = QStringLiteral("first report");
    second.lc_rapport_erreur = QStringLiteral("second report");
    ASSERT_TRUE(premier.relancer_par_shell_prepare(preferences::sens_parametres::exporte));
    ASSERT_TRUE(second.relancer_par_shell_prepare(preferences::sens_parametres::exporte));

    application relance(nullptr, &l);
    ASSERT_TRUE(relance.relancer_par_shell_prepare(preferences::sens_parametres::importe));
    EXPECT_TRUE(relance.lc_rapport_erreur.contains(QStringLiteral("first report")));
    EXPECT_TRUE(relance.lc_rapport_erreur.contains(QStringLiteral("second report")));
}

TEST_F(Relaunch, SwitchesSetTheLaunchMode)
{
    struct Cas { const char* mot; int64_t mode; };
    const Cas cas[] = {{"-o", 2}, {"-W", 3}, {"-a", 5}, {"-r", 3}, {"-@", 9}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.mot);
        application a(nullptr, &l);
        a.definit_lancement_reel(serveur::lancement_parametres);
        a.definit_lancement_selon_preferences_operateur(3);
        serveur::definit_serveur_t_parametres_lc({QString::fromLatin1(c.mot)});
        a.lc_execute_un_parametre();
        EXPECT_EQ(a.lancement_reel(), c.mode);
        EXPECT_TRUE(a.lc_rapport_erreur.isEmpty());
    }
    application a(nullptr, &l);
    a.definit_lancement_reel(serveur::lancement_parametres);
    serveur::definit_serveur_t_parametres_lc({QStringLiteral("-f")});
    a.lc_execute_un_parametre();
    EXPECT_EQ(a.lancement_reel(), 1);
    EXPECT_EQ(a.lc_rapport_erreur,
              "The following command line parameter was found:\n -f\nbut it  could not be interpreted!");
}

TEST_F(Relaunch, FullDiskKeepsTheWaitingReportAndStartsNothing)
{
    application premier(nullptr, &l), second(nullptr, &l);
    premier.lc_rapport_erreur = QStringLiteral("first report");
    second.lc_rapport_erreur = QStringLiteral("second report");
    ASSERT_TRUE(premier.relancer_par_shell_prepare(preferences::sens_parametres::exporte));
    const QByteArray avant = [&] {
        QFile f(fichier());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    plateforme::fichiers::installe_panne_ecriture(
        [](const QString& c) { return c.endsWith(QStringLiteral("/erreur.txt")) ? ENOSPC : 0; });
    EXPECT_FALSE(second.relancer_par_shell_prepare(preferences::sens_parametres::exporte));
    plateforme::fichiers::installe_panne_ecriture({});
    QFile f(fichier());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), avant);
    EXPECT_EQ(QDir(dossier.path() + QStringLiteral("/Quorvane")).entryList(QDir::Files | QDir::Hidden).filter(
                  QStringLiteral("qvtmp")),
              QStringList());
}

namespace {

// What a call writes on standard error.
QByteArray erreur_standard(const std::function<void()>& appel)
{
    QTemporaryFile f;
    if (!f.open())
        return {};
    std::fflush(stderr);
    const int ancien = ::dup(STDERR_FILENO);
    ::dup2(f.handle(), STDERR_FILENO);
    appel();
    std::fflush(stderr);
    ::dup2(ancien, STDERR_FILENO);
    ::close(ancien);
    f.seek(0);
    return f.readAll();
}

} // namespace

// Without any window the server says on standard error where its new errors are recorded; a
// record that could not be written is said to be lost, with its cause, and given there whole.
TEST_F(Relaunch, StandardErrorTellsTheTruthAboutRecords)
{
    application a(nullptr, &l);
    serveur::installe_hote(&a);
    serveur::serveur_prend_erreurs_non_enregistrees();
    const int64_t rapport = serveur::serveur_rapport_type;
    serveur::serveur_rapport_type = 0;
    const QString depot = dossier.path() + QStringLiteral("/Quorvane/Quorvane_Server_New_Errors.txt");

    serveur::serveur_erreur_contextualise_enregistre_si_necessaire(QStringLiteral("kept"));
    EXPECT_EQ(erreur_standard([&] { a.montre_erreurs_liste(0); }),
              "Quorvane server: new errors are recorded in " + QFile::encodeName(depot) + "\n");

    plateforme::fichiers::installe_panne_ecriture(
        [](const QString& c) { return c.endsWith(QStringLiteral("_New_Errors.txt")) ? ENOSPC : 0; });
    const QString perdu = serveur::serveur_erreur_contextualise_enregistre_si_necessaire(QStringLiteral("lost"));
    plateforme::fichiers::installe_panne_ecriture({});
    EXPECT_EQ(erreur_standard([&] { a.montre_erreurs_liste(0); }),
              "Quorvane server: these errors could not be recorded in " + QFile::encodeName(depot)
                  + " (no space left on the disk):\n" + perdu.toUtf8() + "\n");
    // Said once: the next notice is about the records that follow.
    EXPECT_TRUE(erreur_standard([&] { a.montre_erreurs_liste(0); }).startsWith("Quorvane server: new errors are recorded"));

    serveur::serveur_rapport_type = rapport;
    serveur::installe_hote(nullptr);
}

// The relaunch report is read within its bound and never waited on: a file past the bound, or a
// FIFO in its place, is no report (the new instance quits), and the report in hand stays.
TEST_F(Relaunch, ReportFileIsReadWithinItsBoundAndNeverWaitedOn)
{
    application a(nullptr, &l);
    a.lc_rapport_erreur = QStringLiteral("previous");
    {
        QFile f(fichier());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(16 * 1024 * 1024 + 1));
    }
    EXPECT_FALSE(a.relancer_par_shell_prepare(preferences::sens_parametres::importe));
    EXPECT_EQ(a.lc_rapport_erreur, "previous");
    ASSERT_TRUE(QFile::remove(fichier()));

    const essais::tube_nomme tube(fichier());
    ASSERT_TRUE(tube.valide());
    EXPECT_FALSE(a.relancer_par_shell_prepare(preferences::sens_parametres::importe));
    EXPECT_EQ(a.lc_rapport_erreur, "previous");
}

// A report handed over on standard input (one that could not be saved) is taken as the new
// instance's report, after a saved one when there is one, each apart.
TEST_F(Relaunch, ReportHandedOverDirectlyIsTakenWithTheSavedOne)
{
    {
        // A new instance keeps the relaunch lock while it runs.
        application seul(nullptr, &l);
        seul.definit_rapport_transmis(QStringLiteral("handed"));
        ASSERT_TRUE(seul.relancer_par_shell_prepare(preferences::sens_parametres::importe));
        EXPECT_EQ(seul.lc_rapport_erreur, "handed");
    }

    application depart(nullptr, &l);
    depart.lc_rapport_erreur = QStringLiteral("saved");
    ASSERT_TRUE(depart.relancer_par_shell_prepare(preferences::sens_parametres::exporte));
    application les_deux(nullptr, &l);
    les_deux.definit_rapport_transmis(QStringLiteral("handed"));
    ASSERT_TRUE(les_deux.relancer_par_shell_prepare(preferences::sens_parametres::importe));
    // Each stays a report of its own (the reports of a text are apart at a NUL), so that each is
    // shown under its own title.
    EXPECT_EQ(les_deux.lc_rapport_erreur, QStringLiteral("saved") + QChar(u'\0') + QStringLiteral("handed"));
    EXPECT_FALSE(QFile::exists(fichier()));
}

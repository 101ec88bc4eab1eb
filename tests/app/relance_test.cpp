#include "quorvane/app/application.h"
#include "quorvane/server/serveur.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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
    ASSERT_TRUE(depart.relancer_par_shell_prepare(QStringLiteral("export")));

    application relance(nullptr, &l);
    ASSERT_TRUE(relance.relancer_par_shell_prepare(QStringLiteral("import")));
    EXPECT_EQ(relance.lc_rapport_erreur, depart.lc_rapport_erreur);
    EXPECT_FALSE(QFile::exists(fichier()));
}

TEST_F(Relaunch, MissingOrEmptyFileGivesNoReport)
{
    application a(nullptr, &l);
    a.lc_rapport_erreur = QStringLiteral("previous");
    EXPECT_FALSE(a.relancer_par_shell_prepare(QStringLiteral("import")));
    EXPECT_EQ(a.lc_rapport_erreur, "previous");

    QFile f(fichier());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(a.relancer_par_shell_prepare(QStringLiteral("import")));
    EXPECT_FALSE(QFile::exists(fichier()));
}

TEST_F(Relaunch, TwoFailingRunsKeepBothReports)
{
    application premier(nullptr, &l), second(nullptr, &l);
    premier.lc_rapport_erreur = QStringLiteral("first report");
    second.lc_rapport_erreur = QStringLiteral("second report");
    ASSERT_TRUE(premier.relancer_par_shell_prepare(QStringLiteral("export")));
    ASSERT_TRUE(second.relancer_par_shell_prepare(QStringLiteral("export")));

    application relance(nullptr, &l);
    ASSERT_TRUE(relance.relancer_par_shell_prepare(QStringLiteral("import")));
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

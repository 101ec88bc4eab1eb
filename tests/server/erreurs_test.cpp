// Error records: the simple texts, the dated record, the deposit file and its mutex.
#include "support.h"

#include "quorvane/platform/verrou_nomme.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>

using namespace serveur;

namespace {

class ErrorRecords : public test_serveur::ServeurTest {
protected:
    QString depot() const { return reglages() + "/Quorvane_Server_New_Errors.txt"; }
};

QString entete(const QDateTime& d, const char* origine)
{
    static const char* const mois[] = {"January", "February", "March", "April", "May", "June", "July",
                                       "August", "September", "October", "November", "December"};
    const QDate j = d.date();
    const QTime t = d.time();
    return QStringLiteral("@%1 %2%3, %4 - %5h %6mn %7s - %8")
        .arg(QLatin1String(mois[j.month() - 1])).arg(j.day()).arg(j.day() == 1 ? "st" : "").arg(j.year())
        .arg(t.hour()).arg(t.minute()).arg(t.second()).arg(QLatin1String(origine));
}

// The record made now, checked against the clock read before and after.
void verifie_enregistrement(const QString& r, const QDateTime& avant, const QDateTime& apres, const char* origine,
                            const QString& suite)
{
    EXPECT_TRUE(r == entete(avant, origine) + suite || r == entete(apres, origine) + suite) << r.toStdString();
}

} // namespace

TEST_F(ErrorRecords, SimpleMessagesWithoutRecord)
{
    struct cas { int64_t rapport; int64_t lancement; const char* attendu; };
    const cas table[] = {{3, 2, "Sboom"}, {3, 1, "Lboom"}, {0, 7, "Dboom"}, {3, 7, "Dboom"}, {3, 5, "Sboom"}};
    for (const auto& c : table) {
        SCOPED_TRACE(c.attendu);
        serveur_rapport_type = c.rapport;
        espion.definit_lancement_reel(c.lancement);
        EXPECT_EQ(serveur_erreur_contextualise_enregistre_si_necessaire("boom"), QString::fromLatin1(c.attendu));
    }
    EXPECT_FALSE(existe(depot()));
}

TEST_F(ErrorRecords, RecordDatedAndDeposited)
{
    espion.definit_lancement_reel(lancement_parametres);
    serveur_rapport_type = 1;
    QDateTime avant = QDateTime::currentDateTime();
    const QString r = serveur_erreur_contextualise_enregistre_si_necessaire("ligne 1\nligne 2");
    QDateTime apres = QDateTime::currentDateTime();
    verifie_enregistrement(r, avant, apres, "Command line 6.0 server", "\nligne 1\nligne 2");
    EXPECT_EQ(lit(depot()), (r + "\n").toUtf8());

    // Report type 2: recorded, nothing shown. The deposit grows by one record.
    espion.definit_lancement_reel(lancement_serveur_seul);
    serveur_rapport_type = 2;
    avant = QDateTime::currentDateTime();
    EXPECT_EQ(serveur_erreur_contextualise_enregistre_si_necessaire("deux"), QString());
    apres = QDateTime::currentDateTime();
    const QString second = QString::fromUtf8(lit(depot())).mid(r.size() + 1);
    verifie_enregistrement(second.chopped(1), avant, apres, "Folder scan 6.0 server", "\ndeux");
}

TEST_F(ErrorRecords, BlockingWithPotentialReasons)
{
    serveur_rapport_type = 3;
    serveur_en_erreur_bloquante = true;
    struct cas { const char* dossier; const char* sous; const char* fin; };
    const cas table[] = {
        {"", "sous raison", "\nmsg\nPotential reasons:\nsous raison"},
        {"raison principale", "", "\nmsg\nPotential reasons:\nraison principale"},
        {"raison principale", "sous raison", "\nmsg\nPotential reasons:\nraison principale\nsous raison"},
        {"", "", "\nmsg"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.fin);
        serveur_erreur_dossier.definit(c.dossier);
        serveur_erreur_sous_dossier.definit(c.sous);
        const QString r = serveur_erreur_contextualise_enregistre_si_necessaire("msg");
        EXPECT_TRUE(r.startsWith(u'@'));
        EXPECT_TRUE(r.endsWith(QLatin1String(c.fin))) << r.toStdString();
        EXPECT_TRUE(serveur_erreur_dossier.vierge());
        EXPECT_TRUE(serveur_erreur_sous_dossier.vierge());
    }
    // A simple message leaves the reasons pending for the next record.
    serveur_en_erreur_bloquante = false;
    serveur_erreur_sous_dossier.definit("en attente");
    EXPECT_EQ(serveur_erreur_contextualise_enregistre_si_necessaire("x"), "Sx");
    EXPECT_EQ(serveur_erreur_sous_dossier.valeur(), "en attente");
}

TEST_F(ErrorRecords, ALineStartingWithAtForgesNoHeader)
{
    const QString r = serveur_erreur_contextualise_enregistre_si_necessaire("a\n@faux enregistrement\r@autre");
    EXPECT_EQ(r.count(QRegularExpression("(^|[\\r\\n])@")), 1);
    EXPECT_TRUE(r.endsWith("\na\n @faux enregistrement\r @autre"));
}

TEST_F(ErrorRecords, DepositMutexBusy)
{
    QDir().mkpath(reglages());
    plateforme::verrou_nomme autre(chemin_mutex_reglages(serveur_nom_mutex_depot_erreur));
    ASSERT_TRUE(autre.essaie());
    mutex_multi_try m(serveur_nom_mutex_depot_erreur);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(m.TryEnterProgressif(1));
    EXPECT_FALSE(m.TryEnterProgressif(10));
    EXPECT_GE(t.elapsed(), 1 + 55);
    EXPECT_FALSE(m.TryEnterProgressif(3));
    autre.libere();
    EXPECT_TRUE(m.TryEnterProgressif(1));
    // Held by this object now: another one cannot take it, even in this process.
    mutex_multi_try n(serveur_nom_mutex_depot_erreur);
    EXPECT_FALSE(n.TryEnterProgressif(1));
    m.Leave();
    EXPECT_TRUE(n.TryEnterProgressif(1));
    n.Leave();
}

TEST_F(ErrorRecords, ConcurrentDepositsLoseNothing)
{
    serveur_rapport_type = 0;
    std::vector<std::thread> fils;
    for (int i = 0; i < 4; ++i)
        fils.emplace_back([i] {
            for (int j = 0; j < 25; ++j)
                serveur_erreur_contextualise_enregistre_si_necessaire(QStringLiteral("erreur %1-%2").arg(i).arg(j));
        });
    for (auto& f : fils)
        f.join();
    const QStringList lignes = QString::fromUtf8(lit(depot())).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lignes.size(), 200);
    EXPECT_EQ(lignes.filter(QRegularExpression("^@")).size(), 100);
    EXPECT_EQ(lignes.filter(QRegularExpression("^erreur \\d-\\d+$")).size(), 100);
}

TEST_F(ErrorRecords, DepositHeldTooLongKeepsTheRecord)
{
    // Another instance keeps the deposit mutex past every try: the record still lands, whole.
    QDir().mkpath(reglages());
    plateforme::verrou_nomme autre(chemin_mutex_reglages(serveur_nom_mutex_depot_erreur));
    ASSERT_TRUE(autre.essaie());
    serveur_rapport_type = 0;
    const QString r = serveur_erreur_contextualise_enregistre_si_necessaire("perdu ?");
    EXPECT_EQ(lit(depot()), (r + "\n").toUtf8());
    EXPECT_TRUE(autre.tenu());
}

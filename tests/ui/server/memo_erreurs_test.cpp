// The error memo: transfer of the deposit, clearing, purge, with other instances appending to
// the deposit from real processes.
#include "support.h"

#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/platform/verrou_nomme.h"
#include "quorvane/tests/support/attente.h"
#include "quorvane/tests/support/disque_plein.h"
#include "quorvane/ui/server/memo_erreurs.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>
#include <cerrno>
#include <sys/stat.h>

using ui_serveur::ligne_erreur;
using ui_serveur::memo_erreurs;

namespace {

class Memo : public test_ui_serveur::DossiersTest {
protected:
    // Another instance of the program appending n records tagged `tag` to the deposit; with a
    // folder, it stops halfway until "suite" is there.
    QProcess* deposant(int n, const QString& tag, const QString& rendez_vous = {})
    {
        auto* p = new QProcess;
        enfants.emplace_back(p);
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments(QStringList{QStringLiteral("--deposant"), QString::number(n), tag}
                        + (rendez_vous.isEmpty() ? QStringList() : QStringList{rendez_vous}));
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start();
        EXPECT_TRUE(p->waitForStarted(30000));
        return p;
    }
    static void termine(QProcess* p)
    {
        if (p->state() != QProcess::NotRunning) {
            ASSERT_TRUE(p->waitForFinished(120000));
        }
        ASSERT_EQ(p->exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(p->exitCode(), 0);
    }
    // The message lines of the records of a memo, in order ("<tag> record <k>").
    QStringList messages_du_memo() const
    {
        QStringList r;
        for (const QString& l : QString::fromUtf8(lit(memo())).split(u'\n'))
            if (l.contains(QLatin1String(" record ")))
                r << l;
        return r;
    }
    std::vector<std::unique_ptr<QProcess>> enfants;
};

// A width of 7 pixels a character, 8 in bold, so the column arithmetic shows.
double mesure(const QString& t, bool gras) { return t.size() * (gras ? 8.0 : 7.0); }

} // namespace

TEST_F(Memo, TransferMovesEveryDepositLineIntoMemoAndList)
{
    // Mixed line ends, a line before any header, an empty line, a bare "@".
    ecrit(depot(), "orphan\r\n@head one\nmessage 1\r\rplain\n@\n@head two is longer than the others\nx");
    // Three times wider than `mesure`, so that the widest line needs more than the first 600.
    memo_erreurs m([](const QString& t, bool gras) { return 3 * mesure(t, gras); });
    ASSERT_TRUE(m.lb_erreurs_maj_demande());

    const QList<ligne_erreur> attendu = {
        {"orphan", false, 0}, {"head one", true, 1}, {"message 1", false, 0}, {"", false, 0},
        {"plain", false, 0}, {"", true, 2}, {"head two is longer than the others", true, 3}, {"x", false, 0}};
    EXPECT_EQ(m.lignes(), attendu);
    EXPECT_EQ(m.nb_erreurs(), 3);
    EXPECT_EQ(lit(memo()), "orphan\n@head one\nmessage 1\n\nplain\n@\n@head two is longer than the others\nx\n");
    EXPECT_FALSE(existe(depot()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(memo()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The widest line, its "@" measured, in bold: 3 * 35 * 8 + 20.
    EXPECT_EQ(m.largeur_colonne(), 860);
    EXPECT_EQ(m.ligne_a_montrer(), 7);
}

TEST_F(Memo, MemoIsLoadedOnceThenOnlyNewRecordsArrive)
{
    ecrit(memo(), "@old one\nold text\n@old two\n");
    ecrit(depot(), "@new one\nnew text\n");
    memo_erreurs m;
    ASSERT_TRUE(m.lb_erreurs_maj_demande());
    ASSERT_EQ(m.lignes().size(), 5);
    EXPECT_EQ(m.lignes()[2], (ligne_erreur{"old two", true, 2}));
    EXPECT_EQ(m.lignes()[3], (ligne_erreur{"new one", true, 3}));
    EXPECT_TRUE(m.listbox_initialisee());
    // The column never narrows, and without a measure it stays.
    EXPECT_EQ(m.largeur_colonne(), 600);

    ecrit(depot(), "@new two\n");
    ASSERT_TRUE(m.lb_erreurs_maj_demande());
    EXPECT_EQ(m.lignes().size(), 6);
    EXPECT_EQ(m.nb_erreurs(), 4);
    EXPECT_EQ(lit(memo()), "@old one\nold text\n@old two\n@new one\nnew text\n@new two\n");

    // No deposit: nothing moves and the memo is not touched.
    ASSERT_TRUE(m.lb_erreurs_maj_demande());
    EXPECT_EQ(m.lignes().size(), 6);
    EXPECT_EQ(m.ligne_a_montrer(), -1);
}

TEST_F(Memo, EmptyDepositIsDeletedAndCreatesTheMemo)
{
    ecrit(depot(), "");
    memo_erreurs m;
    ASSERT_TRUE(m.lb_erreurs_maj_demande());
    EXPECT_TRUE(m.lignes().isEmpty());
    EXPECT_FALSE(existe(depot()));
    EXPECT_EQ(lit(memo()), QByteArray());
}

TEST_F(Memo, BusyMutexSkipsTheTickAndKeepsTheDeposit)
{
    ecrit(depot(), "@waiting\n");
    serveur::mutex_multi_try autre(serveur::serveur_nom_mutex_depot_erreur);
    ASSERT_TRUE(autre.TryEnterProgressif(1));
    memo_erreurs m;
    EXPECT_FALSE(m.lb_erreurs_maj_demande());
    EXPECT_TRUE(m.lignes().isEmpty());
    EXPECT_FALSE(m.listbox_initialisee());
    EXPECT_EQ(lit(depot()), "@waiting\n");
    autre.Leave();
    EXPECT_TRUE(m.lb_erreurs_maj_demande());
    EXPECT_EQ(m.lignes().size(), 1);
}

TEST_F(Memo, FailedTransferLosesNothingAndCopiesNothingTwice)
{
    ecrit(memo(), "@kept\n");
    ecrit(depot(), "@pending\nline\n");
    memo_erreurs m;
    ASSERT_TRUE(m.lb_erreurs_maj_demande());
    ASSERT_EQ(m.lignes().size(), 3);

    // The memo cannot be opened for appending: the deposit stays, the list does not grow.
    ecrit(depot(), "@second\n");
    ASSERT_TRUE(QFile::remove(memo()));
    ASSERT_TRUE(QDir().mkdir(memo()));
    ASSERT_TRUE(m.lb_erreurs_maj_demande());
    EXPECT_EQ(m.lignes().size(), 3);
    EXPECT_EQ(lit(depot()), "@second\n");

    // Once the memo is usable again the record arrives once.
    ASSERT_TRUE(QDir().rmdir(memo()));
    ASSERT_TRUE(m.lb_erreurs_maj_demande());
    EXPECT_EQ(m.lignes().size(), 4);
    EXPECT_EQ(lit(memo()), "@second\n");
    EXPECT_FALSE(existe(depot()));
}

TEST_F(Memo, ClearingEmptiesListDeletesMemoAndKeepsTheDeposit)
{
    ecrit(depot(), "@one\n@two\n");
    memo_erreurs m(mesure);
    ASSERT_TRUE(m.lb_erreurs_maj_demande());
    EXPECT_TRUE(m.supprime_erreurs());
    EXPECT_TRUE(m.lignes().isEmpty());
    EXPECT_EQ(m.nb_erreurs(), 0);
    EXPECT_EQ(m.largeur_colonne(), 0);
    EXPECT_FALSE(existe(memo()));

    // Records waiting in the deposit arrive at the next refresh, numbered from 1; the first text
    // sets the emptied column width, even a narrow one.
    ecrit(depot(), "@three\n");
    ASSERT_TRUE(m.lb_erreurs_maj_demande());
    EXPECT_EQ(m.lignes(), (QList<ligne_erreur>{{"three", true, 1}}));
    EXPECT_EQ(m.largeur_colonne(), 68);
}

TEST_F(Memo, ClearingWithTheMutexHeldElsewhereSaysTheMemoStayed)
{
    ecrit(memo(), "@old\n");
    memo_erreurs m;
    ASSERT_TRUE(m.lb_erreurs_maj_demande());
    serveur::mutex_multi_try autre(serveur::serveur_nom_mutex_depot_erreur);
    ASSERT_TRUE(autre.TryEnterProgressif(1));
    EXPECT_FALSE(m.supprime_erreurs());
    autre.Leave();
    EXPECT_TRUE(m.lignes().isEmpty());
    EXPECT_EQ(lit(memo()), "@old\n");
}

TEST_F(Memo, PurgeKeepsTheLastRecordsOfTheMemo)
{
    QByteArray huit = "orphan before any record\n";
    for (int i = 1; i <= 8; ++i)
        huit += "@r" + QByteArray::number(i) + "\nline " + QByteArray::number(i) + "\n";
    QByteArray quatre_a_huit;
    for (int i = 4; i <= 8; ++i)
        quatre_a_huit += "@r" + QByteArray::number(i) + "\nline " + QByteArray::number(i) + "\n";

    struct cas {
        const char* nom;
        int64_t gardes;
        QByteArray memo_avant;
        serveur::issue_purge issue;
        QByteArray memo_apres;
    };
    const cas table[] = {
        {"five of eight", 5, huit, serveur::issue_purge::faite, quatre_a_huit},
        {"none kept", 0, huit, serveur::issue_purge::faite, "<absent>"},
        {"as many as there are", 8, huit, serveur::issue_purge::rien_a_faire, huit},
        {"more than there are", 99, huit, serveur::issue_purge::rien_a_faire, huit},
        {"no record at all", 0, "orphan\n", serveur::issue_purge::rien_a_faire, "orphan\n"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        ecrit(memo(), c.memo_avant);
        serveur::serveur_nb_erreurs_gardees = c.gardes;
        EXPECT_EQ(serveur::serveur_purge_memo_erreurs(), c.issue);
        EXPECT_EQ(lit(memo()), c.memo_apres);
    }
}

TEST_F(Memo, PurgeCountsRecordsThatNeverReachedTheList)
{
    // This window loaded three records; another instance then moved four more into the memo.
    ecrit(memo(), "@a1\n@a2\n@a3\n");
    memo_erreurs m;
    ASSERT_TRUE(m.lb_erreurs_maj_demande());
    QProcess* p = deposant(4, QStringLiteral("child"));
    termine(p);
    QProcess autre;
    autre.setProgram(QCoreApplication::applicationFilePath());
    autre.setArguments({QStringLiteral("--transfere")});
    autre.start();
    ASSERT_TRUE(autre.waitForFinished(120000));
    ASSERT_EQ(autre.exitCode(), 0);
    ASSERT_FALSE(existe(depot()));
    EXPECT_EQ(m.nb_erreurs(), 3);

    serveur::serveur_nb_erreurs_gardees = 2;
    EXPECT_EQ(serveur::serveur_purge_memo_erreurs(), serveur::issue_purge::faite);
    EXPECT_EQ(messages_du_memo(), (QStringList{"child record 3", "child record 4"}));
}

TEST_F(Memo, PurgeWithTheMutexHeldElsewhereChangesNothing)
{
    ecrit(memo(), "@a\n@b\n");
    ecrit(depot(), "@c\n");
    serveur::serveur_nb_erreurs_gardees = 1;
    serveur::mutex_multi_try autre(serveur::serveur_nom_mutex_depot_erreur);
    ASSERT_TRUE(autre.TryEnterProgressif(1));
    EXPECT_EQ(serveur::serveur_purge_memo_erreurs(3), serveur::issue_purge::mutex_occupe);
    autre.Leave();
    EXPECT_EQ(lit(memo()), "@a\n@b\n");
    EXPECT_EQ(lit(depot()), "@c\n");
}

TEST_F(Memo, NoRecordIsLostWhileOtherInstancesAppend)
{
    // Two other instances append 150 records each while this one refreshes as fast as it can;
    // halfway they wait until this one has moved what they wrote, so that records are moved while
    // more are still to come, however busy the machine.
    constexpr int n = 150;
    const QString rendez_vous = temp.filePath(QStringLiteral("rendez_vous"));
    ASSERT_TRUE(QDir().mkpath(rendez_vous));
    QProcess* a = deposant(n, QStringLiteral("alpha"), rendez_vous);
    QProcess* b = deposant(n, QStringLiteral("beta"), rendez_vous);
    ASSERT_TRUE(essais::attend([&] {
        return existe(rendez_vous + QStringLiteral("/alpha.moitie")) && existe(rendez_vous + QStringLiteral("/beta.moitie"));
    }));
    memo_erreurs m;
    ASSERT_TRUE(m.lb_erreurs_maj_demande());
    EXPECT_EQ(messages_du_memo().size(), n / 2 * 2);
    int transferts = 1;
    ecrit(rendez_vous + QStringLiteral("/suite"), {});
    while (a->state() != QProcess::NotRunning || b->state() != QProcess::NotRunning) {
        if (m.lb_erreurs_maj_demande())
            ++transferts;
        a->waitForFinished(1);
        b->waitForFinished(1);
    }
    termine(a);
    termine(b);
    ASSERT_TRUE(m.lb_erreurs_maj_demande());
    EXPECT_GT(transferts, 0);
    EXPECT_FALSE(existe(depot()));

    QStringList alpha, beta;
    for (const QString& l : messages_du_memo())
        (l.startsWith(QLatin1String("alpha")) ? alpha : beta) << l;
    ASSERT_EQ(alpha.size(), n);
    ASSERT_EQ(beta.size(), n);
    for (int k = 1; k <= n; ++k) {
        EXPECT_EQ(alpha[k - 1], QStringLiteral("alpha record %1").arg(k));
        EXPECT_EQ(beta[k - 1], QStringLiteral("beta record %1").arg(k));
    }
    // The list holds the same records, each header counted once.
    EXPECT_EQ(m.nb_erreurs(), 2 * n);
    int64_t attendu = 0;
    for (const ligne_erreur& l : m.lignes()) {
        if (l.entete) {
            EXPECT_EQ(l.etiquette, ++attendu);
        }
    }
}

TEST_F(Memo, RecordsKeptSettingIsWrittenToTheServerSettings)
{
    const QString fichier = reglages() + QStringLiteral("/Quorvane_6_0_server.prefs");
    hote.definit_lancement_selon_preferences_operateur(5);
    struct cas { int64_t demande, garde; };
    for (const cas c : {cas{7, 7}, cas{0, 0}, cas{150, 99}, cas{-3, 0}}) {
        SCOPED_TRACE(c.demande);
        EXPECT_TRUE(ui_serveur::definit_nb_erreurs_gardees(c.demande));
        EXPECT_EQ(serveur::serveur_nb_erreurs_gardees, c.garde);
        const QByteArray octets = lit(fichier);
        ASSERT_EQ(octets.size(), 288);
        EXPECT_EQ(qFromBigEndian<qint64>(octets.constData() + 16), c.garde);
    }
    // A later run reads it back.
    serveur::serveur_nb_erreurs_gardees = 5;
    ASSERT_TRUE(serveur::serveur_import_export_preferences_serveur(preferences::sens_parametres::importe));
    EXPECT_EQ(serveur::serveur_nb_erreurs_gardees, 0);
}

// A disk that fills up: the transfer, the purge and the "Keep at most" setting each keep what was
// there, the deposit keeps its records for a later transfer, and none says it succeeded.
TEST_F(Memo, FullDiskKeepsMemoDepositAndSettingAsTheyWere)
{
    QByteArray huit;
    for (int i = 1; i <= 8; ++i)
        huit += "@r" + QByteArray::number(i) + "\nline " + QByteArray::number(i) + "\n";
    ecrit(memo(), huit);
    const QByteArray en_attente = "@pending\n" + QByteArray(100000, 'p') + "\n";
    ecrit(depot(), en_attente);
    hote.definit_lancement_selon_preferences_operateur(5);
    ASSERT_TRUE(ui_serveur::definit_nb_erreurs_gardees(7));
    const QString fichier_reglages = reglages() + QStringLiteral("/Quorvane_6_0_server.prefs");
    const QByteArray reglages_avant = lit(fichier_reglages);

    plateforme::fichiers::installe_panne_ecriture([](const QString& c) {
        return c.endsWith(QStringLiteral("/Quorvane_Server_Errors.txt")) || c.endsWith(QStringLiteral("_server.prefs"))
            ? ENOSPC
            : 0;
    });
    memo_erreurs m;
    ASSERT_TRUE(m.lb_erreurs_maj_demande());
    EXPECT_EQ(m.lignes().size(), 16);   // the memo only: nothing arrived
    EXPECT_EQ(lit(memo()), huit);
    EXPECT_EQ(lit(depot()), en_attente);
    serveur::serveur_nb_erreurs_gardees = 5;
    EXPECT_EQ(serveur::serveur_purge_memo_erreurs(), serveur::issue_purge::echec);
    EXPECT_EQ(lit(memo()), huit);
    EXPECT_FALSE(ui_serveur::definit_nb_erreurs_gardees(3));
    EXPECT_EQ(lit(fichier_reglages), reglages_avant);
    plateforme::fichiers::installe_panne_ecriture({});

    // With room again the records arrive once.
    ASSERT_TRUE(m.lb_erreurs_maj_demande());
    EXPECT_EQ(m.lignes().size(), 18);
    EXPECT_EQ(lit(memo()), huit + en_attente);
    EXPECT_FALSE(existe(depot()));
}

// A record the server could not write (a full disk) still reaches the list, said not kept, and
// the memo file does not get it.
TEST_F(Memo, RecordNotWrittenIsShownAndSaidNotKept)
{
    ecrit(memo(), "@kept\n");
    serveur::serveur_prend_erreurs_non_enregistrees();
    serveur::serveur_rapport_type = 0;
    plateforme::fichiers::installe_panne_ecriture(
        [](const QString& c) { return c.endsWith(QStringLiteral("_New_Errors.txt")) ? ENOSPC : 0; });
    const QString perdu = serveur::serveur_erreur_contextualise_enregistre_si_necessaire(QStringLiteral("lost"));
    plateforme::fichiers::installe_panne_ecriture({});
    ASSERT_TRUE(perdu.startsWith(u'@'));

    memo_erreurs m;
    ASSERT_TRUE(m.lb_erreurs_maj_demande());
    ASSERT_EQ(m.lignes().size(), 4);
    EXPECT_EQ(m.lignes()[0], (ligne_erreur{QStringLiteral("kept"), true, 1}));
    EXPECT_EQ(m.lignes()[1], (ligne_erreur{perdu.section(u'\n', 0, 0).mid(1), true, 2}));
    EXPECT_EQ(m.lignes()[2].texte, QStringLiteral("lost"));
    EXPECT_EQ(m.lignes()[3].texte,
              QStringLiteral("(This error could not be recorded in the history: no space left on the disk.)"));
    EXPECT_EQ(m.ligne_a_montrer(), 3);
    EXPECT_EQ(lit(memo()), "@kept\n");
    // Shown once.
    ASSERT_TRUE(m.lb_erreurs_maj_demande());
    EXPECT_EQ(m.lignes().size(), 4);
}

// A settings folder nobody may write (a read-only disk: root too): the list shows the history and
// the records waiting in the deposit as they are, then each record the server could not keep with
// why, and writes nothing. Writable again, the waiting records move into the history without
// coming into the list a second time.
TEST_F(Memo, ReadOnlySettingsFolderShowsTheHistoryAndTheRecordsNotKept)
{
    essais::disque_plein disque(512, reglages());
    if (!disque.monte())
        GTEST_SKIP() << disque.raison().toStdString();
    QByteArray histoire;
    for (int i = 1; i <= 12; ++i)
        histoire += "@March 3, 2025 - 9h " + QByteArray::number(i) + "mn 0s - Folder scan 6.0 server\nThe file \"r"
            + QByteArray::number(i) + ".txt\", found in the instructions folder, could not be read.\n";
    const QByteArray en_attente = "@waiting\nnot moved yet\n";
    ecrit(memo(), histoire);
    ecrit(depot(), en_attente);
    ASSERT_TRUE(disque.lecture_seule());
    serveur::serveur_prend_erreurs_non_enregistrees();
    const QString perdu = serveur::serveur_erreur_contextualise_enregistre_si_necessaire(QStringLiteral("lost"));
    ASSERT_TRUE(perdu.startsWith(u'@'));

    memo_erreurs m(mesure);
    ASSERT_TRUE(m.lb_erreurs_maj_demande());
    ASSERT_EQ(m.lignes().size(), 29);
    EXPECT_EQ(m.lignes()[0], (ligne_erreur{QStringLiteral("March 3, 2025 - 9h 1mn 0s - Folder scan 6.0 server"), true, 1}));
    EXPECT_EQ(m.lignes()[23].texte, QStringLiteral("The file \"r12.txt\", found in the instructions folder, could not be read."));
    EXPECT_EQ(m.lignes()[24], (ligne_erreur{QStringLiteral("waiting"), true, 13}));
    EXPECT_EQ(m.lignes()[25], (ligne_erreur{QStringLiteral("not moved yet"), false, 0}));
    EXPECT_EQ(m.lignes()[26], (ligne_erreur{perdu.section(u'\n', 0, 0).mid(1), true, 14}));
    EXPECT_EQ(m.lignes()[27].texte, QStringLiteral("lost"));
    EXPECT_EQ(m.lignes()[28].texte,
              QStringLiteral("(This error could not be recorded in the history: the file system is read-only.)"));
    EXPECT_EQ(m.ligne_a_montrer(), 28);
    EXPECT_EQ(lit(memo()), histoire);
    EXPECT_EQ(lit(depot()), en_attente);
    // Shown once.
    ASSERT_TRUE(m.lb_erreurs_maj_demande());
    EXPECT_EQ(m.lignes().size(), 29);
    // The quit cannot cut the history down, and says so at once.
    EXPECT_EQ(serveur::serveur_purge_memo_erreurs(), serveur::issue_purge::echec);
    EXPECT_EQ(lit(memo()), histoire);

    ASSERT_TRUE(disque.lecture_seule(false));
    ASSERT_TRUE(m.lb_erreurs_maj_demande());
    EXPECT_EQ(m.lignes().size(), 29);
    EXPECT_EQ(lit(memo()), histoire + en_attente);
    EXPECT_FALSE(existe(depot()));
}

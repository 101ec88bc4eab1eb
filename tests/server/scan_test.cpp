// The scan thread: many clients at once, skipped names, aliases, internal instructions, stops.
#include "support.h"

#include "quorvane/server/instructions.h"
#include "quorvane/server/parametre.h"
#include "quorvane/transcription/moteur_lot.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/tests/support/transcription_serveur.h"

#include <QRegularExpression>
#include <sys/stat.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <set>
#include <thread>
#include <utility>

using namespace serveur;
using test_serveur::fichier_utf8;
using test_serveur::hote_espion;

namespace {

class Scan : public test_serveur::ServeurTest {
protected:
    void SetUp() override
    {
        ServeurTest::SetUp();
        cree_arbre();
    }
    // A client's way: write under a name the scan skips, then rename into place.
    void depose(const QString& nom, const QByteArray& octets)
    {
        const QString temporaire = instructions() + "/_" + nom;
        ecrit(temporaire, octets);
        ASSERT_EQ(::rename(QFile::encodeName(temporaire).constData(),
                           QFile::encodeName(instructions() + u'/' + nom).constData()), 0);
    }
    QString resultat(int n) const { return resultats() + "/Result_" + QString::number(n) + ".txt"; }
    // Every result from premier to dernier published under its final name, no request left.
    // A count of the Results folder would also take a result still under its hidden name.
    bool tous_publies(int premier, int dernier) const
    {
        for (int n = premier; n <= dernier; ++n)
            if (!existe(resultat(n)))
                return false;
        return contenu(instructions()).isEmpty();
    }
};

// The expected result of one request whose data are "<n>" and "<n+1>" in coding 1 (EAN-13 takes
// any digits, with errors for short data).
QByteArray attendu(int n)
{
    classe_objet_transcripteur t;
    essais::prepare_transcripteur(*lit_parametre_transcription(QStringLiteral("P0110")), t);
    QStringList l;
    for (int d : {n, n + 1}) {
        t.transcrit(QString::number(d));
        l << t.retour_chaine_resultat;
    }
    return l.join(u'\n').toUtf8();
}

QByteArray requete(int n)
{
    return fichier_utf8(QByteArray::number(n), "P0110", QByteArray::number(n) + '\n' + QByteArray::number(n + 1));
}

} // namespace

TEST_F(Scan, ConcurrentClientsAllServed)
{
    serveur_run_en_thread();
    constexpr int clients = 6, par_client = 40;
    std::vector<std::thread> fils;
    for (int c = 0; c < clients; ++c)
        fils.emplace_back([this, c] {
            for (int i = 0; i < par_client; ++i) {
                const int n = 1 + c * par_client + i;
                const QString nom = QStringLiteral("c%1_%2.txt").arg(c).arg(i);
                const QString temporaire = instructions() + "/_" + nom;
                QFile f(temporaire);
                if (f.open(QIODevice::WriteOnly))
                    f.write(requete(n));
                f.close();
                ::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(instructions() + u'/' + nom).constData());
            }
        });
    for (auto& f : fils)
        f.join();
    const int total = clients * par_client;
    ASSERT_TRUE(attend([&] { return tous_publies(1, total); }, 60000))
        << contenu(resultats()).size() << " results, left: " << contenu(instructions()).join(' ').toStdString();
    for (int n = 1; n <= total; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(lit(resultat(n)), attendu(n));
    }
    EXPECT_FALSE(serveur_en_erreur_bloquante);
    EXPECT_EQ(contenu(erreurs()), QStringList());
}

TEST_F(Scan, ConcurrentProcessesAllServed)
{
    serveur_run_en_thread();
    constexpr int enfants = 4, par_enfant = 25;
    std::vector<pid_t> pids;
    for (int c = 0; c < enfants; ++c) {
        // Each child only writes and renames files: plain system calls, then _exit.
        std::vector<QByteArray> contenus, temporaires, finals;
        for (int i = 0; i < par_enfant; ++i) {
            const int n = 1000 + c * par_enfant + i;
            contenus.push_back(requete(n));
            temporaires.push_back(QFile::encodeName(instructions() + QStringLiteral("/_p%1_%2").arg(c).arg(i)));
            finals.push_back(QFile::encodeName(instructions() + QStringLiteral("/p%1_%2").arg(c).arg(i)));
        }
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0; i < par_enfant; ++i) {
                const int fd = ::open(temporaires[size_t(i)].constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd < 0)
                    ::_exit(1);
                if (::write(fd, contenus[size_t(i)].constData(), size_t(contenus[size_t(i)].size())) < 0)
                    ::_exit(1);
                ::close(fd);
                ::rename(temporaires[size_t(i)].constData(), finals[size_t(i)].constData());
            }
            ::_exit(0);
        }
        pids.push_back(pid);
    }
    for (pid_t p : pids) {
        int statut = 0;
        ::waitpid(p, &statut, 0);
        EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
    }
    const int total = enfants * par_enfant;
    ASSERT_TRUE(attend([&] { return tous_publies(1000, 1000 + total - 1); }, 60000))
        << contenu(resultats()).size() << " results, left: " << contenu(instructions()).join(' ').toStdString();
    for (int n = 1000; n < 1000 + total; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(lit(resultat(n)), attendu(n));
    }
}

TEST_F(Scan, PassSkipsAndMovesByTheRules)
{
    ecrit(instructions() + "/.cache", requete(1));
    ecrit(instructions() + "/_en_cours", requete(2));
    QDir().mkpath(instructions() + "/sous");
    const QString cible = temp.filePath("ailleurs");
    ecrit(cible, requete(3));
    ASSERT_EQ(::symlink(QFile::encodeName(cible).constData(), QFile::encodeName(instructions() + "/alias").constData()), 0);
    ASSERT_EQ(::symlink("/nowhere", QFile::encodeName(instructions() + "/casse").constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(instructions() + "/tube").constData(), 0600), 0);
    ecrit(instructions() + "/bon", requete(4));

    vieillit_instructions();
    serveur_scan_mono_dossier_instructions();

    EXPECT_EQ(contenu(instructions()), (QStringList{".cache", "_en_cours", "sous"}));
    EXPECT_EQ(contenu(erreurs()), (QStringList{"alias", "casse", "tube"}));
    EXPECT_TRUE(QFileInfo(erreurs() + "/alias").isSymLink());
    EXPECT_EQ(lit(cible), requete(3));
    EXPECT_EQ(lit(resultat(4)), attendu(4));
    // Each move was recorded (report type 0) and, on the main thread, shown at once.
    EXPECT_EQ(espion.lit(&hote_espion::listes), (QList<int64_t>{0, 0, 0}));
    const QByteArray depot = lit(reglages() + "/Quorvane_Server_New_Errors.txt");
    EXPECT_EQ(depot.count("is an alias.\nIt was transferred to the wrong instructions files folder.\n"), 2);
    EXPECT_EQ(depot.count("is not a regular file.\nIt was transferred to the wrong instructions files folder.\n"), 1);
}

TEST_F(Scan, ADroppedFileIsServedWithoutWaitingForTheFallback)
{
    serveur_run_en_thread();
    // Once a first request is answered the thread waits for notifications; the next one dropped
    // is served by its notification.
    depose("premier", requete(6));
    ASSERT_TRUE(attend([&] { return existe(resultat(6)); }));
    depose("a", requete(7));
    // Under the 5 s of the fallback pass, with room for a loaded machine.
    EXPECT_TRUE(attend([&] { return existe(resultat(7)); }, 4000));
}

// A request written in place whose time is past what nanoseconds since the epoch hold (a client
// may set any time; this one is in 2286) is served once quiet, like any request timed ahead.
TEST_F(Scan, RequestTimedPastTheClockRangeIsServed)
{
    serveur_run_en_thread();
    const QString f = instructions() + "/lointain";
    ecrit(f, requete(8));
    const timespec t[2] = {{0, UTIME_OMIT}, {10000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(f).constData(), t, 0), 0);
    ASSERT_TRUE(attend([&] { return existe(resultat(8)); }));
    EXPECT_EQ(lit(resultat(8)), attendu(8));
}

TEST_F(Scan, BlockingErrorStopsTheScanUntilUnlocked)
{
    QDir().mkpath(resultat(8) + "/plein");
    serveur_run_en_thread();
    depose("a", requete(8));
    ASSERT_TRUE(attend([] { return serveur_en_erreur_bloquante.load(); }));
    depose("b", requete(9));
    // A pass ran after "b" arrived: the blocked scan carried out an instruction dropped after it.
    ASSERT_TRUE(serveur_fi_instruction_interne_cree("QuorvaneMont", mode_fi_dossier::operateur));
    ASSERT_TRUE(attend([&] { return contenu(instructions()) == QStringList{"b"}; }));
    EXPECT_TRUE(existe(instructions() + "/b"));
    EXPECT_FALSE(existe(resultat(9)));
    // The blocking record was shown in the list window with the report type as mode.
    EXPECT_TRUE(attend([&] { return !espion.lit(&hote_espion::listes).isEmpty(); }));
    serveur_debloque();
    EXPECT_TRUE(attend([&] { return existe(resultat(9)); }));
    EXPECT_TRUE(existe(erreurs() + "/a"));
}

TEST_F(Scan, InstructionsFolderRemovedAndRestored)
{
    espion.definit_lancement_reel(lancement_serveur_seul);
    serveur_run_en_thread();
    depose("premier", requete(10));
    ASSERT_TRUE(attend([&] { return existe(resultat(10)); }));
    ASSERT_TRUE(QDir(instructions()).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(instructions()));
    depose("a", requete(11));
    EXPECT_TRUE(attend([&] { return existe(resultat(11)); }));
    EXPECT_TRUE(espion.lit(&hote_espion::listes).isEmpty());
    EXPECT_TRUE(espion.lit(&hote_espion::simples).isEmpty());
}

TEST_F(Scan, BoundedStopAndRestart)
{
    serveur_run_en_thread();
    EXPECT_TRUE(serveur_scan_en_cours);
    EXPECT_TRUE(serveur_arrete_scan(30000));
    EXPECT_FALSE(serveur_scan_en_cours);
    // Files dropped while stopped wait for the next start.
    depose("a", requete(12));
    EXPECT_TRUE(existe(instructions() + "/a"));
    serveur_run_en_thread();
    EXPECT_TRUE(attend([&] { return existe(resultat(12)); }));
}

TEST_F(Scan, InternalInstructionsOnlyFromTheScan)
{
    serveur_run_en_thread();
    ASSERT_TRUE(serveur_fi_instruction_interne_cree(QStringLiteral("QuorvaneQuit"), mode_fi_dossier::operateur));
    ASSERT_TRUE(attend([&] { return espion.lit(&hote_espion::quitter) == 1; }));
    EXPECT_EQ(contenu(instructions()), QStringList());
    // "Mont" in stage 4 brings the main window forward; "Erre" shows its report.
    ASSERT_TRUE(serveur_fi_instruction_interne_cree(QStringLiteral("QuorvaneMont"), mode_fi_dossier::open));
    EXPECT_TRUE(attend([&] { return espion.lit(&hote_espion::montre_main) == 1; }));
    ASSERT_TRUE(serveur_fi_instruction_interne_cree(QStringLiteral("QuorvaneErreLun message"), mode_fi_dossier::open));
    EXPECT_TRUE(attend([&] { return espion.lit(&hote_espion::simples) == QStringList{"Lun message"}; }));
    // "Etat" asks for confirmation on the main thread, then restores.
    const QString etat = temp.filePath("s.quorvane");
    ecrit(etat, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane/>");
    ASSERT_TRUE(serveur_fi_instruction_interne_cree(QStringLiteral("QuorvaneEtat") + etat, mode_fi_dossier::open));
    EXPECT_TRUE(attend([&] { return espion.lit(&hote_espion::etats_importes) == QStringList{etat}; }));
    EXPECT_TRUE(attend([&] { return contenu(instructions()).isEmpty(); }));
}

// State files handed over while a restore question is up wait for its answer: one question at
// a time, each file restored in the order it came.
TEST_F(Scan, StateFilesReceivedDuringAQuestionWaitForItsAnswer)
{
    struct hote_questions : hote_espion {
        int ouvertes = 0, ouvertes_max = 0;
        std::function<void()> pendant_la_premiere;
        bool proposition_ok_annuler(const QString& q) override
        {
            ouvertes_max = std::max(ouvertes_max, ++ouvertes);
            if (pendant_la_premiere)
                std::exchange(pendant_la_premiere, nullptr)();
            const bool r = hote_espion::proposition_ok_annuler(q);
            --ouvertes;
            return r;
        }
    } hote;
    installe_hote(&hote);
    QStringList etats;
    for (const char* nom : {"a.quorvane", "b.quorvane", "c.quorvane"}) {
        etats << temp.filePath(QLatin1String(nom));
        ecrit(etats.back(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane/>");
    }
    // While the first question is up (the operator has not answered), the two others come, one
    // after the other, and the main thread keeps serving its events. Instructions are carried out
    // in the order sent: a report sent after them is shown once the scan has taken them.
    hote.pendant_la_premiere = [&] {
        for (int i : {1, 2})
            ASSERT_TRUE(serveur_fi_instruction_interne_cree(QStringLiteral("QuorvaneEtat") + etats[i], mode_fi_dossier::open));
        ASSERT_TRUE(serveur_fi_instruction_interne_cree(QStringLiteral("QuorvaneErreLafter"), mode_fi_dossier::open));
        EXPECT_TRUE(attend([&] { return hote.lit(&hote_espion::simples) == QStringList{"Lafter"}; }));
        EXPECT_TRUE(hote.lit(&hote_espion::etats_importes).isEmpty());
    };
    serveur_run_en_thread();
    ASSERT_TRUE(serveur_fi_instruction_interne_cree(QStringLiteral("QuorvaneEtat") + etats[0], mode_fi_dossier::open));
    EXPECT_TRUE(attend([&] { return hote.lit(&hote_espion::etats_importes).size() == 3; }));
    EXPECT_EQ(hote.lit(&hote_espion::etats_importes), etats);
    EXPECT_EQ(hote.ouvertes_max, 1);
    EXPECT_TRUE(serveur_arrete_scan(30000));
    installe_hote(&espion);
}

TEST_F(Scan, InternalInstructionWrittenUnderAUniqueName)
{
    ASSERT_TRUE(serveur_fi_instruction_interne_cree(QStringLiteral("QuorvaneMont"), mode_fi_dossier::open));
    ASSERT_TRUE(serveur_fi_instruction_interne_cree(QStringLiteral("QuorvaneEtat/tmp/é.quorvane"), mode_fi_dossier::open));
    const QStringList l = contenu(instructions());
    ASSERT_EQ(l.size(), 2);
    QSet<QByteArray> octets;
    for (const QString& n : l) {
        EXPECT_TRUE(n.startsWith("Quorvane_instruction_interne_")) << n.toStdString();
        octets.insert(lit(instructions() + u'/' + n));
    }
    EXPECT_EQ(octets, (QSet<QByteArray>{"QuorvaneMont", "QuorvaneEtat/tmp/\xC3\xA9.quorvane"}));
}

TEST_F(Scan, InternalInstructionOutsideTheScanNotRecognised)
{
    const QString f = instructions() + "/_q";
    ecrit(f, "QuorvaneQuit");
    for (int64_t o : {origine_p, origine_ligne, origine_operateur, origine_test})
        EXPECT_FALSE(serveur_traite_fi_tous(f, o).isEmpty());
    EXPECT_EQ(espion.lit(&hote_espion::quitter), 0);
}

TEST_F(Scan, OldQuitDoesNotEndTheNextServer)
{
    ecrit(instructions() + "/q", "QuorvaneQuit");
    const QByteArray c = QFile::encodeName(instructions() + "/q");
    struct timespec t[2] = {{::time(nullptr) - 5, 0}, {::time(nullptr) - 5, 0}};
    ::utimensat(AT_FDCWD, c.constData(), t, 0);
    serveur_run_en_thread();
    EXPECT_TRUE(attend([&] { return !existe(instructions() + "/q"); }));
    attend([] { return false; }, 100);
    EXPECT_EQ(espion.lit(&hote_espion::quitter), 0);
}

TEST_F(Scan, MontByStage)
{
    espion.definit_stade_lancement(stade_toutes_fonctions);
    ecrit(instructions() + "/m", "QuorvaneMont");
    vieillit_instructions();
    serveur_scan_mono_dossier_instructions();
    attend([] { return false; }, 50);
    EXPECT_EQ(espion.lit(&hote_espion::montre_main), 0);
    EXPECT_FALSE(existe(instructions() + "/m"));
    espion.definit_lancement_reel(lancement_serveur_seul);
    espion.definit_stade_lancement(stade_serveur_seul);
    ecrit(instructions() + "/m", "QuorvaneMont");
    vieillit_instructions();
    serveur_scan_mono_dossier_instructions();
    EXPECT_TRUE(attend([&] { return espion.lit(&hote_espion::montre_seul) == 1; }));
}

// A later launch's "Mont" read while the server-only window is still being set up (the scan runs
// from the moment the instance took the session) is not dropped: the window comes forward once
// the main thread, done with the set-up, takes the request.
TEST_F(Scan, MontReadWhileTheServerOnlyWindowIsSetUpShowsItOnceUp)
{
    espion.definit_lancement_reel(lancement_serveur_seul);
    espion.definit_stade_lancement(stade_serveur_seul_prepare);
    ecrit(instructions() + "/m", "QuorvaneMont");
    vieillit_instructions();
    // Read by a pass off the main thread, which is busy meanwhile (it serves nothing here).
    std::thread passe([] { serveur_scan_mono_dossier_instructions(); });
    passe.join();
    EXPECT_FALSE(existe(instructions() + "/m"));
    espion.definit_stade_lancement(stade_serveur_seul);
    EXPECT_TRUE(attend([&] { return espion.lit(&hote_espion::montre_seul) == 1; }));
}

TEST_F(Scan, EarlierHiddenResultPublishedAtStart)
{
    ecrit(resultats() + "/.Pre_31.txt", "fini");
    ecrit(resultats() + "/Result_32.txt", "publie");
    ecrit(resultats() + "/.Pre_32.txt", "ancien");
    const QByteArray vieux = QFile::encodeName(resultats() + "/.Pre_31.txt");
    const QByteArray vieux2 = QFile::encodeName(resultats() + "/.Pre_32.txt");
    struct timespec t[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
    ::utimensat(AT_FDCWD, vieux.constData(), t, 0);
    ::utimensat(AT_FDCWD, vieux2.constData(), t, 0);
    serveur_run_en_thread();
    EXPECT_TRUE(attend([&] { return existe(resultat(31)); }));
    EXPECT_EQ(lit(resultat(31)), "fini");
    EXPECT_EQ(lit(resultat(32)), "publie");
}

namespace {

// Sets or clears the immutable flag; false where the file system or the account cannot.
bool immuable(const QString& chemin, bool oui)
{
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int attributs = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &attributs) == 0;
    if (ok) {
        attributs = oui ? (attributs | FS_IMMUTABLE_FL) : (attributs & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &attributs) == 0;
    }
    ::close(fd);
    return ok;
}

} // namespace

TEST_F(Scan, LockedFileBlocksTheScan)
{
    const QString f = instructions() + "/verrou";
    ecrit(f, requete(40));
    vieillit(f);
    if (!immuable(f, true))
        GTEST_SKIP() << "no immutable flag here";
    serveur_rapport_type = 3;
    serveur_scan_mono_dossier_instructions();
    EXPECT_TRUE(serveur_en_erreur_bloquante);
    // Blocking: recorded and listed whatever the report type.
    EXPECT_EQ(espion.lit(&hote_espion::listes), QList<int64_t>{3});
    EXPECT_TRUE(espion.lit(&hote_espion::simples).isEmpty());
    EXPECT_TRUE(QString::fromUtf8(lit(reglages() + "/Quorvane_Server_New_Errors.txt"))
                    .contains("\nThe file \"verrou\", found in the instructions folder, is locked and cannot be destroyed or "
                              "moved by Quorvane.\nThis error causes the server to stop its scanning!\n"
                              "Show the instructions folder and move or delete this file manually!\n"));
    // Unlocked by the operator while the file is still locked: it stops the scan again.
    serveur_en_erreur_bloquante = false;
    vieillit_instructions();
    serveur_scan_mono_dossier_instructions();
    EXPECT_TRUE(serveur_en_erreur_bloquante);
    immuable(f, false);
    serveur_en_erreur_bloquante = false;
    vieillit_instructions();
    serveur_scan_mono_dossier_instructions();
    EXPECT_EQ(lit(resultat(40)), attendu(40));
}

TEST_F(Scan, AnExceptionDoesNotKillTheScan)
{
    // A host that fails while a request is processed on the scan thread: asked whether an
    // operator can see a request whose result cannot be published (a folder in its place).
    struct h : hote_espion {
        bool operateur_present() const override { throw std::runtime_error("panne"); }
    } e;
    serveur::installe_hote(&e);
    QDir().mkpath(resultat(8));
    depose("m", requete(8));
    serveur_run_en_thread();
    EXPECT_TRUE(attend([&] { return !existe(instructions() + "/m"); }));
    depose("suivant", requete(41));
    EXPECT_TRUE(attend([&] { return existe(resultat(41)); }));
    EXPECT_TRUE(serveur_scan_en_cours);
    EXPECT_TRUE(QString::fromUtf8(lit(reglages() + "/Quorvane_Server_New_Errors.txt"))
                    .contains("The file \"m\", found in the instructions folder, could not be processed due to an error."));
    serveur::serveur_arrete_scan(5000);
    serveur::installe_hote(&espion);
}

// A scan blocked until the operator unlocks it still carries out internal instructions: "-q"
// always ends the instance.
TEST_F(Scan, BlockedScanStillObeysQuit)
{
    QDir().mkpath(resultat(8));
    serveur_run_en_thread();
    depose("a", requete(8));
    ASSERT_TRUE(attend([] { return serveur_en_erreur_bloquante.load(); }));
    ASSERT_TRUE(serveur_fi_instruction_interne_cree("QuorvaneQuit", mode_fi_dossier::operateur));
    EXPECT_TRUE(attend([&] { return espion.lit(&hote_espion::quitter) == 1; }));
    EXPECT_TRUE(serveur_en_erreur_bloquante);
}

// Without an operator, a blocked request waits aside with one record and is tried again; the
// requests behind it are served meanwhile.
TEST_F(Scan, WithoutOperatorABlockedRequestWaitsAside)
{
    espion.operateur = false;
    QDir().mkpath(resultat(8));
    serveur_run_en_thread();
    depose("a", requete(8));
    depose("b", requete(9));
    const QString depot = reglages() + "/Quorvane_Server_New_Errors.txt";
    // The blocking mark stands while the outcome is recorded, then goes once the request is set
    // aside: wait for the whole outcome, never sample it half-way.
    ASSERT_TRUE(attend([&] {
        return existe(resultat(9)) && lit(depot).contains("pre-exists") && !serveur_en_erreur_bloquante;
    }));
    EXPECT_TRUE(existe(instructions() + "/a"));
    ASSERT_TRUE(QDir(resultat(8)).removeRecursively());
    ASSERT_TRUE(attend([&] { return QFileInfo(resultat(8)).isFile(); }));
    EXPECT_EQ(lit(resultat(8)), attendu(8));
    EXPECT_EQ(lit(depot).count("pre-exists in the results folder!\nThe server sets this file aside and tries it again later."), 1)
        << lit(depot).toStdString();
    EXPECT_EQ(contenu(erreurs()), QStringList());
}

// Serving the folder starts the batch engine's threads ahead of the first large request, which is
// answered as the one-datum path answers each of its data.
TEST_F(Scan, StartPreparesTheBatchThreadsForTheFirstLargeRequest)
{
    cpu_set_t ensemble;
    CPU_ZERO(&ensemble);
    ASSERT_EQ(::sched_getaffinity(0, sizeof ensemble, &ensemble), 0);
    const int coeurs = CPU_COUNT(&ensemble);
    serveur_run_en_thread();
    ASSERT_TRUE(transcription_bibliotheque::attend_equipe_prete(std::chrono::seconds(60)));
    EXPECT_GE(transcription_bibliotheque::fils_prets(), coeurs - 1);

    // Over 1 MiB: served beside the scan, on the pool.
    classe_objet_transcripteur t;
    essais::prepare_transcripteur(*lit_parametre_transcription(QStringLiteral("P0110")), t);
    std::mt19937 alea(11);
    QByteArray donnees;
    QStringList attendus;
    for (int i = 0; i < 100000; ++i) {
        QString d;
        for (int k = 0, n = std::uniform_int_distribution<int>(11, 13)(alea); k < n; ++k)
            d += QChar(u'0' + std::uniform_int_distribution<int>(0, 9)(alea));
        donnees += (i ? "\n" : "") + d.toLatin1();
        t.transcrit(d);
        attendus << t.retour_chaine_resultat;
    }
    ASSERT_GT(donnees.size(), 1 << 20);
    depose(QStringLiteral("grand.txt"), fichier_utf8("7", "P0110", donnees));
    ASSERT_TRUE(attend([&] { return tous_publies(7, 7); }, 60000));
    EXPECT_EQ(lit(resultat(7)), attendus.join(u'\n').toUtf8());
}

// Reports handed over one after the other by failed runs, all waiting when the scan passes, are
// shown in the order they were sent, whatever order the folder lists them in.
TEST_F(Scan, InternalInstructionsAreCarriedOutInTheOrderSent)
{
    QStringList envoyes;
    for (int i = 1; i <= 8; ++i) {
        envoyes << QStringLiteral("Lreport of run %1").arg(i);
        ASSERT_TRUE(serveur_fi_instruction_interne_cree(QStringLiteral("QuorvaneErre") + envoyes.back(), mode_fi_dossier::open));
    }
    serveur_run_en_thread();
    EXPECT_TRUE(attend([&] { return espion.lit(&hote_espion::simples).size() == envoyes.size(); }));
    EXPECT_TRUE(serveur_arrete_scan(30000));
    EXPECT_EQ(espion.lit(&hote_espion::simples), envoyes);
}

// An internal instruction the scan did not see renamed into place (sent before the scan watched
// the folder) waits until it is quiet; one sent later, seen renamed in, waits for it in turn: the
// reports are shown in the order sent all the same.
TEST_F(Scan, LaterInternalInstructionWaitsForAnEarlierOneStillSettling)
{
    serveur_run_en_thread();
    // Once a report sent now is shown, the scan watches the folder.
    ASSERT_TRUE(serveur_fi_instruction_interne_cree(QStringLiteral("QuorvaneErreLfirst"), mode_fi_dossier::open));
    ASSERT_TRUE(attend([&] { return espion.lit(&hote_espion::simples).size() == 1; }));
    // Named as sent before the next one, written in place as the scan could not have seen it come.
    ecrit(instructions() + QStringLiteral("/Quorvane_instruction_interne_000000000001000000000_1_a.txt"),
          QByteArray("QuorvaneErreLsecond"));
    ASSERT_TRUE(serveur_fi_instruction_interne_cree(QStringLiteral("QuorvaneErreLthird"), mode_fi_dossier::open));
    EXPECT_TRUE(attend([&] { return espion.lit(&hote_espion::simples).size() == 3; }));
    EXPECT_TRUE(serveur_arrete_scan(30000));
    EXPECT_EQ(espion.lit(&hote_espion::simples), (QStringList{"Lfirst", "Lsecond", "Lthird"}));
}

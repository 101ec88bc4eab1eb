// The permanent-session mutex.
#include "support.h"

#include "quorvane/platform/verrou_nomme.h"
#include "quorvane/tests/support/session_tenue.h"

#include <atomic>
#include <functional>
#include <iterator>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

using namespace serveur;

namespace {
class Session : public test_serveur::ServeurTest {
protected:
    QString verrou() const { return partage() + "/." + serveur_nom_mutex_session(); }
};
} // namespace

TEST_F(Session, AcquireTestRelease)
{
    EXPECT_EQ(serveur_nom_mutex_session(), "org.quorvane.quorvane_6_0.tmp");
    EXPECT_FALSE(serveur_mutex_session_permanente(1));
    EXPECT_TRUE(serveur_mutex_session_permanente(0));
    EXPECT_TRUE(serveur_mutex_session_permanente(0));
    EXPECT_FALSE(serveur_mutex_session_permanente(1));
    // Another holder (another object on the same lock) is kept out.
    plateforme::verrou_nomme autre(verrou());
    EXPECT_FALSE(autre.essaie());
    EXPECT_FALSE(serveur_mutex_session_permanente(3));
    EXPECT_TRUE(serveur_mutex_session_permanente(2));
    EXPECT_TRUE(serveur_mutex_session_permanente(2));
    EXPECT_TRUE(autre.essaie());
    EXPECT_TRUE(serveur_mutex_session_permanente(1));
    EXPECT_FALSE(serveur_mutex_session_permanente(0));
    autre.libere();
    EXPECT_TRUE(serveur_mutex_session_permanente(0));
}

TEST_F(Session, AnotherInstanceSeesItAndTheKernelFreesItAtDeath)
{
    ASSERT_TRUE(serveur_mutex_session_permanente(0));
    const QByteArray chemin = QFile::encodeName(verrou());
    // A second process: the session is taken.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        plateforme::verrou_nomme v(QFile::decodeName(chemin));
        ::_exit(v.essaie() ? 1 : 0);
    }
    int statut = 0;
    ::waitpid(pid, &statut, 0);
    EXPECT_EQ(WEXITSTATUS(statut), 0);
    serveur_mutex_session_permanente(2);
    // A holder that dies without releasing frees the session.
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    pid = ::fork();
    if (pid == 0) {
        plateforme::verrou_nomme v(QFile::decodeName(chemin));
        const char c = v.essaie() ? 'o' : 'n';
        [[maybe_unused]] ssize_t n = ::write(tube[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(tube[0], &c, 1), 1);
    EXPECT_EQ(c, 'o');
    EXPECT_TRUE(serveur_mutex_session_permanente(1));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &statut, 0);
    EXPECT_FALSE(serveur_mutex_session_permanente(1));
    EXPECT_TRUE(serveur_mutex_session_permanente(0));
    ::close(tube[0]);
    ::close(tube[1]);
}

// An instance of an earlier build, which held the session with flock on the same lock file, and
// one of this build serve one folder at once no more: whichever starts first holds the session,
// the other finds it held and takes nothing.
TEST_F(Session, OneInstanceHoldsItWhicheverBuildStartsFirst)
{
    {
        SCOPED_TRACE("the earlier build first");
        const essais::verrou_flock ancien(verrou());
        ASSERT_TRUE(ancien.tenu());
        EXPECT_TRUE(serveur_mutex_session_permanente(session_tenue_ailleurs));
        EXPECT_FALSE(serveur_mutex_session_permanente(session_prendre));
        EXPECT_TRUE(serveur_session_refusee().isEmpty()) << serveur_session_refusee().toStdString();
        EXPECT_FALSE(essais::session_tenue(partage())) << "a refused take left a lock behind";
    }
    {
        SCOPED_TRACE("this build first");
        ASSERT_TRUE(serveur_mutex_session_permanente(session_prendre));
        EXPECT_FALSE(essais::verrou_flock(verrou()).tenu());
        EXPECT_TRUE(serveur_mutex_session_permanente(session_liberer));
        EXPECT_TRUE(essais::verrou_flock(verrou()).tenu());
    }
}

// "Is it held elsewhere?" reads the lock without taking it: another instance that tries to take
// the session at the instant of a probe gets it, of this build or of the earlier one (flock). A
// thread probes as fast as it can while this one takes and leaves the lock as a starting instance
// of each build would.
TEST_F(Session, ProbingNeverKeepsAnotherInstanceFromTakingIt)
{
    constexpr int prises = 10000;
    const std::function<bool()> preneurs[] = {
        [&] {
            plateforme::verrou_nomme autre(verrou());
            return autre.essaie();
        },
        [&] { return essais::verrou_flock(verrou()).tenu(); },
    };
    std::atomic<int64_t> sondes{0};
    std::jthread sondeur([&](const std::stop_token& arret) {
        while (!arret.stop_requested()) {
            serveur_mutex_session_permanente(session_tenue_ailleurs);
            sondes.fetch_add(1);
            sondes.notify_all();
        }
    });
    // The probing has begun before the first take.
    sondes.wait(0);
    int refusees[std::size(preneurs)] = {};
    for (int i = 0; i < prises; ++i)
        for (size_t p = 0; p < std::size(preneurs); ++p)
            if (!preneurs[p]())
                ++refusees[p];
    sondeur.request_stop();
    sondeur.join();
    EXPECT_EQ(refusees[0], 0) << "this build: of " << prises << " takes, while " << sondes.load() << " probes ran";
    EXPECT_EQ(refusees[1], 0) << "the earlier build: of " << prises << " takes, while " << sondes.load() << " probes ran";
    EXPECT_GT(sondes.load(), 0);
}

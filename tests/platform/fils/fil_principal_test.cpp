#include "quorvane/platform/fil_principal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <atomic>
#include <thread>

#if defined(__SANITIZE_THREAD__)
#define SOUS_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SOUS_TSAN 1
#endif
#endif

namespace {

namespace fp = plateforme::fil_principal;

class FilPrincipal : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int argc = 1;
        static char nom[] = "test";
        static char* argv[] = {nom, nullptr};
        if (!QCoreApplication::instance())
            app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }
    std::unique_ptr<QCoreApplication> app_;
};

TEST_F(FilPrincipal, PostedCallsRunOnTheMainThreadInOrder)
{
    std::vector<int> ordre;
    std::atomic<bool> ailleurs{false};
    std::thread t([&] {
        for (int i = 0; i < 3; ++i)
            fp::poste([&, i] {
                if (QThread::currentThread() != QCoreApplication::instance()->thread())
                    ailleurs = true;
                ordre.push_back(i);
                if (i == 2)
                    QCoreApplication::quit();
            });
    });
    QCoreApplication::exec();
    t.join();
    EXPECT_FALSE(ailleurs.load());
    EXPECT_EQ(ordre, (std::vector<int>{0, 1, 2}));
}

TEST_F(FilPrincipal, ACallForAnObjectGoneByThenIsDropped)
{
    auto* contexte = new QObject;
    bool appele = false;
    std::thread t([&] { fp::poste_vers(contexte, [&] { appele = true; }); });
    t.join();
    delete contexte;
    fp::poste([] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    EXPECT_FALSE(appele);
}

TEST_F(FilPrincipal, ExecuteAndWaitReturnsAfterTheCallRan)
{
    int vu = 0;
    std::thread t([&] {
        fp::execute_et_attend([&] { vu = 7; });
        // Read on the worker after the wait: ordered by the wait itself.
        const int copie = vu;
        fp::poste([copie] { QCoreApplication::exit(copie); });
    });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    t.join();
}

// The suppressions the sanitizer runs use must leave a race between a worker and the call it
// posted visible, and the hand-over itself silent.
TEST(SuppressionsDuFil, ARaceAroundAPostedCallIsReported)
{
#ifndef SOUS_TSAN
    GTEST_SKIP() << "only meaningful under the thread sanitizer";
#else
    const QString sonde = QStringLiteral(QUORVANE_BUILD_DIR "/sonde_passage_fil");
    const QString supp = QStringLiteral(QUORVANE_SOURCE_DIR "/tools/sanitizers/tsan.supp");
    struct cas {
        const char* mode;
        bool signale;
    };
    for (const cas& c : {cas{"course", true}, cas{"passage", false}}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TSAN_OPTIONS"),
                   QStringLiteral("suppressions=%1:exitcode=66:log_path=stderr:halt_on_error=0").arg(supp));
        p.setProcessEnvironment(env);
        p.start(sonde, {QString::fromLatin1(c.mode)});
        ASSERT_TRUE(p.waitForFinished(60000)) << c.mode;
        const QByteArray erreurs = p.readAllStandardError();
        EXPECT_EQ(erreurs.contains("data race"), c.signale) << c.mode << "\n" << erreurs.constData();
        EXPECT_EQ(p.exitCode(), c.signale ? 66 : 0) << c.mode;
    }
#endif
}

} // namespace

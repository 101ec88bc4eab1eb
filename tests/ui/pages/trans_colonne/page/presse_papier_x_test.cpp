// The clipboard text read from another program through an X connection of our own, on a display
// of the test's own: small and large texts (the large one comes in pieces), non-ASCII text, no
// owner at all, and a stop request while the owner is silent.
#include "quorvane/tests/support/attente.h"
#include "quorvane/ui/widgets/presse_papiers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

using ui::lecture_x;
using ui::lit_presse_papier_x;

class XClipboard : public ::testing::Test {
protected:
    essais::affichage_virtuel x;
    QTemporaryDir dossier;
    QProcess proprietaire;

    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty() || !x.demarre())
            GTEST_SKIP() << "Xvfb or xclip missing";
    }
    void TearDown() override
    {
        if (proprietaire.state() != QProcess::NotRunning) {
            proprietaire.kill();
            proprietaire.waitForFinished();
        }
    }
    QProcessEnvironment env() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), x.nom());
        return e;
    }
    // xclip owns the clipboard with these bytes, as the given type.
    void possede(const QByteArray& octets, const QString& type = QStringLiteral("UTF8_STRING"))
    {
        const QString f = dossier.filePath(QStringLiteral("texte"));
        QFile q(f);
        ASSERT_TRUE(q.open(QIODevice::WriteOnly | QIODevice::Truncate));
        q.write(octets);
        q.close();
        proprietaire.setProcessEnvironment(env());
        proprietaire.setStandardOutputFile(QProcess::nullDevice());
        proprietaire.setStandardErrorFile(QProcess::nullDevice());
        proprietaire.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                                     QStringLiteral("clipboard"), QStringLiteral("-t"), type, f});
        ASSERT_TRUE(proprietaire.waitForStarted());
        ASSERT_TRUE(essais::attend([&] {
            return essais::sortie_de(QStringLiteral("xclip"),
                                     {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                      QStringLiteral("-t"), QStringLiteral("TARGETS")},
                                     env())
                .contains(type);
        }));
    }
    // Read from another thread, as the page's worker does.
    lecture_x lit(const std::atomic<bool>* arret = nullptr, int delai_ms = 30000)
    {
        lecture_x r;
        std::thread t([&] { r = lit_presse_papier_x(x.nom().toLocal8Bit(), arret, delai_ms); });
        t.join();
        return r;
    }
};

TEST_F(XClipboard, SmallAndLargeTextsArriveWhole)
{
    const QByteArray petit = QStringLiteral("590123412345\r\n\u00e9t\u00e9 \u2028 \U0001F600\r\n").toUtf8();
    QByteArray grand;
    for (int i = 0; i < 300000; ++i)
        grand += QByteArray::number(400638133393LL + i) + "\r\n";
    for (const QByteArray& t : {petit, grand}) {
        SCOPED_TRACE(t.size());
        possede(t);
        const lecture_x r = lit();
        EXPECT_EQ(r.issue, lecture_x::texte);
        EXPECT_EQ(r.octets.size(), t.size());
        EXPECT_TRUE(r.octets == t);
        proprietaire.kill();
        proprietaire.waitForFinished();
    }
}

TEST_F(XClipboard, NoOwnerIsNoText)
{
    const lecture_x r = lit();
    EXPECT_EQ(r.issue, lecture_x::sans_texte);
    EXPECT_TRUE(r.octets.isEmpty());
}

TEST_F(XClipboard, OwnerWithoutTextIsNoText)
{
    possede(QByteArray("\x89PNG", 4), QStringLiteral("image/png"));
    const lecture_x r = lit();
    EXPECT_EQ(r.issue, lecture_x::sans_texte);
}

TEST_F(XClipboard, StopEndsTheWaitForASilentOwner)
{
    // A stopped owner never answers: the stop request ends the reading.
    QByteArray t(1000, 'a');
    possede(t);
    ASSERT_EQ(::kill(pid_t(proprietaire.processId()), SIGSTOP), 0);
    std::atomic<bool> arret{false};
    lecture_x r;
    std::thread lecteur([&] { r = lit_presse_papier_x(x.nom().toLocal8Bit(), &arret, 600000); });
    arret = true;
    lecteur.join();
    EXPECT_EQ(r.issue, lecture_x::echec);
    ::kill(pid_t(proprietaire.processId()), SIGCONT);
}

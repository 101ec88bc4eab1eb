// The kernel's table of processes as the program reads it, and the order of runs by their starts.
#include "quorvane/platform/table_processus.h"

#include <QString>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using plateforme::ordre_depart;

// The text of an order sorts as the orders do, and reads back whole; any other text is none.
TEST(RunOrder, TextSortsAsTheOrdersAndReadsBack)
{
    const ordre_depart ordres[] = {
        {.depart_ns = 0, .pid = 0},
        {.depart_ns = 999, .pid = 4194304},
        {.depart_ns = 1000, .pid = 2},
        {.depart_ns = 1000, .pid = 10},
        {.depart_ns = 1765000000010000000, .pid = 1},
        {.depart_ns = 9223372036854775807, .pid = 9999999999},
    };
    for (std::size_t i = 0; i < std::size(ordres); ++i) {
        const QString t = plateforme::texte_ordre(ordres[i]);
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(t.size(), plateforme::taille_texte_ordre);
        EXPECT_EQ(plateforme::lit_ordre(t), ordres[i]);
        if (i > 0) {
            EXPECT_LT(ordres[i - 1], ordres[i]);
            EXPECT_LT(plateforme::texte_ordre(ordres[i - 1]), t);
        }
    }
    const struct {
        const char* nom;
        QString texte;
    } autres[] = {
        {"empty", QString()},
        {"one digit short", QStringLiteral("000000000000000100_0000000001")},
        {"one digit more", QStringLiteral("00000000000000001000_0000000001")},
        {"no separator", QStringLiteral("0000000000000001000x0000000001")},
        {"a letter", QStringLiteral("000000000000000100a_0000000001")},
        {"a sign", QStringLiteral("-000000000000000100_0000000001")},
        {"another script's digit", QStringLiteral("000000000000000100") + QChar(0x0661) + QStringLiteral("_0000000001")},
    };
    for (const auto& a : autres)
        EXPECT_EQ(plateforme::lit_ordre(a.texte), std::nullopt) << a.nom;
}

// A run started after this one stands after it, and so does the present; this process's order is
// the same each time it is read.
TEST(RunOrder, LaterRunsAndThePresentComeAfter)
{
    const ordre_depart moi = plateforme::ordre_de_ce_processus();
    EXPECT_EQ(moi.pid, ::getpid());
    EXPECT_EQ(plateforme::ordre_de_ce_processus(), moi);
    EXPECT_LT(moi, plateforme::ordre_maintenant());

    // A child's start, read from the table while it waits, put on the same clock.
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        ::pause();
        ::_exit(0);
    }
    const int64_t debut = plateforme::debut_processus(enfant);
    ::kill(enfant, SIGKILL);
    ::waitpid(enfant, nullptr, 0);
    ASSERT_GE(debut, 0);
    EXPECT_GE(debut, plateforme::debut_processus(::getpid()));
    EXPECT_EQ(plateforme::debut_processus(enfant), -1) << "a process gone still reads as running";
}

// What the table says of this process: it runs, under this account, with its command line.
TEST(ProcessTable, ThisProcessAsTheKernelSeesIt)
{
    const QList<QByteArray> champs = plateforme::champs_processus(::getpid());
    ASSERT_FALSE(champs.isEmpty());
    EXPECT_EQ(champs[0], "R");
    EXPECT_EQ(plateforme::compte_processus(::getpid()), int64_t(::getuid()));
    const QStringList commande = plateforme::commande_processus(::getpid());
    ASSERT_FALSE(commande.isEmpty());
    EXPECT_TRUE(commande[0].endsWith(QStringLiteral("test_platform"))) << commande.join(u' ').toStdString();
    EXPECT_TRUE(plateforme::champs_processus(0).isEmpty());
    EXPECT_TRUE(plateforme::commande_processus(0).isEmpty());
    EXPECT_EQ(plateforme::compte_processus(0), -1);
}

#include "locale_aide.h"
#include "quorvane/core/chronometre.h"
#include "quorvane/core/globales_generiques.h"

#include <gtest/gtest.h>

TEST(Chronometre, DurationsInWords)
{
    struct Cas { double secondes; const char* attendu; const char* virgule; };
    const Cas cas[] = {
        {5.26, "5.3 seconds", "5,3 seconds"},
        {75.8, "1 minute and 15.0 seconds", "1 minute and 15,0 seconds"},
        {3725.4, "1 hour, 2 minutes and 5.0 seconds", "1 hour, 2 minutes and 5,0 seconds"},
        {7205, "2 hours and 5.0 seconds", "2 hours and 5,0 seconds"},
        {60.0, "60.0 seconds", "60,0 seconds"},
        {60.5, "1 minute and 0.0 second", "1 minute and 0,0 second"},
        {3600, "60 minutes and 0.0 second", "60 minutes and 0,0 second"},
        {3661, "1 hour, 1 minute and 1.0 second", "1 hour, 1 minute and 1,0 second"},
        {0.04, "0.1 second", "0,1 second"},
        {1.04, "1.0 seconds", "1,0 seconds"},
        {59.96, "60.0 seconds", "60,0 seconds"},
        {0, "0.0 second", "0,0 second"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendu);
        {
            locale_temporaire l(QLocale(QLocale::English, QLocale::UnitedKingdom));
            EXPECT_EQ(chronometre::en_mots(c.secondes * 1e6).toStdString(), c.attendu);
        }
        {
            locale_temporaire l(QLocale(QLocale::French, QLocale::France));
            EXPECT_EQ(chronometre::en_mots(c.secondes * 1e6).toStdString(), c.virgule);
        }
    }
}

TEST(Chronometre, PausesCountOnceAndReadingChangesNothing)
{
    locale_temporaire l(QLocale(QLocale::English, QLocale::UnitedStates));
    double t = 1000.0;
    chronometre c([&] { return t; });
    c.start();
    t += 20e6;          // 20 s of work
    c.stop();           // a question waits 10 s
    t += 10e6;
    EXPECT_EQ(c.heure_minute_seconde(), QStringLiteral("20.0 seconds"));
    EXPECT_EQ(c.heure_minute_seconde(), QStringLiteral("20.0 seconds"));  // still, on a paused one
    c.stop();           // a second pause request adds nothing
    c.restart();
    t += 5e6;
    EXPECT_EQ(c.heure_minute_seconde(), QStringLiteral("25.0 seconds"));
    c.restart();        // already running: the running interval is kept
    t += 5e6;
    EXPECT_DOUBLE_EQ(c.microsecondes(), 30e6);
    // Wall clock 40 s, one 10 s question: 30 s reported.
    c.start();          // a new run starts from 0
    t += 2e6;
    EXPECT_EQ(c.heure_minute_seconde(), QStringLiteral("2.0 seconds"));
}

TEST(ChangementInterne, HandlersActOnlyAtZeroAndGuardsNest)
{
    using namespace globales_generiques;
    int actions = 0;
    auto gestionnaire = [&] {
        if (changement_par_operateur())
            ++actions;
    };
    gestionnaire();
    {
        changement_interne_garde g1;
        gestionnaire();
        {
            changement_interne_garde g2;
            EXPECT_EQ(Changement_interne.load(), 2);
            gestionnaire();
        }
        gestionnaire();
    }
    gestionnaire();
    EXPECT_EQ(actions, 2);
    EXPECT_EQ(Changement_interne.load(), 0);
    EXPECT_EQ(Stade_debug.load(), 0);
}

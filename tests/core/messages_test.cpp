#include "quorvane/core/messages.h"
#include "quorvane/core/dialogues.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <thread>

using namespace bibliotheque;

namespace {

// Records what the message display receives, and on which thread.
struct afficheur_enregistreur {
    std::mutex m;
    QStringList vus;
    QList<QThread*> fils;
    afficheur_enregistreur()
    {
        installe_afficheur_msgdebug([this](const QString& t) {
            std::lock_guard l(m);
            vus << t;
            fils << QThread::currentThread();
        });
    }
    ~afficheur_enregistreur() { installe_afficheur_msgdebug({}); }
};

} // namespace

TEST(Msgdebug, SwitchOffShowsNothingUnlessForced)
{
    afficheur_enregistreur a;
    ASSERT_FALSE(messages_developpeur_actifs());
    msgdebug(QStringLiteral("Erreur en serveur_fi_paths"), false);
    debug_erreur_fichier(QStringLiteral("bibliotheque : get_read_fichier"));
    EXPECT_TRUE(a.vus.isEmpty());
    msgdebug(QStringLiteral("Exception en cp_onglets.import_export_parametres"), true);
    msgdebug(QString(), true);
    EXPECT_EQ(a.vus, QStringList({QStringLiteral("debug : Exception en cp_onglets.import_export_parametres"),
                                  QStringLiteral("debug : ")}));
    EXPECT_EQ(texte_erreur_fichier(QStringLiteral("x")),
              QString::fromUtf8("An error has been encountered during a file operation!\n\nThe process is "
                                "canceled.\n\ndebug dans le module « x »"));
}

TEST(Msgdebug, WorkersWaitForTheMainThreadAndNoMessageIsLost)
{
    int argc = 1;
    char nom[] = "test";
    char* argv[] = {nom, nullptr};
    QCoreApplication app(argc, argv);
    afficheur_enregistreur a;
    std::atomic<int> termines{0};
    std::atomic<bool> vu_avant_retour{true};
    auto travail = [&](const QString& t) {
        msgdebug(t, true);
        // The worker resumes only once the main thread has shown its message.
        std::lock_guard l(a.m);
        if (!a.vus.contains(QStringLiteral("debug : ") + t))
            vu_avant_retour = false;
        ++termines;
    };
    std::thread f1(travail, QStringLiteral("un")), f2(travail, QStringLiteral("deux"));
    QEventLoop boucle;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, &boucle, [&] {
        if (termines == 2)
            boucle.quit();
    });
    t.start(1);
    QTimer::singleShot(10000, &boucle, &QEventLoop::quit);
    boucle.exec();
    f1.join();
    f2.join();
    EXPECT_TRUE(vu_avant_retour);
    ASSERT_EQ(a.vus.size(), 2);
    EXPECT_TRUE(a.vus.contains(QStringLiteral("debug : un")));
    EXPECT_TRUE(a.vus.contains(QStringLiteral("debug : deux")));
    for (QThread* f : a.fils)
        EXPECT_EQ(f, app.thread());
}

TEST(InterfaceAides, BeepsPauseAfterEachBeep)
{
    QStringList journal;
    installe_signal_sonore([&] { journal << QStringLiteral("bip"); });
    installe_pause_bip([&](int ms) { journal << QString::number(ms); });
    bip(0);
    bip(-3);
    EXPECT_TRUE(journal.isEmpty());
    bip(2);
    EXPECT_EQ(journal, QStringList({"bip", "300", "bip", "300"}));
    installe_signal_sonore({});
    installe_pause_bip({});
}

TEST(InterfaceAides, DoubleClickIntervalCountsFromLastFalse)
{
    double maintenant = 5.0e9;
    installe_horloge_microsecondes([&] { return maintenant; });
    struct Cas { double ms; bool attendu; };
    const Cas cas[] = {{0, false}, {500, true}, {700, true}, {800, false}, {1000, true}, {1550, true}, {1551, false}, {1600, true}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ms);
        maintenant = 5.0e9 + c.ms * 1000.0;
        EXPECT_EQ(double_clic(), c.attendu);
    }
    installe_horloge_microsecondes({});
}

TEST(InterfaceAides, WebPagesCarryTheLanguageBeforeAnyAnchor)
{
    const QString racine = www_local_heberge();
    ASSERT_TRUE(racine.endsWith(QLatin1Char('/')));
    struct Cas { const char* page; const char* suite; };
    const Cas cas[] = {{"", ""},
                       {"utiliser.html", "utiliser.html?lg=en"},
                       {"utiliser/securisation.html#couleur", "utiliser/securisation.html?lg=en#couleur"},
                       {"a.html#x#y", "a.html?lg=en#x#y"},
                       {"a.html?b=1#x", "a.html?b=1&lg=en#x"},
                       {"page?x=1", "page?x=1&lg=en"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(url_racine_site(QString::fromUtf8(c.page)), racine + QString::fromUtf8(c.suite));
    }
    QList<QUrl> ouvertes;
    installe_ouvreur_url([&](const QUrl& u) { ouvertes << u; return true; });
    lance_html_racine_site(QStringLiteral("utiliser/serveur.html"));
    installe_ouvreur_url({});
    lance_html_racine_site(QStringLiteral("rien.html"));  // no opener: nothing happens
    ASSERT_EQ(ouvertes.size(), 1);
    EXPECT_EQ(ouvertes[0].toString(), racine + QStringLiteral("utiliser/serveur.html?lg=en"));
}

TEST(InterfaceAides, AnOpeningThatFailsIsToldThroughTheAlertOrTheInstalledReport)
{
    QStringList alertes;
    installe_alerte([&](const QString& m) { alertes << m; });
    installe_ouvreur_url([](const QUrl&) { return false; });
    EXPECT_FALSE(lance_html_racine_site(QStringLiteral("utiliser.html")));
    ASSERT_EQ(alertes.size(), 1);
    EXPECT_EQ(alertes[0], QStringLiteral("Quorvane could not open this page: no web browser answered.\n\n")
                              + url_racine_site(QStringLiteral("utiliser.html")));
    // An installed report takes its place.
    QList<QUrl> rapportes;
    installe_rapport_ouverture([&](const QUrl& u) { rapportes << u; });
    EXPECT_FALSE(ouvre_url(QUrl::fromLocalFile(QStringLiteral("/"))));
    EXPECT_EQ(rapportes, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/"))});
    EXPECT_EQ(alertes.size(), 1);
    // A success tells nothing.
    installe_ouvreur_url([](const QUrl&) { return true; });
    EXPECT_TRUE(ouvre_url(QUrl::fromLocalFile(QStringLiteral("/"))));
    EXPECT_EQ(rapportes.size(), 1);
    installe_rapport_ouverture({});
    installe_ouvreur_url({});
    installe_alerte({});
    EXPECT_EQ(texte_ouverture_impossible(QUrl::fromLocalFile(QStringLiteral("/")), true),
              QStringLiteral("Quorvane could not open this folder: no file manager answered.\n\n/\n\n"
                             "Its path has been copied to the clipboard."));
}

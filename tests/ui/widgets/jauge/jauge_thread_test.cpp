// The job runner with real threads and a scripted answerer. Every wait is on a signal or a
// condition, with a generous bound.
#include "aide_ui.h"
#include "quorvane/ui/widgets/jauge_thread.h"
#include "quorvane/ui/widgets/alerte_factice.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <stdexcept>

using ui::jauge_thread;
using ui::reponse_jauge;

namespace {

constexpr int borne_ms = 30000;

// Runs the event loop until the condition holds (or the bound passes).
bool attend(const std::function<bool()>& condition)
{
    QDeadlineTimer fin(borne_ms);
    while (!condition() && !fin.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return condition();
}

class JobRunner : public fixture_ui {
protected:
    ui::alerte_factice fausse;
    jauge_thread jt;
    QSignalSpy termine{&jt, &jauge_thread::run_termine};
    void SetUp() override
    {
        fixture_ui::SetUp();
        ui::installe_dialogue(&fausse);
    }
    void lance(jauge_thread::corps c)
    {
        jt.definit_run(std::move(c));
        jt.commencer();
    }
    bool fini() { return attend([&] { return termine.count() > 0; }) && !jt.run_en_cours(); }
};

} // namespace

TEST_F(JobRunner, FiresAtEachWholePercentAndEndsOnAHundred)
{
    std::vector<int> vus;
    QObject::connect(&jt, &jauge_thread::Timer, [&] {
        vus.push_back(jt.pb_jauge()->value());
        if (jt.declenchement_final()) {
            EXPECT_TRUE(jt.run_en_cours());
            jt.terminer();
        }
    });
    EXPECT_EQ(jt.label_jauge()->text(), QStringLiteral("100"));
    lance([](jauge_thread& j) {
        j.maximum = 1000;
        for (int i = 0; i < 1000 && !j.arret_premature_demande; ++i) {
            ++j.valeur;
            j.execute_ou_non_timer_graphique(0, false);
        }
        j.lance_timer_final();
    });
    EXPECT_EQ(jt.label_jauge()->text(), QStringLiteral("0"));
    ASSERT_TRUE(fini());
    EXPECT_LE(vus.size(), 101u + 1u);
    EXPECT_GE(vus.size(), 1u);
    EXPECT_EQ(vus.back(), 100);
    EXPECT_TRUE(std::is_sorted(vus.begin(), vus.end()));
    EXPECT_FALSE(jt.jauge_visible());
    EXPECT_EQ(jt.label_jauge()->text(), QStringLiteral("100"));
}

TEST_F(JobRunner, EveryNCallsFiresAtLeastThatOften)
{
    std::atomic<int> armements{0};
    lance([&](jauge_thread& j) {
        j.maximum = jauge_thread::sans_fin;
        for (int i = 0; i < 50; ++i) {
            ++j.valeur;
            // Each call with n = 1 fires: wait until the main thread has drawn it.
            j.execute_ou_non_timer_graphique(1, true);
            j.execute_sur_interface([&] { ++armements; });
        }
        j.lance_timer_final();
    });
    ASSERT_TRUE(fini());
    EXPECT_EQ(armements.load(), 50);
    EXPECT_GE(jt.nb_declenchements(), 50);
}

TEST_F(JobRunner, StopKeepsTheShareDoneAndOpenEndedJobsKeepTheirPercent)
{
    struct cas {
        const char* nom;
        int64_t maximum;
        bool arret;
        int attendu;
    } lignes[] = {
        {"stop at 37 of 100", 100, true, 37},
        {"open-ended without stop ends at 100", jauge_thread::sans_fin, false, 100},
        {"open-ended stopped keeps what the worker wrote", jauge_thread::sans_fin, true, 42},
        {"no items is 0 percent, then 100", 0, false, 100},
        {"no items stopped stays at 0", 0, true, 0},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(l.nom);
        termine.clear();
        lance([&](jauge_thread& j) {
            j.maximum = l.maximum;
            for (int i = 0; i < 100; ++i) {
                if (i == 37 && l.arret)
                    j.demande_arret();
                if (j.arret_premature_demande)
                    break;
                ++j.valeur;
                if (l.maximum == jauge_thread::sans_fin)
                    j.pourcentage = 42;
                j.execute_ou_non_timer_graphique(0, false);
            }
            j.lance_timer_final();
        });
        ASSERT_TRUE(fini());
        EXPECT_EQ(jt.pb_jauge()->value(), l.attendu);
    }
}

TEST_F(JobRunner, QuestionsAreShownByTheMainThread)
{
    struct cas {
        const char* nom;
        std::function<void(jauge_thread&)> question;
        ui::alerte_factice::reponse choix;   // the operator's choice
        reponse_jauge attendu;
        int dossiers;
    } lignes[] = {
        {"go on", [](jauge_thread& j) { j.affiche_annuler_poursuivre("Bad line"); },
         ui::alerte_factice::clic("Go on"), reponse_jauge::poursuivre, 0},
        {"cancel", [](jauge_thread& j) { j.affiche_annuler_poursuivre("Bad line"); },
         ui::alerte_factice::clic("Cancel"), reponse_jauge::annuler, 0},
        {"keyboard on cancel/go on", [](jauge_thread& j) { j.affiche_annuler_poursuivre("Bad line"); }, {},
         reponse_jauge::aucune, 0},
        {"ok", [](jauge_thread& j) { j.affiche_ok("Done"); }, ui::alerte_factice::clic("OK"), reponse_jauge::ok, 0},
        {"ok of ok/cancel", [](jauge_thread& j) { j.affiche_ok_annuler("Keep?"); },
         ui::alerte_factice::clic("OK"), reponse_jauge::ok, 0},
        {"keyboard on ok/cancel", [](jauge_thread& j) { j.affiche_ok_annuler("Keep?"); }, {},
         reponse_jauge::annuler, 0},
        {"report link opens the folder", [](jauge_thread& j) { j.affiche_ok_visu("Done", "/tmp/r.txt"); },
         ui::alerte_factice::clic("Open the obtained file folder"), reponse_jauge::ok, 1},
        {"report closed from the keyboard opens nothing", [](jauge_thread& j) { j.affiche_ok_visu("Done", "/tmp/r.txt"); },
         {}, reponse_jauge::ok, 0},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(l.nom);
        int dossiers = 0;
        ui::voisinage().ouvre_dossier_de = [&](const QString& f) {
            EXPECT_EQ(f, QStringLiteral("/tmp/r.txt"));
            ++dossiers;
        };
        fausse.questions.clear();
        fausse.a_venir = {l.choix};
        termine.clear();
        reponse_jauge gardee{};
        fausse.repondeur = {};
        lance([&](jauge_thread& j) {
            l.question(j);
            gardee = j.reponse();
            j.lance_timer_final();
        });
        ASSERT_TRUE(fini());
        EXPECT_EQ(gardee, l.attendu);
        EXPECT_EQ(dossiers, l.dossiers);
        ASSERT_EQ(fausse.questions.size(), 1);
        EXPECT_TRUE(fausse.questions[0].clef.isEmpty());
    }
    // The report with its folder link is the button-and-link form.
    EXPECT_EQ(fausse.questions[0].forme, QStringLiteral("proposition_bouton_lien"));
}

// The worker's questions told by the button pressed on the real dialog, with the mouse or the
// keyboard: the answer kept is the button's, none for the keyboard on "Cancel"/"Go on" and
// "Cancel" on "OK"/"Cancel".
TEST_F(JobRunner, WorkerQuestionsTellTheButtonPressed)
{
    ui::installe_dialogue(nullptr);
    using clic = QWidget* (*)(ui::w_alerte&);
    const clic premier = [](ui::w_alerte& w) -> QWidget* { return w.bt_un(); };
    const clic deuxieme = [](ui::w_alerte& w) -> QWidget* { return w.bt_deux(); };
    const clic clavier = [](ui::w_alerte&) -> QWidget* { return nullptr; };
    const struct {
        const char* nom;
        bool poursuivre;   // the "Cancel"/"Go on" question, else "OK"/"Cancel"
        clic bouton;
        reponse_jauge gardee;
    } lignes[] = {
        {"go on", true, deuxieme, reponse_jauge::poursuivre},
        {"cancel", true, premier, reponse_jauge::annuler},
        {"keyboard on cancel/go on", true, clavier, reponse_jauge::aucune},
        {"ok", false, premier, reponse_jauge::ok},
        {"cancel of ok/cancel", false, deuxieme, reponse_jauge::annuler},
        {"keyboard on ok/cancel", false, clavier, reponse_jauge::annuler},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(l.nom);
        ui::script_modal s;
        s.ajoute([&](ui::w_secondaire& f) {
            auto& w = static_cast<ui::w_alerte&>(f);
            EXPECT_EQ(w.bt_un()->text(), l.poursuivre ? QStringLiteral("Cancel") : QStringLiteral("OK"));
            if (QWidget* c = l.bouton(w))
                QTest::mouseClick(c, Qt::LeftButton);
            else
                QTest::keyClick(&w, Qt::Key_Escape);
        });
        termine.clear();
        reponse_jauge gardee{};
        lance([&](jauge_thread& j) {
            if (l.poursuivre)
                j.affiche_annuler_poursuivre(QStringLiteral("Bad line"));
            else
                j.affiche_ok_annuler(QStringLiteral("Keep?"));
            gardee = j.reponse();
            j.lance_timer_final();
        });
        ASSERT_TRUE(fini());
        EXPECT_EQ(gardee, l.gardee);
        EXPECT_EQ(s.nb_affichages(), 1);
        EXPECT_EQ(s.nb_echecs(), 0);
    }
}

TEST_F(JobRunner, QuestionWaitsForTheDialogOnScreenInsteadOfBeingCancelled)
{
    std::atomic<bool> question_vue{false};
    reponse_jauge recue{};
    jt.definit_run([&](jauge_thread& j) {
        j.affiche_annuler_poursuivre(QStringLiteral("worker"));
        recue = j.reponse();
    });
    int questions_pendant = -1;
    fausse.repondeur = [&](const ui::alerte_factice::question& q) -> ui::alerte_factice::reponse {
        if (q.msg == QLatin1String("main")) {
            // The main thread's own dialog is up: the worker's question is posted meanwhile.
            jt.commencer();
            EXPECT_TRUE(attend([&] { return jt.question_en_attente(); }));
            // Give the firing every chance to run inside this display.
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
            questions_pendant = static_cast<int>(fausse.questions.size());
            return ui::alerte_factice::clic("OK");
        }
        question_vue = true;
        return ui::alerte_factice::clic("Go on");
    };
    ui::dialogue().message(QStringLiteral("main"));
    EXPECT_EQ(questions_pendant, 1);
    ASSERT_TRUE(fini());
    EXPECT_TRUE(question_vue.load());
    EXPECT_EQ(recue, reponse_jauge::poursuivre);
}

TEST_F(JobRunner, QuitReleasesAWaitingWorker)
{
    reponse_jauge recue = reponse_jauge::aucune;
    std::atomic<bool> apres{false};
    jt.definit_run([&](jauge_thread& j) {
        j.affiche_ok_annuler(QStringLiteral("worker"));
        recue = j.reponse();
        apres = true;
        j.lance_timer_final();  // returns at once: the run is being quit
    });
    bool quitte = false;
    fausse.repondeur = [&](const ui::alerte_factice::question&) -> ui::alerte_factice::reponse {
        jt.commencer();
        EXPECT_TRUE(attend([&] { return jt.question_en_attente(); }));
        quitte = jt.quitter(borne_ms);
        return {.code = 1};   // "OK"
    };
    ui::dialogue().message(QStringLiteral("main"));
    EXPECT_TRUE(quitte);
    EXPECT_TRUE(apres.load());
    EXPECT_EQ(recue, reponse_jauge::annuler);
    EXPECT_FALSE(jt.run_en_cours());
    EXPECT_EQ(fausse.questions.size(), 1);
}

TEST_F(JobRunner, AnExceptionEndsTheRunAndHandsItOver)
{
    int timers = 0;
    QObject::connect(&jt, &jauge_thread::Timer, [&] { ++timers; });
    lance([](jauge_thread& j) {
        j.maximum = 10;
        j.valeur = 4;
        throw std::runtime_error("disk full");
    });
    ASSERT_TRUE(fini());
    EXPECT_TRUE(jt.run_echoue());
    EXPECT_TRUE(jt.arret_premature_demande.load());
    EXPECT_GE(timers, 1);
    EXPECT_EQ(jt.pb_jauge()->value(), 40);
    // The next run starts clean.
    termine.clear();
    lance([](jauge_thread& j) { j.lance_timer_final(); });
    ASSERT_TRUE(fini());
    EXPECT_FALSE(jt.run_echoue());
}

TEST_F(JobRunner, SecondStartStopsTheLiveWorkerWithoutKillingIt)
{
    std::atomic<bool> premier_fini{false};
    std::atomic<bool> premier_demarre{false};
    lance([&](jauge_thread& j) {
        premier_demarre = true;
        while (!j.arret_premature_demande)
            QThread::yieldCurrentThread();
        premier_fini = true;
    });
    ASSERT_TRUE(attend([&] { return premier_demarre.load(); }));
    termine.clear();
    std::atomic<int64_t> depart{-1};
    lance([&](jauge_thread& j) {
        depart = j.valeur.load();
        j.lance_timer_final();
    });
    EXPECT_TRUE(premier_fini.load());
    ASSERT_TRUE(attend([&] { return termine.count() > 0 && depart.load() >= 0 && !jt.run_en_cours(); }));
    EXPECT_EQ(depart.load(), 0);
}

TEST_F(JobRunner, TimeSpentOnQuestionsIsNotCounted)
{
    static std::atomic<int64_t> horloge{0};
    bibliotheque::installe_horloge_microsecondes([] { return static_cast<double>(horloge.load()); });
    fausse.repondeur = [](const ui::alerte_factice::question&) -> ui::alerte_factice::reponse {
        horloge += 5'000'000;  // the operator thinks for five seconds
        return {.code = 1};   // "OK"
    };
    double compte = -1;
    lance([&](jauge_thread& j) {
        horloge += 1'000'000;
        j.affiche_ok(QStringLiteral("pause"));
        horloge += 2'000'000;
        compte = j.chrono.microsecondes();
        j.lance_timer_final();
    });
    ASSERT_TRUE(fini());
    bibliotheque::installe_horloge_microsecondes({});
    EXPECT_DOUBLE_EQ(compte, 3'000'000.0);
}

TEST_F(JobRunner, WorkerRunsMainThreadWorkAndGaugeSurvivesDestructionWithALiveWorker)
{
    Qt::HANDLE principal = QThread::currentThreadId();
    Qt::HANDLE vu = nullptr;
    lance([&](jauge_thread& j) {
        j.execute_sur_interface([&] { vu = QThread::currentThreadId(); });
        j.lance_timer_final();
    });
    ASSERT_TRUE(fini());
    EXPECT_EQ(vu, principal);

    std::atomic<bool> sorti{false};
    {
        jauge_thread locale;
        std::atomic<bool> parti{false};
        locale.definit_run([&](jauge_thread& j) {
            parti = true;
            struct fin {
                std::atomic<bool>& s;
                ~fin() { s = true; }
            } f{sorti};
            for (;;)
                j.execute_ou_non_timer_graphique(0, false);  // never polls the stop flag
        });
        locale.commencer();
        ASSERT_TRUE(attend([&] { return parti.load(); }));
    }
    EXPECT_TRUE(sorti.load());
}

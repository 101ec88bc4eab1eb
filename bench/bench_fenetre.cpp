// Launch to the main window's first paint, beside a bare Qt Widgets window shown the same way
// (goal: within 3 times of it). Offscreen, in one process; the ratio is printed as a counter.
#include "quorvane/server/hote.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/w_main.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char nom[] = "bench_fenetre";
    static char* argv[] = {nom, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Notes the first paint of any widget of one window.
class guetteur : public QObject {
public:
    QWidget* fenetre = nullptr;
    bool peinte = false;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && fenetre)
            if (auto* w = qobject_cast<QWidget*>(o); w && w->window() == fenetre)
                peinte = true;
        return false;
    }
};

// Nanoseconds from `ouvre` until its window's first paint.
double jusqu_a_la_peinture(const std::function<QWidget*()>& ouvre)
{
    guetteur g;
    application().installEventFilter(&g);
    QElapsedTimer t;
    t.start();
    g.fenetre = ouvre();
    while (!g.peinte)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ns = static_cast<double>(t.nsecsElapsed());
    application().removeEventFilter(&g);
    return ns;
}

struct dossiers {
    QTemporaryDir tmp;
    dossiers()
    {
        QDir().mkpath(tmp.path() + "/a");
        ::setenv("QUORVANE_APPDATA_DIR", QFile::encodeName(tmp.path() + "/a").constData(), 1);
        ::setenv("QUORVANE_DOCUMENTS_DIR", QFile::encodeName(tmp.path()).constData(), 1);
        ::setenv("QUORVANE_SHARED_DIR", QFile::encodeName(tmp.path()).constData(), 1);
    }
};

double lancement_fenetre()
{
    static serveur::hote hote;
    const double ns = jusqu_a_la_peinture([] {
        ui::lancement_toutes_fonctions_en_tempo_apropos(hote, 0, QString());
        return &ui::w_main::instance();
    });
    ui::lancement_termine_toutes_fonctions();
    ui::w_main::detruit();
    return ns;
}

double fenetre_nue()
{
    QWidget* w = nullptr;
    const double ns = jusqu_a_la_peinture([&w] {
        w = new QWidget;
        w->resize(640, 430);
        w->show();
        return w;
    });
    delete w;
    return ns;
}

void BM_LancementJusquALaPremierePeinture(benchmark::State& state)
{
    dossiers d;
    application();
    double fenetre = 0, nue = 0;
    for (auto _ : state) {
        state.PauseTiming();
        nue += fenetre_nue();
        state.ResumeTiming();
        fenetre += lancement_fenetre();
    }
    state.counters["ratio_fenetre_nue"] = fenetre / nue;
}
BENCHMARK(BM_LancementJusquALaPremierePeinture)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FenetreNue(benchmark::State& state)
{
    application();
    for (auto _ : state)
        benchmark::DoNotOptimize(fenetre_nue());
}
BENCHMARK(BM_FenetreNue)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();

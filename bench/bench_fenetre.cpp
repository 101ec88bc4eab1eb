// Launch to the main window's first paint, beside a bare Qt Widgets program showing one
// window (goal: within 3 times of it). Each launch is a child process of this benchmark
// (offscreen): "--fenetre" opens the main window as the all-functions launch does, "--nue" shows
// one empty window; each exits at its first paint. The ratio of the two is printed as a counter.
#include "quorvane/server/hote.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/w_main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#ifdef QUORVANE_PAGES_INSCRITES
namespace ui_module {
void inscrit_pages_construites();
}
#endif

namespace {

// Ends the process at the first paint of any widget of the window.
class guetteur : public QObject {
public:
    QWidget* fenetre = nullptr;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && fenetre)
            if (auto* w = qobject_cast<QWidget*>(o); w && w->window() == fenetre)
                std::_Exit(0);
        return false;
    }
};

int enfant(int argc, char** argv, bool fenetre)
{
    QApplication app(argc, argv);
    guetteur g;
    app.installEventFilter(&g);
    if (fenetre) {
#ifdef QUORVANE_PAGES_INSCRITES
        ui_module::inscrit_pages_construites();
#endif
        static serveur::hote hote;
        ui::lancement_toutes_fonctions_en_tempo_apropos(hote, 0, QString());
        g.fenetre = &ui::w_main::instance();
    } else {
        auto* w = new QWidget;
        w->resize(640, 430);
        g.fenetre = w;
        w->show();
    }
    return app.exec();
}

QString executable;

double lance(const char* mode)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(executable, {QString::fromLatin1(mode)});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    return static_cast<double>(t.nsecsElapsed());
}

void BM_LancementJusquALaPremierePeinture(benchmark::State& state)
{
    double fenetre = 0, nue = 0;
    for (auto _ : state) {
        state.PauseTiming();
        nue += lance("--nue");
        state.ResumeTiming();
        fenetre += lance("--fenetre");
    }
    state.counters["ratio_programme_nu"] = fenetre / nue;
    state.counters["programme_nu_ms"] = nue / state.iterations() / 1e6;
}
BENCHMARK(BM_LancementJusquALaPremierePeinture)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc > 1 && (std::strcmp(argv[1], "--fenetre") == 0 || std::strcmp(argv[1], "--nue") == 0))
        return enfant(1, argv, std::strcmp(argv[1], "--fenetre") == 0);
    // The launches read and write their settings in a folder of their own.
    QTemporaryDir tmp;
    QDir().mkpath(tmp.path() + QStringLiteral("/a"));
    ::setenv("QUORVANE_APPDATA_DIR", QFile::encodeName(tmp.path() + QStringLiteral("/a")).constData(), 1);
    ::setenv("QUORVANE_DOCUMENTS_DIR", QFile::encodeName(tmp.path()).constData(), 1);
    ::setenv("QUORVANE_SHARED_DIR", QFile::encodeName(tmp.path()).constData(), 1);
    // The update check asks a closed local port, never the network.
    ::setenv("QUORVANE_VERSION_URL", "http://127.0.0.1:9/serveur/version.html", 1);
    {
        QCoreApplication core(argc, argv);
        executable = QCoreApplication::applicationFilePath();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

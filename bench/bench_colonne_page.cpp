// Transcribe-column page as the operator runs it: 1,000,000 EAN-13 lines from the clipboard through
// "Import the clipboard, then transcribe, then export to the clipboard" on the page's worker,
// against a loop that only copies the same strings (split, copy each line, join) in the same run
// (counter "ratio_copie"). Also the peak memory of the process ("pic_Mo") and the longest gap
// between two ticks of a 10 ms timer on the main thread during the run ("ecart_max_ms"; the goal
// is under 50 ms).
#include "quorvane/pages/trans_colonne/rapport.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/pages/trans_colonne/csp_trans_colonne.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/jauge_thread.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

constexpr int nb_lignes = 1000000;

QApplication& application()
{
    static int argc = 1;
    static char nom[] = "bench_colonne_page";
    static char* argv[] = {nom, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

const QString& colonne()
{
    static const QString t = [] {
        QString s;
        s.reserve(nb_lignes * 15);
        for (int i = 0; i < nb_lignes; ++i)
            s += QString::number(400638133393LL + i) + QStringLiteral("\r\n");
        return s;
    }();
    return t;
}

double pic_mo()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void BM_colonne_page(benchmark::State& state)
{
    application();
    transcription_partage::numero_codage_appli = 1;
    ui::alerte_factice alerte;
    ui::installe_dialogue(&alerte);
    const QString& texte = colonne();
    double page_s = 0, copie_s = 0;
    qint64 ecart_max = 0;
    for (auto _ : state) {
        csp_trans_colonne page;
        page.activer_pages_objectif = nullptr;
        QGuiApplication::clipboard()->setText(texte);
        QElapsedTimer chrono;
        QElapsedTimer tic;
        QTimer minuterie;
        minuterie.setInterval(10);
        QObject::connect(&minuterie, &QTimer::timeout, [&] {
            ecart_max = std::max(ecart_max, tic.restart());
        });
        QEventLoop boucle;
        QObject::connect(page.jt_colonnes, &ui::jauge_thread::run_termine, &boucle, &QEventLoop::quit);
        chrono.start();
        tic.start();
        minuterie.start();
        page.action = trans_colonne::actions::importer_transcrire_exporter;
        page.lancer_action();
        boucle.exec();
        minuterie.stop();
        page_s += chrono.nsecsElapsed() / 1e9;
        if (page.nbLignesExportees != nb_lignes)
            state.SkipWithError("lines lost");

        chrono.start();
        QStringList lignes = texte.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QStringList copies;
        copies.reserve(lignes.size());
        for (const QString& l : lignes)
            copies << QString(l.constData(), l.size());
        const QString jointe = copies.join(QLatin1Char('\n'));
        benchmark::DoNotOptimize(jointe);
        copie_s += chrono.nsecsElapsed() / 1e9;
    }
    ui::installe_dialogue(nullptr);
    state.counters["page_s"] = page_s / double(state.iterations());
    state.counters["copie_s"] = copie_s / double(state.iterations());
    state.counters["ratio_copie"] = page_s / copie_s;
    state.counters["ecart_max_ms"] = double(ecart_max);
    state.counters["pic_Mo"] = pic_mo();
}
BENCHMARK(BM_colonne_page)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();

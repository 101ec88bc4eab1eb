// Transcribe-column page: the clipboard column parser on 1,000,000 lines of 13 digits ended by
// CR LF, against QString::split of the same text at its line ends (counter "ratio_split"); and the
// export of the page's columns of 1,000,000 data to print as protected text (with the text made
// as the clipboard gives it), RTF table and HTML table, against joining the same lines with LF
// (counter "ratio_join"). All measured in the same run.
#include "quorvane/ui/pages/trans_colonne/exportation.h"
#include "quorvane/ui/pages/trans_colonne/importation.h"

#include <QStringList>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace trans_colonne;

namespace {

constexpr int nb_lignes = 1000000;

const QString& presse_papiers()
{
    static const QString t = [] {
        QString s;
        s.reserve(nb_lignes * 15);
        for (int i = 0; i < nb_lignes; ++i)
            s += QString::number(4006381333931LL + i) + QStringLiteral("\r\n");
        return s;
    }();
    return t;
}

const QStringList& a_imprimer()
{
    static const QStringList l = [] {
        QStringList r;
        r.reserve(nb_lignes);
        for (int i = 0; i < nb_lignes; ++i)
            r << QStringLiteral("4(006381|333%1>").arg(i % 1000, 3, 10, QLatin1Char('0'));
        return r;
    }();
    return l;
}

// The same lines as the page keeps them, none in error.
struct colonnes {
    colonne_textes textes;
    colonne_mentions mentions;
};

const colonnes& colonnes_a_imprimer()
{
    static const colonnes c = [] {
        colonnes r;
        for (const QString& l : a_imprimer()) {
            r.textes.append(l);
            r.mentions.append(false);
        }
        return r;
    }();
    return c;
}

double secondes(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_import(benchmark::State& state)
{
    const QString& t = presse_papiers();
    double nous = 0, pair = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const resultat_import_compact r = importer_colonne_utf8(t.toUtf8());
        nous += secondes(t0);
        if (r.valeurs.size() != nb_lignes)
            state.SkipWithError("lines lost");
        t0 = std::chrono::steady_clock::now();
        const QStringList s = t.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        pair += secondes(t0);
        benchmark::DoNotOptimize(s);
    }
    state.counters["ratio_split"] = nous / pair;
    state.counters["car_par_s"] = benchmark::Counter(double(t.size()) * double(state.iterations()) / nous);
}
BENCHMARK(BM_import)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_export(benchmark::State& state, enum_formats format)
{
    const QStringList& l = a_imprimer();
    const colonnes& c = colonnes_a_imprimer();
    parametres_export p;
    p.format = format;
    p.protection_texte = true;
    p.police = QStringLiteral("EanQ36L");
    p.corps = 36;
    double nous = 0, pair = 0;
    qsizetype octets = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const bilan_export b = exporter_colonne(p, c.textes, c.mentions, c.textes.size());
        const QByteArray texte = b.contenu ? texte_utf8(*b.contenu) : QByteArray();
        nous += secondes(t0);
        octets = b.contenu ? texte.size() + b.contenu->rtf.size() + b.contenu->html.size() : 0;
        t0 = std::chrono::steady_clock::now();
        const QString s = l.join(QLatin1Char('\n'));
        pair += secondes(t0);
        benchmark::DoNotOptimize(s);
    }
    state.counters["ratio_join"] = nous / pair;
    state.counters["Mo_par_s"] = double(octets) * double(state.iterations()) / nous / 1e6;
}
BENCHMARK_CAPTURE(BM_export, texte_protege, enum_formats::texte_pur)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_export, rtf_tableau, enum_formats::rtf_tableau)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_export, html_tableau, enum_formats::html_tableau)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

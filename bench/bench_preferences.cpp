// Reading and writing a preference file of the usual size (68 keys) and a large text area.
#include "quorvane/core/preferences.h"

#include <benchmark/benchmark.h>

namespace {

void remplit(int cles, int taille_valeur)
{
    preferences::nouveau_dictionnaire();
    for (int i = 0; i < cles; ++i)
        preferences::dictionnaire_parametres().insert(QStringLiteral("creer_fichier_cle_%1").arg(i),
                                                      QStringLiteral("v&<%1>").arg(i).repeated(taille_valeur));
}

void BM_EcritureXml(benchmark::State& etat)
{
    remplit(68, static_cast<int>(etat.range(0)));
    for (auto _ : etat)
        benchmark::DoNotOptimize(preferences::cree_xml_depuis_dictionnaire_parametres());
}
BENCHMARK(BM_EcritureXml)->Arg(1)->Arg(1000);

void BM_LectureXml(benchmark::State& etat)
{
    remplit(68, static_cast<int>(etat.range(0)));
    const QByteArray xml = *preferences::cree_xml_depuis_dictionnaire_parametres();
    for (auto _ : etat) {
        preferences::nouveau_dictionnaire();
        benchmark::DoNotOptimize(preferences::importe_xml_depuis_string(QByteArrayView(xml)));
    }
    etat.SetBytesProcessed(etat.iterations() * xml.size());
}
BENCHMARK(BM_LectureXml)->Arg(1)->Arg(1000);

} // namespace

BENCHMARK_MAIN();

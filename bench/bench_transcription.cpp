// Data transcribed per second for each coding, on one thread and on every core.
#include "quorvane/transcription/codages.h"
#include "quorvane/transcription/transcription.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// One valid datum per coding, with the options that go with it.
struct echantillon {
    int64_t codage;
    const char* donnees;
    bool reserves;
    int64_t controle;
    const char* speciale;
};
constexpr echantillon echantillons[] = {
    {1, "12345678901212345", true, 0, ""},
    {2, "96385074", true, 0, ""},
    {3, "CODE 39", false, 1, "*"},
    {4, "123456789012", true, 0, ""},
    {5, "12345612", false, 0, ""},
    {6, "1234567", false, 1, ""},
    {7, "123456", true, 0, ""},
    {8, "Code 128", false, 0, ""},
    {9, "A\tB", false, 0, ""},
    {10, "Code 128", false, 0, ""},
    {11, "1234567890128", true, 0, ""},
    {12, "(01)0950110153000(17)140704(10)AB-123", false, 0, ""},
    {13, "1234567890123", false, 0, ""},
    {14, "123", false, 1, "AB"},
    {15, "1234567", false, 1, ""},
    {16, "1234567", false, 0, ""},
    {17, "123456", false, 0, ""},
    {18, "123456", false, 0, ""},
    {19, "123456", false, 0, "7"},
    {20, "ISBN 1-234-56789-X", false, 0, "978"},
    {21, "012345676", false, 0, ""},
    {22, "123456", false, 0, ""},
    {23, "123456789012", false, 0, ""},
};
static_assert(std::size(echantillons) == transcription_bibliotheque::nombre_codages);

void transcrit(benchmark::State& etat, const echantillon& e)
{
    classe_objet_transcripteur t;
    t.init_numero_codage = e.codage;
    t.init_demande_reserves = e.reserves;
    t.init_nb_car_controle = e.controle;
    t.chaine_speciale = QString::fromUtf8(e.speciale);
    const plateforme::texte_donnee donnees(QString::fromUtf8(e.donnees));
    bool ok = true;
    for (auto _ : etat) {
        ok = t.transcrit(donnees) && ok;
        benchmark::DoNotOptimize(t.retour_chaine_resultat);
    }
    etat.SetItemsProcessed(etat.iterations());
    // Codings not written yet report their error instead of a speed worth reading.
    if (!ok)
        etat.SetLabel("refused: " + t.retour_chaine_resultat.toStdString());
}

const bool enregistres = [] {
    for (const auto& e : echantillons) {
        const std::string nom = std::string("transcrit/") + transcription_bibliotheque::codage(e.codage)->nom;
        benchmark::RegisterBenchmark(nom.c_str(), transcrit, e)->Threads(1)->ThreadPerCpu()->UseRealTime();
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();

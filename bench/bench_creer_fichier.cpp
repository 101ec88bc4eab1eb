// Create-file run: 1,000,000 rows of EAN-13 codes (a constant and a 9-digit counter), each
// transcribed and written, measured in the same run as the delimited writer alone writing the
// same strings (computed beforehand). The counter "ratio_ecrivain" gives the run's time over the
// writer's time, "ratio_cpu_ecrivain" the same in processor time of the thread; the goal is 2 or
// less. Both put their file in place the same way (temporary file synced, then renamed).
#include "quorvane/files/ecrivain.h"
#include "quorvane/ui/pages/creer_fichier/creation.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>

using namespace creer_fichier;
using ArrayPartageStream::type_mot;

namespace {

constexpr int64_t nb_lignes = 1000000;

QTemporaryDir& dossier()
{
    static QTemporaryDir d;
    return d;
}

parametres_creation parametres()
{
    modele_creer_fichier m;
    m.increment_change(u"1");
    m.nb_lignes_change(QString::number(nb_lignes));
    m.maj_saisie(QStringLiteral("123"), QStringLiteral("000000000"), QString());
    m.objet_transcripteur.init_numero_codage = 1;   // EAN-13
    m.objet_transcripteur.init_erreurs_simplifiees = true;
    choix_sortie s;
    s.codage = {plateforme::encodage::utf8, false};
    return m.parametres_run(dossier().filePath(QStringLiteral("run.txt")), s, type_mot::simple);
}

// The rows of the run, made once: the data to code and its data to print.
const QList<QStringList>& lignes_calculees()
{
    static const QList<QStringList> lignes = [] {
        const parametres_creation p = parametres();
        classe_objet_transcripteur t = p.objet_transcripteur;
        QList<QStringList> r;
        r.reserve(nb_lignes);
        for (int64_t i = 0; i < nb_lignes; ++i) {
            const QString code = p.chaine_gauche_initiale + nombre_complete(uint64_t(i), p.nb_chiffres_mini);
            t.transcrit(code);
            r.append(QStringList{code, t.retour_chaine_resultat});
        }
        return r;
    }();
    return lignes;
}

double secondes_depuis(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double cpu_secondes()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void ecrivain_seul(const parametres_creation& p)
{
    ArrayOutputStream e(dossier().filePath(QStringLiteral("ecrivain.txt")), p.sortie.codage, p.sortie.delimiteur,
                        p.sortie.fin_ligne, p.sortie.guillemets);
    QStringList champs(2);
    for (const QStringList& l : lignes_calculees()) {
        champs[0] = l[0];
        champs[1] = l[1];
        e.WriteArray(champs, p.types);
    }
    e.Close();
}

void BM_creer_fichier(benchmark::State& state)
{
    const parametres_creation p = parametres();
    lignes_calculees();
    double run = 0, run_cpu = 0, ecrivain = 0, ecrivain_cpu = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        double c0 = cpu_secondes();
        const resultat_creation r = creer_thread(p, liaisons_creation{});
        run += secondes_depuis(t0);
        run_cpu += cpu_secondes() - c0;
        if (r.correctes != nb_lignes)
            state.SkipWithError("rows refused");

        t0 = std::chrono::steady_clock::now();
        c0 = cpu_secondes();
        ecrivain_seul(p);
        ecrivain += secondes_depuis(t0);
        ecrivain_cpu += cpu_secondes() - c0;
    }
    const double n = double(state.iterations());
    state.counters["run_s"] = run / n;
    state.counters["ecrivain_s"] = ecrivain / n;
    state.counters["ratio_ecrivain"] = run / ecrivain;
    state.counters["ratio_cpu_ecrivain"] = run_cpu / ecrivain_cpu;
    state.counters["lignes_par_s"] = benchmark::Counter(double(nb_lignes) * n / run);
}
BENCHMARK(BM_creer_fichier)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Transcribe-file run: 1,000,000 records of a semicolon file in UTF-8, three fields, EAN-13 data
// in the second, through the page's worker (column 2 replaced by its data to print), measured in
// the same run as the reader copying every record to the writer with the same settings. The
// counter "ratio_copie" gives the run's time over the copy's time; the goal is 2 or less.
// "pic_ko_1m" and "pic_ko_5m" give the growth of the process's peak memory over a run of 1,000,000
// and then of 5,000,000 records: the file is streamed, so the second stays near the first (goal:
// within 1.1 times).
// "BM_previsu" reads the same 1,000,000 records into the preview window through the page, as the
// operator does with "Preview with that coding": "pause_max_ms" is the longest the main thread
// went without serving a 10 ms timer (goal: under 50 ms, "ratio_pause" = pause_max_ms / 50), and
// "lots" the number of batches the table received.
#include "quorvane/files/ecrivain.h"
#include "quorvane/files/lecteur.h"
#include "quorvane/core/dialogues.h"
#include "quorvane/ui/pages/trans_fichier/csp_trans_fichier.h"
#include "quorvane/ui/pages/trans_fichier/execution.h"
#include "quorvane/ui/pages/trans_fichier/verrou_fichier.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/jauge_thread.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sys/resource.h>

using namespace trans_fichier;
using ArrayPartageStream::type_mot;

namespace {

QTemporaryDir& dossier()
{
    static QTemporaryDir d;
    return d;
}

QString source(int64_t lignes)
{
    const QString f = dossier().filePath(QStringLiteral("source_%1.csv").arg(lignes));
    if (QFile::exists(f))
        return f;
    QFile s(f);
    if (!s.open(QIODevice::WriteOnly))
        return {};
    QByteArray lot;
    for (int64_t i = 0; i < lignes; ++i) {
        lot += "client ";
        lot += QByteArray::number(i);
        lot += ";978";
        lot += QByteArray::number(100000000 + i % 900000000);
        lot += ";Paris\n";
        if (lot.size() > (1 << 20)) {
            s.write(lot);
            lot.clear();
        }
    }
    s.write(lot);
    return f;
}

parametres_transcription parametres(int64_t lignes)
{
    parametres_transcription p;
    p.fichier_lecture = source(lignes);
    p.fichier_ecriture = dossier().filePath(QStringLiteral("result.csv"));
    p.codage_origine = plateforme::encodage::utf8;
    p.delimiteur_origine = 59;
    p.sortie = {59, {plateforme::encodage::utf8, false}, QStringLiteral("\n"),
                ArrayPartageStream::protection_guillemets::si_necessaire};
    p.plan = verifie_prepare_saisies({59, QStringLiteral("2"), action_transcription::remplacer_colonne}, {}, {}).plan;
    p.objet_transcripteur.init_numero_codage = 1;   // EAN-13
    p.objet_transcripteur.init_erreurs_simplifiees = true;
    p.type_mots_symbologie = type_mot::simple;
    return p;
}

void copie(const parametres_transcription& p)
{
    ArrayInputStream l(p.fichier_lecture, p.codage_origine, p.delimiteur_origine, p.sortie.delimiteur);
    ArrayOutputStream e(dossier().filePath(QStringLiteral("copie.csv")), p.sortie.codage, p.sortie.delimiteur,
                        p.sortie.fin_ligne, p.sortie.guillemets);
    while (!l.EOF_ && !l.erreur && !e.erreur) {
        QStringList champs = l.ReadArray_Transcription();
        if (fin_apres_fin_ligne(l, champs))
            break;
        e.WriteArray(champs, l.Types_mots);
    }
    l.Close();
    e.Close();
}

double secondes_depuis(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

long pic_ko()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_trans_fichier(benchmark::State& state)
{
    const parametres_transcription p = parametres(1000000);
    double run = 0, ref = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const resultat_transcription r = transcription_thread(p, {});
        run += secondes_depuis(t0);
        if (r.correctes != 1000000)
            state.SkipWithError("records refused");
        t0 = std::chrono::steady_clock::now();
        copie(p);
        ref += secondes_depuis(t0);
    }
    const double n = double(state.iterations());
    state.counters["run_s"] = run / n;
    state.counters["copie_s"] = ref / n;
    state.counters["ratio_copie"] = run / ref;
}
BENCHMARK(BM_trans_fichier)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_trans_fichier_memoire(benchmark::State& state)
{
    const parametres_transcription p1 = parametres(1000000);
    const parametres_transcription p5 = parametres(5000000);
    for (auto _ : state) {
        const long avant = pic_ko();
        transcription_thread(p1, {});
        const long apres_1m = pic_ko();
        transcription_thread(p5, {});
        const long apres_5m = pic_ko();
        state.counters["pic_ko_1m"] = double(apres_1m);
        state.counters["pic_ko_5m"] = double(apres_5m);
        state.counters["ratio_pic"] = double(apres_5m) / double(apres_1m);
        state.counters["croissance_ko_1m"] = double(apres_1m - avant);
    }
}
BENCHMARK(BM_trans_fichier_memoire)->Iterations(1)->Unit(benchmark::kMillisecond);

// The open dialog of the page answers the bench's file; the other dialogs their first choice.
class ouverture_fixe : public bibliotheque::dialogues_fichiers {
public:
    QString fichier;
    std::optional<QString> ouvrir(const bibliotheque::demande_dialogue&) override { return fichier; }
    std::optional<QString> enregistrer(const bibliotheque::demande_dialogue&) override { return std::nullopt; }
    std::optional<QString> choisir_dossier(const bibliotheque::demande_dialogue&) override { return std::nullopt; }
};

void BM_previsu(benchmark::State& state)
{
    static int argc = 1;
    static char nom[] = "bench_trans_fichier";
    static char* argv[] = {nom, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    ouverture_fixe dialogues;
    dialogues.fichier = source(1000000);
    ui::alerte_factice alerte;
    bibliotheque::installe_dialogues(&dialogues);
    ui::installe_dialogue(&alerte);
    trans_fichier::verrou_fichier::activer_pages_codage() = [](bool) {};
    for (auto _ : state) {
        csp_trans_fichier page;
        page.cb_previsualiser->setChecked(true);
        page.popup_delimiteur_origine->setCurrentIndex(2);
        page.popup_codage_origine->setCurrentIndex(2);
        page.tf_numero_colonne->setText(QStringLiteral("2"));
        int lots = 0;
        QObject::connect(page.previsu()->table->modele(), &QAbstractItemModel::rowsInserted, [&] { ++lots; });
        QElapsedTimer montre;
        qint64 dernier = 0, pause = 0;
        QTimer battement;
        battement.setInterval(10);
        QObject::connect(&battement, &QTimer::timeout, [&] {
            const qint64 t = montre.elapsed();
            pause = std::max(pause, t - dernier);
            dernier = t;
        });
        montre.start();
        battement.start();
        const auto t0 = std::chrono::steady_clock::now();
        page.bt_transcrire->click();
        while (page.var_stade != enum_stade_fichier::previsu_montree && page.var_stade != enum_stade_fichier::repos)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        state.counters["lecture_s"] = secondes_depuis(t0);
        battement.stop();
        if (page.previsu()->table->nb_lignes() != 1000000)
            state.SkipWithError("rows missing");
        state.counters["pause_max_ms"] = double(pause);
        state.counters["ratio_pause"] = double(pause) / 50.0;
        state.counters["lots"] = lots;
        page.bt_annuler->click();
    }
    ui::installe_dialogue(nullptr);
    bibliotheque::installe_dialogues(nullptr);
}
BENCHMARK(BM_previsu)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

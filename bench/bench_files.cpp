// Delimited text files: records per second for reading, and for reading plus writing, a
// 1-million-line file in UTF-8 and in UTF-16, each measured in the same run as a plain line
// copy of the same file (QTextStream lines in the same encoding, and raw byte lines). The
// counters "ratio_copie_texte" and "ratio_copie_octets" give our time over the copy's time,
// "ratio_cpu_copie_texte" the same in processor time of the thread (the file written by the
// writer is also synced to disk when it is put in place, which the copies are not);
// "rss_croissance_Mo" is how much the process's peak memory grew during the run.
#include "quorvane/files/ecrivain.h"
#include "quorvane/files/lecteur.h"
#include "quorvane/platform/codec.h"

#include <QFile>
#include <QStringConverter>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <ctime>
#include <sys/resource.h>

using ArrayPartageStream::protection_guillemets;

namespace {

constexpr int nb_lignes = 1000000;

struct source {
    QString chemin;
    plateforme::codage_texte codage_ecriture;
    QStringConverter::Encoding qt;
};

QTemporaryDir& dossier()
{
    static QTemporaryDir d;
    return d;
}

// A transcribe-file input: a number, a quoted text holding the delimiter and a doubled
// quote, a code, a few accented characters. Generated in pieces, never held whole.
const source& fichier(plateforme::encodage enc)
{
    static std::map<plateforme::encodage, source> fichiers;
    auto it = fichiers.find(enc);
    if (it != fichiers.end())
        return it->second;
    const bool u16 = enc == plateforme::encodage::utf16le;
    source s;
    s.chemin = dossier().filePath(u16 ? QStringLiteral("source16.txt") : QStringLiteral("source8.txt"));
    s.codage_ecriture = {enc, u16};  // the rows "Unicode UTF-16" (with its mark) and "Unicode UTF-8"
    s.qt = u16 ? QStringConverter::Utf16LE : QStringConverter::Utf8;
    QFile f(s.chemin);
    if (!f.open(QIODevice::WriteOnly))
        std::abort();
    f.write(plateforme::marque_ordre(enc));
    QString morceau;
    for (int i = 0; i < nb_lignes; ++i) {
        morceau += QString::number(100000000 + i) + QStringLiteral(";\"Article ") + QString::number(i % 977)
                   + QStringLiteral(", \"\"lot\"\" A\";CODE-") + QString::number(i % 10007)
                   + QStringLiteral(";\u00E9t\u00E9 \u20AC\n");
        if (morceau.size() > 1 << 16) {
            f.write(plateforme::encode(morceau, enc));
            morceau.clear();
        }
    }
    f.write(plateforme::encode(morceau, enc));
    f.close();
    return fichiers.emplace(enc, s).first->second;
}

double secondes_depuis(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Processor time of this thread: steadier than the clock on a loaded machine.
double cpu_secondes()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

long rss_max_ko()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

std::int64_t lecture(const source& s)
{
    ArrayInputStream l(s.chemin, s.codage_ecriture.enc, 59, 59);
    std::int64_t n = 0;
    while (!l.EOF_ && !l.erreur) {
        const QStringList r = l.ReadArray_Transcription();
        benchmark::DoNotOptimize(r);
        ++n;
    }
    return n;
}

std::int64_t lecture_ecriture(const source& s)
{
    ArrayInputStream l(s.chemin, s.codage_ecriture.enc, 59, 59);
    ArrayOutputStream e(dossier().filePath(QStringLiteral("sortie.txt")), s.codage_ecriture, 59,
                        QStringLiteral("\n"), protection_guillemets::idem_origine);
    std::int64_t n = 0;
    while (!l.EOF_ && !l.erreur && !e.erreur) {
        QStringList r = l.ReadArray_Transcription();
        if (l.EOF_ && r.isEmpty())
            break;
        e.WriteArray(r, l.Types_mots);
        ++n;
    }
    e.Close();
    return n;
}

// The plain copies the reader and writer are compared with.
void copie_texte(const source& s)
{
    QFile in(s.chemin), out(dossier().filePath(QStringLiteral("copie.txt")));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        std::abort();
    QTextStream ti(&in), to(&out);
    ti.setEncoding(s.qt);
    to.setEncoding(s.qt);
    QString ligne;
    while (ti.readLineInto(&ligne))
        to << ligne << '\n';
}

void copie_octets(const source& s)
{
    QFile in(s.chemin), out(dossier().filePath(QStringLiteral("copie.txt")));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        std::abort();
    char ligne[4096];
    qint64 n;
    while ((n = in.readLine(ligne, sizeof ligne)) > 0)
        out.write(ligne, n);
}

template <bool ecriture>
void BM_fichier(benchmark::State& state, plateforme::encodage enc)
{
    const source& s = fichier(enc);
    const long rss_avant = rss_max_ko();
    double nous = 0, texte = 0, octets = 0, cpu_nous = 0, cpu_texte = 0;
    std::int64_t enregistrements = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        double c0 = cpu_secondes();
        enregistrements += ecriture ? lecture_ecriture(s) : lecture(s);
        const double t = secondes_depuis(t0);
        cpu_nous += cpu_secondes() - c0;
        nous += t;
        state.SetIterationTime(t);
        t0 = std::chrono::steady_clock::now();
        c0 = cpu_secondes();
        copie_texte(s);
        texte += secondes_depuis(t0);
        cpu_texte += cpu_secondes() - c0;
        t0 = std::chrono::steady_clock::now();
        copie_octets(s);
        octets += secondes_depuis(t0);
    }
    state.counters["ratio_cpu_copie_texte"] = cpu_nous / cpu_texte;
    state.SetItemsProcessed(enregistrements);
    state.counters["ratio_copie_texte"] = nous / texte;
    state.counters["ratio_copie_octets"] = nous / octets;
    state.counters["rss_croissance_Mo"] = double(rss_max_ko() - rss_avant) / 1024.0;
}

void BM_lecture_utf8(benchmark::State& s) { BM_fichier<false>(s, plateforme::encodage::utf8); }
void BM_lecture_utf16(benchmark::State& s) { BM_fichier<false>(s, plateforme::encodage::utf16le); }
void BM_lecture_ecriture_utf8(benchmark::State& s) { BM_fichier<true>(s, plateforme::encodage::utf8); }
void BM_lecture_ecriture_utf16(benchmark::State& s) { BM_fichier<true>(s, plateforme::encodage::utf16le); }

BENCHMARK(BM_lecture_utf8)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lecture_utf16)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lecture_ecriture_utf8)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lecture_ecriture_utf16)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Transcribe-column page on a display of its own (Xvfb), the clipboard owned by another process
// (xclip), as a spreadsheet owns it: 1,000,000 EAN-13 lines through "Import the clipboard, then
// transcribe, then export to the clipboard", QUORVANE_BENCH_TOURS rounds (default 5) on one page,
// each also running the floor, each with the machine's load ("charge"). All in the same run:
// - "ratio_plancher": the page's chain over the floor of a plain Qt program doing the least of it
//   (read the clipboard from xclip, split at the line ends, quote each line, join, set it back),
//   round by round (median, _min, _max); goal 1.3 at most;
// - "ratio_moteur": the transcription step alone ("Transcribe the column to code" after an
//   import) over the batch engine on the same data; goal 3 at most;
// - "pic_par_texte": the peak memory of a run (VmHWM, reset before each run) above what the
//   process held when the run started, over the clipboard text's size (its UTF-8 bytes); goal
//   under 3, the same from run to run ("pic_Mo_1" ... "pic_Mo_3"), and "pic_par_texte_utf16" over
//   the text as a Qt string holds it; "colonnes_Mo": the bytes of the two columns' texts at the
//   end of a run (what the board shows, the floor of any peak), and "pic_hors_colonnes_Mo" the
//   rest of the highest peak; "garde_Mo": what the process
//   still holds above the idle page once the board is emptied and another program has taken the
//   clipboard;
// - "ecart_max_ms": the longest gap between two ticks of a 10 ms timer on the main thread during
//   the chains; and the same for the slow cases of the interface, each against 50 ms: the
//   preview of the 1M-line clipboard ("apercu_ms"), a message of 1.3 MB ("message_ms"), a
//   2,000,000-character value imported, transcribed and shown ("valeur_longue_ms"), the drag
//   picture of 5,000 Code 128 characters at 108 points ("image_drag_ms", the time it takes).
#include "colonne_presse_papier.h"
#include "mesures.h"

#include "quorvane/tests/support/attente.h"
#include "quorvane/ui/pages/trans_colonne/colonne.h"
#include "quorvane/ui/pages/trans_colonne/rapport.h"
#include "quorvane/transcription/moteur_lot.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/output/dessin_code_barres.h"
#include "quorvane/ui/pages/trans_colonne/page/csp_trans_colonne.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/jauge_thread.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFontDatabase>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

essais::affichage_virtuel& ecran()
{
    static essais::affichage_virtuel* e = new essais::affichage_virtuel;
    return *e;
}

QTemporaryDir& dossier()
{
    static QTemporaryDir d;
    return d;
}

bool x_pret = false;

QApplication& application()
{
    static int argc = 1;
    static char nom[] = "bench_colonne_page";
    static char* argv[] = {nom, nullptr};
    static QApplication* app = [] {
        x_pret = ecran().demarre(false) && !QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty();
        if (x_pret) {
            qputenv("DISPLAY", ecran().nom().toLocal8Bit());
            qputenv("QT_QPA_PLATFORM", "xcb");
            qputenv("DBUS_SESSION_BUS_ADDRESS", essais::sans_bus_de_session(dossier().path()).toLocal8Bit());
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return new QApplication(argc, argv);
    }();
    return *app;
}

QString fichier(const char* nom, const QByteArray& contenu) { return fichier_dans(dossier(), nom, contenu); }

// xclip owns the clipboard with the file's text until another program takes it.
std::unique_ptr<QProcess> xclip_possede(const QString& f)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), ecran().nom());
    p->setProcessEnvironment(env);
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start(QStringLiteral("xclip"),
             {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i"), f});
    p->waitForStarted();
    essais::attend([&] {
        return essais::sortie_de(QStringLiteral("xclip"),
                                 {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                  QStringLiteral("-t"), QStringLiteral("TARGETS")},
                                 env)
            .contains(QLatin1String("UTF8_STRING"));
    });
    // Qt hears of the new owner through its event loop.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 200 || QGuiApplication::clipboard()->ownsClipboard())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return p;
}

// /proc/self/status in MB.
double statut_mo(const char* cle)
{
    std::ifstream f("/proc/self/status");
    std::string l;
    while (std::getline(f, l))
        if (l.rfind(cle, 0) == 0)
            return std::stod(l.substr(std::strlen(cle))) / 1024.0;
    return -1;
}
void remet_pic()
{
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

// The longest gap between two ticks of a 10 ms timer while `f` runs (ms).
template <typename F>
qint64 ecart_pendant(F&& f)
{
    qint64 ecart = 0;
    QElapsedTimer tic;
    QTimer minuterie;
    minuterie.setInterval(10);
    QObject::connect(&minuterie, &QTimer::timeout, [&] { ecart = std::max(ecart, tic.restart()); });
    tic.start();
    minuterie.start();
    f();
    ecart = std::max(ecart, tic.restart());
    return ecart;
}

// Runs an action on the page and waits for the end of its run.
void lance(csp_trans_colonne& page, trans_colonne::action_colonne action)
{
    QEventLoop boucle;
    QObject::connect(page.jt_colonnes, &ui::jauge_thread::run_termine, &boucle, &QEventLoop::quit);
    page.action = action;
    page.lancer_action();
    if (page.jt_colonnes->run_en_cours() || !page.interface_colonne_active())
        boucle.exec();
}

void prepare_page(csp_trans_colonne& page)
{
    page.activer_pages_objectif = nullptr;
    page.travail_fichier_en_cours = [] { return false; };
    page.ouvre();
    page.show();
}

void BM_chaine_presse_papier_x(benchmark::State& state)
{
    application();
    if (!x_pret) {
        state.SkipWithError("Xvfb or xclip missing");
        return;
    }
    transcription_partage::numero_codage_appli = 1;
    ui::alerte_factice alerte;
    ui::installe_dialogue(&alerte);
    const QString f = fichier("colonne.txt", colonne());
    const QString petit = fichier("petit.txt", "x\n");
    std::vector<double> pages, planchers, pics, charges;
    double garde = 0;
    double colonnes = 0;
    qint64 ecart = 0;
    {
        csp_trans_colonne page;
        prepare_page(page);
        QCoreApplication::processEvents();
        const double repos = statut_mo("VmRSS:");
        for (auto _ : state) {
            for (long run = 0; run < reglage_env("QUORVANE_BENCH_TOURS", 5); ++run) {
                charges.push_back(charge_moyenne());
                auto proprietaire = xclip_possede(f);
                // The floor of the round before gives its text back once another program owns
                // the clipboard: the page's run starts from the idle page's memory.
                while (QGuiApplication::clipboard()->ownsClipboard())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                trans_colonne::rend_memoire();
                const double avant = statut_mo("VmRSS:");
                remet_pic();
                QElapsedTimer chrono;
                chrono.start();
                ecart = std::max(ecart, ecart_pendant([&] { lance(page, trans_colonne::action_colonne::importer_transcrire_exporter); }));
                pages.push_back(chrono.nsecsElapsed() / 1e9);
                pics.push_back(statut_mo("VmHWM:") - avant);
                if (page.nbLignesExportees != nb_lignes)
                    state.SkipWithError("lines lost");
                colonnes = double(page.tableau_a_coder.taille_octets() + page.tableau_a_imprimer.taille_octets())
                           / (1024.0 * 1024.0);
                lance(page, trans_colonne::action_colonne::vider);
                // Another program takes the clipboard: the page holds nothing more.
                proprietaire = xclip_possede(f);
                QElapsedTimer rendu;
                rendu.start();
                while (rendu.elapsed() < 500)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                garde = std::max(garde, statut_mo("VmRSS:") - repos);
                // The floor in the same round, after the page's run and its hold are read: the
                // same text read from xclip, split, quoted, joined and set back.
                QElapsedTimer plancher;
                plancher.start();
                const QString t = QGuiApplication::clipboard()->text();
                const QStringList lignes = t.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
                QStringList protegees;
                protegees.reserve(lignes.size());
                for (const QString& l : lignes)
                    protegees << QLatin1Char('"') + QString(l).replace(QLatin1String("\""), QLatin1String("\"\""))
                                     + QLatin1Char('"');
                QGuiApplication::clipboard()->setText(protegees.join(QLatin1Char('\n')));
                planchers.push_back(plancher.nsecsElapsed() / 1e9);
                std::fprintf(stderr, "round %ld: page %.3f s, floor %.3f s, ratio %.2f, peak %.1f MB, load %.2f\n",
                             run + 1, pages.back(), planchers.back(), pages.back() / planchers.back(), pics.back(),
                             charges.back());
            }
            auto autre = xclip_possede(petit);
        }
    }
    ui::installe_dialogue(nullptr);
    const double texte_mo = double(colonne().size()) / (1024.0 * 1024.0);
    compteurs_etendue(state, "page_s", pages);
    compteurs_etendue(state, "plancher_s", planchers);
    compteurs_etendue(state, "ratio_plancher", ratios(pages, planchers));
    compteurs_etendue(state, "charge", charges);
    for (std::size_t i = 0; i < pics.size(); ++i)
        state.counters["pic_Mo_" + std::to_string(i + 1)] = pics[i];
    const double pic = *std::max_element(pics.begin(), pics.end());
    state.counters["pic_Mo_par_Mligne"] = pic * 1e6 / nb_lignes;
    state.counters["texte_Mo"] = texte_mo;
    state.counters["pic_par_texte"] = pic / texte_mo;
    // The same text held as a Qt string (two bytes a character), as a plain Qt program holds it.
    state.counters["pic_par_texte_utf16"] = pic / (2 * texte_mo);
    state.counters["colonnes_Mo"] = colonnes;
    state.counters["pic_hors_colonnes_Mo"] = pic - colonnes;
    state.counters["garde_Mo"] = garde;
    state.counters["ecart_max_ms"] = double(ecart);
}
BENCHMARK(BM_chaine_presse_papier_x)->Iterations(1)->Unit(benchmark::kSecond);

// Seconds for the batch engine over the values joined by LF (all cores), results kept.
double duree_moteur()
{
    QByteArray d = colonne();
    d.replace("\r\n", "\n");
    d.chop(1);
    transcription_bibliotheque::reglages_lot r;
    r.numero_codage = 1;
    qsizetype pos = 0;
    QByteArray sortie;
    const auto debut = std::chrono::steady_clock::now();
    transcription_bibliotheque::transcrit_flux(
        r, plateforme::encodage::utf8, QStringLiteral("\n"),
        [&](char* t, int64_t n) -> int64_t {
            const int64_t k = std::min<int64_t>(n, d.size() - pos);
            std::memcpy(t, d.constData() + pos, std::size_t(k));
            pos += k;
            return k;
        },
        {plateforme::encodage::utf8, QStringLiteral("\n")},
        [&](QByteArrayView v) {
            sortie.append(v);
            return true;
        });
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

void BM_transcription_contre_moteur(benchmark::State& state)
{
    application();
    if (!x_pret) {
        state.SkipWithError("Xvfb or xclip missing");
        return;
    }
    transcription_partage::numero_codage_appli = 1;
    ui::alerte_factice alerte;
    ui::installe_dialogue(&alerte);
    const QString f = fichier("colonne.txt", colonne());
    std::vector<double> etapes, moteurs;
    for (auto _ : state) {
        csp_trans_colonne page;
        prepare_page(page);
        for (int run = 0; run < 3; ++run) {
            auto proprietaire = xclip_possede(f);
            lance(page, trans_colonne::action_colonne::importer);
            QElapsedTimer chrono;
            chrono.start();
            lance(page, trans_colonne::action_colonne::transcrire);
            etapes.push_back(chrono.nsecsElapsed() / 1e9);
            if (page.nbLignesTranscritesEtAffichees != nb_lignes)
                state.SkipWithError("lines lost");
            moteurs.push_back(duree_moteur());
        }
    }
    ui::installe_dialogue(nullptr);
    state.counters["transcription_s"] = mediane(etapes);
    state.counters["moteur_s"] = mediane(moteurs);
    state.counters["ratio_moteur"] = mediane(etapes) / mediane(moteurs);
}
BENCHMARK(BM_transcription_contre_moteur)->Iterations(1)->Unit(benchmark::kSecond);

// Closes the dialog once it has been on screen for a while.
void ferme_dialogue_apres(int ms)
{
    auto* t = new QTimer;
    auto* vu = new QElapsedTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, vu, ms] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        if (!vu->isValid())
            vu->start();
        if (vu->elapsed() < ms)
            return;
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
        t->stop();
        t->deleteLater();
        delete vu;
    });
    t->start();
}

void BM_reactivite(benchmark::State& state)
{
    application();
    if (!x_pret) {
        state.SkipWithError("Xvfb or xclip missing");
        return;
    }
    transcription_partage::numero_codage_appli = 1;
    const QString f = fichier("colonne.txt", colonne());
    const QString longue = fichier("longue.txt", QByteArray(2000000, '7') + "\r\n");
    qint64 apercu = 0, message = 0, valeur_longue = 0;
    double image_drag = 0;
    for (auto _ : state) {
        csp_trans_colonne page;
        prepare_page(page);
        {
            auto proprietaire = xclip_possede(f);
            apercu = ecart_pendant([&] {
                ferme_dialogue_apres(300);
                page.previsualiser_presse_papier();
            });
        }
        {
            const QString texte = QString::fromLatin1(colonne().left(1300000));
            message = ecart_pendant([&] {
                ferme_dialogue_apres(300);
                ui::dialogue().message(texte);
            });
        }
        {
            ui::alerte_factice alerte;
            ui::installe_dialogue(&alerte);
            auto proprietaire = xclip_possede(longue);
            valeur_longue = ecart_pendant([&] {
                lance(page, trans_colonne::action_colonne::importer_transcrire);
                page.hide();
                page.show();
                QElapsedTimer t;
                t.start();
                while (t.elapsed() < 300)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            });
            ui::installe_dialogue(nullptr);
        }
        {
            QString cb;
            for (int i = 0; i < 5000; ++i)
                cb += QChar(u'!' + i % 90);
            // In the Code 128 font of this build when there is one, else in the text font.
            const int id = QFontDatabase::addApplicationFont(QStringLiteral(QUORVANE_BUILD_DIR "/fontes/ttf/C128Q36N.ttf"));
            const QStringList familles = QFontDatabase::applicationFontFamilies(id);
            QFont police(familles.isEmpty() ? dessin_code_barres::nom_police_texte() : familles.first());
            police.setPixelSize(108);
            QElapsedTimer t;
            t.start();
            const QImage i = dessin_code_barres::dessine_dragpict(cb, police, Qt::blue, QSize(1440, 900));
            image_drag = t.nsecsElapsed() / 1e6;
            benchmark::DoNotOptimize(i);
        }
    }
    state.counters["apercu_ms"] = double(apercu);
    state.counters["message_ms"] = double(message);
    state.counters["valeur_longue_ms"] = double(valeur_longue);
    state.counters["image_drag_ms"] = image_drag;
}
BENCHMARK(BM_reactivite)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The display of the benchmark's own ends with it, once nothing of Qt is connected to it.
    if (x_pret) {
        delete qApp;
        ecran().arrete();
    }
    return 0;
}

#pragma once
// The progress gauge and job runner of the batch pages: a bar with its percent read-out, one
// worker thread, and the hand-over of progress, questions and the end of the run to the main
// thread.
//
// How a page runs a job:
//   1. Main thread: set up the page (its stage), `jt.definit_run(corps)`, then `jt.commencer()`.
//   2. Worker (`corps(jt)`): `jt.maximum = count` (or jauge_thread::sans_fin for an open-ended
//      job, writing `jt.pourcentage` itself) before the first progress call; per item: the work,
//      `++jt.valeur`, `jt.execute_ou_non_timer_graphique(0, false)`; leave the loop when
//      `jt.arret_premature_demande` is true. The worker never touches a widget nor page data
//      read by the main thread: it hands results over with `execute_sur_interface`.
//   3. Worker, on a problem: `jt.affiche_annuler_poursuivre(text)`, then stop unless
//      `jt.reponse()` is reponse_jauge::poursuivre ("Go on"). The question is shown by the main
//      thread once no other dialog is on screen; the worker waits for the answer (the stopwatch
//      pauses meanwhile).
//   4. Worker, at the end: the report (`affiche_ok`, or `affiche_ok_visu` with the result file),
//      the page's final stage, and last `jt.lance_timer_final()`.
//   5. Main thread, slot on `Timer` (raised at every firing): refresh the page from its stage; at
//      the last firing (`jt.declenchement_final()`) call `jt.terminer()` and unlock the page. `run_termine` follows once the
//      worker has ended, whatever happened (a failed run too: `run_echoue()`), so a page can
//      also unlock there.
// Stopping: `jt.demande_arret()` (the stop button). Quitting: `jt.quitter(ms)` stops the job,
// answers a waiting question with its cancel value and waits for the worker up to ms. No
// worker is ever killed; a gauge destroyed with a live worker makes every later gauge call of
// that worker leave its body, and waits for it.
#include "quorvane/core/chronometre.h"
#include "quorvane/platform/fil_travail.h"

#include <QWidget>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>

class QLabel;
class QProgressBar;

namespace ui {

// What the operator answered a worker's question: its "Cancel", "Go on" or "OK", or nothing
// chosen (a "Cancel"/"Go on" question closed from the keyboard).
enum class reponse_jauge { aucune, annuler, poursuivre, ok };

class jauge_thread : public QWidget {
    Q_OBJECT
public:
    explicit jauge_thread(QWidget* parent = nullptr);
    ~jauge_thread() override;

    static constexpr int64_t sans_fin = std::numeric_limits<int64_t>::max();
    using corps = std::function<void(jauge_thread&)>;

    // ---- Main thread
    // The job's body, run on the worker thread at each commencer.
    void definit_run(corps c) { run_ = std::move(c); }
    void commencer();
    // Hides the gauge; progress firings then draw nothing. A question or the end still pending
    // is answered all the same, so no worker is left waiting.
    void terminer();
    // True while the job's body runs (waiting for an answer included); once false, whatever the
    // body wrote is visible to the caller.
    bool run_en_cours() const;
    bool jauge_visible() const { return !isHidden(); }
    void set_jauge_visible(bool v);
    // The stop button: the worker notices at its next item.
    void demande_arret() { arret_premature_demande = true; }
    // Stop, answer a waiting question with its cancel value, and wait up to delai_ms (negative:
    // no bound) for the worker to end. True when it has ended.
    bool quitter(int delai_ms);
    // Any thread: every live gauge quits as above, all within delai_ms. Touches no widget, so
    // the process's end may call it whatever state the interface is in.
    static void quitter_toutes(int delai_ms);
    // The last run ended by an exception (reported, and the run handed over as if stopped).
    bool run_echoue() const { return echec_.load(); }
    // Firings served since the gauge was made (each raised Timer).
    int64_t nb_declenchements() const { return nb_declenchements_; }
    // True during the Timer of the run's last firing (lance_timer_final).
    bool declenchement_final() const { return declenchement_final_; }
    // A question or the end of the run is waiting for the main thread.
    bool question_en_attente() const;

    QProgressBar* pb_jauge() const { return pb_jauge_; }
    QLabel* label_jauge() const { return label_jauge_; }
    QLabel* label_pourcent() const { return label_pourcent_; }

    // ---- Shared between the worker and the main thread
    std::atomic<int64_t> maximum{0};
    std::atomic<int64_t> valeur{0};
    std::atomic<int64_t> pourcentage{0};
    std::atomic<bool> arret_premature_demande{false};
    // Working time of the job, without the time spent on questions.
    chronometre chrono;

    // ---- Worker thread
    // After each item: fires when the shown percent changes, or every n calls when n >= 1.
    // The worker never sleeps here (`dormir` is accepted for the callers' sake).
    void execute_ou_non_timer_graphique(int64_t n, bool dormir);
    // Questions; each returns once answered, the answer kept in reponse() (a question released
    // on quitting gets its cancel value).
    void affiche_annuler_poursuivre(const QString& msg);  // annuler, poursuivre or aucune (keyboard)
    void affiche_ok(const QString& msg);                  // ok
    void affiche_ok_annuler(const QString& msg);          // ok or annuler (the keyboard too)
    // ok; the link "Open the obtained file folder" opens the folder of `fichier` first.
    void affiche_ok_visu(const QString& msg, const QString& fichier);
    // The answer to this worker's last question.
    reponse_jauge reponse() const;
    // The job's last call: the final percent (100, or the share done after a stop request or
    // when the job did not reach its end, `complet` false) and a last firing; returns once the
    // main thread has served it.
    void lance_timer_final(bool complet = true);
    // Runs f on the main thread and returns once it has run; false when the run is being
    // stopped or quit and f was not run.
    bool execute_sur_interface(std::function<void()> f);

signals:
    // Main thread, at every firing (progress, question, end).
    void Timer();
    // Main thread, once the worker has ended.
    void run_termine();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    enum type_demande : int { progression = 0, annuler_poursuivre = 1, ok = 2, ok_annuler = 3, ok_visu = 5,
                              finale = 10, action = 11 };
    struct demande {
        uint64_t numero = 0;
        int type = progression;
        QString message;
        QString fichier;
        std::function<void()> f;
        bool en_cours = false;
        bool servie = false;
        reponse_jauge reponse;
    };
    struct arret_force {};

    void demande_quitter();
    void corps_thread(const corps& c);
    reponse_jauge poser(int type, const QString& msg, const QString& fichier, std::function<void()> f = {});
    void armer();
    void declenchement();
    void repond(uint64_t numero, const reponse_jauge& r);
    void affecte_pourcentage();
    void dessine();
    void verifie_tue() const;
    static reponse_jauge annulation(int type);

    QLabel* label_jauge_;
    QLabel* label_pourcent_;
    QProgressBar* pb_jauge_;
    corps run_;
    plateforme::fil_travail fil_;

    // Standard mutex and condition: what the thread sanitizer sees through.
    mutable std::mutex verrou_;
    std::condition_variable condition_;
    std::optional<demande> demande_;   // guarded by verrou_
    reponse_jauge reponse_ = reponse_jauge::aucune;  // guarded by verrou_
    uint64_t numero_ = 0;              // guarded by verrou_
    bool liberation_ = false;          // guarded by verrou_: questions get their cancel value
    bool fin_corps_ = true;            // guarded by verrou_: the body has returned
    std::atomic<bool> tue_{false};
    std::atomic<bool> echec_{false};
    std::atomic<bool> declenchement_en_attente_{false};

    // Worker only.
    int64_t nb_appels_ = 0;
    int64_t pourcentage_memo_ = 0;
    // Main thread only.
    bool actif_ = true;
    bool attend_fin_affichage_ = false;
    bool declenchement_final_ = false;
    int64_t nb_declenchements_ = 0;
};

} // namespace ui

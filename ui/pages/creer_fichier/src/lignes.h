#pragma once
// The rows of a run, transcribed ahead of the writer: on the worker alone for a small run, by a
// few helper threads for a large one, handed over in row order.
#include "quorvane/ui/pages/creer_fichier/creation.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace creer_fichier {

// One row: its data to code and the transcriber's outputs.
struct ligne_transcrite {
    QString code;
    bool ok = false;
    QString resultat;
    QString checksum;
    QString reelle;
    QString legende;
};

// Makes row k (from 0) with transcriber t.
void transcrit_ligne(const parametres_creation& p, classe_objet_transcripteur& t, int64_t k, ligne_transcrite& l);

class source_lignes {
public:
    // `fils`: helper threads; 0 chooses from the run's size and the processors, 1 makes the rows
    // on the calling thread.
    source_lignes(const parametres_creation& p, int fils);
    // Stops the helpers and waits for them (each ends the batch it is making).
    ~source_lignes();
    source_lignes(const source_lignes&) = delete;
    source_lignes& operator=(const source_lignes&) = delete;

    // Row k; k goes up by one from 0. The row is the caller's until the next call, which may
    // take back the texts the caller swapped in.
    ligne_transcrite& ligne(int64_t k);

private:
    struct lot {
        std::vector<ligne_transcrite> lignes;
        int64_t numero = -1;
        bool pret = false;
    };
    void aide();

    const parametres_creation& p_;
    int64_t taille_lot_ = 1;
    int64_t nb_lots_ = 0;
    // Calling thread alone.
    classe_objet_transcripteur transcripteur_;
    ligne_transcrite seule_;
    int64_t lot_courant_ = -1;
    // Shared with the helpers, under verrou_.
    std::mutex verrou_;
    std::condition_variable pret_;
    std::condition_variable libre_;
    std::vector<lot> anneau_;
    int64_t prochain_ = 0;    // next batch a helper takes
    int64_t consommes_ = 0;   // batches the writer is done with
    bool fin_ = false;
    std::vector<std::thread> fils_;
};

} // namespace creer_fichier

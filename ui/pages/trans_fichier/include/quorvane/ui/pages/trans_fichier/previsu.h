#pragma once
// The preview reading of the transcribe-file page: the data file's records, as the preview table
// shows them, handed to the main thread in batches moved out of the worker (the worker never
// touches what the main thread holds).
//
// What the page calls: on the job runner's worker, lit_previsu(p, l) with l.livre posting each
// batch to the main thread (the runner's execute_sur_interface), which appends it to the preview
// table's model; then stage 2 and lance_timer_final.
#include "quorvane/platform/codec.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>

class interlocuteur_annuler_poursuivre;

namespace trans_fichier {

enum class enum_fin_previsu : int64_t { annulee = 0, ecourtee = 1, erreur_lecture = 2, fin_fichier = 3 };

// Records per batch handed to the main thread.
inline constexpr qsizetype taille_lot_previsu = 2000;

struct parametres_previsu {
    QString fichier;
    plateforme::encodage codage = plateforme::encodage::macroman;
    int64_t delimiteur = 0;
};

struct liaisons_previsu {
    std::atomic<bool>* arret = nullptr;      // "Stop the import" or the window closed
    std::atomic<bool>* annuler = nullptr;    // set with arret when the reading is dropped
    std::function<void(QList<QStringList>&& lot)> livre;   // one batch, in file order
    std::function<void(int64_t pourcentage)> progression;  // at each change of the whole percent
    interlocuteur_annuler_poursuivre* jauge = nullptr;
};

struct resultat_previsu {
    enum_fin_previsu fin = enum_fin_previsu::fin_fichier;
    int64_t lus = 0;
    int64_t nb_colonnes = 0;   // the most fields found in one record
    plateforme::encodage codage = plateforme::encodage::macroman;   // the encoding in force
    bool quantite_restreinte = false;
};

// Reads until the end of the file, a stop request or a read failure; every record read is
// handed over before it returns.
resultat_previsu lit_previsu(const parametres_previsu& p, const liaisons_previsu& l);

} // namespace trans_fichier

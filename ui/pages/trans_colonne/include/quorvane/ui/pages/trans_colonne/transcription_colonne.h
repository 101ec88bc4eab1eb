#pragma once
// The transcribe-column page's transcription, without widgets: each value of the column through
// the batch engine, the line ends inside a value treated as the options say, and an error line
// kept with the transcriber's complete wording made one line.
//
// What the page and its job runner call:
// - main thread, when a run starts: a transcriber filled from the current coding and options
//   (empty data not an error, complete wordings) and the line-end treatment;
// - worker thread: transcrit_colonne over the imported column, from the first line not yet
//   transcribed; its parts are handed to the page as they are done;
// - main thread, for one edited line: transcrit_valeur with the last run's transcriber.
#include "quorvane/ui/pages/trans_colonne/colonne.h"
#include "quorvane/transcription/moteur_lot.h"
#include "quorvane/transcription/transcription.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>

namespace trans_colonne {

// How line ends inside a value are treated.
enum fins_de_ligne : int64_t {
    fins_sans_objet = 0,   // the coding takes no line end: the value goes as it is
    fins_interdites = 1,   // a value holding a CR is refused
    fins_a_retirer = 2,    // the CRs are removed
    fins_codees = 3,       // the value goes as it is
};
// From the current coding and the tag of the options page's end-of-line row: the codings that
// code ends of line only; "" prohibited, "\0" to remove, any other tag coded.
fins_de_ligne fins_pour(int64_t codage, const QString& etiquette);

// The transcriber of a run: current coding and options, empty data not an error, complete wordings.
classe_objet_transcripteur transcripteur_colonne();

// One value as a line of the column: its data to print, or its error wording on one line (each
// end of line made one blank). An empty value gives an empty text and is no error. True on success.
bool transcrit_valeur(classe_objet_transcripteur& t, fins_de_ligne fins, const QString& valeur, QString& imprimer);

// A transcription of a compact column (what the page runs): lines debut to the end of `valeurs`
// through the batch engine on every core, each line as transcrit_valeur gives it.
struct resultat_transcription {
    colonne_textes a_imprimer;
    colonne_mentions mentions;
    QList<int64_t> indices_erreurs;   // line numbers in the column, ascending
    int64_t vierges = 0;
    bool arret = false;               // stopped: only the lines done before the stop are here
    qsizetype premiere = 0;           // the column's line of a_imprimer[0]
    bool reprise = false;             // these lines replace every line handed over before
};
// The progress gets the number of the column's lines handed to the engine so far, now and then.
// The stop request is read per line. With `livraison`, the lines are handed over in parts of a
// tenth as they are done (from the engine's threads, one part at a time, in order) and the result
// holds only `arret`; a part marked `reprise` replaces all the parts before it.
resultat_transcription transcrit_colonne(const classe_objet_transcripteur& t, fins_de_ligne fins,
                                         const colonne_textes& valeurs, qsizetype debut,
                                         const std::atomic<bool>* arret = nullptr,
                                         const std::function<void(int64_t lignes)>& progression = {},
                                         const std::function<void(resultat_transcription&&)>& livraison = {});

} // namespace trans_colonne

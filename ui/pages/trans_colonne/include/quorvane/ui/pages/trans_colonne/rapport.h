#pragma once
// The transcribe-column page's run heading and final report, without widgets.
#include <QString>
#include <cstdint>

namespace trans_colonne {

// The page's actions, which the runner tells apart; `aucune` outside a run.
enum class action_colonne {
    aucune, importer, transcrire, exporter, importer_transcrire, transcrire_exporter, importer_transcrire_exporter,
    vider,
};

// The captions of the page's actions.
namespace actions {
inline const QString importer = QStringLiteral("Import the clipboard");
inline const QString transcrire = QStringLiteral("Transcribe the column to code");
inline const QString exporter = QStringLiteral("Export to the clipboard");
inline const QString importer_transcrire = QStringLiteral("Import the clipboard, then transcribe");
inline const QString transcrire_exporter = QStringLiteral("Transcribe, then export to the clipboard");
inline const QString importer_transcrire_exporter =
    QStringLiteral("Import the clipboard, then transcribe, then export to the clipboard");
inline const QString vider = QStringLiteral("Empty the board");
} // namespace actions

// The caption of an action, "" for none.
QString libelle(action_colonne action);

bool action_importe(action_colonne action);
bool action_transcrit(action_colonne action);
bool action_exporte(action_colonne action);

// "Transcribe a column, final report: " + the action's caption in lower case + two ends of line.
QString rapport_initie(action_colonne action);

// The counters the report reads.
struct comptes_colonne {
    int64_t importees = 0;
    int64_t importees_vierges = 0;
    bool import_restreint = false;
    int64_t transcrites = 0;
    int64_t transcrites_vierges = 0;
    int64_t transcrites_erreur = 0;
    int64_t exportees = 0;
    int64_t exportees_vierges = 0;
    int64_t exportees_erreur = 0;
};

// The body of the final report: the time, then one sentence per step (or one for a chain whose
// steps covered the same lines).
QString rapport_colonne(action_colonne action, const comptes_colonne& c, const QString& duree);

// A value pasted into a cell: line ends made CRs, trailing CRs dropped, and a value quoted at both
// ends unquoted (its doubled quotes made single).
QString valeur_collee(const QString& texte);

} // namespace trans_colonne

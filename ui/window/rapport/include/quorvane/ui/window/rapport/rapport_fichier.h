#pragma once
// The end-of-run report of the file pages (transcribe-file and create-file). Text only, QtCore
// only: the pages' worker-side logic builds it on the worker thread and touches no control.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace ui {

namespace csp_partage_un {

struct comptes_rapport {
    int64_t lignes = 0;
    int64_t correctes = 0;     // negative: left out of the report
    bool annule = false;
    int64_t vides = 0;
    int64_t trop_courtes = 0;
    int64_t erreurs_transcription = 0;
    int64_t erreurs_guillemets = 0;
};
// The title, then the error text alone when there is one; else the time taken, the lines
// handled with up to three verbs, and the counts that were not all correct.
QString rapport_fichier_transcrire_ou_creer(const QString& titre, const QString& erreur, const QString& duree,
                                            const QStringList& verbes, const comptes_rapport& c);

} // namespace csp_partage_un

} // namespace ui

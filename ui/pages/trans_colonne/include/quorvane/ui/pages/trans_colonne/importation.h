#pragma once
// The transcribe-column page's import, without widgets: the text of the clipboard, as a
// spreadsheet puts it there when one column of cells is copied, turned into one value per line.
//
// What the page and its job runner call:
// - main thread, before an import: contenu_presse_papier(QGuiApplication::clipboard()->mimeData())
//   (1 text: go on; 0 and 2 refused with their messages); then the clipboard's text is taken
//   (std::nullopt when it holds none) and handed to the worker;
// - worker thread: resultat_import_compact r = importer_colonne_utf8(the text in UTF-8,
//   &jt.arret_premature_demande, progress); the progress is called at each change of the whole percentage (jt.maximum =
//   sans_fin, jt.pourcentage = pc, jt.execute_ou_non_timer_graphique(0, false)), pass 1 while
//   the line ends are checked ("Checking the clipboard"), pass 2 while the values are read
//   ("Importing the clipboard"); the values reach the page through jt.execute_sur_interface;
// - r.valeurs becomes tableau_a_coder, in one move, and is shown; a failure is then shown as
//   rapport_initie() + message_echec(r.echec), and the stop is requested.
#include "quorvane/ui/pages/trans_colonne/colonne.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

class QMimeData;

namespace trans_colonne {

// MIME type of the page's own export on the clipboard; its data is the caption of the format.
inline const QString type_prive = QStringLiteral("application/x-quorvane-colonne");

enum class enum_contenu_presse_papier : int64_t {
    rien = 0,          // neither text nor the page's export
    texte = 1,         // text, not the page's export
    export_page = 2,   // the page's own export (which holds text too)
};
// The private type wins over text. A null clipboard content holds nothing.
enum_contenu_presse_papier contenu_presse_papier(const QMimeData* donnees);

enum class echec_import : int64_t {
    aucun = 0,
    pas_de_colonne = 1,              // the clipboard holds no text
    pas_de_ligne = 2,                // no value at all: only line ends, or a lone quote or two
    plusieurs_colonnes_debut = 3,    // a tab starts a value: the action goes on to its report
    plusieurs_colonnes_valeur = 4,   // a tab inside an unquoted value: the action is emptied
};
// The failure's text, without the run's heading.
QString message_echec(echec_import e);

// Pass 1 drops the trailing line ends and makes every CR LF, LF and CR one CR; pass 2 reads the
// values: an unquoted value ends at its line end; a value opened with a double quote keeps its
// line ends and tabs, its doubled quotes count as one, and its closing quote goes; a quoted value
// followed by anything but a line end turns unquoted with its quotes kept. Only CR, LF, tab and
// the double quote are recognised: U+2028 and U+2029 are characters of the value. Empty lines
// are kept only when a value follows them. The stop request is read at each character; a value
// being read when it comes is dropped. The text is the clipboard's, in UTF-8; the values are
// kept compact in the bytes given.
struct resultat_import_compact {
    colonne_textes valeurs;                  // one per line, empty lines kept before a value
    int64_t nbLignesImporteesVierges = 0;    // empty values among them
    bool import_restreint = false;           // the operator stopped the import before its end
    // A second column keeps the values read before it; the other failures keep none.
    echec_import echec = echec_import::aucun;
};
resultat_import_compact importer_colonne_utf8(std::optional<QByteArray> texte, const std::atomic<bool>* arret = nullptr,
                                             const std::function<void(int passe, int64_t pourcentage)>& progression = {});

} // namespace trans_colonne

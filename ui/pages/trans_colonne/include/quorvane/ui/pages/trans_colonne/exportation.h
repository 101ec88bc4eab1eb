#pragma once
// The transcribe-column page's export, without widgets: the data to print of the transcribed
// lines as pure text (protected by quotes or not), RTF or HTML paragraphs or table, with the
// page's private type that marks the clipboard as holding its export.
//
// What the page and its job runner call:
// - main thread, when a run starts: the format of the format pop-up's row (pure text when the
//   pop-up is hidden), the protection of the protection pop-up's row ("protected"), the font
//   name and the whole size of the create-one page;
// - worker thread: bilan_export b = exporter_colonne(settings, tableau_a_imprimer,
//   tableau_mentions_erreurs, nbLignesTranscritesEtAffichees, &stop, progress); the progress is
//   called at each change of the whole percentage;
// - main thread, at the step's end: when b.contenu is set, serve it as the X clipboard from a
//   thread of the page (service_presse_papier_x), or, without X, hand donnees_mime(*b.contenu)
//   to QClipboard::setMimeData; after a stop there is no content and the clipboard is left as it
//   was, with every count at 0, so nothing half-exported is taken for the page's export.
#include "quorvane/ui/pages/trans_colonne/colonne.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

class QMimeData;

namespace trans_colonne {

enum class enum_formats : int64_t {
    texte_pur = 0,
    rtf_paragraphes = 1,
    rtf_tableau = 2,
    html_paragraphes = 3,
    html_tableau = 4,
};
// The caption of the format pop-up's row: "pure text format", "RTF paragraphs", "RTF table",
// "HTML paragraphs", "HTML table".
QString libelle_format(enum_formats f);

// MIME types of the documents.
inline const QString type_rtf = QStringLiteral("text/rtf");
inline const QString type_html = QStringLiteral("text/html");

struct parametres_export {
    enum_formats format = enum_formats::texte_pur;
    // Each line of the pure text protected: an empty line becomes one space, and the line goes
    // between double quotes, its own double quotes doubled.
    bool protection_texte = false;
    QString police;
    int64_t corps = 0;
};

// The clipboard content of one export: the plain text (pure text format), or the RTF or HTML
// document, and the private flavour.
struct contenu_export {
    // The plain text (with `differe`): its lines, joined (and protected) as UTF-8 only when the
    // text is asked for, so that the clipboard keeps no copy of the column.
    colonne_textes lignes;
    qsizetype nb_lignes = 0;   // the first lines of `lignes` exported
    bool protection = false;
    bool differe = false;
    QByteArray rtf;
    QByteArray html;
    QByteArray prive;   // the caption of the format, UTF-8
};

struct bilan_export {
    int64_t nbLignesExportees = 0;
    int64_t nbLignesExporteesErreur = 0;   // lines in error among them
    int64_t nbLignesExporteesVierges = 0;  // lines whose data to print is empty
    bool arret = false;
    std::optional<contenu_export> contenu;   // none after a stop
};

// The clipboard data of an export, for QClipboard::setMimeData (which takes it over). Main
// thread. The plain text of a compact export is made each time it is asked for.
QMimeData* donnees_mime(const contenu_export& c);
// The plain text of a compact export as UTF-8: its lines joined by LF, each protected when asked.
QByteArray texte_utf8(const contenu_export& c);

// The same bytes as texte_utf8(c) made a piece at a time, in order, so that no copy of the whole
// text is held while it is sent. `c` must outlive it and stay unchanged.
class texte_par_morceaux {
public:
    explicit texte_par_morceaux(const contenu_export& c);
    // The whole text's bytes.
    qsizetype taille() const { return taille_; }
    // Writes the next bytes (at most `max`) at `d`; their number, 0 at the end.
    qsizetype lit(char* d, qsizetype max);

private:
    const contenu_export& c_;
    colonne_textes::lecteur lecteur_;
    qsizetype n_ = 0;                   // the lines to give
    qsizetype taille_ = 0;
    QByteArray reste_;                  // a line that did not fit, from reste_pos_ on
    qsizetype reste_pos_ = 0;
};

// Exports lines 0 to n - 1 (n at most the size of both columns). The stop request is read
// before each line. The pure text keeps the column's lines (shared, not copied) and is made from
// them when a program asks for it.
bilan_export exporter_colonne(const parametres_export& p, const colonne_textes& tableau_a_imprimer,
                              const colonne_mentions& tableau_mentions_erreurs, int64_t n,
                              const std::atomic<bool>* arret = nullptr,
                              const std::function<void(int64_t valeur, int64_t maximum)>& progression = {});

} // namespace trans_colonne

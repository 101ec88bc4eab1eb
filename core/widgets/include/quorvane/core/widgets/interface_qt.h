#pragma once
// Helpers that touch windows, screens and drawing, and the installation of the interface's
// hooks into the core (developer messages, operator messages, dialogs, browser, beeps).
#include "quorvane/core/dialogues.h"

#include <QFileDialog>
#include <QUrl>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QWidget>

namespace bibliotheque {

// Installs Qt's dialogs, a message box for developer and operator messages (until the
// program's own alert dialog installs itself), the desktop browser and the system beep.
// Call once on the main thread after the QApplication exists.
void installe_interface_qt();

// The desktop's opener: xdg-open run as a child whose status is read; a status other than 0 is
// reported as ouvre_url reports an opener that answers false, once the child has ended (main
// thread). Without xdg-open, Qt's own choice of opener.
bool ouvre_par_le_bureau(const QUrl& url);

// The file dialogs of Qt, window-modal over the given window.
class dialogues_qt : public dialogues_fichiers {
public:
    std::optional<QString> ouvrir(const demande_dialogue& d) override;
    std::optional<QString> enregistrer(const demande_dialogue& d) override;
    std::optional<QString> choisir_dossier(const demande_dialogue& d) override;

    enum class genre { ouvrir, enregistrer, dossier };
    // Sets up a dialog for a request (separate so that it can be checked without showing it).
    static void prepare(QFileDialog& dlg, const demande_dialogue& d, genre g);
};

// The control font of the interface: the layouts' "LucidaGrande" is drawn as DejaVu Sans, and
// every size is a pixel size, so that widths are the same on every machine.
inline constexpr const char* famille_controles = "LucidaGrande";
QString famille_reelle(const QString& famille);
QFont police_ui(const QString& famille = QString::fromLatin1(famille_controles), int taille_px = 13,
                bool gras = false, bool italique = false);
// The control font of the pages and their windows (bold unless said), at a pixel size.
QFont police_page(int taille_px = 13, bool gras = true, bool italique = false);

// A help tag (tool tip) for a text of the system: its lines as displayed, set as rich text so that
// the tag wraps long paragraphs instead of running on one line; "" stays "".
QString bulle_aide(const QString& texte);

// Width in pixels of the text in the font (pixel size), truncated; 0 for "". A text of several
// lines measures its widest line.
int string_width(const QString& texte, const QString& police, int taille, bool gras, bool italique);

// The self-learning frame round a control: its rectangle and corner diameter (0: square).
struct forme_encadre {
    QRect rect;
    int diametre_coins = 0;
};
forme_encadre forme_encadre_controle(const QWidget* c, int decalage);
// Draws it with a pen of 4 pixels in the emphasis red 0x8C0736.
void encadre_controle(QPainter& g, const QWidget* c, int decalage);

// Screen position of a control's left and top edges.
int left_absolu(const QWidget* c);
int top_absolu(const QWidget* c);
// Top of the main screen's available area + 32 (b) or + 10.
int top_w(bool b);

// Before a top-level window is shown: transient for `maitre` (nullptr: none of ours) and, for a
// window that stands in front of ours (`devant`: a modal window, a help note), kept in the
// always-on-top layer while another window of the program is there, so that none of ours can
// hide it.
void empile_fenetre(QWidget* w, QWidget* maitre, bool devant);

} // namespace bibliotheque

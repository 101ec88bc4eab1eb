#pragma once
// The "Data to print" output windows as the rest of the program drives them: the docked window
// and the floating one (exactly one in use, the other hidden at the same bounds), their
// placement and settings, the single redraw, the selection, the copy with its flash, the lock
// during a font installation. Main thread only.
//
// The create-one page hands its state through installe_etat_page(); without it the windows
// draw nothing. The automatic font page hands its two install choices through
// reglages_polices_auto().
#include "quorvane/ui/output/dessin_code_barres.h"
#include "quorvane/ui/output/etat_page_creer_un.h"
#include "quorvane/ui/window/pages.h"

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace ui {
class classe_page;
}

namespace w_sorties_fonctions {

// The create-one page's state (nullptr: none; the windows then draw nothing). Installing a
// state also installs the windows' hooks (inscrit()).
void installe_etat_page(etat_page_creer_un* etat);
etat_page_creer_un* etat_page();

// What the automatic font page decides for a font missing when the barcode-font box is ticked,
// and for the old font when it is unticked. Defaults: place 8 ("do not install": the install
// dialog is offered) and no uninstall.
struct reglages_auto {
    std::function<int64_t()> statut_fonctionnement_installer;
    std::function<bool()> statut_fonctionnement_desinstaller;
    // The manual font page opened on the current barcode font (default: page 7 shown).
    std::function<void()> afficher_polices_manu;
};
reglages_auto& reglages_polices_auto();

// Installs the output windows' hooks into the main window and the shared widgets (the docked
// window's width, the re-centring of the help menu, the data to print a drop ignores). The
// create-one page calls it from its registration; calling it again does no harm.
void inscrit();

// The single redraw: drawing kind, measure at the real size, millimetre fields of both panels,
// canvases enabled and repainted, drag picture rebuilt. Every change of the output ends here.
void w_sortie_dimensionne_dessine_sortie();

// Selection of the output (highlight). selectionner: clears the page's entry selection, selects,
// repaints the canvas in use and gives it the focus. deselectionner: only when selected.
void w_sortie_selectionner_cb();
void w_sortie_deselectionner_cb();
// The output is selected.
bool w_sortie_cb_bleute();

// Copy of the output (Edit > Copy of the page or of a window): the page fills the clipboard, then
// the canvas in use flashes without any nested event loop. Nothing when the data to print is empty.
void w_sortie_copie();

// The change broadcast: police re-enables the window in use, adapts the font box's caption and
// redraws; other kinds do nothing.
void w_sortie_maj_depuis(ui::genre_maj genre);

// Enables or disables the output windows' controls and canvases; `roue` shows the progress
// wheel in place of the barcode-font box.
void w_sortie_interface_active(bool actif, bool roue);

// Section "w_sortie" of the preference file (the init cycle only): "f" the window in use, the
// docked window's "cb_police_cb", "w" and "h" its size.
void w_sortie_import_export_parametres(ui::cycle_parametres quoi, ui::sens_parametres sens);

// Shows the window in use from page 2 (create-one) or 8 (automatic fonts); placed beside the
// main window the first time. cacher hides both windows.
void w_sortie_montrer(int64_t page);
void w_sortie_cacher();
// The window in use back to its size at creation, centred over the main window.
void w_sortie_recentre();

// The self-learning steps of the output windows' controls, each control of the docked window
// followed by the same control of the floating one, added to a page's steps.
// The link to the automatic font page is added only for the create-one page (class csp_creer_un).
void w_sortie_ajout_controles_formation(ui::classe_page& page);
void w_sortie_ajout_controles_formation(ui::classe_page& page, bool page_creer_un);

// The wording and colour of the barcode-font box's label on both windows, after the box and
// the active fonts.
void w_sortie_adapte_mention_checkbox_police();
// Gives `cible` the bounds of `source`.
void w_sortie_repositionne_seconde_w(QWidget* source, QWidget* cible);

// The drawing kind of the last redraw.
dessin_code_barres::enum_type_dessin_sortie w_sortie_type_dessin_sortie();
// The floating window is the window in use.
bool w_sortie_flottant_global();
// One of the output windows is shown (from page 2 or 8).
bool w_sortie_is_visible();

// The two windows (made on first use).
QWidget* w_sortie_locale();
QWidget* w_sortie_globale();

} // namespace w_sorties_fonctions

#pragma once
// What the output windows read and ask of the create-one page. The page implements this class
// and hands itself to w_sorties_fonctions::installe_etat_page() when it is made (and nullptr
// when it goes); the output windows never include the page. Main thread only.
//
// Every read is taken at the moment the output needs it (a redraw, a press, a copy, a drag),
// so the page answers from its controls and its last successful transcription as they are.
#include "quorvane/ui/output/dessin_code_barres.h"

#include <QString>
#include <cstdint>

class QMimeData;

namespace w_sorties_fonctions {

class etat_page_creer_un {
public:
    virtual ~etat_page_creer_un() = default;

    // --- The published transcription (the last successful one; all "" after a reset) ---
    // The data to print the output windows draw.
    virtual QString chaine_cb_a_dessiner() const = 0;
    // The transcriber's data really coded (the add-on length of EAN/UPC is read from it).
    virtual QString chaine_reelle() const = 0;
    // The transcriber's caption.
    virtual QString legende() const = 0;
    // The coding of that transcription (1..23): the current coding of the application.
    virtual int64_t codage() const = 0;
    // Quiet zones (the options page's quiet-zone box) as that transcription used them.
    virtual bool reserves() const = 0;

    // --- The current barcode font and its size family ---
    // The current barcode font's name (tf_police), e.g. "C128Q24C".
    virtual QString nom_police() const = 0;
    // The page's own flag: the font named above is among the active fonts. The redraw does its
    // own fresh lookup of the active fonts and does not rely on this flag alone.
    virtual bool police_courante_installee() const = 0;
    // Nominal and real point sizes of the current coding's size family. For ITF-14 the real
    // size is the nominal one; for GS1-128 printed with C128 fonts, the 1D sizes.
    virtual int64_t corps_nominal() const = 0;
    virtual double corps_reel() const = 0;
    // Coding 12 printed with its own Ean128Q fonts (the GS1-128 font pop-up on its "Ean128"
    // row); false for every other coding and for the "C128" row.
    virtual bool famille_gs1_128() const = 0;
    // Size factor in percent (tf_facteur): EAN/UPC X in mils / 0.13; GS1-128 and ITF-14 from
    // their sizing.
    virtual double facteur_taille() const = 0;
    // Whether the caption row chosen gives the barcode a caption (what the row says in its data).
    virtual bool avec_legende() const = 0;
    // Kind of target software as copies and drags deliver it (alimente_comment).
    virtual dessin_code_barres::livraison alimente_comment() const = 0;

    // --- Lock during a font installation started from the output windows ---
    // The page's interface state: false while a font is loaded, installed or uninstalled.
    // The output windows ignore presses on their font and window switches while it is false.
    virtual bool interface_active() const = 0;
    // Locks (false) the page without its own progress wheel, or releases it (true). The page
    // releases itself on the police broadcast, which ends every installation.
    virtual void definit_interface_active(bool actif) = 0;

    // --- Entry, copy and drag ---
    // Sets the selection length of the page's current entry control (tf_entree_sellength).
    virtual void definit_longueur_selection_entree(int64_t longueur) = 0;
    // Puts the data to print on the clipboard in the formats of the target software kind
    // (alimente_comment) and of the drawing kind `type_dessin` (1: in the barcode font, which
    // adds RTF and HTML at corps_entier(corps_reel) for office software). Nothing when the data
    // to print is empty. No flash: the output windows flash their own canvas.
    virtual void remplit_presse_papiers(int64_t type_dessin) = 0;
    // Fills a drag's data for the target software kind `type` and the drawing kind
    // `type_dessin`, as the clipboard above. The picture is the output windows' own.
    virtual void remplit_drag(QMimeData& donnees, dessin_code_barres::livraison type, int64_t type_dessin) = 0;
};

} // namespace w_sorties_fonctions

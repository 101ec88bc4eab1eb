#pragma once
// What the output windows draw and its printed size: the drawing kind, the font of each kind,
// the measure of the data to print, the height and width in millimetres, the drag picture.
// QtGui only, no widget, no state: the output windows keep the module values
// (chaine_cb_a_dessiner, cb_selectionne, sortie_hauteur, sortie_largeur, sortie_nb_lignes,
// dessin_a_draguer, type_contenu) and call, on the main thread:
//   - the redraw: type_dessin_sortie, then police_sortie + dimensionne_sortie for kinds 1..3,
//     then calcule_hauteur_cb / calcule_largeur_cb for kind 1 (inputs read from the create-one
//     page and the options page at that moment), then type_dessin_dragpict + dessine_dragpict;
//   - the canvas: police_sortie + dessine_chaine to paint, clic_dans_sortie for a press,
//     origine_drag for the dragged rectangle.
// The create-one page keeps longueur_complement(codage, retour_chaine_reelle) of its last
// successful transcription and hands it to the width rule; it copies and drags documents at
// corps_entier(corps_reel), the size the canvas draws.
//
// Every size is taken at 72 dots per inch: a point is a pixel, as the millimetre rules assume.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>

class QPainter;

namespace dessin_code_barres {

// The kind of software a copy or a drag of the output is for.
enum class livraison : int64_t { traitement_texte, tableur, graphique };

// How the output is drawn.
enum enum_type_dessin_sortie : int64_t {
    vide = 0,             // empty data to print: nothing
    police_cb = 1,        // in the current barcode font
    texte = 2,            // as plain text (barcode-font box unticked)
    police_absente = 3,   // box ticked, font not installed: plain text at the barcode's size
};

// The kind of a redraw. `police_active`: the current font's name is among the active fonts
// now, looked up as the barcode-font label does, so that a font still being installed is
// never drawn in its place.
enum_type_dessin_sortie type_dessin_sortie(bool chaine_vide, bool case_police_cochee, bool police_active);

// The text font that stands for "LucidaGrande" and its size for plain text.
QString nom_police_texte();
inline constexpr int64_t corps_texte = 13;

// A real point size as drawn: the nearest whole number (halves away from zero), at least 1.
// The canvas, the measure and the RTF/HTML documents of a copy or drag all use it.
int64_t corps_entier(double corps_reel);

// The font of a drawing kind: kind 1 the barcode font `nom_police` at corps_entier(corps_reel),
// kind 3 the text font at that size, any other kind the text font at 13. Pixel sizes, no
// hinting, and no fallback to another font for the barcode font.
QFont police_sortie(enum_type_dessin_sortie type, const QString& nom_police, double corps_reel);

// The pixel size of a data to print drawn in a font, one line per end of line ("\n").
struct mesure_sortie {
    int64_t hauteur = 0;     // line height times the line count, truncated once
    int64_t largeur = 0;     // widest line, each truncated
    int64_t nb_lignes = 0;
};
mesure_sortie dimensionne_sortie(const QString& chaine, const QFont& police);

// Draws the data to print in black from the top left corner, first baseline at the ascent,
// one line height per line (the canvas and the drag picture).
void dessine_chaine(QPainter& p, const QString& chaine, const QFont& police);

// Kind of the drag picture: the barcode font only for an office target while the output is
// drawn in it, plain text otherwise.
enum_type_dessin_sortie type_dessin_dragpict(livraison type_contenu, enum_type_dessin_sortie type_sortie);
// The drag picture: the data to print on the highlight colour, at its measured size.
// With a valid `plafond` the picture is at most that size (the string's beginning, clipped).
QImage dessine_dragpict(const QString& chaine, const QFont& police, const QColor& surlignage,
                        QSize plafond = {});

// A press at (x, y) on the canvas falls on the drawn output (its right and bottom edges included).
bool clic_dans_sortie(int64_t x, int64_t y, int64_t sortie_largeur, int64_t sortie_hauteur);
// Top left corner of the dragged picture (width w, height h) on the canvas for a press at (x, y):
// for kind 3 the point under the mouse keeps its relative place in the picture; otherwise, and
// whenever the output measures 0 in either direction, (0, 0).
QPoint origine_drag(enum_type_dessin_sortie type, int64_t x, int64_t y, int64_t sortie_largeur,
                    int64_t sortie_hauteur, int64_t w, int64_t h);

// What the millimetre rules read, taken from the create-one and options pages at the redraw.
struct entrees_geometrie {
    int64_t codage = 1;                // current coding
    bool famille_gs1_128 = false;      // coding 12 printed with its own Ean128Q fonts
    double corps_reel = 0;             // real point size (ITF-14: the nominal size)
    double facteur_taille = 0;         // size factor in percent
    bool avec_legende = false;         // a font with a caption
    bool reserves = false;             // quiet zones
    int64_t longueur_complement = 0;   // add-on digits of the transcription: 0, 2 or 5
    int64_t sortie_largeur = 0;        // widest line in pixels, last measure
    int64_t sortie_nb_lignes = 0;      // lines of the last measure
};

// Printed height in millimetres: ITF-14 by its table; GS1-128 in its own fonts by the factor;
// anything else one em per line at the real size.
double calcule_hauteur_cb(const entrees_geometrie& e);
// Printed width in millimetres: ITF-14 by its table; EAN/UPC by module count; anything else
// the measured pixel width.
double calcule_largeur_cb(const entrees_geometrie& e);
// EAN-13, ISBN, EAN-8, UPC-A, UPC-E: modules times the factor's module (0.3302 mm at 100 %).
double calcule_largeur_cb_ean_upc(const entrees_geometrie& e);
// ITF-14 width by nominal size, 0 outside the table.
double calcule_largeur_cb_itf(double corps_nominal);
// ITF-14 height by nominal size, 0 outside the table.
double calcule_hauteur_cb_itf(double corps_nominal);

// Modules of an EAN/UPC symbol as our fonts draw it: the symbol, the caption margin, the quiet
// zones and an add-on with its guard and separators. 0 for any other coding.
int64_t modules_ean_upc(int64_t codage, bool avec_legende, bool reserves, int64_t longueur_complement);
// Add-on digits (0, 2 or 5) of an EAN/UPC transcription, from its data really coded;
// 0 for any other coding.
int64_t longueur_complement(int64_t codage, const QString& chaine_reelle);

} // namespace dessin_code_barres

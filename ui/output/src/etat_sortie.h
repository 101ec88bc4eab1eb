#pragma once
// The output windows' shared state (main thread only), read by the canvas, the panel and the
// module functions.
#include "dessin_drag_fond.h"
#include "quorvane/ui/output/dessin_code_barres.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>

namespace w_sorties_fonctions {

enum class operation_police { aucune, installation, desinstallation };

struct etat_sortie {
    // Module values of the windows.
    bool flottant_global = false;
    bool is_visible = false;
    bool positionnees = false;
    int64_t onglet_courant = 0;
    dessin_code_barres::enum_type_dessin_sortie type_dessin = dessin_code_barres::vide;
    // What the last redraw drew.
    QString chaine;
    QFont police;
    int64_t sortie_hauteur = 0;
    int64_t sortie_largeur = 0;
    int64_t sortie_nb_lignes = 0;
    QImage dessin_a_draguer;   // through dessin_a_draguer(), which takes it when due
    dessin_drag_fond::requete requete_drag;
    uint64_t numero_drag = 0;  // of requete_drag, in dessin_en_fond()
    bool dessin_drag_du = false;
    dessin_code_barres::livraison type_contenu = dessin_code_barres::livraison::traitement_texte;
    // The windows' controls are enabled (false while a font is installed).
    bool interface_active = true;
    // Selection, and a count of its changes (a flash re-selects only when it did not move).
    bool cb_selectionne = false;
    uint64_t generation_selection = 0;
    // A font installation or uninstallation started from the output windows, not ended yet.
    operation_police operation = operation_police::aucune;
    QString police_operation;
    int64_t lieu_operation = 0;
};
etat_sortie& etat();

// The drag picture of the last redraw (at most the screen's size), asked for on the drawing
// thread by the redraw and taken at the first call after it.
const QImage& dessin_a_draguer();
dessin_drag_fond& dessin_en_fond();

// Background of the output windows and of the canvas.
inline const QColor fond_sortie{0xF1, 0xF1, 0xF1};

// Sets the selection flag (counting the change).
void definit_selection(bool b);
// Ends a font operation started from the windows: releases every lock, reports a failure.
void termine_operation_police();
// The font's name is among the active fonts now.
bool police_active(const QString& nom);

} // namespace w_sorties_fonctions

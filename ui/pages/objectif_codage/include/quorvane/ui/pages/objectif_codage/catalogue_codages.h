#pragma once
// The coding catalogue of the symbology choice page, its keyword table, the four submenus of
// the coding choice menu and the validation of the row shown. Widget-free.
#include <QString>
#include <cstdint>
#include <vector>

namespace objectif_codage {

// Number of the one row that is no coding ("Ean 14").
inline constexpr int64_t numero_ean_14 = -1;

struct ligne_catalogue {
    QString nom;       // entry name, shown in tf_codage
    int64_t numero;    // coding number 1..23, numero_ean_14 for "Ean 14"
    QString usage;     // use text
    QString contenu;   // accepted-data text
    QString image;     // name of the sample picture (resource ":/objectif_codage/<image>.png")
    QString legende;   // legend under the picture
    QString web;       // documentation page, relative to the web site's root
};

// The 24 rows in display order.
const std::vector<ligne_catalogue>& catalogue();
// Row of an entry name (exact spelling), or -1.
int64_t ligne_du_nom(const QString& nom);
// First row carrying a coding number, or -1.
int64_t ligne_du_numero(int64_t numero);
// The accepted-data text of that row ("" when no row carries the number).
QString contenu_du_numero(int64_t numero);

// Arrows: previous and next row, wrapping over the catalogue.
int64_t ligne_precedente(int64_t ligne);
int64_t ligne_suivante(int64_t ligne);

// The keyword table: 153 pairs, the pairs of one keyword next to one another.
struct paire_recherche {
    QString mot;
    QString nom;
};
const std::vector<paire_recherche>& table_recherche();

// One menu item: a caption, a tag (empty unless stated) and its submenu.
struct element_menu {
    QString legende;
    QString etiquette;
    std::vector<element_menu> enfants;
};
element_menu sous_menu_nom();
element_menu sous_menu_famille();
element_menu sous_menu_usage();
element_menu sous_menu_recherche();
// The whole coding choice menu: a root with an empty caption holding the four submenus.
element_menu menu_codage();
// The entry a chosen item designates: its caption when that is an entry name, else its tag.
// Empty when neither names an entry.
QString nom_designe(const element_menu& choisi);

// Validation of the row shown when the operator leaves the page.
struct resultat_validation {
    bool valide = false;
    int64_t numero = 0;  // the coding that becomes current when valid
    QString message;     // shown to the operator when refused
};
resultat_validation valide_nom(const QString& nom);

} // namespace objectif_codage

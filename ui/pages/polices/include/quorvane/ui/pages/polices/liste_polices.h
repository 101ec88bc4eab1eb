#pragma once
// What the manual font list shows, without any widget: the coding rows, the caption groups,
// the font sets (taken from the font catalogue), the status texts, and the actions menu as a
// model of items composed from the selection.
#include "quorvane/fonts/types.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <span>

namespace polices_manu {

// The tag of a folder row: 1..15 open onto caption groups, 17..37 onto one font set.
using enum_codage = int64_t;
// Style of a folder row's first column.
enum enum_style : int64_t { style_italique = 1, style_gras = 2 };

struct ligne_dossier {
    const char* texte;
    enum_codage tag;
};

// The 23 coding rows of the listing by codings, in list order.
std::span<const ligne_dossier> lignes_codages();
// The caption groups a folder row opens onto (empty for a tag without groups).
QList<ligne_dossier> groupes_legendes(enum_codage tag);

// One font set: a family with one caption letter, its sizes in the catalogue's order.
struct jeu_polices {
    enum_codage tag = 0;
    QString famille;
    QString lettre;
    QList<int64_t> tailles;
};
// The set of a tag 17..37 (tag 0 when the tag names no set).
jeu_polices jeu(enum_codage tag);
// Tags of the sets in the listing by names (family, then caption letter, in character order).
std::span<const enum_codage> ordre_par_noms();

// The text of an install status (column 2 of a font row).
QString retourne_string_statut(polices_fonctions::enum_polices_statut statut);

// The actions menu.
enum enum_menu_manuel : int64_t {
    menu_forme_bouton = 0,
    menu_forme_contextuelle = 1,
    menu_installer_ordinateur = 2,
    menu_installer_ordinateur_quorvane = 3,
    menu_installer_utilisateur = 4,
    menu_installer_utilisateur_quorvane = 5,
    menu_voir_ordinateur = 6,
    menu_voir_ordinateur_quorvane = 7,
    menu_voir_utilisateur = 8,
    menu_voir_utilisateur_quorvane = 9,
    menu_desinstaller = 10,
    menu_enregistrer = 11,
    menu_pourquoi = 12,
    menu_desinstaller_tout = 13,
    menu_deselectionner = 14,
};

struct item_menu {
    QString texte;
    int64_t tag = -1;   // -1: an item without tag (a submenu, or a disabled item)
    bool actif = true;
    QList<item_menu> sous_menu;
};

// The items of the menu for S selected fonts of which N are not installed and I installed in a
// known place. `forme` 0 (button) or 1 (contextual); `statut_courant` the status of the list's
// current row (the contextual form shows one view item for an installed row).
QList<item_menu> compose_menu(int64_t S, int64_t N, int64_t I, int64_t forme,
                              polices_fonctions::enum_polices_statut statut_courant);

// The answer of "Why are the items above disabled?".
QString texte_pourquoi(bool liste_par_noms);

// The install place of an install tag (2..5), 0 for another value.
polices_fonctions::enum_polices_statut lieu_installation(int64_t tag);

} // namespace polices_manu

#pragma once
// The shared enumerations of the font module.
#include <cstdint>

namespace polices_fonctions {

// Install status of a barcode font.
using enum_polices_statut = int64_t;
enum : int64_t {
    statut_indetermine = 0,          // active, but its file cannot be found
    statut_groupe = 1,               // a group row of the manual font list
    statut_non_installee = 2,
    statut_ordinateur = 3,           // the computer font folder
    statut_utilisateur = 4,          // the user font folder
    statut_ordinateur_quorvane = 5,  // its "Quorvane" subfolder
    statut_utilisateur_quorvane = 6, // its "Quorvane" subfolder
    statut_autre_lieu = 7,           // active, from another place
    statut_ne_pas_installer = 8,     // a choice of the automatic font page
};

// Requester of a font operation.
using enum_polices_depuis = int64_t;
enum : int64_t {
    depuis_page_manuelle = 2,
    depuis_creer_un_lancement = 3,
    depuis_creer_un = 4,
    depuis_abandon = 5,
    depuis_remplacement = 6,
    depuis_fenetre_auto = 8,
};

// Which installed fonts a catalogue walk selects.
using enum_polices_lesquelles = int64_t;

// Install rights of the running account.
enum : int64_t {
    droits_non_decides = 0,
    droits_aucun = 1,
    droits_utilisateur = 2,
    droits_ordinateur = 3,
    droits_tous = 4,
};

} // namespace polices_fonctions

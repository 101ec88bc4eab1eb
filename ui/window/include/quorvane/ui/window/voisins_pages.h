#pragma once
// What one page offers the others. The page that answers sets its hooks when it is made; the
// others call them, so no page library reaches another page's class. An empty hook answers as
// a run without that page would.
#include <QString>
#include <cstdint>
#include <functional>

namespace ui {

// The create-one page's font and size, as the column page's exports carry them.
struct valeurs_creer_un {
    QString police;        // the font name field
    QString texte_corps;   // the size field, as written
    double corps_reel = 0;
    int64_t corps = 0;     // the whole size its documents carry
};

struct voisins_pages {
    // Coding page: its controls locked or not (a file or column job); its text of accepted data.
    std::function<void(bool actif)> codage_activer_interface;
    std::function<QString()> codage_caracteres_acceptes;
    // Options page: its controls locked or not; its goal sentences (ends of line as a syntax, as
    // typed, in ASCII) and the current end-of-line label.
    std::function<void(bool actif)> options_activer_interface;
    std::function<QString()> mention_objectif_eol_syntaxe;
    std::function<QString()> mention_objectif_eol_saisi;
    std::function<QString()> mention_objectif_eol_ascii;
    std::function<QString()> etiquette_fins_ligne;
    // Create-one page: its font and sizes, its entry field, the place of its "Save or restore"
    // button (-1 without the page), its nominal size, its caption pop-up's text and whether its row
    // gives a caption, and its help note on the current font.
    std::function<valeurs_creer_un()> creer_un_valeurs;
    std::function<void(const QString& valeur)> creer_un_entree;
    std::function<int()> creer_un_x_enregistrer_restaurer;
    std::function<QString()> creer_un_police;
    std::function<int64_t()> creer_un_corps_nominal;
    std::function<QString()> creer_un_texte_legende;
    std::function<bool()> creer_un_avec_legende;
    std::function<void()> creer_un_post_it_police;
    // Automatic font page: its install places and uninstall choice, and its copy of the current
    // font name.
    std::function<int64_t()> polices_statut_lancement;
    std::function<int64_t()> polices_statut_fonctionnement_installer;
    std::function<bool()> polices_statut_fonctionnement_desinstaller;
    std::function<void(const QString& nom)> polices_police_courante;
};
voisins_pages& pages_voisines();

} // namespace ui

#pragma once
// The title bar of each kind of window of the program: the boxes it offers, whether the window is
// resized and whether it can be the only window of a launch. The windows take their flags from
// here, and refuse what a window manager grants beyond it.
#include <QtCore/qnamespace.h>

namespace bibliotheque {

enum class genre_fenetre {
    principale,
    details,
    sortie,
    documentation,
    formation,
    liste_erreurs,
    erreur_simple,
    echo,
    serveur_seul,
    previsu_lancement,
    previsu_fichier,
    dialogue,
    resolutions,
    dialogue_fichier,
    attente_web,
    desinstallation_polices,
};

struct boites_fenetre {
    // The kind of window, as the desktops know it: an ordinary window, a dialog, or a floating
    // window kept above the program's own windows.
    Qt::WindowType type = Qt::Window;
    bool titre = true;  // a title bar, by which it is moved
    bool fermer = false;
    bool reduire = false;
    bool agrandir = false;
    bool redimensionnable = false;
    bool seule = false;   // can be the only window of a launch: listed among the running windows
    bool modale = false;  // shown modal
    bool discrete = false;  // shown beside the window in use, which keeps the keyboard
};

constexpr boites_fenetre boites_de(genre_fenetre g)
{
    switch (g) {
    case genre_fenetre::principale: return {.fermer = true, .reduire = true, .seule = true};
    case genre_fenetre::details: return {.type = Qt::Tool, .fermer = true};
    case genre_fenetre::sortie: return {.type = Qt::Tool, .redimensionnable = true, .discrete = true};
    case genre_fenetre::documentation: return {.type = Qt::Tool, .fermer = true, .redimensionnable = true};
    case genre_fenetre::formation: return {.type = Qt::Tool, .fermer = true};
    case genre_fenetre::liste_erreurs: return {.reduire = true, .redimensionnable = true, .seule = true};
    case genre_fenetre::erreur_simple: return {.seule = true};
    case genre_fenetre::echo: return {.seule = true, .modale = true};
    case genre_fenetre::serveur_seul: return {.reduire = true, .seule = true};
    case genre_fenetre::previsu_lancement: return {.seule = true, .modale = true};
    case genre_fenetre::previsu_fichier: return {.fermer = true, .redimensionnable = true};
    case genre_fenetre::dialogue: return {.type = Qt::Dialog, .modale = true};
    case genre_fenetre::resolutions: return {.type = Qt::Dialog, .modale = true};
    case genre_fenetre::dialogue_fichier: return {.type = Qt::Dialog, .fermer = true, .redimensionnable = true, .modale = true};
    case genre_fenetre::attente_web: return {.type = Qt::Dialog, .modale = true};
    case genre_fenetre::desinstallation_polices: return {.type = Qt::Dialog, .modale = true};
    }
    return {};
}

} // namespace bibliotheque

#include <QtCore/qflags.h>

class QWidget;

namespace bibliotheque {

// The flags of a window of kind `g`: its kind, its title bar and its boxes (Qt writes them to the
// window manager as the window's type and Motif hints).
Qt::WindowFlags drapeaux_de(genre_fenetre g);

// The window `fenetre` takes the flags of kind `g`, with `en_plus` (kept on top...), and refuses
// what its title bar does not offer (refuse_hors_boites).
void regle_boites(QWidget* fenetre, genre_fenetre g, Qt::WindowFlags en_plus = {});

// The window `fenetre`, of kind `g`, gives back at once a minimise, maximise or full screen its
// title bar does not offer, which a window manager may grant all the same; the windows of ours
// a refused minimise took with it (the window manager iconifies a transient window's family)
// come back with it.
void refuse_hors_boites(QWidget* fenetre, genre_fenetre g);

} // namespace bibliotheque

#pragma once
// What the shared widgets need of the windows built on them (main window, self-learning
// window, output windows). The owners install these hooks; until then every hook answers as
// a run without those windows would. Main thread only.
#include <QPixmap>
#include <QString>
#include <functional>

class QWidget;

namespace ui {

// One move of the self-learning step of a page.
enum class mouvement_formation {
    debut,     // back to step 0
    suivant,   // forward
    precedent, // back
    reste,     // the same step again (moved on when it is hidden)
};

struct voisins {
    // The window on display (main window or server-only window); nullptr while none.
    std::function<QWidget*()> w_affichee;
    // Brings the application forward and makes the main or server-only window the one on display.
    std::function<void()> reactive_toutes_fenetres;
    // Whether the self-learning window is visible.
    std::function<bool()> formation_visible;
    // One self-learning step.
    std::function<void(mouvement_formation)> formation_maj_w_main;
    // Refreshes the self-learning window after a step.
    std::function<void()> formation_maj_autres;
    // The 64 x 64 application icon.
    std::function<QPixmap()> icone_64;
    // The data to print shown by the output windows (a drop of exactly that text is ignored).
    std::function<QString()> chaine_cb_a_dessiner;
    // Opens the folder holding this file in the file manager.
    std::function<void(const QString& fichier)> ouvre_dossier_de;
    // Opens this folder itself in the file manager.
    std::function<void(const QString& dossier)> ouvre_dossier;
};

// The installed hooks (all empty at start).
voisins& voisinage();

} // namespace ui

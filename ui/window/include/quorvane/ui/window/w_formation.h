#pragma once
// The self-learning window: while it is shown the page on display walks through its explained
// steps; the window shows the step's explanation, its arrows and "More learning" link, and a
// pop-up of the operator's tasks that leads to the page of each task. Hiding it leaves the mode.
#include "quorvane/ui/widgets/voisins.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;

namespace ui {

class fleche_droite;
class fleche_gauche;
class label_centre;
class label_lien;

// Where the window goes at its first showing. `ecran` is the available area of screen 0,
// `w_main` the main window's frame, `taille` this window's size. Left of the main window when
// there is room, else at the screen's left edge above or below the main window on the side
// with more room.
QPoint position_w_formation(const QRect& ecran, const QRect& w_main, const QSize& taille);

class w_formation : public QWidget {
    Q_OBJECT
public:
    // The single instance, made hidden on first use.
    static w_formation& instance();
    // Whether the instance exists (made by a first use).
    static bool existe();

    // Enters the self-learning mode.
    void montrer();
    // Leaves it.
    void cacher();
    // Follows a page switch (origine 1: the pop-up moves to the new page; 2: it stays; 0: nothing).
    void maj(int64_t origine);
    // Redraws the message, link and arrows from the published step.
    void maj_autres();
    // Passes a step move to the main window ("" all pages to 0, "+", "-", "=").
    void maj_w_main(mouvement_formation m);

    // True while hidden only because the main window is minimised (set by the main window).
    bool minimisee = false;
    // Whether the mode is on (visible, or hidden with the minimised main window).
    bool mode_actif() const { return isVisible() || minimisee; }

    // Mirror of the welcome page's start-up box; setting the value it holds changes nothing.
    void definit_ne_pas_afficher(bool v);
    bool ne_pas_afficher_au_demarrage() const;

    // The operator choosing row i of the task pop-up.
    void choisit_tache(int i);
    // The row selected (-1 none).
    int ligne_choisie() const;

    QComboBox* popup_formation() const { return popup_formation_; }
    label_centre* label_message() const { return label_message_; }
    label_lien* label_lien_savoir_plus() const { return lien_savoir_plus_; }
    fleche_gauche* bt_moins() const { return bt_moins_; }
    fleche_droite* bt_plus() const { return bt_plus_; }
    QCheckBox* cb_ne_pas_afficher_au_demarrage() const { return cb_ne_pas_afficher_; }
    bool positionnee() const { return positionnee_; }

    // The text shown under an introduction with steps to come.
    static QString texte_surf();

    // Before a show: over the window on display.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    w_formation();
    void maj_popup();

    QLabel* label_question_ = nullptr;
    QComboBox* popup_formation_ = nullptr;
    label_centre* label_message_ = nullptr;
    label_lien* lien_savoir_plus_ = nullptr;
    fleche_gauche* bt_moins_ = nullptr;
    fleche_droite* bt_plus_ = nullptr;
    QCheckBox* cb_ne_pas_afficher_ = nullptr;
    bool positionnee_ = false;
    // The application was asked to quit: the close box's "leave the mode" no longer applies.
    bool quit_demande_ = false;
    QString url_savoir_plus_;
};

} // namespace ui

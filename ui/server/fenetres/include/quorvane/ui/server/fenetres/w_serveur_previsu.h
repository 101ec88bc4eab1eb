#pragma once
// The launch-mode preview window: a server launch with a timed window. During an 8-second
// countdown the operator may choose to start with or without the operator interface, remember
// that choice, open the online documentation or go to the server settings page. The choice
// applies when the countdown ends or on "OK"; then the window closes for good.
#include "quorvane/ui/server/comptes_a_rebours.h"
#include "quorvane/ui/server/fenetres/commun.h"

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

namespace ui_serveur {

class w_serveur_previsu : public fenetre_serveur {
    Q_OBJECT
public:
    // par_commutateur: "-w" asked for this launch (else the saved setting).
    explicit w_serveur_previsu(bool par_commutateur);

    // Starts the countdown and shows the window (montre_et_attend waits until it closes).
    void montre();
    void montre_et_attend();
    void tick();
    bool stop_timer();
    // The help menu's row chosen.
    void choix_aide(previsu_lancement::item_aide item);
    const previsu_lancement& choix() const { return previsu_; }
    bool fermee() const { return previsu_.ferme(); }
    // Whether the operator quit the application from the window (Ctrl+Q): nothing is launched.
    bool quitte() const { return quitte_; }

    QLabel* label_titre = nullptr;
    QLabel* label_sous_titre = nullptr;
    QLabel* label_message = nullptr;
    QGroupBox* gb_lancer = nullptr;
    QRadioButton* radio_lancer[2] = {nullptr, nullptr};
    QGroupBox* gb_memoriser = nullptr;
    QRadioButton* radio_memoriser[2] = {nullptr, nullptr};
    QPushButton* bt_aide = nullptr;
    QProgressBar* pb_jauge = nullptr;
    QPushButton* bt_quitter = nullptr;
    QTimer* timer_visualisation = nullptr;

signals:
    void fin();

protected:
    bool quitte_au_clavier() override;

private:
    void applique();
    void suite(suite_fenetre s);
    void lit_radios();
    previsu_lancement previsu_;
    bool quitte_ = false;
};

} // namespace ui_serveur

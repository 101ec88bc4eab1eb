#pragma once
// The command-line echo window: at launch, the command line received and the words the start-up
// split it into, during an 8-second countdown the operator can stop to read, quit instead of
// running the command line, open the online documentation or turn the echo off. Modal, shown
// at most once per run; it closes itself.
#include "quorvane/ui/server/comptes_a_rebours.h"
#include "quorvane/ui/server/fenetres/commun.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace ui_serveur {

class w_serveur_ligne_commande : public fenetre_serveur {
    Q_OBJECT
public:
    static w_serveur_ligne_commande& instance();
    static bool existe();
    // Deletes the instance (tests).
    static void detruit();

    // Fills the two text areas and the words' heading, starts the countdown and shows the
    // window (not modal: montre_et_attend waits).
    void montre(const QString& recue, const QStringList& mots);
    // montre(), then waits until the window closes; true when the operator chose "Quit".
    bool montre_et_attend(const QString& recue, const QStringList& mots);

    // The countdown's tick (the 100 ms timer calls it; tests call it).
    void tick();
    bool stop_timer();
    void ferme();
    bool quitte() const { return quitte_; }
    const echo_ligne_commande& compte() const { return echo_; }

    QLabel* label_titre = nullptr;
    QLabel* label_sous_titre = nullptr;
    QLabel* label_message = nullptr;
    QLabel* label_ligne_recue = nullptr;
    QPlainTextEdit* ta_ligne_recue = nullptr;
    QLabel* label_ligne_decomposee = nullptr;
    QPlainTextEdit* ta_ligne_decomposee = nullptr;
    QPushButton* bt_aide = nullptr;
    QProgressBar* pb_jauge = nullptr;
    QPushButton* bt_stop = nullptr;
    QCheckBox* cb_ne_plus_afficher = nullptr;
    QPushButton* bt_quitter = nullptr;
    // Says that the echo setting could not be saved (it holds for this run).
    QLabel* label_non_enregistre = nullptr;
    QTimer* timer_visualisation = nullptr;

signals:
    void fermee();

protected:
    bool quitte_au_clavier() override;

private:
    w_serveur_ligne_commande();
    void applique();
    void bt_stop_Action();
    void bt_quitter_Action();
    void bt_aide_MouseDown();
    echo_ligne_commande echo_;
    bool quitte_ = false;
};

} // namespace ui_serveur

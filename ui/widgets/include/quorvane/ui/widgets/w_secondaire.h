#pragma once
// The base of every secondary window: placement over the window on display, modal or
// modeless show, hiding (never closing), and the self-learning frame round one control.
#include <QDialog>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>
#include <optional>

namespace ui {

// Where a window of size `propre` goes: type 1 centred over the window on display, type 2
// 21 pixels right of and below it, any other type (or no window on display) centred in the
// available area of screen 0. Halves are computed in floating point and truncated toward zero;
// nothing is clamped to the screen.
QPoint position_secondaire(int64_t type, const std::optional<QRect>& w_affichee, const QRect& ecran0_disponible,
                           const QSize& propre);

// Before a modeless window of ours is shown: it stands over the window on display (transient for
// it), or is an ordinary window while none is on screen.
void empile_sur_affichee(QWidget* w);

class w_secondaire : public QDialog {
    Q_OBJECT
public:
    explicit w_secondaire(QWidget* parent = nullptr);
    ~w_secondaire() override;

    // The control the self-learning mode explains at present (written by the page base's
    // self-learning steps); framed in red while set.
    void definit_controle_encadre(QWidget* c);
    QWidget* controle_encadre() const { return controle_encadre_; }

    // Places the window (does not show it).
    void positionner(int64_t type);
    // Places it, shows it modally and returns once it is hidden again.
    void montrer_modale(int64_t type);
    // Places it and shows it modelessly.
    void montrer_amodale(int64_t type);
    // Steps the self-learning mode off this window, then hides it. The window is never closed.
    void cacher();

    // A modeless show, whoever asks for it, first stands the window over the window on display.
    void setVisible(bool visible) override;

    // Whether a modal show of this window is running.
    bool en_modal() const { return niveau_modal_ > 0; }

protected:
    // A modeless show asks for the keyboard: the window takes its keys as soon as it is shown,
    // whatever the window manager gives a new window beside the others.
    bool prend_clavier = false;

    void resizeEvent(QResizeEvent* e) override;
    // The window has no close box: the window system's close request is refused (the window
    // is only ever hidden). A close made by the program goes ahead.
    void closeEvent(QCloseEvent* e) override;

private:
    // Before a show: transient for the window it stands over (the modal window on screen, else
    // `sujet`, else the window on display), and, when modal, above any window of the program
    // kept on top.
    void empile(bool modale, QWidget* sujet = nullptr);
    // Before a show: a window that the window manager still holds from its last showing gets a
    // window of the platform anew, so that the manager takes the new showing for what it is.
    void renouvelle_si_encore_tenue();

    QPointer<QWidget> controle_encadre_;
    QWidget* calque_ = nullptr;
    int niveau_modal_ = 0;
};

// While one lives, a modal show stands over `fenetre` (the window its question is about) rather
// than over the window the operator works in; nested, the innermost holds.
class question_sur {
public:
    explicit question_sur(QWidget* fenetre);
    ~question_sur();
    question_sur(const question_sur&) = delete;
    question_sur& operator=(const question_sur&) = delete;
    static QWidget* courante();

private:
    QPointer<QWidget> precedente_;
};

// Test and capture seam for modal shows. While a script is installed, every modal show of a
// secondary window runs the next scripted action once its event loop is running (the action
// clicks a button, reads the window, grabs it...). A show with no action left, or one still
// open after the watchdog's delay, is ended by hiding the window and counted as a failure, so
// a test fails instead of hanging.
class script_modal {
public:
    using action = std::function<void(w_secondaire&)>;
    explicit script_modal(int delai_ms = 20000);
    ~script_modal();
    script_modal(const script_modal&) = delete;
    script_modal& operator=(const script_modal&) = delete;

    void ajoute(action a);
    // Modal shows so far, and those that no action answered or that the watchdog ended.
    int nb_affichages() const { return nb_affichages_; }
    int nb_echecs() const { return nb_echecs_; }
    QStringList echecs() const { return echecs_; }

    // Used by w_secondaire.
    static script_modal* courant();
    void au_montrer(w_secondaire& w);

private:
    std::unique_ptr<QObject> contexte_;  // owns the pending timers
    std::vector<action> actions_;
    size_t suivante_ = 0;
    int delai_ms_;
    int nb_affichages_ = 0;
    int nb_echecs_ = 0;
    QStringList echecs_;
    script_modal* precedent_;
};

} // namespace ui

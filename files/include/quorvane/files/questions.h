#pragma once
// Questions the file readers put to the operator. The dialogs live in the widget-side
// libraries; they install themselves here, and tests install scripted answers.
#include <QString>
#include <functional>

// Someone who can ask the operator "Cancel" / "Go on" on behalf of a worker thread: the
// progress gauge of the page that runs the job. Called from the worker; the implementation
// shows the question on the main thread, suspends the worker meanwhile and answers true for
// "Go on", false for "Cancel" or a dialog closed from the keyboard.
class interlocuteur_annuler_poursuivre {
public:
    virtual ~interlocuteur_annuler_poursuivre() = default;
    virtual bool poursuit(const QString& message) = 0;
};

namespace questions_operateur {

// The button that ended a multi-button question: the first (b1, rightmost), the second or the
// third, whatever their captions; aucun when the dialog was closed from the keyboard, the key
// was remembered earlier, or no dialog is installed.
enum class bouton_question { aucun, premier, deuxieme, troisieme };

// The multi-button question of the application's dialog: message, buttons b1 (rightmost and
// default), b2, b3 (left out when empty), don't-show-again key; answers the button pressed.
using fonction_multi_boutons = std::function<bouton_question(const QString& message, const QString& b1,
                                                             const QString& b2, const QString& b3,
                                                             const QString& cle)>;

// Installs the dialog (nothing installed: every question answers aucun). Thread-safe.
void installe_proposition_multi_boutons(fonction_multi_boutons f);

// Asks the installed dialog. From a worker thread the question is shown on the main thread
// (blocking queued call) while the worker waits; the dialog is never run on the worker.
// Without a running application object the dialog is called on the calling thread.
bouton_question proposition_multi_boutons(const QString& message, const QString& b1, const QString& b2,
                                          const QString& b3, const QString& cle);

} // namespace questions_operateur

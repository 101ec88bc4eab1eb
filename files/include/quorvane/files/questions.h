#pragma once
// Questions the file readers put to the operator. The dialogs live in the widget-side
// libraries; they install themselves here, and tests install scripted answers.
#include <QString>
#include <functional>

// Someone who can ask the operator "Cancel" / "Go on" on behalf of a worker thread: the
// progress gauge of the page that runs the job. Called from the worker; the implementation
// shows the question on the main thread, suspends the worker meanwhile and returns the
// caption of the button chosen ("Cancel" or "Go on"), or "" when the dialog was closed from
// the keyboard.
class interlocuteur_annuler_poursuivre {
public:
    virtual ~interlocuteur_annuler_poursuivre() = default;
    virtual QString affiche_annuler_poursuivre(const QString& message) = 0;
};

namespace questions_operateur {

// The multi-button question of the application's dialog: message, buttons b1 (rightmost and
// default), b2, b3 (left out when empty), don't-show-again key; returns the caption of the
// button pressed, or "" (closed from the keyboard, or the key remembered earlier).
using fonction_multi_boutons = std::function<QString(const QString& message, const QString& b1,
                                                     const QString& b2, const QString& b3,
                                                     const QString& cle)>;

// Installs the dialog (nothing installed: every question answers ""). Thread-safe.
void installe_proposition_multi_boutons(fonction_multi_boutons f);

// Asks the installed dialog. From a worker thread the question is shown on the main thread
// (blocking queued call) while the worker waits; the dialog is never run on the worker.
// Without a running application object the dialog is called on the calling thread.
QString proposition_multi_boutons(const QString& message, const QString& b1, const QString& b2,
                                  const QString& b3, const QString& cle);

} // namespace questions_operateur

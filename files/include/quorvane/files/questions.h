#pragma once
// Questions the file readers put to the operator. The dialogs live in the widget-side
// libraries; they install themselves here, and tests install scripted answers.
#include "quorvane/core/question_boutons.h"

#include <QString>
#include <QStringList>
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

// The multi-button question of the application's dialog: message, the buttons' captions in order
// (the first rightmost and default), don't-show-again key; answers the row of the button pressed,
// none when the dialog was closed from the keyboard or the key was remembered earlier.
using fonction_multi_boutons = std::function<bibliotheque::rang_bouton(const QString& message, const QStringList& boutons,
                                                                       const QString& cle)>;

// Installs the dialog (nothing installed: every question answers aucun). Thread-safe.
void installe_proposition_multi_boutons(fonction_multi_boutons f);

// Asks the installed dialog and answers the meaning of the button pressed (the question's
// `sans_choix` when none was, or no dialog is installed). From a worker thread the question is
// shown on the main thread (blocking queued call) while the worker waits; the dialog is never run
// on the worker. Without a running application object the dialog is called on the calling thread.
bibliotheque::rang_bouton proposition_multi_boutons(const QString& message, const QStringList& boutons,
                                                    const QString& cle);
template <typename Sens>
Sens proposition_multi_boutons(const QString& message, const bibliotheque::question_boutons<Sens>& q,
                               const QString& cle = {})
{
    return q.sens_du_rang(proposition_multi_boutons(message, q.libelles(), cle));
}

} // namespace questions_operateur

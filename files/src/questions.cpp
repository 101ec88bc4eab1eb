#include "quorvane/files/questions.h"
#include "quorvane/platform/fil_principal.h"

#include <QMutex>

namespace questions_operateur {
namespace {

QMutex verrou;
fonction_multi_boutons dialogue;

} // namespace

void installe_proposition_multi_boutons(fonction_multi_boutons f)
{
    const QMutexLocker l(&verrou);
    dialogue = std::move(f);
}

bouton_question proposition_multi_boutons(const QString& message, const QString& b1, const QString& b2,
                                          const QString& b3, const QString& cle)
{
    fonction_multi_boutons f;
    {
        const QMutexLocker l(&verrou);
        f = dialogue;
    }
    if (!f)
        return bouton_question::aucun;
    // From a worker the dialog runs on the main thread while this thread waits for the answer.
    bouton_question reponse = bouton_question::aucun;
    plateforme::fil_principal::execute_et_attend([&] { reponse = f(message, b1, b2, b3, cle); });
    return reponse;
}

} // namespace questions_operateur

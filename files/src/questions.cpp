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

bibliotheque::rang_bouton proposition_multi_boutons(const QString& message, const QStringList& boutons,
                                                    const QString& cle)
{
    fonction_multi_boutons f;
    {
        const QMutexLocker l(&verrou);
        f = dialogue;
    }
    if (!f)
        return std::nullopt;
    // From a worker the dialog runs on the main thread while this thread waits for the answer.
    bibliotheque::rang_bouton reponse;
    plateforme::fil_principal::execute_et_attend([&] { reponse = f(message, boutons, cle); });
    return reponse;
}

} // namespace questions_operateur

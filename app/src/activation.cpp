#include "activation.h"

#include "quorvane/app/application.h"

#include <QCoreApplication>

namespace app {

relais_activation::relais_activation(application& a, QObject* parent) : QObject(parent), app_(a) {}

void relais_activation::etat_change(Qt::ApplicationState etat)
{
    const bool active = etat == Qt::ApplicationActive;
    if (active == active_)
        return;
    active_ = active;
    if (active)
        app_.Event_Activate();
}

bool suit_activation(QCoreApplication& qt, application& a)
{
    // The signal belongs to the graphical application class, which this layer does not link:
    // it is found by its signature.
    if (qt.metaObject()->indexOfSignal("applicationStateChanged(Qt::ApplicationState)") < 0)
        return false;
    auto* relais = new relais_activation(a, a.contexte());
    return QObject::connect(&qt, SIGNAL(applicationStateChanged(Qt::ApplicationState)), relais,
                            SLOT(etat_change(Qt::ApplicationState)));
}

} // namespace app

#pragma once
// The application's activation as Qt reports it, handed to the application object's events.
#include <QObject>

class QCoreApplication;

namespace app {

class application;

class relais_activation : public QObject {
    Q_OBJECT
public:
    relais_activation(application& a, QObject* parent);

public slots:
    // Each time the application becomes active: Event_Activate.
    void etat_change(Qt::ApplicationState etat);

private:
    application& app_;
    bool active_ = false;
};

// Hooks the activation events to a Qt application that shows windows; a run without them (a
// plain QCoreApplication) has no activation and is left alone. False when nothing was hooked.
bool suit_activation(QCoreApplication& qt, application& a);

} // namespace app

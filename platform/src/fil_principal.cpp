#include "quorvane/platform/fil_principal.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace plateforme::fil_principal {

bool est_principal()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void poste(std::function<void()> f)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        f();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(f), Qt::QueuedConnection);
}

} // namespace plateforme::fil_principal

#include "quorvane/platform/fil_principal.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>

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

void execute_et_attend(std::function<void()> f)
{
    if (est_principal()) {
        f();
        return;
    }
    // The wait uses the standard library's own mutex and condition (not Qt's semaphore), so
    // that the thread sanitizer sees the hand-over of whatever f wrote.
    struct attente {
        std::mutex verrou;
        std::condition_variable condition;
        bool fini = false;
    };
    auto a = std::make_shared<attente>();
    // Signals when the queued call is destroyed: after it ran, or dropped unrun.
    std::shared_ptr<void> signal(nullptr, [a](void*) {
        {
            std::lock_guard l(a->verrou);
            a->fini = true;
        }
        a->condition.notify_all();
    });
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [f = std::move(f), signal = std::move(signal)] { f(); }, Qt::QueuedConnection);
    std::unique_lock l(a->verrou);
    a->condition.wait(l, [&] { return a->fini; });
}

} // namespace plateforme::fil_principal

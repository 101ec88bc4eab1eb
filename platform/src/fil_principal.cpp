#include "quorvane/platform/fil_principal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>

#if defined(__SANITIZE_THREAD__)
#define QUORVANE_TSAN_ACTIF 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUORVANE_TSAN_ACTIF 1
#endif
#endif
#ifdef QUORVANE_TSAN_ACTIF
#include <sanitizer/tsan_interface.h>
#endif

namespace plateforme::fil_principal {

namespace {

// Qt's event queue orders a posted event through its own lock, inside Qt, which the thread
// sanitizer cannot see: the hand-over is told to it here, so that what the sender wrote before
// posting is seen as written before the call runs, and any other access still counts.
void signale_depart([[maybe_unused]] void* adresse)
{
#ifdef QUORVANE_TSAN_ACTIF
    __tsan_release(adresse);
#endif
}

void signale_arrivee([[maybe_unused]] void* adresse)
{
#ifdef QUORVANE_TSAN_ACTIF
    __tsan_acquire(adresse);
#endif
}

// A call carried by a posted event, built whole before it is posted.
class evenement_appel : public QEvent {
public:
    static QEvent::Type type_appel()
    {
        static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
        return t;
    }

    evenement_appel(std::function<void()> f, QObject* contexte)
        : QEvent(type_appel()), f_(std::move(f)), contexte_(contexte), a_contexte_(contexte != nullptr)
    {
    }

    // Dropped unrun (the application is going), it is destroyed on the receiving thread too.
    ~evenement_appel() override { signale_arrivee(this); }

    void execute()
    {
        signale_arrivee(this);
        if (a_contexte_ && !contexte_)
            return;
        f_();
    }

private:
    std::function<void()> f_;
    QPointer<QObject> contexte_;
    bool a_contexte_;
};

// Receives the calls on the main thread.
class relais : public QObject {
public:
    bool event(QEvent* e) override
    {
        // Before anything of the event is read (its type included).
        signale_arrivee(e);
        if (e->type() != evenement_appel::type_appel())
            return QObject::event(e);
        static_cast<evenement_appel*>(e)->execute();
        return true;
    }
};

// The relay of the running application: made on first use, moved to the application's thread,
// and deleted with the application.
QObject* relais_courant(QCoreApplication* app)
{
    static std::mutex verrou;
    static QPointer<QObject> courant;
    std::lock_guard l(verrou);
    if (!courant) {
        auto* r = new relais;
        if (r->thread() != app->thread())
            r->moveToThread(app->thread());
        QObject::connect(app, &QObject::destroyed, r, [r] { delete r; }, Qt::DirectConnection);
        courant = r;
    }
    return courant.data();
}

void envoie(QCoreApplication* app, std::function<void()> f, QObject* contexte)
{
    auto* e = new evenement_appel(std::move(f), contexte);
    signale_depart(e);
    QCoreApplication::postEvent(relais_courant(app), e);
}

} // namespace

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
    envoie(app, std::move(f), nullptr);
}

void poste_vers(QObject* contexte, std::function<void()> f)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        f();
        return;
    }
    envoie(app, std::move(f), contexte);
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
    envoie(QCoreApplication::instance(), [f = std::move(f), signal = std::move(signal)] { f(); }, nullptr);
    std::unique_lock l(a->verrou);
    a->condition.wait(l, [&] { return a->fini; });
}

} // namespace plateforme::fil_principal

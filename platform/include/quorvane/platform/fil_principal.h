#pragma once
// Hands work from any thread to the main thread (the thread of the QCoreApplication).
#include <functional>

class QObject;

namespace plateforme::fil_principal {

// True on the application's thread, or anywhere while no application object exists.
bool est_principal();

// Queues f to run on the main thread's event loop. Without an application object f runs at once.
void poste(std::function<void()> f);

// Queues f to run on the main thread's event loop unless `contexte` (an object of the main
// thread) is gone by then. Without an application object f runs at once.
void poste_vers(QObject* contexte, std::function<void()> f);

// Runs f on the main thread and waits until it has run. On the main thread, or without an
// application object, f runs at once. If the application drops the queued call (it is being
// destroyed), the wait ends without f having run.
void execute_et_attend(std::function<void()> f);

} // namespace plateforme::fil_principal

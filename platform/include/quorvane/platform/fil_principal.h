#pragma once
// Hands work from any thread to the main thread (the thread of the QCoreApplication).
#include <functional>

namespace plateforme::fil_principal {

// True on the application's thread, or anywhere while no application object exists.
bool est_principal();

// Queues f to run on the main thread's event loop. Without an application object f runs at once.
void poste(std::function<void()> f);

} // namespace plateforme::fil_principal

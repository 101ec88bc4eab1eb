#pragma once
// A worker thread that is always joined, never detached or killed. Its end is a real join, so
// whatever the worker wrote is visible to the thread that waited for it (and the thread
// sanitizer sees it too, which it cannot through QThread::wait).
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace plateforme {

class fil_travail {
public:
    fil_travail();
    ~fil_travail();  // waits for the worker to return
    fil_travail(const fil_travail&) = delete;
    fil_travail& operator=(const fil_travail&) = delete;

    // Starts f on a new thread (named nom in system tools). The previous worker, if any, must
    // have been waited for.
    void demarre(std::function<void()> f, const char* nom = nullptr);
    // Waits at most delai_ms milliseconds (negative: without limit) for the worker to return;
    // true once it has (or when none was started).
    bool attend(int64_t delai_ms = -1);
    // The end of the process (exit() under the run): waits for every live worker, all within
    // delai_ms, so that none that has returned is left unjoined; those still at work are left.
    // The workers must have been asked to stop; only the thread that ends the process calls it.
    static void attend_tous(int64_t delai_ms);

private:
    std::thread fil_;
    std::mutex verrou_;
    std::condition_variable condition_;
    bool fini_ = true;  // guarded by verrou_
};

} // namespace plateforme

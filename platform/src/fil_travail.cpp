#include "quorvane/platform/fil_travail.h"

#include <chrono>
#include <pthread.h>

namespace plateforme {

fil_travail::~fil_travail() { attend(); }

void fil_travail::demarre(std::function<void()> f, const char* nom)
{
    attend();
    {
        std::lock_guard l(verrou_);
        fini_ = false;
    }
    fil_ = std::thread([this, f = std::move(f)] {
        f();
        {
            std::lock_guard l(verrou_);
            fini_ = true;
        }
        condition_.notify_all();
    });
    if (nom)
        ::pthread_setname_np(fil_.native_handle(), nom);
}

bool fil_travail::attend(int64_t delai_ms)
{
    {
        std::unique_lock l(verrou_);
        const auto fini = [this] { return fini_; };
        if (delai_ms < 0)
            condition_.wait(l, fini);
        else if (!condition_.wait_for(l, std::chrono::milliseconds(delai_ms), fini))
            return false;
    }
    // The worker has returned from f: the join only waits for its last instructions.
    if (fil_.joinable())
        fil_.join();
    return true;
}

} // namespace plateforme

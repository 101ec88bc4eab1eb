#include "quorvane/platform/fil_travail.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>
#include <pthread.h>

namespace plateforme {

namespace {

// The live workers, for the end of the process; never destroyed, so a worker may go at any time.
std::mutex& verrou_fils()
{
    static auto* v = new std::mutex;
    return *v;
}
std::vector<fil_travail*>& fils()
{
    static auto* f = new std::vector<fil_travail*>;
    return *f;
}

} // namespace

fil_travail::fil_travail()
{
    std::lock_guard l(verrou_fils());
    fils().push_back(this);
}

fil_travail::~fil_travail()
{
    {
        std::lock_guard l(verrou_fils());
        std::erase(fils(), this);
    }
    attend();
}

void fil_travail::attend_tous(int64_t delai_ms)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(delai_ms);
    std::lock_guard l(verrou_fils());
    for (fil_travail* f : fils()) {
        const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
        f->attend(std::max<int64_t>(0, reste.count()));
    }
}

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

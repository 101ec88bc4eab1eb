#pragma once
// A FIFO that nothing writes, watched, for tests of code that must never open one: a reader that
// opens it waits there until a writer comes, as a program frozen for good. The watch looks every
// `periode` whether a reader is waiting (a writer's non-blocking open succeeds only then); it
// counts the first one it finds and lets it through, then lets every later reader through at once.
// The fault shows as a count, never as a test that hangs; the period only bounds how long the
// first faulty open waits. Header only.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace essais {

class tube_guette {
public:
    explicit tube_guette(const QString& chemin, std::chrono::milliseconds periode = std::chrono::seconds(2))
        : chemin_(QFile::encodeName(chemin)), periode_(periode)
    {
        // The FIFO itself, whatever later takes its name.
        if (::mkfifo(chemin_.constData(), 0600) == 0)
            poignee_ = ::open(chemin_.constData(), O_PATH | O_CLOEXEC);
        if (poignee_ >= 0)
            guet_ = std::thread([this] { guette(); });
    }
    ~tube_guette()
    {
        arrete();
        if (poignee_ >= 0)
            ::close(poignee_);
    }
    tube_guette(const tube_guette&) = delete;
    tube_guette& operator=(const tube_guette&) = delete;

    bool valide() const { return poignee_ >= 0; }
    const QByteArray& chemin() const { return chemin_; }

    // The readers that opened it: 0 while none did (one reader at least once one did).
    int lecteurs() const
    {
        std::lock_guard<std::mutex> l(m_);
        return lecteurs_;
    }

    // Ends the watch; a reader still waiting is let through.
    void arrete()
    {
        {
            std::lock_guard<std::mutex> l(m_);
            if (fin_ || !guet_.joinable())
                return;
            fin_ = true;
        }
        cv_.notify_all();
        // A reader of the test's own releases the watch's pending open, if any; it stays open until
        // the watch has ended, so that no later open of the watch waits.
        const int lecteur = ::open(par_poignee().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        guet_.join();
        if (lecteur >= 0)
            ::close(lecteur);
    }

private:
    QByteArray par_poignee() const { return "/proc/self/fd/" + QByteArray::number(poignee_); }

    void guette()
    {
        std::unique_lock<std::mutex> l(m_);
        while (!fin_) {
            if (lecteurs_ == 0) {
                if (cv_.wait_for(l, periode_, [this] { return fin_; }))
                    return;
                const int fd = ::open(par_poignee().constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ++lecteurs_;
                    ::close(fd);
                }
                continue;
            }
            // Already failed: every later reader goes through at once.
            l.unlock();
            const int fd = ::open(par_poignee().constData(), O_WRONLY | O_CLOEXEC);
            l.lock();
            if (fd < 0)
                return;
            if (!fin_)
                ++lecteurs_;
            ::close(fd);
        }
    }

    QByteArray chemin_;
    std::chrono::milliseconds periode_;
    int poignee_ = -1;
    mutable std::mutex m_;
    std::condition_variable cv_;
    bool fin_ = false;
    int lecteurs_ = 0;
    std::thread guet_;
};

} // namespace essais

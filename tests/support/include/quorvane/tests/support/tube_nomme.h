#pragma once
// A FIFO for tests of readers that must never open one blocking. A writer thread opens it and
// closes it again, over and over: a reader that wrongly opens it blocking gets an empty file at
// once, so that the fault shows as a wrong answer, never as a test that hangs. Header only.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace essais {

class tube_nomme {
public:
    explicit tube_nomme(const QString& chemin) : chemin_(QFile::encodeName(chemin))
    {
        valide_ = ::mkfifo(chemin_.constData(), 0600) == 0;
        // The FIFO itself, whatever later takes its name.
        poignee_ = valide_ ? ::open(chemin_.constData(), O_PATH | O_CLOEXEC) : -1;
        if (valide_)
            ecrivain_ = std::thread([this] {
                while (!fin_.load()) {
                    const int fd = ::open(par_poignee().constData(), O_WRONLY | O_CLOEXEC);
                    if (fd < 0)
                        return;
                    ::close(fd);
                }
            });
    }
    ~tube_nomme()
    {
        if (!valide_)
            return;
        fin_ = true;
        // A reader of the test's own lets the writer's pending open through; it stays open until
        // the writer has ended, so that no later open of the writer waits.
        const int lecteur = ::open(par_poignee().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ecrivain_.join();
        if (lecteur >= 0)
            ::close(lecteur);
        if (poignee_ >= 0)
            ::close(poignee_);
    }
    tube_nomme(const tube_nomme&) = delete;
    tube_nomme& operator=(const tube_nomme&) = delete;

    bool valide() const { return valide_; }

private:
    QByteArray par_poignee() const { return "/proc/self/fd/" + QByteArray::number(poignee_); }

    QByteArray chemin_;
    int poignee_ = -1;
    bool valide_ = false;
    std::atomic<bool> fin_{false};
    std::thread ecrivain_;
};

} // namespace essais

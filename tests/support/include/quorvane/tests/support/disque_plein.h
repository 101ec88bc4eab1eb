#pragma once
// A small disk of a test's own (a tmpfs), filled to the last byte, for the writers' behaviour on a
// full disk, or mounted again read-only. Mounting needs root (CI runs as root); where it is
// refused the test skips and says why. Header only.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

namespace essais {

class disque_plein {
public:
    // Mounts a tmpfs of taille_ko KiB on `point` (made when missing), or on a fresh folder.
    explicit disque_plein(int taille_ko = 512, const QString& point = {})
    {
        chemin_ = point;
        if (point.isEmpty()) {
            parent_.emplace();
            if (!parent_->isValid()) {
                raison_ = QStringLiteral("no temporary folder");
                return;
            }
            chemin_ = parent_->filePath(QStringLiteral("disque"));
        }
        QDir().mkpath(chemin_);
        const QByteArray options = "size=" + QByteArray::number(taille_ko) + "k,mode=0755";
        if (::mount("tmpfs", QFile::encodeName(chemin_).constData(), "tmpfs", 0, options.constData()) != 0) {
            raison_ = QStringLiteral("a tmpfs cannot be mounted here (%1): the full-disk case needs root")
                          .arg(QString::fromLatin1(std::strerror(errno)));
            return;
        }
        monte_ = true;
    }
    ~disque_plein()
    {
        if (monte_)
            ::umount2(QFile::encodeName(chemin_).constData(), MNT_DETACH);
    }
    disque_plein(const disque_plein&) = delete;
    disque_plein& operator=(const disque_plein&) = delete;

    bool monte() const { return monte_; }
    QString raison() const { return raison_; }
    QString chemin() const { return chemin_; }
    QString fichier(const QString& nom) const { return chemin_ + u'/' + nom; }

    // Takes every free byte with a hidden filler file: the next write of any file fails with
    // ENOSPC (a new empty file can still be made). True when the disk is full.
    bool remplit()
    {
        const int fd = ::open(QFile::encodeName(fichier(QStringLiteral(".remplissage"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray bloc(64 * 1024, 'r');
        for (qsizetype n = bloc.size(); n > 0;) {
            if (::write(fd, bloc.constData(), size_t(n)) < 0) {
                if (errno == EINTR)
                    continue;
                n /= 2;
            }
        }
        ::close(fd);
        return essai_ecriture() == ENOSPC;
    }
    // Gives the space back.
    void libere() { QFile::remove(fichier(QStringLiteral(".remplissage"))); }

    // Mounts the disk again read-only (true) or writable (false), its files kept: a write into it
    // then fails with EROFS, for root too. True when done.
    bool lecture_seule(bool oui = true)
    {
        const unsigned long drapeaux = MS_REMOUNT | (oui ? MS_RDONLY : 0);
        return monte_ && ::mount("tmpfs", QFile::encodeName(chemin_).constData(), "tmpfs", drapeaux, nullptr) == 0;
    }

    // The errno of writing one byte into a new file of the disk (0 when it fits).
    int essai_ecriture() const
    {
        const QByteArray f = QFile::encodeName(fichier(QStringLiteral(".sonde")));
        const int fd = ::open(f.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return errno;
        const int e = ::write(fd, "x", 1) == 1 ? 0 : errno;
        ::close(fd);
        ::unlink(f.constData());
        return e;
    }

private:
    std::optional<QTemporaryDir> parent_;
    QString chemin_, raison_;
    bool monte_ = false;
};

} // namespace essais

// Skips the current test, saying why, when the small disk could not be mounted.
#define QUORVANE_DISQUE_OU_SAUTE(d)                                                                     \
    do {                                                                                               \
        if (!(d).monte())                                                                              \
            GTEST_SKIP() << (d).raison().toStdString();                                                \
        ASSERT_TRUE((d).remplit()) << "the small disk could not be filled";                            \
    } while (0)

#include "quorvane/platform/fichiers_surs.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plateforme::fichiers {
namespace {

QByteArray nom_natif(const QString& c) { return QFile::encodeName(c); }

int ouvre(const QByteArray& c, int drapeaux, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(c.constData(), drapeaux | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// The same, for the members of a class that has its own ouvre().
int ouvre_chemin(const QByteArray& c, int drapeaux, mode_t mode = 0) { return ouvre(c, drapeaux, mode); }


QString suffixe_aleatoire()
{
    return QString::number(QRandomGenerator::global()->generate64(), 36);
}

// Creates a new file with O_EXCL under dossier/prefixe<random>suffixe and writes octets.
int cree_et_ecrit(const QString& dossier, const QString& prefixe, const QString& suffixe,
                  QByteArrayView octets, mode_t mode, bool synchronise, QString& chemin)
{
    for (int essai = 0; essai < 16; ++essai) {
        chemin = dossier + u'/' + prefixe + suffixe_aleatoire() + suffixe;
        const QByteArray c = nom_natif(chemin);
        const int fd = ouvre(c, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        int e = ecrit_tout(fd, octets);
        if (!e && synchronise && ::fsync(fd) < 0)
            e = errno;
        if (::close(fd) < 0 && !e && errno != EINTR)
            e = errno;
        if (e) {
            ::unlink(c.constData());
            return e;
        }
        return 0;
    }
    return EEXIST;
}

} // namespace

int ecrit_tout(int fd, QByteArrayView octets)
{
    const char* p = octets.data();
    qsizetype reste = octets.size();
    while (reste > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(reste));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        reste -= n;
    }
    return 0;
}

genre genre_entree(const QString& chemin)
{
    struct stat st;
    if (::lstat(nom_natif(chemin).constData(), &st) < 0)
        return errno == ENOENT || errno == ENOTDIR ? genre::absent : genre::inaccessible;
    if (S_ISLNK(st.st_mode))
        return genre::lien;
    if (S_ISDIR(st.st_mode))
        return genre::dossier;
    if (S_ISREG(st.st_mode))
        return genre::fichier;
    return genre::special;
}

bool verrouille(const QString& chemin)
{
    const QByteArray c = nom_natif(chemin);
    struct stat st;
    if (::lstat(c.constData(), &st) < 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
        return false;
    const int fd = ouvre(c, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    int attributs = 0;
    const bool lu = ::ioctl(fd, FS_IOC_GETFLAGS, &attributs) == 0;
    ::close(fd);
    return lu && (attributs & (FS_IMMUTABLE_FL | FS_APPEND_FL));
}

lecture lit_fichier_regulier(const QString& chemin, int64_t taille_max, bool suivre_liens)
{
    lecture r;
    const int fd = ouvre(nom_natif(chemin), O_RDONLY | O_NONBLOCK | O_NOCTTY | (suivre_liens ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        r.erreur = errno == ELOOP ? EINVAL : errno;
        return r;
    }
    struct stat st;
    if (::fstat(fd, &st) < 0) {
        r.erreur = errno;
        ::close(fd);
        return r;
    }
    r.proprietaire = st.st_uid;
    r.taille = st.st_size;
    r.modification_ns = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (!S_ISREG(st.st_mode)) {
        r.erreur = EINVAL;
    } else if (st.st_size > taille_max) {
        r.erreur = EFBIG;
    } else {
        r.octets.resize(static_cast<qsizetype>(st.st_size));
        qsizetype lu = 0;
        while (lu < r.octets.size()) {
            const ssize_t n = ::read(fd, r.octets.data() + lu, static_cast<size_t>(r.octets.size() - lu));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                r.erreur = errno;
                break;
            }
            if (n == 0)
                break;
            lu += n;
        }
        if (!r.erreur) {
            // Anything past the length first seen, or a shorter file, means it changed meanwhile.
            char sonde;
            ssize_t encore;
            do
                encore = ::read(fd, &sonde, 1);
            while (encore < 0 && errno == EINTR);
            struct stat apres;
            r.change = lu != r.octets.size() || encore > 0
                || (::fstat(fd, &apres) == 0 && apres.st_size != st.st_size);
            r.octets.truncate(lu);
        }
    }
    ::close(fd);
    if (r.erreur)
        r.octets.clear();
    return r;
}

lecture_en_flux::~lecture_en_flux()
{
    if (fd_ >= 0)
        ::close(fd_);
}

lecture lecture_en_flux::ouvre(const QString& chemin, int64_t taille_max, int64_t debut, bool suivre_liens)
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    lu_ = 0;
    change_ = false;
    entier_ = false;
    fin_ = false;
    struct stat st;
    // A file no longer than `debut` is read whole, exactly as lit_fichier_regulier reads it.
    lecture r;
    const int fd = ouvre_chemin(nom_natif(chemin), O_RDONLY | O_NONBLOCK | O_NOCTTY | (suivre_liens ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        r.erreur = errno == ELOOP ? EINVAL : errno;
        return r;
    }
    if (::fstat(fd, &st) < 0) {
        r.erreur = errno;
        ::close(fd);
        return r;
    }
    r.proprietaire = st.st_uid;
    r.taille = st.st_size;
    r.modification_ns = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (!S_ISREG(st.st_mode)) {
        r.erreur = EINVAL;
    } else if (st.st_size > taille_max) {
        r.erreur = EFBIG;
    }
    if (r.erreur) {
        ::close(fd);
        return r;
    }
    ::close(fd);
    if (st.st_size <= debut) {
        r = lit_fichier_regulier(chemin, taille_max, suivre_liens);
        entier_ = true;
        return r;
    }
    // Reopened as it was opened above, and kept for lit().
    fd_ = ouvre_chemin(nom_natif(chemin), O_RDONLY | O_NONBLOCK | O_NOCTTY | (suivre_liens ? 0 : O_NOFOLLOW));
    struct stat st2;
    if (fd_ < 0 || ::fstat(fd_, &st2) < 0 || st2.st_ino != st.st_ino || st2.st_dev != st.st_dev) {
        r.erreur = fd_ < 0 ? errno : EAGAIN;
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        return r;
    }
    taille_ = st.st_size;
    r.octets.resize(static_cast<qsizetype>(debut));
    qsizetype pris = 0;
    while (pris < r.octets.size()) {
        const ssize_t n = ::read(fd_, r.octets.data() + pris, static_cast<size_t>(r.octets.size() - pris));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            r.erreur = errno;
            break;
        }
        if (n == 0)
            break;
        pris += n;
    }
    r.octets.truncate(pris);
    lu_ = pris;
    if (r.erreur)
        r.octets.clear();
    return r;
}

int64_t lecture_en_flux::lit(char* tampon, int64_t n)
{
    if (fd_ < 0 || fin_)
        return 0;
    const int64_t reste = taille_ - lu_;
    if (reste <= 0) {
        // The length first seen is read: anything past it, or another length now, means the
        // file changed meanwhile.
        fin_ = true;
        char sonde;
        ssize_t encore;
        do
            encore = ::read(fd_, &sonde, 1);
        while (encore < 0 && errno == EINTR);
        struct stat apres;
        change_ = encore > 0 || (::fstat(fd_, &apres) == 0 && apres.st_size != taille_);
        return 0;
    }
    for (;;) {
        const ssize_t k = ::read(fd_, tampon, static_cast<size_t>(std::min(n, reste)));
        if (k < 0 && errno == EINTR)
            continue;
        if (k < 0)
            return -1;
        if (k == 0) {
            // Shorter than first seen.
            fin_ = true;
            change_ = true;
        }
        lu_ += k;
        return k;
    }
}

int ecrit_atomique(const QString& chemin, QByteArrayView octets, mode_t mode, bool synchronise)
{
    const QFileInfo fi(chemin);
    const QString dossier = fi.path();
    QString temporaire;
    const int e = cree_et_ecrit(dossier, u'.' + fi.fileName() + QLatin1String(marque_temporaire),
                                QString(), octets, mode, synchronise, temporaire);
    if (e)
        return e;
    if (::rename(nom_natif(temporaire).constData(), nom_natif(chemin).constData()) < 0) {
        const int r = errno;
        ::unlink(nom_natif(temporaire).constData());
        return r;
    }
    if (synchronise) {
        const int fd = ouvre(nom_natif(dossier), O_RDONLY | O_DIRECTORY);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    return 0;
}

int ecriture_atomique::ouvre(const QString& chemin, mode_t mode)
{
    abandonne();
    const QFileInfo fi(chemin);
    for (int essai = 0; essai < 16; ++essai) {
        const QString t = fi.path() + u'/' + u'.' + fi.fileName() + QLatin1String(marque_temporaire)
            + suffixe_aleatoire();
        const int fd = ouvre_chemin(nom_natif(t), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        fd_ = fd;
        chemin_ = chemin;
        temporaire_ = t;
        return 0;
    }
    return EEXIST;
}

int ecriture_atomique::ecrit(QByteArrayView octets)
{
    return fd_ < 0 ? EBADF : ecrit_tout(fd_, octets);
}

int ecriture_atomique::termine(bool synchronise)
{
    if (fd_ < 0)
        return EBADF;
    int e = 0;
    if (synchronise && ::fsync(fd_) < 0)
        e = errno;
    if (::close(fd_) < 0 && !e && errno != EINTR)
        e = errno;
    fd_ = -1;
    if (!e && ::rename(nom_natif(temporaire_).constData(), nom_natif(chemin_).constData()) < 0)
        e = errno;
    if (e) {
        ::unlink(nom_natif(temporaire_).constData());
    } else if (synchronise) {
        const int d = ouvre_chemin(nom_natif(QFileInfo(chemin_).path()), O_RDONLY | O_DIRECTORY);
        if (d >= 0) {
            ::fsync(d);
            ::close(d);
        }
    }
    temporaire_.clear();
    return e;
}

void ecriture_atomique::abandonne()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporaire_.isEmpty()) {
        ::unlink(nom_natif(temporaire_).constData());
        temporaire_.clear();
    }
}

int cree_fichier_unique(const QString& dossier, const QString& prefixe, const QString& suffixe,
                        QByteArrayView octets, mode_t mode, QString& chemin_cree)
{
    return cree_et_ecrit(dossier, prefixe, suffixe, octets, mode, false, chemin_cree);
}

int renomme(const QString& de, const QString& vers, bool sans_remplacer)
{
    const QByteArray a = nom_natif(de), b = nom_natif(vers);
    if (!sans_remplacer)
        return ::rename(a.constData(), b.constData()) < 0 ? errno : 0;
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without RENAME_NOREPLACE: link then unlink, which also refuses a target.
    if (::link(a.constData(), b.constData()) < 0)
        return errno;
    ::unlink(a.constData());
    return 0;
}

int supprime(const QString& chemin)
{
    return ::unlink(nom_natif(chemin).constData()) < 0 ? errno : 0;
}

int cree_dossier(const QString& chemin, mode_t mode)
{
    return ::mkdir(nom_natif(chemin).constData(), mode) < 0 ? errno : 0;
}

} // namespace plateforme::fichiers

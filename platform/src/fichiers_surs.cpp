#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/platform/codec.h"
#include "quorvane/platform/pages_memoire.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <limits>
#include <dirent.h>
#include <mutex>
#include <fcntl.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plateforme::fichiers {
namespace {

QByteArray nom_natif(const QString& c) { return QFile::encodeName(c); }

std::mutex verrou_racine;
QByteArray racine_protegee;   // guarded by verrou_racine

std::mutex verrou_crochet_flux;
std::function<void(const QString&)> longueur_prise_en_flux;   // guarded by verrou_crochet_flux

std::mutex verrou_panne;
std::function<int(const QString&)> panne_ecriture;   // guarded by verrou_panne
std::atomic<bool> panne_installee{false};

// The errno a test's hook asks the next write of chemin to fail with; 0 for none.
int panne_pour(const QString& chemin)
{
    if (!panne_installee.load(std::memory_order_acquire))
        return 0;
    std::function<int(const QString&)> f;
    {
        std::lock_guard v(verrou_panne);
        f = panne_ecriture;
    }
    return f ? f(chemin) : 0;
}

// Writes every byte of the file written for chemin; `ecrit` counts the bytes that reached it,
// a failure's included. 0 or errno.
int ecrit_fichier(int fd, QByteArrayView octets, const QString& chemin, qsizetype& ecrit)
{
    ecrit = 0;
    const char* p = octets.data();
    qsizetype reste = octets.size();
    while (reste > 0) {
        if (const int e = panne_pour(chemin)) {
            // As a disk that fills up: part of the bytes land, then the write fails.
            const qsizetype moitie = reste / 2;
            if (moitie > 0 && ecrit_tout(fd, QByteArrayView(p, moitie)) == 0)
                ecrit += moitie;
            return e;
        }
        const ssize_t n = ::write(fd, p, static_cast<size_t>(reste));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        reste -= n;
        ecrit += n;
    }
    return 0;
}

QByteArray racine()
{
    std::lock_guard v(verrou_racine);
    // A copy of its own: the shared one's count is then only touched under the lock.
    return QByteArray(racine_protegee.constData(), racine_protegee.size());
}

// The folder that holds a path's last name, opened so that the calls act relative to it. Below
// the protected root, the root and every folder under it are opened without following a link:
// a folder replaced by a link is not gone through. Elsewhere the path is taken as it is.
class parent {
public:
    explicit parent(const QByteArray& chemin)
    {
        const QByteArray r = racine();
        if (r.isEmpty() || !chemin.startsWith(r + '/') || chemin.size() <= r.size() + 1) {
            nom_ = chemin;
            return;
        }
        // From the root's own folder, reached as the system gives it: the root's name first.
        const qsizetype coupe = r.lastIndexOf('/');
        const QByteArray haut = coupe <= 0 ? QByteArray("/") : r.left(coupe);
        const QList<QByteArray> parties = chemin.mid(coupe + 1).split('/');
        fd_ = ::open(haut.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (qsizetype i = 0; fd_ >= 0 && i + 1 < parties.size(); ++i) {
            if (parties[i].isEmpty() || parties[i] == ".")
                continue;
            const int suivant = ::openat(fd_, parties[i].constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            const int e = errno;
            ::close(fd_);
            fd_ = suivant;
            errno = e;
        }
        if (fd_ < 0) {
            // A link in the way reads as a path that leads nowhere.
            erreur_ = errno == ELOOP ? ENOTDIR : errno;
            return;
        }
        nom_ = parties.last();
        if (nom_.isEmpty())
            nom_ = ".";
    }
    ~parent()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    parent(const parent&) = delete;
    parent& operator=(const parent&) = delete;

    int erreur() const { return erreur_; }   // the folder could not be reached (errno)
    int fd() const { return fd_ >= 0 ? fd_ : AT_FDCWD; }
    const char* nom() const { return nom_.constData(); }
    // Gives the folder's descriptor to the caller, who closes it (-1 outside the root).
    int garde()
    {
        const int f = fd_;
        fd_ = -1;
        return f;
    }

private:
    int fd_ = -1;
    int erreur_ = 0;
    QByteArray nom_;
};

int ouvre(const QByteArray& c, int drapeaux, mode_t mode = 0)
{
    const parent p(c);
    if (p.erreur()) {
        errno = p.erreur();
        return -1;
    }
    int fd;
    do
        fd = ::openat(p.fd(), p.nom(), drapeaux | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// A file opened for reading as the readers open it.
int ouvre_lecture(const QString& chemin, bool suivre_liens)
{
    return ouvre(nom_natif(chemin), O_RDONLY | O_NONBLOCK | O_NOCTTY | (suivre_liens ? 0 : O_NOFOLLOW));
}

// Opens a file to read and checks that it is a regular file of at most taille_max bytes: fills its
// owner, size and modification time in r and its state in st, and returns the descriptor; on a
// fault, r.erreur and -1, nothing left open.
int ouvre_regulier(const QString& chemin, int64_t taille_max, bool suivre_liens, lecture& r, struct stat& st)
{
    const int fd = ouvre_lecture(chemin, suivre_liens);
    if (fd < 0) {
        r.erreur = errno == ELOOP ? EINVAL : errno;
        return -1;
    }
    if (::fstat(fd, &st) < 0) {
        r.erreur = errno;
        ::close(fd);
        return -1;
    }
    r.proprietaire = st.st_uid;
    r.mode = st.st_mode;
    r.liens = st.st_nlink;
    r.taille = st.st_size;
    r.modification_ns = instant_ns(st.st_mtim);
    r.vue = empreinte::de(st);
    if (!S_ISREG(st.st_mode))
        r.erreur = EINVAL;
    else if (st.st_size > taille_max)
        r.erreur = EFBIG;
    if (r.erreur) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int supprime_natif(const QByteArray& c)
{
    const parent p(c);
    if (p.erreur())
        return p.erreur();
    return ::unlinkat(p.fd(), p.nom(), 0) < 0 ? errno : 0;
}

// Flushes a folder's entries to the disk.
void synchronise_dossier(int fd)
{
    if (fd >= 0)
        ::fsync(fd);
}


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
        qsizetype ecrit = 0;
        int e = ecrit_fichier(fd, octets, chemin, ecrit);
        if (!e && synchronise && ::fsync(fd) < 0)
            e = errno;
        if (::close(fd) < 0 && !e && errno != EINTR)
            e = errno;
        if (e) {
            supprime_natif(c);
            return e;
        }
        return 0;
    }
    return EEXIST;
}

} // namespace

int64_t instant_ns(const timespec& t)
{
    int64_t ns = 0;
    if (__builtin_mul_overflow(int64_t(t.tv_sec), int64_t(1000000000), &ns)
        || __builtin_add_overflow(ns, int64_t(t.tv_nsec), &ns))
        return t.tv_sec < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return ns;
}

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
    if (!etat_entree(chemin, st))
        return errno == ENOENT || errno == ENOTDIR ? genre::absent : genre::inaccessible;
    if (S_ISLNK(st.st_mode))
        return genre::lien;
    if (S_ISDIR(st.st_mode))
        return genre::dossier;
    if (S_ISREG(st.st_mode))
        return genre::fichier;
    return genre::special;
}

bool dossier_inscriptible(const QString& chemin)
{
    QString dossier = QFileInfo(chemin).absolutePath();
    struct stat st;
    while (::stat(nom_natif(dossier).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        const QString haut = QFileInfo(dossier).absolutePath();
        if (haut == dossier)
            return false;
        dossier = haut;
    }
    return ::faccessat(AT_FDCWD, nom_natif(dossier).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

cible_lien cible_de_lien(const QString& chemin)
{
    cible_lien c;
    const parent p(nom_natif(chemin));
    if (p.erreur())
        return c;
    std::vector<char> tampon(PATH_MAX);
    const ssize_t n = ::readlinkat(p.fd(), p.nom(), tampon.data(), tampon.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= tampon.size())
        return c;
    QByteArray cible(tampon.data(), n);
    if (!cible.startsWith('/'))
        cible.prepend(nom_natif(QFileInfo(chemin).absolutePath()) + '/');
    c.chemin = decode(cible, encodage::utf8);
    struct stat st;
    c.fichier = nom_natif(c.chemin) == cible && ::fstatat(p.fd(), p.nom(), &st, 0) == 0 && S_ISREG(st.st_mode);
    return c;
}

QString nom_compte(uid_t uid)
{
    passwd p{}, *trouve = nullptr;
    std::vector<char> tampon(4096);
    while (::getpwuid_r(uid, &p, tampon.data(), tampon.size(), &trouve) == ERANGE && tampon.size() < (1u << 20))
        tampon.resize(tampon.size() * 2);
    return trouve && trouve->pw_name ? decode(QByteArrayView(trouve->pw_name), encodage::utf8) : QString::number(uid);
}

bool etat_entree(const QString& chemin, struct stat& st)
{
    const parent p(nom_natif(chemin));
    if (p.erreur()) {
        errno = p.erreur();
        return false;
    }
    return ::fstatat(p.fd(), p.nom(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool verrouille(const QString& chemin)
{
    const QByteArray c = nom_natif(chemin);
    struct stat st;
    if (!etat_entree(chemin, st) || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
        return false;
    const int fd = ouvre(c, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    int attributs = 0;
    const bool lu = ::ioctl(fd, FS_IOC_GETFLAGS, &attributs) == 0;
    ::close(fd);
    return lu && (attributs & (FS_IMMUTABLE_FL | FS_APPEND_FL));
}

lecture lit_fichier_regulier(const QString& chemin, int64_t taille_max, bool suivre_liens, fichier_tenu* tenu)
{
    lecture r;
    struct stat st;
    const int fd = ouvre_regulier(chemin, taille_max, suivre_liens, r, st);
    if (fd < 0)
        return r;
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
        const bool vu_apres = ::fstat(fd, &apres) == 0;
        r.change = lu != r.octets.size() || encore > 0 || (vu_apres && !empreinte::de(apres).meme_contenu(r.vue));
        r.octets.truncate(lu);
        if (tenu) {
            *tenu = fichier_tenu(fd, vu_apres && !r.change ? empreinte::de(apres) : r.vue);
            return r;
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
    entier_tenu_ = fichier_tenu();
    struct stat st;
    // A file no longer than `debut` is read whole, exactly as lit_fichier_regulier reads it.
    lecture r;
    const int fd = ouvre_regulier(chemin, taille_max, suivre_liens, r, st);
    if (fd < 0)
        return r;
    ::close(fd);
    if (st.st_size <= debut) {
        r = lit_fichier_regulier(chemin, taille_max, suivre_liens, &entier_tenu_);
        entier_ = true;
        return r;
    }
    ouverture_ = fin_lecture_ = r.vue;
    // Reopened as it was opened above, and kept for lit().
    fd_ = ouvre_lecture(chemin, suivre_liens);
    struct stat st2;
    if (fd_ < 0 || ::fstat(fd_, &st2) < 0 || st2.st_ino != st.st_ino || st2.st_dev != st.st_dev) {
        r.erreur = fd_ < 0 ? errno : EAGAIN;
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        return r;
    }
    taille_ = st.st_size;
    std::function<void(const QString&)> crochet;
    {
        std::lock_guard v(verrou_crochet_flux);
        crochet = longueur_prise_en_flux;
    }
    if (crochet)
        crochet(chemin);
    r.octets.resize(static_cast<qsizetype>(debut));
    // A fresh buffer: mapped at once rather than page by page by the read.
    pages::mappe(r.octets.data(), static_cast<std::size_t>(r.octets.size()));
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
        if (::fstat(fd_, &apres) == 0)
            fin_lecture_ = empreinte::de(apres);
        change_ = encore > 0 || !fin_lecture_.meme_contenu(ouverture_);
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

fichier_tenu lecture_en_flux::tenu()
{
    if (entier_)
        return std::move(entier_tenu_);
    if (fd_ < 0)
        return {};
    const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return {};
    return fichier_tenu(fd, fin_ && !change_ ? fin_lecture_ : ouverture_);
}

void installe_longueur_prise_en_flux(std::function<void(const QString& chemin)> f)
{
    std::lock_guard v(verrou_crochet_flux);
    longueur_prise_en_flux = std::move(f);
}

void installe_panne_ecriture(std::function<int(const QString& chemin)> f)
{
    std::lock_guard v(verrou_panne);
    panne_installee.store(bool(f), std::memory_order_release);
    panne_ecriture = std::move(f);
}

int ecrit_atomique(const QString& chemin, QByteArrayView octets, mode_t mode, bool synchronise)
{
    ecriture_atomique f;
    int e = f.ouvre(chemin, mode);
    if (!e)
        e = f.ecrit(octets);
    if (!e)
        e = f.termine(synchronise);
    return e;
}

int ecriture_atomique::ouvre(const QString& chemin, mode_t mode, bool garde_mode)
{
    abandonne();
    erreur_ = 0;
    // The folder is opened once: the file is created and renamed in that same folder.
    parent p(nom_natif(chemin));
    if (p.erreur())
        return p.erreur();
    QByteArray nom(p.nom());
    nom = nom.mid(nom.lastIndexOf('/') + 1);
    int dossier = p.garde();
    if (dossier < 0) {
        const QString d = QFileInfo(chemin).path();
        dossier = ::open(nom_natif(d).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dossier < 0)
            return errno;
    }
    struct stat ancien {};
    const bool mode_repris = garde_mode && ::fstatat(dossier, nom.constData(), &ancien, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(ancien.st_mode);
    const QByteArray& base = nom;
    for (int essai = 0; essai < 16; ++essai) {
        const QByteArray t = '.' + base + marque_temporaire + nom_natif(suffixe_aleatoire());
        int fd;
        do
            fd = ::openat(dossier, t.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            const int e = errno;
            ::close(dossier);
            return e;
        }
        if (mode_repris)
            ::fchmod(fd, ancien.st_mode & mode & 0777);
        fd_ = fd;
        dossier_ = dossier;
        nom_ = nom;
        temporaire_ = t;
        chemin_ = chemin;
        return 0;
    }
    ::close(dossier);
    return EEXIST;
}

int ecriture_atomique::ecrit(QByteArrayView octets)
{
    if (fd_ < 0)
        return EBADF;
    if (erreur_)
        return erreur_;
    qsizetype n = 0;
    erreur_ = ecrit_fichier(fd_, octets, chemin_, n);
    return erreur_;
}

int ecriture_atomique::termine(bool synchronise)
{
    if (fd_ < 0)
        return EBADF;
    int e = erreur_;
    if (!e && synchronise && ::fsync(fd_) < 0)
        e = errno;
    if (::close(fd_) < 0 && !e && errno != EINTR)
        e = errno;
    fd_ = -1;
    if (!e && ::renameat(dossier_, temporaire_.constData(), dossier_, nom_.constData()) < 0)
        e = errno;
    if (e)
        ::unlinkat(dossier_, temporaire_.constData(), 0);
    else if (synchronise)
        synchronise_dossier(dossier_);
    temporaire_.clear();
    ::close(dossier_);
    dossier_ = -1;
    erreur_ = 0;
    return e;
}

void ecriture_atomique::abandonne()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporaire_.isEmpty()) {
        ::unlinkat(dossier_, temporaire_.constData(), 0);
        temporaire_.clear();
    }
    if (dossier_ >= 0) {
        ::close(dossier_);
        dossier_ = -1;
    }
    erreur_ = 0;
}

int ajout_entier::ouvre(const QString& chemin, mode_t mode)
{
    abandonne();
    const QByteArray c = nom_natif(chemin);
    constexpr int drapeaux = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK;
    // Whether this append makes the file: one it made and that got no byte goes again.
    int fd = -1;
    bool cree = false;
    for (int essai = 0; essai < 8; ++essai) {
        fd = fichiers::ouvre(c, drapeaux | O_CREAT | O_EXCL, mode);
        if (fd >= 0) {
            cree = true;
            break;
        }
        if (errno != EEXIST)
            break;
        fd = fichiers::ouvre(c, drapeaux);
        // Removed between the two opens: made anew.
        if (fd >= 0 || errno != ENOENT)
            break;
    }
    if (fd < 0)
        return errno == ELOOP ? EINVAL : errno;
    struct stat st {};
    if (::fstat(fd, &st) < 0 || !S_ISREG(st.st_mode)) {
        const int e = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        return e;
    }
    fd_ = fd;
    erreur_ = 0;
    debut_ = fin_ = -1;
    chemin_ = chemin;
    cree_ = cree;
    return 0;
}

int ajout_entier::ecrit(QByteArrayView octets)
{
    if (fd_ < 0)
        return EBADF;
    if (erreur_)
        return erreur_;
    qsizetype n = 0;
    erreur_ = ecrit_fichier(fd_, octets, chemin_, n);
    if (n > 0) {
        // Where these bytes went: O_APPEND put them at the end, wherever a peer left it.
        const off_t position = ::lseek(fd_, 0, SEEK_CUR);
        if (position >= 0) {
            if (debut_ < 0)
                debut_ = int64_t(position) - n;
            fin_ = int64_t(position);
        }
    }
    return erreur_;
}

int ajout_entier::termine(bool synchronise)
{
    if (fd_ < 0)
        return EBADF;
    int e = erreur_;
    if (!e && synchronise && ::fsync(fd_) < 0)
        e = errno;
    if (e) {
        abandonne();
        return e;
    }
    if (::close(fd_) < 0 && errno != EINTR)
        e = errno;
    fd_ = -1;
    debut_ = fin_ = -1;
    erreur_ = 0;
    cree_ = false;
    return e;
}

void ajout_entier::abandonne()
{
    if (fd_ < 0)
        return;
    // Cut back only what is ours: bytes a peer appended after them are left.
    struct stat st {};
    if (debut_ >= 0 && ::fstat(fd_, &st) == 0 && int64_t(st.st_size) == fin_)
        while (::ftruncate(fd_, off_t(debut_)) < 0 && errno == EINTR) {}
    // A file this append made is not left behind empty, when it is still the one at the path.
    struct stat ici {};
    if (cree_ && ::fstat(fd_, &st) == 0 && st.st_size == 0 && etat_entree(chemin_, ici) && ici.st_dev == st.st_dev
        && ici.st_ino == st.st_ino)
        supprime(chemin_);
    ::close(fd_);
    fd_ = -1;
    debut_ = fin_ = -1;
    erreur_ = 0;
    cree_ = false;
}

int ajoute_entier(const QString& chemin, QByteArrayView octets, mode_t mode, bool synchronise)
{
    ajout_entier a;
    int e = a.ouvre(chemin, mode);
    if (!e)
        e = a.ecrit(octets);
    if (!e)
        e = a.termine(synchronise);
    return e;
}

QString cause_ecriture(int erreur)
{
    switch (erreur) {
    case 0: return {};
    case ENOSPC:
    case EDQUOT: return QStringLiteral("no space left on the disk");
    case EACCES:
    case EPERM: return QStringLiteral("not allowed to write there");
    case EROFS: return QStringLiteral("the file system is read-only");
    case ELOOP: return QStringLiteral("a symbolic link is in the way, and links are not followed");
    default: return texte_erreur(erreur).toLower();
    }
}

QString texte_erreur(int erreur)
{
    const char* t = ::strerrordesc_np(erreur);
    return t ? QString::fromLatin1(t) : QStringLiteral("error %1").arg(erreur);
}

int cree_fichier_unique(const QString& dossier, const QString& prefixe, const QString& suffixe,
                        QByteArrayView octets, mode_t mode, QString& chemin_cree)
{
    return cree_et_ecrit(dossier, prefixe, suffixe, octets, mode, false, chemin_cree);
}

int renomme(const QString& de, const QString& vers, bool sans_remplacer)
{
    return renomme_natif(nom_natif(de), nom_natif(vers), sans_remplacer);
}

int renomme_natif(const QByteArray& de, const QByteArray& vers, bool sans_remplacer)
{
    const parent a(de), b(vers);
    if (a.erreur())
        return a.erreur();
    if (b.erreur())
        return b.erreur();
    return renomme_entre(a.fd(), a.nom(), b.fd(), b.nom(), sans_remplacer);
}

int renomme_entre(int dossier_de, const char* de, int dossier_vers, const char* vers, bool sans_remplacer)
{
    if (!sans_remplacer)
        return ::renameat(dossier_de, de, dossier_vers, vers) < 0 ? errno : 0;
    if (::renameat2(dossier_de, de, dossier_vers, vers, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without RENAME_NOREPLACE: link then unlink, which also refuses a target.
    if (::linkat(dossier_de, de, dossier_vers, vers, 0) < 0)
        return errno;
    ::unlinkat(dossier_de, de, 0);
    return 0;
}

int ouvre_dossier_de(const QByteArray& chemin, QByteArray& nom)
{
    parent p(chemin);
    if (p.erreur()) {
        errno = p.erreur();
        return -1;
    }
    nom = p.nom();
    int fd = p.garde();
    if (fd < 0) {
        // Outside the protected root: the path as the system gives it.
        const qsizetype barre = chemin.lastIndexOf('/');
        const QByteArray dossier = barre < 0 ? QByteArray(".") : barre == 0 ? QByteArray("/") : chemin.left(barre);
        nom = chemin.mid(barre + 1);
        fd = ::open(dossier.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    return fd;
}

int supprime(const QString& chemin) { return supprime_natif(nom_natif(chemin)); }

int cree_dossier(const QString& chemin, mode_t mode)
{
    const parent p(nom_natif(chemin));
    if (p.erreur())
        return p.erreur();
    return ::mkdirat(p.fd(), p.nom(), mode) < 0 ? errno : 0;
}

int cree_dossier_si_absent(const QString& chemin, mode_t mode, bool* cree)
{
    if (cree)
        *cree = false;
    const int e = cree_dossier(chemin, mode);
    if (e == 0) {
        if (cree)
            *cree = true;
        return 0;
    }
    if (e != EEXIST)
        return e;
    // Something stands there (made meanwhile by another launch, or there before): a folder is
    // taken, a link in its place is not gone through.
    struct stat st;
    if (!etat_entree(chemin, st))
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

namespace {

// Makes a missing folder and the missing ones above it. An existing folder above the first
// missing one is taken as the system gives it (the path the caller chose); every folder made
// here follows the rule of cree_dossier_si_absent.
int cree_manquant(const QString& c, mode_t mode)
{
    const QString haut = QFileInfo(c).path();
    if (haut != c) {
        struct stat st;
        if (::stat(nom_natif(haut).constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return ENOTDIR;
        } else if (errno != ENOENT) {
            return errno;
        } else if (const int e = cree_manquant(haut, mode)) {
            return e;
        }
    }
    return cree_dossier_si_absent(c, mode);
}

} // namespace

int cree_dossiers(const QString& chemin, mode_t mode)
{
    const QString c = QDir::cleanPath(chemin);
    struct stat st;
    // The folder asked for is one itself, never a link in its place.
    if (::lstat(nom_natif(c).constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno;
    return cree_manquant(c, mode);
}

int corrige_mode_dossier(const QString& chemin, const std::function<mode_t(mode_t mode)>& corrige)
{
    const int fd = ouvre(nom_natif(chemin), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno;
    int e = 0;
    struct stat st;
    if (::fstat(fd, &st) < 0) {
        e = errno;
    } else if (st.st_uid != ::geteuid()) {
        e = EPERM;
    } else {
        const mode_t avant = st.st_mode & 07777, apres = corrige(avant) & 07777;
        if (apres != avant && ::fchmod(fd, apres) < 0)
            e = errno;
    }
    ::close(fd);
    return e;
}

int corrige_mode_fichiers(const QString& dossier, const std::function<mode_t(mode_t mode)>& corrige)
{
    const int fd = ouvre(nom_natif(dossier), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno;
    int premiere = 0;
    const std::vector<QByteArray> noms = noms_dossier_ouvert(fd, &premiere);
    for (const QByteArray& nom : noms) {
        // A handle on the entry itself (a link stays a link), whatever its permissions.
        const int f = ::openat(fd, nom.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (f < 0)
            continue;
        struct stat st;
        if (::fstat(f, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
            const mode_t avant = st.st_mode & 07777, apres = corrige(avant) & 07777;
            // The file the handle holds, not a name another account could swap meanwhile.
            const QByteArray par_poignee = "/proc/self/fd/" + QByteArray::number(f);
            if (apres != avant && ::chmod(par_poignee.constData(), apres) < 0 && premiere == 0)
                premiere = errno;
        }
        ::close(f);
    }
    ::close(fd);
    return premiere;
}

std::vector<QByteArray> noms_dossier(const QString& chemin, int* erreur)
{
    const int fd = ouvre(nom_natif(chemin), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0) {
        if (erreur)
            *erreur = errno;
        return {};
    }
    std::vector<QByteArray> noms = noms_dossier_ouvert(fd, erreur);
    ::close(fd);
    return noms;
}

std::vector<QByteArray> noms_dossier_ouvert(int dossier, int* erreur)
{
    std::vector<QByteArray> noms;
    // A descriptor of its own: the listing's position and its closing are not the caller's.
    const int fd = ::fcntl(dossier, F_DUPFD_CLOEXEC, 0);
    DIR* d = fd < 0 ? nullptr : ::fdopendir(fd);
    if (erreur)
        *erreur = d ? 0 : errno;
    if (!d) {
        if (fd >= 0)
            ::close(fd);
        return noms;
    }
    ::rewinddir(d);
    while (const dirent* e = ::readdir(d)) {
        const QByteArray nom(e->d_name);
        if (nom != "." && nom != "..")
            noms.push_back(nom);
    }
    ::closedir(d);
    return noms;
}

void definit_racine_protegee(const QString& chemin)
{
    QByteArray r = nom_natif(chemin);
    while (r.size() > 1 && r.endsWith('/'))
        r.chop(1);
    std::lock_guard v(verrou_racine);
    if (racine_protegee != r)
        racine_protegee = std::move(r);
}

} // namespace plateforme::fichiers

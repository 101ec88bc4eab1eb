#include "quorvane/platform/retrait.h"
#include "quorvane/platform/fichiers_surs.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <linux/capability.h>
#include <mutex>
#include <set>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace plateforme::fichiers {
namespace {

// Whether this process holds the capability that passes over the owner of a file (root's).
bool passe_outre_proprietaire()
{
    __user_cap_header_struct entete{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct donnees[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &entete, donnees) != 0)
        return ::geteuid() == 0;
    return (donnees[0].effective & (1u << CAP_FOWNER)) != 0;
}

// The private folders of retrait at work in this process (device, inode), which
// restaure_retrait leaves alone; taken while one is made and while one is given back.
std::mutex verrou_retraits;
std::set<std::pair<dev_t, ino_t>> retraits_en_cours;   // guarded by verrou_retraits

const QByteArray marque_retrait(".qvretrait-");

// A folder of this account that no other account may enter or write.
bool dossier_prive(const struct stat& st)
{
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// The entry at the path itself (a link is not followed), opened to be held; -1 when it cannot be.
int ouvre_entree(const QString& chemin)
{
    QByteArray nom;
    const int dossier = ouvre_dossier_de(QFile::encodeName(chemin), nom);
    if (dossier < 0)
        return -1;
    const int fd = ::openat(dossier, nom.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    ::close(dossier);
    return fd;
}

// What a private folder's name records of the file set aside in it, after its random letters
// (lower case): "I" its inode, "T" its length and "M" its modification time, in base 36 (lower
// case: the three capitals are the only ones).
QByteArray identite_en_nom(const empreinte& vue)
{
    return 'I' + QByteArray::number(quint64(vue.inode), 36) + 'T' + QByteArray::number(quint64(vue.taille), 36) + 'M'
        + QByteArray::number(quint64(vue.modification_ns), 36);
}

// The identity a private folder's name records; false for a name that records none (made by an
// earlier build) or not in that form.
bool identite_du_nom(const QByteArray& nom, empreinte& vue)
{
    const qsizetype i = nom.indexOf('I', marque_retrait.size());
    const qsizetype t = nom.indexOf('T', i + 1);
    const qsizetype m = nom.indexOf('M', t + 1);
    if (i < 0 || t < 0 || m < 0)
        return false;
    bool ok[3] = {};
    const quint64 inode = nom.sliced(i + 1, t - i - 1).toULongLong(&ok[0], 36);
    const quint64 taille = nom.sliced(t + 1, m - t - 1).toULongLong(&ok[1], 36);
    const quint64 modification = nom.sliced(m + 1).toULongLong(&ok[2], 36);
    if (!ok[0] || !ok[1] || !ok[2])
        return false;
    vue.inode = ino_t(inode);
    vue.taille = int64_t(taille);
    vue.modification_ns = int64_t(modification);
    return true;
}

// Makes a fresh private folder for the file `vue` in the folder open at `dossier` and opens it
// (fd), counted as at work. 0 or errno.
int cree_dossier_prive(int dossier, const empreinte& vue, QByteArray& nom, int& fd)
{
    std::lock_guard v(verrou_retraits);
    for (int essai = 0; essai < 16; ++essai) {
        nom = marque_retrait + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + identite_en_nom(vue);
        if (::mkdirat(dossier, nom.constData(), 0700) < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        // Opened by the name it was made under: what is there now must be it still.
        fd = ::openat(dossier, nom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return errno == ELOOP ? EPERM : errno;
        struct stat st;
        if (::fstat(fd, &st) < 0 || !dossier_prive(st)) {
            ::close(fd);
            fd = -1;
            return EPERM;
        }
        retraits_en_cours.insert({st.st_dev, st.st_ino});
        return 0;
    }
    return EEXIST;
}

// Removes the private folder `nom` of `dossier`, open at `prive`, once it is empty, if its name
// still leads to it.
void retire_dossier_prive(int dossier, const QByteArray& nom, int prive)
{
    struct stat ici, st;
    if (::fstatat(dossier, nom.constData(), &ici, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(prive, &st) == 0
        && ici.st_dev == st.st_dev && ici.st_ino == st.st_ino)
        ::unlinkat(dossier, nom.constData(), AT_REMOVEDIR);
}

// Gives every entry of the private folder open at `prive` its name in `dossier`, never over an
// entry of that name. 0, or the first errno.
int rend_entrees(int prive, int dossier)
{
    int premiere = 0;
    for (const QByteArray& nom : noms_dossier_ouvert(prive, &premiere))
        if (const int e = renomme_entre(prive, nom.constData(), dossier, nom.constData(), true); e && !premiere)
            premiere = e;
    return premiere;
}

} // namespace

retrait_entree qui_peut_retirer(const QString& chemin)
{
    retrait_entree r;
    const QByteArray dossier = QFile::encodeName(QFileInfo(chemin).absolutePath());
    struct stat e, d;
    if (!etat_entree(chemin, e) || ::stat(dossier.constData(), &d) != 0)
        return r;
    r.proprietaire = e.st_uid;
    r.proprietaire_dossier = d.st_uid;
    r.dossier_colle = (d.st_mode & S_ISVTX) != 0;
    const uid_t moi = ::geteuid();
    r.par_ce_compte = ::faccessat(AT_FDCWD, dossier.constData(), W_OK | X_OK, AT_EACCESS) == 0
        && (!r.dossier_colle || moi == e.st_uid || moi == d.st_uid || passe_outre_proprietaire());
    return r;
}

QString qui_peut_retirer_en_mots(const retrait_entree& r)
{
    const auto cite = [](uid_t uid) { return u'"' + nom_compte(uid) + u'"'; };
    const QString du_dossier = QStringLiteral("the owner of its folder, ");
    if (r.dossier_colle && r.proprietaire != 0) {
        const QString proprietaire = QStringLiteral("its owner, ") + cite(r.proprietaire);
        if (r.proprietaire == r.proprietaire_dossier)
            return proprietaire + QStringLiteral(", who also owns its folder, or root");
        if (r.proprietaire_dossier == 0)
            return proprietaire + QStringLiteral(", or root, the owner of its folder,");
        return proprietaire + QStringLiteral(", ") + du_dossier + cite(r.proprietaire_dossier) + QStringLiteral(", or root");
    }
    if (r.proprietaire_dossier == 0)
        return QStringLiteral("root, the owner of its folder,");
    return du_dossier + cite(r.proprietaire_dossier) + QStringLiteral(", or root");
}


empreinte empreinte::de(const struct stat& st)
{
    empreinte e;
    e.peripherique = st.st_dev;
    e.inode = st.st_ino;
    e.mode = st.st_mode;
    e.liens = st.st_nlink;
    e.taille = st.st_size;
    e.modification_ns = instant_ns(st.st_mtim);
    e.changement_ns = instant_ns(st.st_ctim);
    return e;
}

fichier_tenu::fichier_tenu(fichier_tenu&& f) noexcept : fd_(std::exchange(f.fd_, -1)), vue_(f.vue_) {}

fichier_tenu& fichier_tenu::operator=(fichier_tenu&& f) noexcept
{
    if (this != &f) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(f.fd_, -1);
        vue_ = f.vue_;
    }
    return *this;
}

fichier_tenu::~fichier_tenu()
{
    if (fd_ >= 0)
        ::close(fd_);
}

fichier_tenu tient(const QString& chemin)
{
    const int fd = ouvre_entree(chemin);
    struct stat st;
    if (fd < 0)
        return {};
    if (::fstat(fd, &st) < 0) {
        ::close(fd);
        return {};
    }
    return fichier_tenu(fd, empreinte::de(st));
}

fichier_tenu tient(const QString& chemin, const empreinte& vue)
{
    const int fd = ouvre_entree(chemin);
    return fd < 0 ? fichier_tenu() : fichier_tenu(fd, vue);
}

bool est_nom_retrait(const QByteArray& nom)
{
    if (!nom.startsWith(marque_retrait) || nom.size() == marque_retrait.size())
        return false;
    for (const char c : nom.sliced(marque_retrait.size()))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

retrait::prise retrait::prend(const QString& chemin, const fichier_tenu& f, int* erreur)
{
    rend();
    if (erreur)
        *erreur = 0;
    const auto echoue = [&](int e) {
        if (erreur)
            *erreur = e;
        libere();
        return e == ENOENT ? prise::autre : prise::echec;
    };
    struct stat st;
    if (!f.tenu() || ::fstat(f.fd(), &st) < 0 || !empreinte::de(st).meme_fichier(f.vue()))
        return prise::non_tenu;
    // The file held, as it is now: gone from every folder, or changed since it was looked at.
    const empreinte avant = empreinte::de(st);
    if (avant.liens == 0)
        return prise::autre;
    if (!avant.meme_contenu(f.vue()) || avant.changement_ns != f.vue().changement_ns)
        return prise::changee;
    dossier_ = ouvre_dossier_de(QFile::encodeName(chemin), nom_);
    if (dossier_ < 0)
        return echoue(errno);
    if (const int e = cree_dossier_prive(dossier_, f.vue(), nom_prive_, prive_fd_))
        return echoue(e);
    // Into an empty folder: the rename replaces nothing.
    if (::renameat(dossier_, nom_.constData(), prive_fd_, nom_.constData()) < 0) {
        const int e = errno;
        retire_dossier_prive(dossier_, nom_prive_, prive_fd_);
        return echoue(e);
    }
    const QFileInfo i(chemin);
    prive_ = i.path() + u'/' + QString::fromLatin1(nom_prive_) + u'/' + i.fileName();
    struct stat pris, apres;
    if (::fstatat(prive_fd_, nom_.constData(), &pris, AT_SYMLINK_NOFOLLOW) != 0
        || !empreinte::de(pris).meme_fichier(f.vue())) {
        rend();
        return prise::autre;
    }
    if (::fstat(f.fd(), &apres) < 0 || !empreinte::de(apres).meme_contenu(f.vue())) {
        rend();
        return prise::changee;
    }
    return prise::prise;
}

void retrait::fini()
{
    // Empty once its file has left; what stays is given back by restaure_retrait.
    if (prive_fd_ >= 0)
        retire_dossier_prive(dossier_, nom_prive_, prive_fd_);
    libere();
}

void retrait::rend()
{
    if (prive_fd_ < 0 || nom_.isEmpty() || prive_.isEmpty()) {
        libere();
        return;
    }
    // Never over a file given the name meanwhile: that one stays, and this one waits in the
    // private folder for restaure_retrait.
    if (renomme_entre(prive_fd_, nom_.constData(), dossier_, nom_.constData(), true) == 0)
        retire_dossier_prive(dossier_, nom_prive_, prive_fd_);
    libere();
}

void retrait::libere()
{
    if (prive_fd_ >= 0) {
        struct stat st;
        if (::fstat(prive_fd_, &st) == 0) {
            std::lock_guard v(verrou_retraits);
            retraits_en_cours.erase({st.st_dev, st.st_ino});
        }
        ::close(prive_fd_);
        prive_fd_ = -1;
    }
    if (dossier_ >= 0) {
        ::close(dossier_);
        dossier_ = -1;
    }
    nom_.clear();
    nom_prive_.clear();
    prive_.clear();
}

QByteArray fichier_mis_de_cote(const QByteArray& chemin_prive)
{
    QByteArray nom;
    empreinte attendue;
    const int dossier = ouvre_dossier_de(chemin_prive, nom);
    if (dossier < 0)
        return {};
    QByteArray fichier;
    const int prive = est_nom_retrait(nom) && identite_du_nom(nom, attendue)
        ? ::openat(dossier, nom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
        : -1;
    struct stat d, st;
    if (prive >= 0 && ::fstat(prive, &d) == 0 && dossier_prive(d)) {
        std::lock_guard v(verrou_retraits);
        const std::vector<QByteArray> noms = retraits_en_cours.count({d.st_dev, d.st_ino}) ? std::vector<QByteArray>()
                                                                                           : noms_dossier_ouvert(prive);
        if (noms.size() == 1 && ::fstatat(prive, noms[0].constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(st.st_mode) && st.st_dev == d.st_dev) {
            attendue.peripherique = st.st_dev;
            if (empreinte::de(st).meme_contenu(attendue))
                fichier = noms[0];
        }
    }
    if (prive >= 0)
        ::close(prive);
    ::close(dossier);
    return fichier;
}

int restaure_retrait(const QByteArray& chemin_prive)
{
    QByteArray nom;
    const int dossier = ouvre_dossier_de(chemin_prive, nom);
    if (dossier < 0)
        return errno;
    int e = est_nom_retrait(nom) ? 0 : EINVAL;
    const int prive = e ? -1 : ::openat(dossier, nom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (!e && prive < 0)
        e = errno == ELOOP ? ENOTDIR : errno;
    else if (!e && (::fstat(prive, &st) < 0 || !dossier_prive(st)))
        e = EPERM;   // not the server's own: left as it stands
    if (!e) {
        std::lock_guard v(verrou_retraits);
        e = retraits_en_cours.count({st.st_dev, st.st_ino}) ? EBUSY : rend_entrees(prive, dossier);
        if (!e)
            retire_dossier_prive(dossier, nom, prive);
    }
    if (prive >= 0)
        ::close(prive);
    ::close(dossier);
    return e;
}

} // namespace plateforme::fichiers

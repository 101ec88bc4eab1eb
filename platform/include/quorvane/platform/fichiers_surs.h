#pragma once
// File operations that are safe in a folder other accounts may write: links are never followed,
// special files are never opened blocking, and written files appear only complete. Below the
// protected root (definit_racine_protegee) neither the root nor a folder under it is gone
// through when it is a link: each call opens the folders of its path one by one without
// following links and acts relative to the last one, so a folder replaced by a link never leads
// out of the tree.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include "quorvane/platform/retrait.h"
#include <cstdint>
#include <functional>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace plateforme::fichiers {

// The folder (a tree others may write) whose paths are reached without following a link in
// place of it or of a folder under it; empty for none.
void definit_racine_protegee(const QString& chemin);

// What a path names, by lstat (a symbolic link is a link, whatever it points to).
enum class genre { absent, fichier, dossier, lien, special, inaccessible };
genre genre_entree(const QString& chemin);
// lstat of the path; false (errno set) when it cannot be had.
bool etat_entree(const QString& chemin, struct stat& st);

// Whether this account may write in the folder of the path (make or replace an entry there, out
// of a sticky folder), or, that folder missing, in the nearest folder above it that exists.
bool dossier_inscriptible(const QString& chemin);

// What a symbolic link names: its target as an absolute path (a relative one taken from the
// link's folder), and whether, followed to the end, it leads to a regular file whose path that
// text gives back. An empty path when the entry is no link.
struct cible_lien {
    QString chemin;
    bool fichier = false;
};
cible_lien cible_de_lien(const QString& chemin);

// An account's name, or its number when the system has no name for it.
QString nom_compte(uid_t uid);

// The immutable or append-only inode flag (a "locked" item); false where unsupported.
bool verrouille(const QString& chemin);

// A file time in nanoseconds since the epoch; a time past what they hold (before 1677, after
// 2262: a file's time is whatever its writer set) is held at the nearest end.
int64_t instant_ns(const timespec& t);

// Writes every byte to fd, resuming partial writes and EINTR; 0, or the errno of the failure.
int ecrit_tout(int fd, QByteArrayView octets);

// Reads a whole regular file without blocking on a special file; a link is refused (EINVAL)
// unless suivre_liens is set. With `tenu`, a file read is held there (fichier_tenu) with its
// stamps of when the read ended, or, when it changed meanwhile, of when it was opened.
struct lecture {
    int erreur = 0;          // 0, an errno value, EFBIG when over taille_max, EINVAL when not regular
    QByteArray octets;
    bool change = false;     // its length or time differed after reading (it changed meanwhile)
    uid_t proprietaire = 0;
    mode_t mode = 0;         // type and permission bits
    nlink_t liens = 0;       // hard links
    int64_t taille = 0;      // length found before reading
    int64_t modification_ns = 0; // last modification, nanoseconds since the epoch
    empreinte vue;           // the file as it was opened
};
lecture lit_fichier_regulier(const QString& chemin, int64_t taille_max, bool suivre_liens = false,
                             fichier_tenu* tenu = nullptr);

// The same reading in two parts, for readers that stream: ouvre() gives the file's first `debut`
// bytes (all of them in lecture::octets when the file is no longer; then lecture::change is set
// as above), lit() the bytes after them up to the length first seen, and change() tells, once
// lit() has reached that end, whether the file changed meanwhile.
class lecture_en_flux {
public:
    lecture_en_flux() = default;
    lecture_en_flux(const lecture_en_flux&) = delete;
    lecture_en_flux& operator=(const lecture_en_flux&) = delete;
    ~lecture_en_flux();
    lecture ouvre(const QString& chemin, int64_t taille_max, int64_t debut, bool suivre_liens = false);
    bool entier() const { return entier_; }   // ouvre() read the whole file
    int64_t lit(char* tampon, int64_t n);       // bytes read, 0 at the end, -1 on an error
    bool change() const { return change_; }
    // The file read, held with its stamps of when the read ended, or, before that end or when it
    // changed, of when it was opened; not held when ouvre() failed. Each call gives it once.
    fichier_tenu tenu();

private:
    int fd_ = -1;
    int64_t taille_ = 0, lu_ = 0;
    bool entier_ = false, change_ = false, fin_ = false;
    empreinte ouverture_, fin_lecture_;
    fichier_tenu entier_tenu_;   // the file read whole
};

// Called by lecture_en_flux::ouvre with the path once it has taken the length it streams up to,
// before any byte of the rest is read (tests change the file there). Each call replaces the
// previous hook; an empty function removes it.
void installe_longueur_prise_en_flux(std::function<void(const QString& chemin)> f);

// The one rule of every file the program writes: written beside under a fresh hidden name, every
// write checked, then renamed over the path; appends whole or not at all. A failure leaves what
// the path held and gives the errno (ENOSPC, EACCES...), which cause_ecriture() words.

// Called by the writers below before each write with the path written (the final path, not the
// hidden one); a non-zero answer is the errno that write fails with once half of its bytes went
// to the file, as on a disk that fills up. Each call replaces the previous hook; an empty function
// removes it.
void installe_panne_ecriture(std::function<int(const QString& chemin)> f);

// Writes octets under a fresh hidden name in the folder of chemin (O_CREAT|O_EXCL|O_NOFOLLOW,
// given mode less the umask), then renames it over chemin (a link at chemin is replaced, not
// followed). With synchronise the data reach the disk before the rename. Returns 0 or errno.
int ecrit_atomique(const QString& chemin, QByteArrayView octets, mode_t mode, bool synchronise = false);

// The streaming form of ecrit_atomique: bytes written piece by piece under a fresh hidden name
// in the folder of the path, renamed over the path by termine(). A file not finished is removed;
// after a failed ecrit() only abandonne() or the destructor remain.
class ecriture_atomique {
public:
    ecriture_atomique() = default;
    ecriture_atomique(const ecriture_atomique&) = delete;
    ecriture_atomique& operator=(const ecriture_atomique&) = delete;
    ~ecriture_atomique() { abandonne(); }
    // With garde_mode a regular file already at the path passes its permissions to the new one,
    // none beyond mode.
    int ouvre(const QString& chemin, mode_t mode, bool garde_mode = false);   // 0 or errno
    int ecrit(QByteArrayView octets);                 // 0 or errno
    int termine(bool synchronise = false);            // 0 or errno; the file is at its path
    void abandonne();

private:
    int fd_ = -1;
    int dossier_ = -1;                 // the folder, opened once: created and renamed there
    int erreur_ = 0;                   // the first failed write
    QByteArray nom_, temporaire_;
    QString chemin_;
};

// Appends bytes at the end of a file (O_APPEND; created with mode less the umask when missing; a
// link is not followed) whole or not at all: what a failed append wrote is cut off again, so the
// file keeps what it held before, and a file it made is removed again while empty. Writers
// sharing the file serialise their appends.
class ajout_entier {
public:
    ajout_entier() = default;
    ajout_entier(const ajout_entier&) = delete;
    ajout_entier& operator=(const ajout_entier&) = delete;
    ~ajout_entier() { abandonne(); }
    int ouvre(const QString& chemin, mode_t mode);   // 0 or errno
    int ecrit(QByteArrayView octets);                 // 0 or errno
    int termine(bool synchronise = false);            // 0 or errno; the bytes stay in the file
    void abandonne();                                 // the file as it was before ouvre()

private:
    int fd_ = -1;
    int erreur_ = 0;
    int64_t debut_ = -1, fin_ = -1;    // where these bytes start and end in the file
    bool cree_ = false;                // ouvre() made the file
    QString chemin_;
};
int ajoute_entier(const QString& chemin, QByteArrayView octets, mode_t mode, bool synchronise = false);

// The system's own description of an errno value ("Permission denied"), the same whatever the
// locale, or "error N" for a value it does not know.
QString texte_erreur(int erreur);

// The cause of a failed write in words, for messages: "no space left on the disk" for ENOSPC
// and EDQUOT, "not allowed to write there" for EACCES and EPERM, "the file system is read-only"
// for EROFS (no permission helps there), a link in the way for ELOOP (links are not followed),
// else the system's text.
QString cause_ecriture(int erreur);

// Creates and writes a fresh file under a unique name built from prefixe and suffixe in dossier;
// gives its path. Returns 0 or errno.
int cree_fichier_unique(const QString& dossier, const QString& prefixe, const QString& suffixe,
                        QByteArrayView octets, mode_t mode, QString& chemin_cree);

// rename(2); with sans_remplacer an existing target makes it fail with EEXIST. Returns 0 or errno.
int renomme(const QString& de, const QString& vers, bool sans_remplacer = false);
// The same with native paths (names in any bytes).
int renomme_natif(const QByteArray& de, const QByteArray& vers, bool sans_remplacer = false);
// The same between entries of folders held open (renameat).
int renomme_entre(int dossier_de, const char* de, int dossier_vers, const char* vers, bool sans_remplacer = false);

// Opens the folder that holds a native path's last name, reached as every call here reaches it
// (below the protected root, no link gone through), and gives that name in `nom`. The
// descriptor, for the caller to close, or -1 with errno set.
int ouvre_dossier_de(const QByteArray& chemin, QByteArray& nom);

// Removes a file, link or special file (never a folder's content). Returns 0 or errno.
int supprime(const QString& chemin);

// Creates one folder (not its parents) with mode less the umask. Returns 0 or errno.
int cree_dossier(const QString& chemin, mode_t mode);
// The one rule for making a folder: creates it (mode less the umask) when nothing is there; an
// item found in its place (there before, or made meanwhile by another launch) is taken only when
// it is a folder itself, never a link to one. 0 when a folder stands at the path (cree tells
// whether this call made it), ENOTDIR when something else does, else errno.
int cree_dossier_si_absent(const QString& chemin, mode_t mode, bool* cree = nullptr);
// Creates a folder and every missing folder above it (mkpath with a mode of its own), each by
// the rule of cree_dossier_si_absent: the folder asked for and every folder made are never a
// link; an existing folder above the first missing one is taken as the system gives it. 0 when
// the folder is there, else errno (ENOTDIR when a file or a link is in the way).
int cree_dossiers(const QString& chemin, mode_t mode);

// Opens a folder without following a link in its place (as every call here does below the
// protected root) and, when the account owns it, gives it the permission bits corrige() makes of
// its own, by fchmod on that descriptor (never by path). Returns 0, EPERM for a folder of another
// account (left as it is), or errno.
int corrige_mode_dossier(const QString& chemin, const std::function<mode_t(mode_t mode)>& corrige);

// Gives every regular file of this account directly in the folder the permission bits corrige()
// makes of its own; links, other items and other accounts' files are left as they stand. The
// folder is opened as corrige_mode_dossier opens it. Returns 0, or the first errno met.
int corrige_mode_fichiers(const QString& dossier, const std::function<mode_t(mode_t mode)>& corrige);

// The names of a folder (bytes as the file system holds them), without "." and "..". A link in
// the folder's place is not followed: no names, erreur set.
std::vector<QByteArray> noms_dossier(const QString& chemin, int* erreur = nullptr);
// The same of a folder held open (its descriptor stays the caller's).
std::vector<QByteArray> noms_dossier_ouvert(int dossier, int* erreur = nullptr);

// Marker in the names of the temporary files of ecrit_atomique.
inline constexpr const char* marque_temporaire = ".qvtmp-";

} // namespace plateforme::fichiers

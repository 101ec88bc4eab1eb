#pragma once
// Removing an entry from a folder that clients write: who may remove it, and the claim that
// removes a file only when it is still the very file that was read.
//
// The claim (retrait) takes the file out of its name before removing it: prend() moves the
// entry, under its own name byte for byte, into a fresh folder of its own beside it (".qvretrait-",
// random letters, then the identity and stamps of the file held; made by this process, mode
// 0700), then checks that the entry moved is the file held, with the length and modification time
// it had when it was read (its change time, which the rename moves, is compared before). A file
// that is not, or that changed, is given its name back at once, never over a file given that name
// meanwhile. A file that could not be given back (its name taken again, or the process stopped
// before the removal) waits in its folder until restaure_retrait() gives it back, once its name is
// free. Only such a folder of this account that no other account may write is ever taken for one:
// any other entry, whatever its name, a file or another account's folder, is left as it stands.
//
// Its limits:
// - a file written anew with the same length within one tick of the file system's clock looks
//   unchanged;
// - a writer that keeps the file open and writes between the last check and the removal loses
//   what it wrote;
// - a file set aside when the process stops before removing it gets its name back at the next
//   start and is handled again, unless its owner finishes the removal first
//   (fichier_mis_de_cote tells whether it is still the very file taken);
// - a folder of this same account named like one of the claim's, mode 0700, is taken for one.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <sys/stat.h>
#include <sys/types.h>

namespace plateforme::fichiers {

// Who may remove an entry from its folder (unlink, or rmdir once empty). This account may when
// it can write in the folder and, in a sticky folder (mode 1777, as /tmp), owns the entry or the
// folder or holds the capability that passes over ownership; otherwise the folder's owner and
// root may, and in a sticky folder the entry's owner too. An entry that cannot be looked at
// counts as removable by this account.
struct retrait_entree {
    bool par_ce_compte = true;
    bool dossier_colle = false;       // sticky folder
    uid_t proprietaire = 0;           // the entry's owner
    uid_t proprietaire_dossier = 0;   // its folder's owner
};
retrait_entree qui_peut_retirer(const QString& chemin);
// Who, other than this account, may remove it, in words for a sentence "only ... can": in a sticky
// folder its owner, then its folder's owner and root ("its owner, "ann", the owner of its
// folder, "bob", or root").
QString qui_peut_retirer_en_mots(const retrait_entree& r);


// What tells a file apart and dates its content: its identity (device, inode), its type, its
// links, and its stamps (length, modification and change times).
struct empreinte {
    dev_t peripherique = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    nlink_t liens = 0;
    int64_t taille = -1;
    int64_t modification_ns = 0;
    int64_t changement_ns = 0;
    static empreinte de(const struct stat& st);
    bool meme_fichier(const empreinte& e) const { return peripherique == e.peripherique && inode == e.inode; }
    // The same file with the same length and modification time.
    bool meme_contenu(const empreinte& e) const
    {
        return meme_fichier(e) && taille == e.taille && modification_ns == e.modification_ns;
    }
};

// A file held open once it was looked at, with the stamps it had then: while it is held, its
// inode cannot be given to another file, so that `retrait` can tell whether the entry of its
// name is still that file, unchanged.
class fichier_tenu {
public:
    fichier_tenu() = default;
    fichier_tenu(int fd, const empreinte& vue) : fd_(fd), vue_(vue) {}   // takes fd over
    fichier_tenu(fichier_tenu&& f) noexcept;
    fichier_tenu& operator=(fichier_tenu&& f) noexcept;
    fichier_tenu(const fichier_tenu&) = delete;
    fichier_tenu& operator=(const fichier_tenu&) = delete;
    ~fichier_tenu();
    bool tenu() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const empreinte& vue() const { return vue_; }

private:
    int fd_ = -1;
    empreinte vue_;
};
// Holds the entry at chemin as it is now (a link or a special file itself, never opened to be
// read), with its stamps of now; not held when it cannot be had.
fichier_tenu tient(const QString& chemin);
// The same with the stamps `vue` of when it was looked at: if it changed or was replaced since,
// the entry held does not match them.
fichier_tenu tient(const QString& chemin, const empreinte& vue);


class retrait {
public:
    enum class prise {
        prise,     // the file is under prive(), the caller's to remove
        non_tenu,  // no file is held, or the one held is not the one looked at
        autre,     // the file held is no longer under the name (replaced, moved or gone)
        changee,   // the file held is under the name but changed since it was looked at
        echec,     // the rename failed (errno in *erreur): nothing moved
    };
    retrait() = default;
    retrait(const retrait&) = delete;
    retrait& operator=(const retrait&) = delete;
    ~retrait() { rend(); }
    prise prend(const QString& chemin, const fichier_tenu& f, int* erreur = nullptr);
    // The path of the file taken, in its private folder.
    const QString& prive() const { return prive_; }
    // The file left its private folder (removed or moved): the folder goes, nothing to give back.
    void fini();
    // Gives a file taken its name back, never over a file given that name meanwhile.
    void rend();

private:
    void libere();
    int dossier_ = -1;   // the folder of the name
    int prive_fd_ = -1;  // the private folder in it
    QByteArray nom_, nom_prive_;
    QString prive_;
};
// Whether a name is one of the claim's private folders.
bool est_nom_retrait(const QByteArray& nom);
// The name of the file a private folder of retrait (native path) holds when it is the very file
// that was taken into it, unchanged since it was looked at (its folder's name records which), in
// a private folder of this account that no retrait of this process is at work in: the file a stop
// left there before it was removed. "" otherwise.
QByteArray fichier_mis_de_cote(const QByteArray& chemin_prive);
// Gives what waits in a private folder of retrait (native path) the names it stands for, when
// no file has them and no retrait of this process is at work there, then removes the folder
// once empty. 0, or errno: EEXIST, a name is taken; EBUSY, at work; EPERM, not a private folder
// of this account (left as it stands); ENOTDIR, not a folder (a link to one neither).
int restaure_retrait(const QByteArray& chemin_prive);

} // namespace plateforme::fichiers

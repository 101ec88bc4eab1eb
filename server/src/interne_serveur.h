#pragma once
// Helpers shared by the server's source files.
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/platform/fil_principal.h"
#include "quorvane/server/hote.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace serveur::interne {

// The file name of a path with control characters made visible, so that a name holding a line
// end cannot forge a line of an error record.
QString nom_affichable(const QString& chemin);

// An account's name in double quotes, for the texts that name whose an entry is.
QString compte_cite(uid_t uid);
// Empty when this account can remove the entry from its folder; else the words that say it cannot,
// and who can.
QString retrait_interdit(const QString& chemin);
// The advice that follows the refusal of an entry in the way (a lock file, a folder of the tree):
// to remove it where this account can, else who can.
QString conseil_retrait(const QString& chemin);

// The sentence that ends the text of a blocking error: with an operator the scan stops until it
// is unlocked; without one the file is set aside and tried again.
QString phrase_blocage();

// A blocking error met by the calling thread: it sets serveur_en_erreur_bloquante, or the flag
// that the thread named with blocage_local (a request served beside the scan reports its outcome
// to the scan, which alone decides).
void marque_blocage();
bool blocage_marque();
void blocage_local(bool* drapeau);

// serveur_reprend_resultats_caches, leaving alone the hidden result of the instructions file
// en_cours (being answered by another thread).
void reprend_resultats_caches(bool demarrage, const QString& en_cours);

// A request longer than this is read up to it with its header, and its data streamed. Kept
// small: a fresh instance faults in every page of it for its first request.
inline constexpr int64_t debut_lu_en_flux = 64 << 10;

// Why no instruction can be written in the Instructions folder, as an errno: ELOOP for a link in
// the place of that folder or of the main folder, ENOTDIR for a file there, EPERM for a folder of
// another account or a locked one, else why it cannot be made or written (EACCES, EROFS...).
int cause_dossier_instructions();

// Keeps a record handed over as not recorded among this instance's unrecorded ones, which the
// error list shows with their cause.
void retient_non_enregistre(const QString& enregistrement, int cause);

// How a file of the Instructions folder that was looked at left it.
enum class sortie {
    faite,    // removed or moved
    autre,    // the file looked at is no longer under its name: whatever is there now stays
    changee,  // it is there but changed since: it stays, to be read again
    echec,    // it could not be taken out, or removed or moved, within the time-out: it stays
};
// Takes a file of the Instructions folder that was looked at (held in `tenu`) out of that folder
// only when the entry of its name is still that file, unchanged (plateforme::fichiers::retrait):
// the rename aside is tried again after `pause_ms` until `delai` ms have passed, then `retire`
// deletes or moves the file from its private name; when it cannot, the file is given its name back.
sortie retire_si_inchange(const QString& chemin, const plateforme::fichiers::fichier_tenu& tenu, int64_t delai,
                          int64_t pause_ms, const std::function<bool(const QString& prive)>& retire);
// The removal of a request answered: deleted, else put in the Trash (mise_a_la_corbeille then set).
sortie retire_demande(const QString& chemin, const plateforme::fichiers::fichier_tenu& tenu, bool* mise_a_la_corbeille = nullptr);
// Moves a file that was looked at into the folder `dossier_erreurs`, under its own name, replacing an item
// of that name there.
sortie deplace_en_erreurs(const QString& chemin, const plateforme::fichiers::fichier_tenu& tenu, const QString& dossier_erreurs);
// serveur_transfere_fi_en_erreurs for a file that was looked at: "" when it is no longer the file
// looked at, unchanged (it stays, and what is under its name is served in its turn).
QString transfere_en_erreurs(const QString& fichier, const QString& raison, const plateforme::fichiers::fichier_tenu& tenu);

// Runs the hook of installe_avant_retrait, if any, with the path of the file about to leave the
// Instructions folder.
void avant_retrait(const QString& chemin);

// Sleeps the calling thread.
void pause_ms(int64_t ms);

// The clock that dates files (nanoseconds since the epoch).
int64_t horloge_fichiers_ns();

// When this server started, by that clock: when it took the permanent session, or, running
// without it, when its scan last started; 0 before.
int64_t demarrage_serveur_ns();

// When this instance took the permanent session it holds, by that clock (read just before the
// lock was taken); 0 while it holds none.
int64_t prise_session_ns();

// The path received with "Etat", offered after those received before it.
void ajoute_etat_recu(const QString& chemin);

// Hands one kind of work to the main thread: on the main thread it runs at once; from another
// thread it is queued once, and requests made before it runs are served by that one run, which
// reads the latest handed-over values.
// How the name of an internal instruction begins, once complete; the order of the run it comes
// from follows, then its rank among those its sender sent, so that names sort in that order.
inline constexpr char prefixe_instruction_interne[] = "Quorvane_instruction_interne_";
// The order an internal instruction's name gives (none for a name written otherwise).
std::optional<ordre_rapport> ordre_instruction_interne(const QString& chemin);

class porte_principale {
public:
    template <class F>
    void demande(F travail)
    {
        if (plateforme::fil_principal::est_principal()) {
            travail();
            return;
        }
        if (!en_attente_.exchange(true))
            plateforme::fil_principal::poste([this, travail] {
                en_attente_ = false;
                travail();
            });
    }

private:
    std::atomic<bool> en_attente_{false};
};

} // namespace serveur::interne

#pragma once
// The batch transcription engine: data in, one result per datum out, in order.
// A stream is read in chunks cut after a separator; each chunk is decoded, transcribed and
// encoded straight into its output buffer on a pool of threads, with buffers reused from datum
// to datum, and the chunks are written in order. Memory stays flat whatever the stream's length.
// A small job runs on the calling thread: no thread is started for a few data.
#include "quorvane/platform/codec.h"
#include "quorvane/platform/texte.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>

namespace transcription_bibliotheque {

// The line given for every non-empty datum when the transcription parameter is invalid.
inline constexpr const char* texte_parametre_invalide_lot = "Error: invalid transcription parameter";

// How each datum of a batch is transcribed: the server's way (an empty datum gives an empty
// result, an error gives its one-line wording).
struct reglages_lot {
    bool parametre_valide = true;   // false: every non-empty datum gives texte_parametre_invalide_lot
    int64_t numero_codage = 1;      // 1..23
    bool reserves = false;          // quiet zones
    int64_t controle = 0;           // check option
    QString chaine_speciale;        // special option
    bool macroman = false;          // data are MacRoman text (codes compared as MacRoman bytes)
};

// Where results go: their encoding (no mark: the caller writes it) and the text between two.
struct sortie_lot {
    plateforme::encodage encodage = plateforme::encodage::utf8;
    QString separateur = QStringLiteral("\n");
};

// Every datum longer than longueur_max_donnee_lot gets the length error ("Error: invalid number of
// chars") without being transcribed, and a stream reads past it to its separator without holding
// it: memory stays flat for a line of any length. The bound is every channel's
// (plateforme::longueur_max_donnee); the fuzzing build takes a far smaller one, and chunks small
// enough to split data past it, so that its short inputs cross both. The encoders themselves are
// still fuzzed on data up to the real bound.
#ifdef QUORVANE_BORNES_FUZZ
inline constexpr qsizetype longueur_max_donnee_lot = 48;
inline constexpr qsizetype taille_morceau_lot_defaut = 256;
#else
inline constexpr qsizetype longueur_max_donnee_lot = plateforme::longueur_max_donnee;
inline constexpr qsizetype taille_morceau_lot_defaut = 16 * 1024;
#endif

// How the engine runs a stream.
struct options_lot {
    int fils = 0;                         // threads; 0: every core the process may use; 1: the calling thread only
    qsizetype taille_morceau = taille_morceau_lot_defaut;   // bytes of input per chunk (at least one datum)
};

enum class issue_lot { fait, annule, erreur_lecture, erreur_ecriture };

// Reads at most n bytes into a buffer: the count read, 0 at the end, -1 on an error.
using lecteur_lot = std::function<int64_t(char* tampon, int64_t n)>;
// Writes bytes; false on a failure, which stops the job.
using ecrivain_lot = std::function<bool(QByteArrayView octets)>;

// Transcribes a stream of data in encoding `entree`, separated by `separateur` (one of "\n",
// "\r", U+2028, U+2029, or "\r\n", which also breaks at a lone CR or LF), as the whole text split
// at its separators would give: N separators make N + 1 data. The results are written joined by
// sortie.separateur. `arret` is read per datum and per read; once set the job ends with annule
// (within a read and a chunk's transcription, whatever the data). Every buffer
// the engine wrote is complete data: a failure or a stop leaves the caller to drop the output.
// A large job runs on the calling thread and the process's pool of threads (started by the first
// large job, kept until exit): `lire` and `ecrire` may then be called on any of them, never two
// reads or two writes at once (a read and a write may overlap), in the order of the stream. An
// exception they throw ends the job and is thrown again here once no thread holds any of its data.
issue_lot transcrit_flux(const reglages_lot& reglages, plateforme::encodage entree,
                         const QString& separateur, const lecteur_lot& lire, const sortie_lot& sortie,
                         const ecrivain_lot& ecrire, const std::atomic<bool>* arret = nullptr,
                         const options_lot& options = {});

// Starts the process's pool of threads ahead of large jobs run with these options, so that the
// first one finds the threads running and their buffers mapped. Returns at once; the threads
// get ready in the background. Nothing is started when such a job runs on the calling thread.
void prepare_equipe(const options_lot& options = {});
// Ends the pool's threads once their jobs are over (a job posted meanwhile runs on its calling
// thread); the next large job starts them again. Whoever stops serving streams calls it, so
// that no thread of the pool outlives its user.
void termine_equipe();
// Threads of the pool whose buffers are ready so far.
int fils_prets();
// Waits at most `limite` until every thread of the pool is ready; whether they are.
bool attend_equipe_prete(std::chrono::milliseconds limite);

// Transcribes data held in memory on the calling thread; the results joined by
// sortie.separateur are appended to `octets`.
void transcrit_liste(const reglages_lot& reglages, std::span<const QString> donnees,
                     const sortie_lot& sortie, QByteArray& octets);

} // namespace transcription_bibliotheque

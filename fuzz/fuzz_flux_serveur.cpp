// Arbitrary bytes as an instructions file, answered the way the server answers one: the header
// read alone, then the data streamed through the batch engine into a result file, read back in
// pieces of every size the first byte picks. The result must not depend on the pieces: it is
// the one that the data read in one piece give, byte for byte, and it appears complete or not at
// all.
#include "resultat_flux.h"

#include "quorvane/server/instructions.h"
#include "quorvane/transcription/moteur_lot.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Past a few thousand bytes the cases only repeat; large data is the benchmarks' matter. The
    // cap still lets a datum run past the engine's bound (far smaller in the fuzzing build).
    if (size < 2 || size > std::max<size_t>(8192, 3 * size_t(transcription_bibliotheque::longueur_max_donnee_lot) + 64))
        return 0;
    const int64_t morceau = 1 + data[0] % 61;
    const QByteArrayView octets(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const serveur::analyse_instructions entete = serveur::analyse_entete_instructions(octets);
    if (entete.genre != serveur::genre_fichier::instructions || entete.issue != serveur::issue_lecture::lu)
        return 0;
    static QTemporaryDir racine(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/fuzz_flux-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/fuzz_flux-XXXXXX"));
    const QByteArray en_morceaux = fuzz::resultat_en_flux(racine, octets, entete, morceau);
    const QByteArray d_un_tenant = fuzz::resultat_en_flux(racine, octets, entete, octets.size());
    if (en_morceaux != d_un_tenant || !en_morceaux.startsWith(serveur::marque_de_code(entete.code_bom)))
        __builtin_trap();
    return 0;
}

// Arbitrary bytes as an instructions file, answered the way the server answers one: the header
// read alone, then the data streamed through the batch engine into a result file, read back in
// pieces of every size the first byte picks. The streamed result must be the one the whole-file
// path composes, byte for byte, and appear complete or not at all.
#include "quorvane/server/instructions.h"
#include "quorvane/server/parametre.h"
#include "quorvane/transcription/moteur_lot.h"
#include "quorvane/transcription/transcription.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Past a few thousand bytes the cases only repeat; large data is the benchmarks' matter. The
    // cap still lets a datum run past the engine's bound (far smaller in the fuzzing build).
    if (size < 2 || size > std::max<size_t>(8192, 3 * size_t(plateforme::longueur_max_donnee) + 64))
        return 0;
    const int64_t morceau = 1 + data[0] % 61;
    const QByteArrayView octets(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const serveur::analyse_instructions entete = serveur::analyse_entete_instructions(octets);
    if (entete.genre != serveur::genre_fichier::instructions || entete.issue != serveur::issue_lecture::lu)
        return 0;
    const serveur::analyse_instructions entier = serveur::analyse_fichier_instructions(octets);
    if (entier.genre != entete.genre || entier.issue != entete.issue || entier.parametre != entete.parametre
        || entier.separateur != entete.separateur || entier.debut_donnees != entete.debut_donnees)
        __builtin_trap();
    // A datum longer than the engine takes gets the length error, read past without being held.
    QStringList resultats = serveur::transcrit_donnees(entier.parametre, entier.donnees,
                                                       entier.encodage == plateforme::encodage::macroman);
    if (serveur::lit_parametre_transcription(entier.parametre))
        for (qsizetype i = 0; i < entier.donnees.size(); ++i)
            if (entier.donnees[i].size() > plateforme::longueur_max_donnee)
                resultats[i] = classe_objet_transcripteur::message_erreur_simple(transcription_bibliotheque::nombre_caracteres);
    const QByteArray attendu =
        serveur::compose_resultat(resultats, entier.separateur, entier.encodage, entier.code_bom);

    static QTemporaryDir racine(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/fuzz_flux-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/fuzz_flux-XXXXXX"));
    const QString chemin = racine.filePath(QStringLiteral("Result_1.txt"));
    qsizetype lu = entete.debut_donnees;
    const bool ok = serveur::ecrit_resultat_en_flux(chemin, entete, [&](char* tampon, int64_t n) -> int64_t {
        const int64_t k = std::min<int64_t>({n, morceau, octets.size() - lu});
        std::memcpy(tampon, octets.data() + lu, size_t(k));
        lu += qsizetype(k);
        return k;
    });
    QFile f(chemin);
    if (!ok || !f.open(QIODevice::ReadOnly) || f.readAll() != attendu)
        __builtin_trap();
    f.close();
    QFile::remove(chemin);
    // Nothing but the result was ever left in the folder.
    if (!QDir(racine.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        __builtin_trap();
    return 0;
}

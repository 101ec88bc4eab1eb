// Arbitrary bytes read as an instructions file: recognition, lines, and the result file the
// server streams for them: its mark, then one line per datum, empty exactly for an empty datum.
#include "resultat_flux.h"

#include "quorvane/server/instructions.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    const QByteArrayView octets(reinterpret_cast<const char*>(data), qsizetype(size));
    const serveur::analyse_instructions a = serveur::analyse_fichier_instructions(octets);
    if (a.genre != serveur::genre_fichier::instructions || a.issue != serveur::issue_lecture::lu)
        return 0;
    if (a.numero < 1 || a.separateur.isEmpty())
        __builtin_trap();
    const serveur::analyse_instructions entete = serveur::analyse_entete_instructions(octets);
    static QTemporaryDir racine(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/fuzz_instructions-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/fuzz_instructions-XXXXXX"));
    const QByteArray resultat = fuzz::resultat_en_flux(racine, octets, entete, octets.size());
    const QByteArray marque = serveur::marque_de_code(a.code_bom);
    if (!resultat.startsWith(marque))
        __builtin_trap();
    // One result line per datum, an empty one for an empty datum. A result line never holds an
    // end of line: the results are data to print and one-line errors.
    const QStringList lignes = plateforme::decode(resultat.mid(marque.size()), a.encodage).split(a.separateur);
    if (lignes.size() != a.donnees.size())
        __builtin_trap();
    for (qsizetype i = 0; i < lignes.size(); ++i)
        if (a.donnees[i].isEmpty() != lignes[i].isEmpty())
            __builtin_trap();
    return 0;
}

// Arbitrary bytes read as an instructions file: recognition, lines, transcription and result.
#include "quorvane/server/instructions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView octets(reinterpret_cast<const char*>(data), qsizetype(size));
    const serveur::analyse_instructions a = serveur::analyse_fichier_instructions(octets);
    if (a.genre != serveur::genre_fichier::instructions || a.issue != serveur::issue_lecture::lu)
        return 0;
    if (a.numero < 1 || a.separateur.isEmpty())
        __builtin_trap();
    QStringList donnees = a.donnees.mid(0, 64);
    const QStringList lignes =
        serveur::transcrit_donnees(a.parametre, donnees, a.encodage == plateforme::encodage::macroman);
    // One result line per datum, an empty one for an empty datum.
    if (lignes.size() != donnees.size())
        __builtin_trap();
    for (qsizetype i = 0; i < lignes.size(); ++i)
        if (donnees[i].isEmpty() != lignes[i].isEmpty())
            __builtin_trap();
    const QByteArray resultat = serveur::compose_resultat(lignes, a.separateur, a.encodage, a.code_bom);
    if (!resultat.startsWith(serveur::marque_de_code(a.code_bom)))
        __builtin_trap();
    return 0;
}

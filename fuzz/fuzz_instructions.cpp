// Arbitrary bytes read as an instructions file: recognition (the kind alone and the header agree),
// and the result file the server streams for them: its mark, then one line per datum as the file
// format lays the data out, empty exactly for an empty datum.
#include "resultat_flux.h"

#include "quorvane/server/instructions.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

// The data of an instructions file as its format lays them out, from the decoded text after the
// parameter's line: split at the separator, and with CR LF at a lone CR or LF too.
QStringList donnees_du_format(const QString& texte, const QString& separateur)
{
    if (separateur != QLatin1String("\r\n"))
        return texte.split(separateur);
    QString t = texte;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t.split(u'\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    const QByteArrayView octets(reinterpret_cast<const char*>(data), qsizetype(size));
    const serveur::analyse_instructions a = serveur::analyse_entete_instructions(octets);
    if (serveur::genre_du_fichier(octets) != a.genre)
        __builtin_trap();
    if (a.genre != serveur::genre_fichier::instructions || a.issue != serveur::issue_lecture::lu)
        return 0;
    if (a.numero < 1 || a.separateur.isEmpty() || a.debut_donnees < 0 || a.debut_donnees > octets.size())
        __builtin_trap();
    static QTemporaryDir racine(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/fuzz_instructions-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/fuzz_instructions-XXXXXX"));
    const QByteArray resultat = fuzz::resultat_en_flux(racine, octets, a, octets.size());
    const QByteArray marque = serveur::marque_de_code(a.code_bom);
    if (!resultat.startsWith(marque))
        __builtin_trap();
    // One result line per datum, an empty one for an empty datum. A result line never holds an
    // end of line: the results are data to print and one-line errors.
    const QStringList donnees =
        donnees_du_format(plateforme::decode(octets.sliced(a.debut_donnees), a.encodage), a.separateur);
    const QStringList lignes = plateforme::decode(resultat.mid(marque.size()), a.encodage).split(a.separateur);
    if (lignes.size() != donnees.size())
        __builtin_trap();
    for (qsizetype i = 0; i < lignes.size(); ++i)
        if (donnees[i].isEmpty() != lignes[i].isEmpty())
            __builtin_trap();
    return 0;
}

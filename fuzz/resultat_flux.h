#pragma once
// What the server writes for an instructions file: its data read from `octets` in pieces of
// `morceau` bytes and streamed into a result file in `dossier`, whose bytes are returned; traps
// when the file was not written whole or when anything else is left in the folder.
#include "quorvane/server/instructions.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzz {

inline QByteArray resultat_en_flux(const QTemporaryDir& dossier, QByteArrayView octets,
                                   const serveur::analyse_instructions& entete, int64_t morceau)
{
    const QString chemin = dossier.filePath(QStringLiteral("Result_1.txt"));
    qsizetype lu = entete.debut_donnees;
    const bool ok = serveur::ecrit_resultat_en_flux(chemin, entete, [&](char* tampon, int64_t n) -> int64_t {
        const int64_t k = std::min<int64_t>({n, morceau, octets.size() - lu});
        std::memcpy(tampon, octets.data() + lu, size_t(k));
        lu += qsizetype(k);
        return k;
    });
    QFile f(chemin);
    if (!ok || !f.open(QIODevice::ReadOnly))
        __builtin_trap();
    const QByteArray r = f.readAll();
    f.close();
    QFile::remove(chemin);
    if (!QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        __builtin_trap();
    return r;
}

} // namespace fuzz

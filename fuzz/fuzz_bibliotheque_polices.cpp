// Arbitrary bytes as the font library file, through the library reader. First byte 'K': the
// rest is opened as the encrypted library with the default key (wrong files must be refused;
// the fuzzing tree derives the key in one round, so these runs are not rare). Otherwise the
// rest is read as an unencrypted database, so that malformed tables, rows and cells reach the
// extraction. Either way an extraction writes a complete font file or nothing.
#include "quorvane/fonts/bibliotheque_polices.h"
#include "quorvane/fonts/catalogue_polices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <sqlcipher/sqlite3.h>

namespace {

using namespace polices_fonctions;

// An unencrypted database opened read-only, without a key.
std::unique_ptr<base_polices> ouvre_en_clair(const QString& chemin)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(chemin).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return std::make_unique<base_polices>(db);
}

void extrait_tout(base_polices& base, const QDir& dossier)
{
    // A few catalogue names, and one that is not: that one must never be written.
    const QStringList noms{noms_catalogue().first(), noms_catalogue().at(40),
                           noms_catalogue().last(), QStringLiteral("../t")};
    for (const QString& nom : noms) {
        const QString fichier = dossier.filePath(QStringLiteral("police.ttf"));
        int64_t code = -1;
        const bool ok = database_polices_extraire(nom, base, fichier, &code);
        if (ok != (code == extraction_ok) || ok != QFileInfo::exists(fichier))
            __builtin_trap();
        if (!est_nom_catalogue(nom) && (ok || code != extraction_nom_refuse))
            __builtin_trap();
        // Nothing but the result: no temporary file left behind.
        if (dossier.entryList(QDir::Files | QDir::Hidden).size() != (ok ? 1 : 0))
            __builtin_trap();
        QFile::remove(fichier);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1000000)
        return 0;
    static QTemporaryDir racine(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/fuzz_bibliotheque-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/fuzz_bibliotheque-XXXXXX"));
    const QString source = racine.filePath(QStringLiteral("library_A.bin"));
    {
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data + 1), static_cast<qint64>(size - 1));
    }
    QDir sorties(racine.filePath(QStringLiteral("sorties")));
    sorties.mkpath(QStringLiteral("."));

    auto base = data[0] == 'K' ? ouvre_bibliotheque(source, cle_bibliotheque_defaut(), false)
                            : ouvre_en_clair(source);
    if (base)
        extrait_tout(*base, sorties);
    return 0;
}

// Arbitrary bytes through the delimited text reader, both forms. Byte 0 chooses the coding
// (a source row), bytes 1 and 2 the input and output delimiters; the rest is the file. Whatever the
// transcription reader gives back, written again with every field enclosed and read again,
// gives the same records.
#include "quorvane/files/ecrivain.h"
#include "quorvane/files/lecteur.h"
#include "quorvane/files/options_fichier.h"
#include "quorvane/files/questions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

struct toujours_poursuivre : interlocuteur_annuler_poursuivre {
    bool poursuit(const QString&) override { return true; }
};

constexpr std::int64_t delimiteurs[] = {0, 9, 59, 44, 124};

// The records of a file read with the encoding given; `valeur` receives the encoding in force.
QList<QStringList> lit(const QString& chemin, plateforme::encodage codage, std::int64_t din, std::int64_t dout,
                       plateforme::encodage* valeur = nullptr)
{
    toujours_poursuivre jauge;
    ArrayInputStream l(chemin, codage, din, dout, &jauge);
    QList<QStringList> r;
    if (l.erreur)
        return r;
    if (valeur)
        *valeur = l.encodage_en_vigueur();
    std::int64_t avant = l.Percent();
    while (!l.EOF_ && !l.erreur) {
        const QStringList champs = l.ReadArray_Transcription();
        if (l.Types_mots.size() < champs.size())
            __builtin_trap();
        for (qsizetype i = 0; i < champs.size(); ++i)
            if (static_cast<std::int64_t>(l.Types_mots[i]) < 0 || static_cast<std::int64_t>(l.Types_mots[i]) > 4)
                __builtin_trap();
        const std::int64_t p = l.Percent();
        if (p < avant || p > 100)
            __builtin_trap();
        avant = p;
        if (l.EOF_ && champs.isEmpty())
            break;
        r.append(champs);
    }
    if (l.erreur)
        __builtin_trap();
    l.Close();
    // Empty records at the end are only line ends, which a written file does not keep.
    while (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3 || size > 100000)
        return 0;
    // In memory where the system offers it: closing a written file syncs it to disk.
    static QTemporaryDir dossier(QDir(QStringLiteral("/dev/shm")).exists()
                                     ? QStringLiteral("/dev/shm/fuzz_lecteur-XXXXXX")
                                     : QDir::tempPath() + QStringLiteral("/fuzz_lecteur-XXXXXX"));
    // The source rows of the page, in their order.
    const plateforme::encodage codage = options_fichier::lignes_codage_origine[data[0] % 5].codage.enc;
    const std::int64_t din = delimiteurs[data[1] % 5];
    const std::int64_t dout = data[2] & 0x80 ? din : delimiteurs[data[2] % 5];
    const QString source = dossier.filePath(QStringLiteral("source.txt"));
    {
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char*>(data + 3), static_cast<qint64>(size - 3));
    }

    {
        toujours_poursuivre jauge;
        ArrayInputStream apercu(source, codage, din, 0, &jauge);
        while (!apercu.EOF_ && !apercu.erreur) {
            const QStringList r = apercu.ReadArray_ListBox();
            if (r.size() > apercu.Nb_colonnes_maxi)
                __builtin_trap();
        }
    }

    plateforme::encodage valeur = plateforme::encodage::utf8;
    const QList<QStringList> premiers = lit(source, codage, din, dout, &valeur);
    // A file holding only a byte-order mark is too short to have its mark recognised.
    if (premiers.isEmpty())
        return 0;

    const QString copie = dossier.filePath(QStringLiteral("copie.txt"));
    {
        // UTF-16 is written with its mark, as the reader then names it.
        const bool marque = valeur == plateforme::encodage::utf16le || valeur == plateforme::encodage::utf16be;
        ArrayOutputStream e(copie, {valeur, marque}, din, QStringLiteral("\n"),
                            ArrayPartageStream::protection_guillemets::toujours);
        for (QStringList r : premiers) {
            if (r.isEmpty()) {
                e.WriteFinLigne();
            } else {
                const QList<ArrayPartageStream::type_mot> types(r.size(), ArrayPartageStream::type_mot::simple);
                e.WriteArray(r, types);
            }
        }
        e.Close();
        if (e.erreur)
            __builtin_trap();
    }
    if (lit(copie, valeur, din, din) != premiers)
        __builtin_trap();
    return 0;
}

#pragma once
// The column the clipboard benchmarks paste: 1,000,000 EAN-13 lines as a spreadsheet gives them
// (CR LF after each), and the files xclip serves from.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

constexpr int nb_lignes = 1000000;

inline const QByteArray& colonne()
{
    static const QByteArray t = [] {
        QByteArray s;
        s.reserve(nb_lignes * 14);
        for (int i = 0; i < nb_lignes; ++i)
            s += QByteArray::number(400638133393LL + i) + "\r\n";
        return s;
    }();
    return t;
}

// The file `nom` of `dossier` holding `contenu` (written once).
inline QString fichier_dans(const QTemporaryDir& dossier, const char* nom, const QByteArray& contenu)
{
    const QString f = dossier.filePath(QString::fromLatin1(nom));
    QFile q(f);
    if (!q.exists() && q.open(QIODevice::WriteOnly))
        q.write(contenu);
    return f;
}

// The names of a result file in the Results folder.
#include "quorvane/server/serveur.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

namespace serveur {

QString nom_resultat(int64_t numero) { return QStringLiteral("Result_%1.txt").arg(numero); }

QString cle_instructions(const QString& nom_instructions)
{
    const QByteArray d = QCryptographicHash::hash(QFile::encodeName(nom_instructions), QCryptographicHash::Sha256);
    return QString::fromLatin1(d.left(8).toHex());
}

QString nom_resultat_cache(int64_t numero, const QString& nom_instructions)
{
    return QStringLiteral(".Pre_%1_%2.txt").arg(numero).arg(cle_instructions(nom_instructions));
}

bool lit_nom_resultat_cache(const QString& nom, int64_t& numero, QString& cle)
{
    static const QRegularExpression forme(QStringLiteral("^\\.Pre_([1-9][0-9]{0,18})_([0-9a-f]{16})\\.txt$"));
    const auto m = forme.match(nom);
    if (!m.hasMatch())
        return false;
    bool ok = false;
    numero = m.captured(1).toLongLong(&ok);
    cle = m.captured(2);
    return ok;
}

QString nom_resultat_ligne_commande(int64_t numero) { return QStringLiteral("Pre_%1.txt").arg(numero); }

} // namespace serveur

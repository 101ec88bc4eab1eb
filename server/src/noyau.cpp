#include "noyau.h"

#include "quorvane/platform/chemins.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/server/hote.h"

#include <QFileInfo>
#include <unistd.h>

namespace serveur::noyau {

QString eol(int n) { return n > 0 ? QString(u'\n').repeated(n) : QString(); }

QString middle_date(const QDateTime& d)
{
    static const char* const mois[] = {"January", "February", "March", "April", "May", "June",
                                       "July", "August", "September", "October", "November",
                                       "December"};
    const QDate j = d.date();
    QString t = QLatin1String(mois[j.month() - 1]) + u' ' + QString::number(j.day());
    if (j.day() == 1)
        t += QStringLiteral("st");
    return t + QStringLiteral(", ") + QString::number(j.year());
}

QString dossier_preferences(const QString& mode)
{
    const QString d = plateforme::chemins::dossier_reglages();
    QFileInfo fi(d);
    if (mode == QLatin1String("export") && !fi.exists()) {
        plateforme::fichiers::cree_dossier(plateforme::chemins::dossier_donnees_application(), 0700);
        if (plateforme::fichiers::cree_dossier(d, 0700) != 0)
            return {};
        fi.refresh();
    }
    if (!fi.exists() || !fi.isDir())
        return {};
    const QByteArray c = d.toLocal8Bit();
    if (mode == QLatin1String("import"))
        return ::access(c.constData(), R_OK | X_OK) == 0 ? d : QString();
    return ::access(c.constData(), W_OK | X_OK) == 0 ? d : QString();
}

void msgdebug(const QString& texte) { hote_courant().msgdebug(texte); }

} // namespace serveur::noyau

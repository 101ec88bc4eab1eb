#pragma once
// The general helpers the server uses: the platform end of line, the English middle date, the
// settings folder checked for a use, and developer messages.
#include <QDateTime>
#include <QString>

namespace serveur::noyau {

QString eol(int n = 1);
QString middle_date(const QDateTime& d);
// The settings folder for "import" (exists, readable) or "export" (created, writable); "" if none.
QString dossier_preferences(const QString& mode);
void msgdebug(const QString& texte);

} // namespace serveur::noyau

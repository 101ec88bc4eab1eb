#pragma once
// Points the program's folder roots (settings, documents, shared) at folders made under a
// test's temporary folder: "donnees", "documents" and "partage".
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>

namespace essais {

inline void redirige_dossiers(const QString& racine)
{
    for (const char* d : {"donnees", "documents", "partage"})
        QDir().mkpath(racine + u'/' + QLatin1String(d));
    ::setenv("QUORVANE_APPDATA_DIR", QFile::encodeName(racine + "/donnees").constData(), 1);
    ::setenv("QUORVANE_DOCUMENTS_DIR", QFile::encodeName(racine + "/documents").constData(), 1);
    ::setenv("QUORVANE_SHARED_DIR", QFile::encodeName(racine + "/partage").constData(), 1);
}

} // namespace essais

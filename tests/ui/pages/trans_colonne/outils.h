#pragma once
// Readable QString values in test failures.
#include "quorvane/ui/pages/trans_colonne/colonne.h"

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The values of a column, one string a line.
inline QStringList liste(const trans_colonne::colonne_textes& c)
{
    QStringList l;
    for (qsizetype i = 0; i < c.size(); ++i)
        l << c.value(i);
    return l;
}

// The writer that saves each window state as a PNG file.
#include "captures.h"

#include <QImage>
#include <cstdio>

namespace captures {

bool ecrivain::ecrit(QWidget* w, const QString& fenetre, const QString& etat)
{
    const QString nom = dossier_.filePath(fenetre + u'_' + etat + QStringLiteral(".png"));
    const bool ok = w && w->grab().toImage().save(nom, "PNG");
    ++(ok ? nb_ : echecs_);
    if (!ok)
        std::fprintf(stderr, "captures: %s not written\n", qPrintable(nom));
    return ok;
}

} // namespace captures

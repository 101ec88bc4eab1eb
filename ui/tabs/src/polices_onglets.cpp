#include "polices_onglets.h"

#include <QFontMetricsF>

#include <cmath>

namespace {
QFont police(int pixels, bool gras)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(gras);
    f.setItalic(false);
    return f;
}
} // namespace

QFont police_legende_horizontale() { return police(12, true); }
QFont police_legende_verticale() { return police(11, false); }

int largeur_texte(const QString& texte, const QFont& police)
{
    if (texte.isEmpty())
        return 0;
    const double l = QFontMetricsF(police).horizontalAdvance(texte);
    return std::isfinite(l) ? static_cast<int>(std::trunc(l)) : 0;
}

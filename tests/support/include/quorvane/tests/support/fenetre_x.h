#pragma once
// Where a window of a program run on a display of the tests' own lies, and where a point of its
// layout stands on the screen, read from the window itself: no font nor dpi the machine has moves
// what a test points at. Header only.
#include "quorvane/tests/support/attente.h"

#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <QString>

#include <algorithm>

namespace essais {

// A window's inside (its client area) on the screen of `a`: left, top, width, height.
inline QRect cadre_client(const affichage_virtuel& a, const QString& fenetre)
{
    const QString s = sortie_de(QStringLiteral("xwininfo"), {QStringLiteral("-id"), fenetre}, a.environnement_x());
    const auto nombre = [&](const char* cle) {
        return QRegularExpression(QLatin1String(cle) + QStringLiteral(":\\s+(-?\\d+)")).match(s).captured(1).toInt();
    };
    return {nombre("Absolute upper-left X"), nombre("Absolute upper-left Y"), nombre("Width"), nombre("Height")};
}

// The screen's pixels to one pixel of the program: Qt scales every window by dpi / 96 when the
// dpi it is given (QT_FONT_DPI, Xft.dpi) is above 96. Read from a window of the program whose
// inside is `largeur` of its pixels wide (a window of fixed width).
inline double echelle(const affichage_virtuel& a, const QString& fenetre, int largeur)
{
    const int l = cadre_client(a, fenetre).width();
    return l > 0 ? std::max(1.0, double(l) / largeur) : 1.0;
}

// The point `p` of a window's layout (in the program's pixels, scaled by `e`) on screen, counted
// from the corner `coin` of its inside: a layout that keeps its controls a fixed way from the
// bottom or the right (below a menu bar as high as its font, or in a window as wide as its
// texts) is counted from there, with `p` the way from that corner.
inline QPoint dans_fenetre(const affichage_virtuel& a, const QString& fenetre, QPoint p, double e,
                           Qt::Corner coin = Qt::TopLeftCorner)
{
    const QRect c = cadre_client(a, fenetre);
    const int dx = qRound(p.x() * e), dy = qRound(p.y() * e);
    const bool droite = coin == Qt::TopRightCorner || coin == Qt::BottomRightCorner;
    const bool bas = coin == Qt::BottomLeftCorner || coin == Qt::BottomRightCorner;
    return {droite ? c.left() + c.width() - dx : c.left() + dx, bas ? c.top() + c.height() - dy : c.top() + dy};
}

// The main window's content (640 x 430 of the program's pixels below its menu bar, whose height
// follows the menus' font) on screen: `p` a point of it, or of a page `hauteur` high at its bottom
// (a 400-pixel page lies below the 30-pixel tab bar).
inline QPoint sur_page(const affichage_virtuel& a, const QString& principale, int hauteur, QPoint p)
{
    return dans_fenetre(a, principale, {p.x(), hauteur - p.y()}, echelle(a, principale, 640), Qt::BottomLeftCorner);
}

// A click of the left button at the screen point `p` of `a`.
inline void clic_ecran(const affichage_virtuel& a, QPoint p)
{
    a.xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
               QStringLiteral("1")});
}

// The first button of a question (the program's dialog, 480 x 282 of its pixels unless its buttons
// need it wider, when it grows by the same factor both ways): its row is 28 pixels above the
// bottom, and the first button ends 16 pixels from the right, at least 80 wide. `e` the scale.
inline QPoint premier_bouton(const affichage_virtuel& a, const QString& dialogue, double e)
{
    return dans_fenetre(a, dialogue, {56, 28}, e, Qt::BottomRightCorner);
}

} // namespace essais

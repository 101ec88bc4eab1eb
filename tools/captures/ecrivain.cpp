// The writer that saves each window state as a PNG file.
#include "captures.h"

#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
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

bool ecrit_menu_ouvert(ecrivain& e, QWidget* fenetre, const QString& nom, const QString& etat)
{
    QMenuBar* barre = fenetre ? fenetre->findChild<QMenuBar*>() : nullptr;
    QMenu* menu = barre && !barre->actions().isEmpty() ? barre->actions().first()->menu() : nullptr;
    if (!menu)
        return e.ecrit(nullptr, nom, etat);
    const QRect titre = barre->actionGeometry(barre->actions().first());
    const QPoint ou = barre->mapTo(fenetre, titre.bottomLeft() + QPoint(0, 1));
    const QImage image = fenetre->grab().toImage();
    menu->popup(fenetre->mapToGlobal(ou));
    const QImage popup = menu->grab().toImage();
    menu->hide();
    QImage tout(std::max(image.width(), ou.x() + popup.width()), std::max(image.height(), ou.y() + popup.height()),
                QImage::Format_ARGB32);
    tout.fill(Qt::transparent);
    QPainter p(&tout);
    p.drawImage(0, 0, image);
    p.drawImage(ou, popup);
    p.end();
    QLabel l;
    l.setAttribute(Qt::WA_TranslucentBackground);
    l.setPixmap(QPixmap::fromImage(tout));
    l.resize(tout.size());
    return e.ecrit(&l, nom, etat);
}

} // namespace captures

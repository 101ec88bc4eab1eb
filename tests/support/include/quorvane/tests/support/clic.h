#pragma once
// A click as an operator makes it: the button goes down and up over a control where it shows
// in its window, and the window's input routing finds the widget under the pointer.
// Header only; the test executable links Qt Widgets and Qt Test.
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace essais {

// Clicks the left button at pos of c (its centre when pos is null), sent to c's window at that
// place. False, with nothing sent, when c's window is not on screen or when the point of c is
// not where the window shows c (hidden, outside its window, covered by another widget).
inline bool clique(QWidget* c, QPoint pos = QPoint())
{
    if (!c || !c->isVisible())
        return false;
    QWidget* fenetre = c->window();
    QWindow* w = fenetre->windowHandle();
    if (!w || !w->isExposed())
        return false;
    if (pos.isNull())
        pos = c->rect().center();
    const QPoint dans_fenetre = c->mapTo(fenetre, pos);
    if (!fenetre->rect().contains(dans_fenetre))
        return false;
    QWidget* dessous = fenetre->childAt(dans_fenetre);
    if (c != fenetre && dessous != c && !c->isAncestorOf(dessous))
        return false;
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->mapFromGlobal(c->mapToGlobal(pos)));
    return true;
}

} // namespace essais

#include "quorvane/ui/window/fenetre_affichee.h"

#include <QPointer>
#include <QWidget>

namespace ui {
namespace {
QPointer<QWidget>& affichee()
{
    static QPointer<QWidget> w;
    return w;
}
} // namespace

QWidget* fenetre_affichee() { return affichee().data(); }
void definit_fenetre_affichee(QWidget* w) { affichee() = w; }

} // namespace ui

#include "quorvane/ui/widgets/touches.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace ui {

bool touche_bouton_defaut(const QKeyEvent& e)
{
    const Qt::KeyboardModifiers autres = e.modifiers() & ~Qt::KeypadModifier;
    return (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) && autres == Qt::NoModifier;
}

void raccourcis_bouton_defaut(QWidget* porteur, const std::function<void()>& presse)
{
    // A shortcut of Enter also takes the keypad's Enter, which comes with the keypad modifier.
    for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* r = new QShortcut(QKeySequence(k), porteur, nullptr, nullptr, Qt::WindowShortcut);
        QObject::connect(r, &QShortcut::activated, porteur, presse);
    }
}

} // namespace ui

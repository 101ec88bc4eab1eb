#pragma once
// The program's dialog (ui::w_alerte) answered as the operator answers it, from a modal script.
// Header only; the test executable links quorvane_ui_widgets and Qt Test.
#include "quorvane/ui/widgets/w_alerte.h"
#include "quorvane/ui/widgets/w_secondaire.h"

#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace essais::dialogue {

// Clicks a control of the dialog once its modal show runs: a mouse press and release over it.
// No control stands for the keyboard (Esc).
inline ui::script_modal::action clique(std::function<QWidget*(ui::w_alerte&)> quoi)
{
    return [quoi](ui::w_secondaire& f) {
        auto& w = static_cast<ui::w_alerte&>(f);
        if (QWidget* c = quoi(w))
            QTest::mouseClick(c, Qt::LeftButton);
        else
            QTest::keyClick(&w, Qt::Key_Escape);
    };
}

// Picks row i of the menu button as the operator does: a press on the button drops its menu
// down, a click on the row picks it.
inline void clique_rang_quand_visible(QMenu* m, int i)
{
    if (!m->isVisible()) {
        QTimer::singleShot(5, m, [m, i] { clique_rang_quand_visible(m, i); });
        return;
    }
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(m->actions().at(i)).center());
}

inline void choisit_rang(ui::w_alerte& w, int i)
{
    QMenu* m = w.bt_menu()->menu();
    QTimer::singleShot(0, m, [m, i] { clique_rang_quand_visible(m, i); });
    QTest::mouseClick(w.bt_menu(), Qt::LeftButton);
}

} // namespace essais::dialogue

#pragma once
// A pop-up's row chosen from the keyboard, as an operator does with the pop-up closed.
// Header only; the test executable links Qt Widgets and Qt Test.
#include <QComboBox>
#include <QTest>

namespace essais {

// Goes to row `ligne` of `p`: Home, then Down once per row.
inline void choisit_ligne_au_clavier(QComboBox* p, int ligne)
{
    QTest::keyClick(p, Qt::Key_Home);
    for (int i = 0; i < ligne; ++i)
        QTest::keyClick(p, Qt::Key_Down);
}

} // namespace essais

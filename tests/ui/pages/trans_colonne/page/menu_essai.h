#pragma once
// The item of a page menu that a test picks, found by its caption as the operator finds it.
#include <QAction>
#include <QMenu>
#include <QString>

namespace trans_colonne_essai {

// The item of caption `texte`; nullptr when the menu has none.
inline QAction* item_de(QMenu& m, const QString& texte)
{
    for (QAction* a : m.actions())
        if (!a->isSeparator() && a->text() == texte)
            return a;
    return nullptr;
}

} // namespace trans_colonne_essai

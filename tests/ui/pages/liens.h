#pragma once
// What the page tests check of a page's links.
#include "quorvane/ui/widgets/etiquettes.h"

#include <QList>
#include <QWidget>
#include <gtest/gtest.h>

namespace essais {
// Every link of a page on display reads as a link: navy, bold and underlined; it has at least
// `au_moins` of them.
inline void liens_lisibles(const QWidget& page, qsizetype au_moins)
{
    const QList<ui::label_lien*> liens = page.findChildren<ui::label_lien*>();
    ASSERT_GE(liens.size(), au_moins);
    for (const ui::label_lien* l : liens) {
        SCOPED_TRACE(l->text().toStdString());
        EXPECT_TRUE(l->font().underline());
        EXPECT_TRUE(l->font().bold());
        EXPECT_EQ(l->palette().color(QPalette::WindowText), ui::label_lien::repos);
    }
}
} // namespace essais

// The reviewers' pictures of the tab bar, written under build/captures.
#include "acces_onglets.h"
#include "appli_onglets.h"
#include "quorvane/ui/tabs/captures_onglets.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

TEST(Captures, EachFacingShowsHiddenTabsBehindTheOverflowButton)
{
    application();
    for (int facing = 0; facing < 4; ++facing) {
        SCOPED_TRACE(facing);
        const auto vue = vue_onglets(facing, true);
        auto* barre = vue->findChild<CustomTabPanelTabs*>();
        ASSERT_NE(barre, nullptr);
        EXPECT_EQ(barre->Facing(), facing);
        EXPECT_TRUE(acces_onglets::bouton(*barre).visible);
        EXPECT_TRUE(acces_onglets::onglet(*barre, 0).visible);
        EXPECT_FALSE(acces_onglets::onglet(*barre, barre->tabCount() - 1).visible);
    }
}

TEST(Captures, WritesEachFacingWithOverflow)
{
    application();
    // build/captures is the capture program's: write elsewhere.
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QStringList ecrits = ecrit_captures_onglets(dossier.path());
    ASSERT_EQ(ecrits.size(), 5);
    for (const QString& f : ecrits) {
        SCOPED_TRACE(f.toStdString());
        const QImage i(f);
        ASSERT_FALSE(i.isNull());
        EXPECT_GT(i.width(), 20);
        EXPECT_GT(i.height(), 20);
    }
}

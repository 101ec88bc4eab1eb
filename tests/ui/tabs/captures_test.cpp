// The reviewers' pictures of the tab bar, written under build/captures.
#include "application.h"
#include "quorvane/ui/tabs/captures_onglets.h"

#include <gtest/gtest.h>

#include <QImage>

TEST(Captures, WritesEachFacingWithOverflow)
{
    application();
    const QStringList ecrits = ecrit_captures_onglets(QStringLiteral(QUORVANE_BUILD_DIR "/captures"));
    ASSERT_EQ(ecrits.size(), 5);
    for (const QString& f : ecrits) {
        SCOPED_TRACE(f.toStdString());
        const QImage i(f);
        ASSERT_FALSE(i.isNull());
        EXPECT_GT(i.width(), 20);
        EXPECT_GT(i.height(), 20);
    }
}

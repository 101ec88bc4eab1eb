// The state-memo page in the main window: its buttons reach the settings store.
#include "../appli_pages.h"
#include "quorvane/ui/pages/formation_memo/cp_formation_memo.h"
#include "quorvane/ui/window/pages.h"
#include "quorvane/ui/window/w_main.h"

#include <gtest/gtest.h>

namespace formation_memo {
void inscrit_page();
}

TEST(StateMemoPageInTheWindow, ButtonsReachTheSettingsStore)
{
    ui::oublie_pages_inscrites();
    formation_memo::inscrit_page();
    auto* p = dynamic_cast<ui::cp_formation_memo*>(ui::w_main::instance().page(ui::page_formation_memo));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->exporte_fichier_etat);
    EXPECT_TRUE(p->choisit_importe_fichier_etat);
    // Opened once by the window: its paragraph is step 0.
    EXPECT_EQ(p->messages_formation().size(), 1);
    ui::w_main::detruit();
    ui::oublie_pages_inscrites();
}

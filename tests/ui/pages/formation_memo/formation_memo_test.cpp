// The state-memo page.
#include "../appli_pages.h"
#include "quorvane/tests/support/clic.h"
#include "quorvane/ui/pages/formation_memo/cp_formation_memo.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/window/hote_pages.h"

#include <QTest>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(CpFormationMemo, ButtonsRunTheStoreAndTheLinkGoesBack)
{
    QList<std::pair<int64_t, int64_t>> montres;
    ui::hote().montrer = [&](int64_t p, int64_t o) { montres.append({p, o}); };
    ui::cp_formation_memo p;
    p.ouvre();
    int exports = 0, imports = 0;
    p.exporte_fichier_etat = [&] { ++exports; };
    p.choisit_importe_fichier_etat = [&] { ++imports; };
    p.bt_enregistrer()->click();
    p.bt_restaurer()->click();
    EXPECT_EQ(exports, 1);
    EXPECT_EQ(imports, 1);
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    ASSERT_TRUE(essais::clique(p.lien_revenir()));
    ASSERT_EQ(montres.size(), 1);
    EXPECT_EQ(montres[0], (std::pair<int64_t, int64_t>{0, 1}));  // page 0 before any tab
    EXPECT_EQ(p.bt_enregistrer()->text(), QString("Save the state of the software as\u2026"));
    ui::hote() = {};
}

TEST(CpFormationMemo, TextsAndSelfLearningParagraph)
{
    ui::cp_formation_memo p;
    p.ouvre();
    ASSERT_EQ(p.messages_formation().size(), 1);
    EXPECT_EQ(p.messages_formation()[0], "With expert mode, you will able to save the state of the software by the "
                                         "\"File\" menu.\r\rWith self learning mode, a dedicated screen is part of the "
                                         "process to explain its use.");
    EXPECT_EQ(ui::cp_formation_memo::explication().count("\r\r"), 3);
    EXPECT_TRUE(ui::cp_formation_memo::explication().startsWith("This function enables you to record"));
}

} // namespace

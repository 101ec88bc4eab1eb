// The error memo seen through its list model.
#include "support.h"

#include "quorvane/ui/server/modele_erreurs.h"


using ui_serveur::modele_erreurs;

namespace {
class Modele : public test_ui_serveur::DossiersTest {};
} // namespace

TEST_F(Modele, RowsArriveAndGoThroughTheModel)
{
    modele_erreurs m;
    QList<std::pair<int, int>> insertions;
    int remises = 0;
    QObject::connect(&m, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int premier, int dernier) { insertions.append({premier, dernier}); });
    QObject::connect(&m, &QAbstractItemModel::modelReset, [&] { ++remises; });
    ecrit(depot(), "@head\ntext\n");
    ASSERT_TRUE(m.memo().lb_erreurs_maj_demande());
    ASSERT_EQ(m.rowCount(), 2);
    ASSERT_EQ(insertions.size(), 1);
    EXPECT_EQ(insertions[0], std::make_pair(0, 1));
    EXPECT_EQ(m.data(m.index(0)).toString(), "head");
    EXPECT_TRUE(m.data(m.index(0), modele_erreurs::role_entete).toBool());
    EXPECT_EQ(m.data(m.index(0), modele_erreurs::role_etiquette).toLongLong(), 1);
    EXPECT_FALSE(m.data(m.index(1), modele_erreurs::role_entete).toBool());

    ecrit(depot(), "@next\n");
    ASSERT_TRUE(m.memo().lb_erreurs_maj_demande());
    ASSERT_EQ(insertions.size(), 2);
    EXPECT_EQ(insertions[1], std::make_pair(2, 2));
    EXPECT_EQ(m.rowCount(), 3);

    m.memo().supprime_erreurs();
    EXPECT_EQ(remises, 1);
    EXPECT_EQ(m.rowCount(), 0);
}

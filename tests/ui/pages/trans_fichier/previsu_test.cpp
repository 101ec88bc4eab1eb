// The preview reading: every record reaches the main thread, in order and in batches, and the
// way the reading ended.
#include "quorvane/ui/pages/trans_fichier/previsu.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace trans_fichier;

namespace {

QString fichier_de(QTemporaryDir& d, int lignes)
{
    const QString f = d.filePath(QStringLiteral("data.csv"));
    QFile sortie(f);
    EXPECT_TRUE(sortie.open(QIODevice::WriteOnly));
    for (int i = 0; i < lignes; ++i)
        sortie.write(QByteArray::number(i) + (i % 7 == 0 ? ";x;y\n" : ";x\n"));
    return f;
}

TEST(TransFichierPreview, EveryRecordArrivesInOrderInBatches)
{
    QTemporaryDir d;
    const int n = 5 * int(taille_lot_previsu) + 3;
    liaisons_previsu l;
    QList<QStringList> recus;
    int lots = 0;
    l.livre = [&](QList<QStringList>&& lot) {
        EXPECT_LE(lot.size(), taille_lot_previsu);
        ++lots;
        recus.append(std::move(lot));
    };
    const resultat_previsu r = lit_previsu({fichier_de(d, n), plateforme::encodage::utf8, 59}, l);
    EXPECT_EQ(r.fin, enum_fin_previsu::fin_fichier);
    EXPECT_EQ(r.lus, n);
    ASSERT_EQ(recus.size(), n);
    EXPECT_EQ(lots, 6);
    EXPECT_EQ(recus.last().first(), QString::number(n - 1));
    EXPECT_EQ(r.nb_colonnes, 3);
    EXPECT_FALSE(r.quantite_restreinte);
}

TEST(TransFichierPreview, StopKeepsWhatWasReadAndCancelIsTold)
{
    QTemporaryDir d;
    const QString f = fichier_de(d, 50000);
    for (const bool annuler : {false, true}) {
        std::atomic<bool> arret{false};
        std::atomic<bool> abandon{false};
        liaisons_previsu l;
        l.arret = &arret;
        l.annuler = &abandon;
        int64_t recus = 0;
        l.livre = [&](QList<QStringList>&& lot) {
            recus += lot.size();
            abandon = annuler;
            arret = true;
        };
        const resultat_previsu r = lit_previsu({f, plateforme::encodage::utf8, 59}, l);
        EXPECT_EQ(r.fin, annuler ? enum_fin_previsu::annulee : enum_fin_previsu::ecourtee);
        EXPECT_TRUE(r.quantite_restreinte);
        EXPECT_EQ(recus, r.lus);
        EXPECT_LT(r.lus, 50000);
    }
}

TEST(TransFichierPreview, MissingFileIsAReadError)
{
    QTemporaryDir d;
    const resultat_previsu r = lit_previsu({d.filePath(QStringLiteral("none")), plateforme::encodage::macroman, 0}, {});
    EXPECT_EQ(r.fin, enum_fin_previsu::erreur_lecture);
    EXPECT_EQ(r.lus, 0);
}

} // namespace

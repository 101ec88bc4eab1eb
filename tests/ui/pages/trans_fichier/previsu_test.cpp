// The preview reading: every record reaches the main thread, in order and in batches, the way the
// reading ended, and the records it counts against those a run transcribes.
#include "quorvane/pages/trans_fichier/execution.h"
#include "quorvane/pages/trans_fichier/previsu.h"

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
    const resultat_previsu r = lit_previsu({fichier_de(d, n), QStringLiteral("Unicode UTF-8"), 59}, l);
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
        const resultat_previsu r = lit_previsu({f, QStringLiteral("Unicode UTF-8"), 59}, l);
        EXPECT_EQ(r.fin, annuler ? enum_fin_previsu::annulee : enum_fin_previsu::ecourtee);
        EXPECT_TRUE(r.quantite_restreinte);
        EXPECT_EQ(recus, r.lus);
        EXPECT_LT(r.lus, 50000);
    }
}

TEST(TransFichierPreview, MissingFileIsAReadError)
{
    QTemporaryDir d;
    const resultat_previsu r = lit_previsu({d.filePath(QStringLiteral("none")), QStringLiteral("Mac Roman"), 0}, {});
    EXPECT_EQ(r.fin, enum_fin_previsu::erreur_lecture);
    EXPECT_EQ(r.lus, 0);
}

// A final line end closes the last record: nothing after it is a record, in the preview as in a
// run, so both show the source's lines one for one.
TEST(TransFichierPreview, CountsTheRecordsARunTranscribes)
{
    struct Cas { const char* nom; QByteArray source; int64_t enregistrements; };
    const Cas cas[] = {
        {"empty file", "", 0},
        {"one line end", "\n", 1},
        {"no final line end", "a", 1},
        {"final LF", "a\n", 1},
        {"final CR LF", "a\r\n", 1},
        {"final CR", "a\r", 1},
        {"empty last line", "a\n\n", 2},
        {"two lines", "a\nb\n", 2},
        {"delimiter alone", ";", 1},
        {"final delimiter then line end", "a;\n", 1},
        {"quoted line end", "\"a\nb\"\n", 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir d;
        const QString f = d.filePath(QStringLiteral("data.csv"));
        {
            QFile sortie(f);
            ASSERT_TRUE(sortie.open(QIODevice::WriteOnly));
            ASSERT_EQ(sortie.write(c.source), c.source.size());
        }
        const resultat_previsu apercu = lit_previsu({f, QStringLiteral("Unicode UTF-8"), 59}, {});
        EXPECT_EQ(apercu.fin, enum_fin_previsu::fin_fichier);
        EXPECT_EQ(apercu.lus, c.enregistrements);

        parametres_transcription p;
        p.fichier_lecture = f;
        p.fichier_ecriture = d.filePath(QStringLiteral("result.csv"));
        p.codage_origine = QStringLiteral("Unicode UTF-8");
        p.delimiteur_origine = 59;
        p.sortie = {59, QStringLiteral("Unicode UTF-8"), QStringLiteral("\n"),
                    ArrayPartageStream::protection_guillemets::si_necessaire};
        p.plan = verifie_prepare_saisies({59, QStringLiteral("1"), QStringLiteral("add a column")}, {}, {}).plan;
        p.objet_transcripteur.init_numero_codage = 1;   // EAN-13
        p.objet_transcripteur.init_erreurs_simplifiees = true;
        std::atomic<bool> arret{false};
        liaisons_transcription l;
        l.arret = &arret;
        l.progression = [](int64_t) {};
        l.demande = [](const question&) { return QString(); };
        l.duree = [] { return QStringLiteral("0 second"); };
        const resultat_transcription run = transcription_thread(p, l);
        EXPECT_TRUE(run.publie);
        EXPECT_EQ(run.lus, c.enregistrements);
    }
}

} // namespace

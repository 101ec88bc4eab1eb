#include "outils.h"
#include "quorvane/ui/widgets/alerte_factice.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QCheckBox>
#include <QComboBox>

using namespace trans_fichier;
using essais::PageFichier;

namespace {

// A file whose record after `avant` short ones runs over 10,000 characters without an end of
// line: the reader asks whether to go on, which lets a test act in the middle of a reading.
QByteArray fichier_question(int avant, int apres)
{
    QByteArray b;
    for (int i = 0; i < avant; ++i)
        b += "a" + QByteArray::number(i) + ";b;c\n";
    b += QByteArray(12000, 'z') + "\n";
    for (int i = 0; i < apres; ++i)
        b += "d" + QByteArray::number(i) + ";e\n";
    return b;
}

bool est_question_longue(const ui::alerte_factice::question& q) { return q.choix.contains(QStringLiteral("Go on")); }

} // namespace

class Previsu : public PageFichier {
protected:
    void SetUp() override
    {
        PageFichier::SetUp();
        page->cb_previsualiser->setChecked(true);
        choisit_point_virgule(2);
    }
    w_previsu_table& w() { return *page->previsu(); }
};

TEST_F(Previsu, WholeFileFillsInBatchesThenTranscribes)
{
    const int n = 2 * static_cast<int>(taille_lot_previsu) + 7;
    const QString source = fichier_ean(n);
    fichiers.ouvertures.push_back(source);
    int lots = 0;
    QObject::connect(w().table->modele(), &QAbstractItemModel::rowsInserted, w().table, [&] { ++lots; });
    page->bt_transcrire->click();
    EXPECT_FALSE(page->interface_active());
    ASSERT_TRUE(attend_stade(enum_stade_fichier::previsu_montree));
    EXPECT_EQ(lots, 3);
    EXPECT_EQ(w().table->nb_lignes(), n);
    // The list follows the rows read: the last one is in view once the preview is shown.
    QScrollBar* vertical = w().table->sb_vertical();
    EXPECT_GT(vertical->maximum(), 0);
    EXPECT_EQ(vertical->value(), vertical->maximum());
    const QTableView* liste = w().table->lb_table();
    EXPECT_GE(liste->rowViewportPosition(n - 1), 0);
    EXPECT_LT(liste->rowViewportPosition(n - 1), liste->viewport()->height());
    EXPECT_EQ(w().table->nb_colonnes(), 3);
    EXPECT_EQ(w().table->modele()->texte(n - 1, 0), QStringLiteral("n%1").arg(n - 1));
    EXPECT_EQ(w().tf_nb_colonnes_reel->text(), QStringLiteral("3"));
    EXPECT_EQ(w().label_titre->text(), QStringLiteral("Data file preview"));
    EXPECT_TRUE(w().bt_transcrire_partiel->isHidden());
    EXPECT_FALSE(w().bt_transcrire_tout->isHidden());
    EXPECT_TRUE(w().bt_arreter_importation->isHidden());
    EXPECT_FALSE(page->interface_active());   // the window waits for the operator

    const QString resultat = chemin(QStringLiteral("tout.csv"));
    fichiers.enregistrements.push_back(resultat);
    w().bt_transcrire_tout->click();
    EXPECT_TRUE(w().isHidden());
    EXPECT_EQ(w().table->nb_lignes(), 0);
    ASSERT_TRUE(attend_repos());
    EXPECT_EQ(page->dernier_resultat.lus, n);
    EXPECT_FALSE(page->dernier_resultat.quantite_restreinte);
    EXPECT_TRUE(page->interface_active());
}

TEST_F(Previsu, StopKeepsTheRowsReadAndOffersThem)
{
    fichiers.ouvertures.push_back(ecrit(QStringLiteral("long.csv"), fichier_question(150, 5000)));
    alerte.repondeur = [this](const ui::alerte_factice::question& q) {
        if (est_question_longue(q)) {
            w().bt_arreter_importation->click();
            return ui::alerte_factice::clic("Go on");
        }
        return ui::alerte_factice::reponse{.code = 1};
    };
    page->bt_transcrire->click();
    ASSERT_TRUE(attend_stade(enum_stade_fichier::previsu_montree));
    EXPECT_EQ(page->fin_previsu, enum_fin_previsu::ecourtee);
    EXPECT_TRUE(page->quantite_restreinte);
    const int r = w().table->nb_lignes();
    EXPECT_EQ(r, 151);
    EXPECT_EQ(w().label_titre->text(), QStringLiteral("Data file preview (partial)"));
    EXPECT_FALSE(w().tf_nb_lignes_estime->isHidden());
    EXPECT_EQ(w().bt_transcrire_partiel->text(), QStringLiteral("Transcribe 151 lines"));

    // Transcribe only the lines read: the report says the amount was limited.
    const QString resultat = chemin(QStringLiteral("partiel.csv"));
    fichiers.enregistrements.push_back(resultat);
    alerte.repondeur = {};
    w().bt_transcrire_partiel->click();
    ASSERT_TRUE(attend_repos());
    EXPECT_EQ(page->dernier_resultat.lus, 151);
    EXPECT_TRUE(alerte.questions.back().msg.contains(QStringLiteral("(amount limited by operator cancel)")));
}

TEST_F(Previsu, ClosingTheWindowWhileReadingDropsThePreview)
{
    fichiers.ouvertures.push_back(ecrit(QStringLiteral("long.csv"), fichier_question(20, 10)));
    alerte.repondeur = [this](const ui::alerte_factice::question& q) {
        if (est_question_longue(q)) {
            w().close();
            return ui::alerte_factice::clic("Go on");
        }
        return ui::alerte_factice::reponse{.code = 1};
    };
    page->bt_transcrire->click();
    ASSERT_TRUE(attend_repos());
    EXPECT_TRUE(w().isHidden());
    EXPECT_EQ(w().table->nb_lignes(), 0);
    EXPECT_TRUE(page->interface_active());
    EXPECT_EQ(alerte.questions.size(), 1);   // the long-record question only
}

TEST_F(Previsu, WindowCancelUnlocksAndTheNextPreviewStartsEmpty)
{
    fichiers.ouvertures.push_back(fichier_ean(10));
    page->bt_transcrire->click();
    ASSERT_TRUE(attend_stade(enum_stade_fichier::previsu_montree));
    // While the preview waits, a file dropped on the window starts nothing.
    const auto demandes = fichiers.demandes.size();
    page->drop_fichier(fichier_ean(2, QStringLiteral("depot.csv")));
    EXPECT_EQ(fichiers.demandes.size(), demandes);
    EXPECT_EQ(page->var_stade, enum_stade_fichier::previsu_montree);
    EXPECT_TRUE(w().bt_nb_colonnes_affichees->isEnabled());
    w().bt_annuler->click();
    EXPECT_TRUE(w().isHidden());
    EXPECT_TRUE(page->interface_active());
    EXPECT_EQ(page->var_stade, enum_stade_fichier::previsu_montree);
    EXPECT_EQ(w().table->nb_lignes(), 10);   // kept in the hidden table

    fichiers.ouvertures.push_back(fichier_ean(4, QStringLiteral("autre.csv")));
    page->bt_transcrire->click();
    ASSERT_TRUE(attend_stade(enum_stade_fichier::previsu_montree));
    EXPECT_EQ(w().table->nb_lignes(), 4);
    // The page's own Cancel drops it.
    page->bt_annuler->click();
    EXPECT_EQ(page->var_stade, enum_stade_fichier::repos);
    EXPECT_TRUE(w().isHidden());
    EXPECT_TRUE(page->interface_active());
}

TEST_F(Previsu, CancelledSaveDialogAfterTranscribeReturnsToRest)
{
    fichiers.ouvertures.push_back(fichier_ean(3));
    page->bt_transcrire->click();
    ASSERT_TRUE(attend_stade(enum_stade_fichier::previsu_montree));
    w().bt_transcrire_tout->click();   // no result file chosen
    EXPECT_EQ(page->var_stade, enum_stade_fichier::repos);
    EXPECT_TRUE(w().isHidden());
    EXPECT_TRUE(page->interface_active());
    EXPECT_FALSE(page->jt_transcrire->jauge_visible());
}

TEST_F(Previsu, UnreadableDataFileIsSaidAndNothingOpens)
{
    fichiers.ouvertures.push_back(chemin(QStringLiteral("absent.csv")));
    page->drop_fichier(chemin(QStringLiteral("absent.csv")));
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_EQ(alerte.questions[0].msg, rapport_initie() + message_erreur_lecture());
    EXPECT_TRUE(w().isHidden());
    EXPECT_EQ(page->var_stade, enum_stade_fichier::repos);
    EXPECT_TRUE(page->interface_active());
}

TEST_F(Previsu, QuitDuringAReadingAsksAndKeepsItOnCancel)
{
    fichiers.ouvertures.push_back(ecrit(QStringLiteral("long.csv"), fichier_question(5, 5)));
    std::optional<bool> quitte;
    alerte.repondeur = [&](const ui::alerte_factice::question& q) {
        if (est_question_longue(q) && !quitte) {
            quitte = page->quitter();
            return ui::alerte_factice::clic("Go on");
        }
        if (q.msg.contains(QStringLiteral("being previewed")))
            return ui::alerte_factice::clic("Cancel");
        return ui::alerte_factice::reponse{.code = 1};
    };
    page->bt_transcrire->click();
    ASSERT_TRUE(attend_stade(enum_stade_fichier::previsu_montree));
    ASSERT_TRUE(quitte.has_value());
    EXPECT_FALSE(*quitte);
    EXPECT_EQ(w().table->nb_lignes(), 11);
    // With the preview on display, quitting asks nothing.
    const auto n = alerte.questions.size();
    EXPECT_TRUE(page->quitter());
    EXPECT_EQ(alerte.questions.size(), n);
}

// ---- The table and the window alone -------------------------------------------------------

class TablePrevisu : public ::testing::Test {
protected:
    void SetUp() override { essais::application(); }
};

TEST_F(TablePrevisu, ShowsAtMost64ColumnsAndEmptyRecords)
{
    table_w_previsu t;
    t.resize(616, 288);
    t.montrer(1);
    QStringList large;
    for (int i = 0; i < 70; ++i)
        large << QString::number(i);
    t.ajouter_lot({large, {}, {QStringLiteral("a"), QStringLiteral("b")}});
    EXPECT_EQ(t.nb_colonnes(), 64);
    EXPECT_EQ(t.nb_lignes(), 3);
    EXPECT_EQ(t.modele()->texte(0, 63), QStringLiteral("63"));
    EXPECT_EQ(t.modele()->texte(1, 0), QString());
    EXPECT_EQ(t.modele()->texte(2, 5), QString());
    EXPECT_EQ(t.modele()->headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("3"));
    EXPECT_EQ(t.modele()->data(t.modele()->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xFF, 0xCC));
    EXPECT_FALSE(t.modele()->data(t.modele()->index(0, 2), Qt::BackgroundRole).isValid());
}

TEST_F(TablePrevisu, DisplayedColumnsGrowToTheWidthAndArrowsBeepAtTheBounds)
{
    int bips = 0;
    auto avant = table_w_previsu::bip();
    table_w_previsu::bip() = [&] { ++bips; };
    table_w_previsu t;
    t.resize(656, 288);
    t.montrer(0);
    const int k = static_cast<int>(t.nb_maxi_initial_colonnes);
    ASSERT_GE(k, 2);
    t.ajouter_lot({{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                    QStringLiteral("5"), QStringLiteral("6")}});
    EXPECT_EQ(t.nb_colonnes_affichees(), std::min(k, 6));
    t.ajouter_lot({{QStringLiteral("1"), QStringLiteral("2")}});
    EXPECT_EQ(t.nb_colonnes(), 6);
    EXPECT_EQ(t.nb_colonnes_affichees(), std::min(k, 6));
    while (t.nb_colonnes_affichees() < 6)
        t.modifier_nombre_colonnes(sens_colonnes::plus);
    EXPECT_EQ(bips, 0);
    t.modifier_nombre_colonnes(sens_colonnes::plus);
    EXPECT_EQ(bips, 1);
    while (t.nb_colonnes_affichees() > 3)
        t.modifier_nombre_colonnes(sens_colonnes::moins);
    t.sb_horizontal()->setValue(2);
    // The others take no width.
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(!t.lb_table()->isColumnHidden(c), c >= 2 && c <= 4) << c;
    while (t.nb_colonnes_affichees() > 1)
        t.modifier_nombre_colonnes(sens_colonnes::moins);
    t.modifier_nombre_colonnes(sens_colonnes::moins);
    EXPECT_EQ(bips, 2);
    table_w_previsu::bip() = avant;
}

TEST_F(TablePrevisu, EstimateOfAPartialPreview)
{
    EXPECT_EQ(estimation_lignes(150, 7), QStringLiteral("2142"));
    EXPECT_EQ(estimation_lignes(150, 0), QStringLiteral("> 15000"));
    EXPECT_EQ(estimation_lignes(1, 50), QStringLiteral("2"));
}

TEST_F(TablePrevisu, MoreThan64ColumnsAreAnnouncedAt65Only)
{
    ui::alerte_factice alerte;
    ui::installe_dialogue(&alerte);
    for (int c : {64, 65}) {
        alerte.questions.clear();
        w_previsu_table w(nullptr);
        w.montrer(0);
        QStringList champs;
        for (int i = 0; i < c; ++i)
            champs << QStringLiteral("v");
        w.table->ajouter_lot({champs});
        w.maj_compteurs();
        EXPECT_EQ(w.tf_nb_colonnes_reel->text(), QStringLiteral("> 64"));
        w.terminer_importation(c, 100);
        EXPECT_EQ(w.tf_nb_colonnes_reel->text(), QString::number(c));
        EXPECT_EQ(alerte.questions.size(), c == 65 ? 1 : 0) << c;
        w.cacher_vider();
    }
    ui::installe_dialogue(nullptr);
}

TEST_F(TablePrevisu, StoppedBeforeAnyRecordKeepsTheWholeFileLook)
{
    w_previsu_table w(nullptr);
    w.montrer(0);
    w.terminer_importation(0, 3);
    EXPECT_EQ(w.label_titre->text(), QStringLiteral("Data file preview"));
    EXPECT_TRUE(w.bt_transcrire_partiel->isHidden());
    EXPECT_TRUE(w.tf_nb_lignes_estime->isHidden());
    EXPECT_FALSE(w.bt_transcrire_tout->isHidden());
    EXPECT_FALSE(w.bt_annuler->isHidden());
    w.cacher_vider();
}

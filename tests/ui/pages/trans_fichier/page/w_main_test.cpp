// The page inside the real main window, with the real coding and options pages: the goal
// sentence, the lock that carries them along, and a text file dropped on the window.
#include "outils.h"

#include "quorvane/core/preferences.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/tests/support/dossiers.h"
#include "quorvane/server/hote.h"
#include "quorvane/ui/pages/creer_fichier/page/csp_creer_fichier.h"
#include "quorvane/ui/pages/objectif_codage/csp_objectif_codage.h"
#include "quorvane/ui/pages/objectif_options/csp_objectif_options_1D.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/partage_pages.h"
#include "quorvane/ui/window/w_main.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

using namespace trans_fichier;

namespace {

struct hote_vide : serveur::hote {
    void montre_erreur_simple(const QString&, const serveur::ordre_rapport&) override {}
    void message(const QString&) override {}
    void montre_erreurs_liste(int64_t) override {}
};

} // namespace

class DansLaFenetre : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    hote_vide hote;
    ui::alerte_factice alerte;
    essais::dialogues_factices fichiers;

    void SetUp() override
    {
        essais::application();
        ASSERT_TRUE(tmp.isValid());
        essais::redirige_dossiers(tmp.path());
        serveur::installe_hote(&hote);
        ui::installe_dialogue(&alerte);
        bibliotheque::installe_dialogues(&fichiers);
        preferences::installe_participants(nullptr);
        preferences::nouveau_dictionnaire();
        ui::voisins_du_lancement() = {};
        ui::voisins_du_lancement().alt_et_control = [] { return false; };
        transcription_partage::numero_codage_appli = 1;
        ui::oublie_pages_inscrites();
        objectif_codage::inscrit_page();
        objectif_options::inscrit_page();
        trans_fichier::inscrit_page();
        creer_fichier::inscrit_page();
    }
    void TearDown() override
    {
        ui::w_main::detruit();
        ui::oublie_pages_inscrites();
        preferences::installe_participants(nullptr);
        bibliotheque::installe_dialogues(nullptr);
        ui::installe_dialogue(nullptr);
        serveur::installe_hote(nullptr);
        for (const char* v : {"QUORVANE_APPDATA_DIR", "QUORVANE_DOCUMENTS_DIR", "QUORVANE_SHARED_DIR"})
            ::unsetenv(v);
    }
    static ui::w_main& w() { return ui::w_main::instance(); }
    static csp_trans_fichier* page() { return dynamic_cast<csp_trans_fichier*>(w().page(ui::page_trans_fichier)); }
};

TEST_F(DansLaFenetre, GoalSentenceAndLockReachTheOptionsAndCodingPages)
{
    w().maj_depuis(ui::genre_maj::init);
    csp_trans_fichier* p = page();
    ASSERT_NE(p, nullptr);
    auto* options = dynamic_cast<csp_objectif_options_1D*>(w().page(ui::page_objectif_options));
    auto* codage = dynamic_cast<csp_objectif_codage*>(w().page(ui::page_objectif_codage));
    ASSERT_NE(options, nullptr);
    ASSERT_NE(codage, nullptr);
    QString attendu = options->mention_objectif_eol_ascii;
    attendu.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    EXPECT_FALSE(attendu.isEmpty());
    EXPECT_EQ(p->label_objectif->text(), attendu);

    p->set_interface_active(false);
    EXPECT_FALSE(codage->bt_codage->isEnabled());
    EXPECT_FALSE(options->cb_controle->isEnabled());
    p->set_interface_active(true);
    EXPECT_TRUE(codage->bt_codage->isEnabled());
    EXPECT_TRUE(options->cb_controle->isEnabled());
}

TEST_F(DansLaFenetre, EitherFilePageLocksTheOtherOnce)
{
    w().maj_depuis(ui::genre_maj::init);
    csp_trans_fichier* p = page();
    auto* creer = dynamic_cast<csp_creer_fichier*>(w().page(ui::page_creer_fichier));
    auto* codage = dynamic_cast<csp_objectif_codage*>(w().page(ui::page_objectif_codage));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(creer, nullptr);
    ASSERT_NE(codage, nullptr);

    p->set_interface_active(false);
    EXPECT_FALSE(creer->bt_creer->isEnabled());
    EXPECT_FALSE(creer->bt_annuler->isEnabled());   // only the page that works offers Cancel
    EXPECT_TRUE(p->bt_annuler->isEnabled());
    EXPECT_FALSE(codage->bt_codage->isEnabled());
    p->set_interface_active(true);
    EXPECT_TRUE(creer->bt_creer->isEnabled());
    EXPECT_TRUE(codage->bt_codage->isEnabled());

    creer->definit_interface_active(false);
    EXPECT_FALSE(p->bt_transcrire->isEnabled());
    EXPECT_FALSE(p->bt_annuler->isEnabled());
    EXPECT_TRUE(creer->bt_annuler->isEnabled());
    EXPECT_FALSE(codage->bt_codage->isEnabled());
    creer->definit_interface_active(true);
    EXPECT_TRUE(p->bt_transcrire->isEnabled());
    EXPECT_TRUE(codage->bt_codage->isEnabled());
}

TEST_F(DansLaFenetre, TextFileDroppedWhilePageIsShownIsTranscribed)
{
    w().maj_depuis(ui::genre_maj::init);
    w().montrer(ui::page_trans_fichier, 1);
    ASSERT_EQ(w().contenu_courant, ui::page_trans_fichier);
    const QString source = tmp.filePath(QStringLiteral("liste.txt"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("590123412345\n400638133393\n");
    }
    const QString resultat = tmp.filePath(QStringLiteral("liste_result.txt"));
    fichiers.enregistrements.push_back(resultat);
    w().depose_fichier(source);
    ASSERT_TRUE(QTest::qWaitFor([] {
        return page()->var_stade == enum_stade_fichier::repos && !page()->jt_transcrire->run_en_cours()
               && page()->dernier_resultat.lus == 2;
    }, 20000));
    EXPECT_TRUE(QFile::exists(resultat));
    EXPECT_EQ(page()->dernier_resultat.correctes, 2);
}

TEST_F(DansLaFenetre, CreateFileColumnsFollowTheCodingWithoutTheTranscribeFilePage)
{
    w().maj_depuis(ui::genre_maj::init);  // a fresh start on Ean 13
    auto* creer = dynamic_cast<csp_creer_fichier*>(w().page(ui::page_creer_fichier));
    auto* codage = dynamic_cast<csp_objectif_codage*>(w().page(ui::page_objectif_codage));
    ASSERT_NE(creer, nullptr);
    ASSERT_NE(codage, nullptr);
    QStringList vus;
    QString choix;
    ui::csp_partage_deux::installe_choix_menu([&](QMenu& m, const QPoint&) -> QAction* {
        vus.clear();
        QAction* pris = nullptr;
        for (QAction* a : m.actions()) {
            vus << QStringLiteral("%1:%2:%3").arg(a->text()).arg(a->isEnabled()).arg(a->isChecked());
            if (a->text() == choix)
                pris = a;
        }
        return pris;
    });
    struct remise {
        ~remise() { ui::csp_partage_deux::installe_choix_menu({}); }
    } remise_menu;

    w().montrer(ui::page_creer_fichier, 1);
    ASSERT_EQ(w().contenu_courant, ui::page_creer_fichier);
    choix = QStringLiteral("check char");
    QTest::mouseClick(creer->bt_colonnes_a_ajouter, Qt::LeftButton);
    EXPECT_EQ(vus.join(u',').toStdString(), "check char:1:0,data really coded:1:0,caption:1:0");
    EXPECT_EQ(creer->tf_colonnes_a_ajouter->text().toStdString(), "check char");

    // Code 39 through the coding page's arrows; its check character is an option, off here.
    w().montrer(ui::page_objectif_codage, 1);
    ASSERT_EQ(w().contenu_courant, ui::page_objectif_codage);
    while (codage->tf_codage->text() != QLatin1String("Code 39") && codage->indice_codage < 23)
        QTest::mouseClick(codage->bt_surf_bas, Qt::LeftButton);
    w().montrer(ui::page_creer_fichier, 1);
    ASSERT_EQ(transcription_partage::numero_codage_appli.load(), 3);
    EXPECT_TRUE(creer->tf_colonnes_a_ajouter->text().isEmpty());
    choix = QStringLiteral("caption");
    QTest::mouseClick(creer->bt_colonnes_a_ajouter, Qt::LeftButton);
    EXPECT_EQ(vus.join(u',').toStdString(), "check char:0:0,data really coded:0:0,caption:1:0");
    EXPECT_EQ(creer->tf_colonnes_a_ajouter->text().toStdString(), "caption");

    // A run writes the data, the data to print and the caption: the check-char choice stays out.
    creer->popup_codage_final->setCurrentIndex(2);
    creer->tf_gauche->setText(QStringLiteral("A"));
    creer->tf_variable->setText(QStringLiteral("007"));
    creer->tf_droite->setText(QStringLiteral("B"));
    creer->tf_increment->setText(QStringLiteral("1"));
    creer->tf_nb_lignes->setText(QStringLiteral("2"));
    const QString resultat = tmp.filePath(QStringLiteral("colonnes.txt"));
    fichiers.enregistrements.push_back(resultat);
    QTest::mouseClick(creer->bt_creer, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return creer->modele.stade == creer_fichier::enum_stade_creer::repos && !creer->jt_creer->run_en_cours()
               && QFile::exists(resultat);
    }, 60000));
    QFile f(resultat);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lignes = QString::fromUtf8(f.readAll()).split(QRegularExpression(QStringLiteral("[\\r\\n]+")),
                                                                   Qt::SkipEmptyParts);
    ASSERT_EQ(lignes.size(), 2);
    for (const QString& l : lignes) {
        const QStringList champs = l.split(u'\t');
        ASSERT_EQ(champs.size(), 3) << l.toStdString();
        EXPECT_TRUE(champs[2].contains(u"A00")) << l.toStdString();
    }
}

// A state file whose texts are empty, restored as File > Restore and a hand-over restore it: every
// text field of the pages that it holds is emptied, a number field too (whose own erasing puts its
// last number back), and the create-file run follows its emptied fields.
TEST_F(DansLaFenetre, EmptyTextsOfAStateFileEmptyEveryTextField)
{
    ui::installe_participants_reglages();
    w().maj_depuis(ui::genre_maj::init);
    auto* creer = dynamic_cast<csp_creer_fichier*>(w().page(ui::page_creer_fichier));
    csp_trans_fichier* p = page();
    ASSERT_NE(creer, nullptr);
    ASSERT_NE(p, nullptr);
    struct cas {
        const char* cle;
        QLineEdit* champ;
        const char* avant;
    };
    const cas table[] = {
        {.cle = "creer_fichier_tf_gauche", .champ = creer->tf_gauche, .avant = "L"},
        {.cle = "creer_fichier_tf_variable", .champ = creer->tf_variable, .avant = "000555"},
        {.cle = "creer_fichier_tf_droite", .champ = creer->tf_droite, .avant = "R"},
        {.cle = "creer_fichier_tf_increment", .champ = creer->tf_increment, .avant = "1"},
        {.cle = "creer_fichier_tf_nb_lignes", .champ = creer->tf_nb_lignes, .avant = "900000"},
        {.cle = "transcrire_fichier_tf_numero_colonne", .champ = p->tf_numero_colonne, .avant = "3"},
    };
    for (const cas& c : table) {
        c.champ->setText(QString::fromLatin1(c.avant));
        ASSERT_EQ(c.champ->text(), QString::fromLatin1(c.avant)) << c.cle;
    }
    ASSERT_FALSE(creer->tf_tout_premier->text().isEmpty());

    QFile modele(QStringLiteral(QUORVANE_SOURCE_DIR "/tests/installation/etat_essai.quorvane"));
    ASSERT_TRUE(modele.open(QIODevice::ReadOnly));
    const QByteArray etat = modele.readAll();
    for (const cas& c : table)
        ASSERT_TRUE(etat.contains("<" + QByteArray(c.cle) + "></" + QByteArray(c.cle) + ">")) << c.cle;
    const QString fichier = tmp.filePath(QStringLiteral("vide.quorvane"));
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(etat), etat.size());
    }
    ASSERT_TRUE(preferences::importe_fichier_etat(fichier));

    for (const cas& c : table)
        EXPECT_EQ(c.champ->text(), QString()) << c.cle;
    EXPECT_EQ(creer->modele.increment, 0u);
    EXPECT_EQ(creer->modele.nb_lignes_a_creer, 0);
    EXPECT_EQ(creer->tf_tout_premier->text(), QString());
    EXPECT_EQ(creer->tf_tout_dernier->text(), QString());
}

// The server settings page driven as the operator drives it, offscreen.
#include "../appli_pages.h"
#include "../liens.h"
#include "quorvane/tests/support/clic.h"
#include "quorvane/tests/support/ligne_au_clavier.h"
#include "../../server/support.h"

#include "quorvane/core/messages.h"
#include "quorvane/ui/pages/serveur_parametrer/csp_serveur_parametrer.h"
#include "quorvane/ui/server/fenetres/commun.h"
#include "quorvane/ui/server/fenetres/w_serveur_documentation.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/ouverture.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/w_formation.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QtEndian>

namespace {

struct hote_page : test_ui_serveur::hote_test {
    QList<int64_t> listes;
    void montre_erreurs_liste(int64_t m) override { listes << m; }
};

class ServerSettingsPage : public test_ui_serveur::DossiersTest {
protected:
    hote_page app;
    ui::alerte_factice alerte;
    QStringList urls;
    QList<std::pair<int64_t, int64_t>> pages_montrees;

    void SetUp() override
    {
        DossiersTest::SetUp();
        serveur::installe_hote(&app);
        ui::installe_dialogue(&alerte);
        bibliotheque::installe_ouvreur_url([this](const QUrl& u) {
            urls << u.toString();
            return true;
        });
        ui::hote().montrer = [this](int64_t p, int64_t o) { pages_montrees.append({p, o}); };
        ui::hote().contenu_courant = [] { return int64_t(6); };
        ui_serveur::w_serveur_documentation::position_souris = [] { return QPoint(400, 300); };
    }
    void TearDown() override
    {
        ui_serveur::w_serveur_documentation::detruit();
        ui_serveur::w_serveur_documentation::position_souris = {};
        if (ui::w_formation::existe())
            ui::w_formation::instance().hide();
        ui::hote().montrer = {};
        ui::hote().contenu_courant = {};
        bibliotheque::installe_ouvreur_url({});
        ui::installe_dialogue(nullptr);
        DossiersTest::TearDown();
    }
    int64_t champ(int position) const
    {
        const QByteArray o = lit(reglages() + "/Quorvane_6_0_server.prefs");
        return o.size() == 288 ? qFromBigEndian<qint64>(o.constData() + position) : -1;
    }
    std::unique_ptr<csp_serveur_parametrer> page()
    {
        auto p = std::make_unique<csp_serveur_parametrer>();
        p->ouvre();
        return p;
    }
};

} // namespace

TEST_F(ServerSettingsPage, CreationSelectsTheRowsInForceWithoutWritingOrTelling)
{
    struct cas {
        int64_t mode, rapport;
        int rang_mode;
    } const cas_[] = {{0, 0, 0}, {5, 1, 0}, {3, 2, 1}, {2, 3, 2}};
    for (const cas& c : cas_) {
        SCOPED_TRACE(c.mode);
        app.definit_lancement_selon_preferences_operateur(c.mode);
        serveur::serveur_rapport_type = c.rapport;
        auto p = page();
        EXPECT_EQ(p->popup_prochain_lancement->currentIndex(), c.rang_mode);
        EXPECT_EQ(p->popup_erreur_hors_transcription->currentIndex(), int(c.rapport));
        EXPECT_EQ(app.lancement_selon_preferences_operateur(), c.mode);
    }
    EXPECT_TRUE(alerte.questions.isEmpty());
    EXPECT_FALSE(existe(reglages() + "/Quorvane_6_0_server.prefs"));
}

TEST_F(ServerSettingsPage, LaunchRowsStoreTheModeAndWriteTheFileSilentlyOutsideSelfLearning)
{
    app.definit_lancement_selon_preferences_operateur(5);
    auto p = page();
    struct cas {
        int rang;
        int64_t mode;
    } const cas_[] = {{1, 3}, {2, 2}, {0, 5}};
    for (const cas& c : cas_) {
        p->popup_prochain_lancement->setCurrentIndex(c.rang);
        EXPECT_EQ(app.lancement_selon_preferences_operateur(), c.mode);
        EXPECT_EQ(champ(0), c.mode);
    }
    EXPECT_TRUE(alerte.questions.isEmpty());
}

TEST_F(ServerSettingsPage, InstantRowExplainsAndGoesBackToTheModeInForce)
{
    for (const int64_t mode : {int64_t(2), int64_t(3), int64_t(0)}) {
        SCOPED_TRACE(mode);
        app.definit_lancement_selon_preferences_operateur(mode);
        auto p = page();
        alerte.questions.clear();
        p->popup_prochain_lancement->setCurrentIndex(3);
        ASSERT_EQ(alerte.questions.size(), 1);
        EXPECT_TRUE(alerte.questions[0].msg.startsWith("The execution in instant server mode"));
        const int64_t attendu = mode == 0 ? 5 : mode;
        EXPECT_EQ(app.lancement_selon_preferences_operateur(), attendu);
        EXPECT_EQ(p->popup_prochain_lancement->currentIndex(), attendu == 5 ? 0 : attendu == 3 ? 1 : 2);
        // The row taken back runs its own handling: the file holds the mode.
        EXPECT_EQ(champ(0), attendu);
    }
}

TEST_F(ServerSettingsPage, SelfLearningExplainsTheRowsExceptRecordOnly)
{
    auto p = page();
    ui::w_formation::instance().show();
    p->popup_prochain_lancement->setCurrentIndex(2);
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_TRUE(alerte.questions[0].msg.endsWith("For even greater dependability, run the server by command line!"));
    alerte.questions.clear();
    for (int rang : {1, 2, 3, 0}) {
        p->popup_erreur_hors_transcription->setCurrentIndex(rang);
        EXPECT_EQ(serveur::serveur_rapport_type.load(), rang);
        EXPECT_EQ(champ(8), rang);
    }
    ASSERT_EQ(alerte.questions.size(), 3); // the record-only row says nothing
    EXPECT_TRUE(alerte.questions[0].msg.contains("permanent window"));
    EXPECT_TRUE(alerte.questions[1].msg.contains("simplified error window"));
    EXPECT_TRUE(alerte.questions[2].msg.contains("timed window"));
}

// Each report row chosen from the keyboard is the report type in force and the one the server
// settings file holds, byte for byte: five big-endian 64-bit fields (launch mode, report type, records
// kept, reserved, command-line echo), then zeros up to 288 bytes.
TEST_F(ServerSettingsPage, ReportRowsChosenFromTheKeyboardWriteTheirTypeToTheSettingsFile)
{
    app.definit_lancement_selon_preferences_operateur(3);
    serveur::serveur_nb_erreurs_gardees = 7;
    serveur::serveur_afficher_ligne_commande = 1;
    const auto attendu = [](int64_t rapport) {
        QByteArray o(288, '\0');
        const int64_t champs[] = {3, rapport, 7, 0, 1};
        for (std::size_t i = 0; i < std::size(champs); ++i)
            qToBigEndian<qint64>(champs[i], o.data() + 8 * i);
        return o;
    };
    struct cas {
        const char* ligne;
        int rang;
        int64_t rapport;
    };
    const cas table[] = {
        {"permanent window", 1, serveur::rapport_montre_jusqu_a_fermeture},
        {"simplified message", 3, serveur::rapport_message_simple},
        {"timed window", 0, serveur::rapport_montre_un_temps},
        {"history only", 2, serveur::rapport_enregistre_seul},
    };
    auto p = page();
    p->show();
    p->popup_erreur_hors_transcription->setFocus();
    const QString fichier = reglages() + "/Quorvane_6_0_server.prefs";
    for (const cas& c : table) {
        SCOPED_TRACE(c.ligne);
        essais::choisit_ligne_au_clavier(p->popup_erreur_hors_transcription, c.rang);
        ASSERT_EQ(p->popup_erreur_hors_transcription->currentIndex(), c.rang);
        EXPECT_EQ(serveur::serveur_rapport_type.load(), c.rapport);
        EXPECT_EQ(lit(fichier).toHex(), attendu(c.rapport).toHex());
    }
    // A later page selects the row of the type in force.
    auto autre = page();
    EXPECT_EQ(autre->popup_erreur_hors_transcription->currentText(),
              "register it in history without display immediately");
    EXPECT_TRUE(alerte.questions.isEmpty());
}

TEST_F(ServerSettingsPage, LinksOpenTheHistoryThePageAndTheDocumentation)
{
    serveur::serveur_rapport_type = 0;
    auto p = page();
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    ASSERT_TRUE(essais::clique(p->lien_w_erreur));
    QTRY_COMPARE(app.listes, QList<int64_t>({1}));
    ASSERT_TRUE(essais::clique(p->lien_programmer_un_client));
    EXPECT_EQ(pages_montrees, (QList<std::pair<int64_t, int64_t>>{{12, 1}}));
    ASSERT_TRUE(essais::clique(p->lien_serveur_documentation));
    ASSERT_EQ(urls.size(), 1);
    EXPECT_TRUE(urls[0].endsWith("utiliser/serveur.html?lg=en#sommaire")) << urls[0].toStdString();
}

TEST_F(ServerSettingsPage, DocumentationThatNoBrowserOpensIsToldWithItsAddressOnTheClipboard)
{
    ui::installe_ouvertures();
    bibliotheque::installe_ouvreur_url([this](const QUrl& u) {
        urls << u.toString();
        return false;
    });
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    auto p = page();
    p->resize(800, 600);
    p->show();
    QTest::mouseClick(p->lien_serveur_documentation, Qt::LeftButton, Qt::NoModifier,
                      p->lien_serveur_documentation->rect().center());
    bibliotheque::installe_rapport_ouverture({});
    ASSERT_EQ(urls.size(), 1);
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_TRUE(alerte.questions[0].msg.startsWith(QStringLiteral("Quorvane could not open this page")));
    EXPECT_TRUE(alerte.questions[0].msg.contains(urls[0]));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), urls[0]);
}

TEST_F(ServerSettingsPage, DocumentationLinksActOnThePressAndMoveTheSelfLearningStep)
{
    ui::hote().contenu_courant = [] { return int64_t(2); }; // no self-learning window opened by page 3
    auto p = page();
    p->show();
    QTest::mousePress(p->lien_2_comment_ca_fonctionne, Qt::LeftButton);
    auto& doc = ui_serveur::w_serveur_documentation::instance();
    EXPECT_TRUE(doc.isVisible());
    EXPECT_EQ(doc.numero_courant, 2);
    EXPECT_EQ(p->stade_formation(), 2);
    QTest::mouseRelease(p->lien_2_comment_ca_fonctionne, Qt::LeftButton);
    QTest::mousePress(p->lien_3_comment_aller_plus, Qt::LeftButton);
    EXPECT_EQ(doc.numero_courant, 3);
    EXPECT_EQ(p->stade_formation(), 3);
    QTest::mouseRelease(p->lien_3_comment_aller_plus, Qt::LeftButton);
}

// The documentation links move the page's step, but the red frame belongs to the self-learning
// mode: with the mode off none is drawn; with it on, the frame sits around the link.
TEST_F(ServerSettingsPage, DocumentationLinkFramedOnlyInSelfLearningMode)
{
    ui::hote().contenu_courant = [] { return int64_t(2); };
    auto p = page();
    p->resize(640, 430);
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    const QColor rouge(0x8C, 0x07, 0x36);
    ui::label_lien* l = p->lien_2_comment_ca_fonctionne;
    const QRect c(l->mapTo(p.get(), QPoint(0, 0)), l->size());
    const auto cadre_rouge = [&] {
        const QImage img = p->grab().toImage();
        return img.pixelColor(c.left() - 2, c.center().y()) == rouge
               && img.pixelColor(c.right() + 2, c.center().y()) == rouge;
    };
    QTest::mouseClick(l, Qt::LeftButton);
    ASSERT_EQ(p->stade_formation(), 2);
    EXPECT_FALSE(cadre_rouge()) << "a frame was drawn with the self-learning mode off";

    ui::w_formation::instance().montrer();
    QTest::mouseClick(l, Qt::LeftButton);
    ASSERT_EQ(p->stade_formation(), 2);
    EXPECT_TRUE(cadre_rouge()) << "no frame in the self-learning mode";
}

TEST_F(ServerSettingsPage, SelfLearningHasTheTenStepsInOrder)
{
    auto p = page();
    const QList<QWidget*> c = p->controles_formation();
    ASSERT_EQ(c.size(), 11); // step 0 is the page's paragraph
    EXPECT_EQ(c[1], static_cast<QWidget*>(p->lien_1_a_quoi_ca_sert));
    EXPECT_EQ(c[4], static_cast<QWidget*>(p->popup_prochain_lancement));
    EXPECT_EQ(c[9], static_cast<QWidget*>(p->lien_programmer_un_client));
    EXPECT_EQ(c[10], static_cast<QWidget*>(p->bt_aide));
    EXPECT_TRUE(p->messages_formation()[0].startsWith("This tab allows to set the server function of Quorvane"));
    EXPECT_EQ(p->tableau_urls_savoir_plus()[7], "utiliser/serveur.html#dossier_server");
}

// Every link of the page, shown, reads as a link: navy, bold and underlined.
TEST_F(ServerSettingsPage, EveryLinkIsNavyBoldAndUnderlined)
{
    auto p = page();
    p->resize(640, 430);
    p->show();
    essais::liens_lisibles(*p, 7);
}

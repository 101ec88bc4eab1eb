// The server windows driven as the operator and the server drive them, offscreen.
#include "support_fenetres.h"
#include "quorvane/tests/support/clic.h"

#include "quorvane/ui/server/fenetres/w_serveur_erreur_simple.h"
#include "quorvane/ui/server/fenetres/w_serveur_ligne_commande.h"
#include "quorvane/ui/server/fenetres/w_serveur_previsu.h"
#include "quorvane/ui/server/fenetres/w_serveur_seul.h"
#include "quorvane/ui/widgets/etiquettes.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWheelEvent>
#include <QApplication>
#include <QTimer>

using namespace ui_serveur;
using test_ui_serveur::FenetresTest;

namespace {

class EchoWindow : public FenetresTest {
protected:
    void TearDown() override
    {
        w_serveur_ligne_commande::detruit();
        FenetresTest::TearDown();
    }
};

} // namespace

// ---- Simple error window --------------------------------------------------------------------------

TEST_F(FenetresTest, SimpleErrorTitleFollowsTheKindLetter)
{
    struct cas {
        const char* message;
        const char* titre;
    } const cas_[] = {
        {"DThe file failed", "Quorvane\nFile execution error"},
        {"LBad word", "Quorvane Server\nCommand line error"},
        {"SScan failed", "Quorvane Server\nFolder scan error"},
        {"dlower case", "Quorvane Server\nFolder scan error"},
        {"llower case", "Quorvane Server\nFolder scan error"},
        {"", "Quorvane Server\nFolder scan error"},
    };
    for (const cas& c : cas_) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(w_serveur_erreur_simple::titre_de(QString::fromUtf8(c.message)), QString::fromUtf8(c.titre));
    }
    w_serveur_erreur_simple& w = w_serveur_erreur_simple::instance();
    w.cacher();
    w.montrer(QStringLiteral("D"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.label_titre->text(), "Quorvane\nFile execution error");
    EXPECT_EQ(w.label_message_justifie_centre->text(), "");
    w.cacher();
}

TEST_F(FenetresTest, SimpleErrorPlacedOverTheWindowOnDisplayAndKeptOnScreen)
{
    const QRect ecran(0, 0, 1440, 900);
    // Centred over the window on display, truncated toward zero: (641 - 480) / 2 + 100.
    EXPECT_EQ(w_serveur_erreur_simple::position(QRect(100, 50, 641, 400), ecran, {480, 282}), QPoint(180, 109));
    // A window on display partly off screen does not take this one out of reach.
    EXPECT_EQ(w_serveur_erreur_simple::position(QRect(-301, -500, 481, 300), ecran, {480, 282}).x(), 0);
    EXPECT_EQ(w_serveur_erreur_simple::position(QRect(1300, 800, 300, 300), ecran, {480, 282}),
              QPoint(1440 - 480, 900 - 282));
}

TEST_F(FenetresTest, SimpleErrorKeepsEarlierMessagesWhileShownAndStaysInPlace)
{
    QWidget affichee;
    affichee.setGeometry(100, 100, 640, 430);
    affichee.show();
    ui::definit_fenetre_affichee(&affichee);
    w_serveur_erreur_simple& w = w_serveur_erreur_simple::instance();
    w.cacher();
    w.montrer(QStringLiteral("SFirst failure"));
    const QPoint place = w.pos();
    w.move(place + QPoint(7, 9));
    w.montrer(QStringLiteral("LSecond failure"));
    EXPECT_EQ(w.label_titre->text(), "Quorvane Server\nCommand line error");
    EXPECT_EQ(w.messages(), QStringList({"Second failure", "First failure"}));
    EXPECT_EQ(w.pos(), place + QPoint(7, 9));

    // "Close" (Return) hides it; the next message is placed anew and alone.
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(app.quitte, 0);
    w.montrer(QStringLiteral("SThird"));
    EXPECT_EQ(w.messages(), QStringList({"Third"}));
    EXPECT_EQ(w.pos(), place);
    // Escape does nothing.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    w.cacher();
}

// Messages of different origins stacked in the window: each is shown under its own title (the
// window's title is the newest's), none under another's.
TEST_F(FenetresTest, SimpleErrorStackedMessagesEachUnderTheirOwnTitle)
{
    w_serveur_erreur_simple& w = w_serveur_erreur_simple::instance();
    w.cacher();
    w.montrer(QStringLiteral("LBad word"));
    EXPECT_EQ(w.label_message_justifie_centre->text(), "Bad word");
    w.montrer(QStringLiteral("DThe file failed"));
    w.montrer(QStringLiteral("SThe scan failed"));
    EXPECT_EQ(w.label_titre->text(), "Quorvane Server\nFolder scan error");
    EXPECT_EQ(w.label_message_justifie_centre->text(),
              "Folder scan error\nThe scan failed\n\nFile execution error\nThe file failed\n\nCommand line error\nBad word");
    EXPECT_EQ(w.messages(), QStringList({"The scan failed", "The file failed", "Bad word"}));
    w.cacher();
}

TEST_F(FenetresTest, SimpleErrorStackedMessagesCanAllBeScrolledTo)
{
    // Eight long messages stacked while the window is shown: the oldest, at the bottom, is
    // brought into view with the mouse wheel over the messages.
    w_serveur_erreur_simple& w = w_serveur_erreur_simple::instance();
    w.cacher();
    const QString long_message = QStringLiteral("The file \"orders %1.txt\", found in the instructions folder, does "
                                                "not have a correct process number or has been truncated.");
    for (int i = 1; i <= 8; ++i)
        w.montrer(QStringLiteral("S") + long_message.arg(i));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ui::label_centre* l = w.label_message_justifie_centre;
    QWidget* vue = l->parentWidget();
    ASSERT_NE(vue, nullptr);
    const QFontMetrics fm(l->police());
    const int largeur = ui::label_centre::largeur_coupure(l->width(), l->marge, l->FontName, l->Bold);
    const int hauteur_texte =
        fm.boundingRect(QRect(0, 0, largeur, 100000), Qt::TextWordWrap, l->texte_affiche()).height();
    ASSERT_GT(hauteur_texte, vue->height()) << "the test needs more text than the window holds";
    // The whole text block lies within the label.
    EXPECT_GE(l->height(), hauteur_texte);
    const QPoint centre = vue->rect().center();
    for (int i = 0; i < 100 && l->mapTo(vue, QPoint(0, l->height())).y() > vue->height(); ++i) {
        QWheelEvent roue(centre, vue->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(vue, &roue);
    }
    // The end of the oldest message is now in view.
    EXPECT_LE(l->mapTo(vue, QPoint(0, l->height())).y(), vue->height());
    EXPECT_TRUE(l->texte_affiche().endsWith(long_message.arg(1)));
    w.cacher();
}

// However many messages come while the window is shown, none is dropped: each stays in the
// window, newest on top, and the text can be scrolled to its oldest.
TEST_F(FenetresTest, SimpleErrorKeepsEveryMessageItIsGiven)
{
    w_serveur_erreur_simple& w = w_serveur_erreur_simple::instance();
    w.cacher();
    QStringList attendus;
    for (int i = 1; i <= 12; ++i) {
        w.montrer(QStringLiteral("LReport %1").arg(i));
        attendus.prepend(QStringLiteral("Report %1").arg(i));
    }
    EXPECT_EQ(w.messages(), attendus);
    EXPECT_TRUE(w.label_message_justifie_centre->texte_affiche().endsWith(QStringLiteral("Report 1")));
    w.cacher();
}

// The messages are selected and copied from the keyboard whichever control has it (the
// window opens with "Close" focused): Ctrl+A takes every message, Ctrl+C copies them as shown.
TEST_F(FenetresTest, SimpleErrorMessagesAreSelectedAndCopiedFromTheKeyboard)
{
    w_serveur_erreur_simple& w = w_serveur_erreur_simple::instance();
    w.cacher();
    w.montrer(QStringLiteral("LFirst report"));
    w.montrer(QStringLiteral("SSecond report"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.bt_fermer->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(w.bt_fermer, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.bt_fermer, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "Folder scan error\nSecond report\n\nCommand line error\nFirst report");
    EXPECT_TRUE(w.isVisible()) << "a copy key closed the window";
    w.cacher();
}

TEST_F(FenetresTest, SimpleErrorCloseQuitsARelaunchShownForItsReport)
{
    app.definit_lancement_reel(serveur::lancement_relance_rapport);
    w_serveur_erreur_simple& w = w_serveur_erreur_simple::instance();
    w.montrer(QStringLiteral("LReport"));
    w.bt_fermer->click();
    EXPECT_EQ(app.quitte, 1);
    w.cacher();
}

TEST_F(FenetresTest, SimpleErrorShowMenuOpensTheServerFolders)
{
    w_serveur_erreur_simple& w = w_serveur_erreur_simple::instance();
    w.montrer(QStringLiteral("SScan failed"));
    reponses_menus << serveur::serveur_items_bt_afficher().value(1);
    QTest::mousePress(w.bt_afficher, Qt::LeftButton);
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0], serveur::serveur_items_bt_afficher());
    ASSERT_EQ(app.dossiers.size(), 1);
    EXPECT_TRUE(app.dossiers[0].endsWith("Results")) << app.dossiers[0].toStdString();
    w.cacher();
}

// ---- Command-line echo window ---------------------------------------------------------------------

TEST_F(EchoWindow, WithoutWordsTheExplanationTakesThePlaceOfTheList)
{
    w_serveur_ligne_commande& w = w_serveur_ligne_commande::instance();
    w.montre(QStringLiteral("\"/usr/bin/quorvane\""), {});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.ta_ligne_recue->toPlainText(), "\"/usr/bin/quorvane\"");
    EXPECT_FALSE(w.ta_ligne_decomposee->isVisible());
    EXPECT_TRUE(w.label_ligne_decomposee->text().startsWith("in which Quorvane found no parameter."));
    EXPECT_TRUE(w.timer_visualisation->isActive());
    EXPECT_TRUE(w.pb_jauge->isVisible());
    EXPECT_FALSE(w.bt_quitter->isVisible());
    EXPECT_EQ(w.cb_ne_plus_afficher->y(), 454); // below the window's edge
}

TEST_F(EchoWindow, CountdownClosesItAtTheEightiethTickAndTheLaunchGoesOn)
{
    w_serveur_ligne_commande& w = w_serveur_ligne_commande::instance();
    w.timer_visualisation->setInterval(3600 * 1000); // only the test's ticks count
    int restants = 80;
    QTimer tics;
    tics.setInterval(0);
    QObject::connect(&tics, &QTimer::timeout, &w, [&] {
        w.tick();
        if (--restants == 1) {
            EXPECT_EQ(w.pb_jauge->value(), 9875); // 98.75 % at the 79th tick, never 100
            EXPECT_TRUE(w.isVisible());
        }
    });
    tics.start();
    EXPECT_FALSE(w.montre_et_attend(QStringLiteral("\"q\" -o"), {QStringLiteral("-o")}));
    EXPECT_EQ(restants, 0);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.label_ligne_decomposee->text(), "and decomposed by Quorvane into 1 parameter: ");
    EXPECT_EQ(w.ta_ligne_decomposee->toPlainText(), "-o");
}

TEST_F(EchoWindow, ReturnStopsThenGoesOn)
{
    w_serveur_ligne_commande& w = w_serveur_ligne_commande::instance();
    w.montre(QStringLiteral("\"q\" -s U8 10"), {QStringLiteral("-s"), QStringLiteral("U8"), QStringLiteral("10")});
    EXPECT_EQ(w.label_ligne_decomposee->text(), "and decomposed by Quorvane into 3 parameters: ");
    w.tick();
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_FALSE(w.timer_visualisation->isActive());
    EXPECT_FALSE(w.pb_jauge->isVisible());
    EXPECT_EQ(w.bt_stop->text(), "Go on");
    EXPECT_EQ(w.bt_stop->geometry(), QRect(512, 398, 108, 20));
    EXPECT_TRUE(w.bt_quitter->isVisible());
    EXPECT_EQ(w.cb_ne_plus_afficher->y(), 398);
    // Later presses on the labels change nothing; the countdown never comes back.
    QTest::mouseClick(w.label_titre, Qt::LeftButton);
    w.tick();
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.quitte());
}

TEST_F(EchoWindow, AClickOnTheTitleStopsAndQuitEndsTheRun)
{
    w_serveur_ligne_commande& w = w_serveur_ligne_commande::instance();
    w.montre(QStringLiteral("\"q\""), {});
    QTest::mouseClick(w.label_sous_titre, Qt::LeftButton);
    EXPECT_EQ(w.bt_stop->text(), "Go on");
    w.bt_quitter->click();
    EXPECT_TRUE(w.quitte());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(app.stade_lancement(), 7);
}

TEST_F(EchoWindow, HelpStopsTheCountdownEvenWhenItsMenuIsDismissed)
{
    w_serveur_ligne_commande& w = w_serveur_ligne_commande::instance();
    w.montre(QStringLiteral("\"q\""), {});
    reponses_menus << QString();
    QTest::mousePress(w.bt_aide, Qt::LeftButton);
    EXPECT_EQ(menus, QList<QStringList>({{"Consult the documentation online"}}));
    EXPECT_EQ(w.bt_stop->text(), "Go on");
    EXPECT_TRUE(urls.isEmpty());
    reponses_menus << QStringLiteral("Consult the documentation online");
    QTest::mousePress(w.bt_aide, Qt::LeftButton);
    ASSERT_EQ(urls.size(), 1);
    EXPECT_TRUE(urls[0].contains("utiliser/serveur.html?lg=en")) << urls[0].toStdString();
}

TEST_F(EchoWindow, DoNotShowAgainWritesTheSettingsAtEachChange)
{
    serveur::serveur_afficher_ligne_commande = 1;
    w_serveur_ligne_commande& w = w_serveur_ligne_commande::instance();
    w.montre(QStringLiteral("\"q\""), {});
    w.stop_timer();
    w.cb_ne_plus_afficher->click();
    EXPECT_EQ(serveur::serveur_afficher_ligne_commande.load(), 0);
    EXPECT_EQ(champ(32), 0);
    w.cb_ne_plus_afficher->click();
    EXPECT_EQ(champ(32), 1);
    EXPECT_FALSE(w.label_non_enregistre->isVisible());
}

TEST_F(EchoWindow, AFailedSaveIsToldInTheWindow)
{
    w_serveur_ligne_commande& w = w_serveur_ligne_commande::instance();
    w.montre(QStringLiteral("\"q\""), {});
    w.stop_timer();
    // The settings folder is a file: nothing can be written there.
    QDir(reglages()).removeRecursively();
    ecrit(reglages(), "x");
    w.cb_ne_plus_afficher->click();
    EXPECT_EQ(serveur::serveur_afficher_ligne_commande.load(), 0);
    EXPECT_TRUE(w.label_non_enregistre->isVisible());
}

// ---- Launch-mode preview window ---------------------------------------------------------------------

TEST_F(FenetresTest, PreviewLeftAloneStartsServerOnlyWithoutSaving)
{
    app.definit_lancement_selon_preferences_operateur(3);
    w_serveur_previsu w(false);
    EXPECT_TRUE(w.label_message->text().startsWith("Due to a setting made in a previous session"));
    w.montre();
    for (int i = 1; i < 80; ++i)
        w.tick();
    EXPECT_EQ(w.pb_jauge->value(), 9875);
    EXPECT_TRUE(w.isVisible());
    w.tick();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(app.lancement_reel(), 2);
    EXPECT_EQ(app.lancement_selon_preferences_operateur(), 3);
    EXPECT_FALSE(existe(reglages() + "/Quorvane_6_0_server.prefs"));
}

TEST_F(FenetresTest, PreviewChoicesAppliedOnOkOrAtTheEnd)
{
    struct cas {
        int lancer, memoriser;
        int64_t reel, sauve;
    } const cas_[] = {{0, 0, 5, 5}, {0, 1, 5, 3}, {1, 0, 2, 2}, {1, 1, 2, 3}};
    for (const cas& c : cas_) {
        for (const bool par_ok : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.lancer << c.memoriser << par_ok);
            app.definit_lancement_selon_preferences_operateur(3);
            w_serveur_previsu w(true);
            EXPECT_TRUE(w.label_message->text().startsWith("Due to the parameter \"-w\""));
            w.montre();
            w.radio_lancer[c.lancer]->click();
            w.radio_memoriser[c.memoriser]->click();
            if (par_ok) {
                QTest::keyClick(&w, Qt::Key_Return);
                EXPECT_EQ(w.bt_quitter->text(), "OK");
                EXPECT_EQ(w.bt_quitter->geometry(), QRect(537, 398, 83, 20));
                EXPECT_FALSE(w.pb_jauge->isVisible());
                EXPECT_TRUE(w.isVisible());
                w.bt_quitter->click();
            } else {
                for (int i = 0; i < 80; ++i)
                    w.tick();
            }
            EXPECT_TRUE(w.fermee());
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(app.lancement_reel(), c.reel);
            EXPECT_EQ(app.lancement_selon_preferences_operateur(), c.sauve);
        }
    }
}

TEST_F(FenetresTest, PreviewHelpMenuGoesToTheSettingsPageOrTheDocumentation)
{
    w_serveur_previsu w(false);
    w.montre();
    reponses_menus << QStringLiteral("Consult the documentation online");
    QTest::mousePress(w.bt_aide, Qt::LeftButton);
    EXPECT_EQ(urls.size(), 1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.bt_quitter->text(), "OK");
    reponses_menus << previsu_lancement::items_aide()[0];
    QTest::mousePress(w.bt_aide, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(app.lancement_reel(), 5);
    EXPECT_EQ(w.choix().ecran_initial(), 6);
}

// ---- Server-only window -------------------------------------------------------------------------------

TEST_F(FenetresTest, ServerOnlyStartsHiddenAndComesBackOnALaterLaunch)
{
    w_serveur_seul::cree_cachee(true);
    w_serveur_seul& w = w_serveur_seul::instance();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.minimisee);
    EXPECT_EQ(ui::fenetre_affichee(), nullptr);
    EXPECT_TRUE(w.label_message->text().startsWith("Due to the parameter \"-o\""));

    w.montre_par_lancement();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.minimisee);
    EXPECT_EQ(ui::fenetre_affichee(), &w);
    // Return is "Continue running single server": off screen, no window on display.
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.minimisee);
    EXPECT_EQ(ui::fenetre_affichee(), nullptr);
    w.montre_par_lancement();
    EXPECT_TRUE(w.isVisible());

    // The window system's close command does nothing; the application's quit closes it.
    EXPECT_FALSE(test_ui_serveur::ferme_par_le_systeme(&w));
    EXPECT_TRUE(w.isVisible());

    // Minimising takes it off screen too.
    w.setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(!w.isVisible());
    EXPECT_TRUE(w.minimisee);
    EXPECT_EQ(ui::fenetre_affichee(), nullptr);
    w_serveur_seul::detruit();
}

TEST_F(FenetresTest, ServerOnlyLinksAndButtons)
{
    w_serveur_seul::cree_cachee(false);
    w_serveur_seul& w = w_serveur_seul::instance();
    w.montre_par_lancement();
    EXPECT_TRUE(w.label_message->text().startsWith("Due to a setting made in a previous session"));
    app.definit_lancement_reel(serveur::lancement_serveur_seul);
    serveur::serveur_rapport_type = 0;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(essais::clique(w.lien_w_erreur));
    QTRY_COMPARE(app.listes, QList<int64_t>({1})); // permanent, whatever the report type
    ASSERT_TRUE(essais::clique(w.lien_documentation));
    ASSERT_EQ(urls.size(), 1);
    EXPECT_TRUE(urls[0].contains("utiliser/serveur.html")) << urls[0].toStdString();
    int toutes = 0;
    w_serveur_seul::vers_toutes_fonctions = [&] { ++toutes; };
    w.bt_obtenir_toutes_fonctions->click();
    EXPECT_EQ(toutes, 1);
    w_serveur_seul::vers_toutes_fonctions = {};
    w.bt_arreter->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(app.quitte, 1);
    w_serveur_seul::detruit();
    EXPECT_FALSE(w_serveur_seul::existe());
}

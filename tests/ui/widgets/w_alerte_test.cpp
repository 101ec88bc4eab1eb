#include "aide_ui.h"
#include "quorvane/tests/support/dialogue.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/platform/texte.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/texte_long.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

using ui::dispose_rangee;
using ui::w_alerte;

namespace {

int largeur_texte(const QString& t, bool gras = true)
{
    return bibliotheque::string_width(t, QString::fromLatin1(bibliotheque::famille_controles), 13, gras, false);
}

int largeur_bouton(const QString& t) { return std::max(80, 33 + largeur_texte(t)); }

using namespace essais::dialogue;

ui::script_modal::action touche(Qt::Key k)
{
    return [k](ui::w_secondaire& f) { QTest::keyClick(&f, k); };
}

} // namespace

// Rows from the dialog's layout rules: needed width, window growth, right-to-left placement.
TEST(DialogLayout, RowVectors)
{
    struct ligne {
        const char* cas;
        std::vector<int> largeurs;
        std::vector<bool> cases;
        double facteur;
        int W, H, label;
        std::vector<int> lefts;
    } lignes[] = {
        {"one OK button", {80}, {false}, 1.0, 480, 282, 232, {384}},
        {"three 200-pixel buttons", {200, 200, 200}, {false, false, false}, 1.0, 664, 391, 320, {448, 232, 16}},
        {"factor 2 with two small buttons", {80, 80}, {false, false}, 2.0, 960, 564, 464, {864, 768}},
        {"check box keeps its left", {80, 80, 250}, {false, false, true}, 1.0, 480, 282, 232, {384, 288, 12}},
        {"check box counted in the width", {80, 80, 300}, {false, false, true}, 1.0, 524, 308, 253, {428, 332, 12}},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(l.cas);
        const auto d = dispose_rangee(l.largeurs, l.cases, l.facteur);
        EXPECT_EQ(d.largeur, l.W);
        EXPECT_EQ(d.hauteur, l.H);
        EXPECT_EQ(d.hauteur_label_centre, l.label);
        EXPECT_EQ(d.lefts, l.lefts);
    }
    EXPECT_DOUBLE_EQ(dispose_rangee({200, 200, 200}, {}, 1.0).facteur, 664.0 / 480.0);
}

class Dialog : public fixture_ui {};

TEST_F(Dialog, MessageWithOneButtonKeepsTheDesignSize)
{
    ui::script_modal script;
    w_alerte& w = w_alerte::instance();
    int64_t compte_pendant = -1;
    script.ajoute([&](ui::w_secondaire& f) {
        compte_pendant = ui::affichee();
        EXPECT_EQ(f.size(), QSize(480, 282));
        EXPECT_EQ(w.bt_un()->geometry(), QRect(384, 244, 80, 22));
        EXPECT_EQ(w.label_message_justifie_centre()->text(), QStringLiteral("Hello"));
        EXPECT_TRUE(w.cb_ne_plus()->isHidden());
        QTest::mouseClick(w.bt_un(), Qt::LeftButton);
    });
    w.message(QStringLiteral("Hello"));
    EXPECT_EQ(w.retour_operateur(), 1);
    EXPECT_EQ(compte_pendant, 1);
    EXPECT_EQ(ui::affichee(), 0);
    EXPECT_EQ(script.nb_echecs(), 0);
}

// Return and the keypad's Enter press the default button (the first) of every display, the first
// one and those that follow it on the one dialog alike, wherever the keyboard is in the dialog
// (a display may start with no control holding it); Escape ends a display with no answer. The
// keys come to the dialog's window as the window system brings them.
TEST_F(Dialog, ReturnAndEnterPressTheDefaultButtonOfEveryDisplayEscapeAnswersNothing)
{
    w_alerte& w = w_alerte::instance();
    struct touche_clavier {
        const char* nom;
        Qt::Key cle;
        Qt::KeyboardModifiers modificateurs;
    } const touches[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier},
        {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier},
    };
    const auto au_clavier = [](const touche_clavier& t) -> ui::script_modal::action {
        return [t](ui::w_secondaire& f) {
            if (QTest::qWaitForWindowActive(&f))
                QTest::keyClick(f.windowHandle(), t.cle, t.modificateurs);
        };
    };
    for (const touche_clavier& t : touches) {
        SCOPED_TRACE(t.nom);
        ui::script_modal s(5000);
        // A queue of questions, each with its outcome, as restore questions come one after another.
        for (int i = 0; i < 6; ++i)
            s.ajoute(au_clavier(t));
        for (int question = 1; question <= 3; ++question) {
            SCOPED_TRACE(question);
            EXPECT_TRUE(w.proposition_ok_annuler(QStringLiteral("Restore the state?"))) << "Cancel, not OK";
            w.message(QStringLiteral("Restored!"));
            EXPECT_EQ(w.retour_operateur(), 1);
        }
        s.ajoute(au_clavier(t));
        EXPECT_EQ(w.proposition_multi_boutons(QStringLiteral("Saving the state of the software"), QStringLiteral("Save"),
                                              QStringLiteral("Unchange"), QStringLiteral("Destroy")),
                  ui::bouton_alerte::premier);
        // In the one-line input the key presses OK: the text typed is taken.
        s.ajoute([&](ui::w_secondaire&) {
            QTest::mouseClick(w.tf_texte(), Qt::LeftButton);
            QTest::keyClicks(w.tf_texte(), QStringLiteral(" typed"));
            QTest::keyClick(w.tf_texte()->window()->windowHandle(), t.cle, t.modificateurs);
        });
        QString texte = QStringLiteral("kept");
        EXPECT_TRUE(w.saisie_texte_monoligne(QStringLiteral("Name?"), texte));
        EXPECT_EQ(texte, QStringLiteral("kept typed"));
        // A form without a default button: the key ends it with no answer.
        s.ajoute(au_clavier(t));
        EXPECT_FALSE(w.proposition_menu(QStringLiteral("Pick"), QStringLiteral("Menu"), {QStringLiteral("a")}));
        EXPECT_EQ(w.retour_operateur(), -1);
        EXPECT_EQ(s.nb_echecs(), 0);
    }
    ui::script_modal s(5000);
    s.ajoute(touche(Qt::Key_Escape));
    EXPECT_FALSE(w.proposition_ok_annuler(QStringLiteral("Sure?"), true));
    EXPECT_EQ(w.retour_operateur(), -1);
    s.ajoute([&](ui::w_secondaire&) {
        QTest::mouseClick(w.tf_texte(), Qt::LeftButton);
        QTest::keyClick(w.tf_texte(), Qt::Key_Escape);
    });
    QString t = QStringLiteral("kept");
    EXPECT_FALSE(w.saisie_texte_monoligne(QStringLiteral("Name?"), t));
    EXPECT_EQ(t, QStringLiteral("kept"));
    EXPECT_EQ(s.nb_echecs(), 0);
}

TEST_F(Dialog, ThreeButtonsGrowTheWindowForOneDisplayOnly)
{
    w_alerte& w = w_alerte::instance();
    const QString b1 = QStringLiteral("A first rather long caption for the test");
    const QString b2 = QStringLiteral("Second long caption of the same test row");
    const QString b3 = QStringLiteral("Third long caption that also needs room");
    const auto d = dispose_rangee({largeur_bouton(b1), largeur_bouton(b2), largeur_bouton(b3)}, {}, 1.0);
    ASSERT_GT(d.largeur, 480);
    ui::script_modal script;
    script.ajoute([&](ui::w_secondaire& f) {
        EXPECT_EQ(f.size(), QSize(d.largeur, d.hauteur));
        EXPECT_EQ(w.label_message_justifie_centre()->height(), d.hauteur_label_centre);
        EXPECT_EQ(w.bt_un()->x(), d.lefts[0]);
        EXPECT_EQ(w.bt_deux()->x(), d.lefts[1]);
        EXPECT_EQ(w.bt_trois()->x(), d.lefts[2]);
        // The row keeps its distance to the bottom edge.
        EXPECT_EQ(w.bt_un()->y() + w.bt_un()->height(), d.hauteur - 16);
        QTest::mouseClick(w.bt_deux(), Qt::LeftButton);
    });
    script.ajoute(clique([](w_alerte& a) { return a.bt_un(); }));
    EXPECT_EQ(w.proposition_multi_boutons(QStringLiteral("Choose"), b1, b2, b3), ui::bouton_alerte::deuxieme);
    EXPECT_DOUBLE_EQ(w.facteur_taille_fenetre, 1.0);
    w.message(QStringLiteral("back to the design size"));
    EXPECT_EQ(w.size(), QSize(480, 282));
}

// A question declared by meaning answers the meaning of the button pressed, in whatever order its
// captions stand; Return gives the first (default) button's, Escape the question's own.
TEST_F(Dialog, QuestionsAnswerTheMeaningWhateverTheOrderOfTheirCaptions)
{
    enum class sortie { detruire, laisser, enregistrer, rien };
    using rangee = bibliotheque::bouton_question<sortie>;
    const rangee detruire{sortie::detruire, QStringLiteral("Destroy")}, laisser{sortie::laisser, QStringLiteral("Unchange")},
        enregistrer{sortie::enregistrer, QStringLiteral("Save")};
    const auto bouton_de = [](w_alerte& a, const QString& libelle) -> QPushButton* {
        for (QPushButton* b : {a.bt_un(), a.bt_deux(), a.bt_trois()})
            if (b->isVisible() && b->text() == libelle)
                return b;
        return nullptr;
    };
    const struct {
        const char* nom;
        std::vector<rangee> ordre;
        std::function<void(w_alerte&)> geste;
        sortie attendu;
    } lignes[] = {
        {"save, save last", {detruire, laisser, enregistrer},
         [&](w_alerte& a) { QTest::mouseClick(bouton_de(a, "Save"), Qt::LeftButton); }, sortie::enregistrer},
        {"save, save first", {enregistrer, detruire, laisser},
         [&](w_alerte& a) { QTest::mouseClick(bouton_de(a, "Save"), Qt::LeftButton); }, sortie::enregistrer},
        {"unchange, save second", {detruire, enregistrer, laisser},
         [&](w_alerte& a) { QTest::mouseClick(bouton_de(a, "Unchange"), Qt::LeftButton); }, sortie::laisser},
        {"return presses the first", {laisser, enregistrer, detruire},
         [](w_alerte& a) { QTest::keyClick(&a, Qt::Key_Return); }, sortie::laisser},
        {"escape is the question's own", {enregistrer, laisser, detruire},
         [](w_alerte& a) { QTest::keyClick(&a, Qt::Key_Escape); }, sortie::rien},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(l.nom);
        ui::script_modal script;
        script.ajoute([&](ui::w_secondaire& f) { l.geste(static_cast<w_alerte&>(f)); });
        const bibliotheque::question_boutons<sortie> q{.boutons = l.ordre, .sans_choix = sortie::rien};
        EXPECT_EQ(ui::dialogue().proposition_multi_boutons(QStringLiteral("Saving the state of the software"), q),
                  l.attendu);
        EXPECT_EQ(script.nb_echecs(), 0);
    }
}

// The question that answers with the button pressed tells the buttons apart whatever their
// captions (two alike here), the real dialog and the scripted one alike; the keyboard is none.
TEST_F(Dialog, ButtonsAnswerWithTheButtonPressedNotItsCaption)
{
    w_alerte& w = w_alerte::instance();
    const QString meme = QStringLiteral("Same");
    const struct {
        std::function<QWidget*(w_alerte&)> clic;
        ui::bouton_alerte attendu;
    } lignes[] = {
        {[](w_alerte& a) { return a.bt_un(); }, ui::bouton_alerte::premier},
        {[](w_alerte& a) { return a.bt_deux(); }, ui::bouton_alerte::deuxieme},
        {[](w_alerte& a) { return a.bt_trois(); }, ui::bouton_alerte::troisieme},
        {[](w_alerte&) { return nullptr; }, ui::bouton_alerte::aucun},
    };
    for (const auto& l : lignes) {
        ui::script_modal script;
        script.ajoute(clique(l.clic));
        EXPECT_EQ(w.proposition_multi_boutons(QStringLiteral("m"), meme, meme, QStringLiteral("Other")), l.attendu);
    }
    ui::alerte_factice f;
    // Scripted as the dialog counts its controls: the second added is the third button here.
    f.a_venir = {{.code = 2}, {.code = ui::alerte_factice::clavier}, {.code = 2}};
    // The forms by place, as the double answers them.
    EXPECT_EQ(f.proposition_multi_boutons(QStringLiteral("m"), QStringLiteral("One"), {}, QStringLiteral("Other"), {}),
              ui::bouton_alerte::troisieme);
    EXPECT_EQ(f.proposition_multi_boutons(QStringLiteral("m"), QStringLiteral("One"), QStringLiteral("Two"), {}, {}),
              ui::bouton_alerte::aucun);
    EXPECT_EQ(f.proposition_multi_boutons(QStringLiteral("m"), QStringLiteral("One"), QStringLiteral("Two"), {}, {}),
              ui::bouton_alerte::deuxieme);
    ASSERT_EQ(f.questions.size(), 3);
    EXPECT_EQ(f.questions[0].forme, u"proposition_multi_boutons");
    EXPECT_EQ(f.questions[0].choix, (QStringList{"One", "Other"}));
}

// The long, titled, link and menu questions that answer with the control clicked tell it apart
// from another of the same caption; the keyboard is none.
TEST_F(Dialog, ValueFormsAnswerWithTheControlNotItsCaption)
{
    w_alerte& w = w_alerte::instance();
    const QString meme = QStringLiteral("Same");
    const QStringList rangs = {meme, meme, meme};
    using ui::bouton_alerte;
    using ui::controle_alerte;
    const auto bt_un = [](w_alerte& a) -> QWidget* { return a.bt_un(); };
    const auto bt_deux = [](w_alerte& a) -> QWidget* { return a.bt_deux(); };
    const auto bt_trois = [](w_alerte& a) -> QWidget* { return a.bt_trois(); };
    const auto lien = [](w_alerte& a) -> QWidget* { return a.lien_un(); };
    const auto clavier = [](w_alerte&) -> QWidget* { return nullptr; };
    const struct {
        const char* cas;
        std::function<ui::choix_alerte()> appel;
        ui::script_modal::action action;
        ui::choix_alerte attendu;
    } lignes[] = {
        {"third of multi_boutons_long",
         [&] { return ui::choix_alerte{controle_alerte::bouton, qsizetype(w.proposition_multi_boutons_long("m", meme, meme, meme))}; },
         clique(bt_trois), {controle_alerte::bouton, qsizetype(bouton_alerte::troisieme)}},
        {"second of multi_boutons_titre",
         [&] { return ui::choix_alerte{controle_alerte::bouton, qsizetype(w.proposition_multi_boutons_titre("T", "m", meme, meme, meme))}; },
         clique(bt_deux), {controle_alerte::bouton, qsizetype(bouton_alerte::deuxieme)}},
        {"keyboard on multi_boutons_titre",
         [&] { return ui::choix_alerte{controle_alerte::bouton, qsizetype(w.proposition_multi_boutons_titre("T", "m", meme, meme))}; },
         clique(clavier), {controle_alerte::bouton, qsizetype(bouton_alerte::aucun)}},
        {"button of bouton_lien", [&] { return ui::choix_alerte{w.proposition_bouton_lien("m", meme, meme)}; },
         clique(bt_un), {controle_alerte::bouton}},
        {"link of bouton_lien", [&] { return ui::choix_alerte{w.proposition_bouton_lien("m", meme, meme)}; },
         clique(lien), {controle_alerte::lien}},
        {"keyboard on bouton_lien", [&] { return ui::choix_alerte{w.proposition_bouton_lien("m", meme, meme)}; },
         clique(clavier), {controle_alerte::aucun}},
        {"link of long_bouton_lien",
         [&] { return ui::choix_alerte{w.proposition_long_bouton_lien("m", meme, meme)}; }, clique(lien),
         {controle_alerte::lien}},
        {"button of long_bouton_lien",
         [&] { return ui::choix_alerte{w.proposition_long_bouton_lien("m", meme, meme)}; }, clique(bt_un),
         {controle_alerte::bouton}},
        {"row of menu_lien", [&] { return w.proposition_menu_lien("m", meme, rangs, meme); },
         [&](ui::w_secondaire&) { choisit_rang(w, 1); }, {controle_alerte::ligne, 1}},
        {"link of menu_lien", [&] { return w.proposition_menu_lien("m", meme, rangs, meme); }, clique(lien),
         {controle_alerte::lien}},
        {"keyboard on menu_lien", [&] { return w.proposition_menu_lien("m", meme, rangs, meme); },
         clique(clavier), {controle_alerte::aucun}},
        {"row of menu_bouton", [&] { return w.proposition_menu_bouton("m", meme, rangs, meme); },
         [&](ui::w_secondaire&) { choisit_rang(w, 2); }, {controle_alerte::ligne, 2}},
        {"button of menu_bouton", [&] { return w.proposition_menu_bouton("m", meme, rangs, meme); },
         clique(bt_deux), {controle_alerte::bouton}},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(l.cas);
        ui::script_modal s;
        s.ajoute(l.action);
        const ui::choix_alerte r = l.appel();
        EXPECT_EQ(r.controle, l.attendu.controle);
        EXPECT_EQ(r.ligne, l.attendu.ligne);
        EXPECT_EQ(s.nb_echecs(), 0);
    }
    // The scripted answerer answers by the control chosen, counted as the dialog counts them,
    // and a menu row by its index.
    ui::alerte_factice f;
    f.a_venir = {{.code = 2}, {.code = 1, .ligne = 1}, {.code = 1}, {.code = 2}, {.code = ui::alerte_factice::clavier},
                 {.code = 1, .ligne = 2}, {.code = 3}};
    ui::alerte& a = f;
    EXPECT_EQ(a.proposition_bouton_lien("m", "Cancel", "Go"), controle_alerte::lien);
    const ui::choix_alerte rang = a.proposition_menu_lien("m", "Obtain", {"a", "b"}, "Folder");
    EXPECT_EQ(rang.controle, controle_alerte::ligne);
    EXPECT_EQ(rang.ligne, 1);
    EXPECT_EQ(a.proposition_menu_bouton("m", "Install", {"a"}, "Cancel").controle, controle_alerte::bouton);
    EXPECT_EQ(f.proposition_multi_boutons_titre("T", "m", "OK", "Other", {}, {}), bouton_alerte::deuxieme);
    EXPECT_EQ(f.proposition_multi_boutons_long("m", "OK", "Other", {}, {}), bouton_alerte::aucun);
    // A row beyond the menu and a control beyond the question are no choice.
    EXPECT_EQ(a.proposition_menu_lien("m", "Obtain", {"a", "b"}, "Folder"), ui::choix_alerte{});
    EXPECT_EQ(a.proposition_bouton_lien("m", "Cancel", "Go"), controle_alerte::aucun);
    ASSERT_EQ(f.questions.size(), 7);
    EXPECT_EQ(f.questions[0].forme, u"proposition_bouton_lien");
    EXPECT_EQ(f.questions[1].forme, u"proposition_menu_lien");
    EXPECT_EQ(f.questions[3].forme, u"proposition_multi_boutons_titre");
}

TEST_F(Dialog, FactorTwoDoublesTheNextDisplay)
{
    w_alerte& w = w_alerte::instance();
    ui::script_modal script;
    script.ajoute([&](ui::w_secondaire& f) {
        EXPECT_EQ(f.size(), QSize(960, 564));
        EXPECT_EQ(w.label_message_justifie_centre()->height(), 464);
        QTest::mouseClick(w.bt_un(), Qt::LeftButton);
    });
    w.facteur_taille_fenetre = 2.0;
    EXPECT_TRUE(w.proposition_ok_annuler(QStringLiteral("Big")));
    EXPECT_DOUBLE_EQ(w.facteur_taille_fenetre, 1.0);
}

TEST_F(Dialog, ResultCodesFollowTheOrderOfAddition)
{
    w_alerte& w = w_alerte::instance();
    ui::script_modal script;
    // The third button stands second when the second caption is empty.
    script.ajoute([&](ui::w_secondaire&) {
        EXPECT_LT(w.bt_trois()->x(), w.bt_un()->x());
        EXPECT_TRUE(w.bt_deux()->isHidden());
        QTest::mouseClick(w.bt_trois(), Qt::LeftButton);
    });
    EXPECT_EQ(w.proposition_multi_boutons(QStringLiteral("m"), QStringLiteral("One"), {}, QStringLiteral("Three")),
              ui::bouton_alerte::troisieme);
    EXPECT_EQ(w.retour_operateur(), 2);

    using ui::bouton_alerte;
    using ui::controle_alerte;
    // The answer of the forms of buttons read as the control of that button.
    const auto en_controle = [](bouton_alerte b) {
        return b == bouton_alerte::premier ? controle_alerte::bouton
             : b == bouton_alerte::deuxieme ? controle_alerte::deuxieme_bouton
                                            : controle_alerte::aucun;
    };
    struct cas {
        const char* nom;
        std::function<controle_alerte()> appel;
        std::function<QWidget*(w_alerte&)> clic;
        controle_alerte attendu;
    } lignes[] = {
        {"button of bouton_lien", [&] { return w.proposition_bouton_lien("m", "OK", "Open it"); },
         [](w_alerte& a) -> QWidget* { return a.bt_un(); }, controle_alerte::bouton},
        {"link of bouton_lien", [&] { return w.proposition_bouton_lien("m", "OK", "Open it"); },
         [](w_alerte& a) -> QWidget* { return a.lien_un(); }, controle_alerte::lien},
        {"keyboard on bouton_lien", [&] { return w.proposition_bouton_lien("m", "OK", "Open it"); },
         [](w_alerte&) -> QWidget* { return nullptr; }, controle_alerte::aucun},
        {"link of 2boutons_lien", [&] { return w.proposition_2boutons_lien("m", "A", "B", "L"); },
         [](w_alerte& a) -> QWidget* { return a.lien_un(); }, controle_alerte::lien},
        {"second button of 2boutons_lien", [&] { return w.proposition_2boutons_lien("m", "A", "B", "L"); },
         [](w_alerte& a) -> QWidget* { return a.bt_deux(); }, controle_alerte::deuxieme_bouton},
        {"second link of bouton_2liens", [&] { return w.proposition_bouton_2liens("m", "A", "L1", "L2"); },
         [](w_alerte& a) -> QWidget* { return a.lien_deux(); }, controle_alerte::deuxieme_lien},
        {"button of long_bouton_lien", [&] { return w.proposition_long_bouton_lien("m", "OK", "L"); },
         [](w_alerte& a) -> QWidget* { return a.bt_un(); }, controle_alerte::bouton},
        {"second of multi_boutons_long",
         [&] { return en_controle(w.proposition_multi_boutons_long("m", "OK", "Transfer")); },
         [](w_alerte& a) -> QWidget* { return a.bt_deux(); }, controle_alerte::deuxieme_bouton},
        {"first of multi_boutons_titre", [&] { return en_controle(w.proposition_multi_boutons_titre("T", "m", "OK")); },
         [](w_alerte& a) -> QWidget* { return a.bt_un(); }, controle_alerte::bouton},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(l.nom);
        ui::script_modal s;
        s.ajoute(clique(l.clic));
        EXPECT_EQ(l.appel(), l.attendu);
        EXPECT_EQ(s.nb_echecs(), 0);
    }
}

TEST_F(Dialog, YesNoPutsTheDefaultAnswerRightmost)
{
    w_alerte& w = w_alerte::instance();
    for (bool defaut : {true, false}) {
        ui::script_modal s;
        s.ajoute([&](ui::w_secondaire&) {
            EXPECT_EQ(w.bt_un()->text(), defaut ? QStringLiteral("Yes") : QStringLiteral("No"));
            QTest::mouseClick(w.bt_un(), Qt::LeftButton);
        });
        EXPECT_EQ(w.proposition_oui_non(QStringLiteral("?"), defaut), defaut);
        // The other button answers the other way; the keyboard is "No".
        s.ajoute(clique([](w_alerte& a) { return a.bt_deux(); }));
        EXPECT_EQ(w.proposition_oui_non(QStringLiteral("?"), defaut), !defaut);
        s.ajoute(clique([](w_alerte&) -> QWidget* { return nullptr; }));
        EXPECT_FALSE(w.proposition_oui_non(QStringLiteral("?"), defaut));
        EXPECT_EQ(s.nb_echecs(), 0);
    }
}

TEST_F(Dialog, RememberedKeySkipsTheDisplayAndBeeps)
{
    w_alerte& w = w_alerte::instance();
    ui::script_modal s;
    // Ticking the box, then Cancel, still remembers the key.
    s.ajoute([&](ui::w_secondaire&) {
        EXPECT_FALSE(w.cb_ne_plus()->isHidden());
        EXPECT_EQ(w.cb_ne_plus()->x(), 12);
        EXPECT_EQ(w.cb_ne_plus()->width(), largeur_texte(w.cb_ne_plus()->text(), false) + 30);
        EXPECT_FALSE(w.cb_ne_plus()->isChecked());
        QTest::mouseClick(w.cb_ne_plus(), Qt::LeftButton);
        QTest::mouseClick(w.bt_deux(), Qt::LeftButton);
    });
    EXPECT_FALSE(w.proposition_ok_annuler(QStringLiteral("Again?"), true, QStringLiteral("k1"), 2));
    EXPECT_EQ(w_alerte::clefs_consigne(), QStringList{QStringLiteral("k1")});
    EXPECT_EQ(s.nb_affichages(), 1);

    // Skipped: the default answer, two beeps, no display, no count.
    EXPECT_TRUE(w.proposition_ok_annuler(QStringLiteral("Again?"), true, QStringLiteral("K1"), 2));
    EXPECT_EQ(bips, 2);
    EXPECT_EQ(s.nb_affichages(), 1);
    w.message(QStringLiteral("m"), QStringLiteral("k1"), 0);
    EXPECT_EQ(bips, 2);
    EXPECT_EQ(w.proposition_multi_boutons(QStringLiteral("m"), QStringLiteral("A"), {}, {}, QStringLiteral("k1")),
              ui::bouton_alerte::aucun);
    EXPECT_FALSE(w.proposition_menu(QStringLiteral("m"), QStringLiteral("Menu"), {QStringLiteral("a")},
                                    QStringLiteral("k1")));
    w.message_long(QStringLiteral("m"), QStringLiteral("k1"), 3);
    EXPECT_EQ(bips, 5);
    EXPECT_EQ(s.nb_affichages(), 1);

    // With the self-learning window visible it shows, ticked; unticking forgets the key.
    ui::voisinage().formation_visible = [] { return true; };
    s.ajoute([&](ui::w_secondaire&) {
        EXPECT_TRUE(w.cb_ne_plus()->isChecked());
        QTest::mouseClick(w.cb_ne_plus(), Qt::LeftButton);
        QTest::mouseClick(w.bt_un(), Qt::LeftButton);
    });
    w.message(QStringLiteral("m"), QStringLiteral("k1"), 0);
    EXPECT_TRUE(w_alerte::clefs_consigne().isEmpty());

    // Two keys in the order ticked; an empty key never shows the box.
    ui::voisinage().formation_visible = {};
    for (const char* k : {"b", "a"}) {
        s.ajoute([&](ui::w_secondaire&) {
            QTest::mouseClick(w.cb_ne_plus(), Qt::LeftButton);
            QTest::mouseClick(w.bt_un(), Qt::LeftButton);
        });
        w.message(QStringLiteral("m"), QString::fromLatin1(k));
    }
    EXPECT_EQ(w_alerte::clefs_consigne(), QStringList({"b", "a"}));
    s.ajoute([&](ui::w_secondaire&) {
        EXPECT_TRUE(w.cb_ne_plus()->isHidden());
        QTest::mouseClick(w.bt_un(), Qt::LeftButton);
    });
    w.message(QStringLiteral("m"));
    EXPECT_EQ(s.nb_echecs(), 0);
}

TEST_F(Dialog, LongAndTitledFormsPutTheirGeometryBack)
{
    w_alerte& w = w_alerte::instance();
    const QRect zone = w.ta_texte()->geometry();
    const QRect label = w.label_message_justifie_centre()->geometry();
    ui::script_modal s;
    s.ajoute([&](ui::w_secondaire&) {
        EXPECT_EQ(w.ta_texte()->geometry(), QRect(96, 12, 373, 222));
        EXPECT_TRUE(w.label_message_justifie_centre()->isHidden());
        EXPECT_EQ(w.ta_texte()->toPlainText(), QStringLiteral("long"));
        QTest::mouseClick(w.bt_un(), Qt::LeftButton);
    });
    w.message_long(QStringLiteral("long"));
    EXPECT_EQ(w.ta_texte()->geometry(), zone);

    s.ajoute([&](ui::w_secondaire&) {
        EXPECT_EQ(w.label_titre()->geometry().top(), 41);
        EXPECT_EQ(w.label_titre()->height(), 21);
        EXPECT_EQ(w.label_message_justifie_centre()->geometry(), QRect(96, 84, 381, 150));
        QTest::mouseClick(w.bt_un(), Qt::LeftButton);
    });
    w.proposition_multi_boutons_titre(QStringLiteral("Title"), QStringLiteral("m"), QStringLiteral("OK"));
    s.ajoute([&](ui::w_secondaire&) {
        EXPECT_EQ(w.label_titre()->geometry().top(), 30);
        EXPECT_EQ(w.label_titre()->height(), 43);
        QTest::mouseClick(w.bt_un(), Qt::LeftButton);
    });
    w.proposition_multi_boutons_titre(QStringLiteral("Two\nlines"), QStringLiteral("m"), QStringLiteral("OK"));
    EXPECT_EQ(w.label_message_justifie_centre()->geometry(), label);
    EXPECT_EQ(s.nb_echecs(), 0);
}

TEST_F(Dialog, MenuForms)
{
    w_alerte& w = w_alerte::instance();
    const QStringList items = {QStringLiteral("Same"), QStringLiteral("Same"), QStringLiteral("Other")};
    ui::script_modal s;
    s.ajoute([&](ui::w_secondaire&) {
        EXPECT_EQ(w.bt_menu()->menu()->actions().size(), 3);
        EXPECT_EQ(w.bt_menu()->width(), largeur_bouton(QStringLiteral("Install")));
        w.bt_menu()->menu()->actions()[1]->trigger();
    });
    using ui::choix_alerte;
    using ui::controle_alerte;
    EXPECT_EQ(w.proposition_menu_lien("m", "Install", items, "Folder"), (choix_alerte{controle_alerte::ligne, 1}));
    s.ajoute(clique([](w_alerte& a) { return a.lien_un(); }));
    EXPECT_EQ(w.proposition_menu_lien("m", "Install", items, "Folder"), choix_alerte{controle_alerte::lien});
    s.ajoute([&](ui::w_secondaire&) {
        EXPECT_GT(w.bt_deux()->x(), w.bt_menu()->x());
        QTest::mouseClick(w.bt_deux(), Qt::LeftButton);
    });
    EXPECT_EQ(w.proposition_menu_bouton("m", "Install", items, "Cancel"), choix_alerte{controle_alerte::bouton});
    s.ajoute([&](ui::w_secondaire&) { choisit_rang(w, 2); });
    EXPECT_EQ(w.proposition_menu_bouton("m", "Install", items, "Cancel"), (choix_alerte{controle_alerte::ligne, 2}));
    s.ajoute([&](ui::w_secondaire&) { choisit_rang(w, 1); });
    EXPECT_EQ(w.proposition_menu("m", "Pick", items), std::optional<qsizetype>(1));
    s.ajoute([&](ui::w_secondaire&) { choisit_rang(w, 0); });
    EXPECT_EQ(w.proposition_menu("m", "Pick", items), std::optional<qsizetype>(0));
    s.ajoute(touche(Qt::Key_Escape));
    EXPECT_FALSE(w.proposition_menu("m", "Pick", items));
    // An empty menu: only the link closes it.
    s.ajoute([&](ui::w_secondaire&) {
        EXPECT_TRUE(w.bt_menu()->menu()->actions().isEmpty());
        QTest::mouseClick(w.lien_un(), Qt::LeftButton);
    });
    EXPECT_EQ(w.proposition_menu_lien("m", "Install", {}, "Folder"), choix_alerte{controle_alerte::lien});
    EXPECT_EQ(s.nb_echecs(), 0);
}

// Every link of the dialog answers a press and a release over it; a release elsewhere does not.
TEST_F(Dialog, LinksEndTheDisplayOnAReleaseOverThem)
{
    w_alerte& w = w_alerte::instance();
    ui::script_modal s(5000);
    QColor pendant_appui;
    s.ajoute([&](ui::w_secondaire&) {
        ui::label_lien* l = w.lien_un();
        QTest::mousePress(l, Qt::LeftButton, {}, l->rect().center());
        pendant_appui = l->couleur();
        // Released away from the link: nothing chosen, the display goes on.
        QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(l->width() + 30, l->height() / 2));
        EXPECT_TRUE(w.isVisible());
        QTest::mouseClick(l, Qt::LeftButton);
    });
    EXPECT_EQ(w.proposition_bouton_lien(QStringLiteral("Done."), QStringLiteral("OK"),
                                        QStringLiteral("Open the obtained file folder")),
              ui::controle_alerte::lien);
    EXPECT_EQ(pendant_appui, ui::label_lien::enfonce);
    EXPECT_EQ(w.retour_operateur(), 2);

    struct cas {
        const char* nom;
        std::function<ui::controle_alerte()> appel;
        std::function<QWidget*(w_alerte&)> lien;
        ui::controle_alerte attendu;
    } lignes[] = {
        {"first link of bouton_2liens", [&] { return w.proposition_bouton_2liens("m", "OK", "L1", "L2"); },
         [](w_alerte& a) -> QWidget* { return a.lien_un(); }, ui::controle_alerte::lien},
        {"link of long_bouton_lien", [&] { return w.proposition_long_bouton_lien("m", "OK", "Folder"); },
         [](w_alerte& a) -> QWidget* { return a.lien_un(); }, ui::controle_alerte::lien},
        {"link of menu_lien",
         [&] { return w.proposition_menu_lien("m", "Obtain", {"a", "b"}, "Server folder").controle; },
         [](w_alerte& a) -> QWidget* { return a.lien_un(); }, ui::controle_alerte::lien},
        {"link beside a key's box", [&] { return w.proposition_bouton_lien("m", "Cancel", "Go", "clef lien"); },
         [](w_alerte& a) -> QWidget* { return a.lien_un(); }, ui::controle_alerte::lien},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(l.nom);
        ui::script_modal sc(5000);
        sc.ajoute(clique(l.lien));
        EXPECT_EQ(l.appel(), l.attendu);
        EXPECT_EQ(sc.nb_echecs(), 0);
        EXPECT_EQ(ui::affichee(), 0);
    }
    EXPECT_EQ(s.nb_echecs(), 0);
}

// The first button is the default one in every form that shows it: it looks it, and Return on it
// presses it.
TEST_F(Dialog, FirstButtonIsTheDefaultButton)
{
    w_alerte& w = w_alerte::instance();
    ui::script_modal s(5000);
    bool defaut = false, autres = true;
    s.ajoute([&](ui::w_secondaire&) {
        defaut = w.bt_un()->isDefault();
        autres = w.bt_deux()->isDefault();
        QTest::keyClick(w.bt_un(), Qt::Key_Return);
    });
    EXPECT_TRUE(w.proposition_ok_annuler(QStringLiteral("Replace the file?")));
    EXPECT_TRUE(defaut);
    EXPECT_FALSE(autres);
    s.ajoute([&](ui::w_secondaire&) {
        defaut = w.bt_un()->isDefault();
        QTest::mouseClick(w.bt_deux(), Qt::LeftButton);
    });
    defaut = false;
    EXPECT_EQ(w.proposition_multi_boutons(QStringLiteral("m"), QStringLiteral("Save"), QStringLiteral("Unchange")),
              ui::bouton_alerte::deuxieme);
    EXPECT_TRUE(defaut);
    EXPECT_EQ(s.nb_echecs(), 0);
}

// Keys compare without letter case, in the removal as in the search.
TEST_F(Dialog, KeyTickedInOneCaseIsForgottenInAnother)
{
    w_alerte& w = w_alerte::instance();
    ui::script_modal s(5000);
    s.ajoute([&](ui::w_secondaire&) {
        QTest::mouseClick(w.cb_ne_plus(), Qt::LeftButton);
        QTest::mouseClick(w.bt_un(), Qt::LeftButton);
    });
    w.message(QStringLiteral("m"), QStringLiteral("Font_Key"));
    ASSERT_EQ(w_alerte::clefs_consigne(), QStringList{QStringLiteral("Font_Key")});

    ui::voisinage().formation_visible = [] { return true; };
    bool cochee = false;
    s.ajoute([&](ui::w_secondaire&) {
        cochee = w.cb_ne_plus()->isChecked();
        QTest::mouseClick(w.cb_ne_plus(), Qt::LeftButton);
        QTest::mouseClick(w.bt_un(), Qt::LeftButton);
    });
    w.message(QStringLiteral("m"), QStringLiteral("FONT_KEY"));
    ui::voisinage().formation_visible = {};
    EXPECT_TRUE(cochee);
    EXPECT_TRUE(w_alerte::clefs_consigne().isEmpty());
    // Forgotten: the next call shows again.
    s.ajoute(clique([](w_alerte& a) { return a.bt_un(); }));
    w.message(QStringLiteral("m"), QStringLiteral("font_key"));
    EXPECT_EQ(s.nb_affichages(), 3);
    EXPECT_EQ(s.nb_echecs(), 0);
}

// The one-line input keeps and takes texts of any length.
TEST_F(Dialog, LineInputHasNoLengthLimit)
{
    w_alerte& w = w_alerte::instance();
    const QString long_texte(40000, u'7');
    ui::script_modal s(5000);
    s.ajoute([&](ui::w_secondaire&) {
        QLineEdit* t = w.tf_texte();
        QTest::mouseClick(t, Qt::LeftButton);
        QTest::keyClick(t, Qt::Key_End);
        QTest::keyClicks(t, QStringLiteral("ab"));
        QTest::mouseClick(w.bt_un(), Qt::LeftButton);
    });
    QString texte = long_texte;
    EXPECT_TRUE(w.saisie_texte_monoligne(QStringLiteral("Data?"), texte));
    EXPECT_EQ(texte.size(), 40002);
    EXPECT_EQ(texte, long_texte + QStringLiteral("ab"));
    EXPECT_EQ(s.nb_echecs(), 0);
}

TEST_F(Dialog, TextInputsAndDisplays)
{
    w_alerte& w = w_alerte::instance();
    ui::script_modal s;
    s.ajoute([&](ui::w_secondaire&) {
        EXPECT_EQ(w.label_message_justifie_bas()->height(), 170);
        EXPECT_EQ(w.tf_texte()->text(), QStringLiteral("start"));
        w.tf_texte()->clear();
        QTest::mouseClick(w.bt_un(), Qt::LeftButton);
    });
    QString t = QStringLiteral("start");
    EXPECT_TRUE(w.saisie_texte_monoligne(QStringLiteral("Name?"), t));
    EXPECT_EQ(t, QString());
    EXPECT_EQ(w.label_message_justifie_bas()->height(), 84);

    s.ajoute([&](ui::w_secondaire&) {
        w.tf_texte()->setText(QStringLiteral("changed"));
        QTest::mouseClick(w.bt_deux(), Qt::LeftButton);
    });
    t = QStringLiteral("start");
    EXPECT_FALSE(w.saisie_texte_monoligne(QStringLiteral("Name?"), t));
    EXPECT_EQ(t, QStringLiteral("start"));

    s.ajoute([&](ui::w_secondaire&) {
        EXPECT_FALSE(w.ta_texte()->isReadOnly());
        w.ta_texte()->setPlainText(QStringLiteral("a\nb"));
        QTest::mouseClick(w.bt_un(), Qt::LeftButton);
    });
    EXPECT_TRUE(w.saisie_texte_multilignes(QStringLiteral("Lines?"), t));
    EXPECT_EQ(t, QStringLiteral("a\nb"));

    s.ajoute([&](ui::w_secondaire&) {
        EXPECT_EQ(w.label_message_justifie_bas()->text(), QStringLiteral("Preview of the clipboard"));
        EXPECT_TRUE(w.ta_texte()->isReadOnly());
        EXPECT_EQ(w.ta_texte()->toPlainText(), QStringLiteral("x"));
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    w.montre_texte(QStringLiteral("Preview of the clipboard"), QStringLiteral("x"));

    double n = 3;
    t = QStringLiteral("3");
    EXPECT_FALSE(w.saisie_nombre(QStringLiteral("?"), n, t));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(t, QStringLiteral("3"));
    EXPECT_EQ(s.nb_affichages(), 4);
    EXPECT_EQ(s.nb_echecs(), 0);
}

TEST_F(Dialog, NestedDisplayGetsARealAnswer)
{
    w_alerte& w = w_alerte::instance();
    ui::script_modal s;
    enum class suite { aucune, poursuivre, annuler };
    suite reponse_imbriquee = suite::aucune;
    s.ajoute([&](ui::w_secondaire&) {
        // A second question while the first is on screen: its own window, its own answer.
        reponse_imbriquee = ui::dialogue().proposition_multi_boutons(
            QStringLiteral("inner"),
            bibliotheque::question_boutons<suite>{
                .boutons = {{suite::poursuivre, QStringLiteral("Go on")}, {suite::annuler, QStringLiteral("Cancel")}},
                .sans_choix = suite::aucune});
        EXPECT_EQ(ui::affichee(), 1);
        EXPECT_EQ(w.label_message_justifie_centre()->text(), QStringLiteral("outer"));
        QTest::mouseClick(w.bt_deux(), Qt::LeftButton);
    });
    s.ajoute([](ui::w_secondaire& f) {
        auto& inner = static_cast<w_alerte&>(f);
        EXPECT_NE(&inner, &w_alerte::instance());
        EXPECT_EQ(ui::affichee(), 2);
        QTest::mouseClick(inner.bt_un(), Qt::LeftButton);
    });
    EXPECT_FALSE(ui::dialogue().proposition_ok_annuler(QStringLiteral("outer")));
    EXPECT_EQ(reponse_imbriquee, suite::poursuivre);
    EXPECT_EQ(ui::affichee(), 0);
    EXPECT_EQ(s.nb_echecs(), 0);
    (void)w;
}

// The text area of the input (the column page's cell edit) holds one datum: a paste that would
// pass the longest datum is refused, told in a dialog of its own, and the text stays.
TEST_F(Dialog, TextAreaInputRefusesAPastePastTheLongestDatum)
{
    w_alerte& w = w_alerte::instance();
    ui::script_modal s;
    QString message;
    s.ajoute([&](ui::w_secondaire&) {
        w.ta_texte()->setFocus();
        QGuiApplication::clipboard()->setText(QString(2000000, u'7'));
        QTest::keyClick(w.ta_texte(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w.ta_texte()->toPlainText(), QStringLiteral("a"));
        QTest::mouseClick(w.bt_un(), Qt::LeftButton);
    });
    s.ajoute([&](ui::w_secondaire& f) {
        auto& refus = static_cast<w_alerte&>(f);
        EXPECT_NE(&refus, &w);
        message = refus.label_message_justifie_centre()->text();
        QTest::mouseClick(refus.bt_un(), Qt::LeftButton);
    });
    QString t = QStringLiteral("a");
    EXPECT_TRUE(ui::dialogue().saisie_texte_multilignes(QStringLiteral("Line #1, data to code:"), t));
    EXPECT_EQ(t, QStringLiteral("a"));
    EXPECT_TRUE(message.contains(QStringLiteral("at most %1 characters").arg(plateforme::longueur_max_donnee)))
        << message.toStdString();
    EXPECT_EQ(s.nb_echecs(), 0);
    QGuiApplication::clipboard()->clear();
}

// A line end typed in that text area is a character of the datum, as a typed letter: Return and
// the keypad's Enter at the longest datum are refused with the bound's message, and the text stays.
TEST_F(Dialog, TextAreaInputRefusesALineEndPastTheLongestDatum)
{
    w_alerte& w = w_alerte::instance();
    ui::script_modal s;
    const QString plein(plateforme::longueur_max_donnee, u'7');
    QStringList messages;
    const auto refus = [&](ui::w_secondaire& f) {
        auto& r = static_cast<w_alerte&>(f);
        EXPECT_NE(&r, &w);
        messages << r.label_message_justifie_centre()->text();
        QTest::mouseClick(r.bt_un(), Qt::LeftButton);
    };
    s.ajoute([&](ui::w_secondaire&) {
        w.ta_texte()->setFocus();
        w.ta_texte()->moveCursor(QTextCursor::End);
        QTest::keyClick(w.ta_texte(), Qt::Key_Return);
        QTest::keyClick(w.ta_texte(), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(w.ta_texte()->toPlainText(), plein);
        // One character fewer: the line end goes in.
        w.ta_texte()->moveCursor(QTextCursor::End);
        QTest::keyClick(w.ta_texte(), Qt::Key_Backspace);
        QTest::keyClick(w.ta_texte(), Qt::Key_Return);
        EXPECT_EQ(w.ta_texte()->toPlainText(), plein.left(plein.size() - 1) + u'\n');
        QTest::mouseClick(w.bt_un(), Qt::LeftButton);
    });
    s.ajoute(refus);
    s.ajoute(refus);
    QString t = plein;
    EXPECT_TRUE(ui::dialogue().saisie_texte_multilignes(QStringLiteral("Line #1, data to code:"), t));
    EXPECT_EQ(t.size(), plateforme::longueur_max_donnee);
    ASSERT_EQ(messages.size(), 2);
    for (const QString& m : messages)
        EXPECT_TRUE(m.contains(QStringLiteral("at most %1 characters").arg(plateforme::longueur_max_donnee)))
            << m.toStdString();
    EXPECT_EQ(s.nb_echecs(), 0);
}

TEST_F(Dialog, FakeAnswererRecordsAndAnswers)
{
    ui::alerte_factice f;
    ui::installe_dialogue(&f);
    f.a_venir = {{.code = 2}, {.code = 1, .texte = QStringLiteral("typed")}};
    EXPECT_FALSE(ui::dialogue().proposition_ok_annuler(QStringLiteral("Sure?")));
    QString t;
    EXPECT_TRUE(ui::dialogue().saisie_texte_monoligne(QStringLiteral("Name?"), t));
    EXPECT_EQ(t, QStringLiteral("typed"));
    f.repondeur = [](const ui::alerte_factice::question&) { return ui::alerte_factice::reponse{.code = 1, .ligne = 1}; };
    EXPECT_EQ(ui::dialogue().proposition_menu(QStringLiteral("m"), QStringLiteral("M"), {"a", "b"}),
              std::optional<qsizetype>(1));
    ASSERT_EQ(f.questions.size(), 3);
    EXPECT_EQ(f.questions[0].forme, QStringLiteral("proposition_ok_annuler"));
    EXPECT_EQ(f.questions[0].choix, QStringList({"OK", "Cancel"}));
}

TEST_F(Dialog, DeveloperPopUpCallsTheNamedForm)
{
    ui::alerte_factice f;
    ui::installe_dialogue(&f);
    w_alerte& w = w_alerte::instance();
    QComboBox* p = w.popup_de_test_a_deplacer_dans_une_autre_fenetre();
    ASSERT_EQ(p->count(), 15);
    EXPECT_TRUE(p->isHidden());
    p->setCurrentIndex(2);  // "message key"
    ASSERT_EQ(f.questions.size(), 1);
    EXPECT_EQ(f.questions[0].forme, QStringLiteral("message"));
    EXPECT_EQ(f.questions[0].clef, p->itemText(2));
    EXPECT_EQ(f.questions[0].bip, 3);
    EXPECT_DOUBLE_EQ(w.facteur_taille_fenetre, 2.0);  // for the real dialog's next layout
    w.facteur_taille_fenetre = 1.0;
    p->setCurrentIndex(14);
    EXPECT_EQ(f.questions.last().forme, QStringLiteral("saisie_texte_multilignes"));
    EXPECT_EQ(f.questions.last().texte.count(u'\n'), 2);
    p->setCurrentIndex(0);  // the title row names no form
    EXPECT_EQ(f.questions.last().msg, QStringLiteral("Erreur dans la programmation de ce bouton de test"));
}

// A long message or text is shown in the view that lays out only its visible lines, in the place
// of the label or of the text area; the next short message finds the label again.
TEST_F(Dialog, LongTextsShowInTheViewOfVisibleLines)
{
    w_alerte& w = w_alerte::instance();
    QString long_texte;
    for (int i = 0; i < 200000; ++i)
        long_texte += QStringLiteral("4006381333931\r\n");
    const QString une_ligne(300000, QLatin1Char('7'));
    ui::script_modal s;
    s.ajoute([&](ui::w_secondaire&) {
        EXPECT_TRUE(w.label_message_justifie_centre()->isHidden());
        ASSERT_TRUE(w.vue_texte_long()->isVisible());
        EXPECT_EQ(w.vue_texte_long()->nb_lignes(), 200000);
        EXPECT_EQ(w.vue_texte_long()->ligne(199999), u"4006381333931");
        w.bt_un()->click();
    });
    w.message(long_texte);
    s.ajoute([&](ui::w_secondaire&) {
        EXPECT_TRUE(w.ta_texte()->isHidden());
        ASSERT_TRUE(w.vue_texte_long()->isVisible());
        // One line of 300,000 characters is cut to the view's width.
        EXPECT_GT(w.vue_texte_long()->nb_lignes(), 100);
        EXPECT_EQ(w.vue_texte_long()->ligne(0) + w.vue_texte_long()->ligne(1), une_ligne.left(w.vue_texte_long()->ligne(0).size() * 2));
        w.bt_un()->click();
    });
    w.montre_texte(QStringLiteral("Preview of the clipboard"), une_ligne);
    s.ajoute([&](ui::w_secondaire&) {
        EXPECT_FALSE(w.vue_texte_long()->isVisible());
        EXPECT_EQ(w.label_message_justifie_centre()->text(), u"short");
        w.bt_un()->click();
    });
    w.message(QStringLiteral("short"));
    EXPECT_EQ(s.nb_echecs(), 0);
}

// A short report in the message label (two fonts not installed), a prompt above a text and a text
// too long for the text area, in the view of visible lines: each is selected with the mouse, or
// with Ctrl+A once clicked, and copied with Ctrl+C; Return still answers the display.
TEST_F(Dialog, EveryReportTextCanBeSelectedAndCopied)
{
    w_alerte& w = w_alerte::instance();
    QClipboard* presse_papiers = QGuiApplication::clipboard();
    const QString court = QStringLiteral("An error seems to have occurred while installing some fonts!\r\rOnly 2 fonts "
                                         "out of 4 seem to have been installed!\r\rThe 2 fonts not written: "
                                         "\"C128Q001C\", \"C128Q002C\".");
    QString affiche = court;
    affiche.replace(u'\r', u'\n');
    const auto glisse = [](QWidget* v, QPoint de, QPoint a) {
        QTest::mousePress(v, Qt::LeftButton, {}, de);
        QTest::mouseMove(v, (de + a) / 2);
        QTest::mouseMove(v, a);
        QTest::mouseRelease(v, Qt::LeftButton, {}, a);
    };
    ui::script_modal s;
    s.ajoute([&](ui::w_secondaire&) {
        ui::label_centre* l = w.label_message_justifie_centre();
        ASSERT_TRUE(l->isVisible());
        // Dragged from the label's top left corner to its bottom right one: the whole report.
        presse_papiers->clear();
        glisse(l, QPoint(1, 1), QPoint(l->width() - 2, l->height() - 2));
        QTest::keyClick(l, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(presse_papiers->text(), affiche);
        // Clicked, then everything from the keyboard.
        presse_papiers->clear();
        QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(l, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(l, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(presse_papiers->text(), affiche);
        QTest::keyClick(l, Qt::Key_Return);
    });
    w.message(court);
    EXPECT_EQ(w.retour_operateur(), 1);

    s.ajoute([&](ui::w_secondaire&) {
        ui::label_bas* l = w.label_message_justifie_bas();
        ASSERT_TRUE(l->isVisible());
        presse_papiers->clear();
        QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(5, l->height() - 5));
        QTest::keyClick(l, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(l, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(presse_papiers->text(), u"Preview of the clipboard");
        QTest::keyClick(l, Qt::Key_Return);
    });
    w.montre_texte(QStringLiteral("Preview of the clipboard"), QStringLiteral("12345"));
    EXPECT_EQ(w.retour_operateur(), 1);

    QString long_texte;
    const qsizetype par_ligne = QStringLiteral("Font 0000 not installed\r\n").size();
    for (int i = 0; i < 3000; ++i)
        long_texte += QStringLiteral("Font %1 not installed\r\n").arg(i, 4, 10, QLatin1Char('0'));
    ASSERT_GE(long_texte.size(), ui::seuil_texte_long);
    s.ajoute([&](ui::w_secondaire&) {
        ui::texte_long* t = w.vue_texte_long();
        ASSERT_TRUE(t->isVisible());
        QWidget* v = t->viewport();
        const int ligne = QFontMetrics(t->font()).lineSpacing();
        // From the start of the first line to the start of the third: the first two lines, line
        // ends included.
        presse_papiers->clear();
        glisse(v, QPoint(1, 3), QPoint(1, 2 + 2 * ligne + ligne / 2));
        QTest::keyClick(t, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(presse_papiers->text(), long_texte.left(2 * par_ligne));
        presse_papiers->clear();
        QTest::keyClick(t, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(t, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(presse_papiers->text(), long_texte);
        QTest::keyClick(t, Qt::Key_Return);
    });
    w.message(long_texte);
    EXPECT_EQ(w.retour_operateur(), 1);
    EXPECT_EQ(s.nb_echecs(), 0);
}

// A message higher than the message's place (a font report naming a hundred fonts) shows in the
// read-only text area in that place: from its first line, so that what it says first stays in
// view, the rest a scroll away, and its text can be selected and copied. The next short message
// finds the label again.
TEST_F(Dialog, MessageTooHighForItsPlaceScrollsFromItsFirstLine)
{
    w_alerte& w = w_alerte::instance();
    QStringList noms;
    for (int i = 0; i < 116; ++i)
        noms << QStringLiteral("\"C128Q%1C\"").arg(i, 3, 10, QLatin1Char('0'));
    const QString cause = QStringLiteral("116 fonts could not be written into \"/home/operator/.local/share/fonts\": no "
                                         "space left on the disk.");
    const QString msg = QStringLiteral("An error seems to have occurred while installing some fonts!\r\rOnly 18 fonts out of "
                                       "134 seem to have been installed!\r\r")
        + cause + QStringLiteral("\r\rThe 116 fonts not written: ") + noms.join(QStringLiteral(", ")) + u'.';
    QString affiche = msg;
    affiche.replace(u'\r', u'\n');
    const QRect zone = w.ta_texte()->geometry();
    ui::script_modal s;
    s.ajoute([&](ui::w_secondaire& f) {
        EXPECT_EQ(f.size(), QSize(480, 282));
        EXPECT_TRUE(w.label_message_justifie_centre()->isHidden());
        QPlainTextEdit* t = w.ta_texte();
        ASSERT_TRUE(t->isVisible());
        EXPECT_TRUE(t->isReadOnly());
        EXPECT_EQ(t->geometry(), QRect(96, 12, 373, 222));
        EXPECT_EQ(t->toPlainText(), affiche);
        // The cause is on screen as the display opens; the names go on below.
        EXPECT_EQ(t->verticalScrollBar()->value(), 0);
        EXPECT_GT(t->verticalScrollBar()->maximum(), 0);
        const QTextCursor c = t->document()->find(QStringLiteral("no space left on the disk."));
        ASSERT_FALSE(c.isNull());
        EXPECT_TRUE(t->viewport()->rect().contains(t->cursorRect(c))) << t->cursorRect(c).y();
        const QTextCursor fin = t->document()->find(noms.last());
        EXPECT_FALSE(t->viewport()->rect().contains(t->cursorRect(fin)));
        // Selected and copied from the keyboard.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(t, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(t, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), affiche);
        QTest::mouseClick(w.bt_un(), Qt::LeftButton);
    });
    w.message(msg);
    EXPECT_EQ(w.retour_operateur(), 1);
    EXPECT_EQ(w.ta_texte()->geometry(), zone);
    s.ajoute([&](ui::w_secondaire&) {
        EXPECT_TRUE(w.ta_texte()->isHidden());
        EXPECT_EQ(w.label_message_justifie_centre()->text(), u"short");
        w.bt_un()->click();
    });
    w.message(QStringLiteral("short"));
    EXPECT_EQ(s.nb_echecs(), 0);
}

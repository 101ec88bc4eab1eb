#include "aide_ui.h"
#include "quorvane/ui/widgets/w_secondaire.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <memory>

using ui::position_secondaire;

namespace {

struct ligne_placement {
    const char* cas;
    int64_t type;
    std::optional<QRect> affichee;
    QSize propre;
    QPoint attendu;
};

} // namespace

TEST(Placement, FollowsTheTypeAndTruncatesHalves)
{
    const QRect ecran(0, 0, 1000, 700);
    const ligne_placement lignes[] = {
        {"no window on display, type 1", 1, std::nullopt, {200, 100}, {400, 300}},
        {"no window on display, type 2", 2, std::nullopt, {200, 100}, {400, 300}},
        {"type 2 cascades whatever the size", 2, QRect(100, 50, 300, 300), {999, 999}, {121, 71}},
        {"type 0 centres on screen 0", 0, QRect(100, 50, 300, 300), {200, 100}, {400, 300}},
        {"type 1 over the window", 1, QRect(100, 50, 300, 200), {100, 100}, {200, 100}},
        {"ten pixels wider starts five left", 1, QRect(100, 50, 300, 200), {310, 200}, {95, 50}},
        {"odd difference of 5 truncates to 2", 1, QRect(100, 50, 300, 200), {295, 195}, {102, 52}},
        {"difference of -5: 97.5 truncates to 97", 1, QRect(100, 50, 300, 200), {305, 205}, {97, 47}},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(l.cas);
        EXPECT_EQ(position_secondaire(l.type, l.affichee, ecran, l.propre), l.attendu);
    }
    // Screen origin and odd sizes on screen 0: 10 + (101 - 50) / 2.0 = 35.5 -> 35.
    EXPECT_EQ(position_secondaire(7, std::nullopt, QRect(10, 20, 101, 61), {50, 30}), QPoint(35, 35));
}

class SecondaryWindow : public fixture_ui {};

TEST_F(SecondaryWindow, ComesForwardOnlyWithAWindowOnDisplay)
{
    int reactivations = 0;
    QWidget principale;
    principale.setGeometry(100, 50, 600, 400);
    bool affichee = false;
    ui::voisinage().w_affichee = [&]() -> QWidget* { return affichee ? &principale : nullptr; };
    ui::voisinage().reactive_toutes_fenetres = [&] { ++reactivations; };
    ui::w_secondaire w;
    w.resize(200, 100);
    w.positionner(2);
    EXPECT_EQ(reactivations, 0);
    const QRect dispo = QGuiApplication::screens().value(0)->availableGeometry();
    EXPECT_EQ(w.geometry().topLeft(), position_secondaire(2, std::nullopt, dispo, {200, 100}));
    affichee = true;
    w.positionner(2);
    EXPECT_EQ(reactivations, 1);
    EXPECT_EQ(w.geometry().topLeft(), QPoint(121, 71));
    w.positionner(0);
    EXPECT_EQ(reactivations, 2);
    EXPECT_EQ(w.geometry().topLeft(), position_secondaire(0, std::nullopt, dispo, {200, 100}));
}

TEST_F(SecondaryWindow, HidingStepsTheSelfLearningFrameOffFirst)
{
    ui::w_secondaire w;
    QLabel a(&w), b(&w), c(&w);
    QLabel ailleurs;
    // Three consecutive steps on this window, the one before them elsewhere.
    QList<QWidget*> pas = {&ailleurs, &a, &b, &c};
    int courant = 3;
    QList<ui::mouvement_formation> appels;
    ui::voisinage().formation_maj_w_main = [&](ui::mouvement_formation s) {
        appels << s;
        courant = std::max(0, courant - 1);
        QWidget* cible = pas[courant];
        w.definit_controle_encadre(cible->window() == &w ? cible : nullptr);
    };
    int rafraichis = 0;
    ui::voisinage().formation_maj_autres = [&] { ++rafraichis; };
    w.definit_controle_encadre(&c);
    w.show();
    w.cacher();
    EXPECT_EQ(appels, QList<ui::mouvement_formation>(3, ui::mouvement_formation::precedent));
    EXPECT_EQ(courant, 0);
    EXPECT_EQ(w.controle_encadre(), nullptr);
    EXPECT_EQ(rafraichis, 1);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(SecondaryWindow, HidingEndsEvenWhenTheStepsNeverLeaveTheWindow)
{
    ui::w_secondaire w;
    QLabel a(&w);
    int appels = 0;
    ui::voisinage().formation_maj_w_main = [&](ui::mouvement_formation) { ++appels; w.definit_controle_encadre(&a); };
    w.definit_controle_encadre(&a);
    w.cacher();
    EXPECT_GT(appels, 0);
    EXPECT_EQ(w.controle_encadre(), nullptr);
    EXPECT_TRUE(w.isHidden());
}

TEST_F(SecondaryWindow, ModalShowReturnsOnceHiddenAndKeepsItsControls)
{
    ui::script_modal script;
    ui::w_secondaire w;
    auto* l = new QLabel(QStringLiteral("kept"), &w);
    script.ajoute([](ui::w_secondaire& f) { f.cacher(); });
    script.ajoute([l](ui::w_secondaire& f) {
        EXPECT_EQ(l->text(), QStringLiteral("kept"));
        f.cacher();
    });
    w.montrer_modale(1);
    EXPECT_FALSE(w.isVisible());
    l->setText(QStringLiteral("kept"));
    w.montrer_modale(1);
    EXPECT_EQ(script.nb_affichages(), 2);
    EXPECT_EQ(script.nb_echecs(), 0);
}

TEST_F(SecondaryWindow, WatchdogEndsAShowThatNobodyAnswers)
{
    ui::script_modal script(50);
    ui::w_secondaire w;
    script.ajoute([](ui::w_secondaire&) {});  // answers nothing
    w.montrer_modale(1);
    EXPECT_EQ(script.nb_echecs(), 1);
}

TEST_F(SecondaryWindow, FrameIsDrawnRoundTheExplainedControl)
{
    ui::w_secondaire w;
    w.resize(200, 120);
    QLabel c(&w);
    c.setGeometry(40, 40, 60, 20);
    w.definit_controle_encadre(&c);
    const QImage avec = w.grab().toImage();
    EXPECT_EQ(avec.pixelColor(37, 50), QColor(0x8C, 0x07, 0x36));
    w.definit_controle_encadre(nullptr);
    EXPECT_NE(w.grab().toImage().pixelColor(37, 50), QColor(0x8C, 0x07, 0x36));
}

// A secondary window is transient for the window it stands over: a modal one for the modal window
// on screen, else for the window on display; a modal one joins the always-on-top layer while a
// window of the program is there, and leaves it afterwards.
TEST_F(SecondaryWindow, StandsOverTheWindowItBlocks)
{
    QWidget principale;
    principale.setGeometry(100, 50, 600, 400);
    principale.show();
    ui::voisinage().w_affichee = [&]() -> QWidget* { return &principale; };
    QWidget* dessus_de_tout = new QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    std::unique_ptr<QWidget> garde(dessus_de_tout);

    ui::w_secondaire apercu;
    apercu.resize(200, 100);
    apercu.montrer_amodale(2);
    ASSERT_NE(apercu.windowHandle(), nullptr);
    EXPECT_EQ(apercu.windowHandle()->transientParent(), principale.windowHandle());
    EXPECT_FALSE(apercu.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    dessus_de_tout->show();
    ui::script_modal s(5000);
    ui::w_secondaire boite, imbriquee;
    boite.resize(200, 100);
    imbriquee.resize(100, 50);
    QWindow *parent_boite = nullptr, *parent_imbriquee = nullptr;
    bool boite_dessus = false, boite_visible = false;
    s.ajoute([&](ui::w_secondaire& f) {
        parent_boite = f.windowHandle()->transientParent();
        boite_dessus = f.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // A modal window shown over this one stands over it.
        imbriquee.montrer_modale(1);
        boite_visible = f.isVisible();
        f.cacher();
    });
    s.ajoute([&](ui::w_secondaire& f) {
        parent_imbriquee = f.windowHandle()->transientParent();
        f.cacher();
    });
    boite.montrer_modale(1);
    EXPECT_EQ(parent_boite, principale.windowHandle());
    EXPECT_TRUE(boite_dessus);
    EXPECT_TRUE(boite_visible);
    EXPECT_EQ(parent_imbriquee, boite.windowHandle());
    EXPECT_EQ(s.nb_echecs(), 0);

    // Nothing kept on top any more: the next modal show is in the ordinary layer.
    dessus_de_tout->hide();
    s.ajoute([&](ui::w_secondaire& f) {
        boite_dessus = f.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        f.cacher();
    });
    boite.montrer_modale(1);
    EXPECT_FALSE(boite_dessus);
}

// A question stands over the window it is about: the one `question_sur` names, else the active
// window; once answered, that window is the active one again.
TEST_F(SecondaryWindow, QuestionStandsOverTheWindowItIsAbout)
{
    QWidget principale;
    principale.setGeometry(100, 50, 600, 400);
    principale.show();
    ui::voisinage().w_affichee = [&]() -> QWidget* { return &principale; };
    ui::w_secondaire apercu, boite;
    apercu.resize(300, 200);
    boite.resize(200, 100);
    apercu.montrer_amodale(2);

    ui::script_modal s(5000);
    QWindow* parent = nullptr;
    const auto repond = [&](ui::w_secondaire& f) {
        parent = f.windowHandle()->transientParent();
        principale.activateWindow();
        f.cacher();
    };
    s.ajoute(repond);
    s.ajoute(repond);
    {
        ui::question_sur sujet(&apercu);
        principale.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &principale);
        boite.montrer_modale(1);
    }
    EXPECT_EQ(parent, apercu.windowHandle()) << "named window";
    QTRY_COMPARE(QApplication::activeWindow(), &apercu);

    // Asked while the preview is the active window.
    parent = nullptr;
    boite.montrer_modale(1);
    EXPECT_EQ(parent, apercu.windowHandle()) << "active window";
    QTRY_COMPARE(QApplication::activeWindow(), &apercu);
    EXPECT_EQ(s.nb_echecs(), 0);
}

namespace {
// The window system's close request (a spontaneous close event, as the close box of a title bar
// sends it); true when the window accepted it.
bool ferme_par_le_systeme(QWidget* w)
{
    QCloseEvent e;
    QSpontaneKeyEvent::setSpontaneous(&e);
    // Straight to notify: sendEvent would clear the spontaneous mark.
    QCoreApplication::instance()->notify(w, &e);
    return e.isAccepted();
}
} // namespace

// A secondary window has no close box: the window system's close request is refused, modeless or
// modal (the display goes on until its own controls end it); the program's own close goes ahead.
TEST_F(SecondaryWindow, RefusesTheWindowSystemsClose)
{
    ui::w_secondaire w;
    w.resize(200, 100);
    w.montrer_amodale(0);
    EXPECT_FALSE(ferme_par_le_systeme(&w));
    EXPECT_TRUE(w.isVisible());

    ui::script_modal s(5000);
    bool acceptee = true, visible = false;
    s.ajoute([&](ui::w_secondaire& f) {
        acceptee = ferme_par_le_systeme(&f);
        visible = f.isVisible() && f.en_modal();
        f.cacher();
    });
    ui::w_alerte::instance().message(QStringLiteral("Closed from the title bar?"), {}, 0);
    EXPECT_FALSE(acceptee);
    EXPECT_TRUE(visible);
    EXPECT_EQ(s.nb_echecs(), 0);

    w.close();
    EXPECT_FALSE(w.isVisible());
}

// Without a window of the program on screen a secondary window is shown as an ordinary window,
// transient for nothing (a dialog or tool window would be made transient for the platform's
// hidden leader window); over the window on display it is a dialog again, transient for it.
TEST_F(SecondaryWindow, StandsAloneWhenNoWindowIsOnScreen)
{
    QWidget principale;
    principale.setGeometry(100, 50, 600, 400);
    QWidget* affichee = nullptr;
    ui::voisinage().w_affichee = [&]() -> QWidget* { return affichee; };

    ui::w_secondaire w;
    w.resize(200, 100);
    w.show();
    EXPECT_EQ(w.windowType(), Qt::Window);
    ASSERT_NE(w.windowHandle(), nullptr);
    EXPECT_EQ(w.windowHandle()->transientParent(), nullptr);
    w.cacher();

    principale.show();
    affichee = &principale;
    w.show();
    EXPECT_EQ(w.windowType(), Qt::Dialog);
    EXPECT_EQ(w.windowHandle()->transientParent(), principale.windowHandle());
    w.cacher();
}

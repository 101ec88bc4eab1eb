#include "aide_ui.h"
#include "quorvane/ui/widgets/etiquettes.h"

#include <QSignalSpy>
#include <QTest>

using namespace ui;

TEST(Arrows, PolygonsOfTheFiftyByThirtyArrows)
{
    EXPECT_EQ(fleche_droite::polygone(sens_fleche::droite, 50, 30),
              QPolygon({{0, 8}, {30, 8}, {30, 0}, {50, 15}, {30, 30}, {30, 22}, {0, 22}}));
    EXPECT_EQ(fleche_droite::polygone(sens_fleche::gauche, 50, 30),
              QPolygon({{0, 15}, {20, 0}, {20, 8}, {50, 8}, {50, 22}, {20, 22}, {20, 30}}));
}

class SmallControls : public fixture_ui {};

TEST_F(SmallControls, ArrowDrawsPressesAndActs)
{
    fleche_gauche f;
    f.BackColor = Qt::white;
    f.resize(50, 30);
    QImage img = f.grab().toImage();
    EXPECT_EQ(img.pixelColor(35, 15), QColor(0x8C, 0x07, 0x36));  // shaft
    EXPECT_EQ(img.pixelColor(5, 3), QColor(Qt::white));           // beside the head
    QSignalSpy action(&f, &fleche_droite::Action);
    QTest::mousePress(&f, Qt::LeftButton, {}, QPoint(25, 15));
    EXPECT_EQ(f.FrontColor, QColor(0xAA, 0x1F, 0x4E));
    // Released far away: still an Action.
    QTest::mouseRelease(&f, Qt::LeftButton, {}, QPoint(500, 500));
    EXPECT_EQ(action.count(), 1);
    EXPECT_EQ(f.FrontColor, QColor(0x8C, 0x07, 0x36));

    f.setEnabled(false);
    img = f.grab().toImage();
    EXPECT_EQ(img.pixelColor(35, 15), QColor(Qt::white));
    QTest::mousePress(&f, Qt::LeftButton, {}, QPoint(25, 15));
    QTest::mouseRelease(&f, Qt::LeftButton, {}, QPoint(25, 15));
    EXPECT_EQ(action.count(), 1);
}

TEST(WrappedLabel, WrapWidthAndBaselines)
{
    EXPECT_EQ(label_centre::largeur_coupure(300, 0, QStringLiteral("LucidaGrande"), true), 288);
    EXPECT_EQ(label_centre::largeur_coupure(300, 0, QStringLiteral("LucidaGrande"), false), 294);
    EXPECT_EQ(label_centre::largeur_coupure(300, 5, QStringLiteral("DejaVu Serif"), true), 290);
    struct ligne {
        centrage c;
        int H, marge, m, a, y;
    } lignes[] = {
        {centrage::centre, 100, 0, 41, 12, 12 + 29},
        {centrage::centre, 30, 0, 41, 12, 12},       // taller than the control: starts at the top
        {centrage::bas, 100, 5, 40, 12, 12 + 55},
        {centrage::bas, 40, 5, 40, 12, 12},
        {centrage::haut, 100, 5, 40, 12, 17},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(static_cast<int>(l.c));
        EXPECT_EQ(label_centre::ligne_base(l.c, l.H, l.marge, l.m, l.a), l.y);
    }
}

TEST_F(SmallControls, TopLabelTakesTheHeightOfItsText)
{
    label_haut l;
    l.marge = 5;
    l.Text = QStringLiteral("A help note\nof two lines");
    l.resize(200, 300);
    l.grab();
    EXPECT_EQ(l.height(), l.hauteur_bloc() + 10);
    label_centre c;
    c.Text = l.Text;
    c.resize(200, 300);
    c.grab();
    EXPECT_EQ(c.height(), 300);
}

TEST_F(SmallControls, LinkColoursAndEvents)
{
    label_lien l;
    l.setText(QStringLiteral("Open the obtained file folder"));
    l.resize(200, 22);
    EXPECT_EQ(l.couleur(), label_lien::repos);
    QStringList ordre;
    QObject::connect(&l, &label_lien::Action, [&] { ordre << "Action"; });
    QObject::connect(&l, &label_lien::MouseUp, [&] { ordre << "MouseUp"; });
    QObject::connect(&l, &label_lien::MouseDown, [&] { ordre << "MouseDown"; });
    QTest::mousePress(&l, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(l.couleur(), label_lien::enfonce);
    QTest::mouseRelease(&l, Qt::LeftButton, {}, QPoint(200, 22));  // right and bottom edges count
    EXPECT_EQ(ordre, QStringList({"MouseDown", "Action", "MouseUp"}));
    EXPECT_EQ(l.couleur(), label_lien::repos);
    ordre.clear();
    QTest::mousePress(&l, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&l, Qt::LeftButton, {}, QPoint(201, 10));
    EXPECT_EQ(ordre, QStringList({"MouseDown"}));
    EXPECT_EQ(l.couleur(), label_lien::repos);
}

TEST_F(SmallControls, LinkTurnsGreenUnderTheMouseOnlyWhenEnabled)
{
    label_lien l;
    l.setText(QStringLiteral("More learning"));
    QEnterEvent entree(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QEvent sortie(QEvent::Leave);
    QCoreApplication::sendEvent(&l, &entree);
    EXPECT_EQ(l.couleur(), label_lien::survol);
    EXPECT_EQ(l.cursor().shape(), Qt::PointingHandCursor);
    QCoreApplication::sendEvent(&l, &sortie);
    EXPECT_EQ(l.couleur(), label_lien::repos);
    l.setEnabled(false);
    QCoreApplication::sendEvent(&l, &entree);
    EXPECT_EQ(l.couleur(), label_lien::repos);
}

// A selectable label lays its text out for the mouse as the plain label draws it: drawn with
// nothing selected, the two are the same to the pixel, wrapped lines, line ends and long words
// alike; a selected part is drawn in the selection's colours.
TEST_F(SmallControls, SelectableLabelDrawsItsTextAsThePlainLabel)
{
    const QString textes[] = {
        QStringLiteral("short"),
        QStringLiteral("An error seems to have occurred while installing some fonts!\r\rOnly 2 fonts out of 4 seem to "
                       "have been installed!\r\rThe 2 fonts not written: \"C128Q001C\", \"C128Q002C\"."),
        QStringLiteral("tab\there, a word far too long for one line: ") + QString(120, u'W'),
        QStringLiteral("\n\nlines\r\nof\rall\nkinds\n"),
    };
    for (const centrage place : {centrage::centre, centrage::bas}) {
        for (const QString& t : textes) {
            SCOPED_TRACE(t.toStdString());
            label_centre simple, choisi;
            for (label_centre* l : {&simple, &choisi}) {
                l->centrage_vertical = place;
                l->Bold = true;
                l->TextColor = QColor(0x8C, 0x07, 0x36);
                l->resize(381, 232);
                l->setText(t);
            }
            choisi.definit_selectionnable(true);
            EXPECT_EQ(simple.grab().toImage(), choisi.grab().toImage());
        }
    }
    label_centre l;
    l.resize(381, 232);
    l.setText(QStringLiteral("selected"));
    l.definit_selectionnable(true);
    const QImage avant = l.grab().toImage();
    QTest::mouseClick(&l, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(&l, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(l.texte_selectionne(), u"selected");
    EXPECT_NE(l.grab().toImage(), avant);
    l.setText(QStringLiteral("another"));
    EXPECT_TRUE(l.texte_selectionne().isEmpty());
}

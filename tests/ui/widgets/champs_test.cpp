#include "aide_ui.h"
#include "quorvane/platform/texte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/tests/support/tube_nomme.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMetaType>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>
#include <utility>

using namespace ui;

namespace {

QMimeData* texte(const QString& t)
{
    auto* m = new QMimeData;
    m->setText(t);
    return m;
}

template <class C>
void depose(C* cible, QMimeData* m)
{
    cible->depose(m);
    delete m;
}

QStringList etats_menu(QMenu* m)
{
    QStringList l;
    for (QAction* a : m->actions())
        l << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "+" : "0"));
    return l;
}

} // namespace

class Fields : public fixture_ui {
protected:
    alerte_factice fausse;
    void SetUp() override
    {
        fixture_ui::SetUp();
        installe_dialogue(&fausse);
        QGuiApplication::clipboard()->clear();
    }
};

TEST_F(Fields, DropInsertsAtTheSelectionStartWithoutLineEnds)
{
    textfield_saisie f;
    f.setText(QStringLiteral("12"));
    f.definit_selection(1, 0);
    depose(&f, texte(QStringLiteral("AB\r\nCD")));
    EXPECT_EQ(f.text(), QStringLiteral("1ABCD2"));
    EXPECT_EQ(f.sel_start(), 5);

    f.setText(QStringLiteral("123456"));
    f.definit_selection(2, 3);
    depose(&f, texte(QStringLiteral("x")));
    EXPECT_EQ(f.text(), QStringLiteral("12x3456"));

    textarea_saisie a;
    a.setPlainText(QStringLiteral("12"));
    a.definit_selection(1, 0);
    depose(&a, texte(QStringLiteral("AB\r\nCD")));
    EXPECT_EQ(a.toPlainText(), QStringLiteral("1AB\nCD2"));
}

TEST_F(Fields, OwnDragOfTheOutputWindowsIsIgnoredButAFileIsRead)
{
    voisinage().chaine_cb_a_dessiner = [] { return QStringLiteral("aBc"); };
    textfield_saisie f;
    depose(&f, texte(QStringLiteral("aBc")));
    EXPECT_EQ(f.text(), QString());
    // Letter case counts: barcode-font data is case-significant.
    depose(&f, texte(QStringLiteral("abc")));
    EXPECT_EQ(f.text(), QStringLiteral("abc"));

    QTemporaryDir d;
    QFile fi(d.filePath(QStringLiteral("data.txt")));
    ASSERT_TRUE(fi.open(QIODevice::WriteOnly));
    fi.write("aBc");
    fi.close();
    auto* m = new QMimeData;
    m->setUrls({QUrl::fromLocalFile(fi.fileName())});
    f.clear();
    depose(&f, m);
    EXPECT_EQ(f.text(), QStringLiteral("aBc"));
    // Only text files are accepted.
    auto* autre = new QMimeData;
    autre->setUrls({QUrl::fromLocalFile(d.filePath(QStringLiteral("x.png")))});
    EXPECT_FALSE(depot_accepte(autre));
    delete autre;
}

TEST_F(Fields, ContextualMenuItemsAndActions)
{
    textfield_saisie f;
    std::unique_ptr<QMenu> m(f.construit_menu_contextuel(nullptr));
    EXPECT_EQ(etats_menu(m.get()), QStringList({"Cu&t0", "&Copy0", "&Paste0", "&Delete0", "-", "Select &All0"}));

    f.setText(QStringLiteral("1234"));
    f.definit_selection(1, 2);
    EXPECT_TRUE(f.action_menu_contextuel(commande_champ::effacer));
    EXPECT_EQ(f.text(), QStringLiteral("14"));
    EXPECT_EQ(f.sel_start(), 1);

    f.setText(QStringLiteral("abcd"));
    f.definit_selection(1, 2);
    f.action_menu_contextuel(commande_champ::couper);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bc"));
    EXPECT_EQ(f.text(), QStringLiteral("ad"));
    EXPECT_EQ(f.sel_start(), 1);

    QGuiApplication::clipboard()->setText(QStringLiteral("X\nY"));
    f.definit_selection(0, 1);
    f.action_menu_contextuel(commande_champ::coller);
    EXPECT_EQ(f.text(), QStringLiteral("XYd"));
    EXPECT_EQ(f.sel_start(), 2);
    EXPECT_FALSE(f.action_menu_contextuel(static_cast<commande_champ>(99)));

    // The Edit menu's paste goes through the field too.
    f.setFocus();
    f.definit_selection(3, 0);
    QTest::keySequence(&f, QKeySequence::Paste);
    EXPECT_EQ(f.text(), QStringLiteral("XYdXY"));

    textarea_saisie a;
    a.setPlainText(QStringLiteral("12"));
    a.definit_selection(0, 1);
    a.action_menu_contextuel(commande_champ::coller);
    EXPECT_EQ(a.toPlainText(), QStringLiteral("X\nY2"));
}

TEST_F(Fields, ContextualClickActsOnTheSelectionTheOperatorHad)
{
    textfield_saisie f;
    f.setText(QStringLiteral("abcd"));
    f.definit_selection(1, 2);
    QTest::mousePress(&f, Qt::RightButton, {}, QPoint(2, 2));
    f.definit_selection(4, 0);  // the click moved the selection
    std::unique_ptr<QMenu> m(f.construit_menu_contextuel(nullptr));
    EXPECT_EQ(f.sel_start(), 1);
    EXPECT_EQ(f.sel_length(), 2);
    f.action_menu_contextuel(commande_champ::copier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bc"));
}

namespace {

// A right click on the field in its window, then the item reached with the arrow keys and
// Return in the menu that pops up; false when the menu did not open or the item is not enabled.
bool menu_contextuel(QWidget& champ, const QString& item)
{
    bool choisi = false;
    std::function<void()> au_menu = [&] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m) {
            QTimer::singleShot(0, au_menu);
            return;
        }
        for (qsizetype i = 0; i < m->actions().size() && !(m->activeAction() && m->activeAction()->text() == item); ++i)
            QTest::keyClick(m, Qt::Key_Down);
        choisi = m->activeAction() && m->activeAction()->text() == item && m->activeAction()->isEnabled();
        QTest::keyClick(m, choisi ? Qt::Key_Return : Qt::Key_Escape);
    };
    QTimer::singleShot(0, au_menu);
    QWindow* w = champ.window()->windowHandle();
    QTest::mouseClick(w, Qt::RightButton, {}, w->mapFromGlobal(champ.mapToGlobal(QPoint(4, 4))));
    return choisi;
}

} // namespace

TEST_F(Fields, ContextualMenuChosenByTheOperatorCutsPastesAndSelects)
{
    QWidget fenetre;
    auto* f = new textfield_saisie(&fenetre);
    auto* a = new textarea_saisie(&fenetre);
    f->setGeometry(0, 0, 200, 24);
    a->setGeometry(0, 40, 200, 100);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));

    // Each step: the selection set, start and length (start -1: left as it is), the item chosen
    // (or found disabled), then the text, the clipboard and the selection.
    struct pas {
        std::pair<int, int> avant;
        const char* item;
        bool offert;
        const char* texte;
        const char* presse_papier;
        std::pair<int, int> apres;
    };
    const auto joue = [](auto& champ, const std::function<QString()>& texte, std::initializer_list<pas> l) {
        for (const pas& p : l) {
            SCOPED_TRACE(p.item);
            if (p.avant.first >= 0)
                champ.definit_selection(p.avant.first, p.avant.second);
            EXPECT_EQ(menu_contextuel(champ, QString::fromLatin1(p.item)), p.offert);
            EXPECT_EQ(texte(), QString::fromLatin1(p.texte));
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(p.presse_papier));
            EXPECT_EQ(std::make_pair(champ.sel_start(), champ.sel_length()), p.apres);
        }
    };
    // The line: line ends pasted are removed.
    f->setText(QStringLiteral("abcd"));
    QGuiApplication::clipboard()->setText(QStringLiteral("X\nY"));
    joue(*f, [f] { return f->text(); },
         {{{0, 1}, "&Paste", true, "XYbcd", "X\nY", {2, 0}},
          {{1, 2}, "Cu&t", true, "Xcd", "Yb", {1, 0}},
          {{-1, 0}, "Select &All", true, "Xcd", "Yb", {0, 3}},
          {{-1, 0}, "&Delete", true, "", "Yb", {0, 0}},
          {{-1, 0}, "&Copy", false, "", "Yb", {0, 0}}});
    // The area: line ends kept, both ways.
    a->setPlainText(QStringLiteral("12\n34"));
    joue(*a, [a] { return a->toPlainText(); },
         {{{1, 3}, "Cu&t", true, "14", "2\n3", {1, 0}},
          {{-1, 0}, "&Paste", true, "12\n34", "2\n3", {4, 0}},
          {{-1, 0}, "Select &All", true, "12\n34", "2\n3", {0, 5}},
          {{-1, 0}, "&Copy", true, "12\n34", "12\n34", {0, 5}},
          {{-1, 0}, "&Delete", true, "", "12\n34", {0, 0}}});
}

TEST_F(Fields, LineEndsSetByProgramAreRemovedAndReportedTwice)
{
    textfield_saisie f;
    QSignalSpy change(&f, &textfield_saisie::TextChange);
    f.setText(QStringLiteral("A\r\nB"));
    EXPECT_EQ(f.text(), QStringLiteral("AB"));
    EXPECT_EQ(change.count(), 2);

    textarea_saisie une;
    une.multiligne = false;
    une.setPlainText(QStringLiteral("xy"));
    une.definit_selection(1, 0);
    une.insertPlainText(QStringLiteral("\n"));
    EXPECT_EQ(une.toPlainText(), QStringLiteral("xy"));
    textarea_saisie plusieurs;
    plusieurs.insertPlainText(QStringLiteral("a\nb"));
    EXPECT_EQ(plusieurs.toPlainText(), QStringLiteral("a\nb"));
}

TEST_F(Fields, DigitFieldRules)
{
    textfield_entier_positif f;
    f.nb_maxi_chiffres = 3;
    f.setText(QStringLiteral("12"));
    f.ouvrir();
    QSignalSpy change(&f, &textfield_saisie::TextChange);
    f.setText(QStringLiteral("123"));
    EXPECT_EQ(change.count(), 1);
    f.setText(QStringLiteral("1234"));
    EXPECT_EQ(f.text(), QStringLiteral("123"));
    EXPECT_EQ(bips, 1);
    EXPECT_TRUE(fausse.questions.isEmpty());

    struct ligne {
        const char* texte;
        const char* apres;
        int messages, bips;
    } lignes[] = {
        {"12a", "123", 1, 0}, {"1 2", "123", 1, 0}, {"-12", "123", 1, 0}, {"1,2", "123", 1, 0},
        {"007", "007", 0, 0}, {"0007", "007", 0, 1}, {"\r\n45\n", "45", 0, 0},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(l.texte);
        fausse.questions.clear();
        bips = 0;
        f.setText(QString::fromLatin1(l.texte));
        EXPECT_EQ(f.text(), QString::fromLatin1(l.apres));
        EXPECT_EQ(fausse.questions.size(), l.messages);
        if (l.messages) {
            EXPECT_EQ(fausse.questions[0].msg, QStringLiteral("This field only accepts digits!"));
        }
        EXPECT_EQ(bips, l.bips);
    }
    // Emptied: the last value comes back wholly selected.
    f.setText(QString());
    EXPECT_EQ(f.text(), QStringLiteral("45"));
    EXPECT_EQ(f.sel_start(), 0);
    EXPECT_EQ(f.sel_length(), 2);
}

TEST_F(Fields, DigitFieldMinimum)
{
    textfield_entier_positif f;
    f.valeur_mini = 1;
    f.setText(QStringLiteral("1"));
    f.ouvrir();
    f.setText(QStringLiteral("0"));
    EXPECT_EQ(f.text(), QStringLiteral("1"));
    EXPECT_TRUE(fausse.questions.isEmpty());
    f.setText(QStringLiteral("01"));
    EXPECT_EQ(f.text(), QStringLiteral("01"));

    textfield_entier_positif g;
    g.valeur_mini = 5;
    g.alerte_mini = true;
    g.setText(QStringLiteral("7"));
    g.ouvrir();
    g.setText(QStringLiteral("3"));
    EXPECT_EQ(g.text(), QStringLiteral("7"));
    ASSERT_EQ(fausse.questions.size(), 1);
    EXPECT_EQ(fausse.questions[0].msg, QStringLiteral("The minimum value of this field is 5!"));

    // A first text outside the limits is not kept as the value to come back to.
    textfield_entier_positif h;
    h.nb_maxi_chiffres = 2;
    h.setText(QStringLiteral("12345"));
    h.ouvrir();
    EXPECT_EQ(h.text(), QString());
}

TEST_F(Fields, DecimalFieldRulesAndValue)
{
    textfield_reel_positif f;
    f.nb_maxi_chiffres_entiers = 4;
    f.nb_maxi_chiffes_decimaux = 2;
    for (const char* bon : {"1234,56", "1234.5", "12", ",5", ""}) {
        SCOPED_TRACE(bon);
        f.setText(QString::fromLatin1(bon));
        EXPECT_EQ(f.text(), QString::fromLatin1(bon));
    }
    f.setText(QStringLiteral("12"));
    for (const char* trop : {"12345", "1,234"}) {
        SCOPED_TRACE(trop);
        bips = 0;
        f.setText(QString::fromLatin1(trop));
        EXPECT_EQ(f.text(), QStringLiteral("12"));
        EXPECT_EQ(bips, 1);
    }
    for (const char* faux : {"1,2,3", "1.2.3", "1,2.3", "-1", "12a"}) {
        SCOPED_TRACE(faux);
        fausse.questions.clear();
        f.setText(QString::fromLatin1(faux));
        EXPECT_EQ(f.text(), QStringLiteral("12"));
        ASSERT_EQ(fausse.questions.size(), 1);
        EXPECT_EQ(fausse.questions[0].msg, QStringLiteral("This field only accepts a number!"));
    }
    struct {
        const char* t;
        double v;
    } valeurs[] = {{"1234,56", 1234.56}, {",5", 0.5}, {"12.", 12}, {"", 0}, {",", 0}};
    for (const auto& v : valeurs) {
        f.setText(QString::fromLatin1(v.t));
        EXPECT_DOUBLE_EQ(f.valeur(), v.v) << v.t;
    }
}

namespace {

// Runs the event loop until the condition holds; false once a generous bound has passed.
bool attend_evenements(const std::function<bool()>& condition)
{
    QDeadlineTimer fin(30000);
    while (!condition() && !fin.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return condition();
}

// A drop as the window system delivers it: enter, move, then the drop, each through the widget's
// own event handling. The drop event itself, to read what the drag source is told.
struct depot_reel {
    std::unique_ptr<QDropEvent> drop;
    bool entree_acceptee = false;
    depot_reel(QWidget* cible, const QMimeData* m)
    {
        const QPointF centre(cible->width() / 2.0, cible->height() / 2.0);
        QDragEnterEvent entree(centre.toPoint(), Qt::CopyAction, m, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cible, &entree);
        entree_acceptee = entree.isAccepted();
        QDragMoveEvent mouvement(centre.toPoint(), Qt::CopyAction, m, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cible, &mouvement);
        drop = std::make_unique<QDropEvent>(centre, Qt::CopyAction, m, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cible, drop.get());
    }
};

// The data of a drag the platform hands to a field again: it can no longer be read.
class donnees_illisibles : public QMimeData {
public:
    QStringList formats() const override { return {QStringLiteral("text/uri-list"), QStringLiteral("text/plain")}; }

protected:
    QVariant retrieveData(const QString&, QMetaType) const override { return {}; }
};

// The data of a drag from another program, read anew from it at each look: they name a file for
// the first `lectures` looks, then nothing (the drag ended meanwhile, its source answers no more).
class donnees_fugaces : public QMimeData {
public:
    donnees_fugaces(const QString& fichier, int lectures) : url_(QUrl::fromLocalFile(fichier)), restantes_(lectures) {}
    QStringList formats() const override { return {QStringLiteral("text/uri-list")}; }

protected:
    QVariant retrieveData(const QString&, QMetaType) const override
    {
        if (restantes_ <= 0)
            return {};
        --restantes_;
        return QVariant(QList<QVariant>{url_});
    }

private:
    QUrl url_;
    mutable int restantes_;
};

} // namespace

TEST_F(Fields, DroppedTextFileThatCannotBeReadIsRefusedAndTold)
{
    QTemporaryDir d;
    const QString dossier = d.filePath(QStringLiteral("dossier.txt"));
    ASSERT_TRUE(QDir().mkpath(dossier));
    const QString grand = d.filePath(QStringLiteral("grand.txt"));
    {
        QFile f(grand);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(16 * 1024 * 1024 + 1));
    }
    const QString bon = d.filePath(QStringLiteral("bon.txt"));
    {
        QFile f(bon);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("12");
    }
    struct cas {
        QString chemin;
        const char* raison;
    };
    // A FIFO named like a text file: taking it must not wait for a writer.
    const QString fifo = d.filePath(QStringLiteral("tube.txt"));
    const essais::tube_nomme tube(fifo);
    ASSERT_TRUE(tube.valide());
    const cas refus[] = {{d.filePath(QStringLiteral("absent.txt")), "could not be found"},
                         {dossier, "is a folder"},
                         {grand, "is too large for a data field"},
                         {fifo, "is not a regular file"}};
    textfield_saisie champ;
    textarea_saisie zone;
    champ.resize(200, 22);
    zone.resize(200, 100);
    // The window system delivers a drop to the widget under the pointer: the area's viewport.
    const std::pair<QWidget*, std::function<QString()>> cibles[] = {
        {&champ, [&] { return champ.text(); }}, {zone.viewport(), [&] { return zone.toPlainText(); }}};
    for (const auto& [cible, texte_de] : cibles) {
        for (const cas& c : refus) {
            SCOPED_TRACE(c.chemin.toStdString());
            fausse.questions.clear();
            QMimeData m;
            m.setUrls({QUrl::fromLocalFile(c.chemin)});
            const depot_reel depot(cible, &m);
            EXPECT_FALSE(depot.drop->isAccepted()) << "the drag source was told the drop was taken";
            // Refused as it enters: the drop never reaches the field, and the source gets nothing.
            EXPECT_FALSE(depot.entree_acceptee);
            EXPECT_TRUE(texte_de().isEmpty());
            // What the drop would say had it arrived (a file that changed after the drag entered).
            QString echec;
            EXPECT_FALSE(texte_depose(&m, &echec));
            EXPECT_TRUE(echec.contains(QDir::toNativeSeparators(c.chemin)));
            EXPECT_TRUE(echec.contains(QLatin1String(c.raison))) << echec.toStdString();
        }
        fausse.questions.clear();
        QMimeData m;
        m.setUrls({QUrl::fromLocalFile(bon)});
        const depot_reel depot(cible, &m);
        EXPECT_TRUE(depot.drop->isAccepted());
        EXPECT_EQ(depot.drop->dropAction(), Qt::CopyAction);
        QCoreApplication::processEvents();
        EXPECT_TRUE(fausse.questions.isEmpty());
        EXPECT_EQ(texte_de(), QStringLiteral("12"));
    }
}

// A data field holds the longest datum whole (far past Qt's default cut of a line), and refuses
// whole, with a message, whatever would make it longer: a paste (the keyboard's or the menu's),
// a drop, a key. The text stays as it was and the huge text is never laid out. The client
// programming area bounds each of its lines, not the whole text.
TEST_F(Fields, DataFieldsRefuseWhatWouldPassTheLongestDatum)
{
    const qsizetype borne = plateforme::longueur_max_donnee;
    const QString enorme(2000000, u'7');
    textfield_saisie champ;
    textarea_saisie zone;
    zone_donnees lignes(nullptr, true);
    struct cible {
        const char* nom;
        QWidget* w;
        std::function<QString()> texte;
        std::function<void(const QString&)> definit;
        std::function<bool(QMimeData*)> depose;
    };
    const cible cibles[] = {
        {"field", &champ, [&] { return champ.text(); }, [&](const QString& t) { champ.setText(t); },
         [&](QMimeData* m) { return champ.depose(m); }},
        {"area", &zone, [&] { return zone.toPlainText(); }, [&](const QString& t) { zone.setPlainText(t); },
         [&](QMimeData* m) { return zone.depose(m); }},
        {"one datum a line", &lignes, [&] { return lignes.toPlainText(); },
         [&](const QString& t) { lignes.setPlainText(t); }, nullptr},
    };
    const auto refus_dit = [&] {
        return fausse.questions.size() == 1
            && fausse.questions[0].msg.contains(QStringLiteral("at most %1 characters").arg(borne))
            && fausse.questions[0].msg.contains(QStringLiteral("Nothing was inserted"));
    };
    for (const cible& c : cibles) {
        SCOPED_TRACE(c.nom);
        c.definit(QStringLiteral("12"));
        c.w->setFocus();
        // The keyboard's paste of a huge clipboard: refused whole, and told.
        fausse.questions.clear();
        QGuiApplication::clipboard()->setText(enorme);
        QTest::keyClick(c.w, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.texte(), QStringLiteral("12"));
        EXPECT_TRUE(refus_dit());
        // A drop of it: refused, told once the drop has ended.
        if (c.depose) {
            fausse.questions.clear();
            QMimeData m;
            m.setText(enorme);
            EXPECT_FALSE(c.depose(&m));
            EXPECT_EQ(c.texte(), QStringLiteral("12"));
            ASSERT_TRUE(attend_evenements([&] { return !fausse.questions.isEmpty(); }));
            EXPECT_TRUE(refus_dit());
        }
        // Up to the longest datum, taken whole.
        fausse.questions.clear();
        QGuiApplication::clipboard()->setText(QString(borne - 2, u'8'));
        QTest::keyClick(c.w, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.texte().size(), borne);
        EXPECT_TRUE(fausse.questions.isEmpty());
        // One key more: refused, and told.
        QTest::keyClick(c.w, Qt::Key_9);
        EXPECT_EQ(c.texte().size(), borne);
        EXPECT_FALSE(c.texte().contains(u'9'));
        EXPECT_TRUE(refus_dit());
        c.definit(QString());
    }
    // Each line of the client programming area is one datum: many long lines are taken, one line
    // too long is not.
    fausse.questions.clear();
    const QString longue(borne, u'5');
    QGuiApplication::clipboard()->setText(longue + u'\n' + longue + QStringLiteral("\r\n") + longue);
    QTest::keyClick(&lignes, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(lignes.toPlainText().size(), 3 * borne + 2);
    EXPECT_TRUE(fausse.questions.isEmpty());
    QTest::keyClick(&lignes, Qt::Key_Return);
    QTest::keyClick(&lignes, Qt::Key_1);
    EXPECT_TRUE(lignes.toPlainText().endsWith(QStringLiteral("\n1")));
    QTest::keyClick(&lignes, Qt::Key_Up);
    QTest::keyClick(&lignes, Qt::Key_2);
    EXPECT_TRUE(refus_dit());
    EXPECT_EQ(lignes.toPlainText().size(), 3 * borne + 4);
}

// What a look at the file tells is told during the drag: a missing file, a folder or a file too
// large is refused as soon as it enters and while it moves, so the source shows the drop refused
// and is told nothing was taken. A file that goes missing after the drag entered is refused to
// each hand-over of the drag after it went, and at the drop, with the window that says why.
TEST_F(Fields, FilesThatCannotBeTakenAreRefusedDuringTheDrag)
{
    QTemporaryDir d;
    const QString dossier = d.filePath(QStringLiteral("dossier.txt"));
    ASSERT_TRUE(QDir().mkpath(dossier));
    const QString grand = d.filePath(QStringLiteral("grand.txt"));
    const QString limite = d.filePath(QStringLiteral("limite.txt"));
    for (const auto& [chemin, taille] : {std::pair{grand, 16 * 1024 * 1024 + 1}, std::pair{limite, 16 * 1024 * 1024}}) {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(taille));
    }
    const QString disparu = d.filePath(QStringLiteral("disparu.txt"));
    struct cas {
        QString chemin;
        bool pris;
    };
    const cas lignes[] = {{d.filePath(QStringLiteral("absent.txt")), false},
                          {dossier, false},
                          {grand, false},
                          // Within the size read, but its text is far longer than a datum.
                          {limite, false},
                          {disparu, true}};
    textfield_saisie champ;
    textarea_saisie zone;
    champ.resize(200, 22);
    zone.resize(200, 100);
    for (QWidget* cible : {static_cast<QWidget*>(&champ), zone.viewport()}) {
        for (const cas& c : lignes) {
            SCOPED_TRACE(c.chemin.toStdString());
            {
                QFile f(disparu);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("12");
            }
            QMimeData m;
            m.setUrls({QUrl::fromLocalFile(c.chemin)});
            const QPoint centre(cible->width() / 2, cible->height() / 2);
            QDragEnterEvent entree(centre, Qt::CopyAction | Qt::MoveAction, &m, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(cible, &entree);
            EXPECT_EQ(entree.isAccepted(), c.pris) << "entering";
            if (!entree.isAccepted())
                continue;
            QDragMoveEvent mouvement(centre, Qt::CopyAction | Qt::MoveAction, &m, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(cible, &mouvement);
            EXPECT_EQ(mouvement.isAccepted(), c.pris) << "moving";
        }
        // Gone between the move and the drop: refused at the drop, and told.
        fausse.questions.clear();
        QMimeData m;
        m.setUrls({QUrl::fromLocalFile(disparu)});
        const QPoint centre(cible->width() / 2, cible->height() / 2);
        QDragEnterEvent entree(centre, Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cible, &entree);
        QDragMoveEvent mouvement(centre, Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cible, &mouvement);
        ASSERT_TRUE(mouvement.isAccepted());
        ASSERT_TRUE(QFile::remove(disparu));
        // The platform hands the drag to the field again once its file goes, and the data of a
        // drag handed again cannot be read: the field judges it by the file it watched. Handed
        // again once more (the file changed twice), when no file is watched any more, it is
        // refused too, never taken for an empty text: the source must not hear, just before the
        // button is released, that the file gone can be dropped.
        donnees_illisibles encore;
        for (int fois = 1; fois <= 2; ++fois) {
            QDragMoveEvent repasse(centre, Qt::CopyAction, &encore, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(cible, &repasse);
            EXPECT_FALSE(repasse.isAccepted()) << "handed again, time " << fois;
        }
        QDropEvent depot(QPointF(centre), Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cible, &depot);
        EXPECT_FALSE(depot.isAccepted());
        EXPECT_EQ(depot.dropAction(), Qt::IgnoreAction);
        ASSERT_TRUE(attend_evenements([&] { return !fausse.questions.isEmpty(); }));
        EXPECT_TRUE(fausse.questions[0].msg.contains(QLatin1String("could not be found")));
    }
    EXPECT_TRUE(champ.text().isEmpty());
    EXPECT_TRUE(zone.toPlainText().isEmpty());
}

// A field watches a dragged file only while the drag rests over it: once the drag has left or
// been dropped, a drag handed again is refused, never judged by the file it took before.
TEST_F(Fields, TheWatchedFileIsForgottenOnceTheDragHasLeftOrDropped)
{
    QTemporaryDir d;
    const QString fichier = d.filePath(QStringLiteral("depot.txt"));
    textfield_saisie champ;
    textarea_saisie zone;
    champ.resize(200, 22);
    zone.resize(200, 100);
    struct cible {
        const char* nom;
        QWidget* w;
    };
    const cible cibles[] = {{.nom = "field", .w = &champ}, {.nom = "area", .w = zone.viewport()}};
    enum class fin { quitte, deposee };
    struct cas {
        const char* nom;
        fin f;
    };
    const cas lignes[] = {{.nom = "left", .f = fin::quitte}, {.nom = "dropped", .f = fin::deposee}};
    for (const cible& c : cibles) {
        for (const cas& k : lignes) {
            SCOPED_TRACE(std::string(c.nom) + ", " + k.nom);
            {
                QFile f(fichier);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("12");
            }
            QMimeData m;
            m.setUrls({QUrl::fromLocalFile(fichier)});
            const QPoint centre(c.w->width() / 2, c.w->height() / 2);
            QDragEnterEvent entree(centre, Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(c.w, &entree);
            QDragMoveEvent mouvement(centre, Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(c.w, &mouvement);
            ASSERT_TRUE(mouvement.isAccepted());
            // While it rests there, a drag handed again is judged by the file watched.
            donnees_illisibles encore;
            QDragMoveEvent repasse(centre, Qt::CopyAction, &encore, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(c.w, &repasse);
            ASSERT_TRUE(repasse.isAccepted());
            if (k.f == fin::quitte) {
                QDragLeaveEvent sortie;
                QCoreApplication::sendEvent(c.w, &sortie);
            } else {
                QDropEvent depot(QPointF(centre), Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(c.w, &depot);
                ASSERT_TRUE(depot.isAccepted());
            }
            // Handed again afterwards, the drag enters the field anew.
            QDragEnterEvent apres(centre, Qt::CopyAction, &encore, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(c.w, &apres);
            EXPECT_FALSE(apres.isAccepted());
        }
    }
}

// A drag whose source ends while the field looks at it (its data, read anew at each look, are
// gone from one look to the next) is handled whatever the look it ends at: the field takes the
// file's text and tells the source so, or takes nothing and tells it that, and says nothing.
TEST_F(Fields, DragWhoseSourceEndsWhileTheFieldLooksIsTakenWholeOrRefused)
{
    QTemporaryDir d;
    const QString fichier = d.filePath(QStringLiteral("depot.txt"));
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("12");
    }
    textfield_saisie champ;
    textarea_saisie zone;
    champ.resize(200, 22);
    zone.resize(200, 100);
    struct cible {
        const char* nom;
        QWidget* w;
        std::function<void()> vide;
        std::function<QString()> texte;
    };
    const cible cibles[] = {
        {.nom = "field", .w = &champ, .vide = [&] { champ.clear(); }, .texte = [&] { return champ.text(); }},
        {.nom = "area", .w = zone.viewport(), .vide = [&] { zone.clear(); }, .texte = [&] { return zone.toPlainText(); }}};
    for (const cible& c : cibles) {
        // Up to past the last look the drag's enter, move and drop take.
        for (int lectures = 0; lectures <= 12; ++lectures) {
            SCOPED_TRACE(std::string(c.nom) + ", looks answered: " + std::to_string(lectures));
            c.vide();
            fausse.questions.clear();
            donnees_fugaces m(fichier, lectures);
            const depot_reel depot(c.w, &m);
            QCoreApplication::processEvents();
            EXPECT_EQ(c.texte(), depot.drop->isAccepted() ? QStringLiteral("12") : QString());
            EXPECT_TRUE(fausse.questions.isEmpty());
        }
        // Every look answered: taken.
        c.vide();
        donnees_fugaces m(fichier, 1000);
        const depot_reel depot(c.w, &m);
        EXPECT_TRUE(depot.drop->isAccepted());
        EXPECT_EQ(c.texte(), QStringLiteral("12"));
    }
}

// A drop that the field would refuse for the longest datum is refused while the drag moves, not
// only at the drop: the size is known, and the source must not hear that its text was copied.
// What fits is still taken, and the selection counts as the drop keeps it.
TEST_F(Fields, DragWhoseDropPassesTheLongestDatumIsRefusedWhileItMoves)
{
    QTemporaryDir d;
    const auto fichier = [&](const char* nom, const QByteArray& octets) {
        const QString c = d.filePath(QString::fromLatin1(nom));
        QFile f(c);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        return c;
    };
    const qsizetype borne = plateforme::longueur_max_donnee;
    const QString grand = fichier("grand.txt", QByteArray(2 * 1024 * 1024, '7'));
    const QString juste = fichier("juste.txt", QByteArray(borne - 2, '7'));
    const QString un_de_trop = fichier("trop.txt", QByteArray(borne - 1, '7'));
    textfield_saisie champ;
    textarea_saisie zone;
    champ.resize(200, 22);
    zone.resize(200, 100);
    struct cible {
        const char* nom;
        QWidget* w;
        std::function<void(const QString&)> definit;
        std::function<QString()> texte;
    };
    const cible cibles[] = {
        {"field", &champ, [&](const QString& t) { champ.setText(t); champ.definit_selection(1, 1); },
         [&] { return champ.text(); }},
        {"area", zone.viewport(), [&](const QString& t) { zone.setPlainText(t); zone.definit_selection(1, 1); },
         [&] { return zone.toPlainText(); }},
    };
    struct cas {
        QString chemin;
        bool pris;
    };
    const cas lignes[] = {{grand, false}, {un_de_trop, false}, {juste, true}};
    for (const cible& c : cibles) {
        SCOPED_TRACE(c.nom);
        for (const cas& k : lignes) {
            SCOPED_TRACE(k.chemin.toStdString());
            fausse.questions.clear();
            c.definit(QStringLiteral("12"));
            QMimeData m;
            m.setUrls({QUrl::fromLocalFile(k.chemin)});
            const QPoint centre(c.w->width() / 2, c.w->height() / 2);
            QDragEnterEvent entree(centre, Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(c.w, &entree);
            EXPECT_EQ(entree.isAccepted(), k.pris) << "entering";
            QDragMoveEvent mouvement(centre, Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(c.w, &mouvement);
            EXPECT_EQ(mouvement.isAccepted(), k.pris) << "moving";
            // Nothing is said while the drag passes over.
            QCoreApplication::processEvents();
            EXPECT_TRUE(fausse.questions.isEmpty());
            if (!k.pris)
                continue;
            QDropEvent depot(QPointF(centre), Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(c.w, &depot);
            EXPECT_TRUE(depot.isAccepted());
            EXPECT_EQ(c.texte().size(), borne);
        }
    }
    // The same for a dragged text.
    champ.setText(QStringLiteral("12"));
    QMimeData m;
    m.setText(QString(borne, u'7'));
    QDragMoveEvent mouvement(QPoint(5, 5), Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&champ, &mouvement);
    EXPECT_FALSE(mouvement.isAccepted());
}

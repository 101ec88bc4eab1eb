#include "aide_ui.h"
#include "quorvane/core/widgets/accesseurs.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/resolution.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace ui;

namespace {

QStringList lignes(const QListWidget* l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

QStringList lignes(const QComboBox* p)
{
    QStringList r;
    for (int i = 0; i < p->count(); ++i)
        r << p->itemText(i);
    return r;
}

// The list window with the page's rows, as "Other..." shows it.
w_resolution& fenetre_avec(const QStringList& l)
{
    w_resolution& w = w_resolution::instance();
    w.lb_valeurs()->clear();
    w.lb_valeurs()->addItems(l);
    w.chn_resolution()->clear();
    return w;
}

// The operator's pick of a row: a press opens the pop-up's menu, the keys go to the row, Return
// takes it.
void choisit(popup_resolution* p, int ligne)
{
    QTest::mousePress(p, Qt::LeftButton);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu did not open";
    QTest::keyClick(p->view(), Qt::Key_Home);
    for (int i = 0; i < ligne; ++i)
        QTest::keyClick(p->view(), Qt::Key_Down);
    QTest::keyClick(p->view(), Qt::Key_Return);
}

void saisit(w_resolution& w, const QString& t)
{
    w.lb_valeurs()->clearSelection();
    w.chn_resolution()->setText(t);
}

} // namespace

class Resolution : public fixture_ui {
protected:
    alerte_factice fausse;
    void SetUp() override
    {
        fixture_ui::SetUp();
        installe_dialogue(&fausse);
    }
    popup_resolution* nouveau_popup(QWidget* parent)
    {
        auto* p = new popup_resolution(parent);
        p->ajoute_lignes(popup_resolution::lignes_initiales());
        p->setCurrentIndex(p->ligne_de_valeur(popup_resolution::resolution_initiale));
        p->ouvrir();
        return p;
    }
};

TEST_F(Resolution, AddingKeepsAscendingOrderAndOneRowPerNumber)
{
    w_resolution& w = fenetre_avec(popup_resolution::lignes_initiales());
    struct cas {
        const char* saisie;
        bool ajoute;
        bool message;
    } lignes_cas[] = {
        {"500", true, false}, {"300", false, false}, {"4000", false, true}, {"72", true, false},
        {"3600", false, false}, {"812,8", false, false}, {"71,99", false, true},
    };
    for (const auto& c : lignes_cas) {
        SCOPED_TRACE(c.saisie);
        const int avant = w.lb_valeurs()->count();
        fausse.questions.clear();
        saisit(w, QString::fromLatin1(c.saisie));
        ASSERT_TRUE(w.bt_ajouter()->isEnabled());
        w.bt_ajouter()->click();
        EXPECT_EQ(w.lb_valeurs()->count(), avant + (c.ajoute ? 1 : 0));
        EXPECT_EQ(fausse.questions.size(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(fausse.questions[0].msg, QStringLiteral("Error, enter any number between 72 and 3600!"));
        }
        // A refused value stays in the field.
        EXPECT_EQ(w.chn_resolution()->text().isEmpty(), !c.message);
    }
    const QStringList l = lignes(w.lb_valeurs());
    EXPECT_EQ(l.indexOf("500"), l.indexOf("360") + 1);
    EXPECT_EQ(l.first(), QStringLiteral("72"));
}

TEST_F(Resolution, ChangingARow)
{
    w_resolution& w = fenetre_avec({"300", "600", "1200"});
    // Onto a number another row holds: the row being changed is kept.
    w.clic_ligne(1);
    w.chn_resolution()->setText(QStringLiteral("1200"));
    ASSERT_TRUE(w.bt_modifier()->isEnabled());
    w.bt_modifier()->click();
    EXPECT_EQ(lignes(w.lb_valeurs()), QStringList({"300", "600", "1200"}));
    // A new number moves the row to its place.
    w.clic_ligne(0);
    w.chn_resolution()->setText(QStringLiteral("900"));
    w.bt_modifier()->click();
    EXPECT_EQ(lignes(w.lb_valeurs()), QStringList({"600", "900", "1200"}));
    // The same text only clears the selection and the field.
    w.clic_ligne(0);
    w.chn_resolution()->setText(QStringLiteral("60"));
    w.chn_resolution()->setText(QStringLiteral("600"));
    w.bt_modifier()->click();
    EXPECT_EQ(lignes(w.lb_valeurs()), QStringList({"600", "900", "1200"}));
    EXPECT_TRUE(w.lb_valeurs()->selectedItems().isEmpty());
    EXPECT_TRUE(w.chn_resolution()->text().isEmpty());
}

TEST_F(Resolution, ButtonStates)
{
    w_resolution& w = fenetre_avec({"300", "600"});
    auto etat = [&] {
        return QString("%1%2%3%4").arg(w.bt_ajouter()->isEnabled()).arg(w.bt_modifier()->isEnabled())
            .arg(w.bt_supprimer()->isEnabled()).arg(w.bt_ok()->isEnabled());
    };
    ui::script_modal s;
    s.ajoute([&](w_secondaire&) {
        EXPECT_EQ(etat(), QStringLiteral("0000"));
        w.clic_ligne(0);
        EXPECT_EQ(etat(), QStringLiteral("0011"));
        w.chn_resolution()->setText(QStringLiteral("3001"));
        EXPECT_EQ(etat(), QStringLiteral("1100"));
        w.chn_resolution()->clear();
        EXPECT_EQ(etat(), QStringLiteral("0000"));
        w.clic_ligne(1);
        w.bt_supprimer()->click();
        w.clic_ligne(0);
        w.bt_supprimer()->click();
        EXPECT_EQ(w.lb_valeurs()->count(), 0);
        EXPECT_FALSE(w.bt_ok()->isEnabled());
        // Neither Return nor Escape leaves the window.
        QTest::keyClick(&w, Qt::Key_Escape);
        QTest::keyClick(&w, Qt::Key_Return);
        EXPECT_TRUE(w.isVisible());
        w.bt_annuler()->click();
    });
    w.montrer();
    EXPECT_EQ(s.nb_echecs(), 0);
}

TEST_F(Resolution, OtherThenOkHandsTheListBack)
{
    QWidget page;
    popup_resolution* p = nouveau_popup(&page);
    EXPECT_DOUBLE_EQ(p->valeur, 300);
    EXPECT_EQ(p->itemText(p->count() - 1), popup_resolution::autre);
    QSignalSpy change(p, &popup_resolution::Change);
    ui::script_modal s;
    s.ajoute([](w_secondaire& f) {
        auto& w = static_cast<w_resolution&>(f);
        EXPECT_EQ(w.lb_valeurs()->count(), 14);
        w.clic_ligne(8);
        w.bt_ok()->click();
    });
    choisit(p, p->count() - 1);
    EXPECT_EQ(p->currentText(), QStringLiteral("1219.2"));
    EXPECT_DOUBLE_EQ(p->valeur, 1219.2);
    EXPECT_EQ(lignes(p), popup_resolution::lignes_initiales() + QStringList{popup_resolution::autre});
    EXPECT_GE(change.count(), 1);
    for (const auto& args : change)
        (void)args;
    EXPECT_EQ(s.nb_echecs(), 0);
}

TEST_F(Resolution, CancelComesBackToTheRowAndTellsThePageOnce)
{
    QWidget page;
    popup_resolution* p = nouveau_popup(&page);
    QSignalSpy change(p, &popup_resolution::Change);
    ui::script_modal s;
    s.ajoute([](w_secondaire& f) { static_cast<w_resolution&>(f).bt_annuler()->click(); });
    choisit(p, p->count() - 1);
    EXPECT_EQ(p->currentText(), QStringLiteral("300"));
    EXPECT_DOUBLE_EQ(p->valeur, 300);
    EXPECT_EQ(change.count(), 1);
}

TEST_F(Resolution, NeverHandsBackAnEmptyListNorZeroDpi)
{
    QWidget page;
    popup_resolution* p = nouveau_popup(&page);
    QList<double> vues;
    QObject::connect(p, &popup_resolution::Change, [&] { vues << p->valeur; });
    ui::script_modal s;
    s.ajoute([](w_secondaire& f) {
        auto& w = static_cast<w_resolution&>(f);
        while (w.lb_valeurs()->count() > 0) {
            w.clic_ligne(0);
            w.bt_supprimer()->click();
        }
        // A double-click on the emptied list finds no row and does nothing.
        w.double_clic_ligne(0);
        EXPECT_TRUE(w.isVisible());
        w.valider();
    });
    choisit(p, p->count() - 1);
    EXPECT_EQ(p->count(), 15);
    EXPECT_DOUBLE_EQ(p->valeur, 300);
    EXPECT_FALSE(vues.contains(0.0));
    // A pop-up of one value row always comes back on it.
    p->remplace_lignes({"600"});
    p->selectionne(0);
    s.ajoute([](w_secondaire& f) { static_cast<w_resolution&>(f).bt_annuler()->click(); });
    choisit(p, 1);
    EXPECT_EQ(p->currentIndex(), 0);
    EXPECT_EQ(s.nb_echecs(), 0);
}

TEST_F(Resolution, NearestRowAndGoingBack)
{
    popup_resolution p;
    p.remplace_lignes({"300", "600", "1200"});
    struct {
        double v;
        int ligne;
    } cas[] = {{400, 0}, {450, 1}, {100, 0}, {5000, 2}, {600, 1}};
    for (const auto& c : cas)
        EXPECT_EQ(p.ligne_la_plus_proche(c.v), c.ligne) << c.v;
    popup_resolution vide;
    vide.remplace_lignes({});
    EXPECT_EQ(vide.ligne_la_plus_proche(300), -1);

    // Going back finds a row typed with a comma too.
    p.remplace_lignes({"300", "812,8", "1200"});
    p.selectionne(2);
    p.valeur_memo = 812.8;
    p.annule_changement();
    EXPECT_EQ(p.currentIndex(), 1);
    EXPECT_DOUBLE_EQ(p.valeur, 812.8);
    p.valeur_memo = 777;
    p.annule_changement();
    EXPECT_EQ(p.currentIndex(), 1);
}

// "Other..." is known by its data wherever it stands: a resolution row placed after it is a value
// like the others, and "Other..." is never taken for one (its number would be 0).
TEST_F(Resolution, OtherIsFoundByItsDataNotItsPlace)
{
    QWidget page;
    popup_resolution* p = nouveau_popup(&page);
    p->remplace_lignes({"300", "600"});
    preferences::insere_ligne_resolution(*p, p->count(), QStringLiteral("2400"));   // after "Other..."
    ASSERT_EQ(lignes(p), (QStringList{"300", "600", popup_resolution::autre, "2400"}));
    EXPECT_EQ(p->ligne_la_plus_proche(5000), 3);
    EXPECT_EQ(p->ligne_la_plus_proche(1000), 1);
    EXPECT_EQ(p->ligne_la_plus_proche(10), 0);
    p->valeur_memo = 2400;
    p->annule_changement();
    EXPECT_EQ(p->currentIndex(), 3);
    EXPECT_DOUBLE_EQ(p->valeur, 2400);
    // The list window gets every resolution row and never "Other...".
    ui::script_modal s;
    QStringList vues;
    s.ajoute([&](w_secondaire& f) {
        auto& w = static_cast<w_resolution&>(f);
        vues = lignes(w.lb_valeurs());
        w.bt_annuler()->click();
    });
    choisit(p, 2);
    EXPECT_EQ(vues, (QStringList{"300", "600", "2400"}));
    EXPECT_EQ(p->currentText(), QStringLiteral("2400"));
    EXPECT_EQ(s.nb_echecs(), 0);
}

TEST_F(Resolution, LeftWithoutSelectionPicksTheRowNearestTheOldValue)
{
    QWidget page;
    popup_resolution* p = nouveau_popup(&page);
    p->valeur = 400;
    p->valeur_memo = 400;
    ui::script_modal s;
    s.ajoute([](w_secondaire& f) {
        auto& w = static_cast<w_resolution&>(f);
        w.lb_valeurs()->clearSelection();
        w.valider();
    });
    choisit(p, p->count() - 1);
    EXPECT_EQ(p->currentText(), QStringLiteral("360"));
}

TEST_F(Resolution, PressThenAnotherRowThenRefusal)
{
    QWidget page;
    popup_resolution* p = nouveau_popup(&page);
    QStringList ordre;
    QObject::connect(p, &popup_resolution::MouseDown, [&] { ordre << QString("down %1").arg(p->valeur_memo); });
    QObject::connect(p, &popup_resolution::Change, [&] { ordre << QString("change %1").arg(p->valeur); });
    p->valeur_memo = 0;
    choisit(p, 5);
    EXPECT_EQ(ordre, QStringList({"down 0", "change 800"}));
    EXPECT_DOUBLE_EQ(p->valeur_memo, 300);
    p->annule_changement();
    EXPECT_EQ(p->currentText(), QStringLiteral("300"));
}

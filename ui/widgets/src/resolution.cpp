#include "quorvane/ui/widgets/resolution.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/widgets/accesseurs.h"
#include "quorvane/core/widgets/boites_fenetre.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/champs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace ui {
namespace {
double nombre(const QString& t) { return bibliotheque::string_to_double(t); }

// What a row of the pop-up is, by its data: a resolution (its number), or "Other...".
using preferences::genre_ligne_resolution;
bool est_autre(const QComboBox& c, int i)
{
    const QVariant v = c.itemData(i);
    return v.metaType() == QMetaType::fromType<genre_ligne_resolution>()
        && v.value<genre_ligne_resolution>() == genre_ligne_resolution::autre;
}
// The resolution rows, in their order: every row but "Other...".
QList<int> lignes_valeur(const QComboBox& c)
{
    QList<int> l;
    for (int i = 0; i < c.count(); ++i)
        if (!est_autre(c, i))
            l.append(i);
    return l;
}
double valeur_de(const QComboBox& c, int i) { return preferences::valeur_ligne_resolution(c, i).value_or(0); }
} // namespace

// ---- The pop-up ------------------------------------------------------------------------------

popup_resolution::popup_resolution(QWidget* parent) : QComboBox(parent)
{
    setFont(bibliotheque::police_ui());
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int i) { changement(i, false); });
    connect(this, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && est_autre(*this, i))
            changement(i, true);
    });
}

QStringList popup_resolution::lignes_initiales()
{
    return {"200", "204", "300", "360", "600", "800", "812.8", "1200", "1219.2", "1270", "1800", "2400", "2540", "3600"};
}

void popup_resolution::ouvrir()
{
    valeur = valeur_de(*this, currentIndex());
    ajoute_item_autre();
}

void popup_resolution::ajoute_item_autre()
{
    const QSignalBlocker b(this);
    addItem(autre, QVariant::fromValue(genre_ligne_resolution::autre));
}

void popup_resolution::ajoute_lignes(const QStringList& lignes)
{
    for (const QString& l : lignes)
        preferences::insere_ligne_resolution(*this, -1, l);
}

int popup_resolution::ligne_de_valeur(double v) const
{
    for (const int i : lignes_valeur(*this))
        if (valeur_de(*this, i) == v)
            return i;
    return -1;
}

void popup_resolution::remplace_lignes(const QStringList& lignes)
{
    const QSignalBlocker b(this);
    clear();
    ajoute_lignes(lignes);
    addItem(autre, QVariant::fromValue(genre_ligne_resolution::autre));
    setCurrentIndex(-1);
}

void popup_resolution::selectionne(int i)
{
    if (i == currentIndex())
        changement(i, false);
    else
        setCurrentIndex(i);
}

void popup_resolution::annule_changement()
{
    for (const int i : lignes_valeur(*this)) {
        if (valeur_de(*this, i) == valeur_memo) {
            valeur = valeur_memo;
            selectionne(i);
            return;
        }
    }
}

int popup_resolution::ligne_la_plus_proche(double v) const
{
    const QList<int> lignes = lignes_valeur(*this);
    if (lignes.isEmpty())
        return -1;
    for (qsizetype k = 0; k < lignes.size(); ++k) {
        const double x = valeur_de(*this, lignes[k]);
        if (x < v)
            continue;
        if (x == v || k == 0)
            return lignes[k];
        const double dessous = v - valeur_de(*this, lignes[k - 1]);
        return dessous < x - v ? lignes[k - 1] : lignes[k];
    }
    return lignes.last();
}

void popup_resolution::changement(int index, bool autre_choisi)
{
    bool dire = false;
    if (autre_choisi) {
        w_resolution& w = w_resolution::instance();
        w.lb_valeurs()->clear();
        for (const int i : lignes_valeur(*this))
            w.lb_valeurs()->addItem(itemText(i));
        w.popup_origine = this;
        w.montrer();
        const QList<int> lignes = lignes_valeur(*this);
        selectionne(lignes.size() == 1 ? lignes.first() : ligne_la_plus_proche(valeur));
        dire = true;
        index = currentIndex();
    }
    // "Other..." and no selection are never a resolution.
    if (index >= 0 && !est_autre(*this, index)) {
        const double v = valeur_de(*this, index);
        if (v != valeur) {
            valeur = v;
            dire = true;
        }
    }
    if (dire)
        emit Change();
}

void popup_resolution::mousePressEvent(QMouseEvent* e)
{
    emit MouseDown();
    valeur_memo = valeur;
    QComboBox::mousePressEvent(e);
}

// The closed pop-up changes only through its menu, so that every change follows a press.
void popup_resolution::wheelEvent(QWheelEvent* e) { e->ignore(); }

void popup_resolution::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        e->ignore();
        return;
    default:
        QComboBox::keyPressEvent(e);
    }
}

// ---- The list window -------------------------------------------------------------------------

w_resolution& w_resolution::instance()
{
    static w_resolution* w = new w_resolution;
    return *w;
}

w_resolution::w_resolution()
{
    // No box at all: a minimise would take the window it blocks off screen with it.
    bibliotheque::regle_boites(this, bibliotheque::genre_fenetre::resolutions);
    setFixedSize(294, 243);
    const QFont gras = bibliotheque::police_ui({}, 13, true);
    label_resolutions_ = new QLabel(QStringLiteral("Menu \"Printing resolution\""), this);
    label_resolutions_->setFont(gras);
    label_resolutions_->setGeometry(19, 11, 266, 20);
    lb_valeurs_ = new QListWidget(this);
    lb_valeurs_->setFont(bibliotheque::police_ui());
    lb_valeurs_->setGeometry(20, 37, 141, 186);
    lb_valeurs_->setSelectionMode(QAbstractItemView::SingleSelection);
    lb_valeurs_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto bouton = [&](const char* texte, int top, bool actif) {
        auto* b = new QPushButton(QString::fromLatin1(texte), this);
        b->setFont(gras);
        b->setGeometry(187, top, 87, 20);
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setEnabled(actif);
        return b;
    };
    bt_ajouter_ = bouton("Add", 68, false);
    bt_modifier_ = bouton("Change", 99, false);
    bt_supprimer_ = bouton("Delete", 129, false);
    bt_annuler_ = bouton("Cancel", 172, true);
    bt_ok_ = bouton("OK", 203, false);
    chn_resolution_ = new textfield_reel_positif(this);
    chn_resolution_->setFont(bibliotheque::police_ui());
    chn_resolution_->setGeometry(190, 37, 84, 21);
    chn_resolution_->nb_maxi_chiffres_entiers = 4;
    chn_resolution_->nature = QStringLiteral("a printer resolution");
    chn_resolution_->nb_maxi_chiffes_decimaux = 2;

    connect(lb_valeurs_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { clic_ligne(lb_valeurs_->row(it)); });
    // Only a double-click on a row hands the list back.
    connect(lb_valeurs_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* it) { double_clic_ligne(lb_valeurs_->row(it)); });
    connect(bt_ajouter_, &QPushButton::clicked, this, &w_resolution::bt_ajouter_Action);
    connect(bt_modifier_, &QPushButton::clicked, this, &w_resolution::bt_modifier_Action);
    connect(bt_supprimer_, &QPushButton::clicked, this, &w_resolution::bt_supprimer_Action);
    connect(bt_annuler_, &QPushButton::clicked, this, [this] { cacher(); });
    connect(bt_ok_, &QPushButton::clicked, this, &w_resolution::valider);
    connect(chn_resolution_, &textfield_saisie::TextChange, this, &w_resolution::chn_resolution_TextChange);
}

void w_resolution::keyPressEvent(QKeyEvent* e)
{
    // No button answers Return or Escape.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    w_secondaire::keyPressEvent(e);
}

int w_resolution::ligne_choisie() const
{
    const auto sel = lb_valeurs_->selectedItems();
    return sel.isEmpty() ? -1 : lb_valeurs_->row(sel.constFirst());
}

void w_resolution::vide_selection_et_champ()
{
    lb_valeurs_->clearSelection();
    lb_valeurs_->setCurrentRow(-1, QItemSelectionModel::Clear);
    chn_resolution_->clear();
}

void w_resolution::montrer()
{
    chn_resolution_->clear();
    // The emptied field leaves every button off but Cancel.
    bt_ajouter_->setEnabled(false);
    bt_modifier_->setEnabled(false);
    bt_supprimer_->setEnabled(false);
    bt_ok_->setEnabled(false);
    lb_valeurs_->clearSelection();
    chn_resolution_->setFocus();
    montrer_modale(1);
}

void w_resolution::clic_ligne(int i)
{
    if (i < 0 || i >= lb_valeurs_->count())
        return;
    changement_interne = true;
    chn_resolution_->setText(lb_valeurs_->item(i)->text());
    bt_supprimer_->setEnabled(true);
    bt_ok_->setEnabled(true);
    changement_interne = false;
    lb_valeurs_->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
}

void w_resolution::double_clic_ligne(int i)
{
    if (i < 0 || i >= lb_valeurs_->count())
        return;
    lb_valeurs_->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
    valider();
}

void w_resolution::chn_resolution_TextChange()
{
    if (changement_interne)
        return;
    bt_ok_->setEnabled(false);
    bt_supprimer_->setEnabled(false);
    const bool texte = !chn_resolution_->text().isEmpty();
    bt_ajouter_->setEnabled(texte);
    bt_modifier_->setEnabled(texte && ligne_choisie() >= 0);
}

bool w_resolution::controler_saisie(double x)
{
    if (x >= 72 && x <= 3600)
        return true;
    dialogue().message(QStringLiteral("Error, enter any number between 72 and 3600!"), {}, 0);
    return false;
}

void w_resolution::ajouter_ligne(double x)
{
    const QString texte = chn_resolution_->text();
    const int n = lb_valeurs_->count();
    if (n == 0 || x > nombre(lb_valeurs_->item(n - 1)->text())) {
        lb_valeurs_->addItem(texte);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const double v = nombre(lb_valeurs_->item(i)->text());
        if (v < x)
            continue;
        if (v != x)
            lb_valeurs_->insertItem(i, texte);
        return;
    }
}

void w_resolution::bt_ajouter_Action()
{
    const double x = chn_resolution_->valeur();
    if (!controler_saisie(x))
        return;
    ajouter_ligne(x);
    vide_selection_et_champ();
}

void w_resolution::bt_modifier_Action()
{
    const int i = ligne_choisie();
    if (i < 0)
        return;
    const double x = chn_resolution_->valeur();
    if (!controler_saisie(x))
        return;
    if (chn_resolution_->text() != lb_valeurs_->item(i)->text()) {
        // A number another row already holds keeps the row being changed.
        bool ailleurs = false;
        for (int j = 0; j < lb_valeurs_->count(); ++j)
            ailleurs = ailleurs || (j != i && nombre(lb_valeurs_->item(j)->text()) == x);
        if (!ailleurs) {
            delete lb_valeurs_->takeItem(i);
            ajouter_ligne(x);
        }
    }
    vide_selection_et_champ();
}

void w_resolution::bt_supprimer_Action()
{
    const int i = ligne_choisie();
    if (i >= 0) {
        delete lb_valeurs_->takeItem(i);
        vide_selection_et_champ();
    }
    if (lb_valeurs_->count() == 0)
        bt_ok_->setEnabled(false);
}

void w_resolution::valider()
{
    if (popup_origine && lb_valeurs_->count() > 0) {
        QStringList lignes;
        for (int i = 0; i < lb_valeurs_->count(); ++i)
            lignes << lb_valeurs_->item(i)->text();
        const int choisie = ligne_choisie();
        popup_origine->remplace_lignes(lignes);
        if (choisie >= 0)
            popup_origine->valeur = valeur_de(*popup_origine, choisie);
        else
            popup_origine->annule_changement();
    }
    // An empty list is never handed back: the pop-up keeps its rows.
    cacher();
}

} // namespace ui

// The manual font list as a widget: its painting and its answers to clicks.
#include "quorvane/ui/pages/polices/csp_polices_manu.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

using namespace polices_fonctions;

namespace polices_manu {

apparence apparence_cellule(bool selectionnee, enum_polices_statut statut)
{
    if (selectionnee)
        return {QColor(81, 155, 248), true, QColor(255, 255, 255)};
    switch (statut) {
    case statut_ordinateur_quorvane:
    case statut_utilisateur_quorvane:
    case statut_ordinateur:
    case statut_utilisateur:
    case statut_autre_lieu: return {QColor(215, 255, 215), true, QColor()};
    default: return {QColor(), false, QColor()};
    }
}

namespace {

// Paints each cell from its row's selection and status only: no highlight, no alternating
// colours of the style's own.
class delegue : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* g, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const bool selectionnee = option.state & QStyle::State_Selected;
        const apparence a = apparence_cellule(
            selectionnee, index.sibling(index.row(), 2).data(Qt::UserRole).toLongLong());
        if (a.fond.isValid())
            g->fillRect(opt.rect, a.fond);
        opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
        opt.backgroundBrush = Qt::NoBrush;
        opt.font.setBold(a.gras);
        if (a.texte.isValid())
            opt.palette.setColor(QPalette::Text, a.texte);
        const QWidget* w = opt.widget;
        QStyle* s = w ? w->style() : nullptr;
        if (s)
            s->drawControl(QStyle::CE_ItemViewItem, &opt, g, w);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 20};
    }
};

} // namespace

liste_polices::liste_polices(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(3);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    setColumnWidth(0, 275);
    setColumnWidth(1, 100);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setUniformRowHeights(true);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setExpandsOnDoubleClick(false);
    setSortingEnabled(false);
    setDragEnabled(false);
    setAlternatingRowColors(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setItemDelegate(new delegue(this));
    QPalette p = palette();
    p.setColor(QPalette::Highlight, QColor(81, 155, 248));
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    setPalette(p);
}

bool liste_polices::est_dossier(const QTreeWidgetItem* item)
{
    return item && item->text(1).isEmpty();
}

enum_polices_statut liste_polices::statut(const QTreeWidgetItem* item)
{
    return item ? item->data(2, Qt::UserRole).toLongLong() : 0;
}

QList<QTreeWidgetItem*> liste_polices::toutes_les_lignes() const
{
    QList<QTreeWidgetItem*> r;
    std::function<void(QTreeWidgetItem*)> parcourt = [&](QTreeWidgetItem* i) {
        r << i;
        for (int k = 0; k < i->childCount(); ++k)
            parcourt(i->child(k));
    };
    for (int k = 0; k < topLevelItemCount(); ++k)
        parcourt(topLevelItem(k));
    return r;
}

QList<QTreeWidgetItem*> liste_polices::lignes_visibles() const
{
    QList<QTreeWidgetItem*> r;
    std::function<void(QTreeWidgetItem*)> parcourt = [&](QTreeWidgetItem* i) {
        r << i;
        if (i->isExpanded())
            for (int k = 0; k < i->childCount(); ++k)
                parcourt(i->child(k));
    };
    for (int k = 0; k < topLevelItemCount(); ++k)
        parcourt(topLevelItem(k));
    return r;
}

int liste_polices::premiere_visible() const
{
    const_cast<liste_polices*>(this)->doItemsLayout();
    return verticalScrollBar()->value();
}

void liste_polices::definit_premiere_visible(int n)
{
    // Rows added or removed just now are laid out first, so that the scroll range holds them.
    doItemsLayout();
    verticalScrollBar()->setValue(std::max(0, n));
}

void liste_polices::mousePressEvent(QMouseEvent* e)
{
    QTreeWidgetItem* i = itemAt(e->position().toPoint());
    if (e->button() == Qt::RightButton) {
        // The contextual menu reads the row under the pointer; the selection stays.
        if (i)
            selectionModel()->setCurrentIndex(indexFromItem(i), QItemSelectionModel::NoUpdate);
        e->accept();
        return;
    }
    if (e->button() == Qt::LeftButton && est_dossier(i)) {
        i->setExpanded(!i->isExpanded());
        e->accept();
        return;
    }
    QTreeWidget::mousePressEvent(e);
}

void liste_polices::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second click of a double click counts as one more click.
    mousePressEvent(e);
}

void liste_polices::drawBranches(QPainter* g, const QRect& rect, const QModelIndex& index) const
{
    // The indentation of an installed row takes its row's colour too.
    const apparence a = apparence_cellule(selectionModel()->isSelected(index),
                                          index.sibling(index.row(), 2).data(Qt::UserRole).toLongLong());
    if (a.fond.isValid())
        g->fillRect(rect, a.fond);
    QTreeWidget::drawBranches(g, rect, index);
}

void liste_polices::contextMenuEvent(QContextMenuEvent* e)
{
    emit menu_contextuel(e->globalPos());
    e->accept();
}

} // namespace polices_manu

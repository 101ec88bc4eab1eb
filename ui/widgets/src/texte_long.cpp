#include "quorvane/ui/widgets/texte_long.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

namespace ui {

texte_long::texte_long(QWidget* parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

void texte_long::definit_texte(const QString& t)
{
    texte_ = t;
    colonnes_ = 0;
    debuts_.clear();
    fins_.clear();
    // Cut when shown, at the width it is shown at.
    if (isVisible())
        decoupe();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void texte_long::showEvent(QShowEvent* e)
{
    QAbstractScrollArea::showEvent(e);
    decoupe();
}

qsizetype texte_long::nb_lignes() const
{
    const_cast<texte_long*>(this)->decoupe();
    return qsizetype(debuts_.size());
}

QString texte_long::ligne(qsizetype i) const
{
    if (i < 0 || i >= nb_lignes())
        return {};
    return texte_.mid(debuts_[std::size_t(i)], fins_[std::size_t(i)] - debuts_[std::size_t(i)]);
}

void texte_long::decoupe()
{
    // The widest character decides how many fit on a line, so that none is cut off.
    const QFontMetrics m(font());
    const int large = std::max(1, m.horizontalAdvance(QLatin1Char('W')));
    const int colonnes = std::max(8, (viewport()->width() - 8) / large);
    if (colonnes == colonnes_ && (!debuts_.empty() || texte_.isEmpty()))
        return;
    colonnes_ = colonnes;
    debuts_.clear();
    fins_.clear();
    const QChar* c = texte_.constData();
    const qsizetype n = texte_.size();
    qsizetype debut = 0;
    const auto ajoute = [&](qsizetype d, qsizetype f) {
        for (qsizetype k = d; k < f || k == d; k += colonnes_) {
            debuts_.push_back(k);
            fins_.push_back(std::min(f, k + colonnes_));
            if (f - k <= colonnes_)
                break;
        }
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = c[i].unicode();
        if ((x > u'\r' && x < 0x2028) || x > 0x2029)
            continue;
        if (x == u'\r' || x == u'\n' || x == 0x2028 || x == 0x2029) {
            ajoute(debut, i);
            if (x == u'\r' && i + 1 < n && c[i + 1].unicode() == u'\n')
                ++i;
            debut = i + 1;
        }
    }
    if (debut < n || n == 0)
        ajoute(debut, n);
    maj_barre();
}

void texte_long::maj_barre()
{
    const int hauteur = std::max(1, QFontMetrics(font()).lineSpacing());
    const int visibles = std::max(1, viewport()->height() / hauteur);
    const qsizetype total = nb_lignes();
    verticalScrollBar()->setRange(0, int(std::clamp<qsizetype>(total - visibles, 0, INT_MAX)));
    verticalScrollBar()->setPageStep(visibles);
    verticalScrollBar()->setSingleStep(1);
}

void texte_long::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QFontMetrics m(font());
    const int hauteur = std::max(1, m.lineSpacing());
    const qsizetype premiere = verticalScrollBar()->value();
    const qsizetype visibles = viewport()->height() / hauteur + 1;
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    int y = m.ascent() + 2;
    const qsizetype n = nb_lignes();
    for (qsizetype i = premiere; i < std::min(n, premiere + visibles); ++i, y += hauteur)
        p.drawText(4, y, ligne(i));
}

void texte_long::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    if (isVisible())
        decoupe();
}

void texte_long::keyPressEvent(QKeyEvent* e)
{
    QScrollBar* b = verticalScrollBar();
    switch (e->key()) {
    case Qt::Key_Up: b->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Down: b->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_PageUp: b->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case Qt::Key_PageDown: b->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case Qt::Key_Home: b->triggerAction(QAbstractSlider::SliderToMinimum); break;
    case Qt::Key_End: b->triggerAction(QAbstractSlider::SliderToMaximum); break;
    default: QAbstractScrollArea::keyPressEvent(e); return;
    }
}

} // namespace ui

#include "quorvane/ui/widgets/texte_long.h"

#include "quorvane/ui/widgets/presse_papiers.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

namespace ui {

namespace {
// Characters cut per turn of the event loop: a few milliseconds of work.
constexpr qsizetype caracteres_par_tour = 1 << 20;
}

texte_long::texte_long(QWidget* parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    suite_.setSingleShot(true);
    suite_.setInterval(0);
    connect(&suite_, &QTimer::timeout, this, [this] {
        verifie_largeur();
        avance(caracteres_par_tour);
        maj_barre();
        if (!fini_)
            suite_.start();
    });
}

void texte_long::definit_texte(const QString& t)
{
    texte_ = t;
    debut_selection_ = fin_selection_ = 0;
    colonnes_ = 0;
    efface_lignes();
    pos_ = 0;
    debut_ligne_ = 0;
    fini_ = false;
    verticalScrollBar()->setValue(0);
    if (isVisible())
        maj_barre();
    viewport()->update();
}

qsizetype texte_long::nb_lignes() const
{
    auto* moi = const_cast<texte_long*>(this);
    moi->verifie_largeur();
    moi->avance(-1);
    return nb_coupees_;
}

QString texte_long::ligne(qsizetype i) const
{
    if (i < 0 || i >= nb_coupees_)
        return {};
    const ligne_coupee& l = coupee(i);
    return texte_.mid(l.debut, l.fin - l.debut);
}

void texte_long::coupe(qsizetype debut, qsizetype fin)
{
    if (nb_coupees_ % lignes_par_bloc == 0) {
        blocs_.emplace_back();
        blocs_.back().reserve(std::size_t(lignes_par_bloc));
    }
    blocs_.back().push_back({debut, fin});
    ++nb_coupees_;
}

void texte_long::efface_lignes()
{
    std::vector<std::vector<ligne_coupee>>().swap(blocs_);
    nb_coupees_ = 0;
}

void texte_long::verifie_largeur()
{
    // The widest character decides how many fit on a line, so that none is cut off.
    const QFontMetrics m(font());
    const int large = std::max(1, m.horizontalAdvance(QLatin1Char('W')));
    const int colonnes = std::max(8, (viewport()->width() - 8) / large);
    if (colonnes == colonnes_)
        return;
    colonnes_ = colonnes;
    efface_lignes();
    pos_ = 0;
    debut_ligne_ = 0;
    fini_ = false;
}

void texte_long::ajoute(qsizetype d, qsizetype f)
{
    for (qsizetype k = d;; k += colonnes_) {
        coupe(k, std::min(f, k + colonnes_));
        if (f - k <= colonnes_)
            break;
    }
}

void texte_long::avance(qsizetype nb)
{
    if (colonnes_ <= 0)
        verifie_largeur();
    if (fini_)
        return;
    const QChar* c = texte_.constData();
    const qsizetype n = texte_.size();
    const qsizetype fin = nb < 0 ? n : std::min(n, pos_ + nb);
    qsizetype i = pos_;
    for (; i < fin; ++i) {
        const char16_t x = c[i].unicode();
        if ((x > u'\r' && x < 0x2028) || x > 0x2029)
            continue;
        if (x == u'\r' || x == u'\n' || x == 0x2028 || x == 0x2029) {
            ajoute(debut_ligne_, i);
            if (x == u'\r' && i + 1 < n && c[i + 1].unicode() == u'\n')
                ++i;
            debut_ligne_ = i + 1;
        }
    }
    pos_ = std::max(i, fin);
    // A long line gives its full rows as it goes.
    while (pos_ - debut_ligne_ > colonnes_) {
        coupe(debut_ligne_, debut_ligne_ + colonnes_);
        debut_ligne_ += colonnes_;
    }
    if (pos_ >= n) {
        if (debut_ligne_ < n || n == 0)
            ajoute(debut_ligne_, n);
        fini_ = true;
    }
}

void texte_long::maj_barre()
{
    if (!isVisible())
        return;
    verifie_largeur();
    const int hauteur = std::max(1, QFontMetrics(font()).lineSpacing());
    const int visibles = std::max(1, viewport()->height() / hauteur);
    // The lines on screen are cut now; the rest a slice per turn of the event loop.
    const qsizetype voulues = qsizetype(verticalScrollBar()->value()) + visibles + 1;
    while (!fini_ && nb_coupees_ < voulues)
        avance(caracteres_par_tour / 16);
    if (!fini_ && !suite_.isActive())
        suite_.start();
    const qsizetype total = nb_coupees_;
    verticalScrollBar()->setRange(0, int(std::clamp<qsizetype>(total - visibles, 0, INT_MAX)));
    verticalScrollBar()->setPageStep(visibles);
    verticalScrollBar()->setSingleStep(1);
}

QString texte_long::texte_selectionne() const
{
    const qsizetype d = std::min(debut_selection_, fin_selection_), f = std::max(debut_selection_, fin_selection_);
    return texte_.mid(d, f - d);
}

void texte_long::paintEvent(QPaintEvent*)
{
    maj_barre();
    QPainter p(viewport());
    const QFontMetrics m(font());
    const int hauteur = std::max(1, m.lineSpacing());
    const qsizetype premiere = verticalScrollBar()->value();
    const qsizetype visibles = viewport()->height() / hauteur + 1;
    const QPalette::ColorGroup groupe = isEnabled() ? QPalette::Active : QPalette::Disabled;
    p.setPen(palette().color(groupe, QPalette::Text));
    const qsizetype choix_debut = std::min(debut_selection_, fin_selection_);
    const qsizetype choix_fin = std::max(debut_selection_, fin_selection_);
    int y = m.ascent() + 2;
    const qsizetype n = nb_coupees_;
    for (qsizetype i = premiere; i < std::min(n, premiere + visibles); ++i, y += hauteur) {
        const QString texte = ligne(i);
        p.drawText(4, y, texte);
        // The selected part of the line, over it (a line end selected takes a blank's width).
        const ligne_coupee& l = coupee(i);
        const qsizetype a = std::max(choix_debut, l.debut), b = std::min(choix_fin, l.fin);
        const bool fin_choisie = choix_debut <= l.fin && choix_fin > l.fin;
        if (a > b || (a == b && !fin_choisie))
            continue;
        const int x1 = 4 + m.horizontalAdvance(texte.left(a - l.debut));
        const int x2 = 4 + m.horizontalAdvance(texte.left(b - l.debut)) + (fin_choisie ? m.horizontalAdvance(u' ') : 0);
        const QRect zone(x1, y - m.ascent(), x2 - x1, hauteur);
        p.save();
        p.setClipRect(zone);
        p.fillRect(zone, palette().brush(groupe, QPalette::Highlight));
        p.setPen(palette().color(groupe, QPalette::HighlightedText));
        p.drawText(4, y, texte);
        p.restore();
    }
}

qsizetype texte_long::position_en(const QPoint& point)
{
    maj_barre();
    const QFontMetrics m(font());
    const int hauteur = std::max(1, m.lineSpacing());
    if (nb_coupees_ == 0)
        return 0;
    const qsizetype i = qsizetype(verticalScrollBar()->value()) + (point.y() < 2 ? -1 : (point.y() - 2) / hauteur);
    if (i < 0)
        return 0;
    if (i >= nb_coupees_)
        return fini_ ? texte_.size() : coupee(nb_coupees_ - 1).fin;
    const ligne_coupee& l = coupee(i);
    const QString texte = ligne(i);
    // The nearest boundary between two characters.
    int gauche = 4;
    for (qsizetype k = 0; k < texte.size(); ++k) {
        const int droite = 4 + m.horizontalAdvance(texte.left(k + 1));
        if (point.x() < (gauche + droite) / 2)
            return l.debut + k;
        gauche = droite;
    }
    return l.fin;
}

void texte_long::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    const qsizetype p = position_en(e->position().toPoint());
    fin_selection_ = p;
    if (!(e->modifiers() & Qt::ShiftModifier))
        debut_selection_ = p;
    glisse_ = true;
    setFocus(Qt::MouseFocusReason);
    viewport()->update();
    e->accept();
}

void texte_long::mouseMoveEvent(QMouseEvent* e)
{
    if (!glisse_) {
        QAbstractScrollArea::mouseMoveEvent(e);
        return;
    }
    // Past the top or the bottom, the view scrolls a line toward the pointer.
    if (e->position().y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (e->position().y() > viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    fin_selection_ = position_en(e->position().toPoint());
    viewport()->update();
    e->accept();
}

void texte_long::mouseReleaseEvent(QMouseEvent* e)
{
    if (!glisse_) {
        QAbstractScrollArea::mouseReleaseEvent(e);
        return;
    }
    glisse_ = false;
    // A selection made with the mouse is also the primary selection.
    donne_selection(texte_selectionne(), QClipboard::Selection);
    e->accept();
}

void texte_long::copie() const
{
    donne_selection(texte_selectionne());
}

void texte_long::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu menu(this);
    QAction* copier = menu.addAction(QStringLiteral("Copy"));
    copier->setShortcut(QKeySequence::Copy);
    copier->setEnabled(debut_selection_ != fin_selection_);
    QAction* tout = menu.addAction(QStringLiteral("Select All"));
    tout->setShortcut(QKeySequence::SelectAll);
    tout->setEnabled(!texte_.isEmpty());
    const QAction* choisie = menu.exec(e->globalPos());
    if (choisie == copier) {
        copie();
    } else if (choisie == tout) {
        debut_selection_ = 0;
        fin_selection_ = texte_.size();
        viewport()->update();
    }
    e->accept();
}

void texte_long::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    if (isVisible())
        maj_barre();
}

void texte_long::showEvent(QShowEvent* e)
{
    QAbstractScrollArea::showEvent(e);
    maj_barre();
}

void texte_long::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Copy)) {
        copie();
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::SelectAll)) {
        debut_selection_ = 0;
        fin_selection_ = texte_.size();
        viewport()->update();
        e->accept();
        return;
    }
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

#include "quorvane/ui/widgets/etiquettes.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/ui/widgets/presse_papiers.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>

namespace ui {

// ---- Arrows ----------------------------------------------------------------------------------

fleche_droite::fleche_droite(QWidget* parent) : QWidget(parent) {}

fleche_gauche::fleche_gauche(QWidget* parent) : fleche_droite(parent) { direction = sens_fleche::gauche; }

QPolygon fleche_droite::polygone(sens_fleche direction, int W, int H)
{
    const int q = static_cast<int>(std::trunc(H / 4.0));
    const int h = static_cast<int>(std::trunc(H / 2.0));
    QPolygon p;
    if (direction == sens_fleche::gauche) {
        const int d = static_cast<int>(std::trunc(H / 1.5));
        p << QPoint(0, 0) << QPoint(d, -h) << QPoint(d, -q) << QPoint(W, -q) << QPoint(W, q) << QPoint(d, q)
          << QPoint(d, h);
    } else {
        const int d = static_cast<int>(std::trunc(W - H / 1.5));
        p << QPoint(0, -q) << QPoint(d, -q) << QPoint(d, -h) << QPoint(W, 0) << QPoint(d, h) << QPoint(d, q)
          << QPoint(0, q);
    }
    p.translate(0, h);
    return p;
}

void fleche_droite::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.fillRect(rect(), BackColor);
    if (!isEnabled())
        return;
    const QPolygon p = polygone(direction, width(), height());
    g.setPen(QPen(FrontColor, 1));
    g.setBrush(FrontColor);
    g.drawPolygon(p);
}

void fleche_droite::mousePressEvent(QMouseEvent* e)
{
    if (!isEnabled()) {
        e->ignore();
        return;
    }
    presse_ = true;
    FrontColor = QColor(0xAA, 0x1F, 0x4E);
    repaint();
    e->accept();
}

void fleche_droite::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    if (!presse_)
        return;
    presse_ = false;
    // The release point is not tested: a press on the arrow always ends in Action.
    emit Action();
    FrontColor = QColor(0x8C, 0x07, 0x36);
    repaint();
}

// ---- Wrapped labels --------------------------------------------------------------------------

struct label_centre::mise_en_page {
    QTextLayout texte;
    QPointF origine;  // where the layout's origin lies in the label
    QRect cadre;      // what the text is clipped to
};

label_centre::label_centre(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

label_centre::~label_centre() = default;

void label_centre::definit_selectionnable(bool oui)
{
    selectionnable_ = oui;
    setFocusPolicy(oui ? Qt::ClickFocus : Qt::NoFocus);
    if (oui)
        setCursor(Qt::IBeamCursor);
    else
        unsetCursor();
    debut_selection_ = fin_selection_ = 0;
    update();
}

QString label_centre::texte_selectionne() const
{
    const qsizetype d = std::min(debut_selection_, fin_selection_), f = std::max(debut_selection_, fin_selection_);
    return texte_affiche().mid(d, f - d);
}

QFont label_centre::police() const
{
    QFont f = bibliotheque::police_ui(FontName, FontSize, Bold, Italic);
    f.setUnderline(Underline);
    return f;
}

int label_centre::largeur_coupure(int W, int marge, const QString& famille, bool gras)
{
    int w = W - 2 * marge;
    if (famille == QLatin1String(bibliotheque::famille_controles))
        w = static_cast<int>(std::trunc(w * (gras ? 0.96 : 0.98)));
    return w;
}

int label_centre::ligne_base(centrage place, int H, int marge, int m, int a)
{
    switch (place) {
    case centrage::bas: return marge + m < H ? a + (H - marge - m) : a;
    case centrage::centre: return m < H ? a + static_cast<int>(std::floor((H - m) / 2.0)) : a;
    case centrage::haut: break;
    }
    return a + marge;
}

QString label_centre::texte_affiche() const { return bibliotheque::lignes_affichees(Text); }

int label_centre::hauteur_bloc() const
{
    const QFontMetrics m(police());
    const int w = std::max(1, largeur_coupure(width(), marge, FontName, Bold));
    const int h =
        Text.isEmpty() ? 0 : m.boundingRect(QRect(0, 0, w, INT_MAX / 4), Qt::TextWordWrap, texte_affiche()).height();
    return m.ascent() + h;
}

std::unique_ptr<label_centre::mise_en_page> label_centre::dispose() const
{
    // As QPainter::drawText lays a wrapped text out: line ends break the line, returns and tabs
    // are blanks, each line starts on a whole pixel below the previous one and its leading.
    const QFont f(police(), this);
    const QFontMetrics fm(police());
    const int w = std::max(1, largeur_coupure(width(), marge, FontName, Bold));
    const int m = hauteur_bloc();
    const int y = ligne_base(centrage_vertical, height(), marge, m, fm.ascent());
    auto p = std::make_unique<mise_en_page>();
    p->cadre = QRect(marge, y - fm.ascent(), w, std::max(height(), m) + fm.height());
    p->origine = p->cadre.topLeft();
    QString t = texte_affiche();
    for (QChar& c : t) {
        if (c == u'\r' || c == u'\t')
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
    }
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(layoutDirection());
    p->texte.setText(t);
    p->texte.setFont(f);
    p->texte.setTextOption(option);
    p->texte.setCacheEnabled(true);
    const qreal interligne = QFontMetricsF(f).leading();
    qreal h = -interligne;
    p->texte.beginLayout();
    for (QTextLine l = p->texte.createLine(); l.isValid(); l = p->texte.createLine()) {
        l.setLineWidth(p->cadre.width());
        h = std::ceil(h + interligne);
        l.setPosition(QPointF(0, h));
        h += l.ascent() + l.descent();
        if (h >= p->cadre.height())
            break;
    }
    p->texte.endLayout();
    return p;
}

qsizetype label_centre::position_en(const QPoint& point) const
{
    const std::unique_ptr<mise_en_page> p = dispose();
    const QPointF q = QPointF(point) - p->origine;
    const int n = p->texte.lineCount();
    if (n == 0)
        return 0;
    if (q.y() < 0)
        return 0;
    for (int i = 0; i < n; ++i) {
        const QTextLine l = p->texte.lineAt(i);
        if (q.y() < l.y() + l.height())
            return l.xToCursor(q.x());
    }
    return Text.isEmpty() ? 0 : texte_affiche().size();
}

void label_centre::paintEvent(QPaintEvent*)
{
    const QFont f = police();
    const QFontMetrics fm(f);
    const int w = std::max(1, largeur_coupure(width(), marge, FontName, Bold));
    const int m = hauteur_bloc();
    const int y = ligne_base(centrage_vertical, height(), marge, m, fm.ascent());
    if (centrage_vertical == centrage::haut && height() != m + 2 * marge) {
        resize(width(), m + 2 * marge);
    }
    QPainter g(this);
    g.setFont(f);
    g.setPen(TextColor);
    if (selectionnable_) {
        // Drawn from the layout the mouse selects in, the selection over it.
        const std::unique_ptr<mise_en_page> p = dispose();
        QList<QTextLayout::FormatRange> choix;
        if (debut_selection_ != fin_selection_) {
            QTextLayout::FormatRange r;
            r.start = int(std::min(debut_selection_, fin_selection_));
            r.length = int(std::abs(fin_selection_ - debut_selection_));
            r.format.setBackground(palette().brush(QPalette::Active, QPalette::Highlight));
            r.format.setForeground(palette().brush(QPalette::Active, QPalette::HighlightedText));
            choix.append(r);
        }
        g.setClipRect(p->cadre, Qt::IntersectClip);
        p->texte.draw(&g, p->origine, choix);
    } else {
        g.drawText(QRect(marge, y - fm.ascent(), w, std::max(height(), m) + fm.height()),
                   Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, texte_affiche());
    }
    emit Paint();
}

void label_centre::mousePressEvent(QMouseEvent* e)
{
    if (!selectionnable_ || e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    const qsizetype p = position_en(e->position().toPoint());
    fin_selection_ = p;
    if (!(e->modifiers() & Qt::ShiftModifier))
        debut_selection_ = p;
    glisse_ = true;
    setFocus(Qt::MouseFocusReason);
    update();
    e->accept();
}

void label_centre::mouseMoveEvent(QMouseEvent* e)
{
    if (!selectionnable_ || !glisse_) {
        QWidget::mouseMoveEvent(e);
        return;
    }
    fin_selection_ = position_en(e->position().toPoint());
    update();
    e->accept();
}

void label_centre::mouseReleaseEvent(QMouseEvent* e)
{
    if (!selectionnable_ || !glisse_) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    glisse_ = false;
    // A selection made with the mouse is also the primary selection.
    donne_selection(texte_selectionne(), QClipboard::Selection);
    e->accept();
}

void label_centre::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!selectionnable_ || e->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(e);
        return;
    }
    const QString t = texte_affiche();
    const qsizetype p = position_en(e->position().toPoint());
    QTextBoundaryFinder mots(QTextBoundaryFinder::Word, t);
    mots.setPosition(p);
    const qsizetype debut = mots.isAtBoundary() && (mots.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
        ? p
        : mots.toPreviousBoundary();
    mots.setPosition(p);
    const qsizetype fin = mots.toNextBoundary();
    debut_selection_ = debut < 0 ? 0 : debut;
    fin_selection_ = fin < 0 ? t.size() : fin;
    glisse_ = true;  // the release makes it the primary selection
    update();
    e->accept();
}

void label_centre::selectionne_tout()
{
    debut_selection_ = 0;
    fin_selection_ = texte_affiche().size();
    update();
}

void label_centre::copie() const
{
    donne_selection(texte_selectionne());
}

void label_centre::keyPressEvent(QKeyEvent* e)
{
    if (selectionnable_ && e->matches(QKeySequence::Copy)) {
        copie();
        e->accept();
    } else if (selectionnable_ && e->matches(QKeySequence::SelectAll)) {
        selectionne_tout();
        e->accept();
    } else {
        // Return, Escape and the others are the window's.
        QWidget::keyPressEvent(e);
    }
}

void label_centre::contextMenuEvent(QContextMenuEvent* e)
{
    if (!selectionnable_) {
        QWidget::contextMenuEvent(e);
        return;
    }
    QMenu menu(this);
    QAction* copier = menu.addAction(QStringLiteral("Copy"));
    copier->setShortcut(QKeySequence::Copy);
    copier->setEnabled(debut_selection_ != fin_selection_);
    QAction* tout = menu.addAction(QStringLiteral("Select All"));
    tout->setShortcut(QKeySequence::SelectAll);
    tout->setEnabled(!Text.isEmpty());
    const QAction* choisie = menu.exec(e->globalPos());
    if (choisie == copier)
        copie();
    else if (choisie == tout)
        selectionne_tout();
    e->accept();
}

// ---- Link label ------------------------------------------------------------------------------

label_lien::label_lien(QWidget* parent) : QLabel(parent)
{
    QFont f = bibliotheque::police_ui(QString::fromLatin1(bibliotheque::famille_controles), 13, true);
    f.setUnderline(true);
    setFont(f);
    setAlignment(Qt::AlignCenter);
    colore(repos);
}

void label_lien::colore(const QColor& c)
{
    couleur_ = c;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    setPalette(p);
    repaint();
}

void label_lien::enterEvent(QEnterEvent* e)
{
    QLabel::enterEvent(e);
    if (!isEnabled())
        return;
    setCursor(Qt::PointingHandCursor);
    colore(survol);
}

void label_lien::leaveEvent(QEvent* e)
{
    QLabel::leaveEvent(e);
    unsetCursor();
    colore(repos);
}

void label_lien::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    if (!isEnabled())
        return;
    colore(enfonce);
    emit MouseDown();
}

void label_lien::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    unsetCursor();
    colore(repos);
    const QPoint p = e->position().toPoint();
    // Edges count as inside; a disabled link raises nothing.
    if (isEnabled() && p.x() >= 0 && p.x() <= width() && p.y() >= 0 && p.y() <= height()) {
        emit Action();
        emit MouseUp();
    }
    repaint();
}

void label_lien::changeEvent(QEvent* e)
{
    QLabel::changeEvent(e);
    // A host's font keeps its family and size; a link stays bold and underlined.
    if (e->type() == QEvent::FontChange && (!font().bold() || !font().underline())) {
        QFont f = font();
        f.setBold(true);
        f.setUnderline(true);
        setFont(f);
    }
}

} // namespace ui

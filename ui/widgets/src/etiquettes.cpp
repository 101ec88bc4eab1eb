#include "quorvane/ui/widgets/etiquettes.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/widgets/interface_qt.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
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

label_centre::label_centre(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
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
    g.drawText(QRect(marge, y - fm.ascent(), w, std::max(height(), m) + fm.height()),
               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, texte_affiche());
    emit Paint();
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

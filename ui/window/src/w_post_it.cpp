#include "quorvane/ui/window/w_post_it.h"

#include "quorvane/core/widgets/interface_qt.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

namespace ui {

namespace {
w_post_it*& note_ouverte()
{
    static w_post_it* w = nullptr;
    return w;
}
std::function<QPoint()>& position_curseur()
{
    static std::function<QPoint()> f;
    return f;
}
QPoint curseur() { return position_curseur() ? position_curseur()() : QCursor::pos(); }

// The design width, taken at the first showing and kept across closings.
int largeur_defaut = 0;

// The note's place at the pointer `c`, moved back inside the screen under the pointer where it
// would run past an edge, as the other windows are placed.
QPoint dans_ecran(QPoint p, const QSize& taille, const QPoint& c)
{
    const QScreen* s = QGuiApplication::screenAt(c);
    if (!s)
        s = QGuiApplication::primaryScreen();
    if (!s)
        return p;
    const QRect e = s->availableGeometry();
    p.setX(std::max(e.left(), std::min(p.x(), e.right() + 1 - taille.width())));
    p.setY(std::max(e.top(), std::min(p.y(), e.bottom() + 1 - taille.height())));
    return p;
}
} // namespace

void w_post_it::installe_position_curseur(std::function<QPoint()> f) { position_curseur() = std::move(f); }

w_post_it& w_post_it::instance()
{
    if (!note_ouverte())
        note_ouverte() = new w_post_it();
    return *note_ouverte();
}

bool w_post_it::existe() { return note_ouverte() != nullptr; }

w_post_it::w_post_it() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("w_post_it"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC8));
    setPalette(p);
    setMinimumSize(64, 64);
    resize(largeur_design, hauteur_design);
    label_texte_ = new label_haut(this);
    label_texte_->setObjectName(QStringLiteral("label_texte"));
    label_texte_->marge = 10;
    label_texte_->FontSize = 13;
    label_texte_->setFocusPolicy(Qt::StrongFocus);
    label_texte_->setGeometry(0, 0, largeur_design, hauteur_design);
    label_texte_->installEventFilter(this);
}

w_post_it::~w_post_it()
{
    if (note_ouverte() == this)
        note_ouverte() = nullptr;
}

void w_post_it::ajuste_hauteur()
{
    const int h = std::max(minimumHeight(), label_texte_->hauteur_bloc() + 2 * label_texte_->marge);
    label_texte_->resize(width(), h);
    resize(width(), h);
}

void w_post_it::montre(const QString& texte, int largeur)
{
    // In front of every window of ours, those kept on top included, over the window of the link.
    if (!isVisible()) {
        const QWidget* lien = QApplication::widgetAt(curseur());
        bibliotheque::empile_fenetre(this, lien ? lien->window() : nullptr, true);
    }
    if (largeur_defaut == 0)
        largeur_defaut = width();
    const int l = largeur != 0 ? largeur : largeur_defaut;
    resize(l, height());
    label_texte_->resize(l, label_texte_->height());
    label_texte_->setText(texte);
    ajuste_hauteur();
    delta_x_ = static_cast<int>(l / 2.0 - 10);
    const QPoint c = curseur();
    move(dans_ecran(QPoint(c.x() - delta_x_, c.y() - 2), size(), c));
    show();
    // The note takes the keyboard: a key or the loss of its focus then closes it.
    raise();
    activateWindow();
    label_texte_->setFocus();
}

void w_post_it::suit_le_curseur()
{
    if (!isVisible())
        return;
    const QPoint c = curseur();
    move(dans_ecran(QPoint(c.x() - delta_x_, c.y() - 2), size(), c));
}

bool w_post_it::eventFilter(QObject* o, QEvent* e)
{
    if (o == label_texte_) {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::FocusOut) {
            close();
            return false;
        }
        if (e->type() == QEvent::MouseButtonPress) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void w_post_it::mousePressEvent(QMouseEvent* e)
{
    e->ignore();
    close();
}

label_post_it::label_post_it(QWidget* parent) : label_lien(parent)
{
    connect(this, &label_lien::MouseUp, this, [] {
        if (w_post_it::existe())
            w_post_it::instance().close();
    });
}

void label_post_it::mouseMoveEvent(QMouseEvent* e)
{
    label_lien::mouseMoveEvent(e);
    if (w_post_it::existe())
        w_post_it::instance().suit_le_curseur();
}

} // namespace ui

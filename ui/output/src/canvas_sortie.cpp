#include "etat_sortie.h"
#include "quorvane/core/messages.h"
#include "quorvane/ui/output/fenetres_sortie.h"
#include "quorvane/ui/output/w_sorties_fonctions.h"
#include "quorvane/ui/widgets/alerte.h"

#include <QApplication>
#include <QDrag>
#include <QFocusEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <exception>

namespace ui {

std::function<qsizetype(const QStringList& lignes, QPoint ecran)> choix_menu_canvas;
std::function<void(QDrag& drag)> execute_drag;

namespace {

// The chosen row's place in `lignes`; -1 when dismissed.
qsizetype choisit_menu(QWidget* parent, const QStringList& lignes, QPoint ecran)
{
    if (choix_menu_canvas)
        return choix_menu_canvas(lignes, ecran);
    QMenu menu(parent);
    for (qsizetype i = 0; i < lignes.size(); ++i)
        menu.addAction(lignes[i])->setData(i);
    const QAction* a = menu.exec(ecran);
    return a ? a->data().toLongLong() : -1;
}

} // namespace

canvas_sortie::canvas_sortie(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("canvas_cb"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setEnabled(false);
}

void canvas_sortie::paintEvent(QPaintEvent*)
{
    const w_sorties_fonctions::etat_sortie& s = w_sorties_fonctions::etat();
    QPainter p(this);
    p.fillRect(rect(), w_sorties_fonctions::fond_sortie);
    if (w_sorties_fonctions::w_sortie_cb_bleute())
        p.fillRect(QRect(0, 0, static_cast<int>(s.sortie_largeur), static_cast<int>(s.sortie_hauteur)),
                   palette().color(QPalette::Active, QPalette::Highlight));
    if (s.type_dessin == dessin_code_barres::vide || s.chaine.isEmpty())
        return;
    dessin_code_barres::dessine_chaine(p, s.chaine, s.police);
}

void canvas_sortie::mousePressEvent(QMouseEvent* e)
{
    if (!Event_MouseDown(e->position().toPoint(), e->button()))
        QWidget::mousePressEvent(e);
}

bool canvas_sortie::Event_MouseDown(const QPoint& pt, Qt::MouseButton bouton)
{
    try {
        if (affichee() > 0)
            return true;
        w_sorties_fonctions::etat_sortie& s = w_sorties_fonctions::etat();
        if (!dessin_code_barres::clic_dans_sortie(pt.x(), pt.y(), s.sortie_largeur, s.sortie_hauteur))
            return false;
        if (!w_sorties_fonctions::w_sortie_cb_bleute())
            w_sorties_fonctions::w_sortie_selectionner_cb();
        QPointer<canvas_sortie> moi(this);
        if (bouton == Qt::RightButton) {
            // One row: copy.
            if (choisit_menu(this, {QStringLiteral("&Copy")}, mapToGlobal(pt)) == 0)
                w_sorties_fonctions::w_sortie_copie();
        } else if (bouton == Qt::LeftButton) {
            const QImage image = w_sorties_fonctions::dessin_a_draguer();
            const QPoint origine = dessin_code_barres::origine_drag(s.type_dessin, pt.x(), pt.y(), s.sortie_largeur,
                                                                    s.sortie_hauteur, image.width(), image.height());
            auto* donnees = new QMimeData;
            if (w_sorties_fonctions::etat_page_creer_un* page = w_sorties_fonctions::etat_page())
                page->remplit_drag(*donnees, s.type_contenu, s.type_dessin);
            auto* drag = new QDrag(this);
            drag->setMimeData(donnees);
            if (!image.isNull()) {
                drag->setPixmap(QPixmap::fromImage(image));
                drag->setHotSpot(pt - origine);
            }
            if (execute_drag) {
                execute_drag(*drag);
                if (moi)
                    drag->deleteLater();
            } else {
                // Qt owns the drag from here: on X11 the drop target asks for the data after
                // exec() has returned, and Qt deletes the drag once the target is served.
                drag->exec(Qt::CopyAction);
            }
        }
        if (moi) {
            window()->show();
            window()->raise();
        }
        return true;
    } catch (const std::exception&) {
        bibliotheque::msgdebug(QStringLiteral("Exception en canvas_sortie.mousedown"));
        return false;
    }
}

void canvas_sortie::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    // Another window coming forward (the main window, a menu) keeps the selection: Copy on the
    // create-one page copies the output while it stays selected.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    cl_w_sortie& loc = fenetre_sortie_locale();
    cl_w_sortie& glo = fenetre_sortie_globale();
    if (window() == &glo && loc.isVisible()) {
        loc.canvas_cb()->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (window() == &loc && glo.isVisible()) {
        glo.canvas_cb()->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (window() == &fenetre_sortie_en_usage() && w_sorties_fonctions::w_sortie_cb_bleute()) {
        w_sorties_fonctions::definit_selection(false);
        update();
    }
}

namespace {
uint64_t flashs_termines_ = 0;
}

uint64_t canvas_sortie::flashs_termines() { return flashs_termines_; }

void canvas_sortie::flashe()
{
    w_sorties_fonctions::etat_sortie& s = w_sorties_fonctions::etat();
    w_sorties_fonctions::definit_selection(false);
    repaint();
    const uint64_t generation = s.generation_selection;
    const QString chaine = s.chaine;
    QTimer::singleShot(100, this, [this, generation, chaine] {
        ++flashs_termines_;
        w_sorties_fonctions::etat_sortie& e = w_sorties_fonctions::etat();
        if (e.generation_selection != generation || e.chaine != chaine)
            return;
        w_sorties_fonctions::definit_selection(true);
        update();
    });
}

// ---- Progress wheel ------------------------------------------------------------------------

roue_progression::roue_progression(QWidget* parent) : QWidget(parent), timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("pw_police_w_sortie"));
    setFixedSize(16, 16);
    timer_->setInterval(80);
    connect(timer_, &QTimer::timeout, this, [this] {
        pas_ = (pas_ + 1) % 12;
        update();
    });
}

void roue_progression::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(8, 8);
    for (int i = 0; i < 12; ++i) {
        const int age = (pas_ - i + 12) % 12;
        QColor c(0x40, 0x40, 0x40);
        c.setAlpha(255 - age * 18);
        p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.save();
        p.rotate(i * 30.0);
        p.drawLine(QPointF(0, -3.5), QPointF(0, -7));
        p.restore();
    }
}

void roue_progression::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    timer_->start();
}

void roue_progression::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    timer_->stop();
}

} // namespace ui

#include "quorvane/ui/widgets/w_secondaire.h"

#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/ui/widgets/voisins.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>

#if QUORVANE_XCB
#include "quorvane/ui/widgets/connexion_x.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstring>
#endif

namespace ui {

voisins& voisinage()
{
    static voisins v;
    return v;
}

namespace {

int moitie(int origine, int difference)
{
    return static_cast<int>(std::trunc(origine + difference / 2.0));
}

// Draws the self-learning frame above every control of the window, letting clicks through.
class calque_encadre : public QWidget {
public:
    explicit calque_encadre(w_secondaire* w) : QWidget(w), fenetre_(w)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (QWidget* c = fenetre_->controle_encadre()) {
            QPainter g(this);
            bibliotheque::encadre_controle(g, c, 0);
        }
    }

private:
    w_secondaire* fenetre_;
};

script_modal*& script_installe()
{
    static script_modal* s = nullptr;
    return s;
}

QPointer<QWidget>& question_courante()
{
    static QPointer<QWidget> q;
    return q;
}

// The window a question was about takes the keyboard back once the question has gone. The window
// manager hands the focus on as it sees fit when the question unmaps (openbox passes over tool
// windows, and over a window that never had the focus), and while the platform still reports
// the focus on the question, Qt takes its window for active and asks nothing: the request waits
// until the platform has seen the focus leave the question. Until the window has the focus back,
// it is still the window the operator works in, for a question that follows at once.
class rendu_apres_question : public QObject {
public:
    static rendu_apres_question& instance()
    {
        static auto* r = new rendu_apres_question;
        return *r;
    }

    void rend(QWidget* sujet, QWidget* question)
    {
        sujet_ = sujet;
        question_ = question->windowHandle();
        demande_ = false;
        QWindow* f = QGuiApplication::focusWindow();
        if (f != question_)
            suivant(f);
    }

    QWidget* en_attente() const
    {
        return sujet_ && sujet_->isVisible() && !sujet_->isMinimized() ? sujet_.data() : nullptr;
    }

private:
    rendu_apres_question()
    {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* f) {
            if (sujet_ && f != question_)
                suivant(f);
        });
        qApp->installEventFilter(this);
    }

    // The operator acting before the focus has moved ends the hand-back: what they do next is
    // theirs to decide.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (sujet_ && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) && e->spontaneous())
            sujet_ = nullptr;
        return QObject::eventFilter(o, e);
    }

    // The focus has left the question for `f`: the window asks for it once; the next move ends
    // the hand-back, whether it brought the focus there or the operator went elsewhere.
    void suivant(QWindow* f)
    {
        QWindow* s = sujet_ ? sujet_->windowHandle() : nullptr;
        if (!s || f == s || demande_ || !en_attente() || QApplication::activeModalWidget()) {
            sujet_ = nullptr;
            return;
        }
        demande_ = true;
        sujet_->raise();
        s->requestActivate();
    }

    QPointer<QWidget> sujet_;
    QPointer<QWindow> question_;
    bool demande_ = false;
};

// The window a question is about: the one named by `question_sur`, else the window an answered
// question gives back, else the window the operator works in (the active one), when it is on
// screen and neither modal nor `w` itself.
QWidget* fenetre_de_l_operateur(const QWidget* w)
{
    QWidget* f = question_sur::courante();
    if (!f)
        f = rendu_apres_question::instance().en_attente();
    if (!f)
        f = QApplication::activeWindow();
    if (f)
        f = f->window();
    if (!f || f == w || !f->isVisible() || f->isMinimized() || f->isModal())
        return nullptr;
    const Qt::WindowType g = f->windowType();
    return g == Qt::Popup || g == Qt::ToolTip ? nullptr : f;
}

// Whether the window manager still holds the hidden window `w` from its last showing: it lets a
// hidden window go by taking its WM_STATE off. Until then, a new showing of the same platform
// window would meet the manager letting the old one go, which clears the states the program
// writes for the new one (modal, above its parent).
bool encore_tenue(QWidget* w)
{
#if QUORVANE_XCB
    if (!w->testAttribute(Qt::WA_WState_Created) || w->isVisible())
        return false;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    const xcb_atom_t etat = atome_x(c, "WM_STATE");
    if (etat == XCB_ATOM_NONE)
        return false;
    // Taken off, or left at 0 (withdrawn): let go. The manager's property is read in place
    // (its state field alone), never deleted.
    const reponse_x<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(w->winId()), etat, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr));
    if (!r || r->type == XCB_ATOM_NONE || r->format != 32 || xcb_get_property_value_length(r.get()) < 4)
        return false;
    std::uint32_t valeur = 0;
    std::memcpy(&valeur, xcb_get_property_value(r.get()), sizeof valeur);
    return valeur != 0;
#else
    (void)w;
    return false;
#endif
}

} // namespace

QPoint position_secondaire(int64_t type, const std::optional<QRect>& w, const QRect& ecran, const QSize& propre)
{
    if (w && type == 1)
        return {moitie(w->left(), w->width() - propre.width()), moitie(w->top(), w->height() - propre.height())};
    if (w && type == 2)
        return {w->left() + 21, w->top() + 21};
    return {moitie(ecran.left(), ecran.width() - propre.width()), moitie(ecran.top(), ecran.height() - propre.height())};
}

void empile_sur_affichee(QWidget* w)
{
    voisins& v = voisinage();
    bibliotheque::empile_fenetre(w, v.w_affichee ? v.w_affichee() : nullptr, false);
}

w_secondaire::w_secondaire(QWidget* parent) : QDialog(parent)
{
    calque_ = new calque_encadre(this);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xF1, 0xF1, 0xF1));
    setPalette(p);
    setAutoFillBackground(true);
    setWindowTitle(QStringLiteral("Quorvane"));
}

w_secondaire::~w_secondaire() = default;

void w_secondaire::definit_controle_encadre(QWidget* c)
{
    controle_encadre_ = c;
    calque_->setGeometry(rect());
    calque_->setVisible(c != nullptr);
    calque_->raise();
    calque_->update();
}

void w_secondaire::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    calque_->setGeometry(rect());
}

void w_secondaire::setVisible(bool visible)
{
    if (visible && !isVisible() && !isModal()) {
        renouvelle_si_encore_tenue();
        empile(false);
    }
    QDialog::setVisible(visible);
}

void w_secondaire::closeEvent(QCloseEvent* e)
{
    if (e->spontaneous()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void w_secondaire::positionner(int64_t type)
{
    std::optional<QRect> affichee;
    voisins& v = voisinage();
    QWidget* w = v.w_affichee ? v.w_affichee() : nullptr;
    if (w) {
        if (v.reactive_toutes_fenetres)
            v.reactive_toutes_fenetres();
        // The window on display is read again after the application came forward.
        w = v.w_affichee ? v.w_affichee() : nullptr;
        if (w)
            affichee = w->geometry();
    }
    const QScreen* ecran = QGuiApplication::screens().value(0);
    const QRect disponible = ecran ? ecran->availableGeometry() : QRect(0, 0, 1024, 768);
    const QPoint p = position_secondaire(type, affichee, disponible, size());
    setGeometry(QRect(p, size()));
}

void w_secondaire::renouvelle_si_encore_tenue()
{
    if (encore_tenue(this))
        destroy();
}

void w_secondaire::empile(bool modale, QWidget* sujet)
{
    QWidget* maitre = nullptr;
    // A modal show blocks the modal window already on screen, if any, else the window it is
    // about, else the window on display.
    if (modale) {
        QWidget* m = QApplication::activeModalWidget();
        if (m && m != this && m->isVisible())
            maitre = m;
        else if (sujet && sujet != this && sujet->isVisible())
            maitre = sujet;
    }
    if (!maitre) {
        voisins& v = voisinage();
        QWidget* w = v.w_affichee ? v.w_affichee() : nullptr;
        if (w && w != this && !w->isMinimized())
            maitre = w;
    }
    bibliotheque::empile_fenetre(this, maitre, modale);
}

void w_secondaire::montrer_modale(int64_t type)
{
    // The window the question is about: the question stands over it, and it is the operator's
    // window again once answered.
    const QPointer<QWidget> sujet = fenetre_de_l_operateur(this);
    renouvelle_si_encore_tenue();
    positionner(type);
    // The placement brought the window on display forward: the window the question is about
    // goes back over it.
    voisins& v = voisinage();
    if (sujet && (!v.w_affichee || sujet != v.w_affichee()))
        sujet->raise();
    empile(true, sujet);
    setModal(true);
    ++niveau_modal_;
    struct fin {
        int& n;
        ~fin() { --n; }
    } garde{niveau_modal_};
    if (script_modal* s = script_installe())
        s->au_montrer(*this);
    exec();
    if (sujet && sujet->isVisible() && !sujet->isMinimized() && !QApplication::activeModalWidget()) {
        sujet->raise();
        rendu_apres_question::instance().rend(sujet, this);
    }
}

// ---- question_sur ----------------------------------------------------------------------------

question_sur::question_sur(QWidget* fenetre) : precedente_(question_courante())
{
    question_courante() = fenetre ? fenetre->window() : nullptr;
}

question_sur::~question_sur() { question_courante() = precedente_; }

QWidget* question_sur::courante() { return question_courante(); }

void w_secondaire::montrer_amodale(int64_t type)
{
    positionner(type);
    empile(false);
    setModal(false);
    show();
    raise();
    if (prend_clavier)
        activateWindow();
}

void w_secondaire::cacher()
{
    voisins& v = voisinage();
    // Each step back may land on another control of this window; the steps of a page are
    // finite, so after that many the frame is taken off whatever the steps did.
    for (int n = 0; controle_encadre_ && n < 200 && v.formation_maj_w_main; ++n)
        v.formation_maj_w_main(mouvement_formation::precedent);
    if (controle_encadre_)
        definit_controle_encadre(nullptr);
    if (v.formation_maj_autres)
        v.formation_maj_autres();
    hide();
}

// ---- script_modal ----------------------------------------------------------------------------

script_modal::script_modal(int delai_ms)
    : contexte_(std::make_unique<QObject>()), delai_ms_(delai_ms), precedent_(script_installe())
{
    script_installe() = this;
}

script_modal::~script_modal() { script_installe() = precedent_; }

script_modal* script_modal::courant() { return script_installe(); }

void script_modal::ajoute(action a) { actions_.push_back(std::move(a)); }

void script_modal::au_montrer(w_secondaire& w)
{
    ++nb_affichages_;
    const int numero = nb_affichages_;
    QPointer<w_secondaire> fenetre(&w);
    action a;
    if (suivante_ < actions_.size())
        a = actions_[suivante_++];
    QTimer::singleShot(0, contexte_.get(), [this, fenetre, a, numero] {
        if (!fenetre)
            return;
        if (a) {
            a(*fenetre);
            return;
        }
        ++nb_echecs_;
        echecs_ << QStringLiteral("modal show %1 (%2) had no scripted answer").arg(numero).arg(fenetre->windowTitle());
        fenetre->hide();
    });
    // The watchdog: a show still running after the delay is ended and counted.
    QTimer::singleShot(delai_ms_, contexte_.get(), [this, fenetre, numero] {
        if (fenetre && fenetre->en_modal() && fenetre->isVisible()) {
            ++nb_echecs_;
            echecs_ << QStringLiteral("modal show %1 still open after %2 ms").arg(numero).arg(delai_ms_);
            fenetre->hide();
        }
    });
}

} // namespace ui

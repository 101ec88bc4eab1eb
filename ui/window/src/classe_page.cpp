#include "quorvane/ui/window/classe_page.h"

#include "quorvane/core/messages.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/ui/widgets/w_secondaire.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/w_formation.h"

#include <QPainter>
#include <QPaintEvent>
#include <exception>

namespace ui {

namespace {
QPointer<w_secondaire>& memo_secondaire()
{
    static QPointer<w_secondaire> w;
    return w;
}
} // namespace

pas_formation marche_formation(int64_t stade, int64_t dernier, mouvement_formation m,
                               const std::function<bool(int64_t)>& montrable)
{
    pas_formation r;
    if (dernier <= 0) {
        r.stade = stade;
        r.fleches = fleches_aucune;
        return r;
    }
    if (stade < 0 || stade > dernier)
        stade = 0;
    const bool arriere = m == mouvement_formation::precedent;
    bool teste = true;
    if (m == mouvement_formation::debut) {
        stade = 0;
        teste = false;
    } else if (m == mouvement_formation::suivant) {
        if (stade < dernier)
            ++stade;
    } else if (arriere) {
        if (stade > 0)
            --stade;
    }
    // Each failed try moves one step; step 0 always passes, so dernier + 1 tries end the walk.
    for (int64_t essai = 0; teste && essai <= dernier + 1; ++essai) {
        if (stade == 0 || montrable(stade))
            break;
        if (stade == dernier)
            stade = 0;
        else if (arriere)
            --stade;
        else
            ++stade;
    }
    if (stade != 0 && teste && !montrable(stade))
        stade = 0;
    r.stade = stade;
    r.fleches = stade == 0 ? fleches_premiere : (stade == dernier ? fleches_derniere : fleches_milieu);
    return r;
}

publication_formation& formation_publiee()
{
    static publication_formation p;
    return p;
}

classe_page::classe_page(QWidget* parent) : QWidget(parent) {}

classe_page::~classe_page() = default;

w_secondaire* classe_page::memo_w_secondaire() { return memo_secondaire().data(); }

void classe_page::init_formation_page(QString&, QString&) {}
void classe_page::init_formation_controles() {}
void classe_page::ouverture() {}

void classe_page::ouvre()
{
    if (ouverte_)
        return;
    ouverte_ = true;
    if (QWidget* w = window(); w && w != this) {
        QPalette p = palette();
        p.setColor(QPalette::Window, w->palette().color(QPalette::Window));
        setPalette(p);
    }
    QString texte, url;
    init_formation_page(texte, url);
    controles_formation_.append(nullptr);
    w_secondaire_formation_.append(nullptr);
    messages_formation_.append(texte);
    tableau_urls_savoir_plus_.append(url);
    init_formation_controles();
    maj_aide_contextuelle();
    ouverture();
}

void classe_page::ajout_controle_formation(QWidget* controle, const QString& explication, const QString& url,
                                           w_secondaire* fenetre)
{
    controles_formation_.append(controle);
    messages_formation_.append(explication);
    tableau_urls_savoir_plus_.append(url);
    w_secondaire_formation_.append(fenetre);
}

void classe_page::ajout_controles_formation(const QList<controle_explique>& controles)
{
    for (const controle_explique& c : controles)
        ajout_controle_formation(c.controle, c.explication, c.url, c.fenetre);
}

QList<QWidget*> classe_page::controles_formation() const
{
    QList<QWidget*> l;
    for (const auto& c : controles_formation_)
        l.append(c.data());
    return l;
}

bool classe_page::montrable(int64_t k) const
{
    if (k <= 0 || k >= controles_formation_.size())
        return k == 0;
    QWidget* c = controles_formation_[k].data();
    if (!c)
        return false;
    w_secondaire* w = w_secondaire_formation_[k].data();
    if (w) {
        // A control of a secondary window is shown while that window is.
        return w->isVisible() && !c->isHidden() && c->isVisibleTo(w);
    }
    // A page may be hidden behind another: what counts is the control within its page.
    return !c->isHidden() && c->isVisibleTo(const_cast<classe_page*>(this));
}

QWidget* classe_page::controle_encadre_page() const
{
    const int64_t dernier = controles_formation_.size() - 1;
    if (dernier <= 0 || stade_formation_ <= 0 || stade_formation_ > dernier)
        return nullptr;
    if (w_secondaire_formation_[stade_formation_])
        return nullptr;
    return controles_formation_[stade_formation_].data();
}

void classe_page::maj_formation(mouvement_formation m)
{
    try {
        publication_formation& pub = formation_publiee();
        const int64_t dernier = controles_formation_.size() - 1;
        const pas_formation pas =
            marche_formation(stade_formation_, dernier, m, [this](int64_t k) { return montrable(k); });
        stade_formation_ = pas.stade;
        const int64_t k = stade_formation_;
        w_secondaire* fenetre_k = (dernier > 0 && k <= dernier) ? w_secondaire_formation_[k].data() : nullptr;
        // The frame leaves the last secondary window whenever this step is elsewhere, also on a
        // page without explained controls (a window kept open across a page switch).
        QPointer<w_secondaire>& memo = memo_secondaire();
        if (memo && memo.data() != fenetre_k) {
            memo->definit_controle_encadre(nullptr);
            memo->update();
            memo = nullptr;
        } else if (!memo) {
            memo = nullptr;
        }
        if (dernier > 0) {
            QWidget* controle_k = controles_formation_[k].data();
            if (controle_k && fenetre_k) {
                memo = fenetre_k;
                fenetre_k->definit_controle_encadre(controle_k);
                fenetre_k->update();
            }
            update();
        }
        pub.fleches = pas.fleches;
        const int64_t i = (k >= 0 && k < messages_formation_.size()) ? k : 0;
        pub.message = messages_formation_.value(i);
        pub.url_savoir_plus = tableau_urls_savoir_plus_.value(i);
    } catch (const std::exception&) {
        bibliotheque::msgdebug(QStringLiteral("Erreur classe_page.maj_formation"));
    }
}

void classe_page::maj_aide_contextuelle()
{
    try {
        const bool coche = hote_aide_contextuelle();
        if (!messages_formation_.isEmpty())
            setToolTip(coche ? bibliotheque::bulle_aide(messages_formation_[0]) : QString());
        for (int j = 1; j < controles_formation_.size(); ++j) {
            if (QWidget* c = controles_formation_[j].data())
                c->setToolTip(coche ? bibliotheque::bulle_aide(messages_formation_[j]) : QString());
        }
    } catch (const std::exception&) {
        bibliotheque::msgdebug(QStringLiteral("Exception dans classe_page : maj_aide_contextuelle"));
    }
}

void classe_page::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    QWidget* c = controle_encadre_page();
    // The frame belongs to the self-learning mode: a step set while the mode is off (the
    // server documentation follows its pages that way) draws nothing.
    if (!c || !isVisible() || !w_formation::existe() || !w_formation::instance().mode_actif())
        return;
    // The frame's shape is placed in the window's coordinates (the control may sit in a
    // container of the page, the page in a panel of the main window): bring it onto the page.
    QPainter g(this);
    if (window() != this)
        g.translate(-mapTo(window(), QPoint(0, 0)));
    bibliotheque::encadre_controle(g, c, 0);
}

} // namespace ui

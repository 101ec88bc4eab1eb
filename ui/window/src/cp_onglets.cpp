#include "quorvane/ui/window/cp_onglets.h"

#include "quorvane/core/messages.h"
#include "quorvane/core/preferences.h"
#include "quorvane/ui/tabs/CustomTabPanelTabs.h"
#include "quorvane/ui/window/w_main.h"

#include <QEvent>
#include <QMenu>
#include <QStackedWidget>

#include <exception>

namespace ui {
namespace {

// Who hears each kind of the broadcast, in order (pages 6 and 11 hear none).
QList<int64_t> destinataires(genre_maj genre)
{
    switch (genre) {
    case genre_maj::init:
    case genre_maj::pref: return {0, 1, 2, 8, 3, 4, 5, 7};
    case genre_maj::etat: return {0, 1, 2, 3, 4, 5};
    case genre_maj::codage: return {1, 2, 3, 4, 5};
    case genre_maj::options: return {2, 3, 4, 5};
    case genre_maj::police: return {2, 7};
    case genre_maj::formation: return {2};
    case genre_maj::quit: return {8};
    default: return {};
    }
}

// The tab pages that keep settings, in cascade order.
constexpr int64_t pages_reglages[] = {1, 2, 3, 4, 5, 7, 8, 11};

} // namespace

cp_onglets::cp_onglets(w_main* fenetre, QWidget* parent)
    : QWidget(parent), fenetre_(fenetre), bt_onglets_(new CustomTabPanelTabs(this)),
      pp_onglets_(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("cp_onglets"));
    resize(640, 430);
    pp_onglets_->setObjectName(QStringLiteral("pp_onglets"));
    pp_onglets_->setGeometry(0, 30, 640, 400);
    bt_onglets_->setObjectName(QStringLiteral("bt_onglets"));
    bt_onglets_->setGeometry(2, 2, 636, 27);
    bt_onglets_->setFocusPolicy(Qt::NoFocus);
    bt_onglets_->setFacing(0);

    // One panel per tab page, in page order, each holding its page.
    for (int64_t n : pages_onglets) {
        auto* panneau = new QWidget(pp_onglets_);
        pp_onglets_->insertWidget(index_panneau(n), panneau);
        interface_page* p = cree_page(n, panneau);
        p->widget()->setParent(panneau);
        p->widget()->move(0, 0);
        pages_[n] = p;
        tableau_tous_titres << titre_onglet(n);
    }

    connect(bt_onglets_, &CustomTabPanelTabs::TabChanged, this, &cp_onglets::bt_onglets_TabChanged);
    connect(bt_onglets_, &CustomTabPanelTabs::TabRemoved, this, &cp_onglets::bt_onglets_TabRemoved);
    connect(bt_onglets_, &CustomTabPanelTabs::MenuCustomTabQuorvane, this,
            &cp_onglets::bt_onglets_MenuCustomTabQuorvane);
    bt_onglets_->setCancelRemoveTab([this](int index) { return bt_onglets_CancelRemoveTab(index); });
}

cp_onglets::~cp_onglets() = default;

interface_page* cp_onglets::page(int64_t n) const
{
    const auto it = pages_.find(n);
    return it == pages_.end() ? nullptr : it->second;
}

int cp_onglets::position(int64_t page) const { return static_cast<int>(tableau_contenus_courants.indexOf(page)); }

void cp_onglets::selectionne_en_interne(int p)
{
    // The bar raises TabChanged at once (direct call): the flag covers exactly that event.
    tab_changed_interne_ = true;
    bt_onglets_->setValue(p);
    tab_changed_interne_ = false;
}

void cp_onglets::ajoute_onglet(int64_t page)
{
    // Insertion point keeping the pages ascending.
    qsizetype j = tableau_contenus_courants.size() - 1;
    while (j >= 0 && tableau_contenus_courants[j] >= page)
        --j;
    const qsizetype p = j + 1;
    tableau_contenus_courants.insert(p, page);
    tableau_titres_courants.insert(p, tableau_tous_titres.value(index_panneau(page)));

    const int avant = bt_onglets_->value();
    tab_changed_interne_ = true;
    bt_onglets_->appendTab(QString());
    tab_changed_interne_ = false;
    for (int i = 0; i < tableau_titres_courants.size(); ++i)
        bt_onglets_->setCaption(i, tableau_titres_courants[i]);
    // The appended tab became the current one, though it now shows another page: the tab on
    // display before is made current again, so that closing the new tab brings it back.
    if (avant >= 0)
        selectionne_en_interne(avant < p ? avant : avant + 1);
    maj_cases_fermetures();
}

void cp_onglets::ouvre_onglet(int64_t page)
{
    if (!est_onglet(page))
        return;
    if (position(page) < 0)
        ajoute_onglet(page);
    const int p = position(page);
    if (bt_onglets_->value() != p)
        selectionne_en_interne(p);
    pp_onglets_->setCurrentIndex(index_panneau(page));
}

void cp_onglets::montrer(int64_t page)
{
    if (!est_onglet(page))
        return;
    ouvre_onglet(page);
    // The page refreshes itself each time it is shown (pages 0, 4 and 6 have nothing to do).
    if (page != page_objectif_codage && page != page_trans_fichier && page != page_serveur_parametrer)
        pages_[page]->montrer();
    pp_onglets_->setCurrentIndex(index_panneau(page));
    pp_onglets_->update();
}

void cp_onglets::maj_cases_fermetures()
{
    const int n = bt_onglets_->tabCount();
    if (n == 0)
        return;
    for (int i = 0; i < n; ++i)
        bt_onglets_->setCloseBox(i, n > 1);
}

void cp_onglets::bt_onglets_TabChanged(int index)
{
    if (tab_changed_interne_)
        return;
    if (index < 0 || index >= tableau_contenus_courants.size())
        return;
    const int64_t page = tableau_contenus_courants[index];
    fenetre_->montrer(page, 1);
    if (fenetre_->contenu_courant == page) {
        if (voisins_fenetre().formation_maj)
            voisins_fenetre().formation_maj(1);
    } else {
        // The page on display may not be left: its tab is selected again.
        const int p = position(fenetre_->contenu_courant);
        if (p >= 0)
            bt_onglets_->setValue(p);
    }
    setFocus();
}

bool cp_onglets::bt_onglets_CancelRemoveTab(int index)
{
    if (index < 0 || index >= tableau_contenus_courants.size())
        return true;
    const int64_t page = tableau_contenus_courants[index];
    if (page == page_objectif_codage)
        return !pages_[page]->teste_valide_saisie(false);
    // The tab of the page on display closes only when that page may be left.
    if (page == fenetre_->contenu_courant && page == page_creer_un)
        return !pages_[page]->interface_active();
    return false;
}

void cp_onglets::bt_onglets_TabRemoved(int index)
{
    if (index < 0 || index >= tableau_contenus_courants.size())
        return;
    tableau_contenus_courants.removeAt(index);
    tableau_titres_courants.removeAt(index);
    maj_cases_fermetures();
    const int v = bt_onglets_->value();
    if (v >= 0 && v < tableau_contenus_courants.size())
        fenetre_->montrer(tableau_contenus_courants[v], 1);
}

QList<cp_onglets::ligne_menu> cp_onglets::lignes_menu_onglets() const
{
    QList<ligne_menu> r;
    for (int64_t n : pages_onglets)
        r.append({tableau_tous_titres.value(index_panneau(n)), n, n == fenetre_->contenu_courant});
    return r;
}

void cp_onglets::bt_onglets_MenuCustomTabQuorvane(int x, int y)
{
    const QList<ligne_menu> lignes = lignes_menu_onglets();
    int64_t choisie = -1;
    if (choix_menu) {
        choisie = choix_menu(lignes, x, y);
    } else {
        QMenu menu(this);
        for (const ligne_menu& l : lignes) {
            QAction* a = menu.addAction(l.titre);
            a->setCheckable(true);
            a->setChecked(l.cochee);
            a->setData(QVariant::fromValue<qlonglong>(l.page));
        }
        if (QAction* a = menu.exec(QPoint(x, y)))
            choisie = a->data().toLongLong();
    }
    if (choisie >= 0 && choisie != fenetre_->contenu_courant)
        fenetre_->montrer(choisie, 1);
}

bool cp_onglets::event(QEvent* e)
{
    // The bar follows the activation of its window (a child hears it through these two), and
    // takes it up again when the container comes back on screen.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate)
        bt_onglets_->setEnabled(e->type() == QEvent::WindowActivate);
    else if (e->type() == QEvent::Show)
        bt_onglets_->setEnabled(isActiveWindow());
    return QWidget::event(e);
}

void cp_onglets::maj_depuis(genre_maj genre)
{
    for (int64_t n : destinataires(genre))
        pages_[n]->maj_depuis(genre);
    if (genre != genre_maj::init && genre != genre_maj::pref)
        return;
    // The tabs of the previous run come back; no page is shown here (the main window shows its
    // start page itself once the launch is over).
    if (tableau_contenus_session_precedante.isEmpty()) {
        for (int64_t n : {0, 1, 2})
            ouvre_onglet(n);
    } else {
        for (int64_t n : tableau_contenus_session_precedante)
            ouvre_onglet(n);
    }
}

void cp_onglets::import_export_parametres(cycle_parametres quoi, sens_parametres sens)
{
    const QString section = QStringLiteral("onglets");
    try {
        if (quoi == cycle_parametres::init) {
            if (sens == sens_parametres::importe)
                preferences::parametre_tableau_integer(tableau_contenus_session_precedante, sens, section,
                                                       QStringLiteral("contenu"));
            else
                preferences::parametre_tableau_integer(tableau_contenus_courants, sens, section,
                                                       QStringLiteral("contenu"));
        }
    } catch (...) {
        bibliotheque::msgdebug(QStringLiteral("Exception en cp_onglets.import_export_parametres"));
    }
    // One page's failure never drops the other pages' settings.
    for (int64_t n : pages_reglages) {
        try {
            pages_[n]->import_export_parametres(quoi, sens);
        } catch (...) {
            bibliotheque::msgdebug(QStringLiteral("Exception en cp_onglets.import_export_parametres"));
        }
    }
}

} // namespace ui

#include "quorvane/ui/window/w_main.h"

#include "quorvane/core/messages.h"
#include "quorvane/core/preferences.h"
#include "quorvane/core/widgets/boites_fenetre.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/files/types_fichiers.h"
#include "quorvane/server/serveur.h"
#include "quorvane/transcription/codages.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/window/classe_page.h"
#include "quorvane/ui/window/fenetre_affichee.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/menu_w_main.h"
#include "quorvane/ui/window/w_formation.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/champs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <cmath>

namespace ui {
namespace {

w_main* instance_ = nullptr;

// Design widths of the self-learning and docked output windows, until they tell their own.
constexpr int largeur_formation_defaut = 300;
constexpr int largeur_sortie_locale_defaut = 350;

// The commands bound by name, in binding order.
struct liaison {
    item_barre nom;
    bool (w_main::*action)();
};
constexpr liaison liaisons[] = {
    {item_barre::menu_aide_contextuelle, &w_main::_menu_aide_contextuelle_Action},
    {item_barre::menu_apropos, &w_main::_menu_apropos_Action},
    {item_barre::menu_creer_fichier, &w_main::_menu_creer_fichier_Action},
    {item_barre::menu_creer_unit, &w_main::_menu_creer_unit_Action},
    {item_barre::menu_documentation, &w_main::_menu_documentation_Action},
    {item_barre::menu_enregistrer_memo, &w_main::_menu_enregistrer_memo_Action},
    {item_barre::menu_formation, &w_main::_menu_formation_Action},
    {item_barre::menu_objectif_codage, &w_main::_menu_objectif_codage_Action},
    {item_barre::menu_objectif_options, &w_main::_menu_objectif_options_Action},
    {item_barre::menu_ouvrir_memo, &w_main::_menu_ouvrir_memo_Action},
    {item_barre::menu_transcrire_colonne, &w_main::_menu_transcrire_colonne_Action},
    {item_barre::menu_transcrire_fichier, &w_main::_menu_transcrire_fichier_Action},
    {item_barre::menu_version, &w_main::_menu_version_Action},
    {item_barre::menu_serveur_parametrer, &w_main::_menu_serveur_parametrer_Action},
    {item_barre::menu_serveur_programmer, &w_main::_menu_serveur_programmer_Action},
    {item_barre::menu_serveur_dossiers, &w_main::_menu_serveur_dossiers_Action},
    {item_barre::menu_serveur_erreurs, &w_main::_menu_serveur_erreurs_Action},
    {item_barre::menu_serveur_documentation, &w_main::_menu_serveur_documentation_Action},
    {item_barre::menu_serveur_executer, &w_main::_menu_serveur_executer_Action},
    {item_barre::menu_polices_manu, &w_main::_menu_polices_manu_Action},
    {item_barre::menu_police_auto, &w_main::_menu_police_auto_Action},
};

} // namespace

voisins_w_main& voisins_fenetre()
{
    static voisins_w_main v;
    return v;
}

// ---- The window ----------------------------------------------------------------------------

w_main& w_main::instance()
{
    if (!instance_) {
        instance_ = new w_main;
        instance_->Event_Open();
    }
    return *instance_;
}

bool w_main::existe() { return instance_ != nullptr; }

namespace {
classe_page* base_de(const interface_page* p) { return p ? qobject_cast<classe_page*>(const_cast<interface_page*>(p)->widget()) : nullptr; }
} // namespace

void w_main::installe_hote()
{
    // What the pages and the self-learning window ask of the window. Each hook goes through the
    // single instance, so a hook kept past the window does nothing.
    hote_pages& h = hote();
    h.contenu_courant = [] { return instance_ ? instance_->contenu_courant : int64_t(-1); };
    h.contenu_onglet_precedent = [] { return instance_ ? instance_->contenu_onglet_precedent : int64_t(0); };
    h.montrer = [](int64_t page, int64_t origine) {
        if (instance_)
            instance_->montrer(page, origine);
    };
    h.maj_formation = [](mouvement_formation m) {
        if (instance_)
            instance_->maj_formation(m);
    };
    h.maj_depuis = [](genre_maj genre) {
        if (instance_)
            instance_->maj_depuis(genre);
    };
    h.aide_contextuelle = [] {
        QAction* a = menu_w_main().item(item_barre::menu_aide_contextuelle);
        return a && a->isChecked();
    };
    h.coche_menu_formation = [](bool b) {
        if (QAction* a = menu_w_main().item(item_barre::menu_formation))
            a->setChecked(b);
    };
    h.cadre_w_main = [] { return instance_ && instance_->isVisible() ? instance_->frameGeometry() : QRect(); };
    h.stade_lancement = [] { return serveur::hote_courant().stade_lancement(); };
    h.lancement_termine = [] { lancement_termine_toutes_fonctions(); };
    // The welcome page installs case_accueil, transfert_en_cacher_w_formation and
    // affiche_stade_accueil when it is made.

    // The self-learning window and the launch: filled unless a neighbour installed its own.
    voisins_w_main& v = voisins_fenetre();
    if (!v.formation_maj)
        v.formation_maj = [](int64_t origine) {
            if (w_formation::existe())
                w_formation::instance().maj(origine);
        };
    if (!v.formation_visible)
        v.formation_visible = [] { return w_formation::existe() && w_formation::instance().isVisible(); };
    if (!v.largeur_formation)
        v.largeur_formation = [] { return w_formation::instance().width(); };
    if (!v.gere_menu_formation)
        v.gere_menu_formation = [] {
            if (instance_)
                instance_->gere_menu_formation();
        };
    if (!v.gere_menu_aide_contextuelle)
        v.gere_menu_aide_contextuelle = [] {
            if (instance_)
                instance_->gere_menu_aide_contextuelle();
        };
    if (!v.maj_aide_contextuelle)
        v.maj_aide_contextuelle = [] {
            if (instance_)
                instance_->maj_aide_contextuelle();
        };
    voisins_lancement& l = voisins_du_lancement();
    if (!l.ne_pas_afficher_au_demarrage)
        l.ne_pas_afficher_au_demarrage = [] { return w_formation::instance().ne_pas_afficher_au_demarrage(); };
}

void w_main::maj_formation(mouvement_formation m)
{
    if (m == mouvement_formation::debut) {
        for (int64_t n : toutes_les_pages)
            if (classe_page* c = base_de(page(n)))
                c->maj_formation(mouvement_formation::debut);
        return;
    }
    if (classe_page* c = base_de(est_page(contenu_courant) ? page_courante() : nullptr)) {
        c->maj_formation(m);
    } else {
        // A page without steps: nothing to walk, nothing framed.
        publication_formation& pub = formation_publiee();
        pub = {};
    }
}

void w_main::maj_aide_contextuelle()
{
    for (int64_t n : toutes_les_pages)
        if (classe_page* c = base_de(page(n)))
            c->maj_aide_contextuelle();
}

void w_main::gere_menu_formation()
{
    w_formation& f = w_formation::instance();
    if (f.mode_actif()) {
        f.cacher();
        return;
    }
    if (minimisee)
        restore_depuis_minimisee();
    f.montrer();
    if (contenu_courant == page_accueil && hote().affiche_stade_accueil)
        hote().affiche_stade_accueil(accueil_formation);
}

void w_main::gere_menu_aide_contextuelle()
{
    QAction* a = item(item_barre::menu_aide_contextuelle);
    a->setChecked(!a->isChecked());
    maj_aide_contextuelle();
}

void w_main::detruit()
{
    delete instance_;
    instance_ = nullptr;
}

w_main::w_main()
{
    setObjectName(QStringLiteral("w_main"));
    setWindowTitle(QStringLiteral("Quorvane"));
    // Close and minimise boxes only: full screen, which a window manager grants a main window
    // whatever it is asked, is given back at once.
    bibliotheque::regle_boites(this, bibliotheque::genre_fenetre::principale);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF1, 0xF1, 0xF1));
    setPalette(pal);
    setAutoFillBackground(true);
    setMenuBar(menu_w_main().installe(this));
    installe_hote();
    centre_ = new QWidget(this);
    centre_->setObjectName(QStringLiteral("contenu"));
    centre_->setFixedSize(largeur, hauteur);
    setCentralWidget(centre_);
    setFixedSize(sizeHint());
    setAcceptDrops(false);
    lie_commandes();
    for (QMenu* m : menuBar()->findChildren<QMenu*>())
        connect(m, &QMenu::aboutToShow, this, &w_main::Event_EnableMenuItems);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() == this && !qobject_cast<QMenuBar*>(now) && !qobject_cast<QMenu*>(now))
            dernier_focus_ = now;
        maj_edition();
    });
    // The Edit shortcuts follow the state of the moment they are pressed (a selection made or
    // dropped without any focus change).
    qApp->installEventFilter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &w_main::ferme_pour_quitter);
}

w_main::~w_main()
{
    // Closing the window in ~QWidget moves the focus: the application's signals must no longer
    // reach this half-destroyed window.
    if (qApp) {
        disconnect(qApp, nullptr, this, nullptr);
        qApp->removeEventFilter(this);
    }
    if (fenetre_affichee() == this)
        definit_fenetre_affichee(nullptr);
    hote() = {};
}

w_main::placement w_main::calcule_placement(int L, int W, int Wm, int Wf, int Wo)
{
    const int N = 10 + Wf + 10 + Wm + 10 + Wo + 10;
    if (W < N) {
        int left = L + W - Wm - Wo - 20;
        if (left < L + 10)
            left = L + 10;
        return {left, true};
    }
    // The group is centred, leaving room for the self-learning window on the left (the
    // screen's own left edge is added, so an offset screen places it on that screen).
    const double x = W / 2.0 - N / 2.0 + 10 + Wf + 10;
    return {L + static_cast<int>(std::trunc(x)), false};
}

void w_main::Event_Open()
{
    // Placement beside the self-learning window (left) and the docked output window (right).
    if (QScreen* ecran = QGuiApplication::primaryScreen()) {
        const QRect dispo = ecran->availableGeometry();
        const voisins_w_main& v = voisins_fenetre();
        const int Wf = v.largeur_formation ? v.largeur_formation() : largeur_formation_defaut;
        const int Wo = v.largeur_sortie_locale ? v.largeur_sortie_locale() : largeur_sortie_locale_defaut;
        const placement p = calcule_placement(dispo.left(), dispo.width(), width(), Wf, Wo);
        const int top = p.top_sous_barre ? bibliotheque::top_w(true) : dispo.top() + (dispo.height() - height()) / 2;
        move(p.left, top);
    }

    // The pages, each hidden, laid over each other at the window's top-left corner.
    p_onglets = new cp_onglets(this, centre_);
    p_onglets->hide();
    p_onglets->move(0, 0);
    auto cree = [this](int64_t n) {
        interface_page* p = cree_page(n, centre_);
        p->widget()->setParent(centre_);
        p->widget()->hide();
        p->widget()->move(0, 0);
        return p;
    };
    p_serveur_programmer = cree(page_serveur_programmer);
    p_accueil = cree(page_accueil);
    p_formation_memo = cree(page_formation_memo);
    p_apropos = cree(page_apropos);
    // Each page built on the page base opens once, now that it sits in the window.
    for (int64_t n : toutes_les_pages)
        if (classe_page* c = base_de(page(n)))
            c->ouvre();
    inscrit_secondaire(sec_formation, &w_formation::instance());
    // The about page is the splash while the launch goes on.
    p_apropos->widget()->show();
    p_apropos->widget()->setCursor(Qt::PointingHandCursor);
    contenu_courant = page_apropos;
}

interface_page* w_main::page(int64_t n) const
{
    switch (n) {
    case page_serveur_programmer: return p_serveur_programmer;
    case page_accueil: return p_accueil;
    case page_apropos: return p_apropos;
    case page_formation_memo: return p_formation_memo;
    default:
        if (est_onglet(n) && p_onglets)
            return p_onglets->page(n);
        bibliotheque::msgdebug(QStringLiteral("Erreur dans w_main.page : appel du numéro ") + QString::number(n));
        return nullptr;
    }
}

interface_page* page_onglet(int64_t n)
{
    if (!w_main::existe() || !w_main::instance().p_onglets)
        return nullptr;
    return w_main::instance().p_onglets->page(n);
}

// ---- Page switching ------------------------------------------------------------------------

void w_main::montrer(int64_t demandee, int64_t origine)
{
    // One switch at a time: a request made while one is under way (from a dialog it shows or a
    // broadcast it sends) is dropped. A number outside the page table would leave no page shown.
    if (en_changement_)
        return;
    if (!est_page(demandee)) {
        bibliotheque::msgdebug(QStringLiteral("Erreur dans w_main.montrer : appel du numéro ") + QString::number(demandee));
        return;
    }
    if (demandee == contenu_courant)
        return;
    // A page chosen while the launch is under way ends the launch on that page.
    if (lancement_en_attente()) {
        lancement_termine_sur_page(demandee, origine);
        return;
    }
    en_changement_ = true;
    struct fin {
        bool& f;
        ~fin() { f = false; }
    } garde{en_changement_};

    // May the page on display be left?
    bool peut_quitter = true;
    if (contenu_courant == page_objectif_codage) {
        interface_page* codage = page(page_objectif_codage);
        if (!codage->teste_valide_saisie(false)) {
            peut_quitter = false;
        } else if (memo_numero_quorvane != transcription_partage::numero_codage_appli.load()) {
            maj_depuis(genre_maj::codage);
            if (demandee != page_objectif_options && page(page_objectif_options)->codage_a_des_options()) {
                enum class suite { continuer, verifier };
                const bibliotheque::question_boutons<suite> q{
                    .boutons = {{suite::continuer, QStringLiteral("Continue")}, {suite::verifier, QStringLiteral("Check")}},
                    .sans_choix = suite::continuer};
                if (dialogue().proposition_multi_boutons(
                        QStringLiteral("You have changed the coding without checking the options of the "
                                       "transcription!\r\rWould you continue or check these options?"),
                        q, QStringLiteral("clef_codage"))
                    == suite::verifier)
                    demandee = page_objectif_options;
            }
        }
    } else if (contenu_courant == page_creer_un) {
        peut_quitter = page(page_creer_un)->interface_active();
    }
    if (!peut_quitter) {
        if (voisins_fenetre().formation_maj)
            voisins_fenetre().formation_maj(1);
        return;
    }

    if (est_onglet(contenu_courant))
        contenu_onglet_precedent = contenu_courant;

    // Put away the page on display.
    switch (contenu_courant) {
    case page_objectif_options:
        page(page_objectif_options)->cacher(quoi_cacher::page);
        p_onglets->hide();
        break;
    case page_creer_un:
        if (demandee == page_polices_auto) {
            page(page_creer_un)->cacher(quoi_cacher::w_detail);
        } else {
            page(page_creer_un)->cacher(quoi_cacher::tout);
            p_onglets->hide();
        }
        break;
    case page_polices_auto:
        if (demandee != page_creer_un) {
            page(page_polices_auto)->cacher(quoi_cacher::page);
            p_onglets->hide();
        }
        break;
    case page_serveur_programmer: p_serveur_programmer->widget()->hide(); break;
    case page_accueil: p_accueil->widget()->hide(); break;
    case page_apropos:
        p_apropos->widget()->hide();
        p_apropos->widget()->unsetCursor();
        break;
    case page_formation_memo: p_formation_memo->widget()->hide(); break;
    default: p_onglets->hide(); break;
    }

    // Show the new one.
    switch (demandee) {
    case page_serveur_programmer: p_serveur_programmer->widget()->show(); break;
    case page_accueil:
        if (accueil_stade_initial)
            accueil_stade_initial();
        p_accueil->widget()->show();
        break;
    case page_apropos:
        p_apropos->widget()->show();
        p_apropos->widget()->setCursor(Qt::PointingHandCursor);
        break;
    case page_formation_memo: p_formation_memo->widget()->show(); break;
    default:
        p_onglets->show();
        p_onglets->montrer(demandee);
        break;
    }
    contenu_courant = demandee;
    if (voisins_fenetre().formation_maj)
        voisins_fenetre().formation_maj(origine);
}

// ---- Broadcast and cascade -----------------------------------------------------------------

void w_main::maj_depuis(genre_maj genre)
{
    switch (genre) {
    case genre_maj::init:
    case genre_maj::pref:
    case genre_maj::etat:
    case genre_maj::codage:
        memo_numero_quorvane = transcription_partage::numero_codage_appli.load();
        p_accueil->maj_depuis(genre);
        p_onglets->maj_depuis(genre);
        p_serveur_programmer->maj_depuis(genre);
        break;
    case genre_maj::quit: p_onglets->maj_depuis(genre); break;
    default:
        p_onglets->maj_depuis(genre);
        p_serveur_programmer->maj_depuis(genre);
        break;
    }
}

void w_main::import_export_parametres(cycle_parametres quoi, sens_parametres sens)
{
    const QString main = QStringLiteral("main");
    const bool import = sens == sens_parametres::importe;
    // Each step catches its own failure, so one bad key never drops the settings after it.
    try {
        if (import)
            preferences::parametre_renomme(main, QStringLiteral("numero_kestrum_appli"), main,
                                           QStringLiteral("numero_codage"));
        int64_t codage = transcription_partage::numero_codage_appli.load();
        preferences::parametre_integer(codage, sens, main, QStringLiteral("numero_codage"));
        if (import && !transcription_bibliotheque::codage(codage))
            codage = 1;
        transcription_partage::numero_codage_appli = codage;
        if (quoi == cycle_parametres::init) {
            if (import) {
                preferences::parametre_integer(contenu_onglet_precedent, sens, main, QStringLiteral("contenu"));
                if (!est_onglet(contenu_onglet_precedent))
                    contenu_onglet_precedent = 0;
            } else {
                int64_t contenu = est_onglet(contenu_courant) ? contenu_courant : contenu_onglet_precedent;
                preferences::parametre_integer(contenu, sens, main, QStringLiteral("contenu"));
            }
        }
    } catch (...) {
        bibliotheque::msgdebug(QStringLiteral("Exception dans w_main.import_export_parametres"));
    }
    try {
        p_accueil->import_export_parametres(quoi, sens);
    } catch (...) {
        bibliotheque::msgdebug(QStringLiteral("Exception dans w_main.import_export_parametres"));
    }
    try {
        p_onglets->import_export_parametres(quoi, sens);
    } catch (...) {
        bibliotheque::msgdebug(QStringLiteral("Exception dans w_main.import_export_parametres"));
    }
}

// ---- Dropped files -------------------------------------------------------------------------

QString w_main::fi_dropable(const QString& chemin) const
{
    if (chemin.isEmpty())
        return {};
    const QFileInfo fi(chemin);
    // Only a regular file (a link is taken for the file it names); never a folder.
    if (!fi.exists() || !fi.isFile())
        return {};
    // The transcribe-file page takes the three drop types, the other pages the native one alone.
    const QString type = ensemble_fichiers_drop::nom_type(chemin);
    if (contenu_courant == page_trans_fichier)
        return ensemble_fichiers_drop::All().split(u';').contains(type, Qt::CaseInsensitive) ? chemin : QString();
    return type == ensemble_fichiers_drop::type_natif().nom ? chemin : QString();
}

QString w_main::fi_dropable(const QMimeData* donnees) const
{
    if (!donnees || !donnees->hasUrls())
        return {};
    for (const QUrl& u : donnees->urls())
        if (u.isLocalFile())
            return fi_dropable(u.toLocalFile());
    return {};
}

void w_main::depose_fichier(const QString& chemin)
{
    const QString f = fi_dropable(chemin);
    if (f.isEmpty())
        return;
    const QString type = ensemble_fichiers_drop::nom_type(f);
    if ((type == ensemble_fichiers_drop::type_texte().nom || type == ensemble_fichiers_drop::type_csv().nom)
        && contenu_courant == page_trans_fichier)
        p_onglets->sp_trans_fichier()->drop_fichier(f);
    else
        serveur::serveur_traite_fi_operateur(f, serveur::origine_operateur);
}

void w_main::dragEnterEvent(QDragEnterEvent* e)
{
    if (!fi_dropable(e->mimeData()).isEmpty()) {
        drag_en_cours = true;
        e->setDropAction(Qt::CopyAction);
        e->accept();
        if (voisins_fenetre().reactive_toutes_fenetres)
            voisins_fenetre().reactive_toutes_fenetres();
    } else {
        drag_en_cours = false;
        e->ignore();
    }
}

void w_main::dragMoveEvent(QDragMoveEvent* e)
{
    if (drag_en_cours) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void w_main::dragLeaveEvent(QDragLeaveEvent* e)
{
    drag_en_cours = false;
    e->accept();
}

void w_main::dropEvent(QDropEvent* e)
{
    drag_en_cours = false;
    const QString f = fi_dropable(e->mimeData());
    if (f.isEmpty()) {
        e->ignore();
        return;
    }
    e->setDropAction(Qt::CopyAction);
    e->accept();
    // The file is handled once the drag is over: its outcome may show a window.
    QTimer::singleShot(0, this, [this, f] { depose_fichier(f); });
}

// ---- Minimising, restoring, closing --------------------------------------------------------

void w_main::inscrit_secondaire(secondaire s, QWidget* w)
{
    if (s >= 0 && s < nb_secondaires)
        secondaires_[s] = w;
}

void w_main::minimise()
{
    if (fenetre_affichee() == this)
        definit_fenetre_affichee(nullptr);
    minimisee = true;
    // The window stays iconified (a hidden window would have no way back on Linux); the
    // secondary windows on screen go with it.
    if (!isMinimized())
        showMinimized();
    for (secondaire s : {sec_formation, sec_sortie_globale, sec_sortie_locale, sec_details, sec_serveur_documentation}) {
        QWidget* w = secondaires_[s];
        if (w && w->isVisible()) {
            minimisees_[s] = true;
            if (auto* f = qobject_cast<w_formation*>(w))
                f->minimisee = true;
            w->hide();
        }
    }
}

void w_main::restore_depuis_minimisee()
{
    restauration_ = true;
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    restauration_ = false;
    definit_fenetre_affichee(this);
    minimisee = false;
    restore_w_secondaires();
}

void w_main::restore_w_secondaires()
{
    for (secondaire s : {sec_sortie_globale, sec_sortie_locale, sec_formation, sec_details, sec_serveur_documentation}) {
        if (minimisees_[s]) {
            if (QWidget* w = secondaires_[s]) {
                // A window the window manager iconified with the main window keeps that state:
                // shown as it is, it would be mapped iconic and take the main window down again.
                w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
                w->show();
                if (auto* f = qobject_cast<w_formation*>(w))
                    f->minimisee = false;
            }
            minimisees_[s] = false;
        }
    }
}

void w_main::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::WindowStateChange && !restauration_) {
        if (isMinimized() && !minimisee)
            minimise();
        else if (!isMinimized() && minimisee)
            // Brought back from the task bar.
            restore_depuis_minimisee();
    }
    QMainWindow::changeEvent(e);
}

void w_main::ferme_pour_quitter()
{
    quitte_ = true;
    if (!quit_diffuse_) {
        quit_diffuse_ = true;
        maj_depuis(genre_maj::quit);
    }
    if (isVisible())
        close();
}

void w_main::closeEvent(QCloseEvent* e)
{
    // A close that does not come from the window's close box is the application quitting (Qt
    // asks every window before it quits): the window closes with the quit broadcast.
    if (quitte_ || !e->spontaneous()) {
        quitte_ = true;
        if (!quit_diffuse_) {
            quit_diffuse_ = true;
            maj_depuis(genre_maj::quit);
        }
        e->accept();
        return;
    }
    e->ignore();
    demande_fermeture();
}

void w_main::demande_fermeture()
{
    // The close box is a request to quit the application, which decides.
    QTimer::singleShot(0, this, [] {
        if (voisins_fenetre().quitter_depuis_operateur)
            voisins_fenetre().quitter_depuis_operateur();
        else
            QCoreApplication::quit();
    });
}

// ---- Menus ---------------------------------------------------------------------------------

QAction* w_main::item(item_barre nom) const { return menu_w_main().item(nom); }

QAction* w_main::menu_separation(int index) const { return menu_w_main().item(item_barre::menu_separation, index); }

namespace {

// The Edit menu, in menu order: each command's item name, what it runs on the focused text
// field, what that field must allow for the item to be enabled, and whether the page on display
// may serve it.
struct ligne_edition {
    item_edition item;
    item_barre nom;
    commande_champ champ;
    bool modifiable; // the field is not read-only
    bool selection;  // the field has a selection
    bool par_page;
};
constexpr ligne_edition lignes_edition[] = {
    {item_edition::couper, item_barre::EditCut, commande_champ::couper, true, true, false},
    {item_edition::copier, item_barre::EditCopy, commande_champ::copier, false, true, true},
    {item_edition::coller, item_barre::EditPaste, commande_champ::coller, true, false, true},
    {item_edition::effacer, item_barre::EditClear, commande_champ::effacer, true, true, true},
    {item_edition::tout_selectionner, item_barre::EditSelectAll, commande_champ::tout_selectionner, false, false, false},
};

const ligne_edition* ligne_edition_de(item_barre nom)
{
    for (const ligne_edition& l : lignes_edition)
        if (nom == l.nom)
            return &l;
    return nullptr;
}

void execute_ligne(QLineEdit& le, commande_champ k)
{
    switch (k) {
    case commande_champ::couper: le.cut(); break;
    case commande_champ::copier: le.copy(); break;
    case commande_champ::coller:
        // A data field pastes through its own insertion, which keeps the datum's bound.
        if (auto* champ = qobject_cast<textfield_saisie*>(&le))
            champ->coller();
        else
            le.paste();
        break;
    case commande_champ::effacer: le.del(); break;
    case commande_champ::tout_selectionner: le.selectAll(); break;
    }
}

// The plain and the rich text areas offer the same calls.
template <class Zone>
void execute_zone(Zone& z, commande_champ k)
{
    switch (k) {
    case commande_champ::couper: z.cut(); break;
    case commande_champ::copier: z.copy(); break;
    case commande_champ::coller: z.paste(); break;
    case commande_champ::effacer: z.textCursor().removeSelectedText(); break;
    case commande_champ::tout_selectionner: z.selectAll(); break;
    }
}

// Runs the Edit command `l` on the text field f; a name no command has (l null) is taken and does
// nothing. False when f is no text field.
bool execute_sur_champ(QWidget* f, const ligne_edition* l)
{
    if (auto* le = qobject_cast<QLineEdit*>(f)) {
        if (l)
            execute_ligne(*le, l->champ);
        return true;
    }
    if (auto* pt = qobject_cast<QPlainTextEdit*>(f)) {
        if (l)
            execute_zone(*pt, l->champ);
        return true;
    }
    if (auto* te = qobject_cast<QTextEdit*>(f)) {
        if (l)
            execute_zone(*te, l->champ);
        return true;
    }
    return false;
}

} // namespace

void w_main::lie_commandes()
{
    for (const liaison& l : liaisons) {
        const item_barre nom = l.nom;
        for (QAction* a : menu_w_main().items(nom))
            connect(a, &QAction::triggered, this, [this, nom, a](bool coche) {
                // A check mark is the command's to change, not the click's.
                if (a->isCheckable())
                    a->setChecked(!coche);
                commande(nom);
            });
    }
    connect(item(item_barre::menu_quitter), &QAction::triggered, this, [] {
        if (voisins_fenetre().quitter_depuis_operateur)
            voisins_fenetre().quitter_depuis_operateur();
        else
            QCoreApplication::quit();
    });
    for (const ligne_edition& l : lignes_edition) {
        const item_barre n = l.nom;
        connect(item(n), &QAction::triggered, this, [this, n] { commande(n); });
    }
}

bool w_main::commande(item_barre nom)
{
    for (const liaison& l : liaisons)
        if (nom == l.nom)
            return (this->*l.action)();
    // Edit items: the focused text field serves them, else the page on display.
    const ligne_edition* l = ligne_edition_de(nom);
    if (QWidget* f = controle_edition(); f && execute_sur_champ(f, l))
        return true;
    if (interface_page* p = page_courante(); p && l)
        return p->commande_edition(l->item);
    return false;
}

void w_main::maj_edition()
{
    barre_menus& b = menu_w_main();
    QWidget* f = controle_edition();
    bool texte = false, editable = false, selection = false;
    if (f) {
        if (auto* le = qobject_cast<QLineEdit*>(f)) {
            texte = true;
            editable = !le->isReadOnly();
            selection = le->hasSelectedText();
        } else if (auto* pt = qobject_cast<QPlainTextEdit*>(f)) {
            texte = true;
            editable = !pt->isReadOnly();
            selection = pt->textCursor().hasSelection();
        } else if (auto* te = qobject_cast<QTextEdit*>(f)) {
            texte = true;
            editable = !te->isReadOnly();
            selection = te->textCursor().hasSelection();
        }
    }
    // Delete is enabled only when there is something to delete: a selection in the field, or
    // what the page on display says it serves.
    for (const ligne_edition& l : lignes_edition)
        b.item(l.nom)
            ->setEnabled(texte && (editable || !l.modifiable) && (selection || !l.selection));
    // Another window of the program in front (an output or details window, which keep this
    // window's shortcuts live): these items are not this window's to serve, and an enabled one
    // would make that window's own Copy shortcut ambiguous.
    QWidget* devant = QApplication::activeWindow();
    if (devant && devant != this) {
        for (const ligne_edition& l : lignes_edition)
            b.item(l.nom)->setEnabled(false);
        return;
    }
    // The page on display enables what it serves.
    if (!texte && !en_changement_) {
        if (interface_page* p = est_page(contenu_courant) ? page_courante() : nullptr)
            for (const ligne_edition& l : lignes_edition)
                if (l.par_page && p->active_edition(l.item))
                    b.item(l.nom)->setEnabled(true);
    }
}

QWidget* w_main::controle_edition() const
{
    QWidget* f = QApplication::focusWidget();
    // The menu bar holds the focus while it is walked with the keyboard.
    if (f && (qobject_cast<QMenuBar*>(f) || qobject_cast<QMenu*>(f)))
        f = dernier_focus_.data();
    return f && f->window() == this ? f : nullptr;
}

bool w_main::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride
        && (static_cast<QKeyEvent*>(e)->modifiers() & Qt::ControlModifier))
        maj_edition();
    return QMainWindow::eventFilter(o, e);
}

void w_main::Event_EnableMenuItems()
{
    for (QAction* m : menu_w_main().menus())
        m->setEnabled(barre_menus_active);
    maj_edition();
}

void w_main::page_commande(int64_t n)
{
    if (minimisee)
        restore_depuis_minimisee();
    montrer(n, 1);
}

void w_main::gere_menu_documentation() { bibliotheque::lance_html_racine_site(QStringLiteral("utiliser.html")); }

bool w_main::_menu_aide_contextuelle_Action()
{
    if (voisins_fenetre().gere_menu_aide_contextuelle)
        voisins_fenetre().gere_menu_aide_contextuelle();
    else
        gere_menu_aide_contextuelle();
    return true;
}
bool w_main::_menu_apropos_Action() { page_commande(page_apropos); return true; }
bool w_main::_menu_creer_fichier_Action() { page_commande(page_creer_fichier); return true; }
bool w_main::_menu_creer_unit_Action() { page_commande(page_creer_un); return true; }
bool w_main::_menu_documentation_Action() { gere_menu_documentation(); return true; }

bool w_main::_menu_enregistrer_memo_Action()
{
    const bool formation_visible = voisins_fenetre().formation_visible && voisins_fenetre().formation_visible();
    if (secondaire_minimisee(sec_formation)) {
        // The self-learning mode is on behind the minimised window: bring everything back.
        restore_depuis_minimisee();
        montrer(page_formation_memo, 1);
    } else if (formation_visible) {
        montrer(page_formation_memo, 1);
    } else {
        preferences::exporte_fichier_etat();
    }
    return true;
}

bool w_main::_menu_formation_Action()
{
    if (voisins_fenetre().gere_menu_formation)
        voisins_fenetre().gere_menu_formation();
    else
        gere_menu_formation();
    return true;
}
bool w_main::_menu_objectif_codage_Action() { page_commande(page_objectif_codage); return true; }
bool w_main::_menu_objectif_options_Action() { page_commande(page_objectif_options); return true; }
bool w_main::_menu_ouvrir_memo_Action() { preferences::choisit_importe_fichier_etat(); return true; }
bool w_main::_menu_transcrire_colonne_Action() { page_commande(page_trans_colonne); return true; }
bool w_main::_menu_transcrire_fichier_Action() { page_commande(page_trans_fichier); return true; }
bool w_main::_menu_version_Action() { page_commande(page_version); return true; }
bool w_main::_menu_serveur_parametrer_Action() { page_commande(page_serveur_parametrer); return true; }
bool w_main::_menu_serveur_programmer_Action() { page_commande(page_serveur_programmer); return true; }
bool w_main::_menu_serveur_dossiers_Action() { serveur::serveur_ouvre_dossiers(); return true; }

bool w_main::_menu_serveur_erreurs_Action()
{
    serveur::definit_vt_serv_erreurs_liste_comment_montrer(serveur::rapport_montre_jusqu_a_fermeture);
    if (voisins_fenetre().montre_erreurs_liste)
        voisins_fenetre().montre_erreurs_liste();
    else
        serveur::ft_serv_erreur_affiche_w_erreurs_liste();
    return true;
}

bool w_main::_menu_serveur_documentation_Action() { serveur::serveur_lance_doc_html(QString()); return true; }

bool w_main::_menu_serveur_executer_Action()
{
    if (voisins_fenetre().executer_fichier_instructions)
        voisins_fenetre().executer_fichier_instructions();
    return true;
}
bool w_main::_menu_polices_manu_Action() { page_commande(page_polices_manu); return true; }
bool w_main::_menu_police_auto_Action() { page_commande(page_polices_auto); return true; }

} // namespace ui

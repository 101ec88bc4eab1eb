#include "quorvane/ui/output/w_sorties_fonctions.h"

#include "etat_sortie.h"
#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/globales_generiques.h"
#include "quorvane/core/messages.h"
#include "quorvane/core/preferences.h"
#include "quorvane/core/widgets/accesseurs.h"
#include "quorvane/fonts/polices.h"
#include "quorvane/ui/output/fenetres_sortie.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/voisins.h"
#include "quorvane/ui/window/classe_page.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/w_main.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <cmath>
#include <exception>

namespace w_sorties_fonctions {

using namespace dessin_code_barres;

namespace {

etat_page_creer_un* etat_page_ = nullptr;

constexpr int largeur_creation = 350;
constexpr int hauteur_creation = 430;
constexpr int decalage_page_auto = 25;
const QString section = QStringLiteral("w_sortie");

const QColor rouge_indisponible{0x8C, 0x07, 0x36};
const QString mention_normale = QStringLiteral("     display by barcode font");
const QString mention_indisponible = QStringLiteral("     barcode font unavailable!");

ui::cl_w_sortie& locale() { return ui::fenetre_sortie_locale(); }
ui::cl_w_sortie& globale() { return ui::fenetre_sortie_globale(); }

QRect cadre_w_main()
{
    const ui::hote_pages& h = ui::hote();
    return h.cadre_w_main ? h.cadre_w_main() : QRect();
}

// The main window's inside on screen: its frame less the window manager's borders. The output
// windows are placed by their insides, which the window manager keeps whether a window is shown
// or hidden (a hidden window has no frame to place).
QRect interieur_w_main()
{
    const QRect m = cadre_w_main();
    if (!m.isValid() || !ui::w_main::existe())
        return m;
    const ui::w_main& w = ui::w_main::instance();
    const QRect c = w.geometry();
    const QRect f = w.frameGeometry();
    return m.adjusted(c.left() - f.left(), c.top() - f.top(), c.right() - f.right(), c.bottom() - f.bottom());
}

// The available area of the screen that holds the main window (else the main screen).
QRect zone_disponible(const QRect& w_main)
{
    QScreen* ecran = nullptr;
    if (w_main.isValid())
        ecran = QGuiApplication::screenAt(w_main.center());
    if (!ecran)
        ecran = QGuiApplication::primaryScreen();
    return ecran ? ecran->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Both windows' millimetre fields: the same text, enabled or not.
void remplit_champs_mm(const QString& hauteur, const QString& largeur, bool actifs)
{
    for (ui::cl_w_sortie* w : {&locale(), &globale()}) {
        w->cc_sortie()->tf_hauteur->setText(hauteur);
        w->cc_sortie()->tf_largeur->setText(largeur);
    }
    for (ui::cl_w_sortie* w : {&locale(), &globale()}) {
        w->cc_sortie()->tf_hauteur->setEnabled(actifs);
        w->cc_sortie()->tf_largeur->setEnabled(actifs);
    }
}

} // namespace

namespace {

void arrete_dessin_en_fond();

bool arret_inscrit = false;

} // namespace

// Its thread ends with the application, before the fonts it draws with.
dessin_drag_fond& dessin_en_fond()
{
    static dessin_drag_fond d;
    if (!arret_inscrit && QCoreApplication::instance()) {
        arret_inscrit = true;
        qAddPostRoutine(arrete_dessin_en_fond);
    }
    return d;
}

namespace {

void arrete_dessin_en_fond()
{
    dessin_en_fond().arrete();
    arret_inscrit = false;
}

} // namespace

etat_sortie& etat()
{
    static etat_sortie e;
    return e;
}

void definit_selection(bool b)
{
    etat_sortie& s = etat();
    s.cb_selectionne = b;
    ++s.generation_selection;
}

bool police_active(const QString& nom)
{
    return !nom.isEmpty() && polices_fonctions::module().t_noms_polices_actives.contains(nom);
}

void installe_etat_page(etat_page_creer_un* e)
{
    etat_page_ = e;
    if (e)
        inscrit();
}
etat_page_creer_un* etat_page() { return etat_page_; }

reglages_auto& reglages_polices_auto()
{
    static reglages_auto r;
    return r;
}

void inscrit()
{
    // Asked while the main window opens: the windows are not made for it.
    ui::voisins_fenetre().largeur_sortie_locale = [] {
        return ui::fenetre_sortie_locale_existe() ? locale().width() : largeur_creation;
    };
    ui::w_sortie_recentre = [] { w_sortie_recentre(); };
    ui::voisinage().chaine_cb_a_dessiner = [] { return etat_page_ ? etat_page_->chaine_cb_a_dessiner() : QString(); };
}

void w_sortie_dimensionne_dessine_sortie()
{
    etat_sortie& s = etat();
    ui::cl_w_sortie& loc = locale();
    ui::cl_w_sortie& glo = globale();
    etat_page_creer_un* page = etat_page_;
    const QString chaine = page ? page->chaine_cb_a_dessiner() : QString();
    const QString nom = page ? page->nom_police() : QString();
    const double corps = page ? page->corps_reel() : 0.0;

    // The kind, from a lookup of the active fonts made now: a font still being installed is
    // drawn in the text font, never in a substitute.
    s.chaine = chaine;
    s.type_dessin = type_dessin_sortie(chaine.isEmpty(), loc.cc_sortie()->cb_police_cb->isChecked(), police_active(nom));
    if (s.type_dessin == vide) {
        s.sortie_hauteur = 0;
        s.sortie_largeur = 0;
        s.sortie_nb_lignes = 0;
        s.police = police_sortie(vide, QString(), 0);
        // A cleared output is no longer selected: a copy would put nothing on the clipboard.
        if (s.cb_selectionne)
            definit_selection(false);
    } else {
        s.police = police_sortie(s.type_dessin, nom, corps);
        const mesure_sortie m = dimensionne_sortie(chaine, s.police);
        s.sortie_hauteur = m.hauteur;
        s.sortie_largeur = m.largeur;
        s.sortie_nb_lignes = m.nb_lignes;
    }

    if (s.type_dessin == police_cb && page) {
        entrees_geometrie e;
        e.codage = page->codage();
        e.famille_gs1_128 = page->famille_gs1_128();
        e.corps_reel = corps;
        e.facteur_taille = page->facteur_taille();
        e.avec_legende = page->avec_legende();
        e.reserves = page->reserves();
        e.longueur_complement = longueur_complement(e.codage, page->chaine_reelle());
        e.sortie_largeur = s.sortie_largeur;
        e.sortie_nb_lignes = s.sortie_nb_lignes;
        const auto proche = bibliotheque::mode_arrondi::plus_proche;
        remplit_champs_mm(bibliotheque::str_format(calcule_hauteur_cb(e), 1, proche),
                          bibliotheque::str_format(calcule_largeur_cb(e), 1, proche), true);
    } else {
        remplit_champs_mm(QString(), QString(), false);
    }

    ui::fenetre_sortie_en_usage().canvas_cb()->update();
    // While a font is being installed the window in use keeps its canvas disabled.
    const bool canvas_actifs = s.type_dessin != vide;
    glo.canvas_cb()->setEnabled(canvas_actifs && etat().interface_active);
    loc.canvas_cb()->setEnabled(canvas_actifs && etat().interface_active);

    if (s.type_dessin != vide) {
        s.type_contenu = page ? page->alimente_comment() : dessin_code_barres::livraison::traitement_texte;
        const enum_type_dessin_sortie t = type_dessin_dragpict(s.type_contenu, s.type_dessin);
        // Drawn on a thread of its own, ready when a drag starts (dessin_a_draguer): a long
        // string in a large font would otherwise hold the interface.
        const QScreen* ecran = QGuiApplication::primaryScreen();
        s.requete_drag = {s.chaine, t, nom, corps, QApplication::palette().color(QPalette::Highlight),
                          ecran ? ecran->size() : QSize(1920, 1080)};
        s.numero_drag = dessin_en_fond().demande(s.requete_drag);
        s.dessin_a_draguer = QImage();
        s.dessin_drag_du = true;
    }
}

const QImage& dessin_a_draguer()
{
    etat_sortie& s = etat();
    if (s.dessin_drag_du) {
        s.dessin_drag_du = false;
        s.dessin_a_draguer = dessin_en_fond().prend(s.numero_drag, s.requete_drag);
    }
    return s.dessin_a_draguer;
}

void w_sortie_adapte_mention_checkbox_police()
{
    ui::cl_w_sortie& loc = locale();
    const bool coche = loc.cc_sortie()->cb_police_cb->isChecked();
    const QString nom = etat_page_ ? etat_page_->nom_police() : QString();
    const bool rouge = coche && !police_active(nom);
    const QColor couleur = rouge ? rouge_indisponible : QColor(Qt::black);
    if (loc.cc_sortie()->label_police->palette().color(QPalette::WindowText) == couleur
        && loc.cc_sortie()->mention_posee)
        return;
    for (ui::cl_w_sortie* w : {&loc, &globale()}) {
        QLabel* l = w->cc_sortie()->label_police;
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, couleur);
        l->setPalette(p);
        w->cc_sortie()->mention_posee = true;
    }
    for (ui::cl_w_sortie* w : {&loc, &globale()})
        w->cc_sortie()->label_police->setText(rouge ? mention_indisponible : mention_normale);
}

void w_sortie_selectionner_cb()
{
    etat_sortie& s = etat();
    if (etat_page_)
        etat_page_->definit_longueur_selection_entree(0);
    if (QWidget* f = QApplication::focusWidget())
        f->clearFocus();
    definit_selection(true);
    ui::cl_w_sortie& w = ui::fenetre_sortie_en_usage();
    if (s.type_dessin == vide)
        w_sortie_dimensionne_dessine_sortie();
    else
        w.canvas_cb()->update();
    w.canvas_cb()->setFocus(Qt::OtherFocusReason);
}

void w_sortie_deselectionner_cb()
{
    if (!etat().cb_selectionne) {
        // Still counted: a flash under way must not select the output again afterwards.
        ++etat().generation_selection;
        return;
    }
    definit_selection(false);
    ui::fenetre_sortie_en_usage().canvas_cb()->update();
}

bool w_sortie_cb_bleute() { return etat().cb_selectionne; }

void w_sortie_copie()
{
    etat_sortie& s = etat();
    if (!etat_page_ || etat_page_->chaine_cb_a_dessiner().isEmpty())
        return;
    etat_page_->remplit_presse_papiers(s.type_dessin);
    ui::fenetre_sortie_en_usage().canvas_cb()->flashe();
}

void w_sortie_maj_depuis(ui::genre_maj genre)
{
    if (genre != ui::genre_maj::police)
        return;
    etat_sortie& s = etat();
    // An installation whose re-check still runs is not over: the windows stay locked (an
    // activation of the application sends police too).
    const bool en_cours = s.operation == operation_police::installation
        && polices_fonctions::module().timer_polices_mac != nullptr;
    w_sortie_adapte_mention_checkbox_police();
    if (en_cours) {
        w_sortie_dimensionne_dessine_sortie();
        return;
    }
    w_sortie_interface_active(true, false);
    w_sortie_dimensionne_dessine_sortie();
    if (s.operation != operation_police::aucune)
        termine_operation_police();
}

void w_sortie_interface_active(bool actif, bool roue)
{
    etat().interface_active = actif;
    // Both windows: a switch during the lock must not bring up a window left enabled.
    for (ui::cl_w_sortie* w : {&locale(), &globale()}) {
        w->cc_sortie()->interface_active(actif, roue);
        w->canvas_cb()->setEnabled(actif && etat().type_dessin != vide);
    }
}

void termine_operation_police()
{
    etat_sortie& s = etat();
    const operation_police op = s.operation;
    const QString nom = s.police_operation;
    const int64_t lieu = s.lieu_operation;
    s.operation = operation_police::aucune;
    if (op == operation_police::aucune)
        return;
    // Every lock goes, whatever the outcome.
    if (etat_page_ && !etat_page_->interface_active())
        etat_page_->definit_interface_active(true);
    if (!etat().interface_active) {
        w_sortie_interface_active(true, false);
        w_sortie_adapte_mention_checkbox_police();
        w_sortie_dimensionne_dessine_sortie();
    }
    const bool active = police_active(nom);
    const QString eol2 = bibliotheque::eol(2);
    if (op == operation_police::installation && !active) {
        const QString raison = polices_fonctions::raison_echec_installation({nom}, {lieu});
        ui::dialogue().message(QStringLiteral("An error seems to have occurred while installing a font!") + eol2 + raison,
                               QString(), 0);
    } else if (op == operation_police::desinstallation && active) {
        ui::dialogue().message(QStringLiteral("An error seems to have occurred while uninstalling a font!") + eol2
                                   + QStringLiteral("The font \"") + nom
                                   + QStringLiteral("\" is still active on this computer."),
                               QString(), 0);
    }
}

void w_sortie_import_export_parametres(ui::cycle_parametres quoi, ui::sens_parametres sens)
{
    if (quoi != ui::cycle_parametres::init)
        return;
    const int64_t avant = globales_generiques::Changement_interne.load();
    ++globales_generiques::Changement_interne;
    try {
        etat_sortie& s = etat();
        ui::cl_w_sortie& loc = locale();
        ui::cl_w_sortie& glo = globale();
        preferences::parametre_boolean(s.flottant_global, sens, section, QStringLiteral("f"), false);
        preferences::parametre_checkbox(loc.cc_sortie()->cb_police_cb, sens, section);
        if (sens == ui::sens_parametres::importe) {
            glo.cc_sortie()->cb_police_cb->setChecked(loc.cc_sortie()->cb_police_cb->isChecked());
            int64_t w = 0;
            int64_t h = 0;
            preferences::parametre_integer(w, sens, section, QStringLiteral("w"));
            preferences::parametre_integer(h, sens, section, QStringLiteral("h"));
            auto borne = [](int64_t v) { return static_cast<int>(std::min<int64_t>(v, 32000)); };
            if (w > 0)
                for (ui::cl_w_sortie* f : {&loc, &glo})
                    f->resize(borne(w), f->height());
            if (h > 0)
                for (ui::cl_w_sortie* f : {&loc, &glo})
                    f->resize(f->width(), borne(h));
        } else {
            int64_t w = loc.width();
            int64_t h = loc.height() + (s.onglet_courant == 8 ? decalage_page_auto : 0);
            preferences::parametre_integer(w, sens, section, QStringLiteral("w"));
            preferences::parametre_integer(h, sens, section, QStringLiteral("h"));
        }
    } catch (const std::exception&) {
        bibliotheque::msgdebug(QStringLiteral("Exception en w_sortie_import_export_parametres"));
    }
    globales_generiques::Changement_interne = avant;
}

void w_sortie_repositionne_seconde_w(QWidget* source, QWidget* cible)
{
    if (!source || !cible || source == cible)
        return;
    // The inside, not the frame: the hidden window has no frame, and would take the visible
    // one's frame corner for its inside.
    cible->setGeometry(source->geometry());
}

void w_sortie_montrer(int64_t page)
{
    etat_sortie& s = etat();
    ui::cl_w_sortie& loc = locale();
    ui::cl_w_sortie& glo = globale();
    ui::cl_w_sortie& en_usage = ui::fenetre_sortie_en_usage();
    const int hauteur = en_usage.height();
    if (s.onglet_courant == 0)
        s.onglet_courant = 2;
    if (page != s.onglet_courant) {
        if (s.onglet_courant == 2) {
            for (ui::cl_w_sortie* f : {&loc, &glo})
                f->definit_decalage_panneau(decalage_page_auto);
            for (ui::cl_w_sortie* f : {&loc, &glo})
                f->resize(f->width(), hauteur - decalage_page_auto);
        } else if (s.onglet_courant == 8) {
            for (ui::cl_w_sortie* f : {&loc, &glo})
                f->resize(f->width(), hauteur + decalage_page_auto);
            for (ui::cl_w_sortie* f : {&loc, &glo})
                f->definit_decalage_panneau(0);
        }
        s.onglet_courant = page;
    }
    if (s.is_visible)
        return;
    if (!s.positionnees) {
        // Beside the main window, on its own screen.
        const QRect m = interieur_w_main();
        const QRect dispo = zone_disponible(m);
        const int top = m.isValid() ? m.top() : dispo.top();
        const int droite_w_main = m.isValid() ? m.left() + m.width() : dispo.left();
        const int place = dispo.left() + dispo.width() - droite_w_main;
        const int left = loc.width() + 20 < place ? droite_w_main + 10 : dispo.left() + dispo.width() - loc.width() - 10;
        loc.setGeometry(left, top, loc.width(), loc.height());
        w_sortie_repositionne_seconde_w(&loc, &glo);
        s.positionnees = true;
    }
    en_usage.show();
    en_usage.raise();
    s.is_visible = true;
}

void w_sortie_cacher()
{
    etat_sortie& s = etat();
    if (!s.is_visible)
        return;
    globale().hide();
    locale().hide();
    s.is_visible = false;
}

void w_sortie_recentre()
{
    etat_sortie& s = etat();
    ui::cl_w_sortie& w = ui::fenetre_sortie_en_usage();
    const QRect m = interieur_w_main();
    int h = w.height();
    if (s.onglet_courant == 2)
        h = hauteur_creation;
    else if (s.onglet_courant == 8)
        h = hauteur_creation - decalage_page_auto;
    w.resize(largeur_creation, h);
    if (!m.isValid())
        return;
    const int left = static_cast<int>(std::trunc((m.width() - largeur_creation) / 2.0 + m.left()));
    const int top = static_cast<int>(std::trunc((m.height() - hauteur_creation) / 2.0 + m.top()));
    w.setGeometry(left, top, w.width(), w.height());
}

dessin_code_barres::enum_type_dessin_sortie w_sortie_type_dessin_sortie() { return etat().type_dessin; }
bool w_sortie_flottant_global() { return etat().flottant_global; }
bool w_sortie_is_visible() { return etat().is_visible; }
QWidget* w_sortie_locale() { return &locale(); }
QWidget* w_sortie_globale() { return &globale(); }

} // namespace w_sorties_fonctions

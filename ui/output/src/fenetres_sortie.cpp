#include "quorvane/ui/output/fenetres_sortie.h"

#include "etat_sortie.h"
#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/globales_generiques.h"
#include "quorvane/core/messages.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/core/widgets/boites_fenetre.h"
#include "quorvane/fonts/polices.h"
#include "quorvane/ui/output/w_sorties_fonctions.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/voisins.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/menu_w_main.h"
#include "quorvane/ui/window/w_main.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPointer>
#include <QResizeEvent>
#include <cmath>
#include <iterator>

namespace ui {

namespace {

using w_sorties_fonctions::etat;
using w_sorties_fonctions::etat_page;

constexpr int hauteur_panneau = 130;
// Texts of the font installation dialog.
const QString texte_a = QStringLiteral(
    "Quorvane is unable to perform this installation by itself because you do not have the administrative right, "
    "but you can choose \"Install: Save the font on disk\" to perform this installation by double-clicking its file.");
const QString texte_b = QStringLiteral(
    "Quorvane can only perform this installation in the \"user\" folders because you do not have the \"computer\" "
    "folders administration right.");
// The rows of the font installation question, each with what it does.
enum class choix_installation {
    ordinateur_quorvane, utilisateur_quorvane, ordinateur, utilisateur, page_auto, page_manu, enregistrer
};
struct ligne_installation {
    const char* libelle;
    choix_installation choix;
};
constexpr ligne_installation lignes_installation[] = {
    {"Install the font in Quorvane computer folder", choix_installation::ordinateur_quorvane},
    {"Install the font in Quorvane user folder", choix_installation::utilisateur_quorvane},
    {"Install the font in computer folder", choix_installation::ordinateur},
    {"Install the font in user folder", choix_installation::utilisateur},
    {"Automatically install the fonts of the \"Data to print\" window", choix_installation::page_auto},
    {"Install the font \"manually\" by Quorvane", choix_installation::page_manu},
    {"Save the font as a file", choix_installation::enregistrer},
};
QStringList items_installation()
{
    QStringList l;
    for (const ligne_installation& r : lignes_installation)
        l << QString::fromLatin1(r.libelle);
    return l;
}

// A label at least as wide as its text in our control font (DejaVu Sans is wider than the
// layout's font: a bold "mm" or a link would lose its last letters).
void ajuste_largeur(QLabel* l)
{
    const int texte = l->fontMetrics().horizontalAdvance(l->text()) + 2;
    if (texte > l->width()) {
        const int droite = l->x() + l->width();
        if (l->alignment() & Qt::AlignRight)
            l->setGeometry(droite - texte, l->y(), texte, l->height());
        else
            l->resize(texte, l->height());
    }
}

QLabel* etiquette(QWidget* parent, const QString& nom, const QString& texte, QRect r, bool droite = false)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(nom);
    l->setFont(bibliotheque::police_ui(QString::fromLatin1(bibliotheque::famille_controles), 13, true));
    l->setGeometry(r);
    l->setAlignment((droite ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    ajuste_largeur(l);
    return l;
}

label_lien* lien(QWidget* parent, const QString& nom, const QString& texte, QRect r)
{
    auto* l = new label_lien(parent);
    l->setObjectName(nom);
    l->setText(texte);
    l->setGeometry(r);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ajuste_largeur(l);
    return l;
}

QLineEdit* champ_mm(QWidget* parent, const QString& nom, QRect r)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(nom);
    t->setFont(bibliotheque::police_ui());
    t->setGeometry(r);
    t->setReadOnly(true);
    t->setEnabled(false);
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setTextMargins(0, 0, 0, 0);
    QPalette p = t->palette();
    p.setColor(QPalette::Base, QColor(0xE5, 0xE5, 0xE5));
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(0xE5, 0xE5, 0xE5));
    t->setPalette(p);
    return t;
}

QCheckBox* case_sans_titre(QWidget* parent, const QString& nom, QRect r)
{
    auto* c = new QCheckBox(parent);
    c->setObjectName(nom);
    c->setGeometry(r);
    return c;
}

QPointer<cl_w_sortie> fenetre_locale_;
QPointer<cl_w_sortie> fenetre_globale_;

// Installs the font into a place, under the lock of the page and of the windows.
void installe_sous_verrou(const QString& nom, int64_t lieu)
{
    w_sorties_fonctions::etat_sortie& s = etat();
    if (w_sorties_fonctions::etat_page_creer_un* page = etat_page())
        page->definit_interface_active(false);
    w_sorties_fonctions::w_sortie_interface_active(false, true);
    s.operation = w_sorties_fonctions::operation_police::installation;
    s.police_operation = nom;
    s.lieu_operation = lieu;
    try {
        polices_fonctions::installe_police(nom, lieu, polices_fonctions::depuis_creer_un);
    } catch (...) {
        w_sorties_fonctions::termine_operation_police();
        throw;
    }
    // Ended without the broadcast reaching the windows, and no re-check pending: end it here.
    if (s.operation != w_sorties_fonctions::operation_police::aucune
        && polices_fonctions::module().timer_polices_mac == nullptr)
        w_sorties_fonctions::termine_operation_police();
}

void desinstalle_sous_verrou(const QString& nom)
{
    w_sorties_fonctions::etat_sortie& s = etat();
    if (w_sorties_fonctions::etat_page_creer_un* page = etat_page())
        page->definit_interface_active(false);
    w_sorties_fonctions::w_sortie_interface_active(false, true);
    s.operation = w_sorties_fonctions::operation_police::desinstallation;
    s.police_operation = nom;
    s.lieu_operation = 0;
    try {
        polices_fonctions::desinstalle_police(nom, polices_fonctions::depuis_abandon);
    } catch (...) {
        w_sorties_fonctions::termine_operation_police();
        throw;
    }
    // The uninstallation runs to its end inside the call: whatever reached us or not, it is over.
    if (s.operation != w_sorties_fonctions::operation_police::aucune)
        w_sorties_fonctions::termine_operation_police();
}

void rafraichit()
{
    w_sorties_fonctions::w_sortie_adapte_mention_checkbox_police();
    w_sorties_fonctions::w_sortie_dimensionne_dessine_sortie();
}

// The window is locked while a font is installed from it or from the create-one page.
bool page_verrouillee()
{
    w_sorties_fonctions::etat_page_creer_un* page = etat_page();
    return (page && !page->interface_active()) || etat().operation != w_sorties_fonctions::operation_police::aucune;
}

} // namespace

// ---- Panel ---------------------------------------------------------------------------------

cl_cc_sortie::cl_cc_sortie(cl_w_sortie* fenetre) : QWidget(fenetre), fenetre_(fenetre)
{
    setObjectName(QStringLiteral("cc_sortie"));
    resize(360, hauteur_panneau);
    lien_polices_auto = lien(this, QStringLiteral("lien_polices_auto"),
                             QStringLiteral("Automatically manage the font of this window"), {6, 101, 336, 20});
    label_change_w = etiquette(this, QStringLiteral("label_change_w"),
                               QStringLiteral("     overall softwares floating window"), {6, 53, 343, 20});
    label_police = etiquette(this, QStringLiteral("label_police"), QStringLiteral("     display by barcode font"),
                             {6, 30, 245, 20});
    // The millimetre fields are 64 pixels wide (44 designed) so that "41934.0" shows whole; the
    // row moves right to keep its gaps.
    label_mm_l = etiquette(this, QStringLiteral("label_mm_l"), QStringLiteral("mm"), {294, 4, 25, 20});
    tf_largeur = champ_mm(this, QStringLiteral("tf_largeur"), {228, 4, 64, 22});
    label_largeur = etiquette(this, QStringLiteral("label_largeur"), QStringLiteral("Width"), {166, 4, 59, 20}, true);
    label_mm_h = etiquette(this, QStringLiteral("label_mm_h"), QStringLiteral("mm"), {133, 4, 25, 20});
    tf_hauteur = champ_mm(this, QStringLiteral("tf_hauteur"), {67, 4, 64, 22});
    label_hauteur_ch = etiquette(this, QStringLiteral("label_hauteur_ch"), QStringLiteral("Height"), {5, 4, 59, 20}, true);
    cb_change_w = case_sans_titre(this, QStringLiteral("cb_change_w"), {5, 54, 18, 20});
    cb_police_cb = case_sans_titre(this, QStringLiteral("cb_police_cb"), {5, 31, 18, 20});
    pw_police_w_sortie = new roue_progression(this);
    // Centred over the barcode-font box.
    pw_police_w_sortie->move(static_cast<int>(std::trunc((cb_police_cb->width() - pw_police_w_sortie->width()) / 2.0))
                                 + cb_police_cb->x(),
                             33);
    pw_police_w_sortie->hide();
    lien_polices_manu = lien(this, QStringLiteral("lien_polices_manu"), QStringLiteral("Manually manage barcode fonts"),
                             {6, 76, 216, 20});

    for (QWidget* w : std::initializer_list<QWidget*>{cb_police_cb, label_police, cb_change_w, label_change_w,
                                                      tf_hauteur, tf_largeur})
        w->installEventFilter(this);

    auto apres_lien = [] {
        if (w_sorties_fonctions::w_sortie_flottant_global() && voisinage().reactive_toutes_fenetres)
            voisinage().reactive_toutes_fenetres();
    };
    connect(lien_polices_manu, &label_lien::Action, this, [apres_lien] {
        const w_sorties_fonctions::reglages_auto& r = w_sorties_fonctions::reglages_polices_auto();
        if (r.afficher_polices_manu)
            r.afficher_polices_manu();
        else
            hote_montrer(page_polices_manu, 1);
        apres_lien();
    });
    connect(lien_polices_auto, &label_lien::Action, this, [apres_lien] {
        hote_montrer(page_polices_auto, 1);
        apres_lien();
    });
}

bool cl_cc_sortie::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type t = e->type();
    const bool souris = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick;
    const bool relache = t == QEvent::MouseButtonRelease;
    const bool touche = t == QEvent::KeyPress || t == QEvent::KeyRelease;
    if (o == tf_hauteur || o == tf_largeur)
        return souris && affichee() > 0;
    const bool police = o == cb_police_cb || o == label_police;
    const bool change = o == cb_change_w || o == label_change_w;
    if (!police && !change)
        return QWidget::eventFilter(o, e);
    // The boxes change only through their methods: the framework never toggles them.
    if (touche) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Space && k->key() != Qt::Key_Select)
            return false;
        if (t == QEvent::KeyPress && !k->isAutoRepeat())
            police ? clic_sur_cb_police() : clic_sur_cb_change_w();
        return true;
    }
    if (relache)
        return true;
    if (souris && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (t == QEvent::MouseButtonPress)
            police ? clic_sur_cb_police() : clic_sur_cb_change_w();
        return true;
    }
    return souris;
}

void cl_cc_sortie::interface_active(bool actif, bool roue)
{
    if (roue) {
        cb_police_cb->hide();
        pw_police_w_sortie->show();
    } else {
        cb_police_cb->show();
        cb_police_cb->setEnabled(actif);
        pw_police_w_sortie->hide();
    }
    cb_change_w->setEnabled(actif);
    for (label_lien* l : {lien_polices_manu, lien_polices_auto}) {
        QPalette p = l->palette();
        p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        l->setPalette(p);
        l->setEnabled(actif);
    }
    // Drawn at once, without running pending events.
    if (isVisible())
        repaint();
}

void cl_cc_sortie::inverse_cb_police()
{
    QCheckBox* loc = fenetre_sortie_locale().cc_sortie()->cb_police_cb;
    QCheckBox* glo = fenetre_sortie_globale().cc_sortie()->cb_police_cb;
    if (w_sorties_fonctions::w_sortie_flottant_global()) {
        glo->setChecked(!glo->isChecked());
        loc->setChecked(glo->isChecked());
    } else {
        loc->setChecked(!loc->isChecked());
        glo->setChecked(loc->isChecked());
    }
}

bool cl_cc_sortie::clic_sur_cb_police()
{
    // Swallowed while a dialog is up, and while a font is being installed or uninstalled (a
    // second operation on the same font must not start).
    if (affichee() > 0 || page_verrouillee())
        return true;
    fenetre_->show();
    fenetre_->raise();
    inverse_cb_police();
    const bool coche = fenetre_sortie_globale().cc_sortie()->cb_police_cb->isChecked();
    w_sorties_fonctions::etat_page_creer_un* page = etat_page();
    const QString nom = page ? page->nom_police() : QString();
    const bool installee = w_sorties_fonctions::police_active(nom);
    const w_sorties_fonctions::reglages_auto& r = w_sorties_fonctions::reglages_polices_auto();

    if (!coche) {
        const bool desinstaller = r.statut_fonctionnement_desinstaller && r.statut_fonctionnement_desinstaller();
        if (desinstaller && installee && !nom.isEmpty())
            desinstalle_sous_verrou(nom);
        else
            rafraichit();
        return true;
    }
    if (installee || nom.isEmpty()) {
        rafraichit();
        return true;
    }
    const int64_t statut = r.statut_fonctionnement_installer ? r.statut_fonctionnement_installer()
                                                             : polices_fonctions::statut_ne_pas_installer;
    if (statut != polices_fonctions::statut_ne_pas_installer) {
        installe_sous_verrou(nom, statut);
        return true;
    }

    const int64_t droits = polices_fonctions::module().droits_polices;
    const bool tous_droits = droits == polices_fonctions::droits_tous;
    const bool droits_utilisateur_seuls = droits == polices_fonctions::droits_utilisateur;
    const QString eol2 = bibliotheque::eol(2);
    QString message = QStringLiteral("To display a barcode, you must first install the font:") + eol2
        + QStringLiteral("    ") + nom + eol2 + QStringLiteral("on this computer!");
    if (droits_utilisateur_seuls)
        message += eol2 + texte_b;
    auto refus = [&](const QString& texte) {
        dialogue().message(texte + eol2 + QStringLiteral("Renew your choice!"), QString(), 0);
    };
    int64_t lieu = 0;
    int64_t page_a_montrer = 0;
    bool enregistree = false;
    for (;;) {
        const choix_alerte choix = dialogue().proposition_menu_bouton(message, QStringLiteral("Install"),
                                                                         items_installation(), QStringLiteral("Cancel"),
                                                                         QStringLiteral("w_sortie_police"));
        // "Cancel", the keyboard or a skipped question.
        if (choix.controle != controle_alerte::ligne)
            break;
        if (choix.ligne < 0 || choix.ligne >= qsizetype(std::size(lignes_installation)))
            continue;
        bool choisi = true;
        switch (lignes_installation[choix.ligne].choix) {
        case choix_installation::ordinateur_quorvane:
            if (tous_droits) {
                lieu = polices_fonctions::statut_ordinateur_quorvane;
            } else {
                refus(texte_b);
                choisi = false;
            }
            break;
        case choix_installation::utilisateur_quorvane: lieu = polices_fonctions::statut_utilisateur_quorvane; break;
        case choix_installation::ordinateur:
            if (tous_droits) {
                lieu = polices_fonctions::statut_ordinateur;
            } else {
                refus(droits_utilisateur_seuls ? texte_b : texte_a);
                choisi = false;
            }
            break;
        case choix_installation::utilisateur:
            if (tous_droits || droits_utilisateur_seuls) {
                lieu = polices_fonctions::statut_utilisateur;
            } else {
                refus(texte_a);
                choisi = false;
            }
            break;
        case choix_installation::page_auto: page_a_montrer = page_polices_auto; break;
        case choix_installation::page_manu: page_a_montrer = page_polices_manu; break;
        case choix_installation::enregistrer:
            polices_fonctions::enregistre_polices(QStringList{nom}, w_main::existe() ? &w_main::instance() : nullptr);
            enregistree = true;
            break;
        }
        if (choisi)
            break;
    }
    if (page_a_montrer != 0 || enregistree) {
        inverse_cb_police();
        rafraichit();
        if (page_a_montrer != 0)
            hote_montrer(page_a_montrer, 1);
    } else if (lieu != 0) {
        installe_sous_verrou(nom, lieu);
    } else {
        rafraichit();
    }
    return true;
}

bool cl_cc_sortie::clic_sur_cb_change_w()
{
    // Swallowed while a dialog is up (the flag would name a window that is not the one on
    // screen) and while a font is being installed.
    if (affichee() > 0 || page_verrouillee())
        return true;
    w_sorties_fonctions::etat_sortie& s = etat();
    cl_w_sortie& loc = fenetre_sortie_locale();
    cl_w_sortie& glo = fenetre_sortie_globale();
    const bool vers_globale = !s.flottant_global;
    cl_w_sortie& ancienne = vers_globale ? loc : glo;
    cl_w_sortie& nouvelle = vers_globale ? glo : loc;
    s.flottant_global = vers_globale;
    if (!vers_globale && voisinage().reactive_toutes_fenetres)
        voisinage().reactive_toutes_fenetres();
    nouvelle.show();
    nouvelle.raise();
    QWidget* f = ancienne.focusWidget();
    if (f && (f == ancienne.cc_sortie()->tf_hauteur || f == ancienne.cc_sortie()->tf_largeur))
        f->clearFocus();
    ancienne.hide();
    nouvelle.canvas_cb()->update();
    if (ancienne.controle_encadre()) {
        if (voisinage().formation_maj_w_main)
            voisinage().formation_maj_w_main(vers_globale ? mouvement_formation::suivant : mouvement_formation::precedent);
        if (voisinage().formation_maj_autres)
            voisinage().formation_maj_autres();
    }
    return true;
}

// ---- Windows -------------------------------------------------------------------------------

cl_w_sortie::cl_w_sortie(bool globale, QWidget* parent)
    : w_secondaire(parent), globale_(globale), canvas_(nullptr), panneau_(nullptr)
{
    setObjectName(globale ? QStringLiteral("w_sortie_globale") : QStringLiteral("w_sortie_locale"));
    // No minimise, maximise or full-screen box.
    bibliotheque::regle_boites(this, bibliotheque::genre_fenetre::sortie, globale ? Qt::WindowStaysOnTopHint : Qt::WindowFlags());
    setSizeGripEnabled(false);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    QPalette p = palette();
    p.setColor(QPalette::Window, w_sorties_fonctions::fond_sortie);
    setPalette(p);
    setAutoFillBackground(true);
    resize(350, 430);
    canvas_ = new canvas_sortie(this);
    panneau_ = new cl_cc_sortie(this);
    place_controles();
    setWindowTitle(globale ? QStringLiteral("  Data to print - Quorvane - floatting")
                           : QStringLiteral("  Data to print - Quorvane"));
    if (globale) {
        globales_generiques::changement_interne_garde garde;
        panneau_->cb_change_w->setChecked(true);
    }
    // The copy bar of the secondary windows: its Copy copies the create-one page's output, chosen
    // from this window's bar or by Ctrl+C while this window is in front.
    barre_ = menu_copier_windows().installe(this);
    place_controles();
    if (QAction* copier = menu_copier_windows().item(item_barre::EditCopy))
        connect(copier, &QAction::triggered, this, [this] {
            if (menu_copier_windows().fenetre_servie() == this)
                EditCopy_Action();
        });
    menu_copier_windows().lie_copie(this);
}

void cl_w_sortie::definit_decalage_panneau(int d)
{
    decalage_ = d;
    place_controles();
}

void cl_w_sortie::place_controles()
{
    if (!canvas_ || !panneau_)
        return;
    const int w = width();
    const int h = height();
    // The menu bar across the top; below it the canvas keeps 4 pixels to the left, top and right
    // and 8 above the panel's page-2 place; the panel sits on the bottom edge, or 25 pixels below
    // it in the automatic font page's layout.
    const int b = hauteur_barre();
    if (barre_)
        barre_->setGeometry(0, 0, w, b);
    canvas_->setGeometry(4, b + 4, std::max(0, w - 8), std::max(0, h - hauteur_panneau - 8 - b));
    panneau_->setGeometry(0, h - hauteur_panneau + decalage_, w, hauteur_panneau);
}

int cl_w_sortie::hauteur_barre() const { return barre_ ? barre_->sizeHint().height() : 0; }

void cl_w_sortie::resizeEvent(QResizeEvent* e)
{
    w_secondaire::resizeEvent(e);
    place_controles();
    repositionne_autre();
}

void cl_w_sortie::moveEvent(QMoveEvent* e)
{
    // Hidden, the window stays where it was left: a window manager letting it go may report it
    // meanwhile at its frame's corner, and it would come back there.
    if (e->spontaneous() && !isVisible()) {
        setGeometry(QRect(e->oldPos(), size()));
        return;
    }
    w_secondaire::moveEvent(e);
    repositionne_autre();
}

void cl_w_sortie::repositionne_autre()
{
    if (!isVisible())
        return;
    cl_w_sortie* autre = globale_ ? fenetre_locale_.data() : fenetre_globale_.data();
    if (autre)
        w_sorties_fonctions::w_sortie_repositionne_seconde_w(this, autre);
}

void cl_w_sortie::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    if (!globale_) {
        if (hote_contenu_courant() != page_creer_un)
            hote_montrer(page_creer_un, 1);
    } else if (bibliotheque::double_clic()) {
        if (hote_contenu_courant() != page_creer_un)
            hote_montrer(page_creer_un, 1);
        if (voisinage().reactive_toutes_fenetres)
            voisinage().reactive_toutes_fenetres();
    }
    show();
    raise();
}

bool cl_w_sortie::EditCopy_Action()
{
    w_sorties_fonctions::etat_page_creer_un* page = etat_page();
    if (!page || page->chaine_cb_a_dessiner().isEmpty())
        return false;
    w_sorties_fonctions::w_sortie_copie();
    return true;
}

w_sortie_locale::w_sortie_locale(QWidget* parent) : cl_w_sortie(false, parent) {}
w_sortie_globale::w_sortie_globale(QWidget* parent) : cl_w_sortie(true, parent) {}

namespace {

void inscrit_minimisation(secondaire s, QWidget* w)
{
    if (w_main::existe())
        w_main::instance().inscrit_secondaire(s, w);
}

} // namespace

cl_w_sortie& fenetre_sortie_locale()
{
    if (!fenetre_locale_) {
        // In front of the main window when there is one.
        fenetre_locale_ = new w_sortie_locale(w_main::existe() ? &w_main::instance() : nullptr);
        inscrit_minimisation(sec_sortie_locale, fenetre_locale_);
    }
    return *fenetre_locale_;
}

cl_w_sortie& fenetre_sortie_globale()
{
    if (!fenetre_globale_) {
        fenetre_globale_ = new w_sortie_globale(nullptr);
        inscrit_minimisation(sec_sortie_globale, fenetre_globale_);
    }
    return *fenetre_globale_;
}

bool fenetre_sortie_locale_existe() { return !fenetre_locale_.isNull(); }

cl_w_sortie& fenetre_sortie_en_usage()
{
    return w_sorties_fonctions::w_sortie_flottant_global() ? fenetre_sortie_globale() : fenetre_sortie_locale();
}

void detruit_fenetres_sortie()
{
    // No window left to drag from: the drag picture's thread ends here, not with the process.
    w_sorties_fonctions::dessin_en_fond().arrete();
    delete fenetre_locale_.data();
    delete fenetre_globale_.data();
    w_sorties_fonctions::etat() = w_sorties_fonctions::etat_sortie{};
}

} // namespace ui

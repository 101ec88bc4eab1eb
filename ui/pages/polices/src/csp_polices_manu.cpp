#include "quorvane/ui/pages/polices/csp_polices_manu.h"

#include "quorvane/core/messages.h"
#include "quorvane/core/widgets/accesseurs.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/fonts/polices.h"
#include "quorvane/ui/pages/polices/polices_pages.h"
#include "quorvane/ui/tabs/CustomTabPanelTabs.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/window/cp_onglets.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/w_main.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVariant>

using namespace polices_fonctions;
using namespace polices_manu;

namespace {

const QString section_manu = QStringLiteral("polices_manu");

QLabel* libelle(QWidget* parent, const char* nom, const QString& texte, QRect r, QColor couleur = Qt::black)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QLatin1String(nom));
    l->setFont(bibliotheque::police_page());
    l->setGeometry(r);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, couleur);
    l->setPalette(p);
    return l;
}

QPushButton* bouton_menu(QWidget* parent, const char* nom, const QString& texte, QRect r)
{
    // A bevel button whose press pops a menu: its caption with the menu arrow at its right.
    auto* b = new QPushButton(texte + QStringLiteral("  \u25BE"), parent);
    b->setObjectName(QLatin1String(nom));
    b->setFont(bibliotheque::police_page());
    b->setGeometry(r);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void ajoute_items(QMenu& menu, const QList<item_menu>& items)
{
    for (const item_menu& i : items) {
        if (!i.sous_menu.isEmpty()) {
            QMenu* s = menu.addMenu(i.texte);
            s->setEnabled(i.actif);
            ajoute_items(*s, i.sous_menu);
            continue;
        }
        QAction* a = menu.addAction(i.texte);
        a->setEnabled(i.actif);
        if (i.tag >= 0)
            a->setData(QVariant::fromValue<qlonglong>(i.tag));
    }
}

QString eol2() { return QStringLiteral("\n\n"); }

QList<csp_polices_manu*>& pages_vivantes()
{
    static QList<csp_polices_manu*> l;
    return l;
}

} // namespace

csp_polices_manu::csp_polices_manu(QWidget* parent) : ui::classe_page(parent)
{
    setObjectName(QStringLiteral("csp_polices_manu"));
    setFixedSize(640, 400);
    setFont(bibliotheque::police_page(13, false));

    label_titre = libelle(this, "label_titre", QStringLiteral("Manually manage barcode fonts"), {12, 4, 610, 34},
                          QColor(140, 7, 54));
    label_titre->setFont(bibliotheque::police_page(24));
    label_polices = libelle(this, "label_polices", QStringLiteral("Quorvane fonts"), {34, 44, 168, 20});
    label_corps = libelle(this, "label_corps", QStringLiteral("Nominal\nsize"), {298, 54, 80, 33});
    label_corps->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    label_lister_par = libelle(this, "label_lister_par", QStringLiteral("list by"), {34, 66, 72, 20});
    popup_lister_par = new QComboBox(this);
    popup_lister_par->setObjectName(QStringLiteral("popup_lister_par"));
    popup_lister_par->setFont(bibliotheque::police_page());
    popup_lister_par->setGeometry(111, 67, 108, 20);
    label_dossier_installation = libelle(this, "label_dossier_installation", QStringLiteral("Installation folder"),
                                         {390, 68, 230, 20});
    lb_polices = new liste_polices(this);
    lb_polices->setObjectName(QStringLiteral("lb_polices"));
    lb_polices->setFont(bibliotheque::police_page(13, false));
    lb_polices->setGeometry(12, 94, 617, 235);
    label_selection_multiple =
        libelle(this, "label_selection_multiple",
                QStringLiteral("To select multiple fonts, drag or click with the Shift or Ctrl key down"),
                {17, 334, 605, 20}, QColor(140, 7, 0));
    label_selection_multiple->setFont(bibliotheque::police_page(12, true, true));
    bt_aide = bouton_menu(this, "bt_aide", QStringLiteral("Help"), {20, 360, 77, 22});
    pb_polices = new QProgressBar(this);
    pb_polices->setObjectName(QStringLiteral("pb_polices"));
    pb_polices->setGeometry(109, 361, 357, 20);
    pb_polices->setTextVisible(false);
    pb_polices->setRange(0, 0);
    pb_polices->setValue(0);
    pb_polices->hide();
    lien_actions_auto = new ui::label_lien(this);
    lien_actions_auto->setObjectName(QStringLiteral("lien_actions_auto"));
    lien_actions_auto->setText(QStringLiteral("Manage fonts automatically"));
    lien_actions_auto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lien_actions_auto->setGeometry(229, 359, 237, 20);
    bt_actions_manu = bouton_menu(this, "bt_actions_manu", QStringLiteral("Manual actions"), {475, 360, 154, 22});

    setTabOrder(lb_polices, popup_lister_par);

    // The listing pop-up: two rows, "codings" first; nothing is listed until the first
    // broadcast or another choice.
    popup_lister_par->addItem(QStringLiteral("codings"), QVariant::fromValue(liste_par::codages));
    popup_lister_par->addItem(QStringLiteral("names"), QVariant::fromValue(liste_par::noms));
    popup_lister_par->setCurrentIndex(0);
    connect(popup_lister_par, &QComboBox::currentIndexChanged, this, [this] { popup_lister_par_Change(); });

    connect(lb_polices, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* i) { lb_polices_ExpandRow(i); });
    connect(lb_polices, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* i) {
        // Closing a row forgets its descendants; they are read again when it opens.
        const QList<QTreeWidgetItem*> enfants = i->takeChildren();
        qDeleteAll(enfants);
    });
    connect(lb_polices, &liste_polices::menu_contextuel, this,
            [this](const QPoint& ou) { pop_menu(menu_forme_contextuelle, ou); });
    connect(bt_actions_manu, &QPushButton::pressed, this, [this] { bt_actions_manu_MouseDown(); });
    connect(bt_aide, &QPushButton::pressed, this, [this] {
        bt_aide->setDown(false);
        ui::gere_bouton_aide(bt_aide, this);
    });
    connect(lien_actions_auto, &ui::label_lien::Action, this,
            [] { ui::hote_montrer(ui::page_polices_auto, 1); });

    // The font module's calls back to this page (the page made last, while it lives).
    pages_vivantes().append(this);
    services().activer_interface_manu = [](int64_t n) {
        if (!pages_vivantes().isEmpty())
            pages_vivantes().constLast()->activer_interface(n);
    };
    services().avance_barre_manu = [](double pas) {
        if (pages_vivantes().isEmpty())
            return;
        QProgressBar* pb = pages_vivantes().constLast()->pb_polices;
        pb->setValue(pb->value() + static_cast<int>(pas));
        pb->repaint();
    };
}

csp_polices_manu::~csp_polices_manu()
{
    pages_vivantes().removeAll(this);
    if (pages_vivantes().isEmpty()) {
        services().activer_interface_manu = nullptr;
        services().avance_barre_manu = nullptr;
    }
}

void csp_polices_manu::init_formation_page(QString& texte, QString&)
{
    texte = QStringLiteral("This screen lists the fonts that come with Quorvane and are needed to view and print "
                           "barcodes.\n\nIt allows to select them for installation, uninstallation, or export as a "
                           "file for installation by another font manager.");
}

void csp_polices_manu::init_formation_controles()
{
    ajout_controle_formation(
        popup_lister_par,
        QStringLiteral("This menu allows to choose, in the list below, the display mode of the barcode fonts "
                       "proposed by Quorvane according to one of the two criteria:\n- the codings;\n- the "
                       "alphabetical order of their names."),
        QString());
    ajout_controle_formation(
        lb_polices,
        QStringLiteral("This list provides the status of each font of Quorvane:\n- installed, can be uninstalled by "
                       "Quorvane;\n- not installed, can be installed by Quorvane;\n- installed in a special way, by "
                       "means other than Quorvane, which will not be able to uninstall it.\n\nOnce installed, a "
                       "font may be displayed by any application in the current session of the computer, but some "
                       "applications will require a reboot to consider this change."),
        QString());
    ajout_controle_formation(
        bt_actions_manu,
        QStringLiteral("This menu allows to choose the action to perform on the fonts selected in the list above:\n"
                       "- installation;\n- uninstallation;\n- recording in files.\n\nIt also allows to open the "
                       "computer font installation folder"),
        QString());
    ajout_controle_formation(lien_actions_auto,
                             QStringLiteral("This link brings to the tab to automatically manage the font used by "
                                            "\"Create a barcode\"."),
                             QString());
    ajout_controle_formation(bt_aide,
                             QStringLiteral("This button displays or hides the various proposed aid to understanding "
                                            "the current screen:\r- this window of self-learning;\r- a contextual "
                                            "help based on the cursor position;\r- the documentation online."),
                             QString());
}

void csp_polices_manu::ouverture() { droits_version_polices_affecte(); }

// ---- The list -------------------------------------------------------------------------------

void csp_polices_manu::popup_lister_par_Change()
{
    if (const liste_par l = liste_choisie(); l != memo_) {
        memo_ = l;
        lister_selon_popup();
    }
    lb_polices->setFocus();
}

csp_polices_manu::liste_par csp_polices_manu::liste_choisie() const
{
    return popup_lister_par->currentData().value<liste_par>();
}

void csp_polices_manu::lister_selon_popup()
{
    lb_polices->clear();
    const liste_par t = liste_choisie();
    // Only the listing by codings has rows to open.
    lb_polices->setRootIsDecorated(t != liste_par::noms);
    if (t == liste_par::codages)
        lister_par_codages();
    else if (t == liste_par::noms)
        lister_par_noms();
}

void csp_polices_manu::lister_par_codages()
{
    for (const ligne_dossier& l : lignes_codages())
        ajoute_dossier(QString::fromLatin1(l.texte), l.tag, style_gras);
}

void csp_polices_manu::lister_par_noms()
{
    for (enum_codage t : ordre_par_noms())
        ajoute_polices(jeu(t));
}

QTreeWidgetItem* csp_polices_manu::ajoute_dossier(const QString& texte, enum_codage codage, enum_style style,
                                                  QTreeWidgetItem* parent)
{
    auto* i = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(lb_polices);
    i->setText(0, texte);
    i->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(codage));
    i->setData(2, Qt::UserRole, QVariant::fromValue<qlonglong>(statut_groupe));
    i->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    // A folder row has no size nor folder: its text may run over those columns.
    i->setFirstColumnSpanned(true);
    QFont f = lb_polices->font();
    f.setBold(style == style_gras);
    f.setItalic(style == style_italique);
    i->setFont(0, f);
    return i;
}

void csp_polices_manu::ajoute_polices(const jeu_polices& jeu, QTreeWidgetItem* parent)
{
    for (int64_t taille : jeu.tailles) {
        const QString nom = nom_police(jeu.famille, taille, jeu.lettre);
        const enum_polices_statut s = retourne_statut_police(nom);
        auto* i = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(lb_polices);
        i->setText(0, nom);
        i->setText(1, QString::number(taille));
        i->setTextAlignment(1, Qt::AlignCenter);
        i->setText(2, retourne_string_statut(s));
        i->setData(2, Qt::UserRole, QVariant::fromValue<qlonglong>(s));
        i->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    }
}

void csp_polices_manu::lb_polices_ExpandRow(QTreeWidgetItem* item)
{
    if (!item || item->childCount() > 0)
        return;
    const enum_codage tag = item->data(0, Qt::UserRole).toLongLong();
    for (const ligne_dossier& g : groupes_legendes(tag))
        ajoute_dossier(QString::fromLatin1(g.texte), g.tag, style_italique, item);
    if (tag >= 17 && tag <= 37)
        ajoute_polices(jeu(tag), item);
    if (item->parent() || accordeon_)
        return;

    // Only one coding row stays open; the opened row keeps its place on the screen.
    accordeon_ = true;
    const int offset = lb_polices->lignes_visibles().indexOf(item) - lb_polices->premiere_visible();
    for (int k = 0; k < lb_polices->topLevelItemCount(); ++k) {
        QTreeWidgetItem* autre = lb_polices->topLevelItem(k);
        if (autre != item && autre->isExpanded())
            autre->setExpanded(false);
    }
    lb_polices->definit_premiere_visible(lb_polices->lignes_visibles().indexOf(item) - offset);
    accordeon_ = false;
}

void csp_polices_manu::rafraichit_statuts()
{
    for (QTreeWidgetItem* i : lb_polices->toutes_les_lignes()) {
        if (i->text(1).isEmpty())
            continue;
        const enum_polices_statut s = retourne_statut_police(i->text(0));
        i->setText(2, retourne_string_statut(s));
        i->setData(2, Qt::UserRole, QVariant::fromValue<qlonglong>(s));
    }
    lb_polices->viewport()->update();
}

void csp_polices_manu::maj_depuis(ui::genre_maj genre)
{
    if (genre == ui::genre_maj::init || genre == ui::genre_maj::pref)
        lister_selon_popup();
    else if (genre == ui::genre_maj::police)
        rafraichit_statuts();
}

void csp_polices_manu::montrer()
{
    maj_t_polices_actives();
    maj_depuis(ui::genre_maj::police);
}

void csp_polices_manu::affiche_polices_avec_une_selectionnee(const QString& nom)
{
    if (liste_choisie() != liste_par::noms)
        popup_lister_par->setCurrentIndex(popup_lister_par->findData(QVariant::fromValue(liste_par::noms)));
    lb_polices->clearSelection();
    for (QTreeWidgetItem* i : lb_polices->toutes_les_lignes()) {
        if (i->text(0) != nom)
            continue;
        lb_polices->definit_premiere_visible(lb_polices->lignes_visibles().indexOf(i));
        lb_polices->setCurrentItem(i, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        lb_polices->viewport()->update();
        lb_polices->setFocus();
        return;
    }
}

void csp_polices_manu::import_export_parametres(ui::cycle_parametres, ui::sens_parametres sens)
{
    try {
        preferences::parametre_popup(popup_lister_par, sens, section_manu);
    } catch (const std::exception&) {
        bibliotheque::msgdebug(QStringLiteral("Exception en csp_polices_manu.import_export_parametres"));
    }
}

// ---- Lock and folder views ------------------------------------------------------------------

void csp_polices_manu::activer_interface(int64_t n)
{
    const bool actif = n == 0;
    if (!actif) {
        pb_polices->setRange(0, static_cast<int>(n));
        pb_polices->setValue(0);
    }
    if (ui::w_main::existe()) {
        ui::w_main& w = ui::w_main::instance();
        w.barre_menus_active = actif;
        w.Event_EnableMenuItems();
        if (w.p_onglets && w.p_onglets->bt_onglets())
            w.p_onglets->bt_onglets()->setEnabled(actif);
    }
    for (QWidget* c : std::initializer_list<QWidget*>{bt_actions_manu, lien_actions_auto, bt_aide, lb_polices,
                                                      popup_lister_par})
        c->setEnabled(actif);
    lien_actions_auto->setVisible(actif);
    pb_polices->setVisible(!actif);
    repaint();
}

void csp_polices_manu::voir_dossier_polices(enum_menu_manuel vue)
{
    const bool ordinateur = vue == menu_voir_ordinateur || vue == menu_voir_ordinateur_quorvane;
    const bool lui_meme = vue == menu_voir_ordinateur || vue == menu_voir_utilisateur;
    QString dossier;
    QString message;
    if (ordinateur && lui_meme) {
        dossier = fi_dossier_polices_ordinateur();
        message = QStringLiteral("For indeterminate reason, the computer's library font folder is inaccessible.\n\n"
                                 "The operation is canceled.");
    } else if (ordinateur) {
        dossier = fi_dossier_polices_ordinateur_Quorvane();
        message = QStringLiteral("To create a Quorvane subfolder in the computer's fonts folder, start Quorvane in an "
                                 "administration session.\n\nYou can also save barcode fonts as files and install "
                                 "them at your convenience and on your own.");
    } else if (lui_meme) {
        dossier = fi_dossier_polices_utilisateur();
        message = QStringLiteral("For indeterminate reason, the user's library fonts folder is inaccessible.\n\n"
                                 "The operation is canceled!");
    } else {
        dossier = fi_dossier_polices_utilisateur_Quorvane();
        message = QStringLiteral("For indeterminate reason, the Transfer subfolder of the user's library is "
                                 "inaccessible.\n\nThe operation is canceled!");
    }
    if (dossier.isEmpty()) {
        ui::dialogue().message(message, QString(), 0);
        return;
    }
    polices_pages::ouvre_dossier(dossier);
}

// ---- The actions menu -----------------------------------------------------------------------

QList<item_menu> csp_polices_manu::menu_manuel_compose(int64_t forme)
{
    t_noms_polices_installees.clear();
    t_noms_polices_non_installees.clear();
    t_noms_polices_selectionnees.clear();
    t_statuts_polices_installees.clear();
    nb_util = nb_util_QV = nb_ordi = nb_ordi_QV = 0;
    for (QTreeWidgetItem* i : lb_polices->toutes_les_lignes()) {
        if (!i->isSelected())
            continue;
        const enum_polices_statut s = liste_polices::statut(i);
        const QString nom = i->text(0);
        if (s == statut_groupe)
            continue;
        t_noms_polices_selectionnees << nom;
        if (s >= statut_ordinateur && s <= statut_utilisateur_quorvane) {
            t_noms_polices_installees << nom;
            t_statuts_polices_installees << s;
            switch (s) {
            case statut_ordinateur: ++nb_ordi; break;
            case statut_utilisateur: ++nb_util; break;
            case statut_ordinateur_quorvane: ++nb_ordi_QV; break;
            default: ++nb_util_QV; break;
            }
        } else if (s == statut_non_installee) {
            t_noms_polices_non_installees << nom;
        }
    }
    // The contextual form reads the current row; without one it offers the four folders.
    QTreeWidgetItem* courante = lb_polices->currentItem();
    const enum_polices_statut statut_courant = courante ? liste_polices::statut(courante) : 0;
    return compose_menu(t_noms_polices_selectionnees.size(), t_noms_polices_non_installees.size(),
                        t_noms_polices_installees.size(), forme, statut_courant);
}

void csp_polices_manu::pop_menu(int64_t forme, const QPoint& ou)
{
    QMenu menu(this);
    menu.setFont(bibliotheque::police_page(13, false));
    ajoute_items(menu, menu_manuel_compose(forme));
    QAction* a = choix_menu ? choix_menu(menu, ou) : menu.exec(ou);
    if (a && a->data().isValid())
        menu_manuel_traite(a->data().toLongLong());
}

void csp_polices_manu::bt_actions_manu_MouseDown()
{
    bt_actions_manu->setDown(false);
    pop_menu(menu_forme_bouton,
             QPoint(bibliotheque::left_absolu(bt_actions_manu) + 4, bibliotheque::top_absolu(bt_actions_manu) + 8));
}

void csp_polices_manu::menu_manuel_traite(int64_t action)
{
    switch (action) {
    case menu_installer_ordinateur:
    case menu_installer_ordinateur_quorvane:
    case menu_installer_utilisateur:
    case menu_installer_utilisateur_quorvane: menu_manuel_traite_installer(action); break;
    case menu_voir_ordinateur:
    case menu_voir_ordinateur_quorvane:
    case menu_voir_utilisateur:
    case menu_voir_utilisateur_quorvane: voir_dossier_polices(static_cast<enum_menu_manuel>(action)); break;
    case menu_desinstaller: menu_manuel_traite_desinstaller_selection(action); break;
    case menu_enregistrer: enregistre_polices(t_noms_polices_selectionnees, window()); break;
    case menu_pourquoi:
        ui::dialogue().message(texte_pourquoi(liste_choisie() == liste_par::noms), QString(), 0);
        break;
    case menu_desinstaller_tout: menu_manuel_traite_desinstaller_tout(action); break;
    case menu_deselectionner: lister_selon_popup(); break;
    default: break;
    }
}

// ---- Installing and uninstalling ------------------------------------------------------------

void csp_polices_manu::menu_manuel_traite_installer(int64_t action)
{
    if (t_noms_polices_non_installees.isEmpty())
        return;
    const bool sans_droits = module().droits_polices != droits_tous;
    if ((action == menu_installer_ordinateur || action == menu_installer_ordinateur_quorvane) && sans_droits) {
        const QString vers_utilisateur = QStringLiteral("Install Quorvane fonts in user folder");
        // Only the button itself installs: a dialog closed from the keyboard installs nothing.
        const bibliotheque::question_boutons<bool> vers_dossier_utilisateur{
            .boutons = {{false, QStringLiteral("Cancel")}, {true, vers_utilisateur}}, .sans_choix = false};
        const bool installe_utilisateur = ui::dialogue().proposition_multi_boutons(
            QStringLiteral("Installing fonts in computer folder requires Quorvane to run in a session with "
                           "administrative right, which is not currently the case:\n- either choose to install "
                           "Quorvane fonts in user folder (they will only be usable by this user);\n- either cancel "
                           "and restart Quorvane in an administration session;\n- either cancel, then, using the "
                           "same menu, save the fonts as files, open the computer fonts folder, drag in the saved "
                           "files, and choose an administrator account."),
            vers_dossier_utilisateur);
        if (!installe_utilisateur)
            return;
        action = action == menu_installer_ordinateur ? menu_installer_utilisateur : menu_installer_utilisateur_quorvane;
    }
    activer_interface(t_noms_polices_non_installees.size());
    if (services().pompe_evenements)
        services().pompe_evenements();
    installe_polices(t_noms_polices_non_installees, lieu_installation(action), depuis_page_manuelle);
    if (!module().timer_polices_mac)
        activer_interface(0);
}

// Uninstalls the fonts left in the tables, the interface locked for `nombre` fonts meanwhile.
void csp_polices_manu::desinstalle_tableaux(int64_t nombre)
{
    activer_interface(nombre);
    if (services().pompe_evenements)
        services().pompe_evenements();
    desinstalle_polices_selon_tableaux(t_noms_polices_installees, t_statuts_polices_installees, nb_ordi, nb_util,
                                       depuis_page_manuelle);
    activer_interface(0);
}

void csp_polices_manu::menu_manuel_traite_desinstaller_selection(int64_t)
{
    int64_t nombre = 0;
    if (module().droits_polices != droits_tous) {
        const int64_t U = nb_util + nb_util_QV;
        const QString seuls = QStringLiteral("Because Quorvane is not running in an administration session, only fonts "
                                             "located in user folder can be uninstalled.");
        if (U == 0) {
            ui::dialogue().message(seuls + eol2() + QStringLiteral("The operation is canceled!"), QString(), 0);
            return;
        }
        if (nb_ordi + nb_ordi_QV >= 1) {
            const QString question = U == 1
                ? QStringLiteral("Because Quorvane is not running in an administration session, only the font in the "
                                 "user folder can be uninstalled.")
                    + eol2() + QStringLiteral("Uninstall one font Quorvane likely to be?")
                : seuls + eol2() + QStringLiteral("Uninstall ") + QString::number(U) + QStringLiteral(" ")
                    + QStringLiteral("Quorvane fonts likely to be?");
            if (!ui::dialogue().proposition_ok_annuler(question, false, QString(), 0))
                return;
            for (qsizetype k = t_statuts_polices_installees.size() - 1; k >= 0; --k) {
                const enum_polices_statut s = t_statuts_polices_installees[k];
                if (s == statut_ordinateur || s == statut_ordinateur_quorvane) {
                    t_statuts_polices_installees.removeAt(k);
                    t_noms_polices_installees.removeAt(k);
                }
            }
            nb_ordi = nb_ordi_QV = 0;
        }
        nombre = U;
    } else {
        nombre = nb_ordi + nb_util + nb_ordi_QV + nb_util_QV;
    }
    if (nombre == 0)
        return;
    desinstalle_tableaux(nombre);
}

void csp_polices_manu::menu_manuel_traite_desinstaller_tout(int64_t)
{
    t_noms_polices_installees.clear();
    t_statuts_polices_installees.clear();
    nb_util = nb_util_QV = nb_ordi = nb_ordi_QV = 0;
    ajoute_polices_aux_tableaux(t_noms_polices_installees, t_statuts_polices_installees, nb_ordi, nb_util,
                                nb_ordi_QV, nb_util_QV, -1, 2);
    const int64_t A = nb_ordi + nb_ordi_QV;
    const int64_t U = nb_util + nb_util_QV;
    const int64_t T = A + U;
    if (T == 0) {
        ui::dialogue().message(QStringLiteral("There is no Quorvane font that can be uninstalled!"), QString(), 0);
        return;
    }
    int64_t nombre = 0;
    if (module().droits_polices == droits_tous || A == 0) {
        if (!ui::dialogue().proposition_ok_annuler(QStringLiteral("Uninstall all Quorvane fonts?"), false, QString(), 0))
            return;
        nombre = T;
    } else {
        if (U == 0) {
            ui::dialogue().message(QStringLiteral("This operation requires Quorvane to run in a session with "
                                                  "administrative rights, which is not actually the case.\n\nThis "
                                                  "operation is cancelled!"),
                                   QString(), 0);
            return;
        }
        const QString question = U == 1
            ? QStringLiteral("Because Quorvane is not running in an administration session, only the font in the user "
                             "folder can be uninstalled.")
                + eol2() + QStringLiteral("Uninstall one font Quorvane likely to be?")
            : QStringLiteral("Because Quorvane is not running in an administration session, only fonts located in "
                             "user folder can be uninstalled.")
                + eol2() + QStringLiteral("Uninstall ") + QStringLiteral("Quorvane fonts likely to be?");
        if (!ui::dialogue().proposition_ok_annuler(question, false, QString(), 0))
            return;
        nb_ordi = nb_ordi_QV = 0;
        nombre = U;
    }
    desinstalle_tableaux(nombre);
}

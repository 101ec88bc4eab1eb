#include "quorvane/ui/pages/polices/csp_polices_auto.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/globales_generiques.h"
#include "quorvane/core/messages.h"
#include "quorvane/core/widgets/accesseurs.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/fonts/polices.h"
#include "quorvane/fonts/widgets/w_polices.h"
#include "quorvane/server/hote.h"
#include "quorvane/ui/pages/objectif_codage/catalogue_codages.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/places_controles.h"
#include "quorvane/ui/window/fenetre_affichee.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/w_main.h"
#include "quorvane/ui/window/w_post_it.h"
#include "quorvane/transcription/transcription.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

using namespace polices_fonctions;

namespace {

const QString section = QStringLiteral("polices_auto");
csp_polices_auto* page_existante = nullptr;

// The value each row of the two install pop-ups sets, in row order.
constexpr std::array<enum_polices_statut, 5> statuts_lignes = {
    statut_ne_pas_installer, statut_ordinateur_quorvane, statut_utilisateur_quorvane, statut_ordinateur,
    statut_utilisateur};

bool dans_ordinateur(enum_polices_statut s) { return s == statut_ordinateur_quorvane || s == statut_ordinateur; }

// The user-folder place that stands for a computer-folder place.
enum_polices_statut place_utilisateur(enum_polices_statut s)
{
    return s == statut_ordinateur_quorvane ? statut_utilisateur_quorvane
        : s == statut_ordinateur           ? statut_utilisateur
                                           : s;
}

// What the closing pop-up uninstalls, in row order.
enum class desinstallation_fermeture { aucune, sauf_courante, toutes };

// Fills an install pop-up: one caption per place of statuts_lignes, each row carrying its place.
void remplit_installation(QComboBox* popup, const QStringList& libelles)
{
    for (std::size_t i = 0; i < statuts_lignes.size(); ++i)
        popup->addItem(libelles.value(static_cast<qsizetype>(i)), QVariant::fromValue<qlonglong>(statuts_lignes[i]));
}

bool sans_droits() { return module().droits_polices == droits_utilisateur; }

QString message_desinstallation()
{
    return QStringLiteral("Quorvane not running in an administrative session, only fonts installed in the user folder "
                          "can be deleted!");
}

} // namespace

namespace polices_auto {

voisins_polices_auto& voisins()
{
    static voisins_polices_auto v;
    return v;
}

QString description_police(const QString& codage, int64_t corps, const QString& legende, bool avec_legende)
{
    QString l;
    if (!avec_legende)
        l = QStringLiteral("without") + QStringLiteral(" ") + QStringLiteral("caption");
    else
        l = QStringLiteral("caption") + QStringLiteral(" ") + bibliotheque::Replace_OK(legende, QStringLiteral(","), QString());
    return QStringLiteral("Coding ") + codage + QStringLiteral(", ") + QStringLiteral("TrueType/OpenType technology")
        + QStringLiteral(", ") + QStringLiteral("nominal size") + QStringLiteral(" ") + QString::number(corps)
        + QStringLiteral(", ") + l;
}

choix_polices choix_courants()
{
    choix_polices c;
    if (page_existante) {
        c.statut_lancement = page_existante->statut_lancement;
        c.statut_fonctionnement_installer = page_existante->statut_fonctionnement_installer;
        c.statut_fonctionnement_desinstaller = page_existante->statut_fonctionnement_desinstaller;
    }
    return c;
}

} // namespace polices_auto

csp_polices_auto::csp_polices_auto(QWidget* parent) : ui::classe_page(parent)
{
    setObjectName(QStringLiteral("csp_polices_auto"));
    setFixedSize(640, 400);
    setFont(bibliotheque::police_page());
    page_existante = this;
    cree_controles();
    relie_controles();
    remplit_popups();

    // The automatic uninstall at quit keeps the font named here when asked to.
    if (!w_polices::police_courante)
        w_polices::police_courante = [] { return page_existante ? page_existante->tf_police_courante->text() : QString(); };
}

// The controls at their places, in the order of creation (the stacking and the first tab chain).
void csp_polices_auto::cree_controles()
{
    using enum ui::sorte_controle;
    const auto groupe = ui::nouveau<QGroupBox>;
    // Children of a group box are placed in page coordinates, as the layout gives them.
    const auto dans = [](const QRect& cadre, const QRect& page) { return page.translated(-cadre.topLeft()); };
    const QRect courante{12, 43, 620, 89}, lancement{12, 139, 620, 56}, fonctionnement{12, 201, 620, 87},
        fermeture{12, 295, 620, 56};

    const ui::place_controle places[] = {
        {.controle = label_titre = new QLabel(QStringLiteral("Automatically manage barcode fonts"), this),
         .place = {12, 4, 610, 34}, .sorte = titre, .couleur = QColor(0x8C, 0x07, 0x36), .nom = "label_titre"},
        {.controle = gb_police_courante = groupe("Current barcode font, now usable by Quorvane ", this),
         .place = courante, .sorte = police_page, .nom = "gb_police_courante"},
        {.controle = tf_police_courante = new QLineEdit(gb_police_courante), .place = dans(courante, {24, 68, 129, 22}),
         .sorte = champ, .nom = "tf_police_courante"},
        {.controle = label_objectif = new QLabel(gb_police_courante), .place = dans(courante, {165, 70, 456, 52}),
         .sorte = etiquette, .alignement = Qt::AlignLeft | Qt::AlignTop,
         .police = bibliotheque::police_page(13, false), .nom = "label_objectif"},
        {.controle = lien_apropos_police = new ui::label_post_it(gb_police_courante),
         .place = dans(courante, {24, 96, 129, 20}), .sorte = lien, .alignement = Qt::AlignLeft | Qt::AlignVCenter,
         .texte = QStringLiteral("More information"), .nom = "lien_apropos_police"},
        {.controle = gb_lancement = groupe("At the launch of Quorvane", this), .place = lancement, .sorte = police_page,
         .nom = "gb_lancement"},
        {.controle = popup_lancement = new QComboBox(gb_lancement), .place = dans(lancement, {22, 165, 600, 20}),
         .sorte = police_page, .nom = "popup_lancement"},
        {.controle = gb_fonctionnement = groupe("In barcode creation, as often as desired", this),
         .place = fonctionnement, .sorte = police_page, .nom = "gb_fonctionnement"},
        {.controle = popup_fonctionnement_installer = new QComboBox(gb_fonctionnement),
         .place = dans(fonctionnement, {22, 227, 600, 20}), .sorte = police_page,
         .nom = "popup_fonctionnement_installer"},
        {.controle = popup_fonctionnement_desinstaller = new QComboBox(gb_fonctionnement),
         .place = dans(fonctionnement, {22, 256, 600, 20}), .sorte = police_page,
         .nom = "popup_fonctionnement_desinstaller"},
        {.controle = gb_fermeture = groupe("When closing Quorvane", this), .place = fermeture, .sorte = police_page,
         .nom = "gb_fermeture"},
        {.controle = popup_fermeture = new QComboBox(gb_fermeture), .place = dans(fermeture, {22, 320, 600, 20}),
         .sorte = police_page, .nom = "popup_fermeture"},
        {.controle = bt_aide = new QPushButton(QStringLiteral("Help  \u25BE"), this), .place = {20, 360, 77, 22},
         .sorte = police_page, .nom = "bt_aide"},
        {.controle = bt_enregistrer_restaurer = new QPushButton(QStringLiteral("Save or restore  \u25BE"), this),
         .place = {109, 360, 199, 22}, .sorte = police_page, .nom = "bt_enregistrer_restaurer"},
        {.controle = lien_creer_unit = new ui::label_lien(this), .place = {469, 362, 152, 20}, .sorte = lien,
         .alignement = Qt::AlignRight | Qt::AlignVCenter, .texte = QStringLiteral("Create one barcode"),
         .nom = "lien_creer_unit"},
    };
    ui::place_controles(places);

    tf_police_courante->setReadOnly(true);
    label_objectif->setWordWrap(true);
    bt_aide->setFocusPolicy(Qt::NoFocus);
    bt_enregistrer_restaurer->setFocusPolicy(Qt::NoFocus);
}

// The controls' signals. The change rules run for every selection, the first one (row 0) included.
void csp_polices_auto::relie_controles()
{
    connect(popup_lancement, &QComboBox::currentIndexChanged, this,
            [this] { regle_installation(popup_lancement, statut_lancement); });
    connect(popup_fonctionnement_installer, &QComboBox::currentIndexChanged, this,
            [this] { regle_installation(popup_fonctionnement_installer, statut_fonctionnement_installer); });
    connect(popup_fonctionnement_desinstaller, &QComboBox::currentIndexChanged, this,
            [this] { popup_fonctionnement_desinstaller_Change(); });
    connect(popup_fermeture, &QComboBox::currentIndexChanged, this, [this] { popup_fermeture_Change(); });
    connect(bt_aide, &QPushButton::pressed, this, [this] {
        bt_aide->setDown(false);
        ui::gere_bouton_aide(bt_aide, this);
    });
    connect(bt_enregistrer_restaurer, &QPushButton::pressed, this, [this] {
        bt_enregistrer_restaurer->setDown(false);
        ui::gere_bouton_enregistrer_restaurer(bt_enregistrer_restaurer);
    });
    connect(lien_creer_unit, &ui::label_lien::Action, this, [] { ui::hote_montrer(ui::page_creer_un, 1); });
    connect(lien_apropos_police, &ui::label_lien::MouseDown, this, [] {
        if (polices_auto::voisins().post_it_police)
            polices_auto::voisins().post_it_police();
    });
}

// The pop-ups' rows, each carrying what it sets.
void csp_polices_auto::remplit_popups()
{
    remplit_installation(popup_lancement,
                         {QStringLiteral("do not install any font"),
                          QStringLiteral("install the current barcode font in the Quorvane computer folder"),
                          QStringLiteral("install the current barcode font in the Quorvane user folder"),
                          QStringLiteral("install the current barcode font in the computer folder"),
                          QStringLiteral("install the current barcode font in the user folder")});
    remplit_installation(popup_fonctionnement_installer,
                         {QStringLiteral("do not install the new current barcode font"),
                          QStringLiteral("install the new current barcode font in the Quorvane computer folder"),
                          QStringLiteral("install the new current barcode font in the Quorvane user folder"),
                          QStringLiteral("install the new current barcode font in the computer folder"),
                          QStringLiteral("install the new current barcode font in the user folder")});
    popup_fonctionnement_desinstaller->addItem(QStringLiteral("do not uninstall the old current barcode font"), false);
    popup_fonctionnement_desinstaller->addItem(QStringLiteral("uninstall the old current barcode font"), true);
    popup_fermeture->addItem(QStringLiteral("do not uninstall any font"),
                             QVariant::fromValue(desinstallation_fermeture::aucune));
    popup_fermeture->addItem(QStringLiteral("uninstall all barcode fonts except the current one"),
                             QVariant::fromValue(desinstallation_fermeture::sauf_courante));
    popup_fermeture->addItem(QStringLiteral("uninstall all barcode fonts"),
                             QVariant::fromValue(desinstallation_fermeture::toutes));
}

csp_polices_auto::~csp_polices_auto()
{
    if (page_existante == this)
        page_existante = nullptr;
}

void csp_polices_auto::init_formation_page(QString& texte, QString&)
{
    texte = QStringLiteral("This screen allows you to automatically manage the barcode fonts of this computer, "
                           "especially the one used by the \"Data to print\" window and called \"current font\".");
}

void csp_polices_auto::init_formation_controles()
{
    const QString vide;
    ajout_controle_formation(tf_police_courante,
                             QStringLiteral("The current Quorvane font is determined by the choice of coding, legend, "
                                            "and barcode size.\n\nIts installation is necessary to display the "
                                            "barcode and its dimensions in the \"Data to print\" window, as well as "
                                            "to transfer this data to print as formatted text in the layout "
                                            "document."),
                             vide);
    ajout_controle_formation(label_objectif,
                             QStringLiteral("This area details the characteristics of the current font:\n- coding;\n- "
                                            "technology;\n- nominal size;\n- possible legend."),
                             vide);
    ajout_controle_formation(lien_apropos_police,
                             QStringLiteral("This link displays a complementary information window on the current "
                                            "font."),
                             vide);
    ajout_controle_formation(popup_lancement,
                             QStringLiteral("This menu allows to automatically install the current barcode font when "
                                            "launching Quorvane, if it was not."),
                             vide);
    ajout_controle_formation(
        popup_fonctionnement_installer,
        QStringLiteral("This menu allows to automatically install the current barcode font when using Quorvane, when "
                       "this installation is necessary to display the information to print in the graphic form of a "
                       "barcode, which allows obtain the dimensions of the barcode and transfer it to the layout "
                       "document in this graphic format.\n"),
        vide);
    ajout_controle_formation(popup_fonctionnement_desinstaller,
                             QStringLiteral("This menu allows to uninstall automatically, during the creation of a "
                                            "barcode, the font that is no longer necessary for its visualization "
                                            "because replaced by another one."),
                             vide);
    ajout_controle_formation(popup_fermeture,
                             QStringLiteral("This menu allows to automatically uninstall barcode fonts when closing "
                                            "Quorvane."),
                             vide);
    ajout_controle_formation(bt_aide,
                             QStringLiteral("This button displays or hides the various proposed aid to understanding "
                                            "the current screen:\n- this window of self-learning;\n- a contextual "
                                            "help based on the cursor position;\n- the documentation online;\nas well "
                                            "as to refocus the \"Data to print\" window if it was lost."),
                             vide);
    ajout_controle_formation(bt_enregistrer_restaurer,
                             QStringLiteral("This button allows to save a state of the software in a parameter file to "
                                            "restore it later, thus facilitating the work periodically.\r\rThis "
                                            "function can also be achieved through the menus \"File: Save...\" and "
                                            "\"File: Restore...\".\r\rRegistration concerns all settings for all tabs "
                                            "and all the windows."),
                             vide);
    ajout_controle_formation(lien_creer_unit,
                             QStringLiteral("This link leads to the screen where to get barcode on a unit, to set "
                                            "their size depending on the printing resolution, then to transfer them "
                                            "to a layout as plain or formatted text.")
                                 + QStringLiteral("\n\n")
                                 + QStringLiteral("You can also reach this screen by tabs or arrow to the right of the "
                                                  "tabs."),
                             vide);
    if (polices_auto::voisins().w_sortie_ajout_controles_formation)
        polices_auto::voisins().w_sortie_ajout_controles_formation(this);
}

void csp_polices_auto::ouverture() { droits_version_polices_affecte(); }

void csp_polices_auto::regle_installation(QComboBox* popup, enum_polices_statut& propriete)
{
    const QVariant choisi = popup->currentData();
    if (!choisi.isValid())
        return;
    const enum_polices_statut statut = choisi.toLongLong();
    if (dans_ordinateur(statut) && sans_droits()) {
        int autre = 0;
        if (globales_generiques::changement_par_operateur()) {
            const QString vers_utilisateur = QStringLiteral("Install in user folder");
            // Only the button moves the choice to the user folder; a dialog closed from the keyboard
            // keeps the default answer, "Do not install".
            const bibliotheque::question_boutons<bool> vers_dossier_utilisateur{
                .boutons = {{false, QStringLiteral("Do not install")}, {true, vers_utilisateur}}, .sans_choix = false};
            if (ui::dialogue().proposition_multi_boutons(
                    QStringLiteral("Installing fonts in computer folder requires Quorvane to run in a session with "
                                   "administrative right, which is not currently the case."),
                    vers_dossier_utilisateur))
                autre = popup->findData(QVariant::fromValue<qlonglong>(place_utilisateur(statut)));
        }
        popup->setCurrentIndex(std::max(autre, 0));   // runs these rules again for that row
        return;
    }
    propriete = statut;
    if (popup == popup_lancement)
        gb_lancement->setTitle(propriete == statut_ne_pas_installer
                                   ? QStringLiteral("At the launch of Quorvane")
                                   : QStringLiteral("At the launch of Quorvane, if it is not installed"));
}

void csp_polices_auto::popup_fonctionnement_desinstaller_Change()
{
    const bool oui = popup_fonctionnement_desinstaller->currentData().toBool();
    if (oui && sans_droits() && globales_generiques::changement_par_operateur())
        ui::dialogue().message(message_desinstallation(), QString(), 0);
    statut_fonctionnement_desinstaller = oui;
}

void csp_polices_auto::popup_fermeture_Change()
{
    const auto choix = popup_fermeture->currentData().value<desinstallation_fermeture>();
    if (choix != desinstallation_fermeture::aucune && sans_droits() && globales_generiques::changement_par_operateur())
        ui::dialogue().message(message_desinstallation(), QString(), 0);
}

void csp_polices_auto::maj_police_courante(const QString& nom)
{
    globales_generiques::changement_interne_garde garde;
    tf_police_courante->setText(nom);
}

void csp_polices_auto::montrer()
{
    if (ui::hote_stade_lancement() != serveur::stade_interface_prete)
        return;
    globales_generiques::changement_interne_garde garde;
    const polices_auto::voisins_polices_auto& v = polices_auto::voisins();
    label_objectif->setText(polices_auto::description_police(v.nom_codage ? v.nom_codage() : QString(),
                                                             v.corps_nominal ? v.corps_nominal() : 0,
                                                             v.texte_legende ? v.texte_legende() : QString(),
                                                             v.avec_legende && v.avec_legende()));
    if (v.w_sortie_montrer)
        v.w_sortie_montrer(ui::page_polices_auto);
    if (ui::w_main::existe()) {
        ui::w_main& w = ui::w_main::instance();
        w.show();
        ui::definit_fenetre_affichee(&w);
        w.minimisee = false;
    }
}

void csp_polices_auto::cacher(ui::quoi_cacher)
{
    if (polices_auto::voisins().w_sortie_cacher)
        polices_auto::voisins().w_sortie_cacher();
}

void csp_polices_auto::maj_depuis(ui::genre_maj genre)
{
    if (genre != ui::genre_maj::quit)
        return;
    const auto choix = popup_fermeture->currentData().value<desinstallation_fermeture>();
    if (choix == desinstallation_fermeture::sauf_courante)
        w_polices::instance().desinstalle_tout(true);
    else if (choix == desinstallation_fermeture::toutes)
        w_polices::instance().desinstalle_tout(false);
}

void csp_polices_auto::import_export_parametres(ui::cycle_parametres, ui::sens_parametres sens)
{
    globales_generiques::changement_interne_garde garde;
    try {
        for (QComboBox* p : {popup_lancement, popup_fonctionnement_installer, popup_fonctionnement_desinstaller,
                             popup_fermeture})
            preferences::parametre_popup(p, sens, section);
    } catch (const std::exception&) {
        bibliotheque::msgdebug(QStringLiteral("Exception en csp_polices_auto.import_export_parametres"));
    }
}

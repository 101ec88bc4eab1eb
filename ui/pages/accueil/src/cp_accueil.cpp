#include "quorvane/ui/pages/accueil/cp_accueil.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/messages.h"
#include "quorvane/core/widgets/accesseurs.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/ui/pages/apropos/images_apropos.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/touches.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/w_formation.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <exception>

namespace ui {

namespace {
const QString CRCR = QStringLiteral("\r\r");
QString message_stade_formation()
{
    return QStringLiteral("Choose what you want to do into the menu of this \"Self training\" window or close it to go "
                          "to the \"expert\" mode\u00A0!");
}
QFont gras(int px = 13) { return bibliotheque::police_ui(QString::fromLatin1(bibliotheque::famille_controles), px, true); }
} // namespace

QString cp_accueil::titre(stade_accueil stade)
{
    switch (stade) {
    case accueil_nouveautes: return QStringLiteral("Welcome in\nthe new version of Quorvane");
    case accueil_formation: return QStringLiteral("Welcome in\nthe self learning mode of Quorvane");
    case accueil_expert: return QStringLiteral("Welcome in\rthe expert mode of Quorvane");
    default: return QStringLiteral("Welcome in Quorvane");
    }
}

QString cp_accueil::texte(stade_accueil stade)
{
    switch (stade) {
    case accueil_nouveautes:
        return QStringLiteral(
            "Version 5 of Quorvane adapts it to the recent or foreseeable evolutions of the MacOS system:\n"
            "- the 64-bit mode, which version 10.14 \"Mojave\" of September 2018 will be the last not to require;\n"
            "- the high resolution display on the screens that permit it.\n\n"
            "It also brings new features:\n"
            "- a barcode font management function that allows them to be installed or uninstalled automatically or "
            "not and to view their status;\n"
            "- a \"server\" function that makes it possible to integrate barcode transcription in other software, such "
            "as Excel, OpenOffice or LibreOffice, for which examples are provided.");
    case accueil_formation:
        return QStringLiteral("This mode puts a second window at your disposal to surf in the software and to obtain "
                              "all instructions on any of its functions.")
               + CRCR
               + QStringLiteral("It can be deserted by closing its window and find again by selecting the menu \"Help : "
                                "Self learning mode\".");
    case accueil_expert:
        return QStringLiteral("In that mode, you will surf between the different screens by the tabs, the menus or the "
                              "links that you will find in the tabs.")
               + CRCR
               + QStringLiteral("You can at every time come back in the self learning mode by selecting the menu \"Help "
                                ": Self learning mode\".");
    default:
        return QStringLiteral("This software proposes two modes of running.") + CRCR
               + QStringLiteral("A self learning mode, which will help you to discover and use it. This mode is easy and "
                                "completely operational, we highly recommend it for your first steps.")
               + CRCR + QStringLiteral("An expert mode, which you may probably prefer in a second time.") + CRCR
               + QStringLiteral("You can choose between this two modes at any time.") + CRCR
               + QStringLiteral("Before this choice, if you carry out an update since a previous version with version ")
               + QStringLiteral("Quorvane") + QStringLiteral(" ") + QStringLiteral("6")
               + QStringLiteral(", we advise you to click on the link \"Version 5\".");
    }
}

cp_accueil::cp_accueil(QWidget* parent) : classe_page(parent)
{
    setObjectName(QStringLiteral("cp_accueil"));
    resize(640, 430);
    setFont(bibliotheque::police_ui());
    canvas_logo_ = new QLabel(this);
    canvas_logo_->setObjectName(QStringLiteral("canvas_logo"));
    canvas_logo_->setGeometry(20, 20, 64, 64);
    canvas_logo_->setPixmap(icone_64());
    label_titre_ = new QLabel(this);
    label_titre_->setObjectName(QStringLiteral("label_titre"));
    label_titre_->setFont(gras(24));
    QPalette rouge = label_titre_->palette();
    rouge.setColor(QPalette::WindowText, QColor(0x8C, 0x07, 0x36));
    label_titre_->setPalette(rouge);
    label_titre_->setGeometry(96, 22, 523, 61);
    label_message_ = new label_centre(this);
    label_message_->setObjectName(QStringLiteral("label_message"));
    label_message_->Bold = true;
    label_message_->setGeometry(96, 96, 475, 230);
    hauteur_initiale_label_message = label_message_->height();
    auto lien = [this](const QString& nom, const QString& t, const QRect& r) {
        auto* l = new label_lien(this);
        l->setObjectName(nom);
        l->setText(t);
        l->setGeometry(r);
        return l;
    };
    lien_polices_manu_ = lien(QStringLiteral("lien_polices_manu"), QStringLiteral("See the new manual font management function"),
                              QRect(96, 331, 393, 20));
    lien_polices_auto_ = lien(QStringLiteral("lien_polices_auto"),
                              QStringLiteral("See the new automatic font management function"), QRect(96, 358, 416, 20));
    for (label_lien* l : {lien_polices_manu_, lien_polices_auto_}) {
        l->hide();
        l->setEnabled(false);
    }
    cb_ = new QCheckBox(QStringLiteral("don't show at start-up"), this);
    cb_->setObjectName(QStringLiteral("cb_ne_pas_afficher_au_demarrage"));
    cb_->setGeometry(10, 390, 210, 20);
    lien_version_5_ = lien(QStringLiteral("lien_version_5"), QStringLiteral("Version 5"), QRect(232, 388, 80, 20));
    lien_version_5_->setAlignment(Qt::AlignCenter);
    auto bouton = [this](const QString& nom, const QString& t, const QRect& r) {
        auto* b = new QPushButton(t, this);
        b->setObjectName(nom);
        b->setFont(gras());
        b->setGeometry(r);
        return b;
    };
    bt_formation_ = bouton(QStringLiteral("bt_formation"), QStringLiteral("Self learning mode"), QRect(335, 390, 170, 20));
    bt_expert_ = bouton(QStringLiteral("bt_expert"), QStringLiteral("Expert mode"), QRect(517, 390, 103, 20));
    bt_expert_->setToolTip(QStringLiteral("Click on this button to go to the next stage"));
    bt_ok_ = bouton(QStringLiteral("bt_ok"), QStringLiteral("OK"), QRect(517, 358, 103, 20));
    bt_ok_->hide();

    connect(bt_formation_, &QPushButton::clicked, this, [this] {
        w_formation::instance().montrer();
        affiche_stade_accueil(accueil_formation);
    });
    connect(bt_expert_, &QPushButton::clicked, this, [this] { affiche_stade_accueil(accueil_expert); });
    connect(bt_ok_, &QPushButton::clicked, this, &cp_accueil::ok);
    // A default button acts on Return only inside a dialog: on this page Return and Enter press
    // OK while it shows (its shortcuts follow its visibility).
    ui::raccourcis_bouton_defaut(bt_ok_, [this] {
        if (bt_ok_->isDefault())
            bt_ok_->animateClick();
    });
    connect(lien_version_5_, &label_lien::Action, this, [this] { affiche_stade_accueil(accueil_nouveautes); });
    connect(lien_polices_auto_, &label_lien::Action, this, [this] { lien_police(page_polices_auto); });
    connect(lien_polices_manu_, &label_lien::Action, this, [this] { lien_police(page_polices_manu); });
    connect(cb_, &QCheckBox::toggled, this, [](bool v) { w_formation::instance().definit_ne_pas_afficher(v); });
}

void cp_accueil::init_formation_page(QString& t, QString&) { t = message_stade_formation(); }

void cp_accueil::ouverture() { bt_ok_->move(bt_ok_->x(), bt_expert_->y()); }

void cp_accueil::affiche_stade_accueil(stade_accueil stade)
{
    const bool premiers = stade == accueil_bienvenue || stade == accueil_nouveautes;
    label_titre_->setWordWrap(stade != accueil_bienvenue);
    // Labels break lines at LF only.
    label_titre_->setText(bibliotheque::lignes_affichees(titre(stade)));
    label_message_->setText(bibliotheque::lignes_affichees(texte(stade)));
    lien_version_5_->setVisible(stade == accueil_bienvenue);
    bt_formation_->setVisible(premiers);
    bt_expert_->setVisible(premiers);
    bt_ok_->setVisible(!premiers);
    bt_ok_->setDefault(!premiers);
    bt_ok_->setAutoDefault(!premiers);
    label_message_->resize(label_message_->width(),
                           static_cast<int>(stade == accueil_nouveautes ? hauteur_initiale_label_message
                                                                        : hauteur_initiale_label_message + 50));
    if (stade == accueil_nouveautes || stade >= accueil_formation) {
        for (label_lien* l : {lien_polices_manu_, lien_polices_auto_}) {
            l->setVisible(stade == accueil_nouveautes);
            l->setEnabled(stade == accueil_nouveautes);
        }
    }
    label_message_->update();
    update();
    stade_reel = stade;
}

void cp_accueil::ok()
{
    if (stade_reel == accueil_formation)
        dialogue().message(message_stade_formation());
    else if (stade_reel == accueil_expert)
        hote_montrer(hote_contenu_onglet_precedent(), 0);
}

void cp_accueil::lien_police(int64_t page)
{
    hote_montrer(page, 0);
    w_formation::instance().montrer();
    if (QWidget* w = window())
        w->activateWindow();
}

void cp_accueil::maj_depuis(genre_maj genre)
{
    if (genre == genre_maj::init)
        affiche_stade_accueil(stade_initial);
}

void cp_accueil::transfert_en_cacher_w_formation()
{
    if (hote_contenu_courant() == page_accueil)
        affiche_stade_accueil(accueil_expert);
}

void cp_accueil::import_export_parametres(cycle_parametres quoi, sens_parametres sens)
{
    try {
        if (quoi != cycle_parametres::init)
            return;
        preferences::parametre_checkbox(cb_, sens, QStringLiteral("acceuil"));
        if (sens == sens_parametres::importe)
            w_formation::instance().definit_ne_pas_afficher(cb_->isChecked());
    } catch (const std::exception&) {
        bibliotheque::msgdebug(QStringLiteral("Exception en cp_accueil.import_export_parametres"));
    }
}

} // namespace ui

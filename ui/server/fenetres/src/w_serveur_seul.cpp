#include "quorvane/ui/server/fenetres/w_serveur_seul.h"

#include "quorvane/server/serveur.h"
#include "quorvane/ui/server/comptes_a_rebours.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/window/fenetre_affichee.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace ui_serveur {

namespace {
w_serveur_seul* instance_seul = nullptr;
bool par_commutateur_ = false;
} // namespace

w_serveur_seul& w_serveur_seul::instance()
{
    if (!instance_seul)
        instance_seul = new w_serveur_seul(par_commutateur_);
    return *instance_seul;
}

bool w_serveur_seul::existe() { return instance_seul != nullptr; }

void w_serveur_seul::detruit()
{
    if (!instance_seul)
        return;
    if (ui::fenetre_affichee() == instance_seul)
        ui::definit_fenetre_affichee(nullptr);
    instance_seul->fermeture_permise = true;
    instance_seul->close();
    instance_seul->deleteLater();
    instance_seul = nullptr;
}

void w_serveur_seul::cree_cachee(bool par_commutateur)
{
    par_commutateur_ = par_commutateur;
    w_serveur_seul& w = instance();
    w.label_message->setText(texte_message_serveur_seul(par_commutateur));
    w.met_hors_ecran();
}

w_serveur_seul::w_serveur_seul(bool par_commutateur)
    : fenetre_serveur(bibliotheque::genre_fenetre::serveur_seul)
{
    setObjectName(QStringLiteral("w_serveur_seul"));
    // A minimise box only, fixed in size.
    setFixedSize(600, 405);
    logo(this, QRect(20, 20, 64, 64));
    label_titre = etiquette(this, "label_titre", QStringLiteral("Quorvane Server"), 26, true, rouge_emphase,
                            QRect(94, 36, 260, 31));   // 31 high (30 designed): the line of 26-pixel bold text
    label_sous_titre = etiquette(this, "label_sous_titre", QStringLiteral("Run in mode single server"), 16, true,
                                 Qt::black, QRect(20, 100, 494, 22));
    label_message = etiquette(this, "label_message", texte_message_serveur_seul(par_commutateur), 13, false,
                              Qt::black, QRect(20, 130, 560, 163));
    label_message->setWordWrap(true);
    lien_dossiers = lien(this, "lien_dossiers", QStringLiteral("Server folders"), QRect(20, 305, 136, 20));
    lien_w_erreur = lien(this, "lien_w_erreur", QStringLiteral("Error history"), QRect(20, 335, 159, 20));
    lien_documentation = lien(this, "lien_documentation", QStringLiteral("Consult the documentation online"),
                              QRect(20, 365, 260, 20));
    bt_obtenir_toutes_fonctions = bouton(this, "bt_obtenir_toutes_fonctions", QStringLiteral("Get operator features"),
                                         QRect(343, 305, 237, 20));
    bt_arreter = bouton(this, "bt_arreter", QStringLiteral("Quit running Quorvane"), QRect(343, 335, 237, 20));
    bt_poursuivre = bouton(this, "bt_poursuivre", QStringLiteral("Continue running single server"),
                           QRect(305, 365, 275, 20));
    bt_poursuivre->setDefault(true);
    bt_poursuivre->setAutoDefault(true);
    move(centre_sur(ecran_disponible(), size()));

    connect(bt_poursuivre, &QPushButton::clicked, this, [this] { met_hors_ecran(); });
    connect(bt_obtenir_toutes_fonctions, &QPushButton::clicked, this, [] {
        // The saved launch mode stays: the page shown first is where the operator changes it.
        if (vers_toutes_fonctions)
            vers_toutes_fonctions();
    });
    connect(bt_arreter, &QPushButton::clicked, this, [this] { bt_arreter_Action(); });
    connect(lien_w_erreur, &ui::label_lien::Action, this, [] {
        serveur::definit_vt_serv_erreurs_liste_comment_montrer(serveur::rapport_montre_jusqu_a_fermeture);
        serveur::ft_serv_erreur_affiche_w_erreurs_liste();
    });
    connect(lien_dossiers, &ui::label_lien::Action, this, [] { serveur::serveur_ouvre_dossiers(); });
    connect(lien_documentation, &ui::label_lien::Action, this, [] { serveur::serveur_lance_doc_html(QString()); });
}

void w_serveur_seul::bt_arreter_Action()
{
    hide();
    serveur::hote_courant().quitter_par_timer();
}

void w_serveur_seul::quitte_la_session()
{
    if (existe())
        instance().bt_arreter_Action();
    else
        serveur::hote_courant().quitter_par_timer();
}

bool w_serveur_seul::quitte_au_clavier()
{
    bt_arreter_Action();
    return true;
}

void w_serveur_seul::met_hors_ecran()
{
    hide();
    if (ui::fenetre_affichee() == this)
        ui::definit_fenetre_affichee(nullptr);
    minimisee = true;
}

void w_serveur_seul::restore_depuis_minimisee()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    ui::definit_fenetre_affichee(this);
    minimisee = false;
}

void w_serveur_seul::montre_par_lancement()
{
    if (isVisible() && !isMinimized()) {
        raise();
        activateWindow();
        ui::definit_fenetre_affichee(this);
        minimisee = false;
        return;
    }
    restore_depuis_minimisee();
}

void w_serveur_seul::changeEvent(QEvent* e)
{
    fenetre_serveur::changeEvent(e);
    // The minimise box takes the window off screen at once; a later launch brings it back. It is
    // withdrawn as it is, iconified: a de-iconify asked first could reach the window manager
    // after the withdrawal and map it again. The restore clears the state.
    if (e->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, [this] {
            if (isMinimized())
                met_hors_ecran();
        });
}

} // namespace ui_serveur

// The create-one page's current barcode font (loaded, installed or missing) and the lock of its
// interface while a font operation runs.
#include "quorvane/ui/pages/creer_un/page/csp_creer_un.h"

#include "page_creer_un_commun.h"
#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/globales_generiques.h"
#include "quorvane/core/messages.h"
#include "quorvane/core/widgets/accesseurs.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/fonts/polices.h"
#include "quorvane/server/hote.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/output/dessin_code_barres.h"
#include "quorvane/ui/output/fenetres_sortie.h"
#include "quorvane/ui/pages/creer_un/affichage_tailles.h"
#include "quorvane/ui/pages/objectif_codage/catalogue_codages.h"
#include "quorvane/ui/pages/objectif_options/w_details.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/resolution.h"
#include "quorvane/ui/widgets/touches.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/partage_pages.h"
#include "quorvane/ui/window/voisins_pages.h"
#include "quorvane/ui/window/w_main.h"
#include "quorvane/ui/window/w_post_it.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>

using namespace creer_un;

// ================================================================ current font and lock

void csp_creer_un::affiche_charge_police_courante()
{
    synchronise_etat();
    const QString nom =
        nom_police(etat_.entete_nom_polices, corps_nominal(), legende_du_popup(*popup_legende).lettre);
    if (nom == tf_police->text())
        return;
    entrees_police e;
    e.nom = nom;
    e.ancien = tf_police->text();
    if (e.ancien.isEmpty())
        polices_.maj_actives();
    e.installee = polices_.actives().contains(nom);
    e.ancienne_installee = police_courante_installee;
    e.statut_lancement = voisins.statut_lancement ? voisins.statut_lancement() : statut_ne_pas_installer;
    e.statut_installer =
        voisins.statut_fonctionnement_installer ? voisins.statut_fonctionnement_installer() : statut_ne_pas_installer;
    e.desinstaller = voisins.statut_fonctionnement_desinstaller && voisins.statut_fonctionnement_desinstaller();
    e.case_police = !voisins.case_police_cochee || voisins.case_police_cochee();
    e.interface_prete = ui::hote_stade_lancement() == serveur::stade_interface_prete;
    const decision_police d = decide_police(e);

    tf_police->setText(nom);
    affiche_prescription();
    // The output is drawn from what is installed now, also while the new font is on its way.
    police_courante_installee = e.installee;
    if (!d.verrou()) {
        if (voisins.sortie_maj_depuis)
            voisins.sortie_maj_depuis(ui::genre_maj::police);
        return;
    }
    const int64_t c = codage_courant();
    QWidget* reference = dimensions_normalisees(c) ? bt_grandeur : bt_hauteur;
    QWidget* parent_ref = reference->parentWidget();
    const QPoint haut = parent_ref->mapTo(this, reference->pos());
    pw_police_w_main->move(haut.x() + 1, haut.y() + (bt_hauteur->height() - pw_police_w_main->height()) / 2);
    pw_police_w_main->show();
    pw_police_w_main->raise();
    ++nb_operations_polices_;
    set_interface_active(false);
    if (voisins.sortie_interface_active)
        voisins.sortie_interface_active(false, false);
    if (!d.a_desinstaller.isEmpty()) {
        polices_a_desinstaller_.append(d.a_desinstaller);
        polices_.desinstalle(d.a_desinstaller, d.depuis_desinstallation);
    }
    if (!d.a_installer.isEmpty()) {
        polices_a_installer_.append(d.a_installer);
        polices_.installe(d.a_installer, d.lieu, d.depuis_installation);
    }
    // An operation that ended without its broadcast must not leave the page locked.
    if (nb_operations_polices_ > 0 && !polices_.en_cours())
        fin_operations_polices();
}

void csp_creer_un::fin_operations_polices()
{
    nb_operations_polices_ = 0;
    const QStringList actives = polices_.actives();
    police_courante_installee = actives.contains(tf_police->text());
    QStringList echecs;
    for (const QString& n : std::as_const(polices_a_installer_))
        if (!actives.contains(n) && !echecs.contains(n))
            echecs.append(n);
    QStringList restees;
    for (const QString& n : std::as_const(polices_a_desinstaller_))
        if (actives.contains(n) && !restees.contains(n) && !polices_a_installer_.contains(n))
            restees.append(n);
    polices_a_installer_.clear();
    polices_a_desinstaller_.clear();
    pw_police_w_main->hide();
    set_interface_active(true);
    if (voisins.sortie_maj_depuis)
        voisins.sortie_maj_depuis(ui::genre_maj::police);
    for (const QString& n : std::as_const(echecs))
        ui::dialogue().message(QStringLiteral("The barcode font ") + n
                                   + QStringLiteral(" could not be installed!\r\rThe data to print is shown in a "
                                                    "classic font until the barcode font is installed."),
                               QString(), 0);
    for (const QString& n : std::as_const(restees))
        ui::dialogue().message(QStringLiteral("The barcode font ") + n + QStringLiteral(" could not be uninstalled!"),
                               QString(), 0);
}

void csp_creer_un::set_interface_active(bool v)
{
    const int64_t c = codage_courant();
    QWidget* fl = dimensions_normalisees(c) ? bt_grandeur : bt_hauteur;
    // Only hidden under the wheel; the interface by coding decides the rest.
    if (pw_police_w_main->isVisibleTo(this))
        fl->hide();
    else if (fl == bt_grandeur || visibilites_pour(c, tag_ean128()).resolution_logiciel_hauteur)
        fl->show();
    for (QWidget* w : std::initializer_list<QWidget*>{bt_aide, bt_coder, bt_enregistrer_restaurer, bt_hauteur, bt_grandeur,
                                                      cb_details, lien_caracteres_acceptables, lien_couleur,
                                                      lien_objectif_codage, lien_objectif_options, popup_legende,
                                                      popup_logiciel, popup_resolution, popup_unite_largeur_x})
        w->setEnabled(v);
    if (tf_entree)
        tf_entree->setEnabled(v);
    // A disabled link reads grey (the link sets its colour for every state when it changes).
    for (QLabel* l : std::initializer_list<QLabel*>{lien_caracteres_acceptables, lien_couleur, lien_objectif_codage,
                                                    lien_objectif_options}) {
        QPalette p = l->palette();
        p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        l->setPalette(p);
    }
    interface_active_get = v;
    if (v)
        maj_interface_bouton_coder();
    // Drawn at once: a lock comes right before blocking work (a font install), which would
    // otherwise leave the page looking free until it ends.
    if (isVisible())
        repaint();
}

void csp_creer_un::tf_police_TextChange()
{
    if (voisins.police_courante_auto)
        voisins.police_courante_auto(tf_police->text());
}

void csp_creer_un::popup_legende_Change()
{
    if (!globales_generiques::changement_par_operateur())
        return;
    // The row left and the row chosen, by what they say in their data; the row is what is stored.
    const bool avait_legende =
        popup_legende->itemData(static_cast<int>(indice_legende)).value<donnee_legende>().avec_legende;
    indice_legende = popup_legende->currentIndex();
    if (!legende_du_popup(*popup_legende).avec_legende) {
        change_hauteur(changement_hauteur::LN);
    } else if (!avait_legende) {
        change_hauteur(changement_hauteur::NL);
    } else {
        affiche_charge_police_courante();
        dessine_sortie();
    }
}

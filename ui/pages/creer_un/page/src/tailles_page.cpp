// The create-one page's sizes: its size fields, the sizing's dialogs and refresh, and the unit,
// software and resolution pop-ups that start a sizing.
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

// ================================================================ sizes

int64_t csp_creer_un::corps_nominal() const
{
    return etat_.tailles.corps_nominal(famille_du_codage(codage_courant(), tag_ean128()));
}

void csp_creer_un::set_corps_nominal(int64_t v)
{
    etat_.tailles.set_corps_nominal(famille_du_codage(codage_courant(), tag_ean128()), v);
}

double csp_creer_un::corps_reel() const
{
    return etat_.tailles.corps_reel(famille_du_codage(codage_courant(), tag_ean128()));
}

int64_t csp_creer_un::corps_documents() const
{
    return dessin_code_barres::corps_entier(corps_reel());
}

void csp_creer_un::set_corps_reel(double v)
{
    etat_.tailles.set_corps_reel(famille_du_codage(codage_courant(), tag_ean128()), v);
}

bool csp_creer_un::maj_dimensionnement(raison_dimensionnement raison)
{
    synchronise_etat();
    return moteur_.maj_dimensionnement(raison);
}

void csp_creer_un::change_hauteur(changement_hauteur quoi)
{
    synchronise_etat();
    moteur_.change_hauteur(quoi, legende_du_popup(*popup_legende).avec_legende);
}

void csp_creer_un::affiche_largeur_x_et_facteur()
{
    synchronise_etat();
    const textes_largeur_x t = creer_un::affiche_largeur_x_et_facteur(etat_);
    tf_largeur_x->setText(t.largeur_x);
    if (t.montre_classe)
        label_sc->setText(t.classe);
    label_largeur_x->setVisible(!t.hors_standard);
    label_largeur_x_hors_standard->setVisible(t.hors_standard);
    if (!t.facteur.isEmpty())
        tf_facteur->setText(t.facteur);
}

void csp_creer_un::affiche_corps()
{
    synchronise_etat();
    tf_corps->setText(texte_corps(corps_reel(), etat_.graphique()));
    affiche_prescription();
}

void csp_creer_un::affiche_prescription()
{
    label_prescriptions->setText(
        texte_prescription(codage_courant(), tag_ean128(), tf_facteur->text(), tf_police->text(), tf_corps->text()));
}

void csp_creer_un::alerte_resolution_prefere_PAO()
{
    if (note_resolution_prefere_PAO(codage_courant(), popup_resolution->valeur))
        ui::dialogue().message(texte_resolution_prefere_PAO(), QStringLiteral("pref_pao"), 0);
}

// ---- what the sizing needs of the page

void csp_creer_un::message(const QString& texte, const QString& cle, int64_t bips)
{
    ui::dialogue().message(texte, cle, bips);
}

bool csp_creer_un::proposition_ok_annuler(const QString& texte, bool defaut, const QString& cle, int64_t bips)
{
    return ui::dialogue().proposition_ok_annuler(texte, defaut, cle, bips);
}

bibliotheque::rang_bouton csp_creer_un::proposition_multi_boutons(const QString& texte, const QStringList& boutons,
                                                                  const QString& cle)
{
    return ui::dialogue().proposition_multi_boutons(texte, bibliotheque::question_relayee(boutons), cle);
}

void csp_creer_un::bip(int64_t n) { bibliotheque::bip(n); }

void csp_creer_un::msgdebug(const QString& texte) { bibliotheque::msgdebug(texte); }

void csp_creer_un::logiciel_devient_graphique()
{
    globales_generiques::changement_interne_garde garde;
    const int ligne = ligne_du_logiciel(*popup_logiciel, logiciel::graphique);
    popup_logiciel->setCurrentIndex(ligne);
    memo_indice_logiciel = ligne;
    etat_.logiciel_cible = logiciel::graphique;
}

void csp_creer_un::rafraichit(bool largeur_x_ecrite)
{
    if (largeur_x_ecrite)
        affiche_largeur_x_et_facteur();
    affiche_corps();
    affiche_charge_police_courante();
    dessine_sortie();
}

// ---- handlers of the size controls

void csp_creer_un::popup_unite_largeur_x_Change()
{
    if (globales_generiques::changement_par_operateur())
        affiche_largeur_x_et_facteur();
}

void csp_creer_un::popup_logiciel_Change()
{
    if (globales_generiques::changement_par_operateur()) {
        if (logiciel_du_popup(*popup_logiciel) == logiciel::graphique) {
            affiche_corps();
        } else if (maj_dimensionnement(raison_dimensionnement::entier)) {
            alerte_resolution_prefere_PAO();
        } else {
            globales_generiques::changement_interne_garde garde;
            popup_logiciel->setCurrentIndex(static_cast<int>(memo_indice_logiciel));
            synchronise_etat();
        }
    }
    dessine_sortie();
    memo_indice_logiciel = popup_logiciel->currentIndex();
}

void csp_creer_un::popup_resolution_Change()
{
    if (!globales_generiques::changement_par_operateur())
        return;
    if (maj_dimensionnement(raison_dimensionnement::resolution)) {
        if (logiciel_du_popup(*popup_logiciel) != logiciel::graphique)
            alerte_resolution_prefere_PAO();
    } else {
        globales_generiques::changement_interne_garde garde;
        popup_resolution->annule_changement();
        synchronise_etat();
    }
    dessine_sortie();
    if (voisins.focus_w_main)
        voisins.focus_w_main();
}

// The create-one page's settings: their import and export in preference and state files.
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

// ================================================================ settings

void csp_creer_un::import_export_parametres(ui::cycle_parametres quoi, ui::sens_parametres sens)
{
    globales_generiques::changement_interne_garde garde;
    const QString section = QStringLiteral("unique");
    try {
        preferences::parametre_textfield(tf_entree_mono, sens, section, preferences::filtre_texte::aucun);
        preferences::parametre_textarea(ta_entree_multi, sens, section, preferences::filtre_texte::aucun);
        preferences::parametre_popup(popup_ean128, sens, section);
        preferences::parametre_integer(indice_legende, sens, section, QStringLiteral("legende"));
        preferences::parametre_popup(popup_logiciel, sens, section);
        preferences::parametre_popup_resolution(popup_resolution, sens, section, quoi,
                                                [](QComboBox* p) { static_cast<ui::popup_resolution*>(p)->ajoute_item_autre(); });
        creer_un::tailles_familles& t = etat_.tailles;
        preferences::parametre_integer(t.corps_nominal_ean_upc, sens, section, QStringLiteral("corps_nominal_ean_upc"));
        preferences::parametre_double(t.corps_reel_ean_upc, sens, section, QStringLiteral("corps_reel_ean_upc"));
        preferences::parametre_integer(t.corps_nominal_1D, sens, section, QStringLiteral("corps_nominal_1D"));
        preferences::parametre_double(t.corps_reel_1D, sens, section, QStringLiteral("corps_reel_1D"));
        preferences::parametre_integer(t.corps_nominal_GS1_128, sens, section, QStringLiteral("corps_nominal_GS1_128"));
        preferences::parametre_integer(t.corps_reel_GS1_128, sens, section, QStringLiteral("corps_reel_GS1_128"));
        preferences::parametre_integer(t.corps_nominal_ITF, sens, section, QStringLiteral("corps_nominal_ITF"));
        if (quoi == ui::cycle_parametres::init)
            preferences::parametre_popup(popup_unite_largeur_x, sens, section);
        if (sens == ui::sens_parametres::importe) {
            // The current family and the caption row are checked before anything divides by them.
            valide_reglages_importes(t, indice_legende, codage_courant(), tag_ean128());
            const double r = preferences::valeur_ligne_resolution(*popup_resolution, popup_resolution->currentIndex()).value_or(0);
            if (r > 0)
                popup_resolution->valeur = r;
            synchronise_etat();
        }
    } catch (const std::exception&) {
        bibliotheque::msgdebug(QStringLiteral("Exception en csp_creer_un.import_export_parametres"));
    }
    if (voisins.sortie_import_export)
        voisins.sortie_import_export(quoi, sens);
}

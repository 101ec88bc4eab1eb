// The create-one page's output: copies and drags of the data to print, and the Edit menu's items.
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

// ================================================================ copy and drag

creer_un::logiciel csp_creer_un::alimente_comment() const { return creer_un::alimente_comment(logiciel_du_popup(*popup_logiciel), codage_courant()); }

void csp_creer_un::remplit(QMimeData* m, creer_un::logiciel comment, int64_t type_dessin) const
{
    const contenu_copie c = contenu_pour(chaine_cb_a_dessiner_, comment, type_dessin, tf_police->text(),
                                         corps_documents());
    remplit_donnees(*m, c);
}

void csp_creer_un::alimente_drag_w_sortie(QMimeData* item, creer_un::logiciel comment)
{
    remplit(item, comment, voisins.type_dessin ? voisins.type_dessin() : 0);
}

void csp_creer_un::alimente_clipboard_w_sortie()
{
    // Nothing to print: the operator's clipboard is left as it is.
    if (chaine_cb_a_dessiner_.isEmpty())
        return;
    auto* m = new QMimeData;
    alimente_drag_w_sortie(m, alimente_comment());
    if (voisins.presse_papiers)
        voisins.presse_papiers(m);
    else
        QGuiApplication::clipboard()->setMimeData(m);
    if (voisins.flashe_sortie)
        voisins.flashe_sortie();
}

bool csp_creer_un::active_edition(ui::item_edition item) const
{
    if (item != ui::item_edition::copier)
        return false;
    return !chaine_cb_a_dessiner_.isEmpty() && voisins.sortie_selectionnee && voisins.sortie_selectionnee();
}

bool csp_creer_un::commande_edition(ui::item_edition item)
{
    if (item != ui::item_edition::copier)
        return false;
    if (ui::hote_contenu_courant() != ui::page_creer_un && ui::hote().contenu_courant)
        return false;
    if (!voisins.sortie_selectionnee || !voisins.sortie_selectionnee() || chaine_cb_a_dessiner_.isEmpty())
        return false;
    if (voisins.copie_sortie)
        voisins.copie_sortie();
    else
        alimente_clipboard_w_sortie();
    return true;
}

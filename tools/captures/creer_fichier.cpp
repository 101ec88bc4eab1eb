// The create-file page: empty, filled in with its previews, and locked while a run goes on.
#include "captures.h"
#include "quorvane/ui/pages/creer_fichier/page/csp_creer_fichier.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/jauge_thread.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>

namespace captures {

void creer_fichier(ecrivain& e)
{
    csp_creer_fichier page;
    page.texte_objectif = [] { return QStringLiteral("Coding Code 128 B, without option"); };
    page.ouvre();
    page.maj_depuis(ui::genre_maj::init);
    e.ecrit(&page, QStringLiteral("creer_fichier"), QStringLiteral("vide"));

    page.tf_gauche->setText(QStringLiteral("LOT-"));
    page.tf_variable->setText(QStringLiteral("000120"));
    page.tf_droite->setText(QStringLiteral("-FR"));
    page.tf_increment->setText(QStringLiteral("5"));
    page.tf_nb_lignes->setText(QStringLiteral("5000000"));
    page.cb_memoriser_derniere_valeur->setChecked(true);
    e.ecrit(&page, QStringLiteral("creer_fichier"), QStringLiteral("remplie"));

    page.verrou_controles(false);
    page.bt_annuler->setEnabled(true);
    page.jt_creer->set_jauge_visible(true);
    page.jt_creer->pb_jauge()->setValue(42);
    e.ecrit(&page, QStringLiteral("creer_fichier"), QStringLiteral("en_cours"));
    page.jt_creer->set_jauge_visible(false);
    page.verrou_controles(true);
}

} // namespace captures

#include "quorvane/ui/output/w_sorties_fonctions.h"

namespace w_sorties_fonctions {

namespace {
etat_page_creer_un* etat_ = nullptr;
dessin_code_barres::enum_type_dessin_sortie type_dessin_ = dessin_code_barres::vide;
bool selectionne_ = false;
bool flottant_ = false;
bool visible_ = false;
} // namespace

void installe_etat_page(etat_page_creer_un* etat) { etat_ = etat; }
etat_page_creer_un* etat_page() { return etat_; }

reglages_auto& reglages_polices_auto()
{
    static reglages_auto r;
    return r;
}

void w_sortie_dimensionne_dessine_sortie()
{
    type_dessin_ = etat_ && !etat_->chaine_cb_a_dessiner().isEmpty() ? dessin_code_barres::texte
                                                                     : dessin_code_barres::vide;
}

void w_sortie_selectionner_cb()
{
    if (etat_)
        etat_->definit_longueur_selection_entree(0);
    selectionne_ = true;
}
void w_sortie_deselectionner_cb() { selectionne_ = false; }
bool w_sortie_cb_bleute() { return selectionne_; }
void w_sortie_copie()
{
    if (etat_ && !etat_->chaine_cb_a_dessiner().isEmpty())
        etat_->remplit_presse_papiers(type_dessin_);
}
void w_sortie_maj_depuis(const QString& genre)
{
    if (genre == QLatin1String("police"))
        w_sortie_dimensionne_dessine_sortie();
}
void w_sortie_interface_active(bool, bool) {}
void w_sortie_import_export_parametres(const QString&, const QString&) {}
void w_sortie_montrer(int64_t) { visible_ = true; }
void w_sortie_cacher() { visible_ = false; }
void w_sortie_recentre() {}
void w_sortie_ajout_controles_formation(ui::classe_page&) {}
dessin_code_barres::enum_type_dessin_sortie w_sortie_type_dessin_sortie() { return type_dessin_; }
bool w_sortie_flottant_global() { return flottant_; }
bool w_sortie_is_visible() { return visible_; }
QWidget* w_sortie_locale() { return nullptr; }
QWidget* w_sortie_globale() { return nullptr; }
QWidget* w_sortie_en_usage() { return nullptr; }

} // namespace w_sorties_fonctions

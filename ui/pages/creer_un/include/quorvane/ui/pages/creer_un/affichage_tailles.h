#pragma once
// The texts of the create-one page's "Font and size" group: the X-dimension in its unit, the EAN
// size class, the magnification, the real point size, the prescription sentence, and whether the
// note on resolutions unsuited to office software applies.
// No widget: the page's affiche_largeur_x_et_facteur, affiche_corps, affiche_prescription and
// alerte_resolution_prefere_PAO set their controls from these.
#include "quorvane/ui/pages/creer_un/dimensionnement.h"

#include <QString>
#include <QStringView>
#include <cstdint>

namespace creer_un {

// tf_largeur_x: millimetres with 2 decimals, mils with 1 decimal.
QString texte_largeur_x(double largeur_x, unite_x unite);
// label_sc: "SC0" to "SC9" from the X-dimension in micrometres, "" outside 265..660.
QString classe_taille(double largeur_x);
// Whether label_sc applies to a coding (EAN-13, EAN-8, ISBN).
bool montre_classe_taille(int64_t codage);
// The X-dimension is outside the coding's limits (the red warning replaces its caption).
bool hors_standard(int64_t largeur_x_statut);

// The magnification of affiche_largeur_x_et_facteur: EAN/UPC codings derive it from the
// X-dimension (13 mils is 100 %), ITF-14 and GS1-128 keep the one their sizing set.
double facteur_du_codage(int64_t codage, double largeur_x, double facteur_taille);
// tf_facteur: codings 12 and 13 without decimals when whole within 0.005, else 1 decimal;
// EAN/UPC codings 1 decimal; "" for the others (the field is hidden).
QString texte_facteur(int64_t codage, double facteur_taille);

// The X-dimension, size class and factor as affiche_largeur_x_et_facteur shows them; also
// stores the EAN/UPC factor in `e`.
struct textes_largeur_x {
    QString largeur_x;
    QString classe;          // meaningful only when montre_classe
    bool montre_classe = false;
    bool hors_standard = false;
    QString facteur;
};
textes_largeur_x affiche_largeur_x_et_facteur(etat_dimensionnement& e);

// tf_corps: office software without decimals, graphic or publishing with 2.
QString texte_corps(double corps_reel, bool graphique);

// label_prescriptions from the current texts of tf_facteur, tf_police and tf_corps.
QString texte_prescription(int64_t codage, QStringView tag_ean128, const QString& facteur,
                           const QString& police, const QString& corps);

// The note on resolutions that office software cannot serve well applies to this coding and
// resolution; and its text (shown with the key "pref_pao").
bool note_resolution_prefere_PAO(int64_t codage, double resolution);
QString texte_resolution_prefere_PAO();

} // namespace creer_un

#include "quorvane/ui/pages/creer_fichier/reglages.h"

#include "quorvane/core/preferences.h"

namespace creer_fichier {

void reglages_creer_fichier::echange(preferences::sens_parametres sens)
{
    const QString& s = section_reglages;
    appliques = {};
    appliques.tf_gauche = preferences::parametre_texte(QStringLiteral("tf_gauche"), tf_gauche, sens, s, preferences::filtre_texte::aucun, false);
    appliques.tf_variable =
        preferences::parametre_texte(QStringLiteral("tf_variable"), tf_variable, sens, s, preferences::filtre_texte::chiffres, false);
    appliques.tf_droite = preferences::parametre_texte(QStringLiteral("tf_droite"), tf_droite, sens, s, preferences::filtre_texte::aucun, false);
    appliques.tf_increment =
        preferences::parametre_texte(QStringLiteral("tf_increment"), tf_increment, sens, s, preferences::filtre_texte::chiffres, false);
    appliques.cb_arret_sur_erreur =
        preferences::parametre_case(QStringLiteral("cb_arret_sur_erreur"), cb_arret_sur_erreur, sens, s);
    appliques.tf_nb_lignes =
        preferences::parametre_texte(QStringLiteral("tf_nb_lignes"), tf_nb_lignes, sens, s, preferences::filtre_texte::chiffres, false);
    appliques.cb_memoriser_derniere_valeur = preferences::parametre_case(
        QStringLiteral("cb_memoriser_derniere_valeur"), cb_memoriser_derniere_valeur, sens, s);
    appliques.popup_delimiteur_final = preferences::parametre_index_popup(
        QStringLiteral("popup_delimiteur_final"), int64_t(lignes_delimiteur.size()), popup_delimiteur_final, sens, s);
    appliques.popup_guillemets = preferences::parametre_index_popup(
        QStringLiteral("popup_guillemets"), int64_t(lignes_guillemets.size()), popup_guillemets, sens, s);
    appliques.popup_codage_final = preferences::parametre_index_popup(
        QStringLiteral("popup_codage_final"), int64_t(lignes_codage.size()), popup_codage_final, sens, s);
    appliques.popup_fin_ligne = preferences::parametre_index_popup(
        QStringLiteral("popup_fin_ligne"), int64_t(lignes_fin_ligne.size()), popup_fin_ligne, sens, s);
    preferences::parametre_boolean(colonne_checksum, sens, s, QStringLiteral("colonne_checksum"), false);
    preferences::parametre_boolean(colonne_reel, sens, s, QStringLiteral("colonne_reel"), false);
    preferences::parametre_boolean(colonne_legende, sens, s, QStringLiteral("colonne_legende"), false);
}

} // namespace creer_fichier

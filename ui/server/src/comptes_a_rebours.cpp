// The countdowns of the echo, preview and error-list windows.
#include "quorvane/ui/server/comptes_a_rebours.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/server/serveur.h"

namespace ui_serveur {

// ---- Command-line echo window ----------------------------------------------------------------

QString echo_ligne_commande::texte_ligne_decomposee(qsizetype mots)
{
    if (mots <= 0)
        return QStringLiteral(
            "in which Quorvane found no parameter.\n\nAdding one or more parameters to the command line allows you "
            "to specify:\n- either an instant server operation for instant transcription of a barcode or a set of "
            "barcodes;\n- either permanent operation after launch, as a single server or in all functions;\n- or a "
            "stop of an instance of Quorvane in progress.");
    return QStringLiteral("and decomposed by Quorvane into ") + QString::number(mots) + QStringLiteral(" parameter")
        + (mots > 1 ? QStringLiteral("s") : QString()) + QStringLiteral(": ");
}

QString echo_ligne_commande::texte_mots(const QStringList& mots) { return mots.join(bibliotheque::eol(1)); }

void echo_ligne_commande::montre_et_attend()
{
    if (etat_ == etat::pret)
        etat_ = etat::compte;
}

suite_fenetre echo_ligne_commande::tick()
{
    if (etat_ != etat::compte)
        return suite_fenetre::rien;
    if (compte_.avance()) {
        etat_ = etat::ferme;
        return suite_fenetre::fermer;
    }
    jauge_ = compte_.jauge();
    return suite_fenetre::rien;
}

bool echo_ligne_commande::stop_timer()
{
    if (etat_ != etat::compte && etat_ != etat::pret)
        return false;
    etat_ = etat::arrete;
    return true;
}

suite_fenetre echo_ligne_commande::bt_stop()
{
    if (etat_ == etat::ferme || stop_timer())
        return suite_fenetre::rien;
    etat_ = etat::ferme;
    return suite_fenetre::fermer;
}

suite_fenetre echo_ligne_commande::bt_quitter()
{
    if (etat_ != etat::arrete)
        return suite_fenetre::rien;
    serveur::hote_courant().definit_stade_lancement(serveur::stade_quitter_echo);
    etat_ = etat::ferme;
    return suite_fenetre::fermer;
}

bool echo_ligne_commande::cb_ne_plus_afficher(bool coche)
{
    serveur::serveur_afficher_ligne_commande = coche ? 0 : 1;
    return serveur::serveur_import_export_preferences_serveur(preferences::sens_parametres::exporte);
}

QString echo_ligne_commande::legende_stop() const
{
    return etat_ == etat::arrete ? QStringLiteral("Go on") : QStringLiteral("Stop the tempo");
}

int echo_ligne_commande::gauche_stop() const { return etat_ == etat::arrete ? 437 + 75 : 437; }
int echo_ligne_commande::largeur_stop() const { return etat_ == etat::arrete ? 183 - 75 : 183; }

// ---- Launch windows' messages ----------------------------------------------------------------------

QString texte_message_serveur_seul(bool par_commutateur)
{
    return (par_commutateur
                ? QStringLiteral("Due to the parameter \"-o\" of its command line, Quorvane operates in a single "
                                 "server mode.")
                : QStringLiteral("Due to a setting made in a previous session with full operator features and in "
                                 "its \"Transcribe from another software\" tab, Quorvane operates in a single server "
                                 "mode."))
        + QStringLiteral("\n\nIn this mode single server, Quorvane only scan an input folder to meet the instructions "
                         "files that are deposited by the creation of results files.\n\nHere you have the "
                         "possibility to obtain complete operator features, to exit the software or continue to run "
                         "in the current mode.");
}

QString texte_message_previsu(bool par_commutateur)
{
    return (par_commutateur
                ? QStringLiteral("Due to the parameter \"-w\" of its command line, Quorvane is launched in the single "
                                 "server mode with a timed window.")
                : QStringLiteral("Due to a setting made in a previous session with full operator features and in "
                                 "its \"Transcribe from another software\" tab, Quorvane is launched in the single "
                                 "server mode with a timed window."))
        + QStringLiteral("\n\nIn this mode single server, Quorvane only scan an input folder to meet the instructions "
                         "files that are deposited by the creation of results files.\n\nHere you have the "
                         "possibility to obtain complete operator features or continue in the single server mode.");
}

// ---- Launch-mode preview window ------------------------------------------------------------------

QStringList previsu_lancement::items_aide()
{
    return {QStringLiteral("Go to the tab \"Transcribe from another software\""),
            QStringLiteral("Consult the documentation online")};
}

void previsu_lancement::montre()
{
    if (etat_ == etat::pret)
        etat_ = etat::compte;
}

suite_fenetre previsu_lancement::tick()
{
    if (etat_ != etat::compte)
        return suite_fenetre::rien;
    if (compte_.avance())
        return applique_et_ferme();
    jauge_ = compte_.jauge();
    return suite_fenetre::rien;
}

bool previsu_lancement::stop_timer()
{
    if (etat_ != etat::compte && etat_ != etat::pret)
        return false;
    etat_ = etat::arrete;
    return true;
}

suite_fenetre previsu_lancement::applique_et_ferme()
{
    // Whatever comes next (a late tick, a second click), the choice is applied once.
    etat_ = etat::ferme;
    traite_choix_operateur();
    return suite_fenetre::fermer;
}

suite_fenetre previsu_lancement::bt_quitter()
{
    if (etat_ == etat::ferme || stop_timer())
        return suite_fenetre::rien;
    return applique_et_ferme();
}

suite_fenetre previsu_lancement::choix_aide(item_aide item)
{
    if (etat_ == etat::ferme)
        return suite_fenetre::rien;
    stop_timer();
    if (item == item_aide::onglet_transcrire) {
        applique_et_ferme();
        serveur::hote_courant().definit_lancement_reel(serveur::lancement_toutes_fonctions);
        ecran_initial_ = 6;
        return suite_fenetre::fermer;
    }
    if (item == item_aide::documentation)
        serveur::serveur_lance_doc_html(QString());
    return suite_fenetre::rien;
}

void previsu_lancement::traite_choix_operateur()
{
    serveur::hote& h = serveur::hote_courant();
    const int64_t mode = radio_lancer == 0 ? 5 : 2;
    h.definit_lancement_reel(mode);
    // A choice the operator asked to remember is saved, with or without the interface.
    if (radio_memoriser == 0) {
        h.definit_lancement_selon_preferences_operateur(mode);
        enregistrement_reussi_ = serveur::serveur_import_export_preferences_serveur(preferences::sens_parametres::exporte);
    }
}

// ---- Error-list window ---------------------------------------------------------------------------

void affichage_erreurs_liste::maj_interface(int64_t mode)
{
    if (serveur::serveur_en_erreur_bloquante) {
        disposition_ = disposition::bloquee;
        label_bloque_ = true;
        return;
    }
    label_bloque_ = false;
    if (mode == 0) {
        disposition_ = disposition::temporisee;
        compte_.remet();
        jauge_ = 0;
    } else {
        disposition_ = disposition::permanente;
    }
}

void affichage_erreurs_liste::montrer(int64_t mode, bool deja_visible)
{
    maj_interface(mode);
    if (!deja_visible)
        memo_.lb_erreurs_maj_demande();
}

suite_fenetre affichage_erreurs_liste::tick()
{
    memo_.lb_erreurs_maj_demande();
    if (serveur::serveur_en_erreur_bloquante) {
        if (disposition_ != disposition::bloquee)
            maj_interface(1);
        // The notice and the button's caption take turns.
        label_bloque_ = !label_bloque_;
        legende_debloquer_ = label_bloque_ ? QString() : QStringLiteral("Unlock the server");
        return suite_fenetre::rien;
    }
    if (disposition_ == disposition::temporisee) {
        if (compte_.avance())
            return bt_fermer();
        jauge_ = compte_.jauge();
    }
    return suite_fenetre::rien;
}

suite_fenetre affichage_erreurs_liste::bt_arreter_tempo()
{
    maj_interface(1);
    return suite_fenetre::rien;
}

suite_fenetre affichage_erreurs_liste::bt_debloquer()
{
    serveur::serveur_debloque();
    maj_interface(1);
    return serveur::serveur_rapport_type == serveur::rapport_message_simple ? suite_fenetre::cacher : suite_fenetre::rien;
}

suite_fenetre affichage_erreurs_liste::bt_fermer() const
{
    return serveur::hote_courant().lancement_reel() == serveur::lancement_relance_rapport ? suite_fenetre::quitter : suite_fenetre::cacher;
}

void affichage_erreurs_liste::fermeture_application() { serveur::serveur_demande_arret_scan(); }

} // namespace ui_serveur

#include "quorvane/server/serveur.h"

#include <QObject>

#include "quorvane/core/preferences.h"

namespace serveur {

std::atomic<bool> serveur_arret_scan_demande{false};
std::atomic<bool> serveur_scan_en_cours{false};
std::atomic<bool> serveur_en_erreur_bloquante{false};
texte_partage serveur_erreur_dossier;
texte_partage serveur_erreur_sous_dossier;

std::atomic<int64_t> serveur_rapport_type{0};
std::atomic<int64_t> serveur_nb_erreurs_gardees{5};
std::atomic<int64_t> serveur_afficher_ligne_commande{0};

void hote::importe_fichier_etat(const QString& chemin) { preferences::importe_fichier_etat(chemin); }

namespace {
hote hote_par_defaut;
std::atomic<hote*> hote_installe{nullptr};
QMutex verrou_parametres;
QStringList parametres_lc;
} // namespace

hote& hote_courant()
{
    hote* h = hote_installe.load();
    return h ? *h : hote_par_defaut;
}

void installe_hote(hote* h) { hote_installe = h; }

QStringList serveur_t_parametres_lc()
{
    QMutexLocker l(&verrou_parametres);
    return parametres_lc;
}

void definit_serveur_t_parametres_lc(const QStringList& mots)
{
    QMutexLocker l(&verrou_parametres);
    parametres_lc = mots;
}

} // namespace serveur

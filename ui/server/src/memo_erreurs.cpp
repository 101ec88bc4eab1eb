// The error memo: the deposit moved into the list and the memo, and the clearing.
#include "quorvane/ui/server/memo_erreurs.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/platform/codec.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/server/lecteur_lignes.h"
#include "quorvane/server/serveur.h"

#include <algorithm>

namespace ui_serveur {
namespace {

using serveur::lecteur_lignes;

// Leaves the mutex on every way out.
struct tenue {
    serveur::mutex_multi_try& m;
    ~tenue() { m.Leave(); }
};

ligne_erreur ligne_de(const QByteArray& octets)
{
    const QString t = plateforme::decode(octets, plateforme::encodage::utf8);
    if (t.startsWith(u'@'))
        return {t.mid(1), true, 0};
    return {t, false, 0};
}

} // namespace

memo_erreurs::memo_erreurs(mesure_texte mesure, observateur_lignes* observateur)
    : mesure_(std::move(mesure)), observateur_(observateur)
{
}

void memo_erreurs::ajoute(QList<ligne_erreur>&& nouvelles, double& plus_large,
                          bool mesure_entete_avec_arobase, const QList<QByteArray>* brutes)
{
    if (nouvelles.isEmpty())
        return;
    for (qsizetype i = 0; i < nouvelles.size(); ++i) {
        ligne_erreur& l = nouvelles[i];
        if (l.entete)
            l.etiquette = ++nb_erreurs_;
        if (mesure_) {
            // The memo's rows are measured as shown; a transferred header with its "@".
            const QString mesuree = mesure_entete_avec_arobase && l.entete && brutes
                ? plateforme::decode((*brutes)[i], plateforme::encodage::utf8) : l.texte;
            if (!mesuree.isEmpty())
                plus_large = qMax(plus_large, mesure_(mesuree, l.entete));
        }
    }
    const qsizetype premier = lignes_.size();
    if (observateur_)
        observateur_->avant_ajout(premier, premier + nouvelles.size() - 1);
    lignes_.append(std::move(nouvelles));
    if (observateur_)
        observateur_->apres_ajout();
}

bool memo_erreurs::lb_erreurs_maj_demande()
{
    serveur::mutex_multi_try m(serveur::serveur_nom_mutex_depot_erreur);
    if (!m.TryEnterProgressif(1)) {
        // A settings folder nobody may write cannot hold the lock either; nothing can change its
        // files, so the refresh reads them without it. Otherwise the mutex is busy: next tick.
        if (!serveur::serveur_fi_fichier_erreurs_memo(preferences::sens_parametres::exporte).isEmpty())
            return false;
        lb_erreurs_maj_reelle();
        return true;
    }
    tenue t{m};
    lb_erreurs_maj_reelle();
    return true;
}

void memo_erreurs::lb_erreurs_maj_reelle()
{
    const QString depot = serveur::serveur_fi_fichier_erreurs_depot(preferences::sens_parametres::exporte);
    const QString memo = serveur::serveur_fi_fichier_erreurs_memo(preferences::sens_parametres::exporte);
    double plus_large = 0;
    bool defile = false;
    ligne_a_montrer_ = -1;

    if (!depot.isEmpty() && !memo.isEmpty()) {
        if (charge_memo(memo, plus_large))
            defile = true;

        QList<QByteArray> brutes;
        if (serveur::serveur_transfere_depot_erreurs(depot, memo, brutes)) {
            QList<ligne_erreur> nouvelles;
            for (const QByteArray& l : brutes)
                nouvelles.append(ligne_de(l));
            // The lines shown while the folder could not be written are in the list already.
            if (!depot_montre_.isEmpty() && brutes.size() >= depot_montre_.size()
                && std::equal(depot_montre_.cbegin(), depot_montre_.cend(), brutes.cbegin())) {
                nouvelles.remove(0, depot_montre_.size());
                brutes.remove(0, depot_montre_.size());
            }
            depot_montre_.clear();
            ajoute(std::move(nouvelles), plus_large, true, &brutes);
            defile = true;
        }
    } else if (lit_sans_deplacer(plus_large)) {
        defile = true;
    }
    if (ajoute_non_enregistrees(plus_large))
        defile = true;

    if (plus_large > 0)
        largeur_colonne_ = std::max(largeur_colonne_, int64_t(plus_large + 20));
    if (defile && !lignes_.isEmpty())
        ligne_a_montrer_ = lignes_.size() - 1;
}

bool memo_erreurs::charge_memo(const QString& memo, double& plus_large)
{
    if (listbox_initialisee_)
        return false;
    QList<ligne_erreur> lues;
    bool lu = false;
    QFile f(memo);
    if (f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        lecteur_lignes l(f);
        QByteArray ligne;
        while (l.suivante(ligne))
            lues.append(ligne_de(ligne));
        lu = !l.erreur();
    }
    listbox_initialisee_ = true;
    ajoute(std::move(lues), plus_large, false, nullptr);
    return lu;
}

bool memo_erreurs::lit_sans_deplacer(double& plus_large)
{
    // A settings folder that can be read but not written: the history is shown as it is, and so
    // are the records waiting in the deposit, which stay there until the folder can be written.
    const QString memo = serveur::serveur_fi_fichier_erreurs_memo(preferences::sens_parametres::importe);
    const QString depot = serveur::serveur_fi_fichier_erreurs_depot(preferences::sens_parametres::importe);
    if (memo.isEmpty() || depot.isEmpty())
        return false;
    bool defile = charge_memo(memo, plus_large);

    QFile d(depot);
    if (!d.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return defile;
    QList<QByteArray> brutes;
    lecteur_lignes l(d);
    QByteArray ligne;
    while (l.suivante(ligne))
        brutes.append(ligne);
    if (l.erreur())
        return defile;
    // Only the lines not shown yet; a deposit that is not the one shown is shown whole.
    qsizetype deja = depot_montre_.size();
    if (brutes.size() < deja || !std::equal(depot_montre_.cbegin(), depot_montre_.cend(), brutes.cbegin()))
        deja = 0;
    if (brutes.size() == deja)
        return defile;
    QList<ligne_erreur> nouvelles;
    for (qsizetype i = deja; i < brutes.size(); ++i)
        nouvelles.append(ligne_de(brutes[i]));
    const QList<QByteArray> montrees = brutes.mid(deja);
    ajoute(std::move(nouvelles), plus_large, true, &montrees);
    depot_montre_ = std::move(brutes);
    return true;
}

bool memo_erreurs::ajoute_non_enregistrees(double& plus_large)
{
    // The records this instance could not write to the deposit (a full disk, no settings
    // folder) are shown all the same, each followed by why it is not in the history.
    const serveur::erreurs_non_enregistrees perdues = serveur::serveur_prend_erreurs_non_enregistrees();
    if (perdues.enregistrements.isEmpty())
        return false;
    const QString avis = QStringLiteral("(This error could not be recorded in the history: ")
        + plateforme::fichiers::cause_ecriture(perdues.cause) + QStringLiteral(".)");
    QList<ligne_erreur> lignes;
    for (const QString& r : perdues.enregistrements) {
        for (const QString& l : r.split(u'\n')) {
            const QString t = l.endsWith(u'\r') ? l.chopped(1) : l;
            lignes.append(t.startsWith(u'@') ? ligne_erreur{t.mid(1), true, 0} : ligne_erreur{t, false, 0});
        }
        lignes.append({avis, false, 0});
    }
    ajoute(std::move(lignes), plus_large, false, nullptr);
    return true;
}

bool memo_erreurs::supprime_erreurs()
{
    bool fait = true;
    const QString memo = serveur::serveur_fi_fichier_erreurs_memo(preferences::sens_parametres::importe);
    if (!memo.isEmpty()) {
        serveur::mutex_multi_try m(serveur::serveur_nom_mutex_depot_erreur);
        if (m.TryEnterProgressif(50)) {
            tenue t{m};
            if (plateforme::fichiers::genre_entree(memo) != plateforme::fichiers::genre::absent)
                fait = plateforme::fichiers::supprime(memo) == 0;
        } else {
            fait = plateforme::fichiers::genre_entree(memo) == plateforme::fichiers::genre::absent;
        }
    }
    if (observateur_)
        observateur_->avant_vidage();
    lignes_.clear();
    largeur_colonne_ = 0;
    nb_erreurs_ = 0;
    ligne_a_montrer_ = -1;
    if (observateur_)
        observateur_->apres_vidage();
    return fait;
}

bool definit_nb_erreurs_gardees(int64_t n)
{
    serveur::serveur_nb_erreurs_gardees = std::clamp<int64_t>(n, 0, 99);
    return serveur::serveur_import_export_preferences_serveur(preferences::sens_parametres::exporte);
}

} // namespace ui_serveur

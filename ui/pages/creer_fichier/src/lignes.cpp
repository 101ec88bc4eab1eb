#include "lignes.h"

#include <algorithm>

namespace creer_fichier {

namespace {

constexpr int64_t taille_lot = 1024;
// Below this many rows the helpers would cost more than they save.
constexpr int64_t seuil_parallele = 4 * taille_lot;
constexpr int fils_maxi = 4;

} // namespace

void transcrit_ligne(const parametres_creation& p, classe_objet_transcripteur& t, int64_t k, ligne_transcrite& l)
{
    l.code.resize(0);
    l.code += p.chaine_gauche_initiale;
    ajoute_nombre_complete(l.code, p.valeur_variable_initiale + uint64_t(k) * p.increment, p.nb_chiffres_mini);
    l.code += p.chaine_droite_initiale;
    l.ok = t.transcrit(l.code);
    // Traded, not copied: the transcriber gets the row's former buffers back to fill next time.
    l.resultat.swap(t.retour_chaine_resultat);
    if (p.colonnes.index_colonne_checksum >= 0)
        l.checksum.swap(t.retour_chaine_checksum);
    if (p.colonnes.index_colonne_reel >= 0)
        l.reelle.swap(t.retour_chaine_reelle);
    if (p.colonnes.index_colonne_legende >= 0)
        l.legende.swap(t.retour_chaine_legende);
}

source_lignes::source_lignes(const parametres_creation& p, int fils)
    : p_(p)
    , transcripteur_(p.objet_transcripteur)
{
    if (fils <= 0) {
        const int coeurs = int(std::thread::hardware_concurrency());
        fils = p.nb_lignes_a_creer >= seuil_parallele ? std::clamp(coeurs - 1, 1, fils_maxi) : 1;
    }
    if (fils <= 1 || p.nb_lignes_a_creer <= 0)
        return;
    taille_lot_ = std::min<int64_t>(taille_lot, std::max<int64_t>(1, p.nb_lignes_a_creer / (4 * fils)));
    nb_lots_ = (p.nb_lignes_a_creer + taille_lot_ - 1) / taille_lot_;
    // Two batches ahead per helper at most: memory stays flat whatever the run's length.
    anneau_.resize(std::size_t(2 * fils + 1));
    for (lot& l : anneau_)
        l.lignes.resize(std::size_t(taille_lot_));
    fils_.reserve(std::size_t(fils));
    for (int i = 0; i < fils; ++i)
        fils_.emplace_back([this] { aide(); });
}

source_lignes::~source_lignes()
{
    {
        std::lock_guard v(verrou_);
        fin_ = true;
    }
    libre_.notify_all();
    for (std::thread& f : fils_)
        f.join();
}

void source_lignes::aide()
{
    classe_objet_transcripteur t = p_.objet_transcripteur;
    const int64_t fenetre = int64_t(anneau_.size());
    for (;;) {
        int64_t n;
        {
            std::unique_lock v(verrou_);
            libre_.wait(v, [&] { return fin_ || prochain_ >= nb_lots_ || prochain_ < consommes_ + fenetre; });
            if (fin_ || prochain_ >= nb_lots_)
                return;
            n = prochain_++;
        }
        // The slot is the writer's no more: its batch n - fenetre has been consumed.
        lot& l = anneau_[std::size_t(n % fenetre)];
        const int64_t debut = n * taille_lot_;
        const int64_t fin = std::min(debut + taille_lot_, p_.nb_lignes_a_creer);
        for (int64_t k = debut; k < fin; ++k)
            transcrit_ligne(p_, t, k, l.lignes[std::size_t(k - debut)]);
        {
            std::lock_guard v(verrou_);
            l.numero = n;
            l.pret = true;
        }
        pret_.notify_all();
    }
}

ligne_transcrite& source_lignes::ligne(int64_t k)
{
    if (fils_.empty()) {
        transcrit_ligne(p_, transcripteur_, k, seule_);
        return seule_;
    }
    const int64_t fenetre = int64_t(anneau_.size());
    const int64_t n = k / taille_lot_;
    if (n != lot_courant_) {
        {
            std::unique_lock v(verrou_);
            if (lot_courant_ >= 0)
                anneau_[std::size_t(lot_courant_ % fenetre)].pret = false;
            consommes_ = n;
            lot_courant_ = n;
            libre_.notify_all();
            lot& l = anneau_[std::size_t(n % fenetre)];
            pret_.wait(v, [&] { return l.pret && l.numero == n; });
        }
    }
    return anneau_[std::size_t(n % fenetre)].lignes[std::size_t(k - n * taille_lot_)];
}

} // namespace creer_fichier

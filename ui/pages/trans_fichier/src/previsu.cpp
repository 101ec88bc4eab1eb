#include "quorvane/ui/pages/trans_fichier/previsu.h"

#include "quorvane/files/lecteur.h"
#include "quorvane/ui/pages/trans_fichier/execution.h"

namespace trans_fichier {

resultat_previsu lit_previsu(const parametres_previsu& p, const liaisons_previsu& l)
{
    resultat_previsu r;
    r.codage = p.codage;
    ArrayInputStream lecteur(p.fichier, p.codage, p.delimiteur, 0, l.jauge);
    if (lecteur.erreur) {
        r.fin = enum_fin_previsu::erreur_lecture;
        return r;
    }
    r.codage = lecteur.encodage_en_vigueur();
    const auto arret = [&] { return l.arret && l.arret->load(std::memory_order_relaxed); };
    QList<QStringList> lot;
    lot.reserve(taille_lot_previsu);
    const auto livre = [&] {
        if (lot.isEmpty())
            return;
        if (l.livre)
            l.livre(std::move(lot));
        lot = QList<QStringList>();
        lot.reserve(taille_lot_previsu);
    };
    int64_t pourcentage = -1;
    while (!arret() && !lecteur.EOF_ && !lecteur.erreur) {
        QStringList champs = lecteur.ReadArray_ListBox();
        if (lecteur.erreur)
            break;
        if (fin_apres_fin_ligne(lecteur, champs))
            break;
        lot.append(std::move(champs));
        ++r.lus;
        if (lot.size() >= taille_lot_previsu)
            livre();
        const int64_t pc = lecteur.Percent();
        if (pc != pourcentage) {
            pourcentage = pc;
            if (l.progression)
                l.progression(pc);
        }
    }
    livre();
    r.nb_colonnes = lecteur.Nb_colonnes_maxi;
    if (lecteur.erreur) {
        r.fin = enum_fin_previsu::erreur_lecture;
        return r;
    }
    lecteur.Close();
    if (arret()) {
        r.quantite_restreinte = true;
        r.fin = l.annuler && l.annuler->load() ? enum_fin_previsu::annulee : enum_fin_previsu::ecourtee;
    }
    return r;
}

} // namespace trans_fichier

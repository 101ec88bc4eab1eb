#include "quorvane/fonts/catalogue_polices.h"
#include "quorvane/fonts/polices.h"

#include <QSet>
#include <array>

namespace polices_fonctions {
namespace {

constexpr std::array<int64_t, 7> legende = {24, 30, 36, 48, 60, 72, 84};
constexpr std::array<int64_t, 7> sans_legende = {12, 18, 24, 36, 48, 60, 72};
constexpr std::array<int64_t, 6> gs1_128 = {56, 57, 58, 59, 60, 90};
constexpr std::array<int64_t, 7> itf = {75, 84, 96, 108, 120, 132, 144};
constexpr std::array<int64_t, 6> ean_legende = {30, 36, 48, 60, 72, 84};
constexpr std::array<int64_t, 6> ean_sans_legende = {18, 24, 36, 48, 60, 72};

// Rows in walk order: groups 3, 1, 5, 2, 0, 6, 4.
const std::array<ligne_catalogue, 21> lignes = {{
    {3, "C128Q", "A", legende},
    {3, "C128Q", "B", legende},
    {3, "C128Q", "C", legende},
    {3, "C128Q", "N", sans_legende},
    {3, "Ean128Q", "N", gs1_128},
    {1, "C39Q", "L", legende},
    {1, "C39Q", "N", sans_legende},
    {5, "CodQ", "L", legende},
    {5, "CodQ", "N", sans_legende},
    {2, "E25Q", "L", legende},
    {2, "E25Q", "N", sans_legende},
    {2, "ItfQ", "N", itf},
    {2, "S25Q", "L", legende},
    {2, "S25Q", "N", sans_legende},
    {0, "EanQ", "G", ean_legende},
    {0, "EanQ", "L", ean_legende},
    {0, "EanQ", "N", ean_sans_legende},
    {0, "EanQ", "R", ean_legende},
    {6, "MsiQ", "L", legende},
    {6, "MsiQ", "N", sans_legende},
    {4, "UpcQ", "L", ean_legende},
}};

struct index_noms {
    QStringList noms;
    QSet<QString> ensemble;
};

const index_noms& index()
{
    static const index_noms i = [] {
        index_noms r;
        for (const auto& l : lignes)
            for (int64_t t : l.tailles) {
                const QString n = nom_police(QLatin1String(l.famille), t, QLatin1String(l.lettre));
                r.noms.append(n);
                r.ensemble.insert(n);
            }
        return r;
    }();
    return i;
}

bool est_listable(int64_t droits, enum_polices_statut s)
{
    if (droits == droits_tous || droits == droits_ordinateur)
        return s >= statut_ordinateur && s <= statut_utilisateur_quorvane;
    if (droits == droits_utilisateur)
        return s == statut_utilisateur || s == statut_utilisateur_quorvane;
    return false;
}

} // namespace

std::span<const ligne_catalogue> catalogue() { return lignes; }

QString nom_police(const QString& famille, int64_t taille, const QString& lettre)
{
    return famille + QString::number(taille) + lettre;
}

const QStringList& noms_catalogue() { return index().noms; }

bool est_nom_catalogue(const QString& nom) { return index().ensemble.contains(nom); }

void ajoute_polices_aux_tableaux(QStringList& noms, QList<enum_polices_statut>& statuts,
                                 int64_t& nb_ordi, int64_t& nb_util, int64_t& nb_ordi_QV,
                                 int64_t& nb_util_QV, int64_t groupe,
                                 enum_polices_lesquelles lesquelles)
{
    for (int64_t g : {3, 1, 5, 2, 0, 6, 4}) {
        if (groupe != -1 && groupe != g)
            continue;
        for (const auto& l : lignes)
            if (l.groupe == g)
                ajoute_groupe_polices_aux_tableaux(noms, statuts, nb_ordi, nb_util, nb_ordi_QV,
                                                   nb_util_QV, QLatin1String(l.famille), l.tailles,
                                                   QLatin1String(l.lettre), lesquelles);
    }
}

void ajoute_groupe_polices_aux_tableaux(QStringList& noms, QList<enum_polices_statut>& statuts,
                                        int64_t& nb_ordi, int64_t& nb_util, int64_t& nb_ordi_QV,
                                        int64_t& nb_util_QV, const QString& prefixe,
                                        std::span<const int64_t> tailles, const QString& lettre,
                                        enum_polices_lesquelles lesquelles)
{
    const int64_t droits = module().droits_polices;
    if (droits != droits_tous && droits != droits_ordinateur && droits != droits_utilisateur)
        return;
    if (lesquelles != 0 && lesquelles != 2 && lesquelles != 3)
        return;
    // With user rights and selection 2 the computer places are counted, not listed.
    const bool compte_ordinateur = droits == droits_utilisateur && lesquelles == 2;
    for (int64_t taille : tailles) {
        const QString nom = nom_police(prefixe, taille, lettre);
        const enum_polices_statut s = retourne_statut_police(nom);
        const bool listable = est_listable(droits, s);
        const bool comptable =
            listable || (compte_ordinateur && (s == statut_ordinateur || s == statut_ordinateur_quorvane));
        if (!comptable)
            continue;
        if (listable) {
            noms.append(nom);
            statuts.append(s);
        }
        switch (s) {
        case statut_ordinateur: ++nb_ordi; break;
        case statut_utilisateur: ++nb_util; break;
        case statut_ordinateur_quorvane: ++nb_ordi_QV; break;
        case statut_utilisateur_quorvane: ++nb_util_QV; break;
        default: break;
        }
    }
}

} // namespace polices_fonctions

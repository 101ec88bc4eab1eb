#pragma once
// The catalogue of the 141 barcode fonts and the walk that lists the installed ones.
#include "quorvane/fonts/types.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <span>

namespace polices_fonctions {

// One catalogue row: a family with one caption letter and its nominal sizes.
struct ligne_catalogue {
    int64_t groupe;   // 0 EAN, 1 Code 39, 2 2 of 5, 3 Code 128, 4 UPC, 5 Codabar, 6 MSI
    const char* famille;
    const char* lettre;
    std::span<const int64_t> tailles;
};

// The 21 rows, in the order of the walk of all groups.
std::span<const ligne_catalogue> catalogue();
// Family name + size in decimal + caption letter.
QString nom_police(const QString& famille, int64_t taille, const QString& lettre);
// The 141 names in the order of the walk of all groups.
const QStringList& noms_catalogue();
// True only for one of the 141 names, spelled exactly.
bool est_nom_catalogue(const QString& nom);

// Appends the installed catalogue fonts of `groupe` (-1 all) that the running account may
// manage to `noms`/`statuts` and counts them by place.
void ajoute_polices_aux_tableaux(QStringList& noms, QList<enum_polices_statut>& statuts,
                                 int64_t& nb_ordi, int64_t& nb_util, int64_t& nb_ordi_QV,
                                 int64_t& nb_util_QV, int64_t groupe,
                                 enum_polices_lesquelles lesquelles);
// One row of the walk.
void ajoute_groupe_polices_aux_tableaux(QStringList& noms, QList<enum_polices_statut>& statuts,
                                        int64_t& nb_ordi, int64_t& nb_util, int64_t& nb_ordi_QV,
                                        int64_t& nb_util_QV, const QString& prefixe,
                                        std::span<const int64_t> tailles, const QString& lettre,
                                        enum_polices_lesquelles lesquelles);

} // namespace polices_fonctions

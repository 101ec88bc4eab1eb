#pragma once
// The font module: font folders and rights, active families and status, installation,
// uninstallation and saving of the barcode fonts.
#include "quorvane/fonts/catalogue_polices.h"
#include "quorvane/fonts/services.h"
#include "quorvane/fonts/types.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QObject;
class QTimer;

namespace polices_fonctions {

// The module's properties (main thread only).
struct etat_module {
    QStringList t_noms_polices_actives;
    int64_t droits_polices = 0;
    enum_polices_depuis timer_polices_mac_depuis = 0;
    QTimer* timer_polices_mac = nullptr;   // the pending re-check, or nullptr
    int64_t timer_polices_mac_nb_declenchements = 0;
    int64_t ipst_nb_erreurs = 0;
    QString ipst_nom_police;
    int64_t ipst_nb_succes = 0;
    QStringList ipst_t_noms_a_verifier;
    QList<enum_polices_statut> ipst_t_lieux_a_verifier;   // the place of each name above
    // Why a font of the last installation could not be written (errno), by name.
    QHash<QString, int> ipst_causes_ecriture;
    // Period of the re-check timer (ms) and its number of re-arms.
    int periode_reverification_ms = 500;
    int64_t nb_rearmements_max = 10;
};
etat_module& module();
// Every property back to its start value (a pending re-check is dropped).
void reinitialise_module();

// Font folders (empty: the folder cannot be had).
QString fi_dossier_polices_ordinateur();
QString fi_dossier_polices_utilisateur();
QString fi_dossier_polices_ordinateur_Quorvane();
QString fi_dossier_polices_utilisateur_Quorvane();
QString fi_dossier_polices_installation(enum_polices_statut statut, bool ecriture, bool afficher);
// Decides droits_polices once per run.
void droits_version_polices_affecte();

// Active font families and status.
void maj_t_polices_actives();
bool maj_t_polices_actives_valide_police(uint32_t code);
enum_polices_statut retourne_statut_police(const QString& nom);

// Installation.
void installe_police(const QString& nom, enum_polices_statut statut, enum_polices_depuis depuis);
void installe_polices(const QStringList& noms, enum_polices_statut statut,
                      enum_polices_depuis depuis);
void installe_polices_selon_tableaux(const QStringList& noms,
                                     const QList<enum_polices_statut>& statuts, int64_t nb3,
                                     int64_t nb4, int64_t nb5, int64_t nb6,
                                     enum_polices_depuis depuis);
void installe_polices_selon_tableaux_timer_mac(QTimer* timer);
void installe_polices_selon_tableaux_termine(enum_polices_depuis depuis);
void installe_polices_selon_tableaux_message();
// The text of the result message for the counts given.
QString texte_message_installation(int64_t succes, int64_t erreurs, const QString& nom);
// Why the fonts `noms`, installed into the places `lieux` (one per name), are not active: one
// paragraph per folder and cause, paragraphs separated by an empty line; the wording of a single
// font when a paragraph is about one font only.
QString raison_echec_installation(const QStringList& noms, const QList<enum_polices_statut>& lieux);

// Uninstallation.
void desinstalle_polices_selon_tableaux(QStringList& noms,
                                        const QList<enum_polices_statut>& statuts,
                                        int64_t nb_ordi, int64_t nb_util,
                                        enum_polices_depuis depuis);
void desinstalle_police(const QString& nom, enum_polices_depuis depuis);

// Saving font files into a folder the operator chooses.
void enregistre_polices(const QStringList& noms, QObject* fenetre);
// The report of a saving, from its counts.
QString texte_rapport_enregistrement(const QStringList& noms, int64_t enregistrees,
                                     int64_t deja_la);

} // namespace polices_fonctions

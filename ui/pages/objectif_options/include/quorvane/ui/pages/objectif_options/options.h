#pragma once
// The transcription options of the options page, widget-free: the rows of its pop-ups, which
// controls each coding shows, what reaches the transcriber and the parameter builder, the goal
// sentence and the availability of the transcription details.
#include "quorvane/server/parametre.h"
#include "quorvane/transcription/codages.h"
#include "quorvane/transcription/transcription.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace objectif_options {

// One pop-up row: its text and its tag.
struct ligne_popup {
    QString texte;
    QString etiquette;
};
// A start/stop row: its text and the start and stop characters it stands for (its data).
struct ligne_start_stop {
    QString texte;
    serveur::start_stop valeur;
};
std::vector<ligne_start_stop> lignes_start_stop(); // "with caption", "without caption"
QStringList lignes_start_stop_codabar();          // "AA" .. "DD", each pair its own data
std::vector<ligne_popup> lignes_isbn();           // tags "978", "979", ""
std::vector<ligne_popup> lignes_pzn();            // tags "7", "8"
std::vector<ligne_popup> lignes_fins_ligne();     // tags "", "\0", LF, CR, CR LF

// The values of the seven option controls: each pop-up as its selected row's data (its tag),
// the first rows' by default.
struct etat_options {
    bool cb_reserves = true;
    bool cb_controle = false;
    serveur::start_stop popup_start_stop = serveur::start_stop::avec_legende;
    QString popup_start_stop_codabar = QStringLiteral("AA");
    QString popup_isbn = QStringLiteral("978");   // the ISBN header added; empty: typed with the data
    QString popup_pzn = QStringLiteral("7");      // the PZN type
    QString popup_fins_ligne;                     // empty (prohibited), "\0" (to remove) or the line end
    bool operator==(const etat_options&) const = default;
};

// Which option controls a coding shows.
struct visibilite {
    bool cb_reserves = false;
    bool cb_controle = false;
    bool start_stop = false;         // label_start_stop, popup_start_stop
    bool start_stop_codabar = false; // popup_start_stop_codabar
    bool isbn = false;               // label_isbn, popup_isbn
    bool fins_ligne = false;         // label_fins_ligne, popup_fins_ligne, lien_comprendre_fins_ligne
    bool pzn = false;                // label_pzn, popup_pzn
    bool sans_detail = false;        // label_sans_detail: the coding has no option
    bool operator==(const visibilite&) const = default;
};
visibilite visibilite_pour(int64_t codage);

// True when the coding offers an optional check character (its box is shown).
bool controle_optionnel(int64_t codage);

// The options page's values (the defaults while the page is not made).
etat_options etat_courant();

// What the transcriber receives. The check character reaches it only for the codings whose box
// is shown: a ticked box hidden by a change of coding changes nothing. Its special option is the
// one the parameter builder writes.
transcription_partage::saisies_operateur saisies_pour(int64_t codage, const etat_options& e);
// What the transcription-parameter builder receives, with the same rule for the check character.
serveur::options_transcription options_serveur_pour(int64_t codage, const etat_options& e);

// The goal sentence in its three forms; lines joined by `eol`.
struct mentions_objectif {
    QString saisi;    // typed data: shown on the options, create-one and column pages
    QString ascii;    // data read from a file
    QString syntaxe;  // data written by the program
};
mentions_objectif construit_mentions(int64_t codage, const QString& nom_codage,
                                     const etat_options& e, const QString& eol);

// Which transcription details the coding and options can produce (the registry's answer).
using drapeaux_details = transcription_bibliotheque::details_offerts;
// The availability flags of the transcription details, written by the options page.
drapeaux_details drapeaux_courants();
using transcription_bibliotheque::details_pour;

// Tops of the rows of the details window (label top; the field sits 23 below), -1 when hidden.
struct rangees_details {
    int checksum = -1;
    int reel = -1;
    int legende = -1;
    bool notice = false;  // "Current coding and options" notice shown
};
rangees_details rangees_pour(const drapeaux_details& d);

// The 13-line note of "Understand the choice of line ends".
QString note_fins_ligne();

} // namespace objectif_options

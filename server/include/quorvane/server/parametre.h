#pragma once
// The transcription parameter: "P", the coding as two digits "01".."23", "1"/"0" for quiet
// zones, one check-character digit, then the coding's special option. The same text travels in
// instructions files, on the command line and on the client-programming page.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>

namespace serveur {

struct parametre_transcription {
    int64_t numero_codage = 1;   // 1..23
    bool reserves = false;       // quiet zones
    int64_t nb_car_controle = 0; // 0..9, any value but 0 asks for one check character
    QString chaine_speciale;     // from the sixth character on, possibly empty
    bool operator==(const parametre_transcription&) const = default;
};

// Reads a parameter; nothing when it breaks a rule (fewer than five characters, first not "P",
// coding not two digits 01..23, fourth not "0"/"1", fifth not a digit).
std::optional<parametre_transcription> lit_parametre_transcription(QStringView texte);

// The start and stop characters of Code 39 and Codabar: with their caption, or without ("#" for
// Code 39, the letters in lower case for Codabar).
enum class start_stop { avec_legende, sans_legende };

// The options page's controls that the builder reads.
struct options_transcription {
    bool cb_reserves = true;              // "Add quiet zones"
    bool cb_controle = false;             // "Add check char"
    start_stop popup_start_stop = start_stop::avec_legende; // "with caption", "without caption"
    QString popup_start_stop_codabar = QStringLiteral("AA"); // text of the selected pair
    QString popup_pzn = QStringLiteral("7");                 // tag of the selected row
    QString popup_isbn = QStringLiteral("978");              // tag of the selected row
};

// Builds the parameter of a coding with these options.
QString serveur_parametre_transcription(int64_t numero_codage, const options_transcription& o);
// The special option of a coding with these options, as the parameter ends with it and the
// transcriber takes it: the ISBN header, the start/stop characters of Code 39 and Codabar, the
// PZN form; empty for the other codings.
QString chaine_speciale_pour(int64_t numero_codage, const options_transcription& o);

// Builds the parameter of the current coding (transcription_partage::numero_codage_appli) with
// the options that the installed source gives (main thread; the options page installs it).
QString serveur_parametre_transcription();
void definit_source_options(std::function<options_transcription()> source);

} // namespace serveur

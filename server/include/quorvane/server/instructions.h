#pragma once
// Reading an instructions file and composing its result file, without touching any folder.
#include "quorvane/platform/codec.h"
#include "quorvane/transcription/moteur_lot.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>

namespace serveur {

enum class genre_fichier { instructions, interne, etat, zeros, non_reconnu };
// The byte-order mark that opens an instructions file, and so its result file (code_bom).
enum code_marque : int { code_bom_aucun = 0, code_bom_utf16le = 2, code_bom_utf8 = 3, code_bom_utf16be = -2 };
enum class issue_lecture { lu, pas_de_fin_de_ligne, numero_incorrect, tronque };

struct analyse_instructions {
    genre_fichier genre = genre_fichier::non_reconnu;
    // Instructions file.
    plateforme::encodage encodage = plateforme::encodage::utf8;
    code_marque code_bom = code_bom_aucun;
    int longueur_entete = 0;
    QString separateur;        // "\n", "\r", "\r\n", U+2028 or U+2029
    issue_lecture issue = issue_lecture::lu;
    int64_t numero = 0;        // client-process number
    QString parametre;         // line 1
    qsizetype debut_donnees = -1; // byte offset of line 2, where the data begin, when the file has one
    // Internal instruction file.
    uint32_t commande = 0;     // four letters read big-endian
    QString argument;          // UTF-8 text from offset 12
};

// The kind of a file, from its first bytes alone.
genre_fichier genre_du_fichier(QByteArrayView octets);

// Recognises the file: for an instructions file its header, separator, process number and
// parameter, and where its data begin (debut_donnees, read by the batch engine); for an internal
// instruction file its command and argument.
analyse_instructions analyse_entete_instructions(QByteArrayView octets);

// The client-process number at the start of a line: leading digits (after blanks and a sign),
// 0 when the line begins with no number or the number is negative, -1 when it overflows.
int64_t lit_numero_processus(QStringView ligne);

// The byte-order mark of code_bom, which opens the result file.
QByteArray marque_de_code(code_marque code_bom);

// The batch engine's settings for a transcription parameter (invalid: every non-empty datum
// gives the parameter error).
transcription_bibliotheque::reglages_lot reglages_du_parametre(const QString& parametre, bool macroman);

// Writes the result file of an instructions file at `chemin`, complete or not at all: the mark,
// then one result line per datum that `lire` gives (from debut_donnees on), joined by the file's
// separator in its encoding: "" for an empty datum, the parameter error when the parameter is
// invalid, else the transcription (or its one-line error); without holding the data or the
// results whole. Once `arret` is set the transcription stops and nothing is written. With
// synchronise the file and its folder reach the disk before it is given its name.
bool ecrit_resultat_en_flux(const QString& chemin, const analyse_instructions& a,
                            const transcription_bibliotheque::lecteur_lot& lire,
                            const std::atomic<bool>* arret = nullptr, bool synchronise = false);

// The largest client-process number, the same for instructions files and the command line.
inline constexpr int64_t numero_processus_maximum = 999999999;

// The bytes of an instructions file, as every writer must produce them: the mark of the
// encoding when it has one, "§Quorvane", then the process number, the parameter and the data,
// each line ended by the separator except the last datum. Characters the encoding cannot hold
// become '?' (check plateforme::encodable first).
QByteArray compose_instructions(plateforme::codage_texte codage, const QString& separateur,
                                const QString& numero, const QString& parametre,
                                const QStringList& donnees);

// Commands of internal instruction files.
inline constexpr uint32_t commande_mont = 0x4D6F6E74; // "Mont"
inline constexpr uint32_t commande_erre = 0x45727265; // "Erre"
inline constexpr uint32_t commande_etat = 0x45746174; // "Etat"
inline constexpr uint32_t commande_quit = 0x51756974; // "Quit"

} // namespace serveur

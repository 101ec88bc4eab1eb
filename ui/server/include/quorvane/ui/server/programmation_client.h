#pragma once
// What the client-programming page produces, without widgets: the encoding and end-of-line
// choice, the entries check, the example instructions file, the transcription parameter, the
// example command lines (quoted for a POSIX shell), the path texts, the menus and the test run.
// The instructions file bytes come from the server's writer (serveur::compose_instructions) and
// the parameter from serveur::serveur_parametre_transcription, so the page and the server never
// disagree.
//
// The page calls, on the main thread:
//   popup_encodage / popup_fin_ligne: rangees_encodage(), rangees_fin_ligne(), with the rows' code
//     and tag: fin_ligne_permise(), fin_ligne_apres_choix_encodage();
//   before every example: verifie_saisies() (then shows its message or asks its question, and
//     writes back its text when texte_modifie);
//   "Obtain an example of instructions file": fichier_instructions_exemple(), then
//     rapport_fichier_instructions() (or texte_erreur_ecriture / texte_non_encodable);
//   the command lines: ligne_commande_exemple() / ligne_chemin_exemple() and their messages;
//   the paths: texte_chemin() with titre_chemin_*() and the notes;
//   "Test an instructions file": executer_fichier_instructions().
#include "quorvane/core/bibliotheque.h"
#include "quorvane/platform/codec.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace ui_serveur {

// ---- Encoding and end of line ----------------------------------------------------------------

struct rangee_encodage {
    QString libelle; // the row's text
    QString code;    // the shared encoding code: "MR", "WL1", "U8", "U8B", "U16", "U16B", "U61", "U61B"
};
struct rangee_fin_ligne {
    QString libelle;
    QString etiquette; // "10", "13", "1310", "2028", "2029"
};
// The eight rows of the encoding pop-up and the five of the end-of-line pop-up, in order. A row's
// item data is its code or tag; the page passes those, never the caption.
const QList<rangee_encodage>& rangees_encodage();
const QList<rangee_fin_ligne>& rangees_fin_ligne();

// The end of line of a tag: LF, CR, CR LF, U+2028, U+2029; "" for another tag.
QString fin_de_ligne(const QString& etiquette);

// Whether the encoding of a code takes the end of line of a tag: Mac Roman LF and CR, Windows
// Latin 1 CR LF, the Unicode encodings all five; never an unknown tag.
bool fin_ligne_permise(const QString& code_encodage, const QString& etiquette_fin_ligne);
// The end-of-line tag once an encoding is chosen with `etiquette_fin_ligne` in force.
QString fin_ligne_apres_choix_encodage(const QString& code_encodage, const QString& etiquette_fin_ligne);

// ---- Entries check -----------------------------------------------------------------------------

inline constexpr const char* texte_invite_donnees = "Type here the data to code!";

struct verification_saisies {
    enum class verdict {
        accepte,             // go on
        donnees_manquantes,  // show `message`, put `texte` (the prompt) into the area, focus it
        question_multiligne, // ask `message` (OK / Cancel, key "serveur_quoique"); OK goes on
        section_seule,       // show `message`: a datum "§" alone cannot travel on a command line
    };
    verdict issue = verdict::accepte;
    bool texte_modifie = false; // the data area takes `texte`
    QString texte;
    QString message;
};

// The example command lines, by their first word: "-c" results in the clipboard, "-s" on the
// standard output, "-f" instructions on the line and results in a file, "-p" the path of an
// instructions file. The example instructions file is checked as its "-f" line.
enum class ligne_exemple { presse_papiers, sortie_standard, fichier, chemin };
// The first word of a line: "-c", "-s", "-f" or "-p".
QString option_ligne(ligne_exemple ligne);

// pour_ligne_commande: the example is a command line (a datum made of "§" alone would reach the
// server as an empty datum).
verification_saisies verifie_saisies(ligne_exemple ligne, const QString& texte_donnees,
                                     int64_t numero_codage, bool pour_ligne_commande);

// ---- Example instructions file and transcription parameter ------------------------------------

// The process number as the server reads it: leading zeros dropped ("007" gives "7").
QString numero_normalise(const QString& numero);

struct fichier_exemple {
    QByteArray octets;
    bool avec_bom = false;
    // False when a character cannot be written in the chosen encoding: do not write the file.
    bool encodable = true;
};
// The bytes of the example instructions file: the data lines' ends become the chosen end of line.
fichier_exemple fichier_instructions_exemple(const QString& code_encodage, const QString& etiquette_fin_ligne,
                                             const QString& numero, const QString& parametre,
                                             const QString& texte_donnees);
QString rapport_fichier_instructions(bool avec_bom);
// Writes the example file, complete or not at all (temporary name, then rename), readable by
// other accounts but writable by its owner only. False on failure (texte_erreur_ecriture), the
// errno of the failure then in *cause when given; a file already there stays as it was.
bool enregistre_fichier_exemple(const QString& chemin, const QByteArray& octets, int* cause = nullptr);
QString texte_erreur_ecriture(int cause = 0);
QString texte_non_encodable(const QString& libelle_encodage);
QString message_parametre_transcription(const QString& parametre);

// ---- Example command lines ---------------------------------------------------------------------

// One data word: "§" for an empty datum, "§00".."§32" and "§34" for the control characters,
// the space and the double quote; every other character unchanged.
QString mot_donnee(const QString& donnee);
// The data of the area, one per line (CR, LF or CR LF end a line).
QStringList donnees_du_texte(const QString& texte_donnees);
// The words after the executable for the "-c", "-s" or "-f" line, as the program reads them.
QStringList mots_ligne_commande(ligne_exemple ligne, const QString& numero, const QString& code_encodage,
                                const QString& etiquette_fin_ligne, const QString& parametre,
                                const QString& texte_donnees);
// A word protected for a POSIX shell (the core's rule).
using bibliotheque::protege_shell;
// The example line: the words, each protected, separated by single spaces.
QString ligne_commande_exemple(ligne_exemple ligne, const QString& numero, const QString& code_encodage,
                               const QString& etiquette_fin_ligne, const QString& parametre,
                               const QString& texte_donnees);
// "-p " and the file's path as one protected word.
QString ligne_chemin_exemple(const QString& chemin);
QString message_ligne_commande(ligne_exemple ligne, const QString& texte_ligne);
QString message_ligne_chemin(const QString& ligne);
QString question_ligne_chemin();

// ---- Paths ---------------------------------------------------------------------------------------

// What a path text shows: the main server folder, its instructions and results subfolders, the
// result file of the typed process number, the running executable, a designated file or folder.
enum class cible_chemin {
    dossier_principal,
    dossier_instructions,
    dossier_resultats,
    fichier_resultat,
    executable,
    fichier_designe,
    dossier_designe,
};
// The title of a path text.
QString titre_chemin(cible_chemin cible);
// The path text: a path with characters special to a shell is shown protected by single quotes
// and, alternatively, with those characters protected by backslashes.
QString texte_chemin(const QString& titre, const QString& chemin);
// The whole text of a path target, with its note (the result file depends on the number).
QString texte_chemin_complet(cible_chemin cible, const QString& chemin);
// What "Obtain the path of ..." shows for the server folders and the result file: after the
// folders are checked and created, the path text, or the folder problems (probleme true: show
// the text as a warning, nothing goes to the clipboard).
struct texte_a_montrer {
    bool probleme = false;
    QString texte;
};
// Only the server folders and the result file have such a text; any other target is a problem.
texte_a_montrer chemin_dossier_serveur(cible_chemin cible, const QString& numero);
// The path of the running executable.
QString chemin_executable();
// The result file of a typed process number, by the number's value.
QString chemin_fichier_resultat(const QString& numero);
QString texte_copie_faite();
QString texte_probleme_dossiers(const QString& problemes);

// ---- Echo setting ----------------------------------------------------------------------------------

// The check box "Display the command line at launching": the setting and the server settings file
// at once. False when the file could not be written (the setting stays in force for this run).
bool definit_afficher_ligne_commande(bool coche);

// ---- Menus ---------------------------------------------------------------------------------------

// What choosing a row does.
enum class action_menu {
    aucune,               // a row that opens a submenu
    fichier_instructions, // the example instructions file
    ligne_commande,       // the example line `ligne` ("-c", "-s", "-f")
    ligne_chemin,         // the "-p" line of a chosen instructions file
    parametre,            // the transcription parameter
    chemin_serveur,       // a server folder or the result file, `cible`
    chemin_executable,    // the executable's path or its paths files
    chemin_designe,       // the path of a file or folder the operator designates, `cible`
    test,                 // a test run of an instructions file
    documentation,        // the server documentation at `ancre`
};
struct rangee_menu {
    QString texte;
    action_menu action = action_menu::aucune;
    int niveau = 0; // 0 a row of the menu, 1 of its submenu, 2 of the submenu's submenu
    ligne_exemple ligne = ligne_exemple::presse_papiers; // for ligne_commande
    cible_chemin cible = cible_chemin::dossier_principal; // for chemin_serveur and chemin_designe
    QString ancre; // for documentation: the anchor in the server documentation
};
const QList<rangee_menu>& menu_exemples();
const QList<rangee_menu>& menu_autres();
const QList<rangee_menu>& menu_documentation();

// ---- Test run ------------------------------------------------------------------------------------

struct issue_test {
    enum class genre { silence, succes, echec };
    genre issue = genre::silence;
    QString titre;          // of the dialog: "Quorvane Server", or two lines for a failure
    QString texte;          // success text or the engine's failure text
    QString fichier_resultat; // success: the result file
};
// Runs an instructions file as the folder scan would, publishing its result file and leaving it
// in place; success only when the engine answers a process number alone.
issue_test executer_fichier_instructions(const QString& fichier);

} // namespace ui_serveur

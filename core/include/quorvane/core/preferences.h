#pragma once
// The settings store: one dictionary per settings cycle, typed accessors that move values
// between their owners and the dictionary, and the XML preference and state files.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <atomic>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace preferences {

// ---- Cycles ----------------------------------------------------------------------------
// Which file a cycle serves (the preference file, or a state file) and which way the values go
// (from the dictionary to their owners, or back).
enum class cycle_parametres { init, etat };
enum class sens_parametres { importe, exporte };
// The word each is shown as ("init", "etat", "import", "export").
constexpr QStringView mot(cycle_parametres quoi) { return quoi == cycle_parametres::init ? u"init" : u"etat"; }
constexpr QStringView mot(sens_parametres sens) { return sens == sens_parametres::importe ? u"import" : u"export"; }

// ---- Dictionary ------------------------------------------------------------------------
// Key: section + "_" + name. Values are texts; a boolean is stored as "True" or "False".
using dictionnaire = QMap<QString, QString>;

// The dictionary of the cycle under way (main thread only).
dictionnaire& dictionnaire_parametres();
// Puts a new empty dictionary in place.
void nouveau_dictionnaire();

// Keys applied during the import under way (set to 0 when an import cycle starts).
extern std::atomic<int64_t> nb_preferences_fi_etat_exportees;

// A control given to an accessor is missing: the owner catches it and reports it as a
// developer message; the cascade goes on with the next owner.
struct objet_absent : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---- Accessors over plain values -------------------------------------------------------
void parametre_boolean(bool& v, sens_parametres sens, const QString& section, const QString& nom, bool defaut);
void parametre_integer(int64_t& v, sens_parametres sens, const QString& section, const QString& nom);
void parametre_double(double& v, sens_parametres sens, const QString& section, const QString& nom);
void parametre_tableau_integer(QList<int64_t>& v, sens_parametres sens, const QString& section, const QString& nom);
// On import only, before reading the new key: moves the old key's value to the new key.
void parametre_renomme(const QString& ancienne_section, const QString& ancien_nom, const QString& section,
                       const QString& nom);

// ---- The rules the control accessors follow (the widget library applies them) ---------
// Each returns true when the import applied a value to the control.
// Check box: "True" ticks, "False" clears (another text leaves it, counted).
bool parametre_case(const QString& nom_controle, bool& cochee, sens_parametres sens, const QString& section);
// Pop-up menu: the selected row index (-1 none); applied only when 0 <= index < nb_lignes.
bool parametre_index_popup(const QString& nom_controle, int64_t nb_lignes, int64_t& index, sens_parametres sens,
                           const QString& section);
// What an imported text keeps: all of it, or only the digits 0-9.
enum class filtre_texte { aucun, chiffres };
// Text field (zone = false: every line end removed) or text area (zone = true: every line end
// made one CR).
bool parametre_texte(const QString& nom_controle, QString& texte, sens_parametres sens, const QString& section,
                     filtre_texte filtre, bool zone);
// The import conversions of the text controls.
QString filtre_chiffres(const QString& t);
QString sans_fins_ligne(const QString& t);
QString fins_ligne_cr(const QString& t);

// The printer-resolution pop-up, as the accessor sees it: numbers of dots per inch, one per
// row, and a last row "Other..." that ajoute_item_autre appends.
class liste_resolution {
public:
    virtual ~liste_resolution() = default;
    virtual QString nom() const = 0;
    virtual int nombre_lignes() const = 0;
    virtual QString texte_ligne(int i) const = 0;
    virtual int ligne_choisie() const = 0;           // -1 when none
    virtual void choisit(int i) = 0;
    virtual void vide() = 0;
    virtual void ajoute(const QStringList& lignes) = 0;
    virtual void insere(int position, const QString& ligne) = 0;
    virtual void ajoute_item_autre() = 0;
};
// Export: "300;600;1200;1" (every row but the last, then the selected index).
// Import: the saved rows within 72..3600 dpi; "init" puts them in place, "etat" selects or
// inserts the saved selected value. The index designates a saved row: when that row is dropped
// as out of range, or anything else is wrong, nothing changes (the key still counts).
void parametre_popup_resolution(liste_resolution& popup, sens_parametres sens, const QString& section,
                                cycle_parametres quoi);

// ---- XML files -------------------------------------------------------------------------
// File names and limits.
QString nom_fichier_preferences();                  // "Quorvane_6_0.prefs"
QStringList versions_anterieures();                 // "5_11" ... "4_0", in search order
constexpr qint64 taille_max_fichier = 8 * 1024 * 1024;
constexpr qsizetype nb_max_cles = 100000;
constexpr int nb_min_cles_etat = 48;

// The document of the dictionary (declaration, root "quorvane", one element per key); none on
// failure. A value holding characters XML 1.0 cannot carry is written escaped (attribute
// echappe="1", "\uXXXX" and "\\") so that it reads back unchanged; a CR is written &#13;.
std::optional<QByteArray> cree_xml_depuis_dictionnaire_parametres();
// Writes the document to the file through a temporary file and a rename: a failed write leaves
// the previous file in place, and its errno goes to *cause. New files keep the process's umask;
// a replaced file keeps its permissions.
bool exporte_xml(const QString& fichier, int* cause = nullptr);
// -1 wrong root; 0 not XML, a DTD, too many keys, or no child; else the number of keys now in
// the dictionary. The dictionary changes only on success.
int64_t importe_xml_depuis_string(QByteArrayView xml);
// 0 when the file is not a readable regular file of at most taille_max_fichier bytes.
int64_t importe_xml_depuis_fichier(const QString& fichier);

// ---- Folders and the preference file ---------------------------------------------------
// The settings folder as a use needs it: importe (readable), exporte (writable; created when
// missing, for the account alone: 0700 less the umask, and so any folder made above it), detruit
// (writable), version_precedente (the 4.x folder, readable).
enum class mode_preferences { importe, exporte, detruit, version_precedente };
constexpr mode_preferences mode_de(sens_parametres sens)
{
    return sens == sens_parametres::importe ? mode_preferences::importe : mode_preferences::exporte;
}
QString dossier_preferences(mode_preferences mode);
// Why dossier_preferences(mode) gave no folder, as the system tells it (EROFS for a read-only
// file system, EACCES, ENOTDIR...); EACCES when the system names no cause.
int cause_dossier_preferences(mode_preferences mode);
// ".Quorvane" in the documents folder when it exists, else "".
QString fi_preferences_version_anterieure();
// The preference file to read, write or delete ("" for none; messages as the cycle needs).
QString fi_preferences(mode_preferences mode);

// ---- Cycles ----------------------------------------------------------------------------
// What the cycles need of the application and its main window, installed by the interface.
class participants_reglages {
public:
    virtual ~participants_reglages() = default;
    // Section "globale" of the application object (failures pass to the caller).
    virtual void import_export_specifiques(cycle_parametres quoi, sens_parametres sens) = 0;
    // The main window's step, which runs the rest of the cascade.
    virtual void import_export_parametres(cycle_parametres quoi, sens_parametres sens) = 0;
    // The change broadcast after a state file was applied.
    virtual void maj_depuis_etat() = 0;
    // The welcome page's stage for a new version (an earlier version's file was chosen).
    virtual void nouvelle_version() = 0;
    // The parent window of the state-file dialogs.
    virtual QObject* fenetre_principale() { return nullptr; }
};
void installe_participants(participants_reglages* p);   // not owned; nullptr removes

// One run of the cascade.
void import_export_parametres(cycle_parametres quoi, sens_parametres sens);
// Start-up: true when a preference file was applied.
bool importe_preferences();
// Quit: true when the file was written (callers may report a false result).
bool exporte_preferences();
void detruit_preferences();
// State files.
void exporte_fichier_etat();
void choisit_importe_fichier_etat();
bool importe_fichier_etat(const QString& fichier);
// Keys a state export writes (0 until the first restore of the run counts them).
int64_t nb_preferences_fi_etat_exportables();
void oublie_nb_preferences_fi_etat_exportables();

} // namespace preferences

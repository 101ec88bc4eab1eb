#pragma once
// The font library "library_A.bin": an encrypted database, one row per catalogue font.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

struct sqlite3;

namespace polices_fonctions {

// An open connection to the font library; closed when destroyed.
class base_polices {
public:
    explicit base_polices(sqlite3* db) : db_(db) {}
    ~base_polices();
    base_polices(const base_polices&) = delete;
    base_polices& operator=(const base_polices&) = delete;
    sqlite3* db() const { return db_; }

private:
    sqlite3* db_;
};

// File name of the library in the resources folder.
inline constexpr const char* nom_fichier_bibliotheque = "library_A.bin";

// The library key: a setting (QUORVANE_LIBRARY_KEY, else the value given to
// definir_cle_bibliotheque, else the built-in default). Never logged nor saved.
QString cle_bibliotheque();
void definir_cle_bibliotheque(const QString& cle);   // empty: back to the default
// The built-in default (the key the project builds its library with).
QString cle_bibliotheque_defaut();

// Result codes of the opening (0 success).
enum : int64_t {
    ouverture_erreur_fichier = -1,   // resources folder or file item missing
    ouverture_refusee = -2,          // no library file, or the key is refused
    ouverture_suppression = 2,       // creation mode: the old file could not be removed
    ouverture_creation = 3,          // creation mode: the new file could not be made
};
// Result codes of the extraction.
enum : int64_t {
    extraction_ok = 0,
    extraction_erreur_base = 1,
    extraction_fichier_ferme = 2,
    extraction_entree_sortie = 3,
    extraction_nb_champs = 4,
    extraction_pas_de_ligne = 6,     // no row of that name: nothing written
    extraction_nom_refuse = 7,       // not a catalogue name: nothing touched
};

// Opens the library of the resources folder (creer false) or replaces it by a new empty one
// (creer true). nullptr on failure, reported to the operator when `afficher` or `creer`.
// `code`, when given, receives the result code.
std::unique_ptr<base_polices> database_polices_ouvrir(bool creer, bool afficher,
                                                      int64_t* code = nullptr);
// Writes the font `nom` from the library into `fichier` (complete or not at all: a temporary
// file renamed at the end). True on success. `code`, when given, receives the result code, and
// `cause` the errno of a failed write (ENOSPC...), 0 otherwise.
bool database_polices_extraire(const QString& nom, base_polices& db, const QString& fichier,
                               int64_t* code = nullptr, int* cause = nullptr);

// Opens (or, with `creer`, makes) a library file at `chemin` with `cle`; nullptr on failure.
std::unique_ptr<base_polices> ouvre_bibliotheque(const QString& chemin, const QString& cle,
                                                 bool creer);
// Writes a whole library at `chemin` (temporary file, then rename): table t(n, d).
bool ecrit_bibliotheque(const QString& chemin, const QString& cle,
                        const QList<QPair<QString, QByteArray>>& polices, QString* erreur);

} // namespace polices_fonctions

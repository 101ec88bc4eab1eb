#include "quorvane/fonts/bibliotheque_polices.h"
#include "textes_polices.h"
#include "quorvane/fonts/catalogue_polices.h"
#include "quorvane/fonts/services.h"
#include "quorvane/platform/chemins.h"
#include "quorvane/platform/cle_bibliotheque.h"
#include "quorvane/platform/codec.h"
#include "quorvane/platform/fichiers_surs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <sqlcipher/sqlite3.h>

namespace polices_fonctions {
namespace {

QString& cle_reglee()
{
    static QString c;
    return c;
}

// Cipher settings pinned, so that a later engine cannot silently read the file otherwise.
bool regle_cle(sqlite3* db, const QString& cle)
{
    const QByteArray k = cle.toUtf8();
    if (sqlite3_key(db, k.constData(), static_cast<int>(k.size())) != SQLITE_OK)
        return false;
#ifdef QUORVANE_DERIVATION_RAPIDE
    const char* reglages = "PRAGMA cipher_page_size = 1024; PRAGMA kdf_iter = 1;";
#else
    const char* reglages = "PRAGMA cipher_page_size = 1024; PRAGMA kdf_iter = 64000;";
#endif
    return sqlite3_exec(db, reglages, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// SQLCipher tells a wrong key only at the first read.
bool sonde(sqlite3* db)
{
    return sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

void debug(const QString& texte)
{
    if (services().msgdebug)
        services().msgdebug(texte);
}

} // namespace

base_polices::~base_polices()
{
    if (db_)
        sqlite3_close(db_);
}

QString cle_bibliotheque_defaut() { return QStringLiteral("Quorvane barcode glyphs sanctuary"); }

QString cle_bibliotheque()
{
    if (const char* v = std::getenv(plateforme::variable_cle_bibliotheque); v && *v)
        return plateforme::decode(QByteArrayView(v), plateforme::encodage::utf8);
    // The program takes the key out of its environment at start.
    if (QString prise = plateforme::cle_bibliotheque_prise(); !prise.isEmpty())
        return prise;
    return cle_reglee().isEmpty() ? cle_bibliotheque_defaut() : cle_reglee();
}

void definir_cle_bibliotheque(const QString& cle) { cle_reglee() = cle; }

std::unique_ptr<base_polices> ouvre_bibliotheque(const QString& chemin, const QString& cle,
                                                 bool creer)
{
    sqlite3* db = nullptr;
    const QByteArray c = QFile::encodeName(chemin);
    const int drapeaux = creer ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(c.constData(), &db, drapeaux, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    auto base = std::make_unique<base_polices>(db);
    if (!regle_cle(db, cle) || !sonde(db))
        return nullptr;
    return base;
}

std::unique_ptr<base_polices> database_polices_ouvrir(bool creer, bool afficher, int64_t* code)
{
    int64_t r = 0;
    std::unique_ptr<base_polices> base;
    const QString dossier = plateforme::chemins::dossier_ressources();
    const QString chemin = dossier.isEmpty()
        ? QString()
        : QDir(dossier).filePath(QLatin1String(nom_fichier_bibliotheque));
    if (chemin.isEmpty())
        r = ouverture_erreur_fichier;
    else if (!creer && !QFileInfo::exists(chemin))
        r = ouverture_refusee;
    else if (creer && QFileInfo::exists(chemin) && !QFile::remove(chemin))
        r = ouverture_suppression;
    if (r == 0) {
        base = ouvre_bibliotheque(chemin, cle_bibliotheque(), creer);
        if (!base)
            r = creer ? ouverture_creation : ouverture_refusee;
        else if (creer
                 && sqlite3_exec(base->db(), "CREATE TABLE t (n TEXT, d BLOB);", nullptr, nullptr,
                                 nullptr)
                     != SQLITE_OK) {
            base.reset();
            r = ouverture_creation;
        }
    }
    if (code)
        *code = r;
    if (r == 0)
        return base;
    if (creer || afficher) {
        if (r == ouverture_refusee) {
            const choix_bouton_lien choix = services().proposition_bouton_lien
                ? services().proposition_bouton_lien(
                      textes_polices::texte(textes_polices::installation_defaillante),
                      textes_polices::texte(textes_polices::annuler),
                      textes_polices::texte(textes_polices::telecharger), QString())
                : choix_bouton_lien::aucun;
            if (choix == choix_bouton_lien::lien && services().lance_html_racine_site)
                services().lance_html_racine_site(QStringLiteral("telecharger.html#quorvane"));
        } else if (r == ouverture_erreur_fichier) {
            if (services().message)
                services().message(textes_polices::texte(textes_polices::erreur_fichier),
                                   QString(), 0);
        } else {
            debug(QStringLiteral("Erreur n° %1 dans la fonction database_polices_ouvrir").arg(r));
        }
    }
    return nullptr;
}

bool database_polices_extraire(const QString& nom, base_polices& db, const QString& fichier,
                               int64_t* code, int* cause)
{
    int64_t r = extraction_ok;
    int e = 0;
    sqlite3_stmt* requete = nullptr;
    // Only catalogue names ever become font files.
    if (!est_nom_catalogue(nom))
        r = extraction_nom_refuse;
    else if (sqlite3_prepare_v2(db.db(), "SELECT * FROM t WHERE n = ?1", -1, &requete, nullptr)
                 != SQLITE_OK
             || !requete)
        r = extraction_erreur_base;
    if (r == extraction_ok) {
        const QByteArray n = nom.toUtf8();
        sqlite3_bind_text(requete, 1, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
        int colonne_d = -1;
        for (int i = 0; i < sqlite3_column_count(requete); ++i)
            if (qstrcmp(sqlite3_column_name(requete, i), "d") == 0)
                colonne_d = i;
        int etape = SQLITE_MISUSE;
        if (sqlite3_column_count(requete) != 2 || colonne_d < 0)
            r = extraction_nb_champs;
        else if ((etape = sqlite3_step(requete)) == SQLITE_DONE)
            r = extraction_pas_de_ligne;
        else if (etape != SQLITE_ROW)
            r = extraction_erreur_base;
        else {
            const void* octets = sqlite3_column_blob(requete, colonne_d);
            const int taille = sqlite3_column_bytes(requete, colonne_d);
            // Complete or nothing: a temporary file in the same folder, renamed at the end.
            // A link is never written through.
            plateforme::fichiers::ecriture_atomique sortie;
            if (QFileInfo(fichier).isSymLink())
                r = extraction_entree_sortie;
            else if ((e = sortie.ouvre(fichier, 0644)) != 0
                     || (taille > 0 && (e = sortie.ecrit(QByteArrayView(static_cast<const char*>(octets), taille))) != 0))
                r = extraction_entree_sortie;
            else if ((e = sortie.termine(true)) != 0)
                r = extraction_fichier_ferme;
            else if (!QFile::setPermissions(fichier, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ReadGroup
                                                         | QFileDevice::ReadOther))
                r = extraction_entree_sortie;
        }
    }
    sqlite3_finalize(requete);
    if (code)
        *code = r;
    if (cause)
        *cause = e;
    if (r != extraction_ok)
        debug(QStringLiteral("Erreur n°%1 dans la fonction database_polices_extraire").arg(r));
    return r == extraction_ok;
}

bool ecrit_bibliotheque(const QString& chemin, const QString& cle,
                        const QList<QPair<QString, QByteArray>>& polices, QString* erreur)
{
    auto echec = [&](const QString& e) {
        if (erreur)
            *erreur = e;
        return false;
    };
    const QString temporaire = chemin + QStringLiteral(".part");
    QFile::remove(temporaire);
    {
        auto base = ouvre_bibliotheque(temporaire, cle, true);
        if (!base)
            return echec(QStringLiteral("cannot create the library"));
        sqlite3* db = base->db();
        if (sqlite3_exec(db, "BEGIN; CREATE TABLE t (n TEXT, d BLOB);", nullptr, nullptr, nullptr)
            != SQLITE_OK)
            return echec(QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_stmt* insertion = nullptr;
        if (sqlite3_prepare_v2(db, "INSERT INTO t (n, d) VALUES (?1, ?2)", -1, &insertion, nullptr)
            != SQLITE_OK)
            return echec(QString::fromUtf8(sqlite3_errmsg(db)));
        for (const auto& [nom, octets] : polices) {
            const QByteArray n = nom.toUtf8();
            sqlite3_reset(insertion);
            sqlite3_bind_text(insertion, 1, n.constData(), static_cast<int>(n.size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_blob(insertion, 2, octets.constData(), static_cast<int>(octets.size()),
                              SQLITE_TRANSIENT);
            if (sqlite3_step(insertion) != SQLITE_DONE) {
                sqlite3_finalize(insertion);
                return echec(QString::fromUtf8(sqlite3_errmsg(db)));
            }
        }
        sqlite3_finalize(insertion);
        if (sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK)
            return echec(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    if (std::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(chemin).constData())
        != 0)
        return echec(QStringLiteral("cannot rename the library into place"));
    return true;
}

} // namespace polices_fonctions

#include "quorvane/fonts/polices.h"
#include "textes_polices.h"
#include "quorvane/platform/chemins.h"
#include "quorvane/platform/fichiers_surs.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace polices_fonctions {
namespace {

QString& cache_ordinateur()
{
    static QString c;
    return c;
}

bool lisible(const QString& d)
{
    return ::access(QFile::encodeName(d).constData(), R_OK | X_OK) == 0;
}

bool inscriptible(const QString& d)
{
    return ::access(QFile::encodeName(d).constData(), W_OK | X_OK) == 0;
}

// Why the folder cannot be written into (0 when it can): EROFS, EACCES...
int refus_ecriture(const QString& d)
{
    return ::access(QFile::encodeName(d).constData(), W_OK | X_OK) == 0 ? 0 : errno;
}

// The refusal of a folder that cannot be written into, naming it and the cause as the system
// tells it: a read-only file system is no matter of rights.
QString texte_refus_ecriture(const QString& d, int cause)
{
    namespace t = textes_polices;
    const QString natif = QDir::toNativeSeparators(d);
    QString texte;
    if (cause == EROFS)
        texte = t::texte(t::dossier_lecture_seule) + natif + t::texte(t::dossier_lecture_seule_fin);
    else if (cause == EACCES || cause == EPERM)
        texte = t::texte(t::pas_de_droit_ecriture) + natif + t::texte(t::pas_de_droit_ecriture_fin);
    else
        texte = t::texte(t::dossier_non_inscriptible) + natif + t::texte(t::dossier_non_inscriptible_fin)
            + plateforme::fichiers::texte_erreur(cause) + QStringLiteral(").");
    return texte + t::texte(t::operation_annulee_installation);
}

bool est_dossier(const QString& d)
{
    QFileInfo i(d);
    return i.exists() && i.isDir();
}

void affiche(bool afficher, const QString& texte)
{
    if (afficher && services().message)
        services().message(texte, QString(), 0);
}

// The "Quorvane" subfolder of `parent`, made when missing. A new subfolder of the computer
// font folder takes the parent's group access (the folder is shared through its group, as
// the standard font folder is), never write access for every account.
QString sous_dossier(const QString& parent, bool ordinateur)
{
    if (parent.isEmpty())
        return {};
    const QString d = QDir(parent).filePath(QStringLiteral("Quorvane"));
    if (est_dossier(d))
        return d;
    // Never writable by other accounts, whatever the umask.
    if (plateforme::fichiers::cree_dossier(d, 0755) != 0 || !est_dossier(d))
        return {};
    if (ordinateur) {
        struct stat s {};
        if (::stat(QFile::encodeName(parent).constData(), &s) != 0)
            return {};
        const mode_t mode = (s.st_mode & 07775) | 0755;
        if (::chmod(QFile::encodeName(d).constData(), mode & ~S_IWOTH) != 0)
            return {};
    }
    return d;
}

} // namespace

QString fi_dossier_polices_ordinateur()
{
    QString& cache = cache_ordinateur();
    if (cache.isEmpty())
        cache = plateforme::chemins::dossier_polices_ordinateur();
    if (cache.isEmpty())
        return {};
    if (!est_dossier(cache) || !lisible(cache)) {
        cache.clear();
        return {};
    }
    return cache;
}

QString fi_dossier_polices_utilisateur()
{
    const QString d = plateforme::chemins::dossier_polices_utilisateur();
    if (d.isEmpty())
        return {};
    if (!QFileInfo::exists(d) && plateforme::fichiers::cree_dossiers(d, 0755) != 0)
        return {};
    if (!est_dossier(d) || !lisible(d))
        return {};
    return d;
}

QString fi_dossier_polices_ordinateur_Quorvane()
{
    return sous_dossier(fi_dossier_polices_ordinateur(), true);
}

QString fi_dossier_polices_utilisateur_Quorvane()
{
    return sous_dossier(fi_dossier_polices_utilisateur(), false);
}

QString fi_dossier_polices_installation(enum_polices_statut statut, bool ecriture, bool afficher)
{
    const bool cote_utilisateur = statut == statut_utilisateur || statut == statut_utilisateur_quorvane;
    QString d = cote_utilisateur ? fi_dossier_polices_utilisateur() : fi_dossier_polices_ordinateur();
    if (d.isEmpty()) {
        affiche(afficher, cote_utilisateur
                              ? textes_polices::texte(textes_polices::dossier_utilisateur_inaccessible)
                              : textes_polices::texte(textes_polices::dossier_ordinateur_inaccessible));
        return {};
    }
    if (statut == statut_ordinateur_quorvane || statut == statut_utilisateur_quorvane) {
        d = statut == statut_ordinateur_quorvane ? fi_dossier_polices_ordinateur_Quorvane()
                                                 : fi_dossier_polices_utilisateur_Quorvane();
        if (d.isEmpty()) {
            // A subfolder that cannot be made on a read-only file system: no rights would help.
            const QString parent = statut == statut_ordinateur_quorvane ? fi_dossier_polices_ordinateur()
                                                                        : fi_dossier_polices_utilisateur();
            if (ecriture && !parent.isEmpty() && refus_ecriture(parent) == EROFS) {
                affiche(afficher, textes_polices::texte(textes_polices::sous_dossier_lecture_seule)
                                      + QDir::toNativeSeparators(parent)
                                      + textes_polices::texte(textes_polices::sous_dossier_lecture_seule_fin)
                                      + textes_polices::texte(textes_polices::operation_annulee_installation));
                return {};
            }
            affiche(afficher,
                    ecriture
                        ? QStringLiteral(
                              "This operation can not be performed by default of administration "
                              "right.\n\nTo allow Quorvane to install its barcode fonts, launch "
                              "Quorvane in an administration session.\n\nYou can also save barcode "
                              "fonts as files and install them at your convenience and on your own.")
                        : QStringLiteral(
                              "The Quorvane fonts subfolder can not be created by default "
                              "administrative right.\n\nTo create it and allow Quorvane to install "
                              "its barcode fonts, launch Quorvane in an administration session.\n\n"
                              "You can also save barcode fonts as files and install them at your "
                              "convenience and on your own."));
            return {};
        }
    }
    if (ecriture) {
        if (const int cause = refus_ecriture(d); cause != 0) {
            affiche(afficher, texte_refus_ecriture(d, cause));
            return {};
        }
    }
    if (!ecriture && !lisible(d)) {
        affiche(afficher, textes_polices::texte(textes_polices::pas_de_droit_lecture));
        return {};
    }
    return d;
}

void droits_version_polices_affecte()
{
    etat_module& m = module();
    if (m.droits_polices != droits_non_decides)
        return;
    const QString d = fi_dossier_polices_ordinateur();
    // Without a computer font folder the user places are still ours to manage.
    m.droits_polices = !d.isEmpty() && inscriptible(d) ? droits_tous : droits_utilisateur;
}

namespace interne {
void oublie_cache_ordinateur() { cache_ordinateur().clear(); }
} // namespace interne

} // namespace polices_fonctions

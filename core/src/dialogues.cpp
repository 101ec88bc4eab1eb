#include "quorvane/core/dialogues.h"
#include "textes_core.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/messages.h"
#include "quorvane/platform/chemins.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <mutex>

#include <linux/magic.h>
#include <sys/vfs.h>

namespace bibliotheque {
namespace {

// Main thread only, like the dialogs; the lock only keeps a stray worker call defined.
std::mutex verrou;
dialogues_fichiers* dialogues = nullptr;
std::function<void(const QString&)> alerte;
QString courant, lecture, ecriture;

const QString titre = textes_core::texte(textes_core::titre);

QString dossier_de(const QString& fichier) { return QFileInfo(fichier).absolutePath(); }

bool dossier_ecrivable(const QString& d)
{
    const QFileInfo fi(d);
    return !d.isEmpty() && fi.isDir() && fi.isWritable();
}

bool dossier_lisible(const QString& d)
{
    const QFileInfo fi(d);
    return !d.isEmpty() && fi.isDir() && fi.isReadable();
}

// A chooser reads the files of the folder it opens to tell their kinds: in the kernel's own
// file systems (/proc, /sys...) and among device files, such a read may never end.
bool dossier_special(const QString& d)
{
    const QString canonique = QFileInfo(d).canonicalFilePath();
    if (canonique.isEmpty())
        return true;
    if (canonique == QLatin1String("/dev") || canonique.startsWith(QLatin1String("/dev/")))
        return true;
    struct statfs s {};
    if (::statfs(QFile::encodeName(canonique).constData(), &s) != 0)
        return true;
    switch (static_cast<unsigned long>(s.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
    case BINFMTFS_MAGIC:
        return true;
    default:
        return false;
    }
}

QString deux_lignes() { return QStringLiteral("\n\n"); }

QString message_dossier_protege()
{
    return textes_core::texte(textes_core::erreur) + deux_lignes() + textes_core::texte(textes_core::dossier_protege) + deux_lignes()
        + textes_core::texte(textes_core::operation_annulee);
}

dialogues_fichiers* dialogues_installes()
{
    std::lock_guard l(verrou);
    return dialogues;
}

void retient(QString& cible, const QString& d)
{
    std::lock_guard l(verrou);
    cible = d;
}

} // namespace

QStringList type_fichier::liste_extensions() const
{
    QStringList r;
    for (const QString& e : extensions.split(QLatin1Char(';')))
        if (!e.trimmed().isEmpty())
            r << e.trimmed();
    return r;
}

QString type_fichier::filtre() const
{
    QStringList motifs;
    for (const QString& e : liste_extensions())
        motifs << QLatin1Char('*') + (e.startsWith(QLatin1Char('.')) ? e : QLatin1Char('.') + e);
    if (motifs.isEmpty())
        motifs << QStringLiteral("*");
    return nom + QStringLiteral(" (") + motifs.join(QLatin1Char(' ')) + QLatin1Char(')');
}

void installe_dialogues(dialogues_fichiers* d)
{
    std::lock_guard l(verrou);
    dialogues = d;
}

void installe_alerte(std::function<void(const QString&)> f)
{
    std::lock_guard l(verrou);
    alerte = std::move(f);
}

void alerte_message(const QString& message)
{
    std::function<void(const QString&)> f;
    {
        std::lock_guard l(verrou);
        f = alerte;
    }
    if (f)
        f(message);
    else
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}

QString dossier_courant() { std::lock_guard l(verrou); return courant; }
QString dossier_lecture() { std::lock_guard l(verrou); return lecture; }
QString dossier_ecriture() { std::lock_guard l(verrou); return ecriture; }

void oublie_dossiers()
{
    std::lock_guard l(verrou);
    courant.clear();
    lecture.clear();
    ecriture.clear();
}

QString get_dossier(genre_dossier kind)
{
    QString d;
    if (kind == genre_dossier::lecture) {
        d = dossier_lecture();
        if (!dossier_lisible(d) || dossier_special(d))
            d.clear();
    } else if (kind == genre_dossier::ecriture || kind == genre_dossier::courant) {
        d = kind == genre_dossier::ecriture ? dossier_ecriture() : dossier_courant();
        if (!dossier_ecrivable(d) || dossier_special(d))
            d.clear();
    }
    if (d.isEmpty() && (kind == genre_dossier::lecture || kind == genre_dossier::ecriture))
        d = get_dossier(genre_dossier::courant);
    if (d.isEmpty())
        d = plateforme::chemins::dossier_documents();
    return d;
}

std::optional<QString> get_read_fichier(QObject* fenetre, const std::optional<type_fichier>& type,
                                        genre_dossier kind, const QString& prompt)
{
    dialogues_fichiers* dlg = dialogues_installes();
    if (!dlg) {
        debug_erreur_fichier(QStringLiteral("bibliotheque : get_read_fichier"));
        return std::nullopt;
    }
    demande_dialogue d;
    d.fenetre = fenetre;
    d.dossier_depart = get_dossier(kind);
    d.titre = titre;
    d.invite = prompt.isEmpty() ? textes_core::texte(textes_core::choisir_fichier_ouvrir) : prompt;
    d.type = type;
    const auto choix = dlg->ouvrir(d);
    if (!choix || choix->isEmpty())
        return std::nullopt;
    const QString dossier = dossier_de(*choix);
    retient(courant, dossier);
    retient(lecture, dossier);
    const QFileInfo fi(*choix);
    if (fi.isFile() && fi.isReadable())
        return fi.absoluteFilePath();
    alerte_message(textes_core::texte(textes_core::fichier_illisible) + deux_lignes() + textes_core::texte(textes_core::ouverture_annulee));
    return std::nullopt;
}

std::optional<QString> get_save_fichier(QObject* fenetre, const type_fichier& type, genre_dossier kind,
                                        const QString& nom)
{
    dialogues_fichiers* dlg = dialogues_installes();
    if (!dlg) {
        debug_erreur_fichier(QStringLiteral("bibliotheque : get_save_fichier"));
        return std::nullopt;
    }
    demande_dialogue d;
    d.fenetre = fenetre;
    d.dossier_depart = get_dossier(kind);
    d.titre = titre;
    d.invite = textes_core::texte(textes_core::choisir_fichier_enregistrer);
    d.nom_propose = nom.isEmpty() ? textes_core::texte(textes_core::sans_nom) : nom;
    const QStringList extensions = type.liste_extensions();
    if (!extensions.isEmpty())
        d.nom_propose += extensions.first();
    d.type = type;
    const auto choix = dlg->enregistrer(d);
    if (!choix || choix->isEmpty())
        return std::nullopt;
    const QFileInfo fi(*choix);
    const QString dossier = dossier_de(*choix);
    retient(courant, dossier);
    if (!dossier_ecrivable(dossier)) {
        alerte_message(message_dossier_protege());
        return std::nullopt;
    }
    if (fi.exists() && (!fi.isFile() || !fi.isWritable())) {
        alerte_message(textes_core::texte(textes_core::erreur) + deux_lignes() + textes_core::texte(textes_core::fichier_protege) + deux_lignes()
                       + textes_core::texte(textes_core::operation_annulee));
        return std::nullopt;
    }
    retient(ecriture, dossier);
    return fi.absoluteFilePath();
}

std::optional<QString> get_save_folder(QObject* fenetre, genre_dossier kind, const QString& bouton,
                                       const QString& prompt, const QString& message)
{
    dialogues_fichiers* dlg = dialogues_installes();
    if (!dlg) {
        debug_erreur_fichier(QStringLiteral("bibliotheque : get_save_folder"));
        return std::nullopt;
    }
    demande_dialogue d;
    d.fenetre = fenetre;
    d.dossier_depart = get_dossier(kind);
    d.titre = titre;
    d.invite = prompt.isEmpty() ? textes_core::texte(textes_core::choisir_dossier_enregistrer) : prompt;
    d.bouton = bouton;
    const auto choix = dlg->choisir_dossier(d);
    if (!choix || choix->isEmpty())
        return std::nullopt;
    const QString dossier = QFileInfo(*choix).absoluteFilePath();
    if (!dossier_ecrivable(dossier)) {
        alerte_message(message.isEmpty() ? message_dossier_protege() : message);
        return std::nullopt;
    }
    retient(courant, dossier);
    retient(ecriture, dossier);
    return dossier;
}

std::optional<QString> get_folder(QObject* fenetre, genre_dossier kind, const QString& prompt)
{
    dialogues_fichiers* dlg = dialogues_installes();
    if (!dlg) {
        debug_erreur_fichier(QStringLiteral("bibliotheque : get_folder"));
        return std::nullopt;
    }
    demande_dialogue d;
    d.fenetre = fenetre;
    d.dossier_depart = get_dossier(kind);
    d.titre = titre;
    d.invite = prompt;
    const auto choix = dlg->choisir_dossier(d);
    if (!choix || choix->isEmpty())
        return std::nullopt;
    const QString dossier = QFileInfo(*choix).absoluteFilePath();
    if (!QFileInfo(dossier).isDir())
        return std::nullopt;
    retient(courant, dossier);
    return dossier;
}

} // namespace bibliotheque

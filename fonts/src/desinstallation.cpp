#include "interne_polices.h"
#include "textes_polices.h"
#include "quorvane/fonts/polices.h"
#include "quorvane/fonts/registre.h"
#include "quorvane/platform/chemins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>

namespace polices_fonctions {
namespace {

QString microsecondes()
{
    using namespace std::chrono;
    return QString::number(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

struct en_jeu {
    QString nom;
    QString fichier;
};

constexpr int nb_essais = 200;

void annonce_registre_illisible(enum_polices_depuis depuis)
{
    if (depuis == depuis_page_manuelle && services().message)
        services().message(textes_polices::texte(textes_polices::erreur_desinstallation_en_cours)
                               + textes_polices::texte(textes_polices::operation_annulee),
                           QString(), 0);
}

void avance_les_barres(enum_polices_depuis depuis)
{
    if (depuis != depuis_page_manuelle && depuis != depuis_fenetre_auto)
        return;
    auto& barre = depuis == depuis_page_manuelle ? services().avance_barre_manu
                                                 : services().avance_barre_auto;
    if (barre)
        barre(1);
    if (services().pompe_evenements)
        services().pompe_evenements();
}

QString fichier_de_la_famille(const QList<QPair<QString, QString>>& faces, const QString& nom)
{
    for (const auto& [famille, f] : faces)
        if (famille == nom)
            return f;
    return QString();
}

// Unregisters each catalogue font whose file lies in one of our places, and lists it.
QList<en_jeu> retient_polices_a_retirer(const QStringList& noms,
                                        const QList<QPair<QString, QString>>& faces,
                                        enum_polices_depuis depuis)
{
    QList<en_jeu> jeu;
    for (const QString& nom : noms) {
        avance_les_barres(depuis);
        if (!est_nom_catalogue(nom))
            continue;
        const QString fichier = fichier_de_la_famille(faces, nom);
        // Only files of the four places we own are ever moved.
        const int64_t lieu = interne::lieu_du_fichier(fichier);
        if (fichier.isEmpty() || lieu < statut_ordinateur || lieu > statut_utilisateur_quorvane)
            continue;
        registre::desenregistre(fichier);
        jeu.append({nom, fichier});
    }
    return jeu;
}

// Returns the names whose file left the font folder.
QStringList deplace_vers_temporaire(const QList<en_jeu>& jeu)
{
    const QString temporaire = plateforme::chemins::dossier_temporaire();
    QStringList deplacees;
    for (const en_jeu& p : jeu) {
        for (int essai = 0; essai < nb_essais; ++essai) {
            // One move straight to its new name: copied when the temporary folder lies on
            // another file system, and never left half-way inside the font folder.
            const QString cible = QDir(temporaire).filePath(p.nom + QLatin1Char('_') + microsecondes()
                                                           + QStringLiteral(".ttf"));
            if (QFile::rename(p.fichier, cible)) {
                deplacees.append(p.nom);
                registre::rafraichit_dossier(QFileInfo(p.fichier).absolutePath());
                break;
            }
            if (!QFileInfo::exists(p.fichier))
                break;
        }
    }
    return deplacees;
}

void retire_des_polices_actives(const QStringList& deplacees)
{
    QStringList& actives = module().t_noms_polices_actives;
    for (const QString& nom : deplacees)
        for (qsizetype i = 0; i < actives.size(); ++i)
            if (actives[i].compare(nom, Qt::CaseInsensitive) == 0) {
                actives.removeAt(i);
                break;
            }
}

// Empty when every requested font was removed.
QString texte_rapport_desinstallation(int64_t demandees, int64_t succes)
{
    const int64_t echecs = demandees - succes;
    if (succes == 0)
        return demandees == 1
            ? textes_polices::texte(textes_polices::erreur_desinstallation_une)
            : textes_polices::texte(textes_polices::erreur_desinstallation_plusieurs);
    if (echecs == 0)
        return QString();
    return textes_polices::texte(textes_polices::erreur_desinstallation_plusieurs)
        + textes_polices::texte(textes_polices::pour_les) + QString::number(demandees)
        + textes_polices::texte(textes_polices::polices_a_desinstaller)
        + (succes == 1 ? textes_polices::texte(textes_polices::un_seul_fichier_desinstalle)
                       : textes_polices::texte(textes_polices::seulement) + QString::number(succes)
                             + textes_polices::texte(textes_polices::fichiers_desinstalles))
        + textes_polices::texte(textes_polices::point);
}

} // namespace

void desinstalle_polices_selon_tableaux(QStringList& noms,
                                        const QList<enum_polices_statut>& /*statuts*/,
                                        int64_t /*nb_ordi*/, int64_t /*nb_util*/,
                                        enum_polices_depuis depuis)
{
    bool ok = false;
    const QList<QPair<QString, QString>> faces = registre::familles_et_fichiers(&ok);
    if (!ok) {
        annonce_registre_illisible(depuis);
        return;
    }
    const int64_t demandees = noms.size();
    const QList<en_jeu> jeu = retient_polices_a_retirer(noms, faces, depuis);
    const QStringList deplacees = deplace_vers_temporaire(jeu);
    const int64_t succes = deplacees.size();
    noms = deplacees;
    if (depuis == depuis_remplacement)
        return;

    retire_des_polices_actives(deplacees);
    if (services().maj_depuis_police)
        services().maj_depuis_police();
    if (depuis != depuis_page_manuelle)
        return;
    const QString rapport = texte_rapport_desinstallation(demandees, succes);
    if (rapport.isEmpty())
        return;
    if (services().message)
        services().message(rapport, QString(), 0);
    maj_t_polices_actives();
    if (services().maj_depuis_police)
        services().maj_depuis_police();
}

void desinstalle_police(const QString& nom, enum_polices_depuis depuis)
{
    QStringList noms{nom};
    desinstalle_polices_selon_tableaux(noms, {retourne_statut_police(nom)}, 0, 0, depuis);
}

} // namespace polices_fonctions

// Internal instructions between instances, and state files received through the server.
#include "interne.h"
#include "textes.h"
#include "quorvane/core/bibliotheque.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/server/serveur.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRandomGenerator>
#include <unistd.h>

namespace serveur {
namespace {

namespace fs = plateforme::fichiers;

texte_partage chemin_etat;
interne::porte_principale porte_etat;

void recoit_fichier_etat() { hote_courant().ouvre_document(chemin_etat.valeur()); }

} // namespace

void hote::ouvre_document(const QString& chemin)
{
    hote& h = *this;
    // Only an existing regular file: never a link to a device or a FIFO that would hold the
    // interface.
    const bool existe = !chemin.isEmpty() && QFileInfo(chemin).isFile();
    if (h.lancement_reel() == lancement_relance_rapport) {
        if (existe)
            h.definit_fi_lecture_lancement(chemin);
        h.definit_lancement_reel(lancement_toutes_fonctions);
        h.lancer_interface_operateur();
        return;
    }
    if (!existe)
        return;
    ft_w_principale_montrer();
    serveur_execute_fi_etat_avec_confirmation(chemin);
}

void interne::definit_chemin_etat(const QString& chemin) { chemin_etat.definit(chemin); }

QString vt_scrut_fichier_etat_chemin() { return chemin_etat.valeur(); }

bool serveur_fi_instruction_interne_cree(const QString& contenu, const QString& contexte, QString* chemin)
{
    const QString dossier = serveur_fi_dossier_instructions(contexte);
    if (dossier.isEmpty())
        return false;
    // Each sender writes under its own name: a name beginning with "_" is skipped by the scan
    // until the file is complete and renamed.
    const QString unique = QString::number(::getpid()) + u'_'
        + QString::number(QRandomGenerator::global()->generate64(), 36);
    QString temporaire;
    if (fs::cree_fichier_unique(dossier, QStringLiteral("_Quorvane_instruction_interne_") + unique + u'_',
                                QStringLiteral(".txt"), contenu.toUtf8(), 0600, temporaire) != 0)
        return false;
    const QString final = dossier + QStringLiteral("/Quorvane_instruction_interne_")
        + QFileInfo(temporaire).fileName().mid(int(qstrlen("_Quorvane_instruction_interne_")));
    if (fs::renomme(temporaire, final, true) != 0) {
        fs::supprime(temporaire);
        return false;
    }
    if (chemin)
        *chemin = final;
    return true;
}

void serveur_execute_fi_etat_avec_confirmation(const QString& f)
{
    hote& h = hote_courant();
    const QFileInfo fi(f);
    const bool natif = fi.suffix().compare(QLatin1String("quorvane"), Qt::CaseInsensitive) == 0;
    QString prefixe;
    if (!h.fenetre_affichee())
        prefixe = textes_serveur::texte(h.lancement_reel() == lancement_toutes_fonctions ? textes_serveur::cache_toutes_fonctions
                                                                                : textes_serveur::cache_serveur_seul)
            + bibliotheque::eol(2);
    QString question;
    if (natif && h.fenetre_affichee())
        question = textes_serveur::texte(textes_serveur::restaurer_etat);
    else if (natif)
        question = prefixe + textes_serveur::texte(textes_serveur::restaurer_un_etat);
    else
        question = prefixe + textes_serveur::texte(textes_serveur::le_fichier) + interne::nom_affichable(f)
            + textes_serveur::texte(textes_serveur::semble_un_etat);
    if (h.proposition_ok_annuler(question))
        h.importe_fichier_etat(f);
}

void ft_scrut_execute_fichier_etat() { porte_etat.demande(recoit_fichier_etat); }

} // namespace serveur

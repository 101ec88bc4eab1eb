// Internal instructions between instances, and state files received through the server.
#include "interne_serveur.h"
#include "textes_serveur.h"
#include "quorvane/core/bibliotheque.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/server/serveur.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace serveur {
namespace {

namespace fs = plateforme::fichiers;

interne::porte_principale porte_etat;
// State files received with "Etat" and not yet offered, in their order of arrival.
QMutex verrou_etats_recus;
QStringList etats_recus;
// A restore question is on screen (main thread only): the files received meanwhile wait for
// its answer.
bool question_etat = false;

QString prend_etat_recu()
{
    QMutexLocker l(&verrou_etats_recus);
    return etats_recus.isEmpty() ? QString() : etats_recus.takeFirst();
}

// One question at a time, in the order the files came: a file received while a question is up
// is offered once that one is answered.
void recoit_fichier_etat()
{
    while (!question_etat) {
        const QString chemin = prend_etat_recu();
        if (chemin.isNull())
            return;
        hote_courant().ouvre_document(chemin);
    }
}

} // namespace

bool hote::Event_HandleAppleEvent_reouvre()
{
    // A request taken while the instance still sets its window up (its scan runs from the moment
    // it took the session) brings the window forward once the set-up is done.
    const int64_t s = stade_lancement();
    if (s == stade_interface_prete || s == stade_serveur_seul || s == stade_open || s == stade_serveur_seul_prepare)
        ft_w_principale_montrer();
    return true;
}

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

void interne::ajoute_etat_recu(const QString& chemin)
{
    QMutexLocker l(&verrou_etats_recus);
    etats_recus << chemin;
}

bool serveur_fi_instruction_interne_cree(const QString& contenu, mode_fi_dossier contexte, QString* chemin,
                                         int* cause, const ordre_rapport& ordre)
{
    int e = 0;
    if (!cause)
        cause = &e;
    *cause = 0;
    const QString dossier = serveur_fi_dossier_instructions(contexte);
    if (dossier.isEmpty()) {
        *cause = interne::cause_dossier_instructions();
        return false;
    }
    // Each sender writes under its own name: a name beginning with "_" is skipped by the scan
    // until the file is complete and renamed. The name begins with the order of the run, then the
    // rank of the instruction among those this process sent, so that the scan, which serves names
    // in their order, carries instructions out in the order their runs started.
    static std::atomic<int64_t> rang{0};
    const QString unique = plateforme::texte_ordre(ordre) + u'_' + QStringLiteral("%1").arg(rang++, 10, 10, QChar(u'0'))
        + u'_' + QString::number(::getpid()) + u'_' + QString::number(QRandomGenerator::global()->generate64(), 36);
    QString temporaire;
    const QString prefixe = QLatin1String(interne::prefixe_instruction_interne);
    *cause = fs::cree_fichier_unique(dossier, u'_' + prefixe + unique + u'_',
                                     QStringLiteral(".txt"), contenu.toUtf8(), 0600, temporaire);
    if (*cause)
        return false;
    const QString final = dossier + u'/' + prefixe + QFileInfo(temporaire).fileName().mid(1 + prefixe.size());
    *cause = fs::renomme(temporaire, final, true);
    if (*cause) {
        fs::supprime(temporaire);
        return false;
    }
    if (chemin)
        *chemin = final;
    return true;
}

std::optional<ordre_rapport> interne::ordre_instruction_interne(const QString& chemin)
{
    const QString nom = QFileInfo(chemin).fileName();
    const QString prefixe = QLatin1String(interne::prefixe_instruction_interne);
    if (!nom.startsWith(prefixe))
        return std::nullopt;
    return plateforme::lit_ordre(QStringView(nom).sliced(prefixe.size()).first(
        std::min(plateforme::taille_texte_ordre, nom.size() - prefixe.size())));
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
    const bool deja = question_etat;
    question_etat = true;
    if (h.proposition_ok_annuler(question))
        h.importe_fichier_etat(f);
    question_etat = deja;
    // The files received while it was up, next, from the event loop.
    if (!deja) {
        QMutexLocker l(&verrou_etats_recus);
        if (!etats_recus.isEmpty())
            plateforme::fil_principal::poste(recoit_fichier_etat);
    }
}

void ft_scrut_execute_fichier_etat() { porte_etat.demande(recoit_fichier_etat); }

} // namespace serveur

#include "quorvane/fonts/bibliotheque_polices.h"
#include "textes_polices.h"
#include "quorvane/fonts/polices.h"
#include "quorvane/platform/fichiers_surs.h"

#include <QDir>
#include <QFileInfo>

namespace polices_fonctions {

QString texte_rapport_enregistrement(const QStringList& noms, int64_t enregistrees,
                                     int64_t deja_la)
{
    const int64_t echouees = noms.size() - enregistrees - deja_la;
    const bool une = noms.size() == 1;
    const QString nom = noms.value(0);
    const QString dossier = textes_polices::texte(textes_polices::dans_le_dossier_choisi);
    QStringList phrases;
    if (enregistrees != 0)
        phrases << (une ? textes_polices::texte(textes_polices::la_police) + nom
                              + textes_polices::texte(textes_polices::police_enregistree)
                    : enregistrees == 1
                    ? textes_polices::texte(textes_polices::une_police_enregistree)
                    : QString::number(enregistrees)
                        + textes_polices::texte(textes_polices::polices_enregistrees));
    if (deja_la != 0)
        phrases << (une ? textes_polices::texte(textes_polices::la_police) + nom
                              + textes_polices::texte(textes_polices::police_deja_enregistree) + dossier
                    : deja_la == 1 ? textes_polices::texte(textes_polices::une_police_deja_enregistree) + dossier
                                   : QString::number(deja_la)
                            + textes_polices::texte(textes_polices::polices_deja_enregistrees) + dossier);
    if (echouees != 0)
        phrases << (une ? textes_polices::texte(textes_polices::la_police) + nom
                              + textes_polices::texte(textes_polices::police_non_enregistree) + dossier
                    : echouees == 1 ? textes_polices::texte(textes_polices::une_police_non_enregistree) + dossier
                                    : QString::number(echouees)
                            + textes_polices::texte(textes_polices::polices_non_enregistrees) + dossier);
    return phrases.join(QStringLiteral("\n\n"));
}

void enregistre_polices(const QStringList& noms, QObject* fenetre)
{
    if (noms.isEmpty() || !services().get_save_folder)
        return;
    const QString dossier = services().get_save_folder(
        fenetre, textes_polices::texte(textes_polices::choisir_ce_dossier),
        textes_polices::texte(textes_polices::choisir_dossier_enregistrement), QString());
    if (dossier.isEmpty())
        return;
    auto base = database_polices_ouvrir(false, true);
    if (!base)
        return;
    int64_t enregistrees = 0;
    int64_t deja_la = 0;
    int cause = 0;   // why the latest font not written failed, when a write did
    for (const QString& nom : noms) {
        // Only catalogue names ever become file names; any other counts as failed.
        if (!est_nom_catalogue(nom))
            continue;
        const QString fichier = QDir(dossier).filePath(nom + QStringLiteral(".ttf"));
        int c = 0;
        if (QFileInfo(fichier).exists() || QFileInfo(fichier).isSymLink())
            ++deja_la;
        else if (database_polices_extraire(nom, *base, fichier, nullptr, &c))
            ++enregistrees;
        else if (c)
            cause = c;
    }
    base.reset();
    QString rapport = texte_rapport_enregistrement(noms, enregistrees, deja_la);
    if (cause)
        rapport += QStringLiteral("\n\n") + textes_polices::texte(textes_polices::cause)
            + plateforme::fichiers::cause_ecriture(cause) + u'.';
    const choix_bouton_lien choix = services().proposition_bouton_lien
        ? services().proposition_bouton_lien(rapport, textes_polices::texte(textes_polices::ok),
                                             textes_polices::texte(textes_polices::ouvrir_dossier_enregistrement),
                                             QString())
        : choix_bouton_lien::aucun;
    if (choix == choix_bouton_lien::lien && services().ouvrir_dossier)
        services().ouvrir_dossier(dossier);
}

} // namespace polices_fonctions

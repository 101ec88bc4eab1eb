#include "quorvane/fonts/bibliotheque_polices.h"
#include "quorvane/fonts/polices.h"

#include <QDir>
#include <QFileInfo>

namespace polices_fonctions {

QString texte_rapport_enregistrement(const QStringList& noms, int64_t enregistrees,
                                     int64_t deja_la)
{
    const int64_t echouees = noms.size() - enregistrees - deja_la;
    const bool une = noms.size() == 1;
    const QString nom = noms.value(0);
    const QString dossier = QStringLiteral(" in the chosen folder!");
    QStringList phrases;
    if (enregistrees != 0)
        phrases << (une ? QStringLiteral("The font ") + nom
                              + QStringLiteral(" has been recorded as a file, leaving you to "
                                               "install it by the means of your choice")
                    : enregistrees == 1
                    ? QStringLiteral("1 font has been recorded as a file, leaving you to install "
                                     "it by the means of your choice")
                    : QString::number(enregistrees)
                        + QStringLiteral(" fonts were recorded as files, leaving you to install "
                                         "them by the means of your choice"));
    if (deja_la != 0)
        phrases << (une ? QStringLiteral("The font ") + nom
                              + QStringLiteral(" was already recorded as a file") + dossier
                    : deja_la == 1 ? QStringLiteral("1 font was already recorded as a file") + dossier
                                   : QString::number(deja_la)
                            + QStringLiteral(" fonts were already recorded as files") + dossier);
    if (echouees != 0)
        phrases << (une ? QStringLiteral("The font ") + nom
                              + QStringLiteral(" could not be recorded as a file") + dossier
                    : echouees == 1 ? QStringLiteral("1 font could not be recorded as a file") + dossier
                                    : QString::number(echouees)
                            + QStringLiteral(" fonts could not be recorded as files") + dossier);
    return phrases.join(QStringLiteral("\n\n"));
}

void enregistre_polices(const QStringList& noms, QObject* fenetre)
{
    if (noms.isEmpty() || !services().get_save_folder)
        return;
    const QString dossier = services().get_save_folder(
        fenetre, QStringLiteral("courant"), QStringLiteral("Choose this folder"),
        QStringLiteral("Choose a folder for the font file(s) to record !"), QString());
    if (dossier.isEmpty())
        return;
    auto base = database_polices_ouvrir(false, true);
    if (!base)
        return;
    int64_t enregistrees = 0;
    int64_t deja_la = 0;
    for (const QString& nom : noms) {
        // Only catalogue names ever become file names; any other counts as failed.
        if (!est_nom_catalogue(nom))
            continue;
        const QString fichier = QDir(dossier).filePath(nom + QStringLiteral(".ttf"));
        if (QFileInfo(fichier).exists() || QFileInfo(fichier).isSymLink())
            ++deja_la;
        else if (database_polices_extraire(nom, *base, fichier))
            ++enregistrees;
    }
    base.reset();
    const QString lien = QStringLiteral("Open recording folder");
    const QString choix = services().proposition_bouton_lien
        ? services().proposition_bouton_lien(texte_rapport_enregistrement(noms, enregistrees, deja_la),
                                             QStringLiteral("OK"), lien, QString())
        : QString();
    if (choix == lien && services().ouvrir_dossier)
        services().ouvrir_dossier(dossier);
}

} // namespace polices_fonctions

// The transcribe-column page: empty, filled with a transcribed column, walking its errors, and
// with the cell menu open over a cell of the column to code.
#include "captures.h"
#include "quorvane/ui/pages/trans_colonne/rapport.h"
#include "quorvane/ui/pages/trans_colonne/transcription_colonne.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/pages/trans_colonne/page/csp_trans_colonne.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

namespace captures {

namespace {

// Fills the board as a finished transcription leaves it, without a run.
void remplit(csp_trans_colonne& page, const QStringList& valeurs)
{
    page.tableau_a_coder.clear();
    for (const QString& v : valeurs)
        page.tableau_a_coder.append(v);
    page.modele()->lignes_ajoutees();
    page.nbLignesImporteesEtAffichees = valeurs.size();
    trans_colonne::resultat_transcription r = trans_colonne::transcrit_colonne(
        trans_colonne::transcripteur_colonne(), trans_colonne::fins_sans_objet, page.tableau_a_coder, 0);
    page.tableau_a_imprimer = std::move(r.a_imprimer);
    page.tableau_mentions_erreurs = std::move(r.mentions);
    page.tableau_indices_erreurs = r.indices_erreurs;
    page.nbLignesTranscritesVierges = r.vierges;
    page.nbLignesTranscritesEtAffichees = valeurs.size();
    page.modele()->resultats_changes(0, valeurs.size() - 1);
    page.stade = trans_colonne::transcription_affichee;
    page.erreurs_maj();
}

} // namespace

void colonne(ecrivain& e)
{
    const int64_t avant = transcription_partage::numero_codage_appli.load();
    transcription_partage::numero_codage_appli = 1;
    csp_trans_colonne page;
    page.texte_objectif = [] { return QStringLiteral("Coding EAN 13, without option"); };
    page.ouvre();
    page.maj_depuis(ui::genre_maj::init);
    e.ecrit(&page, QStringLiteral("trans_colonne"), QStringLiteral("vide"));

    remplit(page, {QStringLiteral("590123412345"), QStringLiteral("400638133393"), QStringLiteral("978020137962"),
                   QString(), QStringLiteral("501234567890"), QStringLiteral("761234567890"),
                   QStringLiteral("871234567890"), QStringLiteral("301234567890")});
    e.ecrit(&page, QStringLiteral("trans_colonne"), QStringLiteral("remplie"));

    page.action = trans_colonne::action_colonne::aucune;
    page.actions_multiples = true;
    page.tableau_a_coder.clear();
    page.modele()->vide();
    remplit(page, {QStringLiteral("590123412345"), QStringLiteral("ABC"), QStringLiteral("978020137962"),
                   QStringLiteral("12"), QStringLiteral("4006381333931"), QStringLiteral("5901234123458")});
    page.montre_erreur(1);
    page.montre_erreur(1);
    e.ecrit(&page, QStringLiteral("trans_colonne"), QStringLiteral("erreurs"));

    // The cell menu over row 1 of the column to code, its cell marked.
    page.erreurs_maj();
    page.modele()->marque(0, 1);
    QMenu menu;
    menu.setFont(page.font());
    for (const char* t : {"Inspect the cell", "Copy the cell in the clipboard",
                          "Transfert the content to \"Create one barcode\"", "-", "Edit the cell",
                          "Paste the clipboard into the cell", "-", "Paste the clipboard into the column", "-",
                          "Empty the board"}) {
        if (QByteArray(t) == "-")
            menu.addSeparator();
        else
            menu.addAction(QString::fromUtf8(t));
    }
    menu.ensurePolished();
    menu.adjustSize();
    QPixmap image = page.grab();
    {
        QPainter p(&image);
        p.drawPixmap(QPoint(120, 150), menu.grab());
    }
    QLabel composee;
    composee.setPixmap(image);
    composee.resize(image.size());
    e.ecrit(&composee, QStringLiteral("trans_colonne"), QStringLiteral("menu_cellule"));
    page.modele()->marque(-1, -1);
    transcription_partage::numero_codage_appli = avant;
}

} // namespace captures

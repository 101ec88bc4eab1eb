#include "quorvane/files/documents.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/files/champs_guillemets.h"

QString sortie_csv::adapte_texte_csv(const QString& texte)
{
    // The comma and the semicolon whatever the spreadsheet's separator; every form of line break,
    // the platform's among them: a lone CR or LF would split the cell.
    if (!ArrayPartageStream::demande_guillemets(texte, U"\",;"))
        return texte;
    return ArrayPartageStream::double_guillemets(texte, true);
}

QString sortie_csv::creer_un_tableur(const QString& donnees) const
{
    return adapte_texte_csv(donnees);
}

void sortie_csv::ajoute_ligne_transcrire_colonne_texte(const QString& texte)
{
    t_lignes.append(adapte_texte_csv(texte));
}

QString sortie_csv::resultat_colonne() const
{
    return t_lignes.join(bibliotheque::fin_ligne_OS());
}

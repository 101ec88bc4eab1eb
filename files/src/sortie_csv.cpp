#include "quorvane/files/documents.h"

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

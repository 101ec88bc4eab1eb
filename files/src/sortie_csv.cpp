#include "quorvane/files/documents.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/files/partage.h"

QString sortie_csv::adapte_texte_csv(const QString& texte)
{
    bool a_proteger = false;
    for (const QChar c : texte) {
        const char16_t u = c.unicode();
        // Every form of line break counts, not only the platform's: a lone CR or LF would
        // split the cell.
        if (u == u'"' || u == u',' || u == u';' || u == 10 || u == 13 || u == 0x2028 || u == 0x2029) {
            a_proteger = true;
            break;
        }
    }
    if (!a_proteger && !texte.contains(bibliotheque::eol(1)))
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

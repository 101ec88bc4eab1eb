#include "quorvane/core/bibliotheque.h"
#include "quorvane/files/documents.h"

namespace {

// The head's inner line breaks are LF whatever the platform end of line is.
const QString debut_tete = QStringLiteral("<html>\n<head>\n<title>Quorvane barcode</title>");

} // namespace

sortie_html::sortie_html(const QString& p, std::int64_t c)
    : police(p)
    , corps(QString::number(c))
{
}

QString sortie_html::page(const QString& element) const
{
    const QString eol = bibliotheque::eol(1);
    return QStringLiteral("<!DOCTYPE html>") + eol + debut_tete + eol + QStringLiteral("</head>") + eol
           + QStringLiteral("<body>") + eol + element + eol + QStringLiteral("</body>") + eol
           + QStringLiteral("</html>");
}

QString sortie_html::creer_un_traitement_de_texte(const QString& donnees) const
{
    return page(QStringLiteral("<p style=\"font-family: ") + police + QStringLiteral("; font-size: ") + corps
                + QStringLiteral("pt\">") + bibliotheque::htmlentities_encode(donnees)
                + QStringLiteral("</p>"));
}

QString sortie_html::creer_un_tableur(const QString& donnees) const
{
    return page(QStringLiteral("<table><tr><td style=\"font-family: ") + police
                + QStringLiteral("; font-size: ") + corps + QStringLiteral("pt\">")
                + bibliotheque::htmlentities_encode(donnees) + QStringLiteral("</td></tr></table>"));
}

void sortie_html::ajoute_ligne_transcrire_colonne_paragraphes(const QString& texte, bool erreur)
{
    if (erreur)
        presence_erreur = true;
    t_lignes.append(QStringLiteral("<p class=\"") + (erreur ? QStringLiteral("er") : QStringLiteral("ok"))
                    + QStringLiteral("\">") + bibliotheque::htmlentities_encode(texte)
                    + QStringLiteral("</p>"));
}

void sortie_html::ajoute_ligne_transcrire_colonne_tableau(const QString& texte, bool erreur)
{
    tableau = true;
    if (erreur)
        presence_erreur = true;
    t_lignes.append(QStringLiteral("<tr><td class=\"") + (erreur ? QStringLiteral("er") : QStringLiteral("ok"))
                    + QStringLiteral("\">") + bibliotheque::htmlentities_encode(texte)
                    + QStringLiteral("</td></tr>"));
}

QString sortie_html::resultat_colonne() const
{
    QStringList items{QStringLiteral("<!DOCTYPE html>"), debut_tete, QStringLiteral("<style>"),
                      QStringLiteral(".ok {font-family: ") + police + QStringLiteral("; font-size: ") + corps
                          + QStringLiteral("pt;}")};
    if (presence_erreur)
        items << QStringLiteral(".er {font-family: Arial, sans-serif; font-size: 11pt;}");
    items << QStringLiteral("</style>") << QStringLiteral("</head>") << QStringLiteral("<body>");
    if (tableau)
        items << QStringLiteral("<table>");
    items << t_lignes.join(bibliotheque::eol(1));
    if (tableau)
        items << QStringLiteral("</table>");
    items << QStringLiteral("</body>") << QStringLiteral("</html>");
    return items.join(bibliotheque::eol(1));
}

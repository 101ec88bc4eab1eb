#include "quorvane/files/documents.h"
#include "quorvane/platform/codec.h"

sortie_rtf::sortie_rtf(const QString& p, std::int64_t corps)
    : police(p)
    , double_corps(QString::number(corps * 2))
{
}

QString sortie_rtf::adapte_texte_rtf(const QString& texte)
{
    QString r;
    r.reserve(texte.size() + 8);
    bool uc_ecrit = false;
    const auto ecrit_u = [&](char16_t unite) {
        // RTF takes \uN as a signed 16-bit number.
        r += uc_ecrit ? QStringLiteral("\\u") : QStringLiteral("\\uc0 \\u");
        uc_ecrit = true;
        r += QString::number(static_cast<std::int16_t>(unite));
        r += QLatin1Char(' ');
    };
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            r += QLatin1Char('\\');
            r += c;
        } else if (u < 0x80) {
            r += c;
        } else if (c.isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate()) {
            ecrit_u(u);
            ecrit_u(texte[++i].unicode());
        } else if (const auto octet = plateforme::unicode_vers_latin1_windows(u)) {
            r += QStringLiteral("\\'");
            r += QString::number(*octet, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        } else {
            ecrit_u(u);
        }
    }
    // Every line end (CR LF, CR or LF) becomes a backslash and LF.
    QString s;
    s.reserve(r.size());
    for (qsizetype i = 0; i < r.size(); ++i) {
        const char16_t u = r[i].unicode();
        if (u == 13 || u == 10) {
            if (u == 13 && i + 1 < r.size() && r[i + 1].unicode() == 10)
                ++i;
            s += QStringLiteral("\\\n");
        } else {
            s += r[i];
        }
    }
    return s;
}

QString sortie_rtf::resultat_colonne() const
{
    QString r = QStringLiteral("{\\rtf1\\ansi\n{\\fonttbl{\\f0\\fnil ") + police + QStringLiteral(";}");
    if (presence_erreur)
        r += QStringLiteral("{\\f1\\fswiss Arial;}");
    r += QStringLiteral("}\n");
    r += t_lignes.join(QLatin1Char('\n'));
    r += QStringLiteral("\n}");
    return r;
}

QString sortie_rtf::creer_un_traitement_de_texte(const QString& donnees)
{
    t_lignes.append(QStringLiteral("\\pard \\f0\\fs") + double_corps + QLatin1Char(' ')
                    + adapte_texte_rtf(donnees));
    return resultat_colonne();
}

QString sortie_rtf::creer_un_tableur(const QString& donnees)
{
    t_lignes.append(QStringLiteral("\\trowd \\intbl \\f0\\fs") + double_corps + QLatin1Char(' ')
                    + adapte_texte_rtf(donnees) + QStringLiteral("\\cell \\row"));
    return resultat_colonne();
}

void sortie_rtf::ajoute_ligne_transcrire_colonne_paragraphes(const QString& texte, bool erreur)
{
    const QString police_code = QStringLiteral("\\f0\\fs") + double_corps + QLatin1Char(' ');
    const QString police_arial = QStringLiteral("\\f1\\fs22 ");
    QString prefixe;
    switch (police_en_cours) {
    case enum_police_en_cours::aucune:
        prefixe = erreur ? police_arial : police_code;
        break;
    case enum_police_en_cours::code_barre:
        prefixe = erreur ? QStringLiteral("\\par ") + police_arial : QStringLiteral("\\par ");
        break;
    case enum_police_en_cours::arial:
        prefixe = erreur ? QStringLiteral("\\par ") : QStringLiteral("\\par ") + police_code;
        break;
    }
    police_en_cours = erreur ? enum_police_en_cours::arial : enum_police_en_cours::code_barre;
    if (erreur)
        presence_erreur = true;
    t_lignes.append(prefixe + adapte_texte_rtf(texte));
}

void sortie_rtf::ajoute_ligne_transcrire_colonne_tableau(const QString& texte, bool erreur)
{
    QString commande;
    const auto voulue = erreur ? enum_police_en_cours::arial : enum_police_en_cours::code_barre;
    if (police_en_cours != voulue)
        commande = erreur ? QStringLiteral("\\f1\\fs22 ")
                          : QStringLiteral("\\f0\\fs") + double_corps + QLatin1Char(' ');
    police_en_cours = voulue;
    if (erreur)
        presence_erreur = true;
    t_lignes.append(QStringLiteral("\\trowd \\intbl ") + commande + adapte_texte_rtf(texte)
                    + QStringLiteral("\\cell \\row"));
}

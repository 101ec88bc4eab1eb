#include "quorvane/app/ligne_commande.h"
#include "textes_app.h"

#include "quorvane/core/bibliotheque.h"

namespace app {

QString ligne_recue(const QString& executable, const QStringList& arguments)
{
    QString r = QLatin1Char('"') + executable + QLatin1Char('"');
    for (const QString& a : arguments)
        r += QLatin1Char(' ') + a;
    return r;
}

namespace {
bool a_retirer(QChar c) { return c == u' ' || c == u'"' || c == QChar(0x00A0); }
} // namespace

QString texte_parametres(const QString& recue, const QString& executable)
{
    qsizetype l = executable.size();
    if (recue.startsWith(QLatin1Char('"')))
        l += 2;
    QString t = l < recue.size() ? recue.mid(l) : QString();

    qsizetype debut = 0, fin = t.size();
    while (debut < fin && a_retirer(t[debut]))
        ++debut;
    while (fin > debut && a_retirer(t[fin - 1]))
        --fin;
    t = t.mid(debut, fin - debut);

    // Shell-escaped spaces are unescaped in paths only: a data word may end in a backslash.
    const bool chemin = !t.startsWith(QLatin1Char('-'))
        || t.startsWith(QLatin1String("-p "), Qt::CaseInsensitive);
    if (chemin)
        t.replace(QLatin1String("\\ "), QLatin1String(" "));
    if (t.startsWith(QLatin1String("-psn"), Qt::CaseInsensitive))
        t.clear();
    return t;
}

bool echo_a_montrer(int64_t afficher_ligne_commande, const QString& texte_parametres)
{
    return afficher_ligne_commande != 0 && !texte_parametres.startsWith(QLatin1String("-@"), Qt::CaseInsensitive);
}

QStringList mots_parametres(const QString& texte)
{
    if (texte.isEmpty())
        return {};
    if (!texte.startsWith(QLatin1Char('-')))
        return {texte};   // a path given alone
    QStringList mots = texte.split(QLatin1Char(' '));
    if (mots.size() >= 2 && egal(mots[0], QStringLiteral("-p"))) {
        mots = QStringList{mots[0], texte.mid(3)};
    }
    return mots;
}

bool egal(const QString& mot, const QString& attendu)
{
    return mot.compare(attendu, Qt::CaseInsensitive) == 0;
}

QString lc_compose_message_erreur(const QStringList& mots)
{
    const QString eol = bibliotheque::eol(1);
    if (mots.size() == 1)
        return textes_app::texte(textes_app::parametre_trouve) + eol
            + QLatin1Char(' ') + mots[0] + eol + textes_app::texte(textes_app::non_interprete);
    QString r = textes_app::texte(textes_app::parametres_trouves) + eol;
    const qsizetype montres = mots.size() <= 6 ? mots.size() : 5;
    for (qsizetype i = 0; i < montres; ++i)
        r += QStringLiteral("   ") + mots[i] + eol;
    if (mots.size() > 6)
        r += textes_app::texte(textes_app::et_cetera) + eol;
    return r + textes_app::texte(textes_app::non_interpretes);
}

} // namespace app

#include "quorvane/ui/window/rapport/rapport_fichier.h"

#include "quorvane/core/bibliotheque.h"

#include <utility>

namespace ui {

namespace csp_partage_un {

using bibliotheque::eol;

QString rapport_fichier_transcrire_ou_creer(const QString& titre, const QString& erreur, const QString& duree,
                                            const QStringList& verbes, const comptes_rapport& c)
{
    QString r = titre + eol(2);
    if (!erreur.isEmpty())
        return r + erreur;
    r += QStringLiteral("Operation performed in ") + duree + eol(2);
    const QString verbe1 = verbes.value(0);
    if (c.lignes > 1)
        r += QString::number(c.lignes) + QStringLiteral(" lines were ") + verbe1;
    else if (c.lignes == 1)
        r += QStringLiteral("One line was ") + verbe1;
    else
        r += QStringLiteral("No line was ") + verbe1;
    if (verbes.size() > 1)
        r += QStringLiteral(" then ") + verbes[1];
    if (verbes.size() > 2)
        r += QStringLiteral(" then ") + verbes[2];
    if (c.lignes == c.correctes)
        r += QStringLiteral(" correctly");
    if (c.annule)
        r += QStringLiteral(" (amount limited by operator cancel)");
    bool entete = false;
    auto item = [&](const QString& t) {
        if (!entete) {
            r += QStringLiteral(", including:");
            entete = true;
        }
        r += eol(1) + QStringLiteral("- ") + t;
    };
    if (c.lignes != c.correctes && c.correctes >= 0) {
        if (c.correctes == 0)
            item(QStringLiteral("none was correctly transcribed"));
        else if (c.correctes == 1)
            item(QStringLiteral("one was correctly transcribed"));
        else
            item(QString::number(c.correctes) + QStringLiteral(" were correctly transcribed"));
    }
    const std::pair<int64_t, const char*> comptes[] = {
        {c.vides, " empty"},
        {c.trop_courtes, " with an insufficient number of columns"},
        {c.erreurs_transcription, " with a transcribing error"},
        {c.erreurs_guillemets, " with quotes errors"},
    };
    for (const auto& [n, fin] : comptes) {
        if (n == 1)
            item(QStringLiteral("one was detected") + QLatin1String(fin));
        else if (n > 1)
            item(QString::number(n) + QStringLiteral(" were detected") + QLatin1String(fin));
    }
    return r;
}

} // namespace csp_partage_un

} // namespace ui

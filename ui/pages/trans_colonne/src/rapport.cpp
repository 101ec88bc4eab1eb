#include "quorvane/ui/pages/trans_colonne/rapport.h"

#include "quorvane/core/bibliotheque.h"

#include <vector>

namespace trans_colonne {

QString libelle(action_colonne action)
{
    switch (action) {
    case action_colonne::aucune: return {};
    case action_colonne::importer: return actions::importer;
    case action_colonne::transcrire: return actions::transcrire;
    case action_colonne::exporter: return actions::exporter;
    case action_colonne::importer_transcrire: return actions::importer_transcrire;
    case action_colonne::transcrire_exporter: return actions::transcrire_exporter;
    case action_colonne::importer_transcrire_exporter: return actions::importer_transcrire_exporter;
    case action_colonne::vider: return actions::vider;
    }
    return {};
}

bool action_importe(action_colonne a)
{
    return a == action_colonne::importer || a == action_colonne::importer_transcrire
           || a == action_colonne::importer_transcrire_exporter;
}

bool action_transcrit(action_colonne a)
{
    return a == action_colonne::transcrire || a == action_colonne::importer_transcrire
           || a == action_colonne::transcrire_exporter || a == action_colonne::importer_transcrire_exporter;
}

bool action_exporte(action_colonne a)
{
    return a == action_colonne::exporter || a == action_colonne::transcrire_exporter
           || a == action_colonne::importer_transcrire_exporter;
}

QString rapport_initie(action_colonne action)
{
    return QStringLiteral("Transcribe a column, ") + QStringLiteral("Final report").toLower() + QStringLiteral(": ")
           + libelle(action).toLower() + bibliotheque::eol(2);
}

QString rapport_colonne(action_colonne action, const comptes_colonne& c, const QString& duree)
{
    struct phrase {
        QString verbe;
        int64_t lignes;
        bool limite;
        int64_t vierges;
        int64_t erreurs;
    };
    std::vector<phrase> phrases;
    if (action == action_colonne::importer_transcrire && c.importees == c.transcrites)
        phrases.push_back({QStringLiteral("imported then transcribed"), c.transcrites, c.import_restreint,
                           c.transcrites_vierges, c.transcrites_erreur});
    else if (action == action_colonne::importer_transcrire_exporter && c.importees == c.exportees)
        phrases.push_back({QStringLiteral("imported then transcribed then exported"), c.transcrites,
                           c.import_restreint, c.transcrites_vierges, c.transcrites_erreur});
    else if (action == action_colonne::transcrire_exporter && c.transcrites == c.exportees)
        phrases.push_back({QStringLiteral("transcribed then exported"), c.transcrites,
                           c.import_restreint || c.importees > c.transcrites, c.transcrites_vierges,
                           c.transcrites_erreur});
    if (phrases.empty()) {
        // Appended last step first: read back, they come in the order of the steps.
        if (action_exporte(action))
            phrases.push_back({QStringLiteral("exported"), c.exportees, c.exportees < c.transcrites,
                               c.exportees_vierges, c.exportees_erreur});
        if (action_transcrit(action))
            phrases.push_back({QStringLiteral("transcribed"), c.transcrites, c.transcrites < c.importees,
                               c.transcrites_vierges, c.transcrites_erreur});
        if (action_importe(action))
            phrases.push_back({QStringLiteral("imported"), c.importees, c.import_restreint, c.importees_vierges, 0});
    }
    QString texte = QStringLiteral("Operation performed in ") + duree;
    QString separation = bibliotheque::eol(2);
    if (phrases.size() == 3) {
        texte += bibliotheque::eol(1);
        separation = bibliotheque::eol(1);
    }
    const QString fin = bibliotheque::eol(1);
    while (!phrases.empty()) {
        const phrase p = phrases.back();
        phrases.pop_back();
        texte += separation;
        texte += p.lignes == 1 ? QStringLiteral("One line was ") : QString::number(p.lignes) + QStringLiteral(" lines were ");
        texte += p.verbe;
        if (p.limite)
            texte += QStringLiteral(" (amount limited by operator cancel)");
        bool entete = false;
        const auto detail = [&](int64_t n, const QString& suite) {
            if (n <= 0)
                return;
            if (!entete)
                texte += QStringLiteral(", including:");
            entete = true;
            texte += fin + QStringLiteral("- ")
                     + (n == 1 ? QStringLiteral("one was detected") : QString::number(n) + QStringLiteral(" were detected"))
                     + suite;
        };
        detail(p.vierges, QStringLiteral(" empty"));
        detail(p.erreurs, QStringLiteral(" with a transcribing error"));
    }
    return texte;
}

QString valeur_collee(const QString& texte)
{
    QString v = texte;
    v.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    v.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    while (v.endsWith(QLatin1Char('\r')))
        v.chop(1);
    if (!v.isEmpty() && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) {
        v = v.size() == 1 ? QString() : v.mid(1, v.size() - 2);
        v.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    return v;
}

} // namespace trans_colonne

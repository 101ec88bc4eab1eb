#pragma once
// The command line: from the process arguments to the words, and the general error text.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace app {

// The process's command line as one text: the executable's path in double quotes, then the
// arguments joined by single spaces.
QString ligne_recue(const QString& executable, const QStringList& arguments);

// The parameter text of a received line: what follows the executable's path, trimmed of
// spaces, double quotes and no-break spaces; "\ " becomes " " in a path; "-psn…" is dropped.
QString texte_parametres(const QString& recue, const QString& executable);

// The words of a parameter text: none when empty; the whole text for a path given alone;
// otherwise split at every single space, "-p" keeping its path whole as word 1.
QStringList mots_parametres(const QString& texte);

// Whether the command-line echo is shown before a launch: the echo setting is on and the
// parameter text does not begin with "-@" (an internal relaunch).
bool echo_a_montrer(int64_t afficher_ligne_commande, const QString& texte_parametres);

// Whether a word equals a switch, ignoring the case of letters.
bool egal(const QString& mot, const QString& attendu);

// "The following command line parameter(s) was/were found: … could not be interpreted!"
QString lc_compose_message_erreur(const QStringList& mots);

} // namespace app

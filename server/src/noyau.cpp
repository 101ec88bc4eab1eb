#include "noyau.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/messages.h"
#include "quorvane/core/preferences.h"

namespace serveur::noyau {

QString eol(int n) { return bibliotheque::eol(n); }

QString middle_date(const QDateTime& d) { return bibliotheque::middle_date(d); }

QString dossier_preferences(const QString& mode) { return preferences::dossier_preferences(mode); }

void msgdebug(const QString& texte) { bibliotheque::msgdebug(texte, false); }

} // namespace serveur::noyau

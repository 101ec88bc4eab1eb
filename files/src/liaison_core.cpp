#include "liaison_core.h"

// A_RELIER: these become calls of bibliotheque::eol(1) and bibliotheque::fin_ligne_OS() once
// the core helpers are there.
namespace liaison_core {

QString eol() { return QStringLiteral("\n"); }
QString fin_ligne_OS() { return QStringLiteral("\r"); }

} // namespace liaison_core

#pragma once
// The general helpers this library takes from the core library.
#include <QString>

namespace liaison_core {

// The platform end of line (one unit).
QString eol();
// The single CR that spreadsheet columns are joined with.
QString fin_ligne_OS();

} // namespace liaison_core

#pragma once
// Opening pages, files and folders with the desktop, as the windows do it: an address or a path
// that nothing opened is told in the one dialog and put on the clipboard, so that the operator
// can still use it.
#include <QUrl>

namespace ui {

// The report of a failed opening: the path or address goes to the clipboard, then the dialog
// says what could not be opened.
void signale_ouverture_impossible(const QUrl& url);

// Installs that report for every opening (bibliotheque::ouvre_url) and the folder hooks of the
// shared widgets (voisinage().ouvre_dossier, ouvre_dossier_de) on top of it.
void installe_ouvertures();

} // namespace ui

#pragma once
// The two font pages as the interface module and the neighbouring pages see them.
#include "quorvane/ui/window/pages.h"

#include <QString>

class csp_polices_manu;
class csp_polices_auto;

namespace polices_pages {

// Registers pages 7 and 8 with the main window and installs the font module's services.
void inscrit_page();
// The font module's services answered by the interface: its messages and questions through the
// one dialog, its folder choice, web pages, folder views and the change broadcast.
void installe_services_polices();
// The change broadcast of the main window (nothing while there is none).
void diffuse(ui::genre_maj genre);
// Shows a folder in the desktop's file manager, through the interface's folder seam.
void ouvre_dossier(const QString& dossier);

// Ties the automatic font page to the create-one page through the main window's page hooks
// (its launch install place, its font name, sizes and caption; nothing when absent).
void branche_creer_un();

// The pages made by the registry (nullptr before).
csp_polices_manu* page_manu();
csp_polices_auto* page_auto();

} // namespace polices_pages

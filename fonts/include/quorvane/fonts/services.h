#pragma once
// What the font module needs of the windows and pages around it. The interface installs
// these; until then they do nothing (or the least that is safe), so command-line runs and
// tests work without any window.
#include <QString>
#include <cstdint>
#include <functional>

class QObject;

namespace polices_fonctions {

// What ended a question of one button and one link.
enum class choix_bouton_lien { aucun, bouton, lien };

struct services_polices {
    // The modal message with one "OK" button (text, don't-show-again key, beeps).
    std::function<void(const QString& texte, const QString& cle, int64_t bips)> message;
    // A message with one button and one link; answers which was clicked (aucun: the keyboard).
    std::function<choix_bouton_lien(const QString& texte, const QString& bouton, const QString& lien,
                                    const QString& cle)>
        proposition_bouton_lien;
    // The main window's change broadcast after the fonts changed.
    std::function<void()> maj_depuis_police;
    // The manual font page: activer_interface(n).
    std::function<void(int64_t n)> activer_interface_manu;
    // Adds `pas` to the manual font page's bar / the automatic-uninstall window's bar and
    // redraws it at once.
    std::function<void(double pas)> avance_barre_manu;
    std::function<void(double pas)> avance_barre_auto;
    // Lets the framework handle its pending events once.
    std::function<void()> pompe_evenements;
    // The choose-folder dialog, started in the current folder: the folder chosen, or "" when
    // cancelled or write-protected.
    std::function<QString(QObject* fenetre, const QString& bouton, const QString& invite,
                          const QString& message_protection)>
        get_save_folder;
    // Opens a page of the maker's web site ("telecharger.html#quorvane").
    std::function<void(const QString& page)> lance_html_racine_site;
    // Shows a folder in the file manager.
    std::function<void(const QString& dossier)> ouvrir_dossier;
    // A developer message (codes only; never a secret).
    std::function<void(const QString& texte)> msgdebug;
};

// The module's services; callers replace the members they provide.
services_polices& services();
// Back to the defaults.
void services_par_defaut();

} // namespace polices_fonctions

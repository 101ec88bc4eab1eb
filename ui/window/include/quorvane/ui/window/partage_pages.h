#pragma once
// Helpers shared by the working pages: the acceptable-characters and font-name notes, the
// quit question of a running file job, the end-of-run report of the file pages, and the extra
// result columns of the file pages.
#include "quorvane/transcription/codages.h"
#include "quorvane/ui/window/rapport/rapport_fichier.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QWidget;

namespace ui {

namespace csp_partage_un {

// The acceptable-characters note of a coding: the coding page's description, then what the
// coding adds; its width (0: the note's design width).
struct note {
    QString texte;
    int64_t largeur = 0;
};
note texte_caracteres_acceptables(const QString& description, int64_t codage);
// Shows it at the pointer.
void montre_caracteres_acceptables(const QString& description, int64_t codage);

// What the font-name note reads from the create-one and coding pages.
struct donnees_police {
    QString tf_police;                // "C128Q24C"
    QString entete_nom_polices;       // "C128"
    int64_t corps_nominal = 0;
    QString lettre_legende;           // the caption letter of the row chosen ("" when none)
    QString texte_legende;            // the pop-up's text
    bool avec_legende = false;        // whether its row gives a caption
    QString tf_codage;                // the coding's name
    int64_t codage = 1;
};
QString texte_post_it_police(const donnees_police& d);
void post_it_police(const donnees_police& d);

// The quit question while a file job runs: true only when the operator picks "Close and quit"
// (Escape, Return or Enter on the dialog keep the job: the default button is "Close and quit",
// reached by a click or by its own key).
bool quitter_thread(const QString& phrase);
// Set when the run must end without any question (an ending signal): quitter_thread then
// answers "Close and quit" without asking, and the quit saves the preferences without asking.
bool& quitter_sans_question();

} // namespace csp_partage_un

namespace csp_partage_deux {

// Which extra columns the current coding and options give: the options page computes them each
// time the coding or its options change; both file pages read them here, for their menus, their
// summaries and their runs.
using details = transcription_bibliotheque::details_offerts;
details details_courants();
void maj_details_courants(const details& d);
// The registry's answer by coding and the options page's check-character box.
using transcription_bibliotheque::details_pour;

// The one-line summary of the columns both chosen and available.
QString resume_colonnes(bool checksum, bool reel, bool legende, const details& d = details_courants());
void maj_tf_colonnes_a_ajouter(bool checksum, bool reel, bool legende, QLineEdit* tf);

// Pops the choice menu up at the button and inverts the choice picked.
void menu_colonnes_a_ajouter(QWidget* bouton, bool& checksum, bool& reel, bool& legende,
                             const details& d = details_courants());
// Test seam: shows the menu at a screen point and returns the item picked (nullptr none).
void installe_choix_menu(std::function<QAction*(QMenu& menu, const QPoint& ou)> f);

} // namespace csp_partage_deux

} // namespace ui

#include "quorvane/ui/output/fenetres_sortie.h"
#include "quorvane/ui/output/w_sorties_fonctions.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/window/classe_page.h"

namespace w_sorties_fonctions {

namespace {

const QString cr2 = QStringLiteral("\r\r");
const QString suite_mm = QStringLiteral(
    "To size a corresponding text block in a desktop publishing software, plan to increase these values slightly to "
    "account for quiet and adjustment zones that are automatically added around the symbol.");

} // namespace

void w_sortie_ajout_controles_formation(ui::classe_page& page)
{
    // The create-one page is the page class of that name, or a page that is itself the state.
    w_sortie_ajout_controles_formation(page, page.inherits("csp_creer_un")
                                                 || dynamic_cast<etat_page_creer_un*>(&page) != nullptr);
}

void w_sortie_ajout_controles_formation(ui::classe_page& page, bool page_creer_un)
{
    const QString m1 =
        QStringLiteral("After transcription, this field will display the result, ie the text which must be printed by "
                       "the specified barcode font to obtain the barcode.")
        + cr2
        + QStringLiteral("If this font is installed on the computer, it will be possible to visualize a sized barcode, "
                         "otherwise the result will be viewed only as a pure text.")
        + cr2
        + QStringLiteral("This result must be uploaded using copy and paste or drag and drop into the software that "
                         "carries out printing: word processing, drawing, spreadsheet, database, etc")
        + QChar(0x2026);
    const QString m2 = QStringLiteral("Once the barcode obtained, this field provides, in millimeters , the height of "
                                      "this barcode.")
        + cr2 + suite_mm;
    const QString m3 = QStringLiteral("Once the barcode obtained, this field provides, in millimeters , the width of "
                                      "this barcode.")
        + cr2 + suite_mm;
    const QString m4 = QStringLiteral("Provided that the necessary barcode font is installed on the computer, select "
                                      "this check box will display the result as a sized barcode rather than as pure "
                                      "text.");
    const QString m5 = QStringLiteral("This check box allows the window to float above all software for easy drag and "
                                      "drop the result.");
    const QString m6 = QStringLiteral("This link brings to a tab that allows to install one or more barcode fonts, "
                                      "uninstall them, export them as file, or open the fonts folder on the computer.");
    const QString m7 = QStringLiteral("This link brings to a tab that allows to set the automatic installation and "
                                      "uninstallation of the barcode fonts used by this window:\n"
                                      "- at the launch of Quorvane;\n"
                                      "- during the creation of a barcode;\n"
                                      "- at the closing of Quorvane.");

    ui::cl_w_sortie& loc = ui::fenetre_sortie_locale();
    ui::cl_w_sortie& glo = ui::fenetre_sortie_globale();
    auto paire = [&](auto controle, const QString& message) {
        for (ui::cl_w_sortie* w : {&loc, &glo})
            page.ajout_controle_formation(controle(*w), message, QString(), w);
    };
    paire([](ui::cl_w_sortie& w) -> QWidget* { return w.canvas_cb(); }, m1);
    paire([](ui::cl_w_sortie& w) -> QWidget* { return w.cc_sortie()->tf_hauteur; }, m2);
    paire([](ui::cl_w_sortie& w) -> QWidget* { return w.cc_sortie()->tf_largeur; }, m3);
    paire([](ui::cl_w_sortie& w) -> QWidget* { return w.cc_sortie()->label_police; }, m4);
    paire([](ui::cl_w_sortie& w) -> QWidget* { return w.cc_sortie()->label_change_w; }, m5);
    paire([](ui::cl_w_sortie& w) -> QWidget* { return w.cc_sortie()->lien_polices_manu; }, m6);
    // The automatic font page's link only on the create-one page: page 8 cuts it off.
    if (page_creer_un)
        paire([](ui::cl_w_sortie& w) -> QWidget* { return w.cc_sortie()->lien_polices_auto; }, m7);
}

} // namespace w_sorties_fonctions

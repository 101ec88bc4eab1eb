// The create-one page's self-learning steps: one explanation per control, in step order.
#include "quorvane/ui/pages/creer_un/page/csp_creer_un.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/ui/pages/objectif_options/w_details.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/resolution.h"
#include "quorvane/ui/window/w_post_it.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The steps of the goal, the data to code and the printing settings, in step order; the details
// window's fields are framed there, skipped while the window is not shown.
QList<ui::controle_explique> etapes_saisie(const csp_creer_un& p)
{
    const QString vers_onglets = bibliotheque::eol(2)
        + QStringLiteral("You can also reach this screen by tabs or arrow to the right of the tabs.");
    const QString entree =
        QStringLiteral("Type, paste or drop in this field the data to code, then look at the button \"Code\" : if it "
                       "is active, the number of chars is fine for the current coding.");
    w_details& details = w_details::instance();
    return {
        {p.label_objectif,
         QStringLiteral("This area details the goals to be met by new transcriptions:\r- coding;\r"
                        "- options of transcription.")},
        {p.lien_objectif_codage,
         QStringLiteral(
             "This link leads to the screen allowing to choose a coding according to detailed characteristics "
             ":\r- use ;\r- data to memorize ;\r- graphical representation.")
             + vers_onglets},
        {p.lien_objectif_options,
         QStringLiteral("This link leads to the screen allowing to implement options of transcription, such as adding "
                        "quiet zones or check character, as well as other options specific to a particular encoding.")
             + vers_onglets},
        {p.lien_caracteres_acceptables,
         QStringLiteral("This link gives informations about the number and the types of the characters allowed to "
                        "compose the data to code and on how to enter undisplayable chars.")},
        {p.tf_entree_mono, entree},
        {p.ta_entree_multi, entree},
        {p.popup_ean128,
         QStringLiteral(
             "Quorvane allows two groups of fonts to be applied to the same information to be printed Ean 128 "
             "- GS1 128:\n- Ean128QxxN fonts, to obtain large barcodes according to the original standard, "
             "such as those intended for containers, pallets, boxes;\n- C128QxxN fonts, to obtain barcodes of "
             "any size, including those of small dimensions to be printed on paper documents.")},
        {p.popup_logiciel,
         QStringLiteral(
             "This menu lets you select the type of software in which the obtained barcode will be transferred "
             "in order to be printed:\n- or an office word processor (transfer as text and graphic formats, "
             "point sizes limited to integer values);\n- or an office spreadsheet (transfer as text, CSV or "
             "graphic formats, point sizes limited to integer values);\n- or a design or publishing software "
             "(transfer as text only, integer and decimal point sizes). A design software will allow to size "
             "the barcode much more precisely than an office software.")},
        {p.popup_resolution,
         QStringLiteral(
             "This menu allows to enter the physical resolution of the printer which will print the barcode, "
             "expressed as dots per inch.\r\rIf the resolution you are considering is not listed, choose "
             "\"Other ... \" to add it.\r\rIf you do not know the resolution which will be used:\r- in office "
             "printing, choose the resolution 300 dpi;\r- in professional printing, choose the resolution "
             "600 dpi.")},
        {p.popup_legende,
         QStringLiteral("In many codings, this menu allows to obtain automatically, under the barcode, a caption that "
                        "clearly expresses the information stored by the bars.\r\rObtaining an auto caption is not "
                        "possible when the encoded information is not exactly the same as the caption information; in "
                        "this case, the caption information should be find in the optionnal \"Details\" window to be "
                        "transferred in a second field of the layout and then expressed in a classic font.")},
        {p.cb_details,
         QStringLiteral("When this box is checked, a secondary window show details on the last transcription.\r\rThese "
                        "details will depend on both the selected coding and transcription options. In particular, the "
                        "caption will be displayed when, different from the data to code, it cannot be obtained "
                        "automatically.")},
        {.controle = details.tf_checksum,
         .explication = QStringLiteral(
             "This field shows the check char :\r- or after confirmation if this check char is required in the "
             "coding at a definite place and was present in the data to code ;\r- or after calcul and add to the "
             "right of the barcode if this check char is optional or if, mandatory, it was not already present in "
             "the data to code."),
         .fenetre = &details},
        {.controle = details.tf_reel,
         .explication = QStringLiteral(
             "This field displays the data really encoded, which may differ from the data to be encoded by several "
             "reasons:\r- addition of a checksum character;\r- compression specific to the used coding etc.\rThis "
             "is data that will be read by the barcode reader, unless particular setting of this reader."),
         .fenetre = &details},
        {.controle = details.tf_legende,
         .explication = QStringLiteral(
             "This field shows the caption which may or must be added to the barcode.\r\rIn some codings, this "
             "caption differs from the data memorized by the barcode because it includes additional spaces or "
             "parenthesis to make the understanding easier. In that case, a barcode font cann't furnish an "
             "automatic caption and you must add it yourself."),
         .fenetre = &details},
    };
}

// The steps of the font and size group, then the Code button.
QList<ui::controle_explique> etapes_taille(const csp_creer_un& p)
{
    return {
        {p.bt_hauteur,
         QStringLiteral("Click on the arrow up or down of this button to get the next eligible barcode font "
                        "and thereby change the height of the bars.")},
        {p.tf_police,
         QStringLiteral(
             "This field displays the name of the barcode font to be used in the layout to obtain the chosen "
             "height of bars.\n\nTo get the next value and change the dimensions of the result, click on the "
             "arrows up or down of the \"Height\" button if present, otherwise those on the \"Size\" button.\n")},
        {p.lien_apropos_police,
         QStringLiteral("This link displays a complementary information window on the current font.")},
        {p.bt_grandeur,
         QStringLiteral("Click on the arrow up or down of this button to get the next value of eligible point "
                        "size and thereby change the dimensions of the barcode, both height and width.")},
        {p.tf_corps,
         QStringLiteral(
             "This field displays the point sizes which will cause no printing micro-error at the specified "
             "resolution; for each possible value, each bar will be represented by a whole number of printer "
             "points.\r\rTo obtain the next value and change the dimensions of the barcode, click the arrows up "
             "or down on the \"Size\" button.")},
        {p.tf_facteur,
         QStringLiteral("Some codings define a nominal width and allow a range of variation around this width. "
                        "This field then expresses the percentage of this variation.")},
        {p.label_sc,
         QStringLiteral(
             "In codings Ean 13 and Ean 8, the size factor corresponding to the width of the barcode is often "
             "prescribed as a space of values \u200B\u200Bdesignated by a name from SC0 to SC9.\r\rWhen the "
             "size factor is consistent with the standard (between 80% to 200%), this field displays the name "
             "of the space in which this factor is.")},
        {p.tf_largeur_x,
         QStringLiteral(
             "This field provides the width of the narrow bars resulting from the selected point size, value "
             "often called \"X value\".\r\rIt is possible to display it in millimeters or thousandths of an "
             "inch (mil) by the right-hand menu.\r\rExcept Datamatrix, all codings set limits for this value, "
             "that it is not possible to greatly exceed without imposing the use of a special reader.")},
        {p.popup_unite_largeur_x,
         QStringLiteral("This menu allows to choose the unit in which the \"X width\" is exprimed, "
                        "millimetres (mm) ou thousands of inch (mil).")},
        {p.lien_couleur,
         QStringLiteral("This link leads to a documentation about the possibilities of coloring barcodes.")},
        {p.label_prescriptions,
         QStringLiteral(
             "This statement emphasizes the importance of properly size the barcode in the layout depending on "
             "the print resolution, both by the choice of the font than by that of the size, and more so that "
             "the resolution is low.")},
        {p.bt_coder,
         QStringLiteral("This button allows to obtain data to print as barcode, by transcription of the data to "
                        "code.\r\rIt's only activated when the data to code meets the requirements of the coding "
                        "in terms of number of chars.")},
    };
}

// The page's steps after the output windows' own.
QList<ui::controle_explique> etapes_fin(const csp_creer_un& p)
{
    return {
        {p.bt_enregistrer_restaurer,
         QStringLiteral(
             "This button allows to save a state of the software in a parameter file to restore it later, "
             "thus facilitating the work periodically.\r\rThis function can also be achieved through the menus "
             "\"File: Save...\" and \"File: Restore...\".\r\rRegistration concerns all settings for all tabs "
             "and all the windows.")},
        {p.bt_aide,
         QStringLiteral("This button displays or hides the various proposed aid to understanding the current "
                        "screen:\n- this window of self-learning;\n- a contextual help based on the cursor "
                        "position;\n- the documentation online;\nas well as to refocus the \"Data to print\" "
                        "window if it was lost.")},
    };
}

} // namespace

void csp_creer_un::init_formation_controles()
{
    ajout_controles_formation(etapes_saisie(*this));
    ajout_controles_formation(etapes_taille(*this));
    if (voisins.sortie_ajout_controles_formation)
        voisins.sortie_ajout_controles_formation(this);
    ajout_controles_formation(etapes_fin(*this));
}

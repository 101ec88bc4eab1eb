#include "quorvane/ui/pages/trans_colonne/formation_trans_colonne.h"

#include "quorvane/core/bibliotheque.h"

namespace trans_colonne {

namespace {

QString deux(const QString& premier, const QString& second)
{
    return premier + bibliotheque::eol(2) + second;
}

const QString fin_lien = QStringLiteral("You can also reach this screen by tabs or arrow to the right of the tabs.");

} // namespace

QString texte_page()
{
    return QStringLiteral("This screen allows to transcribe with one click a column of data to code and to obtain a "
                          "whole column of data to print. The two columns will be transferred from then to a "
                          "spreadsheet by copying and pasting.\r\rIf information to be coded itself comprises several "
                          "lines or tabs, it will be surrounded by quotation marks (of Ascii order 34), which Excel "
                          "performs automatically in exporting its clipboard.");
}

QList<etape_formation> etapes_formation()
{
    return {
        {QStringLiteral("label_objectif"),
         QStringLiteral("This area details the goals to be met by new transcriptions:\r- coding;\r- options of "
                        "transcription.")},
        {QStringLiteral("lien_objectif_codage"),
         deux(QStringLiteral("This link leads to the screen allowing to choose a coding according to detailed "
                             "characteristics :\r- use ;\r- data to memorize ;\r- graphical representation."),
              fin_lien)},
        {QStringLiteral("lien_objectif_options"),
         deux(QStringLiteral("This link leads to the screen allowing to implement options of transcription, such as "
                             "adding quiet zones or check character, as well as other options specific to a "
                             "particular encoding."),
              fin_lien)},
        {QStringLiteral("lien_caracteres_acceptables"),
         QStringLiteral("This link gives informations about the number and the types of the characters allowed to "
                        "compose the data to code and on how to enter undisplayable chars.")},
        {QStringLiteral("lb_colonnes"),
         QStringLiteral("After importing the clipboard, this table will show:\r- in the first column, the number of "
                        "rows imported;\r- in the second column, the contents of the clipboard as information to be "
                        "coded.\r\rAfter transcription should be added:\r- the column of information to be printed;\r- "
                        "the possible errors or, in 2D, the form obtained or the minimal form required.\r\rClick a "
                        "cell to observe, transfer or modify its contents.")},
        {QStringLiteral("popup_format"),
         QStringLiteral("This menu allows to choose the \"data\" format of the barcodes obtained in the clipboard "
                        "after transcription of a column.\n\nWhen the font size determined previously in the "
                        "\"Create barcode\" tab is integer, it is possible to choose 3 different graphic formats "
                        "instead of the text format.\nTo choose between these formats, the simplest is to proceed by "
                        "successive attempts by \"pasting\" the various possible contents of the clipboard in the "
                        "printing or storage document.")},
        {QStringLiteral("lien_police_corps"),
         QStringLiteral("This link is reminiscent of the font name and sizet that will be embedded in the graphic "
                        "formats obtained by this tab in the clipboard.\n\nThese elements, which will affect the size "
                        "and legend of the resulting barcodes, must first be set in the \"Create barcode\" tab, or "
                        "even in the \"Set coding\" and \"Set options\" tabs.")},
        {QStringLiteral("lien_corps_fractionnaire"),
         QStringLiteral("This link appears when the font size previously determined in the \"Create barcode\" tab is "
                        "not integer, for example \"36.05\" and not \"36\".\n\nIn this case, it is not possible to "
                        "integrate this size in the proposed graphic formats: only the obtaining of the barcode in "
                        "text format remains possible.")},
        {QStringLiteral("popup_protection_texte"),
         deux(QStringLiteral("When the clipboard export is requested in text format, this menu allows  to choose "
                             "between a pure text format and a text format protected by quotes, in the manner of the "
                             "CSV format (Comma Separated Value)."),
              QStringLiteral("More detailed information is available under the link \"?\" right of the menu."))},
        {QStringLiteral("lien_protection"),
         QStringLiteral("When the clipboard export is requested in text format, this link opens a post-it specifying "
                        "what the text format protection is, what it is used for, how it is done and when to "
                        "implement it.")},
        {QStringLiteral("tf_nombre_erreurs"),
         QStringLiteral("This field displays the number of rows that have brought a transcription error.")},
        {QStringLiteral("bt_erreurs"),
         QStringLiteral("This button allows you to search in the table the line(s) which bring(s) a transcription "
                        "error.")},
        {QStringLiteral("bt_action"),
         QStringLiteral("Depending on the state of the table, this button allows to:\r- import the clipboard as a "
                        "column to code;\r- transcribe the column to code to obtain the column to print;\r- export "
                        "the column to print to the clipboard.\r\rThese tasks can be performed independently or "
                        "combined into a single operation and give or not a performance report.\r\rThis button can "
                        "also clear the table.")},
        {QStringLiteral("bt_aide"),
         QStringLiteral("This button displays or hides the various proposed aid to understanding the current "
                        "screen:\r- this window of self-learning;\r- a contextual help based on the cursor "
                        "position;\r- the documentation online.")},
    };
}

} // namespace trans_colonne

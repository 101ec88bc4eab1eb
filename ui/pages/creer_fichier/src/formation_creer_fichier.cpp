#include "quorvane/ui/pages/creer_fichier/formation_creer_fichier.h"

#include "quorvane/core/bibliotheque.h"

namespace creer_fichier {

namespace {

// The two links end with the same sentence, after two ends of line.
QString lien(const QString& texte)
{
    return texte + bibliotheque::eol(2)
           + QStringLiteral("You can also reach this screen by tabs or arrow to the right of the tabs.");
}

} // namespace

QString texte_page()
{
    return QStringLiteral("This screen allows to generate a text file consisting of a fixed number of rows "
                          "each storing an incremented barcode.\r\rThe information to be encoded will consist "
                          "of the following:\r- a left constant, or composed of characters allowable in the "
                          "current code, or blank;\r- a central integer part, with each new record will be "
                          "incremented;\r- a right constant, syntax similar to that of the left.");
}

QList<etape_formation> etapes_formation()
{
    return {
        {QStringLiteral("label_objectif"),
         QStringLiteral("This area details the goals to be met by new transcriptions:\r- coding;\r- options "
                        "of transcription.")},
        {QStringLiteral("lien_objectif_codage"),
         lien(QStringLiteral("This link leads to the screen allowing to choose a coding according to detailed "
                             "characteristics :\r- use ;\r- data to memorize ;\r- graphical representation."))},
        {QStringLiteral("lien_objectif_options"),
         lien(QStringLiteral("This link leads to the screen allowing to implement options of transcription, such "
                             "as adding quiet zones or check character, as well as other options specific to a "
                             "particular encoding."))},
        {QStringLiteral("lien_caracteres_acceptables"),
         QStringLiteral("This link gives informations about the number and the types of the characters "
                        "allowed to compose the data to code and on how to enter undisplayable chars.")},
        {QStringLiteral("tf_gauche"),
         QStringLiteral("Type here what you want to find to the left of each data to code.\r\rThe whole data "
                        "to code of the first row is immediately displayed in the right-most area.")},
        {QStringLiteral("tf_variable"),
         QStringLiteral("Type here what you want to find in the middle of each data to code.\r\rThis "
                        "information consists of digits which form a number that is incremented for each new "
                        "line.\rYou can include as many zeros as you want in the header, for example 0001 "
                        "for a series of barcode from 0001 to 9999.\r\rThe contents of the first row is "
                        "immediately displayed in the right area.")},
        {QStringLiteral("tf_droite"),
         QStringLiteral("Type here what you want to find to the right of each data to code.\r\rThe whole "
                        "data to code of the first row is immediately displayed in the right-most area.")},
        {QStringLiteral("tf_tout_premier"),
         QStringLiteral("View here what you will get as data to code in the first row of the result file.")},
        {QStringLiteral("tf_increment"),
         QStringLiteral("Type here the number to add to the variable to create a new row from the previous "
                        "one.")},
        {QStringLiteral("tf_nb_lignes"),
         QStringLiteral("Type here the total number of rows you want obtain in the result file.\r\rThe "
                        "contents of the last row is immediately displayed in the right area.")},
        {QStringLiteral("cb_memoriser_derniere_valeur"),
         QStringLiteral("When this box is checked, and after creating a file, the value of the incremented "
                        "variable is stored as original variable for the next creation.\r\rThe variable is "
                        "saved from one session of the software to another, and it is also possible to save "
                        "the state of the software, making it possible to maintain an incremented list, such "
                        "as a list of serial numbers.")},
        {QStringLiteral("cb_arret_sur_erreur"),
         QStringLiteral("When this box is checked, each error will be reported as soon as encountered by a "
                        "message that will leave the choice to continue or stop the record of the file.")},
        {QStringLiteral("tf_tout_dernier"),
         QStringLiteral("View here what you will get as data to code in the last row of the result file.")},
        {QStringLiteral("popup_delimiteur_final"),
         QStringLiteral("This menu lets you choose the delimiter to be inserted between the columns of the "
                        "output data file.")},
        {QStringLiteral("popup_codage_final"),
         QStringLiteral("This menu lets you choose the encoding of the output file.\r\rWith UTF-8, the "
                        "optional header consists of three bytes EF-BB-BF.\r\rWith UTF-16, the header is "
                        "usually present as two bytes FF-FE.")},
        {QStringLiteral("popup_fin_ligne"),
         QStringLiteral("This menu lets you choose the \"end of line\" char of the output data file, the "
                        "range of options depending on the encoding of this file.")},
        {QStringLiteral("popup_guillemets"),
         QStringLiteral("The double quotes surrounding fields are used to insert carriage returns or chars "
                        "indentical to the delimiter within these fields.\rThe software allows to choose to "
                        "add them as needed or always, or never added to the risk of reporting error in the "
                        "line if they are necessary.\rIn the latter case, the error is recorded in the first "
                        "erroneous field; the number of erroneous fields or erroneous lines which follow is "
                        "then unpredictable.")},
        {QStringLiteral("bt_colonnes_a_ajouter"),
         QStringLiteral("Click this button to add additional columns next to the results column, for:\r- the "
                        "check char, if it was added or controlled;\r- the data really coded, which may "
                        "differ from the information to code;\r- the caption that may or must be added next "
                        "to the barcode.\r\rNote: possibilities depend on the coding and the selected "
                        "transcription options.")},
        {QStringLiteral("tf_colonnes_a_ajouter"),
         QStringLiteral("This field displays the columns that will be added to the file to provide "
                        "additional data:\r- the check char;\r- the data really coded;\r- the "
                        "caption;\raccording to the selection button on the left.")},
        {QStringLiteral("bt_creer"),
         QStringLiteral("This button allows to designate the output data file and then start the generation.")},
        {QStringLiteral("bt_annuler"),
         QStringLiteral("Once the generation of a file launched, this button lets you interrupt the process.")},
        {QStringLiteral("bt_enregistrer_restaurer"),
         QStringLiteral("This button allows to save a state of the software in a parameter file to restore "
                        "it later, thus facilitating the work periodically.\r\rThis function can also be "
                        "achieved through the menus \"File: Save...\" and \"File: "
                        "Restore...\".\r\rRegistration concerns all settings for all tabs and all the "
                        "windows.")},
        {QStringLiteral("bt_aide"),
         QStringLiteral("This button displays or hides the various proposed aid to understanding the current "
                        "screen:\r- this window of self-learning;\r- a contextual help based on the cursor "
                        "position;\r- the documentation online.")},
    };
}

} // namespace creer_fichier

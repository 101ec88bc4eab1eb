// The self-learning texts of the transcribe-file page and of its preview window.
#include "quorvane/core/bibliotheque.h"
#include "quorvane/ui/pages/trans_fichier/csp_trans_fichier.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/jauge_thread.h"
#include "quorvane/ui/window/w_post_it.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace trans_fichier {

QString texte_formation_page()
{
    return QStringLiteral(
        "This screen allows to transcribe a file obtained from a data base or a spreadsheet.\r\rThe original file "
        "must be a text file and must memorize at least one record per line.\r\rA new file will be created with the "
        "data of the original file, but with one column \rtranscribed to allow teh printing of barcodes in variable "
        "printing processes.");
}

QStringList messages_formation_controles()
{
    const QString eol = bibliotheque::eol(1);
    const QString fin = QStringLiteral("You can also reach this screen by tabs or arrow to the right of the tabs.");
    const QString lien_codage = QStringLiteral(
        "This link leads to the screen allowing to choose a coding according to detailed characteristics :\r- use ;\r- "
        "data to memorize ;\r- graphical representation.");
    const QString lien_options = QStringLiteral(
        "This link leads to the screen allowing to implement options of transcription, such as adding quiet zones or "
        "check character, as well as other options specific to a particular encoding.");
    return {
        QStringLiteral("This area details the goals to be met by new transcriptions:\r- coding;\r- options of "
                       "transcription."),
        lien_codage + eol + eol + fin,
        lien_options + eol + eol + fin,
        QStringLiteral("This link gives informations about the number and the types of the characters allowed to "
                       "compose the data to code and on how to enter undisplayable chars."),
        QStringLiteral("This menu allows to choose the delimiter to search between the different columns of the file "
                       "to transcribe."),
        QStringLiteral("Enter here the number of the column to transcribe, so far as the file has not been setted as "
                       "single column.\r\rThe first column should be numbered 1."),
        QStringLiteral("This menu allows you to choose in what encoding the original file will be read.\r\rThis "
                       "setting must match that led to the creation of this file:\r- Mac Roman, UTF-8 or UTF-16 if "
                       "the data file was obtained under MacOS;\r- Windows, UTF-8 or UTF-16 if the data file was "
                       "obtained on Windows."),
        QStringLiteral("This box allows to preview the data of the file as the software see them according to the "
                       "settings of delimiter, column number and coding.\r\rAdjust these settings to the best of your "
                       "knowledge, check this box and then click the button \"Transcribe\": you view the file contents "
                       "then you can transcribe it or not, in whole or in part, according to what you see."),
        QStringLiteral("Choose here if you want the data to be printed as a barcode:\r- overwrite the column to be "
                       "coded;\r- fill a new column added to the right of the column to code."),
        QStringLiteral("When checked, this box brings an error when the data to code is empty."),
        QStringLiteral("When this box is checked, each error will be reported as soon as encountered by a message "
                       "that will leave the choice to continue or stop the record of the file."),
        QStringLiteral("This menu lets you choose the delimiter to be inserted between the columns of the output data "
                       "file.\r\rCaution: if the delimiter of the output data file is not the same as the delimiter "
                       "of the input data file, it is advisable to add quotation marks \"if necessary\" or "
                       "\"always\", except to generate an error when the new delimiter is included in a record."),
        QStringLiteral("This menu lets you choose the encoding of the output file.\nWarning: Some Mac Roman or Unicode "
                       "characters have no equivalent in Windows Latin 1 and vice versa. These characters will be "
                       "translated without error message or by \"?\" or by the non-accentuated equivalents.\n\nWith "
                       "UTF-8, the optional header consists of three bytes EF-BB-BF.\n\nWith UTF-16, the header is "
                       "usually present as two bytes FF-FE."),
        QStringLiteral("This menu lets you choose the \"end of line\" char of the output data file, the range of "
                       "options depending on the encoding of this file.\r\rWhatever choice, the \"end of line\" chars "
                       "possibly included in records protected by quotes will remain unchanged."),
        QStringLiteral("The double quotes surrounding fields are used to insert carriage returns or chars indentical "
                       "to the delimiter within these fields.\rThe software allows to choose to reproduce if they "
                       "were present in the imput data file, add them as needed or always, or never added to the "
                       "risk of reporting error in the line if they are necessary.\rIn the latter case, the error is "
                       "recorded in the first erroneous field; the number of erroneous fields or erroneous lines "
                       "which follow is then unpredictable."),
        QStringLiteral("Click this button to add additional columns next to the results column, for:\r- the check "
                       "char, if it was added or controlled;\r- the data really coded, which may differ from the "
                       "information to code;\r- the caption that may or must be added next to the barcode.\r\rNote: "
                       "possibilities depend on the coding and the selected transcription options."),
        QStringLiteral("This field displays the columns that will be added to the file to provide additional "
                       "data:\r- the check char;\r- the data really coded;\r- the caption;\raccording to the "
                       "selection button on the left."),
        QStringLiteral("This button allows to select the input data file, to designate the output data file and then "
                       "start the transcription.\n\nYou can also drag and drop a data file into the software window "
                       "or onto its icon."),
        QStringLiteral("This table shows the file as the software read it according to its current settings.\r\rIf "
                       "you see many characters U, change the encoding for UTF16.\r\rOnly the first 64 columns of a "
                       "file can be viewed in that window, but the file does not mean truncated."),
        QStringLiteral("When the preview covers only a part of the file, this field indicates the approximate number "
                       "of lines in the file, based on estimated lines scanned and displayed."),
        QStringLiteral("This button allows to set the number of really displayed columns.\r\rDecrease it to enlarge "
                       "the columns, increase it to see more columns at the same time."),
        QStringLiteral("This field indicates the number of columns actually displayed. Change this number by the "
                       "double button on the left."),
        QStringLiteral("This field shows the number of columns found in the file to preview.\r\rOnly the first 64 "
                       "columns can be displayed in this window."),
        QStringLiteral("This button stops the import of the file in the preview.\r\rStop the import will not affect "
                       "the later transcription, which will cover the entire file."),
        QStringLiteral("This button leads to the choice of the name of the file to obtain and then starts a partial "
                       "transcription of this file to validate the settings."),
        QStringLiteral("This button closes the preview without operation on the file."),
        QStringLiteral("This button leads to the choice of the name of the file to obtain and then starts the "
                       "transcription of all the lines of the file to transcript."),
        QStringLiteral("Once the transcription of a file launched, this button lets you interrupt the process."),
        QStringLiteral("This button allows to save a state of the software in a parameter file to restore it later, "
                       "thus facilitating the work periodically.\r\rThis function can also be achieved through the "
                       "menus \"File: Save...\" and \"File: Restore...\".\r\rRegistration concerns all settings for "
                       "all tabs and all the windows."),
        QStringLiteral("This button displays or hides the various proposed aid to understanding the current "
                       "screen:\r- this window of self-learning;\r- a contextual help based on the cursor "
                       "position;\r- the documentation online."),
    };
}

void csp_trans_fichier::init_formation_page(QString& texte, QString& url)
{
    (void)url;
    texte = texte_formation_page();
}

void csp_trans_fichier::init_formation_controles()
{
    const QStringList m = messages_formation_controles();
    w_previsu_table* w = w_previsu_table_;
    QList<QWidget*> page_avant;
    page_avant << label_objectif << lien_objectif_codage << lien_objectif_options << lien_caracteres_acceptables << popup_delimiteur_origine << tf_numero_colonne << popup_codage_origine << cb_previsualiser << popup_transcription << cb_erreur_sur_vierge << cb_arret_sur_erreur << popup_delimiteur_final << popup_codage_final << popup_fin_ligne << popup_guillemets << bt_colonnes_a_ajouter << tf_colonnes_a_ajouter << bt_transcrire;
    QList<QWidget*> fenetre;
    fenetre << w->table_formation << w->tf_nb_lignes_estime << w->bt_nb_colonnes_affichees << w->tf_nb_colonnes_affiche << w->tf_nb_colonnes_reel << w->bt_arreter_importation << w->bt_transcrire_partiel << w->bt_annuler << w->bt_transcrire_tout;
    QList<QWidget*> page_apres;
    page_apres << bt_annuler << bt_enregistrer_restaurer << bt_aide;
    int k = 0;
    for (QWidget* c : page_avant)
        ajout_controle_formation(c, m[k++], QString());
    for (QWidget* c : fenetre)
        ajout_controle_formation(c, m[k++], QString(), w);
    for (QWidget* c : page_apres)
        ajout_controle_formation(c, m[k++], QString());
}

} // namespace trans_fichier

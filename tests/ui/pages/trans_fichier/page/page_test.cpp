#include "outils.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/core/globales_generiques.h"
#include "quorvane/core/preferences.h"
#include "quorvane/tests/support/ligne_au_clavier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace trans_fichier;
using essais::PageFichier;

TEST_F(PageFichier, StartsWithFirstRowsAndColumnFieldDisabled)
{
    EXPECT_EQ(page->popup_delimiteur_origine->count(), 5);
    EXPECT_EQ(page->popup_codage_origine->count(), 5);
    EXPECT_EQ(page->popup_transcription->count(), 2);
    EXPECT_EQ(page->popup_delimiteur_final->count(), 4);
    EXPECT_EQ(page->popup_codage_final->count(), 6);
    EXPECT_EQ(page->popup_fin_ligne->count(), 5);
    EXPECT_EQ(page->popup_guillemets->count(), 4);
    for (QComboBox* p : {page->popup_delimiteur_origine, page->popup_codage_origine, page->popup_transcription,
                         page->popup_delimiteur_final, page->popup_codage_final, page->popup_fin_ligne,
                         page->popup_guillemets})
        EXPECT_EQ(p->currentIndex(), 0) << p->objectName().toStdString();
    EXPECT_EQ(page->popup_guillemets->itemData(1).toLongLong(), 2);
    EXPECT_EQ(page->popup_guillemets->itemData(2).toLongLong(), 1);
    EXPECT_FALSE(page->tf_numero_colonne->isEnabled());
    EXPECT_FALSE(page->label_numero_colonne->isEnabled());
    EXPECT_TRUE(page->interface_active());
    EXPECT_FALSE(page->bt_annuler->isEnabled());
    EXPECT_FALSE(page->jt_transcrire->jauge_visible());
    EXPECT_EQ(page->label_objectif->text(), QStringLiteral("Coding EAN 13"));
}

TEST_F(PageFichier, ColumnFieldFollowsTheSourceDelimiter)
{
    page->popup_delimiteur_origine->setCurrentIndex(1);
    EXPECT_TRUE(page->tf_numero_colonne->isEnabled());
    page->tf_numero_colonne->setText(QStringLiteral("12"));
    page->popup_delimiteur_origine->setCurrentIndex(0);
    EXPECT_TRUE(page->tf_numero_colonne->text().isEmpty());
    EXPECT_FALSE(page->tf_numero_colonne->isEnabled());
    EXPECT_FALSE(page->label_numero_colonne->isEnabled());
    page->popup_delimiteur_origine->setCurrentIndex(1);
    EXPECT_TRUE(page->tf_numero_colonne->isEnabled());
    EXPECT_TRUE(page->tf_numero_colonne->text().isEmpty());
    // A fourth digit is refused by the field.
    page->tf_numero_colonne->setText(QStringLiteral("123"));
    page->tf_numero_colonne->setText(QStringLiteral("1234"));
    EXPECT_EQ(page->tf_numero_colonne->text(), QStringLiteral("123"));
}

TEST_F(PageFichier, ResultEncodingKeepsTheEndOfLineItCanWrite)
{
    struct cas {
        int codage_avant, fin_avant, codage, fin_attendue;
    };
    // Rows: encodings 0 Mac Roman, 1 Windows Latin 1, 2.. Unicode; ends of line 0 LF, 1 CR, 2 CR LF, 3 U+2028.
    const cas table[] = {{2, 3, 0, 0}, {2, 3, 1, 2}, {0, 1, 1, 2}, {1, 2, 0, 0}, {1, 2, 4, 2}, {0, 1, 0, 1}};
    for (const cas& c : table) {
        SCOPED_TRACE(testing::Message() << c.codage_avant << "/" << c.fin_avant << " -> " << c.codage);
        {
            globales_generiques::changement_interne_garde g;
            page->popup_codage_final->setCurrentIndex(c.codage_avant);
            page->popup_fin_ligne->setCurrentIndex(c.fin_avant);
        }
        page->popup_codage_final->setCurrentIndex(c.codage);
        EXPECT_EQ(page->popup_fin_ligne->currentIndex(), c.fin_attendue);
    }
    // A settings restore leaves the pair as restored.
    globales_generiques::changement_interne_garde g;
    page->popup_fin_ligne->setCurrentIndex(2);
    page->popup_codage_final->setCurrentIndex(0);
    EXPECT_EQ(page->popup_fin_ligne->currentIndex(), 2);
}

TEST_F(PageFichier, EndOfLineMenuOffersOnlyWhatTheEncodingCarries)
{
    QList<bool> vus;
    int cochee = -2;
    int reponse = -1;
    page->choix_fin_ligne = [&](const QStringList& textes, const QList<bool>& permis, int c, QPoint) {
        EXPECT_EQ(textes.size(), 5);
        vus = permis;
        cochee = c;
        return reponse;
    };
    page->popup_codage_final->setCurrentIndex(1);
    QTest::mouseClick(page->popup_fin_ligne, Qt::LeftButton);
    EXPECT_EQ(vus, (QList<bool>{false, false, true, false, false}));
    EXPECT_EQ(cochee, 2);
    page->popup_codage_final->setCurrentIndex(0);
    reponse = 3;   // refused with Mac Roman: nothing changes
    QTest::mouseClick(page->popup_fin_ligne, Qt::LeftButton);
    EXPECT_EQ(vus, (QList<bool>{true, true, false, false, false}));
    EXPECT_EQ(page->popup_fin_ligne->currentIndex(), 0);
    reponse = 1;
    QTest::mouseClick(page->popup_fin_ligne, Qt::LeftButton);
    EXPECT_EQ(page->popup_fin_ligne->currentIndex(), 1);
    page->popup_codage_final->setCurrentIndex(2);
    reponse = 4;
    QTest::keyClick(page->popup_fin_ligne, Qt::Key_Down);
    EXPECT_EQ(vus, (QList<bool>{true, true, true, true, true}));
    EXPECT_EQ(page->popup_fin_ligne->currentIndex(), 4);
}

// The result encoding chosen from the keyboard one row at a time, and the end of line from its
// menu: the end of line kept is one the encoding writes, the menu offers only those, and the rows
// are what the settings store.
TEST_F(PageFichier, EncodingRowsChosenFromTheKeyboardKeepAnEndOfLineTheyWrite)
{
    QList<bool> permis;
    int reponse = -1;
    page->choix_fin_ligne = [&](const QStringList&, const QList<bool>& p, int, QPoint) {
        permis = p;
        return reponse;
    };
    const QList<bool> toutes{true, true, true, true, true};
    const QList<bool> mac{true, true, false, false, false};
    const QList<bool> windows{false, false, true, false, false};
    struct cas {
        const char* nom;
        Qt::Key touche;   // on the encoding pop-up; Qt::Key_unknown: the end-of-line menu
        int menu;         // the menu row answered
        const char* codage;
        const char* fin;
        QList<bool> permis;
    };
    const cas table[] = {
        {"Windows Latin 1", Qt::Key_Down, -1, "Windows Latin 1", "Windows (ascii 13 ascii 10)", windows},
        {"UTF-8 keeps CR LF", Qt::Key_Down, -1, "Unicode UTF-8", "Windows (ascii 13 ascii 10)", toutes},
        {"U+2028 from the menu", Qt::Key_unknown, 3, "Unicode UTF-8", "Unicode (U+2028) line separator", toutes},
        {"UTF-8 with BOM keeps it", Qt::Key_Down, -1, "Unicode UTF-8 with BOM", "Unicode (U+2028) line separator", toutes},
        {"Mac Roman takes LF", Qt::Key_Home, -1, "Mac Roman", "MacOS X / Unix (ascii 10)", mac},
        {"CR LF refused by Mac Roman", Qt::Key_unknown, 2, "Mac Roman", "MacOS X / Unix (ascii 10)", mac},
        {"CR from the menu", Qt::Key_unknown, 1, "Mac Roman", "MacOS 9 (ascii 13)", mac},
        {"Windows Latin 1 takes CR LF", Qt::Key_Down, -1, "Windows Latin 1", "Windows (ascii 13 ascii 10)", windows},
        {"UTF-16 without BOM keeps it", Qt::Key_End, -1, "Unicode UTF-16 without BOM", "Windows (ascii 13 ascii 10)", toutes},
        {"U+2029 from the menu", Qt::Key_unknown, 4, "Unicode UTF-16 without BOM", "Unicode (U+2029) paragraph separator", toutes},
        {"Mac Roman from U+2029", Qt::Key_Home, -1, "Mac Roman", "MacOS X / Unix (ascii 10)", mac},
    };
    page->show();
    page->popup_codage_final->setFocus();
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        permis.clear();
        if (c.touche == Qt::Key_unknown) {
            reponse = c.menu;
            QTest::mouseClick(page->popup_fin_ligne, Qt::LeftButton);
        } else {
            QTest::keyClick(page->popup_codage_final, c.touche);
            QTest::mouseClick(page->popup_fin_ligne, Qt::LeftButton);   // the menu, dismissed
            reponse = -1;
        }
        EXPECT_EQ(page->popup_codage_final->currentText(), QString::fromLatin1(c.codage));
        EXPECT_EQ(page->popup_fin_ligne->currentText(), QString::fromLatin1(c.fin));
        EXPECT_EQ(permis, c.permis);
        preferences::nouveau_dictionnaire();
        page->import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::exporte);
        const auto& d = preferences::dictionnaire_parametres();
        EXPECT_EQ(d.value("transcrire_fichier_popup_codage_final"), QString::number(page->popup_codage_final->currentIndex()));
        EXPECT_EQ(d.value("transcrire_fichier_popup_fin_ligne"), QString::number(page->popup_fin_ligne->currentIndex()));
    }
}

TEST_F(PageFichier, SettingsRoundTripAndMissingFlagsClearTheColumns)
{
    page->popup_delimiteur_origine->setCurrentIndex(3);
    page->tf_numero_colonne->setText(QStringLiteral("7"));
    page->popup_codage_origine->setCurrentIndex(2);
    page->cb_previsualiser->setChecked(true);
    page->popup_guillemets->setCurrentIndex(2);
    page->popup_codage_final->setCurrentIndex(4);
    page->popup_fin_ligne->setCurrentIndex(3);
    page->colonne_legende = true;
    preferences::nouveau_dictionnaire();
    page->import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::exporte);
    preferences::dictionnaire d = preferences::dictionnaire_parametres();
    EXPECT_EQ(d.value(QStringLiteral("transcrire_fichier_popup_delimiteur_origine")), QStringLiteral("3"));
    EXPECT_EQ(d.value(QStringLiteral("transcrire_fichier_tf_numero_colonne")), QStringLiteral("7"));

    auto autre = std::make_unique<csp_trans_fichier>();
    // A stored column number keeps its digits only; the flags absent are cleared.
    d[QStringLiteral("transcrire_fichier_tf_numero_colonne")] = QStringLiteral("a1b2");
    d.remove(QStringLiteral("transcrire_fichier_colonne_legende"));
    autre->colonne_legende = true;
    preferences::dictionnaire_parametres() = d;
    autre->import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::importe);
    EXPECT_EQ(autre->popup_delimiteur_origine->currentIndex(), 3);
    EXPECT_TRUE(autre->tf_numero_colonne->isEnabled());
    EXPECT_EQ(autre->tf_numero_colonne->text(), QStringLiteral("12"));
    EXPECT_EQ(autre->popup_codage_origine->currentIndex(), 2);
    EXPECT_TRUE(autre->cb_previsualiser->isChecked());
    EXPECT_EQ(autre->popup_guillemets->currentIndex(), 2);
    EXPECT_EQ(autre->popup_codage_final->currentIndex(), 4);
    EXPECT_EQ(autre->popup_fin_ligne->currentIndex(), 3);
    EXPECT_FALSE(autre->colonne_legende);
    EXPECT_TRUE(preferences::dictionnaire_parametres().isEmpty());

    // Delimiter row 0 restored: the column field is emptied and disabled.
    preferences::dictionnaire_parametres() = {{QStringLiteral("transcrire_fichier_popup_delimiteur_origine"), "0"},
                                              {QStringLiteral("transcrire_fichier_tf_numero_colonne"), ""}};
    autre->import_export_parametres(ui::cycle_parametres::etat, ui::sens_parametres::importe);
    EXPECT_TRUE(autre->tf_numero_colonne->text().isEmpty());
    EXPECT_FALSE(autre->tf_numero_colonne->isEnabled());
}

TEST_F(PageFichier, ColumnChecksRefuseBeforeAnyDialog)
{
    struct cas {
        QString numero;
        QString message;
    };
    const cas table[] = {
        {QString(), QStringLiteral("Error!\r\rIn the case of a table with several columns, the number of the column to "
                                   "transcribe must be specified!")},
        {QStringLiteral("0"), QStringLiteral("Error!\r\rThe column number cannot be zero!\r\rThe first column is noted 1 .")},
    };
    for (const cas& c : table) {
        alerte.questions.clear();
        page->popup_delimiteur_origine->setCurrentIndex(1);
        page->tf_numero_colonne->setText(c.numero);
        page->bt_transcrire->click();
        page->drop_fichier(chemin(QStringLiteral("x.txt")));
        ASSERT_EQ(alerte.questions.size(), 2);
        EXPECT_EQ(alerte.questions[0].msg, c.message);
        EXPECT_EQ(alerte.questions[1].msg, c.message);
        EXPECT_TRUE(fichiers.demandes.isEmpty());
        EXPECT_EQ(page->var_stade, enum_stade_fichier::repos);
    }
}

TEST_F(PageFichier, TranscribesAFileAndReturnsToRest)
{
    const QString source = fichier_ean(3);
    const QString resultat = chemin(QStringLiteral("sortie.csv"));
    choisit_point_virgule(2);
    page->popup_transcription->setCurrentIndex(1);   // replace the column
    fichiers.ouvertures.push_back(source);
    fichiers.enregistrements.push_back(resultat);
    page->bt_transcrire->click();
    EXPECT_FALSE(page->interface_active());
    EXPECT_TRUE(page->bt_annuler->isEnabled());
    EXPECT_FALSE(page->bt_enregistrer_restaurer->isVisibleTo(page.get()));
    ASSERT_TRUE(attend_repos());
    EXPECT_TRUE(page->interface_active());
    EXPECT_FALSE(page->bt_annuler->isEnabled());
    EXPECT_FALSE(page->jt_transcrire->jauge_visible());
    EXPECT_EQ(activations_codage, (QList<bool>{false, true}));
    // The save dialog suggested the data file's name with "_result".
    ASSERT_EQ(fichiers.demandes.size(), 2);
    EXPECT_TRUE(fichiers.demandes[1].nom_propose.startsWith(QStringLiteral("clients_result")));

    const QStringList codes = transcriptions_ean(3);
    QStringList attendu;
    for (int i = 0; i < 3; ++i)
        attendu << QStringLiteral("n%1;%2;x").arg(i).arg(codes[i]);
    EXPECT_EQ(QString::fromUtf8(lit(resultat)).toUtf8(), attendu.join(u'\n').toUtf8());
    EXPECT_EQ(page->dernier_resultat.lus, 3);
    EXPECT_TRUE(page->dernier_resultat.publie);
    ASSERT_FALSE(alerte.questions.isEmpty());
    EXPECT_TRUE(alerte.questions.back().msg.contains(QStringLiteral("3 lines were ")));
}

TEST_F(PageFichier, EachResultEncodingRowWritesItsEncoding)
{
    using enum plateforme::encodage;
    struct cas {
        plateforme::codage_texte codage;
        const char* fin;   // the end of line the row leaves from LF
    };
    const cas table[] = {
        {{macroman, false}, "\n"}, {{windows_latin1, false}, "\r\n"}, {{utf8, false}, "\n"},
        {{utf8, true}, "\n"},      {{utf16le, true}, "\n"},          {{utf16le, false}, "\n"},
    };
    ASSERT_EQ(page->popup_codage_final->count(), int(std::size(table)));
    const QString source = fichier_ean(2);
    choisit_point_virgule(2);
    page->popup_transcription->setCurrentIndex(1);   // replace the column
    const QStringList codes = transcriptions_ean(2);
    QStringList lignes;
    for (int i = 0; i < 2; ++i)
        lignes << QStringLiteral("n%1;%2;x").arg(i).arg(codes[i]);
    for (int rang = 0; rang < int(std::size(table)); ++rang) {
        SCOPED_TRACE(page->popup_codage_final->itemText(rang).toStdString());
        page->popup_fin_ligne->setCurrentIndex(0);
        page->popup_codage_final->setCurrentIndex(rang);
        const QString resultat = chemin(QStringLiteral("sortie%1.csv").arg(rang));
        fichiers.ouvertures.push_back(source);
        fichiers.enregistrements.push_back(resultat);
        page->bt_transcrire->click();
        ASSERT_TRUE(attend_repos());
        const plateforme::codage_texte c = table[rang].codage;
        const QByteArray attendu = (c.bom ? plateforme::marque_ordre(c.enc) : QByteArray())
            + plateforme::encode(lignes.join(QString::fromLatin1(table[rang].fin)), c.enc);
        EXPECT_EQ(lit(resultat).toHex(' '), attendu.toHex(' '));
    }
}

// Each action row chosen from the keyboard places the transcribed column its own way; the settings
// store the row, and the row read back from them places it the same way.
TEST_F(PageFichier, EachActionRowPlacesTheTranscribedColumnItsOwnWay)
{
    struct cas {
        const char* ligne;
        int touches_bas;
        const char* reglage;   // what the settings store
        const char* modele;    // a result line: %1 the record, %2 its transcription
    };
    const cas table[] = {
        {.ligne = "add a column", .touches_bas = 0, .reglage = "0", .modele = "n%1;59012341234%1;%2;x"},
        {.ligne = "replace the column", .touches_bas = 1, .reglage = "1", .modele = "n%1;%2;x"},
    };
    const QString source = fichier_ean(2);
    const QStringList codes = transcriptions_ean(2);
    choisit_point_virgule(2);
    const QString clef = QStringLiteral("transcrire_fichier_popup_transcription");
    int run = 0;
    const auto transcrit = [&](const cas& c) {
        const QString resultat = chemin(QStringLiteral("sortie%1.csv").arg(++run));
        fichiers.ouvertures.push_back(source);
        fichiers.enregistrements.push_back(resultat);
        page->bt_transcrire->click();
        ASSERT_TRUE(attend_repos());
        QStringList attendu;
        for (int i = 0; i < 2; ++i)
            attendu << QString::fromLatin1(c.modele).arg(i).arg(codes[i]);
        EXPECT_EQ(QString::fromUtf8(lit(resultat)), attendu.join(u'\n'));
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.ligne);
        essais::choisit_ligne_au_clavier(page->popup_transcription, c.touches_bas);
        ASSERT_EQ(page->popup_transcription->currentText(), QString::fromLatin1(c.ligne));
        transcrit(c);
        preferences::nouveau_dictionnaire();
        page->import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::exporte);
        const preferences::dictionnaire stocke = preferences::dictionnaire_parametres();
        EXPECT_EQ(stocke.value(clef), QString::fromLatin1(c.reglage));
        // Moved off the row, then the stored row read back.
        QTest::keyClick(page->popup_transcription, c.touches_bas == 0 ? Qt::Key_End : Qt::Key_Home);
        ASSERT_NE(page->popup_transcription->currentText(), QString::fromLatin1(c.ligne));
        preferences::dictionnaire_parametres() = {{clef, stocke.value(clef)}};
        page->import_export_parametres(ui::cycle_parametres::etat, ui::sens_parametres::importe);
        ASSERT_EQ(page->popup_transcription->currentText(), QString::fromLatin1(c.ligne));
        transcrit(c);
    }
    preferences::nouveau_dictionnaire();
}

TEST_F(PageFichier, ResultThatIsTheDataFileIsRefused)
{
    const QString source = fichier_ean(2);
    const QByteArray avant = lit(source);
    choisit_point_virgule(2);
    fichiers.ouvertures.push_back(source);
    fichiers.enregistrements.push_back(source);
    page->bt_transcrire->click();
    ASSERT_TRUE(attend_repos());
    EXPECT_EQ(lit(source), avant);
    EXPECT_TRUE(page->interface_active());
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_FALSE(page->jt_transcrire->jauge_visible());
}

TEST_F(PageFichier, CancelledSaveDialogLeavesThePageAtRest)
{
    choisit_point_virgule(2);
    fichiers.ouvertures.push_back(fichier_ean(2));
    page->bt_transcrire->click();
    EXPECT_EQ(page->var_stade, enum_stade_fichier::repos);
    EXPECT_TRUE(page->interface_active());
    EXPECT_TRUE(alerte.questions.isEmpty());
    EXPECT_TRUE(activations_codage.isEmpty() || activations_codage.back());
}

TEST_F(PageFichier, ByteOrderMarkCorrectsTheSourceEncodingOnce)
{
    const QString source = ecrit(QStringLiteral("bom.txt"), QByteArray("\xEF\xBB\xBF") + "590123412345\n");
    fichiers.ouvertures.push_back(source);
    fichiers.enregistrements.push_back(chemin(QStringLiteral("bom_result.txt")));
    page->bt_transcrire->click();
    ASSERT_TRUE(attend_repos());
    EXPECT_EQ(page->popup_codage_origine->currentText(), QStringLiteral("Unicode UTF-8"));
    EXPECT_EQ(messages().count(message_correction_codage()), 1);
    // Already on UTF-8: no message the second time.
    alerte.questions.clear();
    fichiers.ouvertures.push_back(source);
    fichiers.enregistrements.push_back(chemin(QStringLiteral("bom_result2.txt")));
    page->bt_transcrire->click();
    ASSERT_TRUE(attend_repos());
    EXPECT_EQ(messages().count(message_correction_codage()), 0);
}

TEST_F(PageFichier, DroppedFileRunsWithoutTheOpenDialog)
{
    const QString source = fichier_ean(4);
    choisit_point_virgule(2);
    fichiers.enregistrements.push_back(chemin(QStringLiteral("depot.csv")));
    page->drop_fichier(source);
    ASSERT_TRUE(attend_repos());
    EXPECT_EQ(fichiers.demandes.size(), 1);   // the save dialog only
    EXPECT_EQ(lit(chemin(QStringLiteral("depot.csv"))).count('\n'), 3);
}

TEST_F(PageFichier, FileLockCarriesTheOtherFilePageAlong)
{
    // A stand-in for the create-file page.
    QObject autre;
    bool autre_active = true;
    bool autre_annuler = true;
    int ecritures = 0;
    verrou_fichier::inscrit(&autre, {[&] { return autre_active; },
                                     [&](bool v) {
                                         ++ecritures;
                                         autre_active = v;
                                         autre_annuler = !v;
                                         verrou_fichier::propage(&autre, v);
                                     },
                                     [&] { autre_annuler = false; }});
    page->set_interface_active(false);
    EXPECT_FALSE(autre_active);
    EXPECT_FALSE(autre_annuler);   // only the page that runs offers Cancel
    EXPECT_TRUE(page->bt_annuler->isEnabled());
    EXPECT_EQ(activations_codage, QList<bool>{false});
    // The same value again changes nothing elsewhere.
    page->set_interface_active(false);
    EXPECT_EQ(ecritures, 1);
    EXPECT_EQ(activations_codage, QList<bool>{false});
    page->set_interface_active(true);
    EXPECT_TRUE(autre_active);
    EXPECT_EQ(activations_codage, (QList<bool>{false, true}));
    // The column field comes back only when it holds a number.
    EXPECT_FALSE(page->tf_numero_colonne->isEnabled());
}

TEST_F(PageFichier, CancelStopsATranscriptionAfterTheRecordInHand)
{
    // Stop on error with a failing first record: the question waits while Cancel is pressed.
    const QString source = ecrit(QStringLiteral("erreurs.txt"), "abc\n590123412345\n590123412345\n");
    page->cb_arret_sur_erreur->setChecked(true);
    fichiers.ouvertures.push_back(source);
    fichiers.enregistrements.push_back(chemin(QStringLiteral("arret.txt")));
    alerte.repondeur = [this](const ui::alerte_factice::question& q) {
        if (q.choix.contains(QStringLiteral("Go on"))) {
            page->bt_annuler->click();
            return ui::alerte_factice::clic("Go on");
        }
        return ui::alerte_factice::reponse{.code = 1};
    };
    page->bt_transcrire->click();
    ASSERT_TRUE(attend_repos());
    EXPECT_TRUE(page->dernier_resultat.quantite_restreinte);
    EXPECT_LT(page->dernier_resultat.lus, 3);
    EXPECT_TRUE(alerte.questions.back().msg.contains(QStringLiteral("(amount limited by operator cancel)")));
}

TEST_F(PageFichier, QuitAsksOnlyWhileAJobWorks)
{
    EXPECT_TRUE(page->quitter());
    EXPECT_TRUE(alerte.questions.isEmpty());
}

TEST_F(PageFichier, SelfLearningRegistersThePageAndItsPreviewWindow)
{
    ASSERT_EQ(page->messages_formation().size(), 31);
    EXPECT_EQ(page->messages_formation()[0], texte_formation_page());
    const QList<QWidget*> c = page->controles_formation();
    EXPECT_EQ(c[19], page->previsu()->table_formation);
    EXPECT_EQ(c[26], page->previsu()->bt_annuler);
    EXPECT_EQ(c[28], page->bt_annuler);
    EXPECT_NE(page->messages_formation()[26], page->messages_formation()[28]);
    const QString fin = QStringLiteral("You can also reach this screen by tabs or arrow to the right of the tabs.");
    EXPECT_TRUE(page->messages_formation()[2].endsWith(bibliotheque::eol(2) + fin));
    EXPECT_TRUE(page->messages_formation()[3].endsWith(bibliotheque::eol(2) + fin));
}

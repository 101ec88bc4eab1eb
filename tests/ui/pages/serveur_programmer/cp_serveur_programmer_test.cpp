// The client-programming page driven as a programmer drives it, offscreen: its pop-ups, its
// menus through the menu seam, its dialogs through the scripted answerer and file dialogs.
#include "../appli_pages.h"
#include "../liens.h"
#include "quorvane/tests/support/clic.h"
#include "quorvane/tests/support/dialogue.h"
#include "../../server/support.h"

#include "quorvane/core/dialogues.h"
#include "quorvane/core/messages.h"
#include "quorvane/platform/codec.h"
#include "quorvane/platform/texte.h"
#include "quorvane/server/instructions.h"
#include "quorvane/server/parametre.h"
#include "quorvane/server/serveur.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/pages/serveur_programmer/cp_serveur_programmer.h"
#include "quorvane/ui/server/fenetres/commun.h"
#include "quorvane/ui/server/programmation_client.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/w_alerte.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QtEndian>

namespace {

struct hote_page : test_ui_serveur::hote_test {
    QStringList dossiers;
    void ouvre_dossier(const QString& c) override { dossiers << c; }
};

// File dialogs answered from a list (nothing: cancelled).
struct dialogues_script : bibliotheque::dialogues_fichiers {
    QList<std::optional<QString>> reponses;
    QList<bibliotheque::demande_dialogue> demandes;
    std::optional<QString> suivante(const bibliotheque::demande_dialogue& d)
    {
        demandes << d;
        return reponses.isEmpty() ? std::nullopt : reponses.takeFirst();
    }
    std::optional<QString> ouvrir(const bibliotheque::demande_dialogue& d) override { return suivante(d); }
    std::optional<QString> enregistrer(const bibliotheque::demande_dialogue& d) override { return suivante(d); }
    std::optional<QString> choisir_dossier(const bibliotheque::demande_dialogue& d) override { return suivante(d); }
};

class ClientProgrammingPage : public test_ui_serveur::DossiersTest {
protected:
    hote_page app;
    ui::alerte_factice alerte;
    dialogues_script fichiers;
    QStringList urls;
    QList<QList<ui_serveur::ligne_menu>> menus;
    QStringList reponses_menus;
    std::unique_ptr<cp_serveur_programmer> p;

    void SetUp() override
    {
        DossiersTest::SetUp();
        serveur::installe_hote(&app);
        ui::installe_dialogue(&alerte);
        bibliotheque::installe_dialogues(&fichiers);
        bibliotheque::installe_ouvreur_url([this](const QUrl& u) {
            urls << u.toString();
            return true;
        });
        ui_serveur::choix_menu = [this](const QList<ui_serveur::ligne_menu>& l, QPoint) {
            menus << l;
            if (reponses_menus.isEmpty())
                return qsizetype(-1);
            const QString r = reponses_menus.takeFirst();
            for (qsizetype i = 0; i < l.size(); ++i)
                if (l[i].texte == r)
                    return i;
            return qsizetype(-1);
        };
        transcription_partage::numero_codage_appli = 1;
        p = std::make_unique<cp_serveur_programmer>();
        p->ouvre();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void TearDown() override
    {
        p.reset();
        ui_serveur::choix_menu = {};
        bibliotheque::installe_ouvreur_url({});
        bibliotheque::installe_dialogues(nullptr);
        ui::installe_dialogue(nullptr);
        DossiersTest::TearDown();
    }
    int64_t champ(int position) const
    {
        const QByteArray o = lit(reglages() + "/Quorvane_6_0_server.prefs");
        return o.size() == 288 ? qFromBigEndian<qint64>(o.constData() + position) : -1;
    }
    static QString presse_papiers() { return QGuiApplication::clipboard()->text(); }
    void encodage(const QString& libelle) { p->popup_encodage->setCurrentText(libelle); }
    QString fin_ligne() const { return p->popup_fin_ligne->currentText(); }
    void clic_menu(QPushButton* b, const QString& reponse)
    {
        reponses_menus << reponse;
        QTest::mousePress(b, Qt::LeftButton);
    }
};

using essais::dialogue::clique;

const QString lf = QStringLiteral("MacOS X / Unix (ascii 10)");
const QString cr = QStringLiteral("MacOS 9 (ascii 13)");
const QString crlf = QStringLiteral("Windows (ascii 13 ascii 10)");
const QString u2028 = QStringLiteral("Unicode (U+2028) line separator");

} // namespace

TEST_F(ClientProgrammingPage, GoalTextFollowsTheOptionsPageOnItsKindsOnly)
{
    QString texte = QStringLiteral("EAN 13 with quiet zones");
    p->mention_objectif = [&] { return texte; };
    p->maj_depuis(ui::genre_maj::init);
    EXPECT_EQ(p->label_objectif->text(), texte);
    using ui::genre_maj;
    for (genre_maj genre : {genre_maj::pref, genre_maj::etat, genre_maj::codage, genre_maj::options}) {
        texte = ui::nom_genre_maj(genre);
        p->maj_depuis(genre);
        EXPECT_EQ(p->label_objectif->text(), texte);
    }
    p->mention_objectif = [] { return QStringLiteral("changed"); };
    p->maj_depuis(ui::genre_maj::police);
    p->maj_depuis(ui::genre_maj::formation);
    EXPECT_EQ(p->label_objectif->text(), "options");
}

TEST_F(ClientProgrammingPage, EndOfLineFollowsTheEncodingRule)
{
    EXPECT_EQ(p->popup_encodage->currentText(), "Mac Roman");
    EXPECT_EQ(fin_ligne(), lf);
    encodage(QStringLiteral("Unicode UTF-8 without BOM"));
    p->popup_fin_ligne->setCurrentText(cr);
    encodage(QStringLiteral("Mac Roman"));
    EXPECT_EQ(fin_ligne(), cr);
    encodage(QStringLiteral("Windows Latin 1"));
    EXPECT_EQ(fin_ligne(), crlf);
    encodage(QStringLiteral("Unicode UTF-16 BigEndian with BOM"));
    EXPECT_EQ(fin_ligne(), crlf);
    p->popup_fin_ligne->setCurrentText(u2028);
    encodage(QStringLiteral("Mac Roman"));
    EXPECT_EQ(fin_ligne(), lf);

    // The end-of-line menu: every row shown, only those the encoding allows enabled.
    encodage(QStringLiteral("Windows Latin 1"));
    reponses_menus << lf;
    QTest::mousePress(p->popup_fin_ligne, Qt::LeftButton);
    ASSERT_EQ(menus.size(), 1);
    ASSERT_EQ(menus[0].size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(menus[0][i].active, i == 2) << i;
        EXPECT_EQ(menus[0][i].cochee, i == 2) << i;
    }
    EXPECT_EQ(fin_ligne(), crlf); // a disabled row cannot be chosen
    encodage(QStringLiteral("Unicode UTF-8 with BOM"));
    reponses_menus << u2028;
    QTest::mousePress(p->popup_fin_ligne, Qt::LeftButton);
    EXPECT_EQ(fin_ligne(), u2028);
}

// The encoding chosen from the keyboard one row at a time, the end of line from its menu or its
// own keys: the end of line kept is one the encoding takes, and the menu enables only those.
TEST_F(ClientProgrammingPage, EncodingRowsChosenFromTheKeyboardKeepAnEndOfLineTheyTake)
{
    const QString ps = QStringLiteral("Unicode (U+2029) paragraph separator");
    const QList<bool> toutes{true, true, true, true, true};
    const QList<bool> mac{true, true, false, false, false};
    const QList<bool> windows{false, false, true, false, false};
    enum class ou { encodage, fin_ligne, menu };
    struct cas {
        const char* nom;
        ou cible;
        Qt::Key touche;   // on the encoding or end-of-line pop-up
        QString menu;     // the menu row answered
        const char* encodage;
        QString fin;
        QList<bool> actives;   // of the menu opened after the step
    };
    const cas table[] = {
        {"CR from the menu", ou::menu, Qt::Key_unknown, cr, "Mac Roman", cr, mac},
        {"CR LF refused by Mac Roman's keys", ou::fin_ligne, Qt::Key_Down, {}, "Mac Roman", lf, mac},
        {"Windows Latin 1 takes CR LF", ou::encodage, Qt::Key_Down, {}, "Windows Latin 1", crlf, windows},
        {"U+2028 refused by Windows Latin 1's keys", ou::fin_ligne, Qt::Key_Down, {}, "Windows Latin 1", crlf, windows},
        {"UTF-8 keeps CR LF", ou::encodage, Qt::Key_Down, {}, "Unicode UTF-8 without BOM", crlf, toutes},
        {"U+2028 from the keys", ou::fin_ligne, Qt::Key_Down, {}, "Unicode UTF-8 without BOM", u2028, toutes},
        {"UTF-8 with BOM keeps U+2028", ou::encodage, Qt::Key_Down, {}, "Unicode UTF-8 with BOM", u2028, toutes},
        {"U+2029 from the menu", ou::menu, Qt::Key_unknown, ps, "Unicode UTF-8 with BOM", ps, toutes},
        {"UTF-16 BigEndian with BOM keeps it", ou::encodage, Qt::Key_End, {}, "Unicode UTF-16 BigEndian with BOM", ps, toutes},
        {"Mac Roman from U+2029", ou::encodage, Qt::Key_Home, {}, "Mac Roman", lf, mac},
        {"Windows Latin 1 from LF", ou::encodage, Qt::Key_Down, {}, "Windows Latin 1", crlf, windows},
    };
    p->show();
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        switch (c.cible) {
        case ou::encodage: QTest::keyClick(p->popup_encodage, c.touche); break;
        case ou::fin_ligne: QTest::keyClick(p->popup_fin_ligne, c.touche); break;
        case ou::menu:
            reponses_menus << c.menu;
            QTest::mousePress(p->popup_fin_ligne, Qt::LeftButton);
            QTest::mouseRelease(p->popup_fin_ligne, Qt::LeftButton);
            break;
        }
        EXPECT_EQ(p->popup_encodage->currentText(), QString::fromLatin1(c.encodage));
        EXPECT_EQ(fin_ligne(), c.fin);
        // The menu opened now, then dismissed.
        menus.clear();
        QTest::mousePress(p->popup_fin_ligne, Qt::LeftButton);
        QTest::mouseRelease(p->popup_fin_ligne, Qt::LeftButton);
        ASSERT_EQ(menus.size(), 1);
        QList<bool> actives;
        for (const ui_serveur::ligne_menu& l : menus[0])
            actives << l.active;
        EXPECT_EQ(actives, c.actives);
        EXPECT_EQ(fin_ligne(), c.fin);
    }
}

TEST_F(ClientProgrammingPage, EchoBoxWritesTheSettingAtEachChangeOnly)
{
    EXPECT_FALSE(existe(reglages() + "/Quorvane_6_0_server.prefs"));
    p->cb_afficher_ligne_commande->click();
    EXPECT_EQ(serveur::serveur_afficher_ligne_commande.load(), 1);
    EXPECT_EQ(champ(32), 1);
    p->cb_afficher_ligne_commande->click();
    EXPECT_EQ(champ(32), 0);
    serveur::serveur_afficher_ligne_commande = 1;
    cp_serveur_programmer autre;
    EXPECT_TRUE(autre.cb_afficher_ligne_commande->isChecked());
    EXPECT_EQ(champ(32), 0); // creation writes nothing
}

// Another launch clears the echo setting in the settings file (the "do not show at upcoming
// launches" box of its echo window): shown again, the page's box follows, and the file keeps it.
TEST_F(ClientProgrammingPage, EchoBoxFollowsTheSettingAnotherLaunchCleared)
{
    app.definit_lancement_selon_preferences_operateur(serveur::lancement_toutes_fonctions);
    p->show();
    p->cb_afficher_ligne_commande->click();
    ASSERT_EQ(champ(32), 1);
    const QString fichier = reglages() + "/Quorvane_6_0_server.prefs";
    QByteArray o = lit(fichier);
    qToBigEndian<qint64>(0, o.data() + 32);
    ecrit(fichier, o);

    p->hide();
    p->show();
    EXPECT_FALSE(p->cb_afficher_ligne_commande->isChecked());
    EXPECT_EQ(serveur::serveur_afficher_ligne_commande.load(), 0);
    EXPECT_EQ(champ(32), 0);
}

TEST_F(ClientProgrammingPage, MissingDataAsksForItBeforeAnyExample)
{
    for (const QString& texte : {QString(), QStringLiteral("\n\n"), QStringLiteral("Type here the data to code!\n1")}) {
        alerte.questions.clear();
        p->ta_info_a_coder->setPlainText(texte);
        clic_menu(p->bt_obtenir_exemples, QStringLiteral("Obtain an example of instructions file"));
        ASSERT_EQ(alerte.questions.size(), 1);
        EXPECT_TRUE(alerte.questions[0].msg.startsWith("Obtaining an instructions file requires prior entry"));
        EXPECT_EQ(p->ta_info_a_coder->toPlainText(), "Type here the data to code!");
        EXPECT_TRUE(fichiers.demandes.isEmpty());
    }
}

// Each line of the data is one datum: a paste that would make a line longer than the longest
// datum is refused with a message and the data stay; long lines within it are taken.
TEST_F(ClientProgrammingPage, DataLinesKeepToTheLongestDatum)
{
    const qsizetype borne = plateforme::longueur_max_donnee;
    p->ta_info_a_coder->setPlainText(QStringLiteral("123"));
    p->ta_info_a_coder->setFocus();
    alerte.questions.clear();
    QGuiApplication::clipboard()->setText(QString(2000000, u'7'));
    QTest::keyClick(p->ta_info_a_coder, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(p->ta_info_a_coder->toPlainText(), "123");
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_TRUE(alerte.questions[0].msg.contains(QStringLiteral("at most %1 characters").arg(borne)));
    alerte.questions.clear();
    QTest::keyClick(p->ta_info_a_coder, Qt::Key_End, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(u'\n' + QString(borne, u'4') + u'\n' + QString(borne, u'5'));
    QTest::keyClick(p->ta_info_a_coder, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(p->ta_info_a_coder->toPlainText().size(), 3 + 2 * (borne + 1));
    EXPECT_TRUE(alerte.questions.isEmpty());
    QGuiApplication::clipboard()->clear();
}

// The process-number field holds a process number: a paste far too long is refused in those
// words; the barcode wording stays with the data.
TEST_F(ClientProgrammingPage, ProcessNumberRefusesAHugePasteInItsOwnWords)
{
    const QString avant = p->tf_numero_client->text();
    p->tf_numero_client->setFocus();
    alerte.questions.clear();
    QGuiApplication::clipboard()->setText(QString(2000000, u'7'));
    QTest::keyClick(p->tf_numero_client, Qt::Key_V, Qt::ControlModifier);
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(p->tf_numero_client->text(), avant);
    ASSERT_EQ(alerte.questions.size(), 1);
    const QString& msg = alerte.questions[0].msg;
    EXPECT_TRUE(msg.contains(u"a process number")) << msg.toStdString();
    EXPECT_TRUE(msg.contains(u"at most 9 digits")) << msg.toStdString();
    EXPECT_FALSE(msg.contains(u"barcode")) << msg.toStdString();
}

// A text file dropped on the data brings its lines, as on the other data fields, never its
// address; another file is refused while it is dragged, and so is a text file whose drop the
// data would refuse (a line longer than the longest datum).
TEST_F(ClientProgrammingPage, FileDroppedOnTheDataIsReadAsTheOtherDataFieldsDo)
{
    QWidget* cible = p->ta_info_a_coder->viewport();
    p->ta_info_a_coder->resize(300, 120);
    p->ta_info_a_coder->setPlainText(QString());
    const auto ecrit_fichier = [&](const char* nom, const QByteArray& octets) {
        const QString c = temp.filePath(QString::fromLatin1(nom));
        QFile f(c);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        return c;
    };
    const QString texte = ecrit_fichier("lignes.txt", "978014300723\r\n590123412345");
    const QString image = ecrit_fichier("image.png", "x");
    const QString grand = ecrit_fichier("grand.txt", QByteArray(2 * 1024 * 1024, '7'));
    const QPoint centre(cible->width() / 2, cible->height() / 2);
    const auto glisse = [&](const QString& chemin) {
        QMimeData m;
        m.setUrls({QUrl::fromLocalFile(chemin)});
        QDragEnterEvent entree(centre, Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cible, &entree);
        QDragMoveEvent mouvement(centre, Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cible, &mouvement);
        return entree.isAccepted() && mouvement.isAccepted();
    };
    EXPECT_FALSE(glisse(image));
    EXPECT_FALSE(glisse(grand));
    ASSERT_TRUE(glisse(texte));
    QMimeData m;
    m.setUrls({QUrl::fromLocalFile(texte)});
    QDropEvent depot(QPointF(centre), Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cible, &depot);
    EXPECT_TRUE(depot.isAccepted());
    EXPECT_EQ(p->ta_info_a_coder->toPlainText(), QStringLiteral("978014300723\n590123412345"));
    EXPECT_TRUE(alerte.questions.isEmpty());
}

TEST_F(ClientProgrammingPage, ExampleFileIsWrittenAsTheServerReadsIt)
{
    encodage(QStringLiteral("Unicode UTF-16 BigEndian with BOM"));
    p->popup_fin_ligne->setCurrentText(cr);
    p->tf_numero_client->setText(QStringLiteral("007"));
    p->ta_info_a_coder->setPlainText(QStringLiteral("978014300723\n\n590123412345\n\n"));
    const QString chemin = temp.filePath(QStringLiteral("documents/instructions.quorvane"));
    fichiers.reponses << chemin;
    alerte.a_venir << ui::alerte_factice::reponse{.code = 2};   // the link "Open the obtained file folder"
    clic_menu(p->bt_obtenir_exemples, QStringLiteral("Obtain an example of instructions file"));

    // Trailing empty lines left the area; the empty line between the data stays a datum.
    EXPECT_EQ(p->ta_info_a_coder->toPlainText(), "978014300723\n\n590123412345");
    ASSERT_EQ(fichiers.demandes.size(), 1);
    EXPECT_EQ(fichiers.demandes[0].nom_propose, "instructions.quorvane");
    const QByteArray octets = lit(chemin);
    EXPECT_EQ(octets, serveur::compose_instructions({plateforme::encodage::utf16be, true}, QStringLiteral("\r"),
                                                    QStringLiteral("7"), serveur::serveur_parametre_transcription(),
                                                    {QStringLiteral("978014300723"), QString(),
                                                     QStringLiteral("590123412345")}));
    EXPECT_TRUE(octets.startsWith(QByteArray::fromHex("FEFF00A7")));
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_TRUE(alerte.questions[0].msg.contains("by a byte editor"));
    EXPECT_EQ(app.dossiers, QStringList({temp.filePath(QStringLiteral("documents"))}));
}

TEST_F(ClientProgrammingPage, ExampleCommandLinesGoToTheClipboard)
{
    encodage(QStringLiteral("Unicode UTF-8 without BOM"));
    p->tf_numero_client->setText(QStringLiteral("12"));
    p->ta_info_a_coder->setPlainText(QStringLiteral("123\n45 6"));
    const QString parametre = serveur::serveur_parametre_transcription();
    struct cas {
        const char* ligne;
        const char* message;
        QString attendu;
    } const cas_[] = {
        {"to obtain results in the clipboard", "the clipboard\u00A0:", "-c " + parametre + " 123 45\u00A7326"},
        {"to obtain results in the standard output StdOut", "the StdOut output\u00A0:",
         "-s U8 10 " + parametre + " 123 45\u00A7326"},
        {"by direct transfert of instructions", "Results\" subfolder\u00A0:",
         "-f 12 U8 10 " + parametre + " 123 45\u00A7326"},
    };
    for (const cas& c : cas_) {
        SCOPED_TRACE(c.ligne);
        alerte.questions.clear();
        clic_menu(p->bt_obtenir_exemples, QString::fromUtf8(c.ligne));
        EXPECT_EQ(presse_papiers(), c.attendu);
        ASSERT_EQ(alerte.questions.size(), 1);
        EXPECT_TRUE(alerte.questions[0].msg.contains(c.attendu));
        EXPECT_TRUE(alerte.questions[0].msg.contains(QString::fromUtf8(c.message)));
    }
    // The menu as the operator sees it: the file row, then the command lines in their submenus.
    ASSERT_FALSE(menus.isEmpty());
    EXPECT_EQ(menus[0].size(), ui_serveur::menu_exemples().size());
    EXPECT_EQ(menus[0][5].niveau, 2);
}

TEST_F(ClientProgrammingPage, ALoneSectionSignIsRefusedOnACommandLineButNotInAFile)
{
    p->ta_info_a_coder->setPlainText(QStringLiteral("12\n\u00A7"));
    clic_menu(p->bt_obtenir_exemples, QStringLiteral("by direct transfert of instructions"));
    EXPECT_EQ(presse_papiers(), "before");
    ASSERT_EQ(alerte.questions.size(), 1);
    fichiers.reponses << temp.filePath(QStringLiteral("documents/x.quorvane"));
    clic_menu(p->bt_obtenir_exemples, QStringLiteral("Obtain an example of instructions file"));
    EXPECT_TRUE(existe(temp.filePath(QStringLiteral("documents/x.quorvane"))));
}

TEST_F(ClientProgrammingPage, MultiLineCodingsAskBeforeSplittingTheLines)
{
    transcription_partage::numero_codage_appli = 9;
    p->ta_info_a_coder->setPlainText(QStringLiteral("A\nB"));
    alerte.a_venir << ui::alerte_factice::clic("Cancel");
    clic_menu(p->bt_obtenir_exemples, QStringLiteral("to obtain results in the clipboard"));
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_EQ(alerte.questions[0].clef, "serveur_quoique");
    EXPECT_EQ(presse_papiers(), "before");
    clic_menu(p->bt_obtenir_exemples, QStringLiteral("to obtain results in the clipboard"));
    EXPECT_TRUE(presse_papiers().startsWith("-c "));
}

TEST_F(ClientProgrammingPage, PathsAreCopiedOnlyOnTransfer)
{
    p->tf_numero_client->setText(QStringLiteral("12"));
    alerte.a_venir << ui::alerte_factice::clic("OK");
    clic_menu(p->bt_obtenir_exemples, QStringLiteral("Obtain the path of the results file"));
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_TRUE(alerte.questions[0].msg.contains("Result_12.txt"));
    EXPECT_TRUE(alerte.questions[0].msg.endsWith("currently keyed client process number!"));
    EXPECT_EQ(presse_papiers(), "before");
    // A dismissed dialog copies nothing either.
    alerte.a_venir << ui::alerte_factice::reponse{};   // the keyboard
    clic_menu(p->bt_obtenir_autres, QStringLiteral("Obtain the path of the input files subfolder"));
    EXPECT_EQ(presse_papiers(), "before");
    alerte.a_venir << ui::alerte_factice::clic("Transfer to the clipboard");
    clic_menu(p->bt_obtenir_autres, QStringLiteral("Obtain the path of the input files subfolder"));
    EXPECT_TRUE(presse_papiers().startsWith("Path of the instructions files subfolder"));
    EXPECT_EQ(alerte.questions.last().msg, "The information has been transferred to the clipboard!");
}

TEST_F(ClientProgrammingPage, DesignatedFolderIsAskedForByItsOwnPromptAndNamedEvenWhenReadOnly)
{
    const QString dossier = temp.filePath(QStringLiteral("lecture_seule"));
    ASSERT_TRUE(QDir().mkpath(dossier));
    ASSERT_TRUE(QFile::setPermissions(dossier, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    fichiers.reponses << dossier;
    alerte.a_venir << ui::alerte_factice::clic("OK");
    clic_menu(p->bt_obtenir_autres, QStringLiteral("Designate a folder to get its path"));
    QFile::setPermissions(dossier, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(fichiers.demandes.size(), 1);
    EXPECT_EQ(fichiers.demandes[0].invite, QStringLiteral("Designate a folder to get its path"));
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_TRUE(alerte.questions[0].msg.startsWith(QStringLiteral("Path of the selected folder")));
    EXPECT_TRUE(alerte.questions[0].msg.endsWith(dossier)) << alerte.questions[0].msg.toStdString();
}

TEST_F(ClientProgrammingPage, TestRunPublishesTheResultAndLeavesTheFile)
{
    const QString f = temp.filePath(QStringLiteral("documents/essai.txt"));
    ecrit(f, serveur::compose_instructions({plateforme::encodage::utf8, false}, QStringLiteral("\n"),
                                           QStringLiteral("7"), serveur::serveur_parametre_transcription(),
                                           {QStringLiteral("978014300723")}));
    fichiers.reponses << f;
    alerte.a_venir << ui::alerte_factice::clic("Open this folder");
    clic_menu(p->bt_obtenir_autres, QStringLiteral("Test an instructions file"));
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_EQ(alerte.questions[0].titre, "Quorvane Server");
    EXPECT_TRUE(alerte.questions[0].msg.contains("\"Result_7.txt\" is now available")) << alerte.questions[0].msg.toStdString();
    EXPECT_TRUE(existe(f));
    ASSERT_EQ(app.dossiers.size(), 1);
    EXPECT_TRUE(existe(app.dossiers[0] + "/Result_7.txt"));

    const QString g = temp.filePath(QStringLiteral("documents/pas_instructions.txt"));
    ecrit(g, "hello, this is no instructions file");
    fichiers.reponses << g;
    clic_menu(p->bt_obtenir_autres, QStringLiteral("Test an instructions file"));
    ASSERT_EQ(alerte.questions.size(), 2);
    EXPECT_EQ(alerte.questions[1].titre, "Quorvane Server\nFile in error");
}

// The test run's report on the real dialog: "Open this file" opens the result, "Open this
// folder" its folder, "OK" nothing.
TEST_F(ClientProgrammingPage, TestRunReportOpensWhatItsButtonSays)
{
    ui::installe_dialogue(nullptr);
    const QString f = temp.filePath(QStringLiteral("documents/essai.txt"));
    ecrit(f, serveur::compose_instructions({plateforme::encodage::utf8, false}, QStringLiteral("\n"),
                                           QStringLiteral("7"), serveur::serveur_parametre_transcription(),
                                           {QStringLiteral("978014300723")}));
    const struct {
        const char* cas;
        std::function<QWidget*(ui::w_alerte&)> clic;
        const char* ouvert;   // the end of the path opened, nothing for ""
    } lignes[] = {
        {"Open this file", [](ui::w_alerte& w) -> QWidget* { return w.bt_deux(); }, "/Result_7.txt"},
        {"Open this folder", [](ui::w_alerte& w) -> QWidget* { return w.bt_trois(); }, "/Results"},
        {"OK", [](ui::w_alerte& w) -> QWidget* { return w.bt_un(); }, ""},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(l.cas);
        app.dossiers.clear();
        fichiers.reponses << f;
        ui::script_modal s;
        s.ajoute([&](ui::w_secondaire& w) {
            EXPECT_EQ(l.clic(static_cast<ui::w_alerte&>(w))->property("text").toString(), QString::fromUtf8(l.cas));
            clique(l.clic)(w);
        });
        clic_menu(p->bt_obtenir_autres, QStringLiteral("Test an instructions file"));
        EXPECT_EQ(s.nb_affichages(), 1);
        EXPECT_EQ(s.nb_echecs(), 0);
        if (*l.ouvert) {
            ASSERT_EQ(app.dossiers.size(), 1);
            EXPECT_TRUE(app.dossiers[0].endsWith(QString::fromUtf8(l.ouvert))) << app.dossiers[0].toStdString();
        } else {
            EXPECT_TRUE(app.dossiers.isEmpty());
        }
    }
}

// The executable's paths menu on the real dialog: its first row shows the path, to transfer;
// its link opens the server folder; the keyboard does nothing.
TEST_F(ClientProgrammingPage, ExecutablePathsMenuFollowsTheRowOrTheLink)
{
    ui::installe_dialogue(nullptr);
    {
        ui::script_modal s;
        s.ajoute([](ui::w_secondaire& w) { essais::dialogue::choisit_rang(static_cast<ui::w_alerte&>(w), 0); });
        s.ajoute([](ui::w_secondaire& w) {
            EXPECT_EQ(static_cast<ui::w_alerte&>(w).bt_deux()->text(), u"Transfer to the clipboard");
            clique([](ui::w_alerte& a) -> QWidget* { return a.bt_deux(); })(w);
        });
        s.ajoute(clique([](ui::w_alerte& a) -> QWidget* { return a.bt_un(); }));
        clic_menu(p->bt_obtenir_autres, QStringLiteral("Obtain the path of the Quorvane exe"));
        EXPECT_EQ(s.nb_affichages(), 3);
        EXPECT_EQ(s.nb_echecs(), 0);
        EXPECT_TRUE(presse_papiers().contains(QCoreApplication::applicationFilePath())) << presse_papiers().toStdString();
        EXPECT_TRUE(app.dossiers.isEmpty());
    }
    {
        ui::script_modal s;
        s.ajoute(clique([](ui::w_alerte& a) -> QWidget* { return a.lien_un(); }));
        clic_menu(p->bt_obtenir_autres, QStringLiteral("Obtain the path of the Quorvane exe"));
        EXPECT_EQ(s.nb_echecs(), 0);
        ASSERT_EQ(app.dossiers.size(), 1);
        EXPECT_EQ(app.dossiers[0], serveur::serveur_fi_dossier(serveur::mode_fi_dossier::operateur));
    }
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        ui::script_modal s;
        s.ajoute(clique([](ui::w_alerte&) -> QWidget* { return nullptr; }));
        clic_menu(p->bt_obtenir_autres, QStringLiteral("Obtain the path of the Quorvane exe"));
        EXPECT_EQ(s.nb_affichages(), 1);
        EXPECT_EQ(app.dossiers.size(), 1);
        EXPECT_EQ(presse_papiers(), "before");
    }
}

TEST_F(ClientProgrammingPage, DocumentationMenuOpensEachAnchor)
{
    clic_menu(p->bt_programmer, QStringLiteral("Results"));
    ASSERT_EQ(urls.size(), 1);
    EXPECT_TRUE(urls[0].endsWith("utiliser/serveur.html?lg=en#resultats")) << urls[0].toStdString();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0].size(), 17);
    clic_menu(p->bt_programmer, QString());
    EXPECT_EQ(urls.size(), 1);
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    ASSERT_TRUE(essais::clique(p->lien_serveur_documentation));
    EXPECT_TRUE(urls.last().endsWith("#sommaire"));
}

TEST_F(ClientProgrammingPage, ProcessNumberFieldKeepsOneToNineDigits)
{
    p->tf_numero_client->selectAll();
    QTest::keyClicks(p->tf_numero_client, QStringLiteral("0"));
    EXPECT_EQ(p->tf_numero_client->text(), "1");
    p->tf_numero_client->selectAll();
    QTest::keyClicks(p->tf_numero_client, QStringLiteral("123456789"));
    EXPECT_EQ(p->tf_numero_client->text(), "123456789");
    QTest::keyClicks(p->tf_numero_client, QStringLiteral("0"));
    EXPECT_EQ(p->tf_numero_client->text(), "123456789");
}

TEST_F(ClientProgrammingPage, SelfLearningHasEighteenSteps)
{
    const QList<QWidget*> c = p->controles_formation();
    ASSERT_EQ(c.size(), 19);
    EXPECT_EQ(c[1], static_cast<QWidget*>(p->gb_obtention));
    EXPECT_EQ(c[18], static_cast<QWidget*>(p->bt_aide));
    QStringList avec_lien;
    for (qsizetype i = 1; i < p->tableau_urls_savoir_plus().size(); ++i)
        if (!p->tableau_urls_savoir_plus()[i].isEmpty())
            avec_lien << QString::number(i);
    EXPECT_EQ(avec_lien, QStringList({"6", "11", "14", "15", "16"}));
}

// Every link of the page, shown, reads as a link: navy, bold and underlined.
TEST_F(ClientProgrammingPage, EveryLinkIsNavyBoldAndUnderlined)
{
    p->resize(640, 430);
    p->show();
    essais::liens_lisibles(*p, 7);
}

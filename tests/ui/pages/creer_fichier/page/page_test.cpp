// The create-file page driven as the operator drives it: previews, the output pop-ups, the checks,
// runs through the gauge (report, remembered value, cancel, quit), the lock, the settings and the
// self-learning steps.
#include "quorvane/ui/pages/creer_fichier/page/csp_creer_fichier.h"

#include "quorvane/core/dialogues.h"
#include "quorvane/core/preferences.h"
#include "quorvane/ui/pages/trans_fichier/verrou_fichier.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/jauge_thread.h"
#include "quorvane/ui/window/partage_pages.h"
#include "quorvane/tests/support/ligne_au_clavier.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "../outils.h"

using namespace creer_fichier;

namespace {

QApplication& application()
{
    static int argc = 1;
    static char nom[] = "test_ui_creer_fichier";
    static char* argv[] = {nom, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The save dialog answers with a path chosen by the test (nothing: cancelled).
struct dialogues_scriptes : bibliotheque::dialogues_fichiers {
    std::optional<QString> chemin;
    int appels = 0;
    std::optional<QString> ouvrir(const bibliotheque::demande_dialogue&) override { return {}; }
    std::optional<QString> enregistrer(const bibliotheque::demande_dialogue&) override
    {
        ++appels;
        return chemin;
    }
    std::optional<QString> choisir_dossier(const bibliotheque::demande_dialogue&) override { return {}; }
};

// A transcribe-file page as the shared lock sees it.
struct page_voisine {
    QObject objet;
    bool active = true;
    QList<bool> appels;
    int annuler_coupe = 0;
    void inscrit()
    {
        trans_fichier::verrou_fichier::inscrit(&objet, {[this] { return active; },
                                                        [this](bool v) {
                                                            active = v;
                                                            appels << v;
                                                        },
                                                        [this] { ++annuler_coupe; }});
    }
};

QStringList lignes_fichier(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

} // namespace

class CreateFilePage : public ::testing::Test {
protected:
    QTemporaryDir dossier;
    dialogues_scriptes fichiers;
    ui::alerte_factice alerte;
    std::unique_ptr<csp_creer_fichier> page;
    page_voisine voisine;
    QList<bool> objectif;
    std::function<void(bool)> memo_activer;

    void SetUp() override
    {
        application();
        transcription_partage::numero_codage_appli = code_128_b;
        bibliotheque::installe_dialogues(&fichiers);
        ui::installe_dialogue(&alerte);
        ui::csp_partage_deux::maj_details_courants({});
        page = std::make_unique<csp_creer_fichier>();
        voisine.inscrit();
        memo_activer = trans_fichier::verrou_fichier::activer_pages_codage();
        trans_fichier::verrou_fichier::activer_pages_codage() = [this](bool v) { objectif << v; };
        page->ouvre();
        // Unicode UTF-8 output, read back as text.
        page->popup_codage_final->setCurrentIndex(2);
    }
    void TearDown() override
    {
        page.reset();
        trans_fichier::verrou_fichier::activer_pages_codage() = memo_activer;
        ui::installe_dialogue(nullptr);
        bibliotheque::installe_dialogues(nullptr);
    }
    void saisit(const QString& gauche, const QString& variable, const QString& droite, const QString& increment,
                const QString& lignes)
    {
        page->tf_gauche->setText(gauche);
        page->tf_variable->setText(variable);
        page->tf_droite->setText(droite);
        page->tf_increment->setText(increment);
        page->tf_nb_lignes->setText(lignes);
    }
    QString chemin() const { return dossier.filePath(QStringLiteral("sortie.txt")); }
    // The end-of-line menu, scripted: it takes the row captioned `reponse_menu` (none: dismissed)
    // and keeps the captions it enabled and the one it checked.
    QString reponse_menu;
    QStringList actifs_menu;
    QString coche_menu;
    void menu_scripte()
    {
        page->choix_menu = [this](QMenu& m, QPoint) -> QAction* {
            actifs_menu.clear();
            QAction* pris = nullptr;
            for (QAction* a : m.actions()) {
                if (a->isEnabled())
                    actifs_menu << a->text();
                if (a->isChecked())
                    coche_menu = a->text();
                if (a->text() == reponse_menu)
                    pris = a;
            }
            return pris;
        };
    }
    // Presses "Create a file" and waits for the end of the run on the main thread.
    void cree()
    {
        fichiers.chemin = chemin();
        QTest::mouseClick(page->bt_creer, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->modele.stade == enum_stade_creer::repos
                                                 && !page->jt_creer->run_en_cours(); }, 60000));
    }
};

TEST_F(CreateFilePage, StartsEmptyAndIdle)
{
    EXPECT_TRUE(page->tf_gauche->text().isEmpty());
    EXPECT_TRUE(page->tf_tout_premier->text().isEmpty());
    EXPECT_TRUE(page->tf_tout_dernier->text().isEmpty());
    EXPECT_TRUE(page->tf_colonnes_a_ajouter->text().isEmpty());
    EXPECT_FALSE(page->cb_arret_sur_erreur->isChecked());
    EXPECT_FALSE(page->cb_memoriser_derniere_valeur->isChecked());
    EXPECT_FALSE(page->bt_annuler->isEnabled());
    EXPECT_FALSE(page->jt_creer->jauge_visible());
    EXPECT_TRUE(page->bt_creer->isDefault());
    EXPECT_EQ(page->popup_delimiteur_final->currentText(), u"tab (*.txt)");
    EXPECT_EQ(page->popup_fin_ligne->currentText(), u"MacOS X / Unix (ascii 10)");
    EXPECT_EQ(page->popup_guillemets->count(), 3);
    EXPECT_EQ(page->tf_increment->nb_maxi_chiffres, 3);
    EXPECT_EQ(page->tf_nb_lignes->nb_maxi_chiffres, 7);
    EXPECT_EQ(page->tf_variable->nb_maxi_chiffres, 9);
}

TEST_F(CreateFilePage, PreviewsFollowEveryField)
{
    struct cas {
        const char* gauche;
        const char* variable;
        const char* droite;
        const char* increment;
        const char* lignes;
        const char* premier;
        const char* dernier;
    };
    const cas table[] = {
        {"A", "007", "B", "5", "3", "A007B", "A017B"},
        {"", "9", "", "1", "12", "9", "20"},      // the typed width is a minimum, never a cut
        {"", "000", "", "1", "3", "000", "002"},
        {"X", "7", "", "0", "3", "X7", ""},       // increment 0: no last row
        {"X", "7", "", "5", "0", "X7", ""},       // no rows: no last row
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.variable);
        saisit(QString::fromUtf8(c.gauche), QString::fromUtf8(c.variable), QString::fromUtf8(c.droite),
               QString::fromUtf8(c.increment), QString::fromUtf8(c.lignes));
        EXPECT_EQ(page->tf_tout_premier->text(), QString::fromUtf8(c.premier));
        EXPECT_EQ(page->tf_tout_dernier->text(), QString::fromUtf8(c.dernier));
    }
    // Typed keys reach the previews too; a fourth increment digit is refused and changes nothing.
    saisit("", "1", "", "1", "2");
    page->tf_increment->setFocus();
    page->tf_increment->end(false);
    QTest::keyClicks(page->tf_increment, "23");
    EXPECT_EQ(page->tf_increment->text(), u"123");
    EXPECT_EQ(page->tf_tout_dernier->text(), u"124");
    QTest::keyClicks(page->tf_increment, "4");
    EXPECT_EQ(page->tf_increment->text(), u"123");
    EXPECT_EQ(page->modele.increment, 123u);
}

TEST_F(CreateFilePage, EncodingKeepsTheEndOfLineCompatible)
{
    page->popup_codage_final->setCurrentIndex(2);
    page->popup_fin_ligne->setCurrentIndex(3);
    page->popup_codage_final->setCurrentText(QStringLiteral("Mac Roman"));
    EXPECT_EQ(page->popup_fin_ligne->currentIndex(), 0);
    page->popup_fin_ligne->setCurrentIndex(1);
    page->popup_codage_final->setCurrentText(QStringLiteral("Windows Latin 1"));
    EXPECT_EQ(page->popup_fin_ligne->currentIndex(), 2);
    page->popup_codage_final->setCurrentText(QStringLiteral("Unicode UTF-16"));
    EXPECT_EQ(page->popup_fin_ligne->currentIndex(), 2);

    // The end-of-line menu offers only the rows the encoding allows, the current one checked.
    menu_scripte();
    reponse_menu = QStringLiteral("MacOS 9 (ascii 13)");
    page->popup_codage_final->setCurrentText(QStringLiteral("Mac Roman"));
    page->popup_fin_ligne->showPopup();
    EXPECT_EQ(actifs_menu, (QStringList{"MacOS X / Unix (ascii 10)", "MacOS 9 (ascii 13)"}));
    EXPECT_EQ(coche_menu, u"MacOS X / Unix (ascii 10)");
    EXPECT_EQ(page->popup_fin_ligne->currentIndex(), 1);
    page->popup_codage_final->setCurrentText(QStringLiteral("Windows Latin 1"));
    page->popup_fin_ligne->showPopup();
    EXPECT_EQ(actifs_menu, QStringList{"Windows (ascii 13 ascii 10)"});
    EXPECT_EQ(page->popup_fin_ligne->currentIndex(), 2);   // a disabled row is never taken
}

// The end-of-line menu popped up by a click on its pop-up, its row chosen with the arrow keys and
// Return; the keys pass over the rows the encoding does not allow.
TEST_F(CreateFilePage, EndOfLineMenuClickedAndChosenFromTheKeyboard)
{
    page->show();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    const auto au_menu = [](int descentes) {
        auto pilote = std::make_shared<std::function<void()>>();
        *pilote = [descentes, soi = std::weak_ptr(pilote)] {
            auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!m) {
                if (const auto p = soi.lock())
                    QTimer::singleShot(0, *p);
                return;
            }
            for (int i = 0; i < descentes; ++i)
                QTest::keyClick(m, Qt::Key_Down);
            QTest::keyClick(m, descentes > 0 ? Qt::Key_Return : Qt::Key_Escape);
        };
        QTimer::singleShot(0, *pilote);
        return pilote;
    };
    page->popup_codage_final->setFocus();
    QTest::keyClick(page->popup_codage_final, Qt::Key_Home);   // "Mac Roman"
    ASSERT_EQ(page->popup_codage_final->currentIndex(), 0);
    ASSERT_EQ(page->popup_fin_ligne->currentIndex(), 0);
    {
        const auto garde = au_menu(2);   // "MacOS X / Unix (ascii 10)", then "MacOS 9 (ascii 13)"
        QTest::mouseClick(page->popup_fin_ligne, Qt::LeftButton);
    }
    EXPECT_EQ(page->popup_fin_ligne->currentText(), u"MacOS 9 (ascii 13)");
    {
        const auto garde = au_menu(0);   // dismissed: nothing changes
        QTest::mouseClick(page->popup_fin_ligne, Qt::LeftButton);
    }
    EXPECT_EQ(page->popup_fin_ligne->currentIndex(), 1);
    QTest::keyClick(page->popup_codage_final, Qt::Key_Down);   // "Windows Latin 1": CR LF only
    ASSERT_EQ(page->popup_fin_ligne->currentIndex(), 2);
    {
        const auto garde = au_menu(3);   // every Down lands on the one row allowed
        QTest::mouseClick(page->popup_fin_ligne, Qt::LeftButton);
    }
    EXPECT_EQ(page->popup_fin_ligne->currentText(), u"Windows (ascii 13 ascii 10)");
}

// The result encoding chosen from the keyboard one row at a time, and the end of line from its
// menu: the end of line kept is one the encoding writes, the menu enables only those, and the rows
// are what the settings store.
TEST_F(CreateFilePage, EncodingRowsChosenFromTheKeyboardKeepAnEndOfLineTheyWrite)
{
    menu_scripte();
    const QString lf = QStringLiteral("MacOS X / Unix (ascii 10)");
    const QString cr = QStringLiteral("MacOS 9 (ascii 13)");
    const QString crlf = QStringLiteral("Windows (ascii 13 ascii 10)");
    const QString ls = QStringLiteral("Unicode (U+2028) line separator");
    const QString ps = QStringLiteral("Unicode (U+2029) paragraph separator");
    const QStringList toutes{lf, cr, crlf, ls, ps};
    const QStringList mac{lf, cr};
    const QStringList windows{crlf};
    struct cas {
        const char* nom;
        Qt::Key touche;   // on the encoding pop-up; Qt::Key_unknown: the end-of-line menu
        QString menu;     // the menu row answered
        const char* codage;
        QString fin;
        QStringList actifs;
    };
    // The page starts on Unicode UTF-8 with LF.
    const cas table[] = {
        {"U+2028 from the menu", Qt::Key_unknown, ls, "Unicode UTF-8", ls, toutes},
        {"Windows Latin 1 takes CR LF", Qt::Key_Up, {}, "Windows Latin 1", crlf, windows},
        {"LF refused by Windows Latin 1", Qt::Key_unknown, lf, "Windows Latin 1", crlf, windows},
        {"Mac Roman takes LF", Qt::Key_Up, {}, "Mac Roman", lf, mac},
        {"CR from the menu", Qt::Key_unknown, cr, "Mac Roman", cr, mac},
        {"Windows Latin 1 from CR", Qt::Key_Down, {}, "Windows Latin 1", crlf, windows},
        {"UTF-16 without BOM keeps CR LF", Qt::Key_End, {}, "Unicode UTF-16 without BOM", crlf, toutes},
        {"U+2029 from the menu", Qt::Key_unknown, ps, "Unicode UTF-16 without BOM", ps, toutes},
        {"UTF-16 keeps U+2029", Qt::Key_Up, {}, "Unicode UTF-16", ps, toutes},
        {"Mac Roman from U+2029", Qt::Key_Home, {}, "Mac Roman", lf, mac},
    };
    page->show();
    page->popup_codage_final->setFocus();
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        if (c.touche == Qt::Key_unknown) {
            reponse_menu = c.menu;
        } else {
            QTest::keyClick(page->popup_codage_final, c.touche);
            reponse_menu.clear();   // the menu, dismissed
        }
        page->popup_fin_ligne->showPopup();
        EXPECT_EQ(page->popup_codage_final->currentText(), QString::fromLatin1(c.codage));
        EXPECT_EQ(page->popup_fin_ligne->currentText(), c.fin);
        EXPECT_EQ(actifs_menu, c.actifs);
        preferences::nouveau_dictionnaire();
        page->import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::exporte);
        const auto& d = preferences::dictionnaire_parametres();
        EXPECT_EQ(d.value("creer_fichier_popup_codage_final"), QString::number(page->popup_codage_final->currentIndex()));
        EXPECT_EQ(d.value("creer_fichier_popup_fin_ligne"), QString::number(page->popup_fin_ligne->currentIndex()));
    }
}

// The end-of-line pop-up's own keys, its list closed, never leave a row the encoding refuses: a
// refused row gives way to the end of line the encoding keeps, as an encoding change does.
TEST_F(CreateFilePage, EndOfLineRowReachedByItsKeysIsHeldToTheEncoding)
{
    menu_scripte();   // dismissed
    struct cas {
        const char* nom;
        QWidget* cible;
        Qt::Key touche;
        const char* codage;
        const char* fin;
    };
    const cas table[] = {
        {"Mac Roman", page->popup_codage_final, Qt::Key_Home, "Mac Roman", "MacOS X / Unix (ascii 10)"},
        {"CR", page->popup_fin_ligne, Qt::Key_Down, "Mac Roman", "MacOS 9 (ascii 13)"},
        {"CR LF refused", page->popup_fin_ligne, Qt::Key_Down, "Mac Roman", "MacOS X / Unix (ascii 10)"},
        {"U+2029 refused", page->popup_fin_ligne, Qt::Key_End, "Mac Roman", "MacOS X / Unix (ascii 10)"},
        {"Windows Latin 1", page->popup_codage_final, Qt::Key_Down, "Windows Latin 1", "Windows (ascii 13 ascii 10)"},
        {"CR refused", page->popup_fin_ligne, Qt::Key_Up, "Windows Latin 1", "Windows (ascii 13 ascii 10)"},
        {"U+2028 refused", page->popup_fin_ligne, Qt::Key_Down, "Windows Latin 1", "Windows (ascii 13 ascii 10)"},
        {"UTF-8", page->popup_codage_final, Qt::Key_Down, "Unicode UTF-8", "Windows (ascii 13 ascii 10)"},
        {"U+2028 taken by UTF-8", page->popup_fin_ligne, Qt::Key_Down, "Unicode UTF-8", "Unicode (U+2028) line separator"},
    };
    page->show();
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        c.cible->setFocus();
        QTest::keyClick(c.cible, c.touche);
        EXPECT_EQ(page->popup_codage_final->currentText(), QString::fromLatin1(c.codage));
        EXPECT_EQ(page->popup_fin_ligne->currentText(), QString::fromLatin1(c.fin));
    }
}

// The four output rows chosen from the keyboard (the end of line from its menu) give the file its
// delimiter, encoding and mark, end of line and quotes.
TEST_F(CreateFilePage, OutputRowsChosenFromTheKeyboardShapeTheFile)
{
    menu_scripte();
    struct cas {
        const char* nom;
        int delimiteur, codage;
        const char* fin;
        int guillemets;
        QByteArray debut;   // the file's first bytes: mark, first field, delimiter
        QByteArray fin_ligne;   // between the two lines
        bool entre_guillemets;
    };
    const cas table[] = {
        {"semicolon, UTF-8 with BOM, CR LF, ever", 1, 3, "Windows (ascii 13 ascii 10)", 2,
         QByteArray("\xEF\xBB\xBF\"1\";"), "\r\n", true},
        {"vertical bar, Windows Latin 1, never", 3, 1, "Windows (ascii 13 ascii 10)", 0, "1|", "\r\n", false},
        {"comma, Mac Roman, CR, if necessary", 2, 0, "MacOS 9 (ascii 13)", 1, "1,", "\r", false},
        {"tab, UTF-16, U+2029, never", 0, 4, "Unicode (U+2029) paragraph separator", 0,
         QByteArray("\xFF\xFE" "1\0\t\0", 6), QByteArray("\x29\x20", 2), false},
    };
    saisit("", "1", "", "1", "2");
    page->show();
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        essais::choisit_ligne_au_clavier(page->popup_delimiteur_final, c.delimiteur);
        essais::choisit_ligne_au_clavier(page->popup_codage_final, c.codage);
        reponse_menu = QString::fromLatin1(c.fin);
        page->popup_fin_ligne->showPopup();
        ASSERT_EQ(page->popup_fin_ligne->currentText(), reponse_menu);
        essais::choisit_ligne_au_clavier(page->popup_guillemets, c.guillemets);
        cree();
        QFile f(chemin());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray octets = f.readAll();
        EXPECT_TRUE(octets.startsWith(c.debut)) << octets.left(12).toHex().toStdString();
        EXPECT_EQ(octets.count(c.fin_ligne), 1) << "two lines, one end of line between them";
        EXPECT_EQ(octets.contains('"'), c.entre_guillemets);
    }
}

TEST_F(CreateFilePage, ChecksRefuseWithTheirMessageAndFocus)
{
    page->show();
    QApplication::setActiveWindow(page.get());
    saisit("", "", "", "5", "3");
    QTest::mouseClick(page->bt_creer, Qt::LeftButton);
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_EQ(alerte.questions[0].msg, u"Error, entering a initial numeric variable is required!");
    EXPECT_TRUE(page->tf_variable->hasFocus());

    saisit("", "1", "", "0", "3");
    QTest::mouseClick(page->bt_creer, Qt::LeftButton);
    EXPECT_EQ(alerte.questions.last().msg, u"Error, entering a non-zero numeric increment is required!");
    EXPECT_TRUE(page->tf_increment->hasFocus());
    EXPECT_EQ(page->tf_increment->selectedText(), u"0");

    // A character Code 128 B refuses in the left constant: the character is selected in the preview.
    saisit(QStringLiteral("A\u00e9"), "1", "", "1", "3");
    QTest::mouseClick(page->bt_creer, Qt::LeftButton);
    EXPECT_TRUE(alerte.questions.last().msg.startsWith(u"Error in the data to code of the first line!"));
    EXPECT_EQ(page->tf_tout_premier->selectedText(), QStringLiteral("\u00e9"));
    EXPECT_EQ(fichiers.appels, 0);
    EXPECT_EQ(page->modele.stade, enum_stade_creer::repos);
}

TEST_F(CreateFilePage, RunWritesTheRowsAndRemembersTheNextValue)
{
    saisit("A", "007", "B", "5", "3");
    page->cb_memoriser_derniere_valeur->setChecked(true);
    bool verrouillee = false;
    QObject::connect(page->jt_creer, &ui::jauge_thread::Timer, page.get(), [&] {
        if (page->modele.stade == enum_stade_creer::en_cours && !page->bt_creer->isEnabled()
            && page->bt_annuler->isEnabled() && !page->bt_enregistrer_restaurer->isVisibleTo(page.get()))
            verrouillee = true;
    });
    cree();
    const QStringList lignes = lignes_fichier(chemin());
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_TRUE(lignes[0].startsWith(u"A007B\t"));
    EXPECT_TRUE(lignes[2].startsWith(u"A017B\t"));
    EXPECT_TRUE(verrouillee);
    // No question: the report with its link, then the value after the last row in the field.
    ASSERT_FALSE(alerte.questions.isEmpty());
    EXPECT_EQ(alerte.questions.last().forme, u"proposition_bouton_lien");
    EXPECT_TRUE(alerte.questions.last().msg.contains(u"3 lines were created correctly"));
    EXPECT_EQ(page->tf_variable->text(), u"022");
    EXPECT_EQ(page->tf_tout_premier->text(), u"A022B");
    EXPECT_EQ(page->tf_tout_dernier->text(), u"A032B");
    // Unlocked, the gauge hidden, the lock handed to the neighbours and back.
    EXPECT_TRUE(page->bt_creer->isEnabled());
    EXPECT_FALSE(page->bt_annuler->isEnabled());
    EXPECT_FALSE(page->jt_creer->jauge_visible());
    EXPECT_EQ(voisine.appels, (QList<bool>{false, true}));
    EXPECT_EQ(objectif, (QList<bool>{false, true}));
}

TEST_F(CreateFilePage, CancelledSaveDialogChangesNothing)
{
    saisit("A", "1", "", "1", "3");
    fichiers.chemin.reset();
    QTest::mouseClick(page->bt_creer, Qt::LeftButton);
    EXPECT_EQ(fichiers.appels, 1);
    EXPECT_EQ(page->modele.stade, enum_stade_creer::repos);
    EXPECT_TRUE(page->bt_creer->isEnabled());
    EXPECT_TRUE(voisine.appels.isEmpty());
}

TEST_F(CreateFilePage, CancelStopsTheRunAndAsksBeforeRemembering)
{
    saisit("", "1", "", "1", "9999999");
    page->cb_memoriser_derniere_valeur->setChecked(true);
    // Cancel once the first progress is shown; refuse the remembered value.
    QObject::connect(page->jt_creer, &ui::jauge_thread::Timer, page.get(), [&] {
        if (page->modele.stade == enum_stade_creer::en_cours && page->bt_annuler->isEnabled())
            QTest::mouseClick(page->bt_annuler, Qt::LeftButton);
    });
    // "Cancel" (the second button) to the question, "OK" (the first) to the rest.
    alerte.repondeur = [](const ui::alerte_factice::question& q) {
        return ui::alerte_factice::reponse{.code = q.forme == u"proposition_ok_annuler" ? 2 : 1};
    };
    cree();
    ASSERT_FALSE(alerte.questions.isEmpty());
    const auto& q = alerte.questions.last();
    EXPECT_EQ(q.forme, u"proposition_ok_annuler");
    EXPECT_TRUE(q.msg.contains(u"(amount limited by operator cancel)"));
    EXPECT_TRUE(q.msg.endsWith(u", despite the cancel?"));
    EXPECT_EQ(page->tf_variable->text(), u"1");
    const QStringList lignes = lignes_fichier(chemin());
    EXPECT_GT(lignes.size(), 0);
    EXPECT_LT(lignes.size(), 9999999);
    EXPECT_TRUE(page->bt_creer->isEnabled());
}

TEST_F(CreateFilePage, QuitDuringARunStopsTheWorkerAndKeepsTheRowsWritten)
{
    saisit("", "1", "", "1", "9999999");
    fichiers.chemin = chemin();
    bool refuse = false;
    bool accepte = false;
    // The quit question: first kept ("Cancel"), then accepted; the run's report is released.
    alerte.repondeur = [](const ui::alerte_factice::question&) { return ui::alerte_factice::reponse{.code = 1}; };
    QObject::connect(page->jt_creer, &ui::jauge_thread::Timer, page.get(), [&] {
        if (page->modele.stade != enum_stade_creer::en_cours || accepte)
            return;
        alerte.a_venir = {ui::alerte_factice::clic("Cancel")};
        refuse = !page->quitter();
        alerte.a_venir = {ui::alerte_factice::clic("Close and quit")};
        accepte = page->quitter();
    });
    QTest::mouseClick(page->bt_creer, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return accepte; }, 60000));
    EXPECT_TRUE(refuse);
    EXPECT_FALSE(page->jt_creer->run_en_cours());
    EXPECT_TRUE(QFile::exists(chemin()));
    EXPECT_GT(lignes_fichier(chemin()).size(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->bt_creer->isEnabled(); }, 10000));
}

TEST_F(CreateFilePage, NeighbourLockDisablesInputsAndKeepsCancelOff)
{
    // The transcribe-file page starts a run: this page follows, its Cancel stays off.
    voisine.active = false;
    trans_fichier::verrou_fichier::propage(&voisine.objet, false);
    EXPECT_FALSE(page->interface_fichier_active());
    EXPECT_FALSE(page->tf_variable->isEnabled());
    EXPECT_FALSE(page->popup_fin_ligne->isEnabled());
    EXPECT_FALSE(page->bt_colonnes_a_ajouter->isEnabled());
    EXPECT_FALSE(page->bt_annuler->isEnabled());
    EXPECT_FALSE(page->bt_enregistrer_restaurer->isVisibleTo(page.get()));
    EXPECT_EQ(objectif, QList<bool>{false});
    voisine.active = true;
    trans_fichier::verrou_fichier::propage(&voisine.objet, true);
    EXPECT_TRUE(page->interface_fichier_active());
    EXPECT_FALSE(page->bt_annuler->isEnabled());
    EXPECT_TRUE(voisine.appels.isEmpty());
    // The neighbour already in the state asked: it is not written again.
    voisine.active = false;
    page->definit_interface_active(false);
    EXPECT_TRUE(voisine.appels.isEmpty());
    EXPECT_TRUE(page->bt_annuler->isEnabled());
}

TEST_F(CreateFilePage, SettingsRoundTripThroughTheControls)
{
    preferences::nouveau_dictionnaire();
    saisit("L", "0042", "R", "5", "100");
    page->cb_arret_sur_erreur->setChecked(true);
    page->popup_delimiteur_final->setCurrentIndex(2);
    page->popup_guillemets->setCurrentIndex(2);
    page->popup_codage_final->setCurrentIndex(0);
    page->popup_fin_ligne->setCurrentIndex(1);
    page->modele.colonne_legende = true;
    page->import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::exporte);

    csp_creer_fichier autre;
    autre.import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::importe);
    EXPECT_EQ(autre.tf_variable->text(), u"0042");
    EXPECT_EQ(autre.modele.increment, 5u);
    EXPECT_EQ(autre.modele.nb_lignes_a_creer, 100);
    EXPECT_TRUE(autre.modele.arret_sur_erreur);
    EXPECT_EQ(autre.popup_delimiteur_final->currentIndex(), 2);
    EXPECT_EQ(autre.popup_guillemets->currentIndex(), 2);
    EXPECT_EQ(autre.popup_codage_final->currentIndex(), 0);
    EXPECT_EQ(autre.popup_fin_ligne->currentIndex(), 1);
    EXPECT_TRUE(autre.modele.colonne_legende);
    EXPECT_EQ(autre.tf_tout_premier->text(), u"L0042R");
    EXPECT_EQ(autre.tf_tout_dernier->text(), u"L0537R");
}

TEST_F(CreateFilePage, SelfLearningHasThePageTextAndTwentyThreeControls)
{
    EXPECT_EQ(page->messages_formation().size(), 24);
    ASSERT_EQ(page->controles_formation().size(), 24);   // entry 0 is the page itself
    EXPECT_TRUE(page->messages_formation()[0].startsWith(u"This screen allows to generate a text file"));
    EXPECT_EQ(page->controles_formation().value(5), page->tf_gauche);
    EXPECT_EQ(page->controles_formation().value(23), page->bt_aide);
}

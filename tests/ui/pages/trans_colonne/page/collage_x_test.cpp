// The cell menu's paste on a display of the test's own: another program (xclip) owns the
// clipboard with a text that begins with U+FEFF (the bytes EF BB BF), and the page (a process of
// its own on that display) pastes it into a cell, which then holds it whole, as the column import
// and every other channel read it.
#include "quorvane/tests/support/attente.h"
#include "quorvane/ui/pages/trans_colonne/page/csp_trans_colonne.h"
#include "quorvane/ui/pages/trans_colonne/rapport.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/jauge_thread.h"

#include "menu_essai.h"

#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace trans_colonne;

namespace {

constexpr int64_t codage_collage = 1;
const char* const variable_texte = "QUORVANE_ESSAI_COLLAGE_TEXTE";
const char* const variable_resultat = "QUORVANE_ESSAI_COLLAGE_RESULTAT";

} // namespace

TEST(CellPasteFromAnotherProgram, KeepsALeadingZeroWidthNoBreakSpace)
{
    essais::affichage_virtuel x;
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty() || !x.demarre())
        GTEST_SKIP() << "Xvfb or xclip missing";
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QByteArray octets("\xEF\xBB\xBF" "AB");
    const QString texte = dossier.filePath(QStringLiteral("texte"));
    {
        QFile f(texte);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(octets), octets.size());
    }
    const QString resultat = dossier.filePath(QStringLiteral("cellule"));
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("DISPLAY"), x.nom());
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    e.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), essais::sans_bus_de_session(dossier.path()));
    e.insert(QString::fromLatin1(variable_texte), texte);
    e.insert(QString::fromLatin1(variable_resultat), resultat);
    QProcess page;
    page.setProcessEnvironment(e);
    page.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    page.setStandardOutputFile(QProcess::nullDevice());
    page.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
               {QStringLiteral("--gtest_filter=CellPasteFromAnotherProgramChild.*")});
    ASSERT_TRUE(page.waitForStarted());
    if (!page.waitForFinished(120000)) {
        page.kill();
        page.waitForFinished();
        FAIL() << "the page's program did not end";
    }
    EXPECT_EQ(page.exitCode(), 0);
    QFile f(resultat);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the page wrote no cell";
    EXPECT_EQ(f.readAll().toHex(' ').toStdString(), octets.toHex(' ').toStdString());
}

// The page's half, run by the test above in a program of its own: a column of one value
// imported, then another program's text pasted into its cell from the cell menu; the cell's
// value written in UTF-8 to the file the test reads.
TEST(CellPasteFromAnotherProgramChild, PageOnTheDisplay)
{
    const QString resultat = qEnvironmentVariable(variable_resultat);
    if (resultat.isEmpty())
        GTEST_SKIP() << "run by CellPasteFromAnotherProgram only";
    static int argc = 1;
    static char nom[] = "test_ui_trans_colonne";
    static char* argv[] = {nom, nullptr};
    QApplication app(argc, argv);
    transcription_partage::numero_codage_appli = codage_collage;
    ui::alerte_factice alerte;
    ui::installe_dialogue(&alerte);
    QProcess xclip;
    {
        csp_trans_colonne page;
        page.activer_pages_objectif = nullptr;
        page.travail_fichier_en_cours = [] { return false; };
        page.ouvre();
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        const auto fin_du_run = [&] {
            return QTest::qWaitFor([&] { return page.interface_colonne_active() && !page.jt_colonnes->run_en_cours(); },
                                   60000);
        };
        // A column of one value, this program's own text.
        QGuiApplication::clipboard()->setText(QStringLiteral("590123412345"));
        page.choix_menu = [](QMenu& m, QPoint) { return trans_colonne_essai::item_de(m, actions::importer); };
        QTest::mouseClick(page.bt_action, Qt::LeftButton);
        ASSERT_TRUE(fin_du_run());
        ASSERT_EQ(page.tableau_a_coder.size(), 1);

        // Another program takes the clipboard.
        xclip.setStandardOutputFile(QProcess::nullDevice());
        xclip.setStandardErrorFile(QProcess::nullDevice());
        xclip.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                              QStringLiteral("clipboard"), QStringLiteral("-t"),
                                              QStringLiteral("UTF8_STRING"), qEnvironmentVariable(variable_texte)});
        ASSERT_TRUE(xclip.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([] { return !QGuiApplication::clipboard()->ownsClipboard(); }, 30000));

        // The cell of the column to code, its menu's paste.
        page.choix_menu = [](QMenu& m, QPoint) {
            return trans_colonne_essai::item_de(m, QStringLiteral("Paste the clipboard into the cell"));
        };
        QTableView* t = page.lb_colonnes;
        const QHeaderView* h = t->horizontalHeader();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(1) + h->sectionSize(1) / 2,
                                 t->rowViewportPosition(0) + t->rowHeight(0) / 2));
        EXPECT_TRUE(alerte.questions.isEmpty());
        QSaveFile f(resultat);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(page.tableau_a_coder.value(0).toUtf8());
        ASSERT_TRUE(f.commit());
    }
    xclip.kill();
    xclip.waitForFinished();
    ui::installe_dialogue(nullptr);
}

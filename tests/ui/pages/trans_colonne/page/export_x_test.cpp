// The chained run on a display of the test's own, between real programs: xclip owns a column, the
// page (a process of its own on that display) imports it, transcribes it and exports it, and
// xclip then reads the export back in each text form an X program asks for, byte for byte what
// the export of the same values gives.
#include "quorvane/tests/support/attente.h"
#include "quorvane/ui/pages/trans_colonne/exportation.h"
#include "quorvane/ui/pages/trans_colonne/importation.h"
#include "quorvane/ui/pages/trans_colonne/rapport.h"
#include "quorvane/ui/pages/trans_colonne/transcription_colonne.h"
#include "quorvane/platform/codec.h"
#include "quorvane/ui/pages/trans_colonne/page/csp_trans_colonne.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/jauge_thread.h"
#if QUORVANE_XCB
#include "gestionnaire_x.h"
#include "menu_essai.h"
#endif

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace trans_colonne;

namespace {

constexpr int64_t codage_ean_13 = 1;
const char* const variable_pret = "QUORVANE_ESSAI_EXPORT_PRET";
const char* const variable_fin = "QUORVANE_ESSAI_EXPORT_FIN";

// A column as a spreadsheet copies it: values, an empty line, values in error (one with a quote
// that the protected export doubles), then enough lines for the transfers to come in pieces.
QByteArray colonne()
{
    QByteArray t = "590123412345\r\n\r\nABC\r\n\"4\"\"1\"\r\n";
    for (int i = 0; i < 100000; ++i)
        t += QByteArray::number(400638133393LL + i) + "\r\n";
    return t;
}

// The protected text export of the column's values, each transcribed on its own.
QByteArray export_attendu(const QByteArray& texte)
{
    const resultat_import_compact r = importer_colonne_utf8(texte);
    classe_objet_transcripteur t = transcripteur_colonne();
    colonne_textes imprimer;
    colonne_mentions mentions;
    for (qsizetype k = 0; k < r.valeurs.size(); ++k) {
        const QString v = r.valeurs.value(k);
        QString i;
        const bool ok = transcrit_valeur(t, fins_sans_objet, v, i);
        imprimer.append(i);
        mentions.append(!ok);
    }
    parametres_export p;
    p.protection_texte = true;
    const bilan_export b = exporter_colonne(p, imprimer, mentions, imprimer.size());
    return b.contenu ? texte_utf8(*b.contenu) : QByteArray();
}

} // namespace

class ExportToOtherPrograms : public ::testing::Test {
protected:
    essais::affichage_virtuel x;
    QTemporaryDir dossier;
    QProcess proprietaire;
    QProcess page;

    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty() || !x.demarre())
            GTEST_SKIP() << "Xvfb or xclip missing";
        transcription_partage::numero_codage_appli = codage_ean_13;
    }
    void TearDown() override
    {
        for (QProcess* p : {&proprietaire, &page}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished();
            }
        }
    }
    QProcessEnvironment env() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), x.nom());
        return e;
    }
    QByteArray lit(const QString& cible) const
    {
        QByteArray o;
        essais::sortie_de(QStringLiteral("xclip"),
                          {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                           QStringLiteral("-t"), cible},
                          env(), &o);
        return o;
    }
    // xclip owns the column, then the page (this test program, running its other half in a
    // program of its own on the display) imports, transcribes and exports it; the count of lines
    // it exported. With `fin`, the page ends once that file exists.
    QByteArray lance_page(const QByteArray& texte, const QString& fin = {})
    {
        const QString f = dossier.filePath(QStringLiteral("colonne.txt"));
        {
            QFile q(f);
            if (!q.open(QIODevice::WriteOnly))
                return {};
            q.write(texte);
        }
        possede(f);
        const QString pret = dossier.filePath(QStringLiteral("pret"));
        QProcessEnvironment e = env();
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        e.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), essais::sans_bus_de_session(dossier.path()));
        e.insert(QString::fromLatin1(variable_pret), pret);
        if (!fin.isEmpty())
            e.insert(QString::fromLatin1(variable_fin), fin);
        page.setProcessEnvironment(e);
        page.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        page.setStandardOutputFile(QProcess::nullDevice());
        page.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                   {QStringLiteral("--gtest_filter=ExportToOtherProgramsChild.*")});
        EXPECT_TRUE(page.waitForStarted());
        EXPECT_TRUE(essais::attend([&] { return QFileInfo::exists(pret) || page.waitForFinished(0); }, 120000));
        QFile q(pret);
        if (!q.open(QIODevice::ReadOnly))
            return {};
        return q.readAll().trimmed();
    }
    // xclip owns the clipboard with the file's text, until another program takes it.
    void possede(const QString& f)
    {
        proprietaire.setProcessEnvironment(env());
        proprietaire.setStandardOutputFile(QProcess::nullDevice());
        proprietaire.setStandardErrorFile(QProcess::nullDevice());
        proprietaire.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                                     QStringLiteral("clipboard"), QStringLiteral("-i"), f});
        ASSERT_TRUE(proprietaire.waitForStarted());
        ASSERT_TRUE(essais::attend([&] { return lit(QStringLiteral("TARGETS")).contains("UTF8_STRING"); }));
    }
};

TEST_F(ExportToOtherPrograms, ChainedRunExportIsReadBackWhole)
{
    const QByteArray texte = colonne();
    const QByteArray exportees = lance_page(texte);
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray attendu = export_attendu(texte);
    ASSERT_FALSE(attendu.isEmpty());
    EXPECT_EQ(exportees, QByteArray::number(attendu.count('\n') + 1));
    const QByteArray cibles = lit(QStringLiteral("TARGETS"));
    // The text forms the create-one page's copy offers too, its MacRoman text among them.
    for (const QString& c : {QStringLiteral("UTF8_STRING"), QStringLiteral("STRING"), QStringLiteral("TEXT"),
                             QStringLiteral("text/plain"), QStringLiteral("text/plain;charset=utf-8"),
                             plateforme::type_texte_macroman, QStringLiteral("application/x-quorvane-colonne")})
        EXPECT_TRUE(cibles.split('\n').contains(c.toLatin1())) << c.toStdString() << " missing from " << cibles.constData();
    // Two readers at once, each served whole.
    QProcess autre;
    autre.setProcessEnvironment(env());
    autre.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard"), QStringLiteral("-t"), QStringLiteral("UTF8_STRING")});
    for (const QString& c : {QStringLiteral("UTF8_STRING"), QStringLiteral("text/plain")}) {
        const QByteArray lu = lit(c);
        EXPECT_EQ(lu.size(), attendu.size()) << c.toStdString();
        EXPECT_TRUE(lu == attendu) << c.toStdString();
    }
    ASSERT_TRUE(autre.waitForFinished(60000));
    EXPECT_TRUE(autre.readAllStandardOutput() == attendu);
    EXPECT_TRUE(lit(QStringLiteral("STRING")) == QString::fromUtf8(attendu).toLatin1());
    const QByteArray macroman = plateforme::encode(QString::fromUtf8(attendu), plateforme::encodage::macroman);
    const QByteArray lu_macroman = lit(plateforme::type_texte_macroman);
    EXPECT_EQ(lu_macroman.size(), macroman.size());
    EXPECT_TRUE(lu_macroman == macroman);
    EXPECT_EQ(lit(QStringLiteral("application/x-quorvane-colonne")), "pure text format");

    // Another program takes the clipboard: the page's program has nothing more to give and ends.
    proprietaire.kill();
    proprietaire.waitForFinished();
    possede(dossier.filePath(QStringLiteral("colonne.txt")));
    ASSERT_TRUE(page.waitForFinished(60000));
    EXPECT_EQ(page.exitCode(), 0);
}

// The page ends while it serves its export: a clipboard manager that runs is given the export
// first, so that it outlives the program, and the end stays prompt.
TEST_F(ExportToOtherPrograms, ClipboardManagerKeepsTheExportOnceThePageEnds)
{
    const QByteArray texte = colonne();
    gestionnaire_x gestionnaire(x.nom().toLocal8Bit());
    const QString fin = dossier.filePath(QStringLiteral("fin"));
    ASSERT_FALSE(lance_page(texte, fin).isEmpty());
    {
        QFile q(fin);
        ASSERT_TRUE(q.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(page.waitForFinished(essais::borne_attente_ms));
    EXPECT_EQ(page.exitCode(), 0);
    ASSERT_TRUE(gestionnaire.a_garde());
    const QByteArray attendu = export_attendu(texte);
    EXPECT_EQ(gestionnaire.garde().size(), attendu.size());
    EXPECT_TRUE(gestionnaire.garde() == attendu);
}

// The page's half, run by the test above in a program of its own: "Import the clipboard, then
// transcribe, then export to the clipboard", an import of its own export refused, the count of
// exported lines written to the file the test waits for, then the clipboard served until another
// program takes it.
TEST(ExportToOtherProgramsChild, PageOnTheDisplay)
{
    const QString pret = qEnvironmentVariable(variable_pret);
    if (pret.isEmpty())
        GTEST_SKIP() << "run by ExportToOtherPrograms only";
    static int argc = 1;
    static char nom[] = "test_ui_trans_colonne";
    static char* argv[] = {nom, nullptr};
    QApplication app(argc, argv);
    transcription_partage::numero_codage_appli = codage_ean_13;
    ui::alerte_factice alerte;
    ui::installe_dialogue(&alerte);
    {
        csp_trans_colonne page;
        page.activer_pages_objectif = nullptr;
        page.travail_fichier_en_cours = [] { return false; };
        page.ouvre();
        page.show();
        // The chained action, picked in the actions menu.
        page.actions_multiples = true;
        page.choix_menu = [](QMenu& m, QPoint) { return trans_colonne_essai::item_de(m, actions::importer_transcrire_exporter); };
        QTest::mouseClick(page.bt_action, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.interface_colonne_active() && !page.jt_colonnes->run_en_cours(); },
                                    60000));
        // Served by the page's own thread, not by Qt.
        ASSERT_TRUE(page.sert_presse_papier());
        EXPECT_FALSE(QGuiApplication::clipboard()->ownsClipboard());
        // Importing it again is refused: Qt asks the page's thread what the clipboard holds.
        alerte.questions.clear();
        page.choix_menu = [](QMenu& m, QPoint) { return trans_colonne_essai::item_de(m, actions::importer); };
        QTest::mouseClick(page.bt_action, Qt::LeftButton);
        ASSERT_EQ(alerte.questions.size(), 1);
        EXPECT_TRUE(alerte.questions[0].msg.contains(QLatin1String("result of a transcription")))
            << alerte.questions[0].msg.toStdString();
        EXPECT_EQ(page.nbLignesExportees, page.nbLignesImporteesEtAffichees);
        QSaveFile f(pret);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(page.nbLignesExportees) + '\n');
        ASSERT_TRUE(f.commit());
        const QString fin = qEnvironmentVariable(variable_fin);
        if (fin.isEmpty())
            EXPECT_TRUE(QTest::qWaitFor([&] { return !page.sert_presse_papier(); }, 120000));
        else
            EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(fin); }, 120000));
    }
    ui::installe_dialogue(nullptr);
}

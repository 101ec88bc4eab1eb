// The real program on a real X server with a window manager: a clipboard far longer than any
// datum (2,000,000 digits, another program's, as a spreadsheet holds it) pasted into the
// create-one page's data field by the keyboard is refused with a message, and the field keeps
// the text it had.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include "quorvane/tests/support/attente.h"
#include "programme_reel.h"

#include <gtest/gtest.h>

namespace {

using essais::attend;

class ChampReel : public essais_fenetre::ProgrammeReel {
protected:
    void SetUp() override
    {
        prepare_chronometre({"xdotool", "xclip", "import"}, "exit 0\n");
        if (IsSkipped() || HasFatalFailure())
            return;
        // The create-one page on display, EAN-13, the welcome page skipped.
        ecrit_preferences("<acceuil_cb_ne_pas_afficher_au_demarrage>True</acceuil_cb_ne_pas_afficher_au_demarrage>"
                          "<main_contenu>2</main_contenu><onglets_contenu>0,1,2</onglets_contenu>"
                          "<main_numero_codage>1</main_numero_codage>");
        if (HasFatalFailure())
            return;
        demarre_programme();
        if (HasFatalFailure())
            return;
        // The page shows its output window once the launch is over.
        ASSERT_NE(affichage.attend_fenetre(QStringLiteral("Data to print - Quorvane$")), 0u)
            << "the output window did not appear";
    }

    void TearDown() override
    {
        for (QProcess* p : {&xclip, &xclip_primaire}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished();
            }
        }
        ProgrammeReel::TearDown();
    }

    // Another program owns the clipboard (or the "primary" selection) with `texte`, as
    // UTF8_STRING, until another owner takes it; true once it serves it.
    bool presse_papiers_tenu(const QByteArray& texte, const QString& selection = QStringLiteral("clipboard"))
    {
        QProcess& p = selection == u"primary" ? xclip_primaire : xclip;
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
        const QString fichier = tmp.filePath(selection + QStringLiteral(".txt"));
        if (!essais_fenetre::ecrit_fichier(fichier, texte))
            return false;
        p.setProcessEnvironment(env_x());
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"), selection,
                                          QStringLiteral("-t"), QStringLiteral("UTF8_STRING"), fichier});
        if (!p.waitForStarted(5000))
            return false;
        return attend([&] { return octets_presse_papiers(selection) == texte; });
    }

    // What the clipboard's (or `selection`'s) owner serves for `cible` ("" when nobody owns it).
    QString presse_papiers(const QString& cible = QStringLiteral("UTF8_STRING"),
                           const QString& selection = QStringLiteral("clipboard")) const
    {
        return essais::sortie_de(QStringLiteral("xclip"),
                                 {QStringLiteral("-o"), QStringLiteral("-selection"), selection,
                                  QStringLiteral("-t"), cible},
                                 env_x());
    }
    // The clipboard's (or `selection`'s) UTF8_STRING, its bytes as they come.
    QByteArray octets_presse_papiers(const QString& selection = QStringLiteral("clipboard")) const
    {
        QByteArray o;
        essais::sortie_de(QStringLiteral("xclip"),
                          {QStringLiteral("-o"), QStringLiteral("-selection"), selection, QStringLiteral("-t"),
                           QStringLiteral("UTF8_STRING")},
                          env_x(), &o);
        return o;
    }
    // The field's text, copied by the operator (its bytes on the clipboard). Another program
    // owns the clipboard until then: once it has lost it, the copy is there, and the keys and
    // clicks sent before it have been handled.
    QByteArray texte_du_champ()
    {
        if (xclip.state() == QProcess::NotRunning)
            return "<no other owner of the clipboard>";
        clic_champ();
        xdo({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
        if (!attend([&] { return xclip.waitForFinished(10); })) {
            QDir().mkpath(QStringLiteral(QUORVANE_BUILD_DIR "/captures"));
            affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_champ_relu.png"));
            return "<the field's text was not copied>";
        }
        return octets_presse_papiers();
    }

    // A click of `bouton` in the data field (12, 138, 614 x 22 on the 400-pixel page), the main
    // window activated first for the left button.
    void clic_champ(int bouton = 1)
    {
        const QPoint p = sur_page(400, {300, 149});
        if (bouton == 1)
            xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), principale});
        xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
             QString::number(bouton)});
    }

    QProcess xclip;            // the clipboard's owner
    QProcess xclip_primaire;   // the primary selection's owner
};

} // namespace

TEST_F(ChampReel, HugePasteIsRefusedWithAMessageAndTheFieldKeepsItsText)
{
    if (IsSkipped() || HasFatalFailure())
        return;
    clic_champ();
    xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("123")});
    ASSERT_TRUE(presse_papiers_tenu(QByteArray(2000000, '7'))) << "xclip does not serve the clipboard";

    xdo({QStringLiteral("key"), QStringLiteral("ctrl+v")});
    // The refusal is told in the dialog; the program answers the window system meanwhile.
    QString message;
    const bool dit = attend([&] {
        message = dialogue();
        return !message.isEmpty();
    });
    if (!dit) {
        QDir().mkpath(QStringLiteral(QUORVANE_BUILD_DIR "/captures"));
        affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_champ_colle_enorme.png"));
    }
    ASSERT_TRUE(dit) << "no message about the paste";
    ASSERT_TRUE(attend([&] {
        if (dialogue().isEmpty())
            return true;
        xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), message});
        xdo({QStringLiteral("key"), QStringLiteral("Return")});
        return false;
    })) << "the message stays";

    // The field kept its text: selected and copied, it is what the operator typed.
    clic_champ();
    xdo({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
    EXPECT_TRUE(attend([&] { return presse_papiers() == QStringLiteral("123"); }))
        << "the clipboard holds " << presse_papiers().left(40).toStdString();
}

// Another program's clipboard text that begins with U+FEFF (the bytes EF BB BF) goes into the
// data field whole, by the keyboard's paste as by the middle button's: the field holds the datum
// that every other channel reads, U+FEFF included.
TEST_F(ChampReel, PasteKeepsALeadingZeroWidthNoBreakSpace)
{
    if (IsSkipped() || HasFatalFailure())
        return;
    const QByteArray octets("\xEF\xBB\xBF" "AB");
    clic_champ();
    ASSERT_TRUE(presse_papiers_tenu(octets)) << "xclip does not serve the clipboard";
    xdo({QStringLiteral("key"), QStringLiteral("ctrl+v")});
    EXPECT_EQ(texte_du_champ().toHex(' ').toStdString(), octets.toHex(' ').toStdString()) << "pasted with Ctrl+V";

    // Emptied, then the middle button over it pastes the selection another program holds.
    clic_champ();
    xdo({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("Delete")});
    ASSERT_TRUE(presse_papiers_tenu("before")) << "xclip does not serve the clipboard";
    ASSERT_TRUE(presse_papiers_tenu(octets, QStringLiteral("primary"))) << "xclip does not serve the selection";
    clic_champ(2);
    EXPECT_EQ(texte_du_champ().toHex(' ').toStdString(), octets.toHex(' ').toStdString()) << "pasted with the middle button";
}

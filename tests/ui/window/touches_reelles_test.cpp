// The real program on a real X server with a window manager (openbox), driven as an operator
// drives it: a help note takes the keyboard when it shows and closes on a key, a click elsewhere
// or a page change, never left behind a window; the keys a window names reach their button as
// soon as the window shows, without a click into it first.
#include <QDir>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "quorvane/essais/attente.h"
#include "programme_reel.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using essais::attend;
using essais::sortie_de;

class TouchesReelles : public essais_fenetre::ProgrammeReel {
protected:
    void SetUp() override
    {
        if (essais::sous_tsan())
            GTEST_SKIP() << "the real program on a window manager is not timed under the thread sanitizer";
        prepare({"xdotool", "xprop", "xwininfo", "import"}, "exit 0\n");
        if (IsSkipped() || HasFatalFailure())
            return;
        lance();
        if (HasFatalFailure())
            return;
        xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    }

    // A command of the main window's menu bar, from the keyboard: `menu` menus right of File
    // (2 Barcode, 3 Server), then `rang` rows down (separators are skipped).
    void commande(int menu, int rang)
    {
        xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), principale});
        QStringList touches{QStringLiteral("key"), QStringLiteral("alt+f")};
        for (int i = 0; i < menu; ++i)
            touches << QStringLiteral("Right");
        for (int i = 0; i < rang; ++i)
            touches << QStringLiteral("Down");
        touches << QStringLiteral("Return");
        xdo(touches);
    }

    // Left, top, width and height of the window's inside on screen.
    QRect cadre(const QString& fenetre) const
    {
        const QString s = sortie_de(QStringLiteral("xwininfo"), {QStringLiteral("-id"), fenetre}, env_x());
        const auto nombre = [&](const char* cle) {
            return QRegularExpression(QLatin1String(cle) + QStringLiteral(":\\s+(-?\\d+)")).match(s).captured(1).toInt();
        };
        return {nombre("Absolute upper-left X"), nombre("Absolute upper-left Y"), nombre("Width"), nombre("Height")};
    }
    // A point of a page `hauteur` high, which fills the bottom of the main window, on screen.
    QPoint sur_page(int hauteur, QPoint p) const
    {
        const QRect c = cadre(principale);
        return {c.left() + p.x(), c.top() + c.height() - hauteur + p.y()};
    }
    // Waits until the page shows the navy text of a link around `p` (on screen).
    bool lien_affiche(QPoint p) const
    {
        const QString capture = tmp.path() + QStringLiteral("/page.png");
        return attend([&] {
            if (!affichage.capture(capture))
                return false;
            const QImage i(capture);
            int n = 0;
            for (int x = p.x() - 60; x < p.x() + 60; ++x)
                for (int y = p.y() - 6; y < p.y() + 6; ++y)
                    if (i.valid(x, y) && i.pixelColor(x, y).blue() > 90 && i.pixelColor(x, y).red() < 60
                        && i.pixelColor(x, y).green() < 60)
                        ++n;
            return n > 10;
        });
    }
    void clic(QPoint p) const
    {
        xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
             QStringLiteral("1")});
    }
    bool sur_ecran(const QString& fenetre) const
    {
        return sortie_de(QStringLiteral("xwininfo"), {QStringLiteral("-id"), fenetre}, env_x()).contains(QLatin1String("IsViewable"));
    }
    QString focus() const { return xdo({QStringLiteral("getwindowfocus")}); }
    QString etat_ecran() const
    {
        return sortie_de(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}, env_x())
               + QStringLiteral(", focus ") + focus();
    }
    void capture(const QString& nom) const
    {
        QDir().mkpath(QStringLiteral(QUORVANE_BUILD_DIR "/captures"));
        affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/") + nom);
    }
};

} // namespace

// Each help note, pressed, dragged and released away from its link, stays with the keyboard;
// a key, a click on the main window or on another window, and a page change each close it.
TEST_F(TouchesReelles, HelpNotesTakeTheKeyboardAndCloseOnEveryWay)
{
    struct note {
        const char* nom;
        int menu, rang;     // the command that shows its page
        int hauteur;        // the page's height (400 under the tab bar)
        QPoint lien;        // the link's middle on the page
    };
    const note notes[] = {
        {"create-one allowed chars", 2, 2, 400, {600, 100}},
        {"create-one font note", 2, 2, 400, {292, 283}},
        {"column allowed chars", 2, 3, 400, {600, 100}},
        {"client allowed chars", 3, 1, 430, {590, 124}},
    };
    enum class fermeture { touche, clic_principale, changement_page };
    const std::pair<fermeture, const char*> fermetures[] = {
        {fermeture::touche, "a key"},
        {fermeture::clic_principale, "a click on the main window"},
        {fermeture::changement_page, "a page change"},
    };
    for (const note& n : notes)
        for (const auto& [f, comment] : fermetures) {
            SCOPED_TRACE(std::string(n.nom) + ", closed by " + comment);
            commande(n.menu, n.rang);
            const QPoint lien = sur_page(n.hauteur, n.lien);
            ASSERT_TRUE(lien_affiche(lien)) << "the page of the note did not show";
            const QList<qulonglong> avant = pile();
            capture(QStringLiteral("xvfb_note_avant.png"));
            xdo({QStringLiteral("mousemove"), QString::number(lien.x()), QString::number(lien.y()), QStringLiteral("mousedown"),
                 QStringLiteral("1")});
            QString id;
            ASSERT_TRUE(attend([&] {
                // The note is the new window without a title of ours.
                for (qulonglong w : pile())
                    if (!avant.contains(w)
                        && !xdo({QStringLiteral("getwindowname"), QString::number(w)}).contains(QLatin1String("Quorvane")))
                        id = QString::number(w);
                return !id.isEmpty();
            })) << "no note";
            // Dragged away and released off the link: the note stays, as it should.
            xdo({QStringLiteral("mousemove"), QString::number(lien.x() - 40), QString::number(lien.y() + 40)});
            xdo({QStringLiteral("mousemove"), QString::number(lien.x() - 80), QString::number(lien.y() + 90),
                 QStringLiteral("mouseup"), QStringLiteral("1")});
            EXPECT_TRUE(attend([&] { return focus() == id; }, 10000)) << "the note did not take the keyboard: " << etat_ecran().toStdString();
            ASSERT_TRUE(sur_ecran(id)) << "the release off the link closed the note";
            capture(QStringLiteral("xvfb_note_montree.png"));
            switch (f) {
            case fermeture::touche:
                xdo({QStringLiteral("key"), QStringLiteral("a")});
                break;
            case fermeture::clic_principale:
                clic(sur_page(n.hauteur, {300, 10}));
                break;
            case fermeture::changement_page:
                // The first tab, or for a page without tabs the coding page from the menu.
                if (n.hauteur == 400)
                    clic(sur_page(430, {40, 12}));
                else
                    commande(2, 0);
                break;
            }
            EXPECT_TRUE(attend([&] { return !pile().contains(id.toULongLong()) && !sur_ecran(id); }, 10000))
                << "the note stayed: " << etat_ecran().toStdString();
            capture(QStringLiteral("xvfb_note_fermee.png"));
            xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
        }
}

// Return in each entry field of the create-file page presses "Create a file", the page's default
// button: here it tells that the variable is missing, and Escape ends that message.
TEST_F(TouchesReelles, ReturnInTheCreateFileFieldsPressesCreateAFile)
{
    struct champ {
        const char* nom;
        QPoint p;  // on the 400-pixel page
    };
    const champ champs[] = {{"Left constant", {85, 154}}, {"Variable", {197, 154}}, {"Amount of rows", {330, 207}}};
    commande(2, 5);
    ASSERT_TRUE(lien_affiche(sur_page(400, {580, 50}))) << "the create-file page did not show";
    for (const champ& c : champs) {
        SCOPED_TRACE(c.nom);
        clic(sur_page(400, c.p));
        xdo({QStringLiteral("key"), QStringLiteral("Return")});
        QString d;
        EXPECT_TRUE(attend([&] { return !(d = dialogue()).isEmpty(); }, 10000)) << "Return did not press Create a file";
        if (d.isEmpty())
            continue;
        capture(QStringLiteral("xvfb_creer_fichier_retour.png"));
        EXPECT_TRUE(attend([&] { return focus() == d; }, 10000)) << "the message has not the keyboard";
        xdo({QStringLiteral("key"), QStringLiteral("Escape")});
        ASSERT_TRUE(attend([&] { return dialogue().isEmpty(); })) << "Escape did not end the message";
    }
}

// A file the running program is handed while another program has the keyboard (a terminal):
// its simple error window takes the keyboard, so Return answers "Close" at once.
TEST_F(TouchesReelles, SimpleErrorWindowTakesTheKeyboard)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xmessage")).isEmpty())
        GTEST_SKIP() << "xmessage is missing";
    QProcess terminal;
    terminal.setProcessEnvironment(env_x());
    terminal.start(QStringLiteral("xmessage"), {QStringLiteral("-geometry"), QStringLiteral("+20+20"), QStringLiteral("terminal")});
    ASSERT_TRUE(terminal.waitForStarted(5000));
    const QString t = QString::number(affichage.attend_fenetre(QStringLiteral("^xmessage$")));
    ASSERT_NE(t, QStringLiteral("0"));
    xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), t});
    const QRect ct = cadre(t);
    clic(ct.center());
    ASSERT_TRUE(attend([&] { return focus() == t; }, 10000));

    const QString mauvais = tmp.filePath(QStringLiteral("notinstr.txt"));
    ASSERT_TRUE(essais_fenetre::ecrit_fichier(mauvais, "garbage\n"));
    QProcess echec;
    echec.setProcessEnvironment(env);
    echec.start(programme, {mauvais});
    ASSERT_TRUE(echec.waitForFinished(essais::borne_attente_ms));
    const QString e = QString::number(affichage.attend_fenetre(QStringLiteral("^Quorvane Server$")));
    ASSERT_NE(e, QStringLiteral("0")) << "no simple error window";
    EXPECT_TRUE(attend([&] { return focus() == e; }, 10000)) << "the error window has not the keyboard: " << etat_ecran().toStdString();
    capture(QStringLiteral("xvfb_erreur_simple_touche.png"));
    xdo({QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(attend([&] { return !sur_ecran(e); }, 10000)) << "Return did not close the error window";
    terminal.kill();
    terminal.waitForFinished();
}

// The real program on a real X server with a window manager (openbox), driven as an operator
// drives it: a help note takes the keyboard when it shows and closes on a key, a click elsewhere
// or a page change, never left behind a window; the keys a window names reach their button as
// soon as the window shows, without a click into it first.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtEndian>

#include "quorvane/tests/support/attente.h"
#include "programme_reel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#if QUORVANE_XCB
#include <xcb/xcb.h>
#endif

namespace {

using essais::attend;
using essais::sortie_de;

// A stand-in for the operator's terminal: an xmessage window of `affichage`, mapped and active;
// its X id in decimal, "" when it did not come.
QString terminal_actif(const essais::affichage_virtuel& affichage, QProcess& terminal, const QProcessEnvironment& env_x)
{
    terminal.setProcessEnvironment(env_x);
    terminal.start(QStringLiteral("xmessage"), {QStringLiteral("-geometry"), QStringLiteral("+20+20"), QStringLiteral("terminal")});
    if (!terminal.waitForStarted(5000))
        return {};
    QString t;
    if (!attend([&] {
            t = affichage.xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^xmessage$")}).section(u'\n', 0, 0);
            return !t.isEmpty();
        }))
        return {};
    // Mapped and activated through the window manager, whatever it made of the first map.
    affichage.xdotool({QStringLiteral("windowmap"), QStringLiteral("--sync"), t});
    affichage.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), t});
    return t;
}

class TouchesReelles : public essais_fenetre::ProgrammeReel {
protected:
    void SetUp() override
    {
        prepare_chronometre({"xdotool", "xprop", "xwininfo", "import"}, "exit 0\n");
        if (IsSkipped() || HasFatalFailure())
            return;
        lance();
        if (HasFatalFailure())
            return;
        xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    }

    // A command of the main window's menu bar, the main window activated first.
    void commande(int menu, int rang) { ProgrammeReel::commande(menu, rang, "windowactivate"); }

    QString etat_ecran() const
    {
        return sortie_de(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}, env_x())
               + QStringLiteral(", focus ") + focus();
    }
    // "Code" pressed: the output window shows the data to print, selected.
    bool code_presse() const
    {
        const QString sortie = QString::number(affichage.attend_fenetre(QStringLiteral("Data to print - Quorvane$")));
        if (sortie == QStringLiteral("0"))
            return false;
        const QString chemin = tmp.path() + QStringLiteral("/sortie.png");
        return attend([&] {
            const QRect r = cadre_client(sortie);
            if (!affichage.capture(chemin))
                return false;
            const QImage i(chemin);
            int n = 0;
            for (int y = r.top(); y < r.top() + 60; ++y)
                for (int x = r.left(); x < r.right(); ++x) {
                    const QColor p = i.valid(x, y) ? i.pixelColor(x, y) : QColor();
                    n += std::abs(p.red() - 48) < 20 && std::abs(p.green() - 140) < 20 && std::abs(p.blue() - 198) < 20;
                }
            return n > 200;
        }, 10000);
    }
    void capture(const QString& nom) const
    {
        QDir().mkpath(QStringLiteral(QUORVANE_BUILD_DIR "/captures"));
        affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/") + nom);
    }
};

} // namespace

#if QUORVANE_XCB
// A key the tests press is pressed once: the display repeats no key, however long a loaded
// machine keeps xdotool between the press and the release.
TEST(AffichageDesEssais, RepeatsNoKeyHeldDown)
{
    essais::affichage_virtuel affichage;
    if (!affichage.demarre(true))
        GTEST_SKIP() << "Xvfb or openbox is missing, or the display could not start";
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> c(
        xcb_connect(affichage.nom().toLocal8Bit().constData(), nullptr), xcb_disconnect);
    ASSERT_FALSE(xcb_connection_has_error(c.get()));
    const std::unique_ptr<xcb_get_keyboard_control_reply_t, void (*)(void*)> r(
        xcb_get_keyboard_control_reply(c.get(), xcb_get_keyboard_control(c.get()), nullptr), std::free);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(int(r->global_auto_repeat), int(XCB_AUTO_REPEAT_MODE_OFF));
}
#endif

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
    enum class fermeture { touche, clic_principale, changement_page, autre_programme };
    const std::pair<fermeture, const char*> fermetures[] = {
        {fermeture::touche, "a key"},
        {fermeture::clic_principale, "a click on the main window"},
        {fermeture::changement_page, "a page change"},
        {fermeture::autre_programme, "another program's window activated"},
    };
    // That other program: a terminal, when xmessage is installed.
    QProcess terminal;
    const QString t = QStandardPaths::findExecutable(QStringLiteral("xmessage")).isEmpty()
        ? QString()
        : terminal_actif(affichage, terminal, env_x());
    for (const note& n : notes)
        for (const auto& [f, comment] : fermetures) {
            SCOPED_TRACE(std::string(n.nom) + ", closed by " + comment);
            commande(n.menu, n.rang);
            const QPoint lien = sur_page(n.hauteur, n.lien);
            ASSERT_TRUE(lien_affiche(lien)) << "the page of the note did not show";
            capture(QStringLiteral("xvfb_note_avant.png"));
            const QString id = note_du_lien(lien);
            ASSERT_FALSE(id.isEmpty()) << "no note";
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
            case fermeture::autre_programme:
                if (t.isEmpty())
                    xdo({QStringLiteral("key"), QStringLiteral("a")});
                else
                    xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), t});
                break;
            }
            EXPECT_TRUE(attend([&] { return !pile().contains(id.toULongLong()) && !sur_ecran(id); }, 10000))
                << "the note stayed: " << etat_ecran().toStdString();
            // Nothing of the note's pale yellow is left on screen once the windows it covered
            // have drawn themselves again (a loaded machine draws them late).
            const QString chemin = tmp.path() + QStringLiteral("/apres.png");
            int jaunes = -1;
            EXPECT_TRUE(attend([&] {
                if (!affichage.capture(chemin))
                    return false;
                const QImage ecran(chemin);
                jaunes = 0;
                for (int y = 0; y < ecran.height(); ++y)
                    for (int x = 0; x < ecran.width(); ++x)
                        jaunes += ecran.pixel(x, y) == qRgb(0xFF, 0xFF, 0xC8);
                return jaunes == 0;
            }, 10000)) << "a strip of the note is left on screen: " << jaunes << " points";
            capture(QStringLiteral("xvfb_note_fermee.png"));
            xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
        }
    terminal.kill();
    terminal.waitForFinished();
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
    const QString t = terminal_actif(affichage, terminal, env_x());
    ASSERT_FALSE(t.isEmpty()) << "no terminal";
    const QRect ct = cadre_client(t);
    clic(ct.center());
    ASSERT_TRUE(attend([&] { return focus() == t; }, 10000));

    essais_fenetre::lance_fichier_refuse(programme, env, tmp.path());
    const QString e = QString::number(affichage.attend_fenetre(QStringLiteral("^Quorvane Server$")));
    ASSERT_NE(e, QStringLiteral("0")) << "no simple error window";
    EXPECT_TRUE(attend([&] { return focus() == e; }, 10000)) << "the error window has not the keyboard: " << etat_ecran().toStdString();
    capture(QStringLiteral("xvfb_erreur_simple_touche.png"));
    xdo({QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(attend([&] { return !sur_ecran(e); }, 10000)) << "Return did not close the error window";
    terminal.kill();
    terminal.waitForFinished();
}

// Each page whose default button Return or Enter presses answers them as soon as a command of the
// menu bar shows it, wherever the keyboard was; the dialog it brings answers Escape, Return and
// Enter at once too.
TEST_F(TouchesReelles, PagesAnswerTheirKeysAsSoonAsShown)
{
    struct cas {
        const char* nom;
        int menu, rang;       // the command that shows the page
        const char* texte;    // typed first, when not empty
        const char* touche;   // the key for the page
        const char* titre;    // the window it brings, empty: the output shows the data selected
        const char* fin;      // the key that ends that window
    };
    const cas cas_[] = {
        {"create-one, Return in its data field", 2, 2, "590123412345", "Return", "", ""},
        {"file page, Return", 2, 4, "", "Return", "Choose a data file to transcribe", "Escape"},
        {"file page, Enter", 2, 4, "", "KP_Enter", "Choose a data file to transcribe", "Escape"},
        {"create-file page, Return; its message, Escape", 2, 5, "", "Return", "^Quorvane$", "Escape"},
        {"create-file page, Enter; its message, Return", 2, 5, "", "KP_Enter", "^Quorvane$", "Return"},
        {"create-file page, Return; its message, Enter", 2, 5, "", "Return", "^Quorvane$", "KP_Enter"},
    };
    for (const cas& c : cas_) {
        SCOPED_TRACE(c.nom);
        commande(c.menu, c.rang);
        ASSERT_TRUE(lien_affiche(sur_page(400, {580, 50}))) << "the page did not show";
        if (*c.texte)
            xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QLatin1String(c.texte)});
        xdo({QStringLiteral("key"), QLatin1String(c.touche)});
        if (!*c.titre) {
            EXPECT_TRUE(code_presse()) << "Return did not press Code";
            capture(QStringLiteral("xvfb_creer_un_retour.png"));
            continue;
        }
        QString w;
        EXPECT_TRUE(attend([&] {
            for (const QString& f : fenetres(QLatin1String(c.titre)))
                if (f.trimmed() != principale)
                    w = f.trimmed();
            return !w.isEmpty();
        }, 10000)) << c.touche << " did not press the default button; " << etat_ecran().toStdString();
        if (w.isEmpty()) {
            capture(QStringLiteral("xvfb_touche_sans_effet.png"));
            continue;
        }
        EXPECT_TRUE(attend([&] { return focus() == w; }, 10000)) << "the window it brought has not the keyboard";
        xdo({QStringLiteral("key"), QLatin1String(c.fin)});
        EXPECT_TRUE(attend([&] { return !sur_ecran(w); })) << c.fin << " did not end the window";
    }
}

// The keypad's Enter in the create-one page's data field presses "Code", as Return does.
TEST_F(TouchesReelles, KeypadEnterPressesCode)
{
    commande(2, 2);
    ASSERT_TRUE(lien_affiche(sur_page(400, {580, 50}))) << "the create-one page did not show";
    xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("590123412345")});
    xdo({QStringLiteral("key"), QStringLiteral("KP_Enter")});
    EXPECT_TRUE(code_presse()) << "the keypad's Enter did not press Code";
    capture(QStringLiteral("xvfb_creer_un_entree_pave.png"));
}

// The windows of a launch that name Return: the command-line echo and the launch preview stop
// their countdown on a first Return and close on a second; the server-only window, shown again by
// a second launch, hides on Return. Each takes the keyboard from the terminal at once.
class FenetresDeLancement : public essais_fenetre::ProgrammeReel {
protected:
    void SetUp() override
    {
        prepare_chronometre({"xdotool", "xprop", "xwininfo", "xmessage"}, "exit 0\n");
    }
};

TEST_F(FenetresDeLancement, ReturnReachesTheirButtonAtOnce)
{
    struct cas {
        const char* nom;
        qint64 mode, echo;        // the server settings of the installation
        QStringList arguments;
        bool relance;             // the window shows at a second launch
        int retours;              // Returns until it is gone
    };
    const cas cas_[] = {
        {"server-only window", 2, 0, {}, true, 1},
        {"command-line echo", 1, 1, {QStringLiteral("-s"), QStringLiteral("U8"), QStringLiteral("10"), QStringLiteral("P0110"),
                                     QStringLiteral("590123412345")}, false, 2},
        {"launch preview", 3, 0, {}, false, 2},
    };
    // The operator's terminal has the keyboard when each program starts.
    QProcess terminal;
    const QString t = terminal_actif(affichage, terminal, env_x());
    ASSERT_FALSE(t.isEmpty()) << "no terminal";
    int n = 0;
    for (const cas& c : cas_) {
        SCOPED_TRACE(c.nom);
        QProcessEnvironment e = env;
        const QString reglages = tmp.path() + QStringLiteral("/lancement%1").arg(++n);
        for (const char* v : {"QUORVANE_APPDATA_DIR", "QUORVANE_SHARED_DIR"}) {
            QDir().mkpath(reglages + u'/' + QLatin1String(v));
            e.insert(QLatin1String(v), reglages + u'/' + QLatin1String(v));
        }
        QByteArray octets(288, '\0');
        const qint64 valeurs[] = {c.mode, 0, 5, 0, c.echo};
        for (int i = 0; i < 5; ++i)
            qToBigEndian<qint64>(valeurs[i], octets.data() + 8 * i);
        ASSERT_TRUE(essais_fenetre::ecrit_fichier(e.value(QStringLiteral("QUORVANE_SHARED_DIR")) + QStringLiteral("/.Quorvane_6_server.bin"), octets));

        xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), t});
        QProcess p;
        p.setProcessEnvironment(e);
        p.start(programme, c.arguments);
        ASSERT_TRUE(p.waitForStarted(5000));
        if (c.relance) {
            // Once the first one watches its folder, a second launch hands over to it and it
            // shows its window.
            ASSERT_TRUE(attend([&] {
                return QFileInfo(e.value(QStringLiteral("QUORVANE_SHARED_DIR")) + QStringLiteral("/Quorvane_Server/Instructions")).isDir();
            })) << "the first launch does not watch its folder";
            QProcess r;
            r.setProcessEnvironment(e);
            r.start(programme, {});
            ASSERT_TRUE(r.waitForFinished(essais::borne_attente_ms)) << "the second launch did not hand over";
        }
        const QString w = QString::number(affichage.attend_fenetre(QStringLiteral("^Quorvane Server$")));
        ASSERT_NE(w, QStringLiteral("0")) << "no window";
        EXPECT_TRUE(attend([&] { return focus() == w; }, 10000)) << "the window has not the keyboard";
        // With a countdown, the first Return stops it and the next one closes the window.
        for (int i = 0; i < c.retours; ++i)
            xdo({QStringLiteral("key"), QStringLiteral("Return")});
        EXPECT_TRUE(attend([&] { return !sur_ecran(w); }, 10000)) << "Return did not end the window";
        QProcess q;
        q.setProcessEnvironment(e);
        q.start(programme, {QStringLiteral("-q")});
        q.waitForFinished(essais::borne_attente_ms);
        if (!p.waitForFinished(essais::borne_attente_ms)) {
            ADD_FAILURE() << "the program did not end";
            p.kill();
            p.waitForFinished();
        }
    }
    terminal.kill();
    terminal.waitForFinished();
}

// "Other..." of the printing resolution pop-up: the resolution list takes the keyboard in its
// field at once; Return and Escape press no button, so what is typed next still goes there.
TEST_F(TouchesReelles, ResolutionListTakesTheKeyboardAndNoButtonAnswersReturnOrEscape)
{
    commande(2, 2);
    ASSERT_TRUE(lien_affiche(sur_page(400, {580, 50}))) << "the create-one page did not show";
    // The pop-up at 477, 202 on the page; "Other..." is its last row.
    clic(sur_page(400, {555, 202}));
    xdo({QStringLiteral("key"), QStringLiteral("End"), QStringLiteral("Return")});
    QString w;
    ASSERT_TRUE(attend([&] { return !(w = dialogue()).isEmpty(); })) << "no resolution list";
    EXPECT_TRUE(attend([&] { return focus() == w; }, 10000)) << "the list has not the keyboard";
    xdo({QStringLiteral("key"), QStringLiteral("Return"), QStringLiteral("Escape"), QStringLiteral("KP_Enter"), QStringLiteral("7"),
         QStringLiteral("2")});
    // "72" in the field (190, 38, 82 x 18 in the window) once every key was read.
    const QString chemin = tmp.path() + QStringLiteral("/resolution.png");
    EXPECT_TRUE(attend([&] {
        const QRect r(point_de(w, {193, 40}), point_de(w, {220, 55}));
        if (!affichage.capture(chemin))
            return false;
        const QImage i(chemin);
        int n = 0;
        for (int y = r.top(); y < r.bottom(); ++y)
            for (int x = r.left(); x < r.right(); ++x)
                n += i.valid(x, y) && i.pixelColor(x, y).lightness() < 80;
        return n > 10;
    }, 10000)) << "the field did not get what was typed";
    capture(QStringLiteral("xvfb_resolution_touches.png"));
    EXPECT_TRUE(sur_ecran(w)) << "a key closed the resolution list";
    // "Cancel" ends it.
    clic(point_de(w, {230, 182}));
    EXPECT_TRUE(attend([&] { return !sur_ecran(w); })) << "Cancel did not end the list";
}

// Column page, a datum pasted into the column: "Edit the cell" from the cell's menu shows its
// dialog with the keyboard in the text area, after the value; "ZZ" typed at once goes there
// (Ctrl+A, Ctrl+C then copy the text area whole), and Escape cancels.
TEST_F(TouchesReelles, CellEditingDialogTakesTheKeysInItsTextAreaAsSoonAsShown)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        GTEST_SKIP() << "xclip is missing";
    const QString donnee = QStringLiteral("590123412345");
    const QString d = ouvre_edition_cellule(donnee);
    ASSERT_FALSE(d.isEmpty()) << "the editing dialog did not show";
    xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("ZZ")});
    xdo({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
    EXPECT_TRUE(attend([&] { return presse_papiers() == donnee + QStringLiteral("ZZ"); }, 10000))
        << "the keys did not reach the text area; the clipboard holds \"" << presse_papiers().toStdString() << "\", "
        << etat_ecran().toStdString();
    xdo({QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(attend([&] { return dialogue().isEmpty(); })) << "Escape did not end the dialog";
}

// Client-programming page: the process-client number set to 1, then "0" typed over it, which the
// field brings back to 1, then ten digits typed fast and slowly: every key reaches the field after
// the 1 brought back, whatever the speed, and the tenth digit, one too many, is refused.
TEST_F(TouchesReelles, ClientNumberKeepsEveryKeyTypedAfterARevert)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        GTEST_SKIP() << "xclip is missing";
    commande(3, 1);
    // The field: 199, 142, 90 x 22 on the page, below its title.
    const QPoint champ = sur_page(430, {199 + 60, 142 + 11});
    ASSERT_TRUE(lien_affiche(sur_page(430, {560, 133}), 5)) << "the client-programming page did not show";
    const auto touches = [&](const QStringList& t) {
        xdo(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + t);
    };
    for (const char* delai : {"150", "12"}) {
        SCOPED_TRACE(delai);
        clic(champ);
        touches({QStringLiteral("ctrl+a"), QStringLiteral("1"), QStringLiteral("ctrl+a"), QStringLiteral("0")});
        xdo({QStringLiteral("type"), QStringLiteral("--delay"), QLatin1String(delai), QStringLiteral("1234567890")});
        touches({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
        EXPECT_TRUE(attend([&] { return presse_papiers() == QStringLiteral("112345678"); }, 10000))
            << "the field holds \"" << presse_papiers().toStdString() << '"';
        capture(QStringLiteral("xvfb_numero_client_%1.png").arg(QLatin1String(delai)));
    }
}

// The real program on a real X server with a window manager (openbox; metacity, xfwm4 and KWin for
// the table of every window), driven as an operator drives it: the title-bar boxes of every window, as it asks for them and as the window manager
// grants them, what a close request from the title bar does, and how the windows stack: no window
// on screen is transient for a window that is not, and a chooser opened over a secondary window
// stands above it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QPoint>
#include <QRect>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include "quorvane/core/widgets/boites_fenetre.h"
#include "quorvane/tests/support/attente.h"
#include "fenetres_reelles.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <utility>

#if QUORVANE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace {

using essais::attend;
using essais::sortie_de;

using essais_fenetre::fonction_fermer;
using essais_fenetre::fonction_maximiser;
using essais_fenetre::fonction_minimiser;
using essais_fenetre::lancement;
using essais_fenetre::secondaire;

#if QUORVANE_XCB
// A connection of the test's own to the display `affichage`, and the root window of its screen.
class connexion_essai {
public:
    explicit connexion_essai(const QString& affichage)
    {
        int ecran = 0;
        c_ = xcb_connect(affichage.toLocal8Bit().constData(), &ecran);
        if (!c_ || xcb_connection_has_error(c_))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
        for (int i = 0; i < ecran && it.rem; ++i)
            xcb_screen_next(&it);
        if (it.rem)
            racine_ = it.data->root;
    }
    ~connexion_essai()
    {
        if (c_)
            xcb_disconnect(c_);
    }
    connexion_essai(const connexion_essai&) = delete;
    connexion_essai& operator=(const connexion_essai&) = delete;

protected:
    // Once the server has answered it, it has passed on every request made before.
    bool aller_retour()
    {
        xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
        const bool ok = r != nullptr;
        std::free(r);
        return ok;
    }
    xcb_connection_t* c_ = nullptr;
    xcb_window_t racine_ = XCB_NONE;  // none when the connection failed
};

// A connection which asks the window manager for states of the window `fenetre` as a pager asks.
class pager_x : connexion_essai {
public:
    pager_x(const QString& affichage, uint32_t fenetre) : connexion_essai(affichage), fenetre_(fenetre)
    {
        if (racine_ != XCB_NONE)
            etat_ = atome("_NET_WM_STATE");
        ok_ = etat_ != XCB_ATOM_NONE;
    }
    bool ok() const { return ok_; }

    // Asks the window manager, as a pager or a task bar does, to add the state `etat`
    // ("_NET_WM_STATE_FULLSCREEN"...), and `etat2` with it, to the window.
    bool demande_etat(const char* etat, const char* etat2 = nullptr)
    {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = fenetre_;
        m.type = etat_;
        m.data.data32[0] = 1;
        m.data.data32[1] = atome(etat);
        m.data.data32[2] = etat2 ? atome(etat2) : 0;
        m.data.data32[3] = 2;  // from a pager: the operator's own request
        xcb_send_event(c_, 0, racine_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&m));
        // Then passed on to the window manager, ahead of what any other client asks of it
        // afterwards.
        return aller_retour();
    }

private:
    xcb_atom_t atome(const char* nom)
    {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(nom)), nom), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    xcb_window_t fenetre_;
    xcb_atom_t etat_ = XCB_ATOM_NONE;
    bool ok_ = false;
};

// A connection which hears the windows a program withdraws from the screen (hides): the program
// tells the window manager so by an unmap sent to the root window, which every client listening
// to the root's substructure hears too.
class retraits_x : connexion_essai {
public:
    explicit retraits_x(const QString& affichage) : connexion_essai(affichage)
    {
        if (racine_ == XCB_NONE)
            return;
        const uint32_t masque = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, racine_, XCB_CW_EVENT_MASK, &masque);
        ok_ = aller_retour() && !xcb_connection_has_error(c_);
    }
    bool ok() const { return ok_; }

    // The windows withdrawn since the connection began, among those the server had passed on
    // before this call.
    QList<qulonglong> retirees()
    {
        if (!ok_)
            return {};
        aller_retour();
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            // Sent by a client (the program), not the server's own notice of an unmap.
            if (e->response_type == (XCB_UNMAP_NOTIFY | 0x80))
                retirees_ << reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window;
            std::free(e);
        }
        return retirees_;
    }

private:
    bool ok_ = false;
    QList<qulonglong> retirees_;
};
#endif

class BoitesReelles : public essais_fenetre::ProgrammeReel {
protected:
    bool serveur_seul = false;  // launched with "-o": `principale` is then the server-only window

    void SetUp() override
    {
        // The desktop's opener stands in as a script that does nothing.
        prepare_chronometre({"xdotool", "xprop", "xwininfo", "import"}, "exit 0\n");
        if (IsSkipped() || HasFatalFailure())
            return;
        // A plain text file in the documents: no instructions file, so executing it is reported.
        ASSERT_TRUE(essais_fenetre::ecrit_fichier(env.value(QStringLiteral("QUORVANE_DOCUMENTS_DIR")) + QStringLiteral("/plain.txt"), "hello\n"));
        if (serveur_seul)
            lance_serveur_seul();
        else
            lance();
        if (HasFatalFailure())
            return;
        // The pointer then rests in a corner, away from every window.
        xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    }

    // Keys for a window once it has the keyboard.
    void touche(const QString& fenetre, const QString& t)
    {
        attend([&] {
            xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), fenetre});
            return xdo({QStringLiteral("getwindowfocus")}) == fenetre;
        }, 10000);
        xdo({QStringLiteral("key"), t});
    }

    QString attend_fenetre(const QString& titre) const
    {
        return QString::number(affichage.attend_fenetre(titre));
    }

    bool affichee(const QString& fenetre) const
    {
        return sortie_de(QStringLiteral("xwininfo"), {QStringLiteral("-id"), fenetre}, env_x())
            .contains(QLatin1String("IsViewable"));
    }
    bool au_dessus(const QString& haut, const QString& bas) const
    {
        const QList<qulonglong> p = pile();
        return p.contains(bas.toULongLong()) && p.indexOf(haut.toULongLong()) > p.indexOf(bas.toULongLong());
    }
    // The window's inside on screen (left, top, width) and the frame the window manager draws
    // around it, as it gives it: left, right, top, bottom.
    struct cadre {
        int gauche = 0;
        int haut = 0;
        int largeur = 0;
        QStringList bords;
    };
    cadre cadre_de(const QString& fenetre) const
    {
        const QString infos = sortie_de(QStringLiteral("xwininfo"), {QStringLiteral("-id"), fenetre}, env_x());
        const auto nombre = [&](const char* cle) {
            return QRegularExpression(QLatin1String(cle) + QStringLiteral(":\\s+(-?\\d+)")).match(infos).captured(1).toInt();
        };
        return {nombre("Absolute upper-left X"), nombre("Absolute upper-left Y"), nombre("Width"),
                xprop(fenetre, QStringLiteral("_NET_FRAME_EXTENTS")).section(u'=', 1).split(u',')};
    }

    // A press and release on the close box that the window manager draws at the right end of
    // the window's title bar.
    void clic_case_fermeture(const QString& fenetre)
    {
        const cadre c = cadre_de(fenetre);
        const QStringList& bords = c.bords;
        ASSERT_EQ(bords.size(), 4) << "no frame from the window manager";
        const int droite = c.gauche + c.largeur + bords[1].trimmed().toInt();
        const int haut = c.haut - bords[2].trimmed().toInt();
        clique_et_ecarte({QStringLiteral("mousemove"),
                          QString::number(droite - 10), QString::number(haut + bords[2].trimmed().toInt() / 2)});
        // Through the window manager again: it has handled the click, and sent the close
        // request, before it makes the main window the active one.
        xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), principale});
    }

    // A click in the middle of the window's title bar, which the window manager draws. The
    // window `devant`, standing above it, is first moved down clear of that point when it covers
    // it, so that the click reaches the title bar.
    void clic_titre(const QString& fenetre, const QString& devant)
    {
        const cadre c = cadre_de(fenetre);
        const QStringList& bords = c.bords;
        ASSERT_EQ(bords.size(), 4) << "no frame from the window manager";
        const int haut = bords[2].trimmed().toInt();
        const QPoint milieu(c.gauche + c.largeur / 2, c.haut - haut / 2);
        const QRect dessus = cadre_avec_bords(devant);
        if (dessus.contains(milieu)) {
            ASSERT_TRUE(deplace(devant, {dessus.left(), c.haut + haut + 10})) << "the window in front did not move";
        }
        xdo({QStringLiteral("mousemove"), QString::number(milieu.x()), QString::number(milieu.y()),
             QStringLiteral("click"), QStringLiteral("1")});
    }

    // Every window on screen is transient for nothing or for a window on screen.
    void aucune_sur_une_fenetre_cachee(const char* quand)
    {
        for (qulonglong f : pile()) {
            const QString id = QString::number(f);
            if (!affichee(id))
                continue;
            const qulonglong t = transient_de(id);
            EXPECT_TRUE(t == 0 || affichee(QString::number(t)))
                << quand << ": window " << xprop(id, QStringLiteral("WM_NAME")).toStdString() << " is transient for 0x"
                << QString::number(t, 16).toStdString() << ", which is not on screen";
        }
    }
};

} // namespace

// Server > Execute an instructions file over each kind of secondary window: the chooser maps
// above it, and no window on screen is transient for the program's hidden leader window.
TEST_F(BoitesReelles, ChooserStandsAboveEachSecondaryWindow)
{
    struct cas {
        const char* nom;
        int menu, rang;
        QPoint lien;  // then a click there, in the main window's 640 x 430 content (none at 0, 0)
        const char* titre;
    };
    const cas secondaires[] = {
        // The server settings page's first documentation link (40, 41, 230 x 20 on the page,
        // below the 30-pixel tab bar), while no other window covers the page.
        {"documentation window", 3, 0, {155, 81}, "^Documentation - Quorvane Server$"},
        {"error history", 3, 3, {}, "^Quorvane Server$"},
        {"self-learning window", 5, 0, {}, "^Self learning - Quorvane$"},
        {"output window", 2, 2, {}, "Data to print - Quorvane$"},
    };
    for (const cas& c : secondaires) {
        SCOPED_TRACE(c.nom);
        commande(c.menu, c.rang);
        if (!c.lien.isNull()) {
            const QPoint p = sur_page(430, c.lien);
            // The page is on screen once the link's navy text is.
            const QString capture = tmp.path() + QStringLiteral("/page.png");
            ASSERT_TRUE(attend([&] {
                if (!affichage.capture(capture))
                    return false;
                const QImage i(capture);
                for (int x = p.x() - 60; x < p.x() + 60; ++x)
                    for (int y = p.y() - 6; y < p.y() + 6; ++y)
                        if (i.valid(x, y) && i.pixelColor(x, y).blue() > 90 && i.pixelColor(x, y).red() < 60
                            && i.pixelColor(x, y).green() < 60)
                            return true;
                return false;
            })) << "the page of the link did not show";
            clique_et_ecarte({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
        }
        const QString s = attend_fenetre(QLatin1String(c.titre));
        ASSERT_NE(s, QStringLiteral("0")) << c.nom << " did not open";
        aucune_sur_une_fenetre_cachee(c.nom);

        commande(3, 5);
        const QString choix = attend_fenetre(QStringLiteral("Choose an instruction file"));
        ASSERT_NE(choix, QStringLiteral("0")) << "no chooser over the " << c.nom;
        EXPECT_TRUE(attend([&] { return au_dessus(choix, s); }, 10000))
            << "the chooser is under the " << c.nom << ": "
            << sortie_de(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}, env_x()).toStdString();
        aucune_sur_une_fenetre_cachee("chooser");
        affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_choix_sur_") + QString::fromLatin1(c.nom).replace(u' ', u'_')
                          + QStringLiteral(".png"));
        // A click on the secondary window's title keeps the chooser in front, and Escape
        // still reaches the chooser.
        clic_titre(s, choix);
        EXPECT_TRUE(attend([&] { return au_dessus(choix, s); }, 10000)) << "a click raised the " << c.nom << " over the chooser";
        xdo({QStringLiteral("key"), QStringLiteral("Escape")});
        if (!attend([&] { return !affichee(choix); }, 10000)) {
            ADD_FAILURE() << "Escape after a click on the " << c.nom << " did not end the chooser";
            touche(choix, QStringLiteral("Escape"));
            ASSERT_TRUE(attend([&] { return !affichee(choix); })) << "Escape did not end the chooser";
        }
        xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    }
}

// What each window asks of the window manager for its boxes, and what the close request of its
// title bar does: refused by windows without a close box, a hide by those with one.
TEST_F(BoitesReelles, TitleBarBoxesAndCloseRequests)
{
    // Main window: close and minimise, fixed size, so nothing to maximise.
    EXPECT_EQ(fonctions(principale), fonction_fermer | fonction_minimiser);
    EXPECT_FALSE(actions(principale).contains(QLatin1String("MAXIMIZE")));

    // Self-learning window: close box only; closing it leaves the mode.
    commande(5, 0);
    const QString formation = attend_fenetre(QStringLiteral("^Self learning - Quorvane$"));
    ASSERT_NE(formation, QStringLiteral("0"));
    EXPECT_EQ(fonctions(formation), fonction_fermer);
    EXPECT_FALSE(actions(formation).contains(QLatin1String("MAXIMIZE")));
    clic_case_fermeture(formation);
    EXPECT_TRUE(attend([&] { return !affichee(formation); }, 10000)) << "the close box left the self-learning window";

    // Error history: a minimise box only, resizable; a close request leaves it shown.
    commande(3, 3);
    const QString historique = attend_fenetre(QStringLiteral("^Quorvane Server$"));
    ASSERT_NE(historique, QStringLiteral("0"));
    EXPECT_EQ(fonctions(historique), fonction_minimiser);
    EXPECT_TRUE(actions(historique).contains(QLatin1String("RESIZE")));
    clic_case_fermeture(historique);

    // Output window: no box at all; a close request leaves it shown.
    commande(2, 2);
    const QString sortie = attend_fenetre(QStringLiteral("Data to print - Quorvane$"));
    ASSERT_NE(sortie, QStringLiteral("0"));
    EXPECT_EQ(fonctions(sortie), 0u);
    clic_case_fermeture(sortie);

    // The report of an executed file, in the dialog: no box at all, nothing to maximise.
    commande(3, 5);
    const QString choix = attend_fenetre(QStringLiteral("Choose an instruction file"));
    ASSERT_NE(choix, QStringLiteral("0"));
    attend([&] {
        xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), choix});
        return xdo({QStringLiteral("getwindowfocus")}) == choix;
    }, 10000);
    xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
         env.value(QStringLiteral("QUORVANE_DOCUMENTS_DIR")) + QStringLiteral("/plain.txt")});
    xdo({QStringLiteral("key"), QStringLiteral("Return")});
    QString rapport;
    ASSERT_TRUE(attend([&] { return !(rapport = dialogue()).isEmpty(); })) << "no report";
    EXPECT_EQ(fonctions(rapport), 0u);
    EXPECT_FALSE(actions(rapport).contains(QLatin1String("MAXIMIZE")));
    touche(rapport, QStringLiteral("Return"));
    EXPECT_TRUE(attend([&] { return dialogue().isEmpty(); })) << "Return did not end the report";

    // The program read the close requests before the keys that opened the chooser and its
    // report: the two windows that refuse them are still there.
    EXPECT_TRUE(affichee(historique)) << "a close request took the error history away";
    EXPECT_TRUE(affichee(sortie)) << "a close request took the output window away";
    affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_fermetures_refusees.png"));
}

// The report of an executed file, short enough for the dialog's message label: the operator
// selects it with the mouse (the primary selection then holds it), or clicks it and takes it all
// with Ctrl+A, and copies it with Ctrl+C; Return still answers the dialog.
TEST_F(BoitesReelles, ShortReportInTheDialogCanBeSelectedAndCopied)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        GTEST_SKIP() << "xclip is missing";
    commande(3, 5);
    const QString choix = attend_fenetre(QStringLiteral("Choose an instruction file"));
    ASSERT_NE(choix, QStringLiteral("0"));
    attend([&] {
        xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), choix});
        return xdo({QStringLiteral("getwindowfocus")}) == choix;
    }, 10000);
    xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
         env.value(QStringLiteral("QUORVANE_DOCUMENTS_DIR")) + QStringLiteral("/plain.txt")});
    xdo({QStringLiteral("key"), QStringLiteral("Return")});
    QString rapport;
    ASSERT_TRUE(attend([&] { return !(rapport = dialogue()).isEmpty(); })) << "no report";
    xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), rapport});
    const auto presse_papier = [&](const char* quel) {
        return sortie_de(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QLatin1String(quel)},
                         env_x());
    };

    // Dragged over the message label, below the title beside the logo (96, 84, 381 x 150 in the
    // dialog), from its top left corner to its bottom right one: the whole message.
    const QPoint debut = point_de(rapport, {98, 86}), milieu = point_de(rapport, {300, 160}), fin = point_de(rapport, {474, 232});
    const auto vers = [](QPoint q) { return QStringList{QStringLiteral("mousemove"), QString::number(q.x()), QString::number(q.y())}; };
    xdo(vers(debut) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")});
    xdo(vers(milieu));
    xdo(vers(fin) + QStringList{QStringLiteral("mouseup"), QStringLiteral("1")});
    QString choisi;
    EXPECT_TRUE(attend([&] { return (choisi = presse_papier("primary")).contains(QLatin1String("plain.txt")); }, 10000))
        << "the selection holds \"" << choisi.toStdString() << '"';
    affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_rapport_selectionne.png"));

    xdo({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
    QString copie;
    EXPECT_TRUE(attend([&] { return (copie = presse_papier("clipboard")).contains(QLatin1String("plain.txt")); }, 10000))
        << "the clipboard holds \"" << copie.toStdString() << '"';
    EXPECT_EQ(copie, choisi);

    xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    touche(rapport, QStringLiteral("Return"));
    EXPECT_TRUE(attend([&] { return dialogue().isEmpty(); })) << "Return did not end the report";
}

class BoitesServeurSeul : public BoitesReelles {
protected:
    BoitesServeurSeul() { serveur_seul = true; }
};

// Server-only window > "Error history", then "Continue running single server": the server-only
// window goes off screen, the history stays on screen, kept on top, and is transient for no
// window that is off screen.
TEST_F(BoitesServeurSeul, ErrorHistoryOutlivesTheServerOnlyWindow)
{
    const QString historique = ouvre_historique_serveur_seul();
    ASSERT_FALSE(historique.isEmpty()) << "the error history did not open";
    aucune_sur_une_fenetre_cachee("error history");

    // Return is the window's default button, "Continue running single server".
    touche(principale, QStringLiteral("Return"));
    ASSERT_TRUE(attend([&] { return !affichee(principale); })) << "the server-only window stayed on screen";
    EXPECT_TRUE(attend([&] {
        const qulonglong t = transient_de(historique);
        return affichee(historique) && (t == 0 || affichee(QString::number(t)));
    })) << "the error history is left transient for the hidden server-only window";
    aucune_sur_une_fenetre_cachee("server-only window off screen");
    EXPECT_TRUE(affichee(historique)) << "the error history left the screen";
    EXPECT_TRUE(attend([&] {
        return xprop(historique, QStringLiteral("_NET_WM_STATE")).contains(QLatin1String("_NET_WM_STATE_ABOVE"));
    })) << "the error history is no longer kept on top";
    affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_historique_sans_serveur_seul.png"));
}

namespace {

// The boxes of a title bar that a window manager grants on request (_NET_WM_ALLOWED_ACTIONS),
// besides moving and the close box: openbox and xfwm4 grant a close box to every window with a
// title bar, and the windows of ours without one refuse its request.
enum boite : unsigned {
    reduction = 1,       // minimise
    agrandissement = 2,  // maximise, across or down
    plein_ecran = 4,     // full screen
    taille = 8,          // resizing
};

unsigned boites_accordees(const QString& actions)
{
    unsigned b = 0;
    const auto si = [&](const char* action, boite v) {
        if (actions.contains(QLatin1String(action)))
            b |= v;
    };
    si("_NET_WM_ACTION_MINIMIZE", reduction);
    si("_NET_WM_ACTION_MAXIMIZE_HORZ", agrandissement);
    si("_NET_WM_ACTION_MAXIMIZE_VERT", agrandissement);
    si("_NET_WM_ACTION_FULLSCREEN", plein_ecran);
    si("_NET_WM_ACTION_RESIZE", taille);
    return b;
}
std::string noms(unsigned b)
{
    std::string r;
    for (const auto& [v, nom] : {std::pair{reduction, "minimise"}, std::pair{agrandissement, "maximise"},
                                 std::pair{plein_ecran, "full screen"}, std::pair{taille, "resize"}})
        if (b & v)
            r += std::string(r.empty() ? "" : ", ") + nom;
    return r.empty() ? "none" : r;
}

using bibliotheque::genre_fenetre;
using essais::gestionnaire_fenetres;

// The boxes of a kind of window, as the program's table of title bars gives them.
unsigned boites_part(genre_fenetre g)
{
    const bibliotheque::boites_fenetre b = bibliotheque::boites_de(g);
    return (b.reduire ? reduction : 0u) | (b.agrandir ? agrandissement : 0u) | (b.redimensionnable ? taille : 0u);
}
unsigned fonctions_de(genre_fenetre g)
{
    const bibliotheque::boites_fenetre b = bibliotheque::boites_de(g);
    return (b.fermer ? fonction_fermer : 0u) | (b.reduire ? fonction_minimiser : 0u) | (b.agrandir ? fonction_maximiser : 0u);
}

// Boxes a window manager grants a window all the same, beyond those it asks for (the window
// gives back what it is granted that way), per manager.
struct limites {
    unsigned openbox = 0;
    unsigned metacity = 0;
    unsigned xfwm4 = 0;
    unsigned kwin = 0;
    unsigned de(gestionnaire_fenetres g) const
    {
        switch (g) {
        case gestionnaire_fenetres::metacity: return metacity;
        case gestionnaire_fenetres::xfwm4: return xfwm4;
        case gestionnaire_fenetres::kwin: return kwin;
        default: return openbox;
        }
    }
};
// Why each manager grants them.
const char* pourquoi(gestionnaire_fenetres g)
{
    switch (g) {
    case gestionnaire_fenetres::metacity:
        return "metacity grants full screen to a resizable window that is neither a floating one nor a dialog";
    case gestionnaire_fenetres::xfwm4: return "xfwm4 grants full screen to every window";
    case gestionnaire_fenetres::kwin:
        return "kwin reads the Motif close function only: it grants minimise to every window but a floating one, maximise to a "
               "resizable one, and full screen to a resizable one that is not a floating one";
    default:
        return "openbox reads no Motif functions: it grants minimise to every window, maximise to a resizable one, and "
               "full screen to one that is not a floating one";
    }
}
constexpr unsigned rien = 0;
// The limits of each shape of window: fixed size or resizable, floating (kept above the program's
// windows) or not, with a minimise box or without.
constexpr limites fixe{.openbox = reduction | plein_ecran, .xfwm4 = plein_ecran, .kwin = reduction};
constexpr limites fixe_reductible{.openbox = plein_ecran, .xfwm4 = plein_ecran};
constexpr limites fixe_flottante{.openbox = reduction, .xfwm4 = plein_ecran};
constexpr limites redimensionnable{.openbox = reduction | agrandissement | plein_ecran, .metacity = plein_ecran, .xfwm4 = plein_ecran,
                                   .kwin = reduction | agrandissement | plein_ecran};
constexpr limites redimensionnable_dialogue{.openbox = reduction | agrandissement | plein_ecran, .xfwm4 = plein_ecran,
                                            .kwin = reduction | agrandissement | plein_ecran};
constexpr limites redimensionnable_reductible{.openbox = agrandissement | plein_ecran, .metacity = plein_ecran, .xfwm4 = plein_ecran,
                                              .kwin = agrandissement | plein_ecran};
constexpr limites redimensionnable_flottante{.openbox = reduction | agrandissement, .xfwm4 = plein_ecran, .kwin = agrandissement};

// A window of the program, opened as an operator opens it in a launch mode: its kind, which
// gives its boxes.
struct cas_boites {
    const char* nom;
    secondaire fenetre;
    genre_fenetre genre;
    lancement mode = lancement::toutes_fonctions;
    bool flottante = false;   // the floating output window in use
    char type_rapport = 0;    // of the server settings: 3 the simple error window, 0 the error list
    limites limite;
    bool clavier = false;     // it has the keyboard as soon as it is shown
    bool emporte = false;     // its minimise takes the windows that stand over it or it stands over
    // Held on screen by the program stopped: it cannot give back what the window manager grants.
    bool retenue = false;
};
void PrintTo(const cas_boites& c, std::ostream* os) { *os << c.nom; }

using param_boites = std::tuple<cas_boites, gestionnaire_fenetres>;
std::string nom_du_cas(const ::testing::TestParamInfo<param_boites>& i)
{
    return std::string(essais::nom_gestionnaire(std::get<1>(i.param))) + "_"
        + QString::fromLatin1(std::get<0>(i.param).nom).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_")).toStdString();
}

class BoitesParFenetre : public essais_fenetre::SecondairesReelles, public ::testing::WithParamInterface<param_boites> {
protected:
    BoitesParFenetre()
    {
        const cas_boites& c = std::get<0>(GetParam());
        gestionnaire = std::get<1>(GetParam());
        regle_selon(c);
        site_sans_reponse = c.fenetre == secondaire::attente_web;
        desinstallation_a_la_fermeture = c.fenetre == secondaire::desinstallation_polices;
    }

#if QUORVANE_XCB
    // The state `etat` (with `etat2`) asked of the window manager for the window `w`, as a pager
    // asks: true once the manager has handled the request and the window is not in that state, at
    // its own size (the manager refused it, or the window gave it back).
    bool etat_refuse(const QString& w, const char* etat, const char* etat2 = nullptr)
    {
        const QRect avant = cadre_client(w);
        {
            pager_x x(affichage.nom(), w.toUInt());
            if (!x.ok() || !x.demande_etat(etat, etat2))
                return false;
        }
        attend_gestionnaire();
        return attend([&] {
            const QString etats = xprop(w, QStringLiteral("_NET_WM_STATE"));
            return !etats.contains(QLatin1String(etat)) && !(etat2 && etats.contains(QLatin1String(etat2)))
                && cadre_client(w).size() == avant.size();
        });
    }
#endif
};

const cas_boites fenetres[] = {
    // Its minimise hides its secondary windows until it is restored.
    {.nom = "main window", .fenetre = secondaire::principale, .genre = genre_fenetre::principale, .limite = fixe_reductible,
     .clavier = true, .emporte = true},
    {.nom = "details window", .fenetre = secondaire::details, .genre = genre_fenetre::details, .limite = fixe_flottante},
    {.nom = "docked output window", .fenetre = secondaire::sortie, .genre = genre_fenetre::sortie, .limite = redimensionnable_flottante},
    {.nom = "floating output window", .fenetre = secondaire::sortie, .genre = genre_fenetre::sortie, .flottante = true,
     .limite = redimensionnable_flottante},
    {.nom = "server documentation window", .fenetre = secondaire::documentation, .genre = genre_fenetre::documentation,
     .limite = redimensionnable_flottante},
    {.nom = "self-learning window", .fenetre = secondaire::formation, .genre = genre_fenetre::formation, .limite = fixe_flottante},
    {.nom = "error history", .fenetre = secondaire::historique, .genre = genre_fenetre::liste_erreurs,
     .limite = redimensionnable_reductible},
    {.nom = "error list over the server-only window", .fenetre = secondaire::historique_serveur_seul,
     .genre = genre_fenetre::liste_erreurs, .mode = lancement::serveur_seul, .limite = redimensionnable_reductible},
    {.nom = "error list of a report-only instance", .fenetre = secondaire::historique_rapport, .genre = genre_fenetre::liste_erreurs,
     .mode = lancement::aucun, .limite = redimensionnable_reductible},
    {.nom = "simple window over the main window", .fenetre = secondaire::erreur_simple, .genre = genre_fenetre::erreur_simple,
     .type_rapport = 3, .limite = fixe},
    {.nom = "simple window over the server-only window", .fenetre = secondaire::erreur_simple,
     .genre = genre_fenetre::erreur_simple, .mode = lancement::serveur_seul, .type_rapport = 3, .limite = fixe},
    {.nom = "simple window of a report-only instance", .fenetre = secondaire::erreur_simple, .genre = genre_fenetre::erreur_simple,
     .mode = lancement::aucun, .type_rapport = 3, .limite = fixe},
    {.nom = "echo window", .fenetre = secondaire::echo, .genre = genre_fenetre::echo, .mode = lancement::aucun, .limite = fixe,
     .clavier = true},
    {.nom = "server-only window", .fenetre = secondaire::serveur_seul, .genre = genre_fenetre::serveur_seul,
     .mode = lancement::serveur_seul, .limite = fixe_reductible, .clavier = true},
    {.nom = "server-only window under the error list", .fenetre = secondaire::serveur_seul_sous_historique,
     .genre = genre_fenetre::serveur_seul, .mode = lancement::serveur_seul, .limite = fixe_reductible},
    {.nom = "launch-mode preview", .fenetre = secondaire::previsu_lancement, .genre = genre_fenetre::previsu_lancement,
     .mode = lancement::aucun, .limite = fixe, .clavier = true},
    {.nom = "file preview", .fenetre = secondaire::previsu_fichier, .genre = genre_fenetre::previsu_fichier,
     .limite = redimensionnable, .clavier = true},
    // The one dialog, in the kinds a drive reaches: a report with its link, a text to edit.
    {.nom = "dialog with an executed file's report", .fenetre = secondaire::rapport_execution, .genre = genre_fenetre::dialogue,
     .limite = fixe, .clavier = true},
    {.nom = "dialog with a cell to edit", .fenetre = secondaire::edition_cellule, .genre = genre_fenetre::dialogue,
     .limite = fixe, .clavier = true},
    {.nom = "resolution list", .fenetre = secondaire::resolutions, .genre = genre_fenetre::resolutions, .limite = fixe,
     .clavier = true},
    // The file dialogs: closed or answered, moved and resized, nothing more.
    {.nom = "state save dialog", .fenetre = secondaire::enregistrement_etat, .genre = genre_fenetre::dialogue_fichier,
     .limite = redimensionnable_dialogue, .clavier = true},
    {.nom = "state open dialog", .fenetre = secondaire::restauration_etat, .genre = genre_fenetre::dialogue_fichier,
     .limite = redimensionnable_dialogue, .clavier = true},
    // Shown for a few seconds, held there while the program is stopped: moved, nothing more.
    {.nom = "web request window", .fenetre = secondaire::attente_web, .genre = genre_fenetre::attente_web, .limite = fixe,
     .retenue = true},
    {.nom = "font uninstallation window", .fenetre = secondaire::desinstallation_polices,
     .genre = genre_fenetre::desinstallation_polices, .limite = fixe, .retenue = true},
};

} // namespace

// On the window managers of the desktops operators use, the window has a title bar by which it is
// moved, asks for its own title-bar functions, and is granted its own boxes and no other beyond
// the manager's limits; it has the keyboard as soon as it is shown, a modal one is modal to the
// manager, and one that can be the only window of a launch is listed among the running windows.
// Asked for full screen, or maximised without the box, it is refused or gives it back; asked to minimise all
// the same (by a task bar), a window without a minimise box stays and one with it leaves the
// screen, and no other window of ours leaves it but those its minimise takes by design.
TEST_P(BoitesParFenetre, OffersItsOwnBoxesOnlyAndAMinimiseHidesNoOtherWindow)
{
    const cas_boites& c = std::get<0>(GetParam());
    const gestionnaire_fenetres g = std::get<1>(GetParam());
    const bibliotheque::boites_fenetre part = bibliotheque::boites_de(c.genre);
    const unsigned boites = boites_part(c.genre);
    const QString w = ouvre(c.fenetre);
    ASSERT_FALSE(w.isEmpty() || w == QStringLiteral("0")) << "the " << c.nom << " did not open";
    if (c.clavier) {
        EXPECT_TRUE(attend([&] { return essais_fenetre::a_le_clavier(affichage, w); }, 10000))
            << "the " << c.nom << " did not take the keyboard: it is with " << focus().toStdString();
    }
    EXPECT_TRUE(attend([&] { return actions(w).contains(QLatin1String("_NET_WM_ACTION_MOVE")); }, 10000))
        << "the " << c.nom << " cannot be moved: " << actions(w).toStdString();
    if (part.titre) {
        EXPECT_GT(bords(w)[2], 0) << "the " << c.nom << " has no title bar";
    }
    const QString a = actions(w);
    EXPECT_EQ(noms(boites_accordees(a)), noms(boites | c.limite.de(g))) << a.toStdString() << "; limit: " << pourquoi(g);
    if (part.fermer) {
        EXPECT_TRUE(a.contains(QLatin1String("_NET_WM_ACTION_CLOSE"))) << "the " << c.nom << " has no close box";
    }
    EXPECT_EQ(fonctions(w), fonctions_de(c.genre));
    const QString etat = xprop(w, QStringLiteral("_NET_WM_STATE"));
    if (part.modale) {
        EXPECT_TRUE(etat.contains(QLatin1String("_NET_WM_STATE_MODAL"))) << "the " << c.nom << " is not modal: " << etat.toStdString();
    }
    if (part.seule) {
        EXPECT_FALSE(etat.contains(QLatin1String("SKIP_TASKBAR"))) << "the " << c.nom << " is left out of the task list";
    }
    affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_boites_") + QString::fromStdString(nom_du_cas({GetParam(), 0}))
                      + QStringLiteral(".png"));
    if (c.retenue)
        return;
#if QUORVANE_XCB
    EXPECT_TRUE(etat_refuse(w, "_NET_WM_STATE_FULLSCREEN"))
        << "the " << c.nom << " took the full screen: " << xprop(w, QStringLiteral("_NET_WM_STATE")).toStdString();
    if (!part.agrandir) {
        EXPECT_TRUE(etat_refuse(w, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"))
            << "the " << c.nom << " stayed maximised: " << xprop(w, QStringLiteral("_NET_WM_STATE")).toStdString();
    }
    if (HasFatalFailure())
        return;
#endif

    // The other windows of ours that the window manager shows.
    const qint64 pid = xdo({QStringLiteral("getwindowpid"), w}).toLongLong();
    QStringList autres;
    for (qulonglong f : pile()) {
        const QString id = QString::number(f);
        if (id != w && sur_ecran(id) && xdo({QStringLiteral("getwindowpid"), id}).toLongLong() == pid)
            autres << id;
    }
#if QUORVANE_XCB
    retraits_x retraits(affichage.nom());
    ASSERT_TRUE(retraits.ok()) << "the root window's events cannot be heard";
#endif
    xdo({QStringLiteral("windowminimize"), w});
    attend_gestionnaire();
    if (HasFatalFailure())
        return;
    const auto montree = [&](const QString& f) {
        return sur_ecran(f) && !xprop(f, QStringLiteral("_NET_WM_STATE")).contains(QLatin1String("HIDDEN"));
    };
    if (part.reduire) {
        EXPECT_TRUE(attend([&] { return !sur_ecran(w); }, 10000)) << "the " << c.nom << " stayed on screen";
    } else {
        EXPECT_TRUE(attend([&] { return montree(w); }, 10000)) << "the " << c.nom << " went off screen";
    }
    if (c.emporte)
        return;
    for (const QString& f : autres) {
        EXPECT_TRUE(attend([&] { return montree(f); }, 10000))
            << "minimising the " << c.nom << " hid " << xprop(f, QStringLiteral("WM_NAME")).toStdString();
    }
#if QUORVANE_XCB
    // Nor did the program take one off screen for a while (as the minimise of a window they stand
    // over would).
    const QList<qulonglong> retirees = retraits.retirees();
    for (const QString& f : autres) {
        EXPECT_FALSE(retirees.contains(f.toULongLong()))
            << "minimising the " << c.nom << " took " << xprop(f, QStringLiteral("WM_NAME")).toStdString() << " off screen for a while";
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(Xvfb, BoitesParFenetre,
                         ::testing::Combine(::testing::ValuesIn(fenetres),
                                            ::testing::Values(gestionnaire_fenetres::openbox, gestionnaire_fenetres::metacity,
                                                              gestionnaire_fenetres::xfwm4, gestionnaire_fenetres::kwin)),
                         nom_du_cas);

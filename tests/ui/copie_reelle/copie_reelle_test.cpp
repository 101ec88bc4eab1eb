// The real program on a real X server with a window manager (Xvfb and openbox), driven by
// xdotool as an operator would: the create-one page's output copied with Ctrl+C and with
// Edit > Copy from the page and from the output window (the X clipboard read with xclip), the
// Edit menu walked with the keyboard, the output window's own Edit > Copy chosen while another
// window is in front, and the output dragged onto a drop target of the tests' own running as
// another process.
#include "quorvane/fonts/bibliotheque_polices.h"
#include "quorvane/fonts/catalogue_polices.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/pages/objectif_options/options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "quorvane/tests/support/attente.h"
#include "quorvane/tests/support/cas_nommes.h"
#include "../window/programme_reel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

using essais::attend;
using essais::sortie_de;

// The data to print of EAN-13 for `donnee` with the options page as it starts.
QString ean13_a_imprimer(const QString& donnee)
{
    transcription_partage::numero_codage_appli = 1;
    transcription_partage::definit_source_saisies(
        [] { return objectif_options::saisies_pour(1, objectif_options::etat_options{}); });
    classe_objet_transcripteur t;
    t.initie_selon_saisies_operateur();
    const bool ok = t.transcrit(donnee);
    transcription_partage::definit_source_saisies({});
    return ok ? t.retour_chaine_resultat : QString();
}

class CopieReelle : public ::testing::Test {
protected:
    essais::affichage_virtuel affichage;
    QTemporaryDir tmp;
    QProcessEnvironment env;
    QString xclip;
    QProcess quorvane;
    QProcess cible;
    const QString programme = QStringLiteral(QUORVANE_BUILD_DIR "/quorvane");

    void TearDown() override
    {
        for (QProcess* p : {&quorvane, &cible}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(10000)) {
                p->kill();
                p->waitForFinished();
            }
        }
    }

    // A display with its window manager, the X tools, the program's folders in the temporary
    // directory; false (the test is skipped) when something is missing.
    bool prepare()
    {
        xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
        if (xclip.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()
            || !affichage.demarre(true))
            return false;
        env = affichage.environnement(tmp.path());
        return true;
    }

    // The barcode fonts of EAN-13, taken from the built font library, in a user font folder that
    // a fontconfig configuration of the run scans besides the system's.
    bool installe_polices_ean()
    {
        const QString polices = tmp.filePath(QStringLiteral("polices"));
        QDir().mkpath(polices);
        QDir().mkpath(tmp.filePath(QStringLiteral("cache")));
        ::setenv("QUORVANE_RESOURCES_DIR", QUORVANE_BUILD_DIR "/data", 1);
        auto base = polices_fonctions::database_polices_ouvrir(false, false);
        if (!base)
            return false;
        int n = 0;
        for (const QString& nom : polices_fonctions::noms_catalogue())
            if (nom.startsWith(QLatin1String("EanQ"))
                && polices_fonctions::database_polices_extraire(nom, *base, polices + u'/' + nom + QStringLiteral(".ttf")))
                ++n;
        QFile conf(tmp.filePath(QStringLiteral("fonts.conf")));
        if (n == 0 || !conf.open(QIODevice::WriteOnly))
            return false;
        conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                  "<fontconfig><include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>"
                                  "<dir>%1</dir><cachedir>%2</cachedir></fontconfig>\n")
                       .arg(polices, tmp.filePath(QStringLiteral("cache")))
                       .toUtf8());
        env.insert(QStringLiteral("FONTCONFIG_FILE"), conf.fileName());
        env.insert(QStringLiteral("QUORVANE_FONTS_USER_DIR"), polices);
        env.insert(QStringLiteral("XDG_CACHE_HOME"), tmp.filePath(QStringLiteral("cache")));
        return true;
    }

    // An earlier run left the create-one page on display, the welcome page off at start-up and
    // the output drawn in its barcode font; `autres`: further elements of the file.
    void ecrit_preferences(const QByteArray& autres = {})
    {
        const QString dossier = env.value(QStringLiteral("QUORVANE_APPDATA_DIR")) + QStringLiteral("/Quorvane");
        QDir().mkpath(dossier);
        QFile f(dossier + QStringLiteral("/Quorvane_6_0.prefs"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane><main_contenu>2</main_contenu>"
                "<onglets_contenu>0,1,2</onglets_contenu>"
                "<acceuil_cb_ne_pas_afficher_au_demarrage>True</acceuil_cb_ne_pas_afficher_au_demarrage>"
                "<w_sortie_cb_police_cb>True</w_sortie_cb_police_cb>"
                + autres + "</quorvane>");
    }

    QString x(const QStringList& a) const { return affichage.xdotool(a); }
    void touches(const QStringList& t) const
    {
        x(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + t);
    }

    // The screen point of (x, y) in a window's client area (the pointer is moved there).
    QPoint point_ecran(qulonglong id, int px, int py) const
    {
        x({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), QString::number(id),
           QString::number(px), QString::number(py)});
        std::map<QString, int> v;
        for (const QString& l : x({QStringLiteral("getmouselocation"), QStringLiteral("--shell")}).split(u'\n'))
            v[l.section(u'=', 0, 0)] = l.section(u'=', 1).toInt();
        return QPoint(v[QStringLiteral("X")], v[QStringLiteral("Y")]);
    }

    void active(qulonglong id) const
    {
        x({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(id)});
    }

    QString presse_papiers() const
    {
        QByteArray o;
        sortie_de(xclip, {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o"),
                          QStringLiteral("-t"), QStringLiteral("UTF8_STRING")},
                  env, &o);
        return QString::fromUtf8(o);
    }

    // Another owner puts `texte` on the clipboard (xclip stays in the background to serve it).
    void pose_presse_papiers(const QString& texte) const
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(xclip, {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
        p.write(texte.toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(10000);
        attend([&] { return presse_papiers() == texte; }, 10000);
    }

    bool attend_presse_papiers(const QString& attendu) const
    {
        return attend([&] { return presse_papiers() == attendu; }, 15000);
    }

    // A picture of the screen for reviewers, once `action` has changed what the screen shows.
    template <typename F>
    void capture_apres(const QString& nom, F&& action) const
    {
        QDir().mkpath(QStringLiteral(QUORVANE_BUILD_DIR "/captures"));
        const QString chemin = QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_") + nom + QStringLiteral(".png");
        auto lit = [&] {
            QFile f(chemin);
            return affichage.capture(chemin) && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray avant = lit();
        action();
        attend([&] { return lit() != avant; }, 10000);
    }

    // The program started; its main window, 0 when it did not appear.
    qulonglong demarre()
    {
        quorvane.setProcessEnvironment(env);
        quorvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        quorvane.start(programme, {});
        if (!quorvane.waitForStarted(5000))
            return 0;
        return affichage.attend_fenetre(QStringLiteral("^Quorvane$"));
    }

    // The drop target started, writing what is dropped on it into `depot`, below the left of the
    // main window and clear of the output window; its window, 0 when it did not appear.
    qulonglong lance_cible(const QString& depot)
    {
        cible.setProcessEnvironment(env);
        cible.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        cible.start(QStringLiteral(QUORVANE_CIBLE_DEPOT), {depot, QStringLiteral("20"), QStringLiteral("620")});
        if (!cible.waitForStarted(5000))
            return 0;
        return affichage.attend_fenetre(QStringLiteral("^cible_depot_essai$"));
    }

    bool quitte()
    {
        QProcess q;
        q.setProcessEnvironment(env);
        q.start(programme, {QStringLiteral("-q")});
        if (!q.waitForFinished(20000))
            return false;
        return quorvane.waitForFinished(30000) && quorvane.exitStatus() == QProcess::NormalExit;
    }
};

TEST_F(CopieReelle, CopyAndDragTheCreateOnePageOutputIntoOtherPrograms)
{
    if (!prepare())
        GTEST_SKIP() << "Xvfb, openbox, xdotool or xclip is missing, or the display could not start";
    ASSERT_TRUE(QFileInfo(programme).isExecutable());
    ASSERT_TRUE(installe_polices_ean()) << "the EAN-13 fonts could not be taken from the font library";
    ecrit_preferences();
    const QString donnee = QStringLiteral("590123412345");
    const QString attendu = ean13_a_imprimer(donnee);
    ASSERT_FALSE(attendu.isEmpty());

    const qulonglong principale = demarre();
    ASSERT_NE(principale, 0u) << "the main window did not appear";
    // The create-one page shows its output window once the launch is over.
    const qulonglong sortie = affichage.attend_fenetre(QStringLiteral("Data to print - Quorvane$"));
    ASSERT_NE(sortie, 0u) << "the output window did not appear";

    // The entry has the focus: the datum typed, then selected.
    active(principale);
    x({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), donnee});
    touches({QStringLiteral("shift+Home")});

    // Edit menu opened with Alt+E and walked with the arrows, then closed: Copy stays offered for
    // the selection of the focused field at the next opening ("c" chooses it).
    pose_presse_papiers(QStringLiteral("before"));
    touches({QStringLiteral("alt+e"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Up"),
             QStringLiteral("Escape"), QStringLiteral("Escape")});
    touches({QStringLiteral("alt+e"), QStringLiteral("c")});
    EXPECT_TRUE(attend_presse_papiers(donnee)) << "Edit > Copy after a keyboard walk copied "
                                               << presse_papiers().toStdString();

    // "Code" by Return selects the output: Ctrl+C at once copies it, without the Edit menu.
    touches({QStringLiteral("End"), QStringLiteral("Return")});
    pose_presse_papiers(QStringLiteral("before"));
    touches({QStringLiteral("ctrl+c")});
    EXPECT_TRUE(attend_presse_papiers(attendu)) << "Ctrl+C after Return copied " << presse_papiers().toStdString();

    // In the output window: a click on the output brings it in front, and its own Ctrl+C and
    // Edit > Copy copy the output.
    // Inside the drawn output, below the window's menu bar.
    const QPoint sur_sortie = point_ecran(sortie, 30, 40);
    x({QStringLiteral("click"), QStringLiteral("1")});
    pose_presse_papiers(QStringLiteral("before"));
    active(sortie);
    touches({QStringLiteral("ctrl+c")});
    EXPECT_TRUE(attend_presse_papiers(attendu)) << "Ctrl+C in the output window copied "
                                                << presse_papiers().toStdString();
    pose_presse_papiers(QStringLiteral("before"));
    capture_apres(QStringLiteral("w_sortie_locale_menu_copier"), [&] { touches({QStringLiteral("alt+e")}); });
    touches({QStringLiteral("c")});
    EXPECT_TRUE(attend_presse_papiers(attendu)) << "Edit > Copy of the output window copied "
                                                << presse_papiers().toStdString();

    // The output dragged onto another program: every format arrives whole.
    const QString depot = tmp.filePath(QStringLiteral("depot"));
    QDir().mkpath(depot);
    const qulonglong id_cible = lance_cible(depot);
    ASSERT_NE(id_cible, 0u) << "the drop target did not appear";
    const QPoint arrivee = point_ecran(id_cible, 160, 120);
    active(sortie);
    x({QStringLiteral("mousemove"), QString::number(sur_sortie.x()), QString::number(sur_sortie.y())});
    x({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int i = 1; i <= 12; ++i) {
        const QPoint p = sur_sortie + (arrivee - sur_sortie) * i / 12;
        x({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    }
    // Released once the target's answer that it takes the drag is on its way: a source that has
    // not heard it when the button is released drops nothing.
    QByteArray reponses;
    EXPECT_TRUE(attend([&] {
        cible.waitForReadyRead(10);
        reponses += cible.readAllStandardOutput();
        return reponses.contains("answered\n");
    })) << "the target did not answer the drag";
    x({QStringLiteral("mouseup"), QStringLiteral("1")});
    const QString liste = depot + QStringLiteral("/formats.txt");
    ASSERT_TRUE(attend([&] { return QFileInfo::exists(liste); }, 20000)) << "nothing was dropped on the target";

    QFile f(liste);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::map<QString, std::pair<QString, qint64>> recus;  // format -> (file, bytes)
    for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
        recus[l.section(u'\t', 1, 1)] = {depot + u'/' + l.section(u'\t', 0, 0), l.section(u'\t', 2, 2).toLongLong()};
    for (const char* format : {"text/plain", "com.apple.traditional-mac-plain-text", "text/rtf", "text/html"}) {
        const auto it = recus.find(QString::fromLatin1(format));
        ASSERT_NE(it, recus.end()) << format << " was not offered";
        EXPECT_GT(it->second.second, 0) << format << " arrived empty";
    }
    QFile texte(recus[QStringLiteral("text/plain")].first);
    ASSERT_TRUE(texte.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(texte.readAll()), attendu);
    QFile rtf(recus[QStringLiteral("text/rtf")].first);
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(rtf.readAll().startsWith("{\\rtf1"));

    EXPECT_TRUE(quitte()) << "the program did not quit on -q";
}

// The output window in use, docked or floating: its own Edit > Copy, chosen by the mouse or by
// its mnemonic while another window is in front, copies the output at the first choice.
struct cas_fenetre_sortie {
    const char* nom;
    bool flottante;
};
using essais::PrintTo;

// How Copy is chosen, and which window is in front before.
struct facon_copie {
    const char* nom;
    bool souris;           // a click on Edit, then on Copy; else the output window given the keys, Alt+E, C
    bool autre_programme;  // another program's window in front; else the main window
};
constexpr facon_copie facons_copie[] = {
    {"by the mouse, the main window in front", true, false},
    {"by the mnemonic, the main window in front", false, false},
    {"by the mouse, another program in front", true, true},
    {"by the mnemonic, another program in front", false, true},
};

class CopieMenuSortie : public CopieReelle, public ::testing::WithParamInterface<cas_fenetre_sortie> {
protected:
    // The window given the keyboard through the window manager, as a click on its title would.
    bool prend_clavier(qulonglong id) const { return essais_fenetre::prend_clavier(affichage, QString::number(id)); }
    QRect cadre(qulonglong id) const { return essais_fenetre::cadre_client(affichage, QString::number(id)); }

    // The program's menus on screen: its windows that bypass the window manager.
    QList<qulonglong> menus_ouverts() const
    {
        QList<qulonglong> r;
        for (const QString& f : x({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                   QStringLiteral("^quorvane$")}).split(u'\n', Qt::SkipEmptyParts))
            if (sortie_de(QStringLiteral("xwininfo"), {QStringLiteral("-id"), f}, affichage.environnement_x())
                    .contains(QLatin1String("Override Redirect State: yes")))
                r << f.toULongLong();
        return r;
    }

    // The middle of the first menu title of the window's bar on screen: the first run of dark
    // rows from the top of its inside, in its left half (the bar's text, above the drawn output),
    // the pointer kept off it (a title under the pointer is drawn light on dark). A null point
    // when the screen shows none.
    QPoint titre_menu(qulonglong id) const
    {
        const QRect c = cadre(id);
        const QString chemin = tmp.filePath(QStringLiteral("ecran.png"));
        x({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("0"), QStringLiteral("0")});
        if (c.isEmpty() || !affichage.capture(chemin))
            return {};
        const QImage i(chemin);
        QRect texte;
        for (int y = c.top(); y < c.top() + c.height() / 2; ++y) {
            bool sombre = false;
            for (int px = c.left(); px < c.left() + c.width() / 2; ++px)
                if (i.valid(px, y) && qGray(i.pixel(px, y)) < 96) {
                    texte |= QRect(px, y, 1, 1);
                    sombre = true;
                }
            if (!sombre && !texte.isNull())
                break;
        }
        return texte.isNull() ? QPoint() : texte.center();
    }

    void clic(QPoint p) const
    {
        x({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
           QStringLiteral("1")});
    }
};

TEST_P(CopieMenuSortie, EditCopyOfTheOutputWindowCopiesAtTheFirstChoice)
{
    if (!prepare())
        GTEST_SKIP() << "Xvfb, openbox, xdotool or xclip is missing, or the display could not start";
    ASSERT_TRUE(QFileInfo(programme).isExecutable());
    ASSERT_TRUE(installe_polices_ean()) << "the EAN-13 fonts could not be taken from the font library";
    const bool flottante = GetParam().flottante;
    ecrit_preferences(QByteArray("<w_sortie_f>") + (flottante ? "True" : "False") + "</w_sortie_f>");
    const QString donnee = QStringLiteral("123456789012");
    const QString attendu = ean13_a_imprimer(donnee);
    ASSERT_FALSE(attendu.isEmpty());

    const qulonglong principale = demarre();
    ASSERT_NE(principale, 0u) << "the main window did not appear";
    const qulonglong sortie = affichage.attend_fenetre(flottante ? QStringLiteral("^  Data to print - Quorvane - floatting$")
                                                                 : QStringLiteral("^  Data to print - Quorvane$"));
    ASSERT_NE(sortie, 0u) << "the output window in use did not appear";
    const QString depot = tmp.filePath(QStringLiteral("depot"));
    QDir().mkpath(depot);
    const qulonglong autre = lance_cible(depot);
    ASSERT_NE(autre, 0u) << "the other program's window did not appear";

    // The datum typed into the entry, which has the focus, and coded by Return.
    ASSERT_TRUE(prend_clavier(principale)) << "the main window did not take the keyboard";
    x({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), donnee});
    touches({QStringLiteral("Return")});

    for (const facon_copie& f : facons_copie) {
        SCOPED_TRACE(f.nom);
        pose_presse_papiers(QStringLiteral("before"));
        ASSERT_TRUE(prend_clavier(f.autre_programme ? autre : principale)) << "the window did not come in front";
        const QList<qulonglong> deja = menus_ouverts();
        qulonglong menu = 0;
        const auto menu_deroule = [&] {
            for (qulonglong m : menus_ouverts())
                if (!deja.contains(m))
                    menu = m;
            return menu != 0;
        };
        if (f.souris) {
            const QPoint edition = titre_menu(sortie);
            ASSERT_FALSE(edition.isNull()) << "the output window's bar shows no menu title";
            clic(edition);
            ASSERT_TRUE(attend(menu_deroule)) << "the Edit menu did not drop down";
            // Copy is its only row.
            clic(cadre(menu).center());
        } else {
            ASSERT_TRUE(prend_clavier(sortie)) << "the output window did not take the keyboard";
            touches({QStringLiteral("alt+e")});
            ASSERT_TRUE(attend(menu_deroule)) << "the Edit menu did not drop down";
            touches({QStringLiteral("c")});
        }
        EXPECT_TRUE(attend_presse_papiers(attendu)) << "the first Edit > Copy left "
                                                    << presse_papiers().toStdString();
        ASSERT_TRUE(attend([&] { return !menus_ouverts().contains(menu); })) << "the Edit menu stayed open";
    }
    EXPECT_TRUE(quitte()) << "the program did not quit on -q";
}

const cas_fenetre_sortie cas_fenetres_sortie[] = {
    {"Docked", false},
    {"Floating", true},
};
INSTANTIATE_TEST_SUITE_P(Cas, CopieMenuSortie, ::testing::ValuesIn(cas_fenetres_sortie), essais::nom_du_cas());

} // namespace

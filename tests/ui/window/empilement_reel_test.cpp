// The real program on a real X server with a window manager (openbox), driven as an operator
// drives it: the dialog's links answer, modal windows stand above every window they block and are
// transient for the window they stand over, and a chooser never starts among the kernel's files.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "quorvane/tests/support/attente.h"
#include "programme_reel.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

using essais::attend;
using essais::sortie_de;

class PileReelle : public essais_fenetre::ProgrammeReel {
protected:
    QString ouvertures;  // what the stand-in file manager was asked to open, one line each
    QByteArray reglages;  // the preference file's settings at launch (none: the defaults)

    void SetUp() override
    {
        // The desktop's opener of folders and pages stands in as a script that notes its argument.
        ouvertures = tmp.path() + QStringLiteral("/ouvertures.txt");
        prepare({"xdotool", "xprop", "import"}, "echo \"$1\" >> '" + ouvertures.toUtf8() + "'\n");
        if (IsSkipped() || HasFatalFailure())
            return;
        // A plain text file in the documents: no instructions file.
        ASSERT_TRUE(essais_fenetre::ecrit_fichier(env.value(QStringLiteral("QUORVANE_DOCUMENTS_DIR")) + QStringLiteral("/plain.txt"), "hello\n"));
        if (!reglages.isEmpty()) {
            const QString dossier = env.value(QStringLiteral("QUORVANE_APPDATA_DIR")) + QStringLiteral("/Quorvane");
            QDir().mkpath(dossier);
            ASSERT_TRUE(essais_fenetre::ecrit_fichier(dossier + QStringLiteral("/Quorvane_6_0.prefs"),
                                                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane>" + reglages
                                                          + "</quorvane>"));
        }
        lance();
        if (HasFatalFailure())
            return;
        // The pointer then rests in a corner: the error history comes forward when it enters it.
        xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    }

    bool au_dessus(const QString& haut, const QString& bas) const
    {
        const QList<qulonglong> p = pile();
        return p.contains(bas.toULongLong()) && p.indexOf(haut.toULongLong()) > p.indexOf(bas.toULongLong());
    }
    QImage ecran(const QString& nom) const
    {
        QDir().mkpath(QStringLiteral(QUORVANE_BUILD_DIR "/captures"));
        const QString chemin = QStringLiteral(QUORVANE_BUILD_DIR "/captures/") + nom;
        affichage.capture(chemin);
        return QImage(chemin);
    }

    // The create-one page with its output window swapped for the floating one: that window's X
    // id, "" when it did not come.
    QString sortie_flottante()
    {
        commande(2, 2);
        const QString locale = QString::number(affichage.attend_fenetre(QStringLiteral("Data to print - Quorvane$")));
        if (locale == QStringLiteral("0"))
            return {};
        clique_et_ecarte(case_flottante(locale));
        const qulonglong f = affichage.attend_fenetre(QStringLiteral("Data to print - Quorvane - floatting$"));
        return f ? QString::number(f) : QString();
    }
    // The "overall softwares floating window" box of an output window, which swaps it for the
    // other one: 12, 63 in the 130-pixel panel at the window's bottom.
    QPoint case_flottante(const QString& sortie) const { return point_de(sortie, {12, 130 - 63}, Qt::BottomLeftCorner); }
    // Whether the window manager keeps `fenetre` on top.
    bool flotte(const QString& fenetre) const
    {
        return xprop(fenetre, QStringLiteral("_NET_WM_STATE")).contains(QLatin1String("_NET_WM_STATE_ABOVE"));
    }
};

bool marine(const QColor& c) { return c.red() < 60 && c.green() < 60 && c.blue() > 90 && c.blue() < 170; }
bool cramoisi(const QColor& c) { return c.red() > 100 && c.green() < 40 && c.blue() > 30 && c.blue() < 90; }

} // namespace

// Server > Program a client of the server > Obtain further information > the Quorvane exe: the
// dialog's link opens the server folder and ends the display.
TEST_F(PileReelle, DialogLinkOpensTheServerFolder)
{
    menu_serveur(1);
    const QString d = demande_chemin_executable();
    ASSERT_FALSE(d.isEmpty()) << "no dialog for the executable's path";
    EXPECT_EQ(transient_de(d), principale.toULongLong());

    // The link: the navy text in the row of controls, whose bottom stands 16 pixels above the
    // dialog's bottom edge.
    const QRect c = cadre_client(d);
    QRect lien;
    ASSERT_TRUE(attend([&] {
        const QImage img = ecran(QStringLiteral("xvfb_w_alerte_lien.png"));
        lien = {};
        for (int y = c.bottom() - 40; y < c.bottom() - 14; ++y)
            for (int x = c.left(); x < c.left() + c.width() / 2; ++x)
                if (img.valid(x, y) && marine(img.pixelColor(x, y)))
                    lien |= QRect(x, y, 1, 1);
        return lien.width() > 40;
    })) << "no link in the dialog";
    const QPoint p = lien.center();
    xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("mousedown"),
         QStringLiteral("1")});
    // Pressed, the link turns crimson; the display goes on until the release.
    EXPECT_TRUE(attend([&] {
        const QImage img = ecran(QStringLiteral("xvfb_w_alerte_lien_appuye.png"));
        int n = 0;
        for (int x = lien.left(); x <= lien.right(); ++x)
            for (int y = lien.top(); y <= lien.bottom(); ++y)
                n += cramoisi(img.pixelColor(x, y));
        return n > 20;
    }, 10000)) << "the pressed link kept its colour";
    EXPECT_EQ(dialogue(), d);
    xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_TRUE(attend([&] { return dialogue().isEmpty(); })) << "the link did not end the display";
    EXPECT_TRUE(attend([&] {
        QFile f(ouvertures);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("Quorvane_Server");
    })) << "the link did not open the server folder";
}

// Server > Open error history keeps that window above all others; Server > Execute an
// instructions file then shows its chooser and its report above it, transient for the main window.
// A click on the history's title, where it lies over the modal window, leaves the modal window
// above it and the keys with the modal window; the history is kept on top again afterwards.
TEST_F(PileReelle, ModalWindowsStandAboveTheErrorHistory)
{
    menu_serveur(3);
    const QString historique = QString::number(affichage.attend_fenetre(QStringLiteral("^Quorvane Server$")));
    ASSERT_NE(historique, QStringLiteral("0")) << "the error history did not open";
    menu_serveur(5);
    const QString choix = QString::number(affichage.attend_fenetre(QStringLiteral("Choose an instruction file")));
    ASSERT_NE(choix, QStringLiteral("0")) << "no chooser";
    EXPECT_TRUE(attend([&] { return au_dessus(choix, historique); }, 10000))
        << "the chooser is under the error history: " << choix.toStdString() << " " << historique.toStdString() << " in "
        << sortie_de(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}, env_x()).toStdString();
    ecran(QStringLiteral("xvfb_choix_au_dessus_historique.png"));
    EXPECT_EQ(transient_de(choix), principale.toULongLong());
    clic_titre_sur(historique, choix);
    ecran(QStringLiteral("xvfb_choix_apres_clic_historique.png"));
    EXPECT_TRUE(au_dessus(choix, historique)) << "a click on its title raised the error history over the chooser";
    EXPECT_TRUE(attend([&] { return xdo({QStringLiteral("getwindowfocus")}) == choix; }, 10000))
        << "the keys left the chooser";
    tape(choix, env.value(QStringLiteral("QUORVANE_DOCUMENTS_DIR")) + QStringLiteral("/plain.txt"));

    const QString rapport = attend_dialogue();
    ASSERT_FALSE(rapport.isEmpty()) << "no report";
    EXPECT_TRUE(attend([&] { return au_dessus(rapport, historique); }, 10000))
        << "the report is under the error history";
    EXPECT_EQ(transient_de(rapport), principale.toULongLong());
    ecran(QStringLiteral("xvfb_w_alerte_au_dessus_historique.png"));
    clic_titre_sur(historique, rapport);
    ecran(QStringLiteral("xvfb_w_alerte_apres_clic_historique.png"));
    EXPECT_TRUE(au_dessus(rapport, historique)) << "a click on its title raised the error history over the report";
    // Its OK is the default button: Return, with no click into the report, answers it.
    EXPECT_TRUE(attend([&] { return xdo({QStringLiteral("getwindowfocus")}) == rapport; }, 10000))
        << "the keys left the report";
    xdo({QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(attend([&] { return dialogue().isEmpty(); })) << "Return did not end the report";
    EXPECT_TRUE(attend([&] { return xprop(historique, QStringLiteral("_NET_WM_STATE")).contains(QLatin1String("_NET_WM_STATE_ABOVE")); }, 10000))
        << "the error history is no longer kept on top";
}

// The first showing of the error history places its inside 30 pixels right of and below the
// inside of the window on display, whatever frame the window manager draws round either.
TEST_F(PileReelle, ErrorHistoryOpensThirtyPixelsRightOfAndBelowTheMainWindow)
{
    // 30 of the program's pixels, which a forced dpi scales: each way within the pixel the
    // scaled positions' rounding may take.
    const int ecart = qRound(30 * echelle());
    const int jeu = echelle() > 1 ? 1 : 0;
    const QPoint attendu = cadre_client(principale).topLeft() + QPoint(ecart, ecart);
    menu_serveur(3);
    const QString historique = QString::number(affichage.attend_fenetre(QStringLiteral("^Quorvane Server$")));
    ASSERT_NE(historique, QStringLiteral("0")) << "the error history did not open";
    QPoint vu;
    EXPECT_TRUE(attend([&] {
        vu = cadre_client(historique).topLeft();
        return std::abs(vu.x() - attendu.x()) <= jeu && std::abs(vu.y() - attendu.y()) <= jeu;
    }, 10000))
        << "its inside is at " << vu.x() << "," << vu.y() << ", not at " << attendu.x() << "," << attendu.y()
        << " (the main window's inside at " << cadre_client(principale).left() << ","
        << cadre_client(principale).top() << ")";
}

// The floating output window floats above every window; a chooser opened meanwhile stands above
// it, even after a click on its title, and the window floats again once the chooser has gone.
TEST_F(PileReelle, ModalWindowsStandAboveTheFloatingOutputWindow)
{
    const QString flottante = sortie_flottante();
    ASSERT_FALSE(flottante.isEmpty()) << "no floating output window";
    EXPECT_TRUE(attend([&] { return flotte(flottante); }, 10000)) << "the floating output window is not kept on top";

    menu_serveur(5);
    const QString choix = QString::number(affichage.attend_fenetre(QStringLiteral("Choose an instruction file")));
    ASSERT_NE(choix, QStringLiteral("0")) << "no chooser";
    EXPECT_TRUE(attend([&] { return au_dessus(choix, flottante); }, 10000)) << "the chooser is under the floating output window";
    clic_titre_sur(flottante, choix);
    ecran(QStringLiteral("xvfb_choix_apres_clic_sortie_flottante.png"));
    EXPECT_TRUE(au_dessus(choix, flottante)) << "a click on its title raised the floating output window over the chooser";
    EXPECT_TRUE(attend([&] { return xdo({QStringLiteral("getwindowfocus")}) == choix; }, 10000))
        << "the keys left the chooser";
    xdo({QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(attend([&] { return fenetres(QStringLiteral("Choose an instruction file")).isEmpty(); }))
        << "Escape did not end the chooser";
    EXPECT_TRUE(attend([&] { return flotte(flottante); }, 10000)) << "the floating output window is no longer kept on top";
}

// The floating output window in use beside the create-one page: the note of its "Allowed chars"
// link, held down, stands above that window and shows where they overlap; once released over the
// link, the window floats again.
TEST_F(PileReelle, HelpNoteStandsAboveTheFloatingOutputWindow)
{
    const QString flottante = sortie_flottante();
    ASSERT_FALSE(flottante.isEmpty()) << "no floating output window";
    ASSERT_TRUE(attend([&] { return flotte(flottante); }, 10000)) << "the floating output window is not kept on top";
    // The link at 600, 100 on the page; the floating window is put where the note will open, its
    // left edge 60 pixels right of the link and its top 100 above it.
    const QPoint lien = sur_page(400, {600, 100});
    ASSERT_TRUE(lien_affiche(lien)) << "the create-one page did not show";
    xdo({QStringLiteral("windowmove"), QStringLiteral("--sync"), flottante, QString::number(lien.x() + 60),
         QString::number(lien.y() - 100)});
    const QString note = note_du_lien(lien);
    ASSERT_FALSE(note.isEmpty()) << "no note";
    EXPECT_TRUE(attend([&] { return au_dessus(note, flottante); }, 10000))
        << "the note is under the floating output window: " << note.toStdString() << " " << flottante.toStdString() << " in "
        << sortie_de(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}, env_x()).toStdString();
    // Where the two overlap, the screen shows the note's pale yellow, not the window's.
    QRect commun;
    const bool montre = attend([&] {
        commun = cadre_client(note).intersected(cadre_avec_bords(flottante));
        if (commun.width() < 20 || commun.height() < 20)
            return false;
        const QImage img = ecran(QStringLiteral("xvfb_note_sur_sortie_flottante.png"));
        qsizetype jaunes = 0;
        for (int y = commun.top(); y <= commun.bottom(); ++y)
            for (int x = commun.left(); x <= commun.right(); ++x)
                jaunes += img.valid(x, y) && img.pixel(x, y) == qRgb(0xFF, 0xFF, 0xC8);
        return jaunes > qsizetype(commun.width()) * commun.height() / 2;
    }, 10000);
    EXPECT_TRUE(montre) << "the floating output window hides the note where they overlap: " << commun.x() << "," << commun.y()
                        << " " << commun.width() << "x" << commun.height();
    xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_TRUE(attend([&] { return !pile().contains(note.toULongLong()); }, 10000)) << "the release over the link left the note";
    EXPECT_TRUE(attend([&] { return flotte(flottante); }, 10000)) << "the floating output window is no longer kept on top";
}

// The output windows swapped by a click the window manager answers late (the manager stopped
// meanwhile, as a loaded machine leaves it behind): the activation the click asked for the docked
// window reaches the manager once that window has gone, so the keyboard never leaves the main
// window, and the keys typed there next still reach it.
TEST_F(PileReelle, KeysReachTheMainWindowAfterASwapTheManagerAnswersLate)
{
    commande(2, 2);
    const QString locale = QString::number(affichage.attend_fenetre(QStringLiteral("Data to print - Quorvane$")));
    ASSERT_NE(locale, QStringLiteral("0")) << "no output window";
    ASSERT_TRUE(attend([&] { return focus() == principale; }, 10000)) << "the main window does not have the keyboard";
    {
        const QPoint boite = case_flottante(locale);
        ASSERT_TRUE(affichage.retient_gestionnaire(true));
        struct relache {
            const essais::affichage_virtuel& a;
            ~relache() { a.retient_gestionnaire(false); }
        } r{affichage};
        // Control held: the manager takes no such click for itself, the program alone has it.
        xdo({QStringLiteral("mousemove"), QString::number(boite.x()), QString::number(boite.y())});
        xdo({QStringLiteral("keydown"), QStringLiteral("ctrl")});
        xdo({QStringLiteral("click"), QStringLiteral("1")});
        xdo({QStringLiteral("keyup"), QStringLiteral("ctrl")});
        xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
        ASSERT_TRUE(attend([&] { return !sur_ecran(locale); }, 10000)) << "the click did not hide the docked output window";
    }
    const QString flottante = QString::number(affichage.attend_fenetre(QStringLiteral("Data to print - Quorvane - floatting$")));
    ASSERT_NE(flottante, QStringLiteral("0")) << "no floating output window";
    EXPECT_TRUE(attend([&] { return flotte(flottante); }, 10000)) << "the floating output window is not kept on top";

    menu_serveur(5);
    const QString choix = QString::number(affichage.attend_fenetre(QStringLiteral("Choose an instruction file")));
    ASSERT_NE(choix, QStringLiteral("0")) << "the keys typed to the main window went nowhere: no chooser";
    tape(choix, {}, QStringLiteral("Escape"));
    EXPECT_TRUE(attend([&] { return fenetres(QStringLiteral("Choose an instruction file")).isEmpty(); }))
        << "Escape did not end the chooser";
}

// A file chosen among the kernel's files: the next chooser starts in the documents, and the
// program keeps answering.
TEST_F(PileReelle, ChooserAfterAKernelFileStartsInTheDocuments)
{
    menu_serveur(5);
    QString choix = QString::number(affichage.attend_fenetre(QStringLiteral("Choose an instruction file")));
    ASSERT_NE(choix, QStringLiteral("0")) << "no chooser";
    tape(choix, QStringLiteral("/proc/version"));
    QString rapport = attend_dialogue();
    ecran(QStringLiteral("xvfb_rapport_proc.png"));
    ASSERT_FALSE(rapport.isEmpty()) << "no report on /proc/version";
    tape(rapport, {}, QStringLiteral("Escape"));
    ASSERT_TRUE(attend([&] { return dialogue().isEmpty(); }));

    // Reopened: a name alone is taken in the folder where the chooser starts, the documents.
    menu_serveur(5);
    choix = QString::number(affichage.attend_fenetre(QStringLiteral("Choose an instruction file"), 15000));
    ASSERT_NE(choix, QStringLiteral("0")) << "the chooser did not come back";
    tape(choix, QStringLiteral("plain.txt"));
    rapport = attend_dialogue();
    EXPECT_FALSE(rapport.isEmpty()) << "the chooser did not start in the documents";
    ecran(QStringLiteral("xvfb_choix_apres_proc.png"));
    if (!rapport.isEmpty()) {
        tape(rapport, {}, QStringLiteral("Escape"));
        EXPECT_TRUE(attend([&] { return dialogue().isEmpty(); }));
    }
}

namespace {

// The transcribe-file page on display, reading semicolon-separated files, its preview on.
class PileFichier : public PileReelle {
protected:
    void SetUp() override
    {
        if (essais::sous_tsan())
            GTEST_SKIP() << "the real program reading long files on a window manager is not timed under the thread sanitizer";
        reglages = "<acceuil_cb_ne_pas_afficher_au_demarrage>True</acceuil_cb_ne_pas_afficher_au_demarrage>"
                   "<main_contenu>4</main_contenu><onglets_contenu>4</onglets_contenu>"
                   "<transcrire_fichier_cb_previsualiser>True</transcrire_fichier_cb_previsualiser>"
                   "<transcrire_fichier_popup_delimiteur_origine>2</transcrire_fichier_popup_delimiteur_origine>"
                   "<transcrire_fichier_tf_numero_colonne>1</transcrire_fichier_tf_numero_colonne>";
        PileReelle::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The splash clicked stays until the update check has answered, and takes the clicks
        // meant for the page: the page's "Set the options" link on screen, the page is up.
        ASSERT_TRUE(lien_affiche(sur_page(400, {568, 76}))) << "the transcribe-file page did not show";
    }

    // `lignes` records of `colonnes` fields in the documents; its path.
    QString ecrit_donnees(const QString& nom, int lignes, int colonnes)
    {
        QByteArray ligne("978020137962");
        for (int c = 1; c < colonnes; ++c)
            ligne += ";c" + QByteArray::number(c);
        ligne += '\n';
        const QString chemin = env.value(QStringLiteral("QUORVANE_DOCUMENTS_DIR")) + u'/' + nom;
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        const QByteArray bloc = ligne.repeated(std::min(lignes, 1000));
        for (int n = 0; n < lignes; n += 1000)
            f.write(lignes - n >= 1000 ? bloc : ligne.repeated(lignes - n));
        return chemin;
    }

    // "Transcribe a file" (547, 401 in the main window's content), the file chosen: the preview
    // window.
    QString previsualise(const QString& donnees)
    {
        clique_et_ecarte(sur_page(430, {547, 401}));
        const QString choix = QString::number(affichage.attend_fenetre(QStringLiteral("Choose a data file")));
        if (choix == QStringLiteral("0"))
            return {};
        tape(choix, donnees);
        QString apercu;
        attend([&] {
            for (const QString& f : fenetres(QStringLiteral("^Quorvane$")))
                if (f.trimmed() != principale && !modale(f.trimmed()))
                    apercu = f.trimmed();
            return !apercu.isEmpty();
        });
        return apercu;
    }

    bool modale(const QString& fenetre) const
    {
        return xprop(fenetre, QStringLiteral("_NET_WM_STATE")).contains(QLatin1String("_NET_WM_STATE_MODAL"));
    }
    // The modal window of the program on screen, "" while there is none.
    QString question() const
    {
        for (const QString& f : fenetres(QStringLiteral("^Quorvane$")))
            if (modale(f.trimmed()))
                return f.trimmed();
        return {};
    }

    // The window the operator works in is back: on top of the main window, with the keyboard.
    void revient_devant(const QString& fenetre, const char* quand)
    {
        EXPECT_TRUE(attend([&] { return au_dessus(fenetre, principale); }, 10000))
            << quand << ": the main window stays over the preview";
        EXPECT_TRUE(attend([&] { return xdo({QStringLiteral("getwindowfocus")}) == fenetre; }, 10000))
            << quand << ": the preview did not get the keyboard back";
    }

    bool fini()
    {
        return quorvane.state() == QProcess::NotRunning || quorvane.waitForFinished(0);
    }
};

} // namespace

// A 70-column file previewed: the message that only 64 are shown stands over the preview, and
// once answered the preview, its Cancel and Transcribe, is in front again.
TEST_F(PileFichier, ColumnLimitMessageStandsOverThePreview)
{
    const QString apercu = previsualise(ecrit_donnees(QStringLiteral("colonnes70.csv"), 10, 70));
    ASSERT_FALSE(apercu.isEmpty()) << "no preview";
    QString message;
    ASSERT_TRUE(attend([&] { return !(message = question()).isEmpty(); })) << "no message on the 64 columns";
    ecran(QStringLiteral("xvfb_message_64_colonnes.png"));
    EXPECT_EQ(transient_de(message), apercu.toULongLong()) << "the message is not transient for the preview";
    EXPECT_TRUE(au_dessus(apercu, principale)) << "the main window came over the preview";
    tape(message, {});
    ASSERT_TRUE(attend([&] { return question().isEmpty(); })) << "Return did not end the message";
    revient_devant(apercu, "after the message");
    ecran(QStringLiteral("xvfb_apercu_apres_message_64_colonnes.png"));
}

// Ctrl+Q on the preview while it reads a long file: the quit question stands over the preview,
// and once cancelled (Escape) the preview is in front again.
TEST_F(PileFichier, QuitQuestionStandsOverThePreview)
{
    const QString apercu = previsualise(ecrit_donnees(QStringLiteral("long.csv"), 2000000, 3));
    ASSERT_FALSE(apercu.isEmpty()) << "no preview";
    xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), apercu, QStringLiteral("key"), QStringLiteral("ctrl+q")});
    QString q;
    ASSERT_TRUE(attend([&] { return !(q = question()).isEmpty() || fini(); }) && !q.isEmpty())
        << "no quit question (the file was read before Ctrl+Q?)";
    ecran(QStringLiteral("xvfb_question_quitter_apercu.png"));
    EXPECT_EQ(transient_de(q), apercu.toULongLong()) << "the quit question is not transient for the preview";
    tape(q, {}, QStringLiteral("Escape"));
    ASSERT_TRUE(attend([&] { return question().isEmpty(); })) << "Escape did not cancel the quit";
    EXPECT_FALSE(fini()) << "the program quit";
    revient_devant(apercu, "after the quit question");
    ecran(QStringLiteral("xvfb_apercu_apres_question_quitter.png"));

    // Quit: "Close and quit", the focused button, while the file is still read.
    xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), apercu, QStringLiteral("key"), QStringLiteral("ctrl+q")});
    if (attend([&] { return !(q = question()).isEmpty() || fini(); }) && !q.isEmpty())
        tape(q, {});
    EXPECT_TRUE(attend([&] { return fini(); })) << "the program did not quit";
}

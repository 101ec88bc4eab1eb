// The real program on a real X server with a window manager (openbox), driven as an operator
// drives it: the window a question is about is on top and active again once it is answered,
// whatever the window manager would give the focus to, and a press that closes a pop-up menu of
// the column page still reaches the help link pressed.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "quorvane/tests/support/attente.h"
#include "programme_reel.h"

#include <gtest/gtest.h>

namespace {

using essais::attend;
using essais::sortie_de;

class QuestionsReelles : public essais_fenetre::ProgrammeReel {
protected:
    QByteArray reglages;  // the preference file's settings at launch (none: the defaults)

    void SetUp() override
    {
        prepare_chronometre({"xdotool", "xprop", "xwininfo", "import"}, "exit 0\n");
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!reglages.isEmpty())
            ecrit_preferences(reglages);
        if (HasFatalFailure())
            return;
        lance();
        if (HasFatalFailure())
            return;
        xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    }

    // The window the window manager holds active, in decimal ("" for none).
    QString active() const { return essais_fenetre::fenetre_active(affichage); }
    bool au_dessus(const QString& haut, const QString& bas) const
    {
        const QList<qulonglong> p = pile();
        return p.contains(bas.toULongLong()) && p.indexOf(haut.toULongLong()) > p.indexOf(bas.toULongLong());
    }
    // The window is back with the operator: above the main window and active.
    bool rendue(const QString& fenetre) const { return au_dessus(fenetre, principale) && active() == fenetre; }

    QString etat_ecran() const
    {
        return sortie_de(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}, env_x())
               + QStringLiteral(", active ") + active();
    }

    bool modale(const QString& fenetre) const
    {
        return xprop(fenetre, QStringLiteral("_NET_WM_STATE")).contains(QLatin1String("_NET_WM_STATE_MODAL"));
    }
    // The program's question on screen, "" while there is none.
    QString question() const
    {
        for (const QString& f : fenetres(QStringLiteral("^Quorvane$")))
            if (modale(f.trimmed()))
                return f.trimmed();
        return {};
    }
    QString attend_question() const
    {
        QString q;
        attend([&] { return !(q = question()).isEmpty(); });
        return q;
    }
    // The frame the window manager gave the window when it last took it on screen: a new one at
    // each showing, so a window shown again at once is told from the one answered.
    QString cadre_du_gestionnaire(const QString& fenetre) const
    {
        return QRegularExpression(QStringLiteral("Parent window id: (0x[0-9a-fA-F]+)"))
            .match(sortie_de(QStringLiteral("xwininfo"), {QStringLiteral("-children"), QStringLiteral("-id"), fenetre}, env_x()))
            .captured(1);
    }
    // "OK", the dialog's first button in its bottom right corner, clicked.
    void clic_ok(const QString& dialogue)
    {
        clique_et_ecarte(premier_bouton(dialogue));
    }

    void capture(const QString& nom) const
    {
        QDir().mkpath(QStringLiteral(QUORVANE_BUILD_DIR "/captures"));
        affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/") + nom);
    }
    // The program's windows on screen, pop-up menus included.
    QStringList du_programme() const
    {
        return xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(quorvane.processId())})
            .split(u'\n', Qt::SkipEmptyParts);
    }
};

} // namespace

// Column page, empty table: a click near the table's bottom pops its menu up; a press held on
// "Allowed chars" or on the export's "?" then closes the menu and shows the link's note at once.
TEST_F(QuestionsReelles, HelpNoteShowsOnThePressThatClosesTheTablesMenu)
{
    ProgrammeReel::commande(2, 3, "windowactivate");
    ASSERT_TRUE(lien_affiche(sur_page(400, {600, 100}), 5)) << "the column page did not show";
    const struct {
        const char* nom;
        QPoint lien;  // on the 400-pixel page
    } liens[] = {{"Allowed chars", {600, 100}}, {"?", {523, 342}}};
    for (const auto& l : liens) {
        SCOPED_TRACE(l.nom);
        const QStringList avant_menu = du_programme();
        const QPoint table = sur_page(400, {150, 300});
        xdo({QStringLiteral("mousemove"), QString::number(table.x()), QString::number(table.y()), QStringLiteral("click"),
             QStringLiteral("1")});
        ASSERT_TRUE(attend([&] { return du_programme().size() > avant_menu.size(); }, 10000)) << "the table's menu did not show";
        capture(QStringLiteral("xvfb_menu_table_colonne.png"));

        const QList<qulonglong> avant = pile();
        const QPoint lien = sur_page(400, l.lien);
        xdo({QStringLiteral("mousemove"), QString::number(lien.x()), QString::number(lien.y()), QStringLiteral("mousedown"),
             QStringLiteral("1")});
        QString note;
        EXPECT_TRUE(attend([&] {
            for (qulonglong w : pile())
                if (!avant.contains(w)
                    && !xdo({QStringLiteral("getwindowname"), QString::number(w)}).contains(QLatin1String("Quorvane")))
                    note = QString::number(w);
            return !note.isEmpty();
        }, 10000)) << "no note on the press that closed the menu: " << etat_ecran().toStdString();
        capture(QStringLiteral("xvfb_note_apres_menu_table.png"));
        // Released over the link, the note goes.
        xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
        if (!note.isEmpty()) {
            EXPECT_TRUE(attend([&] { return !pile().contains(note.toULongLong()); }, 10000)) << "the release left the note";
        }
        xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
        // No menu is left up for the next round.
        if (du_programme().size() > avant_menu.size()) {
            xdo({QStringLiteral("key"), QStringLiteral("Escape")});
            ASSERT_TRUE(attend([&] { return du_programme().size() <= avant_menu.size(); }, 10000));
        }
    }
}

// Column page, the main window at the bottom of the screen: the note of the export's "?", held
// down a few lines above the screen's bottom edge, is placed inside the screen.
TEST_F(QuestionsReelles, HelpNoteNearTheScreensEdgeStaysInsideIt)
{
    ProgrammeReel::commande(2, 3, "windowactivate");
    ASSERT_TRUE(lien_affiche(sur_page(400, {600, 100}), 5)) << "the column page did not show";
    const QStringList taille = xdo({QStringLiteral("getdisplaygeometry")}).split(u' ');
    const QRect ecran(0, 0, taille.value(0).toInt(), taille.value(1).toInt());
    ASSERT_FALSE(ecran.isEmpty());
    const QRect cadre = cadre_avec_bords(principale);
    ASSERT_TRUE(deplace(principale, {cadre.left(), ecran.height() - cadre.height() - 20}))
        << "the main window did not go down";
    const QPoint lien = sur_page(400, {523, 342});
    ASSERT_GT(lien.y(), ecran.height() - 130) << "the main window is not at the screen's bottom";
    ASSERT_TRUE(lien_affiche(lien, 5)) << "the export's \"?\" is not on screen";

    const QString note = note_du_lien(lien, 10000);
    EXPECT_FALSE(note.isEmpty()) << "no note: " << etat_ecran().toStdString();
    if (!note.isEmpty()) {
        const QRect n = cadre_client(note);
        capture(QStringLiteral("xvfb_note_bas_ecran.png"));
        EXPECT_TRUE(ecran.contains(n)) << "the note lies at " << n.x() << ',' << n.y() << ' ' << n.width() << 'x'
                                       << n.height() << ", past the screen's " << ecran.width() << 'x' << ecran.height();
    }
    xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
    xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
}

// With the server documentation window active, a state file handed over by a later launch: its
// restore question and the outcome are about that window, and once each is answered (Escape, then
// OK, then OK on the outcome) the documentation window is on top and active again, not the main
// window the window manager falls back to.
TEST_F(QuestionsReelles, DocumentationWindowIsActiveAgainAfterEachQuestion)
{
    ProgrammeReel::commande(3, 0, "windowactivate");
    // The server settings page's first documentation link: 40, 41, 230 x 20 on the page, below
    // the 30-pixel tab bar.
    const QPoint lien = sur_page(430, {155, 81});
    ASSERT_TRUE(lien_affiche(lien, 5)) << "the server settings page did not show";
    clique_et_ecarte({QStringLiteral("mousemove"), QString::number(lien.x()), QString::number(lien.y())});
    const QString doc = QString::number(affichage.attend_fenetre(QStringLiteral("^Documentation - Quorvane Server$")));
    ASSERT_NE(doc, QStringLiteral("0")) << "the documentation window did not open";
    xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), doc});
    ASSERT_TRUE(attend([&] { return rendue(doc); }, 10000)) << "the documentation window is not active: " << etat_ecran().toStdString();

    QFile modele(QStringLiteral(QUORVANE_SOURCE_DIR "/tests/installation/etat_essai.quorvane"));
    const QString etat = env.value(QStringLiteral("QUORVANE_DOCUMENTS_DIR")) + QStringLiteral("/etat.quorvane");
    ASSERT_TRUE(modele.copy(etat));
    const auto remet = [&] {
        QProcess seconde;
        seconde.setProcessEnvironment(env);
        seconde.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        seconde.start(programme, {etat});
        return seconde.waitForFinished(30000) && seconde.exitCode() == 0;
    };

    // Escape: nothing restored.
    ASSERT_TRUE(remet()) << "the later launch failed";
    QString q = attend_question();
    ASSERT_FALSE(q.isEmpty()) << "no restore question";
    EXPECT_EQ(transient_de(q), doc.toULongLong()) << "the question is not transient for the documentation window";
    xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), q, QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(attend([&] { return question().isEmpty(); })) << "Escape did not end the question";
    EXPECT_TRUE(attend([&] { return rendue(doc); }, 10000)) << "after Escape: " << etat_ecran().toStdString();
    capture(QStringLiteral("xvfb_documentation_apres_question.png"));

    // OK: restored, then the outcome, shown by the same dialog again.
    xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), doc});
    ASSERT_TRUE(attend([&] { return rendue(doc); }, 10000));
    ASSERT_TRUE(remet()) << "the later launch failed";
    q = attend_question();
    ASSERT_FALSE(q.isEmpty()) << "no restore question";
    EXPECT_EQ(transient_de(q), doc.toULongLong()) << "the question is not transient for the documentation window";
    const QString cadre = cadre_du_gestionnaire(q);
    xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), q});
    clic_ok(q);
    QString issue;
    ASSERT_TRUE(attend([&] {
        issue = question();
        return !issue.isEmpty() && (issue != q || cadre_du_gestionnaire(issue) != cadre);
    })) << "no outcome after OK";
    capture(QStringLiteral("xvfb_documentation_issue_restauration.png"));
    EXPECT_EQ(transient_de(issue), doc.toULongLong()) << "the outcome is not transient for the documentation window";
    xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), issue});
    clic_ok(issue);
    ASSERT_TRUE(attend([&] { return question().isEmpty(); })) << "OK did not end the outcome";
    EXPECT_TRUE(attend([&] { return rendue(doc); }, 10000)) << "after the outcome: " << etat_ecran().toStdString();
    capture(QStringLiteral("xvfb_documentation_apres_issue.png"));
}

// A later launch given a state file by a path relative to its own folder, while the running
// instance was started from another folder: the instance asks to restore that very file and, on
// OK, restores it (what it restored is in the preference file written at quit). A state file
// that it cannot find is said to the operator, not dropped.
TEST_F(QuestionsReelles, StateFileGivenByARelativePathIsRestoredByTheRunningInstance)
{
    const QString documents = env.value(QStringLiteral("QUORVANE_DOCUMENTS_DIR"));
    const QString etats = documents + QStringLiteral("/etats");
    ASSERT_TRUE(QDir().mkpath(etats));
    QFile modele(QStringLiteral(QUORVANE_SOURCE_DIR "/tests/installation/etat_essai.quorvane"));
    ASSERT_TRUE(modele.open(QIODevice::ReadOnly));
    const QByteArray base = modele.readAll();
    const QByteArray gauche = "<creer_fichier_tf_gauche></creer_fichier_tf_gauche>";
    const QByteArray droite = "<creer_fichier_tf_droite></creer_fichier_tf_droite>";
    ASSERT_TRUE(base.contains(gauche) && base.contains(droite));
    // A sets the create-file page's left constant; B leaves it alone and sets the right one.
    QByteArray a = base, b = base;
    a.replace(gauche, "<creer_fichier_tf_gauche>gaucheA</creer_fichier_tf_gauche>");
    b.replace(gauche, "").replace(droite, "<creer_fichier_tf_droite>droiteB</creer_fichier_tf_droite>");
    ASSERT_TRUE(essais_fenetre::ecrit_fichier(etats + QStringLiteral("/A.quorvane"), a));
    ASSERT_TRUE(essais_fenetre::ecrit_fichier(etats + QStringLiteral("/B.quorvane"), b));

    struct cas {
        QString dossier;
        QString chemin;
    };
    const cas table[] = {{.dossier = etats, .chemin = QStringLiteral("./A.quorvane")},
                         {.dossier = documents, .chemin = QStringLiteral("etats/B.quorvane")}};
    for (const cas& c : table) {
        SCOPED_TRACE(c.chemin.toStdString());
        QProcess seconde;
        seconde.setProcessEnvironment(env);
        seconde.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        seconde.setWorkingDirectory(c.dossier);
        seconde.start(programme, {c.chemin});
        ASSERT_TRUE(seconde.waitForFinished(30000));
        EXPECT_EQ(seconde.exitCode(), 0);
        const QString q = attend_question();
        ASSERT_FALSE(q.isEmpty()) << "the running instance asked nothing";
        const QString cadre = cadre_du_gestionnaire(q);
        xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), q});
        clic_ok(q);
        QString issue;
        ASSERT_TRUE(attend([&] {
            issue = question();
            return !issue.isEmpty() && (issue != q || cadre_du_gestionnaire(issue) != cadre);
        })) << "no outcome after OK";
        xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), issue});
        clic_ok(issue);
        ASSERT_TRUE(attend([&] { return question().isEmpty(); })) << "OK did not end the outcome";
    }

    // A state file that is gone by the time the instance takes it: the operator is told.
    const QString instructions = essais_fenetre::arbre_serveur(env) + QStringLiteral("/Instructions");
    const QString aside = instructions + QStringLiteral("/_Quorvane_instruction_interne_essai.txt");
    ASSERT_TRUE(essais_fenetre::ecrit_fichier(aside, "QuorvaneEtat" + (documents + QStringLiteral("/absent.quorvane")).toUtf8()));
    ASSERT_TRUE(QFile::rename(aside, instructions + QStringLiteral("/Quorvane_instruction_interne_essai.txt")));
    const QString m = attend_question();
    ASSERT_FALSE(m.isEmpty()) << "nothing was said of a state file that cannot be found";
    capture(QStringLiteral("xvfb_etat_introuvable.png"));
    xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), m});
    clic_ok(m);
    ASSERT_TRUE(attend([&] { return question().isEmpty(); })) << "OK did not end the message";

    QProcess fin;
    fin.setProcessEnvironment(env);
    fin.start(programme, {QStringLiteral("-q")});
    ASSERT_TRUE(fin.waitForFinished(30000));
    ASSERT_TRUE(quorvane.waitForFinished(30000)) << "the instance did not end on -q";
    QFile prefs(env.value(QStringLiteral("QUORVANE_APPDATA_DIR")) + QStringLiteral("/Quorvane/Quorvane_6_0.prefs"));
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    const QByteArray ecrit = prefs.readAll();
    EXPECT_TRUE(ecrit.contains("<creer_fichier_tf_gauche>gaucheA</creer_fichier_tf_gauche>")) << ecrit.toStdString();
    EXPECT_TRUE(ecrit.contains("<creer_fichier_tf_droite>droiteB</creer_fichier_tf_droite>")) << ecrit.toStdString();
}

namespace {

// The transcribe-file page on display: Mac Roman input, preview on, semicolons, column 2.
class PreviewReelle : public QuestionsReelles {
protected:
    void SetUp() override
    {
        reglages = "<acceuil_cb_ne_pas_afficher_au_demarrage>True</acceuil_cb_ne_pas_afficher_au_demarrage>"
                   "<main_contenu>4</main_contenu><onglets_contenu>4</onglets_contenu>"
                   "<transcrire_fichier_cb_previsualiser>True</transcrire_fichier_cb_previsualiser>"
                   "<transcrire_fichier_popup_codage_origine>0</transcrire_fichier_popup_codage_origine>"
                   "<transcrire_fichier_popup_delimiteur_origine>2</transcrire_fichier_popup_delimiteur_origine>"
                   "<transcrire_fichier_tf_numero_colonne>2</transcrire_fichier_tf_numero_colonne>";
        QuestionsReelles::SetUp();
    }
};

} // namespace

// A UTF-8 file with a byte-order mark previewed as Mac Roman: the message that corrects the coding
// stands over the preview, and once answered the preview is in front and active.
TEST_F(PreviewReelle, PreviewIsInFrontAfterTheCodingCorrection)
{
    const QString donnees = env.value(QStringLiteral("QUORVANE_DOCUMENTS_DIR")) + QStringLiteral("/bom.csv");
    ASSERT_TRUE(essais_fenetre::ecrit_fichier(donnees, "\xEF\xBB\xBF" "a;978020137962\nb;978020137962\n"));
    // "Transcribe a file", 547, 401 in the main window's content.
    clique_et_ecarte(sur_page(430, {547, 401}));
    const QString choix = QString::number(affichage.attend_fenetre(QStringLiteral("Choose a data file")));
    ASSERT_NE(choix, QStringLiteral("0")) << "no chooser";
    attend([&] {
        xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), choix});
        return focus() == choix;
    }, 10000);
    xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), donnees});
    xdo({QStringLiteral("key"), QStringLiteral("Return")});

    const QString message = attend_question();
    ASSERT_FALSE(message.isEmpty()) << "no message on the coding";
    QString apercu;
    ASSERT_TRUE(attend([&] {
        for (const QString& f : fenetres(QStringLiteral("^Quorvane$")))
            if (f.trimmed() != principale && !modale(f.trimmed()))
                apercu = f.trimmed();
        return !apercu.isEmpty();
    })) << "no preview";
    capture(QStringLiteral("xvfb_message_codage_apercu.png"));
    EXPECT_EQ(transient_de(message), apercu.toULongLong()) << "the message is not transient for the preview";
    xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), message, QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(attend([&] { return question().isEmpty(); })) << "Return did not end the message";
    EXPECT_TRUE(attend([&] { return rendue(apercu); }, 10000)) << "the preview is not in front: " << etat_ecran().toStdString();
    capture(QStringLiteral("xvfb_apercu_apres_message_codage.png"));
}

// A file previewed with nothing to ask first: the preview takes the keyboard as soon as it is
// shown, in front of the main window.
TEST_F(PreviewReelle, PreviewTakesTheKeyboardAsSoonAsShown)
{
    const QString donnees = env.value(QStringLiteral("QUORVANE_DOCUMENTS_DIR")) + QStringLiteral("/simple.csv");
    ASSERT_TRUE(essais_fenetre::ecrit_fichier(donnees, "a;590123412345\nb;590123412346\n"));
    // "Transcribe a file", 547, 401 in the main window's content.
    clique_et_ecarte(sur_page(430, {547, 401}));
    const QString choix = QString::number(affichage.attend_fenetre(QStringLiteral("Choose a data file")));
    ASSERT_NE(choix, QStringLiteral("0")) << "no chooser";
    attend([&] {
        xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), choix});
        return focus() == choix;
    }, 10000);
    xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), donnees});
    xdo({QStringLiteral("key"), QStringLiteral("Return")});

    QString apercu;
    ASSERT_TRUE(attend([&] {
        for (const QString& f : fenetres(QStringLiteral("^Quorvane$")))
            if (f.trimmed() != principale && !modale(f.trimmed()))
                apercu = f.trimmed();
        return !apercu.isEmpty();
    })) << "no preview";
    EXPECT_TRUE(attend([&] { return rendue(apercu); }, 10000)) << "the preview did not take the keyboard: " << etat_ecran().toStdString();
}

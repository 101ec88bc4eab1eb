// A text file dragged from another program onto the create-one page's data field of the real
// program, on a real X server with a window manager: the drag source (a program of the tests'
// own) is told what the field did with the drop, through what QDrag::exec returns.
#include "programme_reel.h"

#include <QByteArray>
#include <QFile>
#include <QFileDevice>
#include <QPoint>

#include <map>

#ifdef QUORVANE_SOURCE_DEPOT
namespace {

using essais::attend;

class DepotReel : public essais_fenetre::ProgrammeReel {
protected:
    QProcess source;

    void TearDown() override
    {
        if (source.state() != QProcess::NotRunning) {
            source.kill();
            source.waitForFinished();
        }
        ProgrammeReel::TearDown();
    }

    // The program with the create-one page on display (an earlier run left it there), its
    // output window shown once the launch is over.
    void lance_sur_creer_un()
    {
        ecrit_preferences("<main_contenu>2</main_contenu><onglets_contenu>0,1,2</onglets_contenu>"
                          "<acceuil_cb_ne_pas_afficher_au_demarrage>True</acceuil_cb_ne_pas_afficher_au_demarrage>");
        if (HasFatalFailure())
            return;
        demarre_programme();
        if (HasFatalFailure())
            return;
        ASSERT_NE(affichage.attend_fenetre(QStringLiteral("Data to print - Quorvane$")), 0u)
            << "the launch did not end";
    }

    // The screen point of (x, y) in a window's client area (the pointer is moved there).
    QPoint point_ecran(const QString& id, int px, int py) const
    {
        xdo({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), id, QString::number(px),
             QString::number(py)});
        std::map<QString, int> v;
        for (const QString& l : xdo({QStringLiteral("getmouselocation"), QStringLiteral("--shell")}).split(u'\n'))
            v[l.section(u'=', 0, 0)] = l.section(u'=', 1).toInt();
        return QPoint(v[QStringLiteral("X")], v[QStringLiteral("Y")]);
    }

    // The middle of the data field (12, 138, 614 x 22 on the 400-pixel page, below "Data to code"),
    // on screen.
    QPoint dans_le_champ() const { return sur_page(400, {319, 149}); }

    // The source started anew, dragging `fichier`, its window below the left of the main window.
    QPoint demarre_source(const QString& fichier)
    {
        if (source.state() != QProcess::NotRunning) {
            source.kill();
            source.waitForFinished();
        }
        lu_.clear();
        source.setProcessEnvironment(env);
        source.setProcessChannelMode(QProcess::SeparateChannels);
        source.setStandardErrorFile(QProcess::nullDevice());
        source.start(QStringLiteral(QUORVANE_SOURCE_DEPOT), {fichier});
        EXPECT_TRUE(source.waitForStarted(5000));
        const QString id = QString::number(affichage.attend_fenetre(QStringLiteral("^source_depot_essai$")));
        EXPECT_NE(id, QStringLiteral("0")) << "the drag source did not appear";
        EXPECT_TRUE(deplace(id, {20, 620})) << "the drag source did not move below the main window";
        return point_ecran(id, 120, 80);
    }

    // Whether the source has written the line `ligne` (within `ms`), after the lines it had
    // written whole at `depuis` (a position in lu_ from lu_fin()).
    bool source_dit(const QByteArray& ligne, int ms = essais::borne_attente_ms, qsizetype depuis = 0)
    {
        return attend([&] {
            source.waitForReadyRead(10);
            lu_ += source.readAllStandardOutput();
            return lu_.mid(depuis).split('\n').contains(ligne);
        }, ms);
    }
    // The end of the lines the source has written whole so far.
    qsizetype lu_fin()
    {
        source.waitForReadyRead(0);
        lu_ += source.readAllStandardOutput();
        return lu_.lastIndexOf('\n') + 1;
    }
    QByteArray fin_source()
    {
        source_dit("exec 0", 0);
        for (const QByteArray& l : lu_.split('\n'))
            if (l.startsWith("exec "))
                return l;
        return {};
    }

    int nb_etats()
    {
        source.waitForReadyRead(0);
        lu_ += source.readAllStandardOutput();
        return int(lu_.count("status "));
    }
    QByteArray dernier_etat()
    {
        const qsizetype i = lu_.lastIndexOf("status ");
        return i < 0 ? QByteArray() : lu_.mid(i, lu_.indexOf('\n', i) - i);
    }

    // Presses on the source, moves onto `arrivee` and rests there once the target has answered a
    // position there. The source sends no position while it waits for the answer to the last
    // one: after a move and the answer that follows, nothing is left in flight, and a second
    // move is then answered for itself. Nor does it send one to a point the target's last answer
    // covers (that answer's point): each of the last moves goes to a point not yet visited.
    void glisse(QPoint depart, QPoint arrivee, const QByteArray& reponse = "status 1")
    {
        xdo({QStringLiteral("mousemove"), QString::number(depart.x()), QString::number(depart.y())});
        xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
        for (int i = 1; i <= 12; ++i) {
            const QPoint p = depart + (arrivee - depart) * i / 12;
            xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
        }
        for (int tour = 0; tour < 3; ++tour) {
            const int avant = nb_etats();
            xdo({QStringLiteral("mousemove"), QString::number(arrivee.x() + 1 + tour), QString::number(arrivee.y())});
            EXPECT_TRUE(attend([&] { return nb_etats() > avant; })) << "the field did not answer: " << lu_.constData();
        }
        EXPECT_EQ(dernier_etat(), reponse) << "the field's answer to the drag: " << lu_.constData();
    }

    QByteArray lu_;   // what the source wrote
};

// The file is there: taken. The file goes away while the drag rests over the field: the source
// is told before the button is released that the field no longer takes it, so QDrag::exec
// returns IgnoreAction, as for a drag refused from the start.
TEST_F(DepotReel, AFileGoneBeforeTheDropIsRefusedToItsSource)
{
    prepare_chronometre({"xdotool"}, "exit 0\n");
    if (IsSkipped() || HasFatalFailure())
        return;
    lance_sur_creer_un();
    ASSERT_FALSE(HasFatalFailure());
    const QPoint champ = dans_le_champ();
    const QString fichier = tmp.filePath(QStringLiteral("depot.txt"));
    ASSERT_TRUE(essais_fenetre::ecrit_fichier(fichier, "12"));

    glisse(demarre_source(fichier), champ);
    xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
    ASSERT_TRUE(source_dit("finished 1 1")) << "the field did not take the drop: " << lu_.constData();
    EXPECT_EQ(fin_source(), "exec 1");

    glisse(demarre_source(fichier), champ);
    // The drag showed other answers on its way (the windows it crossed take nothing): only a
    // refusal told after the file has gone counts.
    const qsizetype avant = lu_fin();
    ASSERT_TRUE(QFile::remove(fichier));
    EXPECT_TRUE(source_dit("action 0", essais::borne_attente_ms, avant)) << "the source was not told the file can no longer be taken: "
                                                      << lu_.constData();
    xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_TRUE(source_dit("exec 0")) << "QDrag::exec returned " << fin_source().constData();
    // Nothing was dropped, so nothing is told: no window stands over the main one.
    EXPECT_TRUE(dialogue().isEmpty());
}

// A text file the program may not read (mode 000, the program bound by file permissions as an
// ordinary account is) is refused to the source while the drag moves, as a folder or a file too
// large is: QDrag::exec returns IgnoreAction, nothing is inserted and nothing is said.
TEST_F(DepotReel, AFileTheProgramCannotReadIsRefusedWhileTheDragMoves)
{
    prepare_chronometre({"xdotool", "setpriv"}, "exit 0\n");
    if (IsSkipped() || HasFatalFailure())
        return;
    sans_privileges = true;
    lance_sur_creer_un();
    ASSERT_FALSE(HasFatalFailure());
    const QPoint champ = dans_le_champ();
    const QString fichier = tmp.filePath(QStringLiteral("illisible.txt"));
    ASSERT_TRUE(essais_fenetre::ecrit_fichier(fichier, "12"));
    ASSERT_TRUE(QFile::setPermissions(fichier, QFileDevice::Permissions()));

    glisse(demarre_source(fichier), champ, "status 0");
    xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_TRUE(source_dit("exec 0")) << "QDrag::exec returned " << fin_source().constData();
    EXPECT_TRUE(dialogue().isEmpty()) << "a message came for a drop refused while it moved";
}

} // namespace
#endif

// A drop target of the tests' own, run as another process on the test's display: a window titled
// "cible_depot_essai", placed at the screen point given after the folder, that accepts any drop
// and writes, into the folder given as its first argument, one file per format dropped (named by
// its index) and then "formats.txt" with one line per format, "<index>\t<format>\t<bytes>". The
// data are read in the drop event, as a word processor does. It writes the line "answered" to its
// standard output each time its answer to a position of the drag has reached the X server: what
// the test does on the display after reading it reaches the drag source after that answer.
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QSaveFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

class cible : public QLabel {
public:
    explicit cible(const QString& dossier) : dossier_(dossier)
    {
        setWindowTitle(QStringLiteral("cible_depot_essai"));
        setText(QStringLiteral("Drop here"));
        setAlignment(Qt::AlignCenter);
        setAcceptDrops(true);
        resize(320, 240);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        e->acceptProposedAction();
        dit_reponse();
    }
    void dragMoveEvent(QDragMoveEvent* e) override
    {
        e->acceptProposedAction();
        dit_reponse();
    }
    void dropEvent(QDropEvent* e) override
    {
        const QMimeData* m = e->mimeData();
        QString liste;
        const QStringList formats = m->formats();
        for (int i = 0; i < formats.size(); ++i) {
            const QByteArray octets = m->data(formats[i]);
            QFile f(QDir(dossier_).filePath(QString::number(i)));
            if (f.open(QIODevice::WriteOnly))
                f.write(octets);
            liste += QStringLiteral("%1\t%2\t%3\n").arg(i).arg(formats[i]).arg(octets.size());
        }
        e->acceptProposedAction();
        setText(QStringLiteral("Dropped: %1 formats").arg(formats.size()));
        // Written last and whole: the test waits on this file.
        QSaveFile s(QDir(dossier_).filePath(QStringLiteral("formats.txt")));
        if (s.open(QIODevice::WriteOnly)) {
            s.write(liste.toUtf8());
            s.commit();
        }
    }

private:
    // Qt sends the answer once the handler has returned; a round trip to the server after that
    // has the server hold it.
    void dit_reponse()
    {
        QTimer::singleShot(0, this, [] {
            QGuiApplication::sync();
            std::printf("answered\n");
            std::fflush(stdout);
        });
    }

    QString dossier_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    cible w(QString::fromLocal8Bit(argv[1]));
    // Placed by the program itself: the window manager maps it there.
    w.move(std::atoi(argv[2]), std::atoi(argv[3]));
    w.show();
    return app.exec();
}

// A drag source of the tests' own, run as another process on the test's display: a window titled
// "source_depot_essai" that, pressed, drags the file given as its argument (its URL, as a file
// manager does). It writes to its standard output one line "action <n>" each time the target
// under the pointer changes the action it accepts, and "exec <n>" with what QDrag::exec returned
// once the drag has ended (n: the Qt::DropAction value); "status <accepted>" for each answer of
// the target to a position of the drag (XdndStatus: whether it takes the drag there, 1 or 0); and,
// when the target answers the drop (XdndFinished), "finished <accepted> <action>": whether it took
// the drop (1 or 0) and whether it names an action (1 or 0).
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDrag>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void ecrit(const char* quoi, int n)
{
    std::printf("%s %d\n", quoi, n);
    std::fflush(stdout);
}

// What the target answers to the drop: Qt's source reads no more of it than the window it came from.
class fin_depot : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* m = static_cast<const xcb_client_message_event_t*>(message);
        if (m->type == atome("XdndFinished", fini_))
            std::printf("finished %d %d\n", int(m->data.data32[1] & 1), int(m->data.data32[2] != XCB_NONE));
        else if (m->type == atome("XdndStatus", etat_))
            std::printf("status %d\n", int(m->data.data32[1] & 1));
        std::fflush(stdout);
        return false;
    }

private:
    static xcb_atom_t atome(const char* nom, xcb_atom_t& a)
    {
        if (a == XCB_NONE) {
            auto* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
            xcb_connection_t* c = x ? x->connection() : nullptr;
            if (!c)
                return XCB_NONE;
            xcb_intern_atom_reply_t* r =
                xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(nom)), nom), nullptr);
            if (r) {
                a = r->atom;
                std::free(r);
            }
        }
        return a;
    }
    xcb_atom_t fini_ = XCB_NONE;
    xcb_atom_t etat_ = XCB_NONE;
};

class source : public QLabel {
public:
    explicit source(const QString& fichier) : fichier_(fichier)
    {
        setWindowTitle(QStringLiteral("source_depot_essai"));
        setText(QStringLiteral("Drag from here"));
        setAlignment(Qt::AlignCenter);
        resize(240, 160);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        auto* drag = new QDrag(this);
        auto* m = new QMimeData;
        m->setUrls({QUrl::fromLocalFile(fichier_)});
        drag->setMimeData(m);
        connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction a) { ecrit("action", int(a)); });
        ecrit("exec", int(drag->exec(Qt::CopyAction)));
    }

private:
    QString fichier_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    fin_depot fin;
    app.installNativeEventFilter(&fin);
    source w(QString::fromLocal8Bit(argv[1]));
    w.show();
    return app.exec();
}

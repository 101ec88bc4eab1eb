// The graphical side of a clipboard request, loaded only by its helper process, so that
// command-line runs never load Qt Gui.
#include "quorvane/platform/codec.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <unistd.h>

// The helper that keeps a clipboard text available after the run that asked for it has ended:
// it reads the text (its UTF-16 units, in this machine's byte order) on standard input, takes the clipboard, writes "1" on standard output
// once it holds it, then serves it until another owner replaces it. Returns the exit status.
extern "C" Q_DECL_EXPORT int quorvane_sert_presse_papiers(int argc, char** argv)
{
    QByteArray octets;
    char tampon[65536];
    for (ssize_t n; (n = ::read(STDIN_FILENO, tampon, sizeof tampon)) != 0;) {
        if (n < 0)
            return 1;
        octets.append(tampon, n);
    }
    QGuiApplication app(argc, argv);
    // A clipboard of this process alone would reach nobody.
    const QString plateforme = QGuiApplication::platformName();
    if (plateforme == QLatin1String("offscreen") || plateforme == QLatin1String("minimal"))
        return 1;
    QClipboard* c = QGuiApplication::clipboard();
    if (!c)
        return 1;
    // The requester's own units: copied, not decoded. Offered as every text copy of the program.
    const QString texte(reinterpret_cast<const QChar*>(octets.constData()), octets.size() / 2);
    auto* donnees = new QMimeData;
    plateforme::ecrit_formats_texte(*donnees, texte);
    c->setMimeData(donnees);
    if (c->text() != texte || (c->supportsSelection() && !c->ownsClipboard()))
        return 1;
    QObject::connect(c, &QClipboard::changed, &app, [c](QClipboard::Mode m) {
        if (m == QClipboard::Clipboard && !c->ownsClipboard())
            QCoreApplication::quit();
    });
    // Confirmed; the standard output is the requester's pipe, closed so that it sees the end.
    const char un = '1';
    if (::write(STDOUT_FILENO, &un, 1) != 1)
        return 1;
    QFile nul(QStringLiteral("/dev/null"));
    if (nul.open(QIODevice::WriteOnly))
        ::dup2(nul.handle(), STDOUT_FILENO);
    return app.exec();
}

// The graphical side of a command-line run: a Qt application that can reach the clipboard.
// Loaded only by clipboard requests, so that other runs never load Qt Gui.
#include <QClipboard>
#include <QGuiApplication>

extern "C" Q_DECL_EXPORT QCoreApplication* quorvane_cree_application(int* argc, char** argv)
{
    return new QGuiApplication(*argc, argv);
}

extern "C" Q_DECL_EXPORT bool quorvane_ecrit_presse_papiers(const QString* texte)
{
    QClipboard* c = QGuiApplication::clipboard();
    if (!c || !texte)
        return false;
    c->setText(*texte);
    return c->text() == *texte;
}

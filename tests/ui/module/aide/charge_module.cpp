// Stands in for the program around the interface module: it links the engine as the program
// does (symbols exported), leaves a heap-held text in an engine global, loads the module and
// returns normally. Exit status 0 once the module's load and exit left that global alone.
#include "quorvane/server/serveur.h"

#include <QLibrary>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// A second reference to the global's text: while the global holds it, the text is shared.
const QString* garde = nullptr;

// Runs at exit after whatever the module registered at its load, before the program's own
// destructors: the global must still hold its text.
void verifie_a_la_sortie()
{
    if (garde->isDetached()) {
        std::fputs("engine global destroyed by the module at exit\n", stderr);
        ::_exit(5);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <interface module>\n", argv[0]);
        return 2;
    }
    const QString texte = QStringLiteral("main folder unusable: ").repeated(8);
    serveur::serveur_erreur_dossier.definit(texte);
    garde = new QString(serveur::serveur_erreur_dossier.valeur());
    std::atexit(verifie_a_la_sortie);
    QLibrary module(QString::fromLocal8Bit(argv[1]));
    if (!module.load()) {
        std::fprintf(stderr, "%s\n", qPrintable(module.errorString()));
        return 3;
    }
    if (serveur::serveur_erreur_dossier.valeur() != texte) {
        std::fputs("engine global reset by the module's load\n", stderr);
        return 4;
    }
    return 0;
}

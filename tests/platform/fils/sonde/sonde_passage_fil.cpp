// A worker thread hands a call to the main thread and, in "course", writes the value the call
// reads after posting it: a real race, which the thread sanitizer must report. In "passage" the
// value is written before posting: no race.
#include "quorvane/platform/fil_principal.h"

#include <QCoreApplication>
#include <cstring>
#include <thread>

namespace {
int valeur = 0;
int lue = 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool course = argc > 1 && std::strcmp(argv[1], "course") == 0;
    std::thread travail([course] {
        valeur = 1;
        plateforme::fil_principal::poste([] {
            lue = valeur;
            QCoreApplication::quit();
        });
        if (course)
            valeur = 2;
    });
    const int statut = app.exec();
    travail.join();
    return statut == 0 && lue > 0 ? 0 : 1;
}

// The tests run with an application object. Run as "--deposant <n> <tag> [<k>]" the binary is
// another instance of the program that appends n records to the error deposit through the
// server's own function (after the k-th, it waits until another instance has moved it out of the
// deposit); as "--transfere" it is another instance whose error list moves the deposit into the
// memo once.
#include "quorvane/server/serveur.h"
#include "quorvane/ui/server/memo_erreurs.h"

#include "quorvane/tests/support/attente.h"

#include <QCoreApplication>
#include <QFile>
#include <cstring>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--deposant") == 0) {
        QCoreApplication app(argc, argv);
        serveur::serveur_rapport_type = 0;
        const int n = QByteArray(argv[2]).toInt();
        const int pause = argc >= 5 ? QByteArray(argv[4]).toInt() : 0;
        const QString depot = serveur::serveur_fi_fichier_erreurs_depot(preferences::sens_parametres::exporte);
        for (int k = 1; k <= n; ++k) {
            const QString message = QStringLiteral("%1 record %2").arg(QString::fromLocal8Bit(argv[3])).arg(k);
            serveur::serveur_erreur_contextualise_enregistre_si_necessaire(message);
            if (k == pause && !essais::attend([&] {
                    QFile f(depot);
                    return !f.open(QIODevice::ReadOnly) || !f.readAll().contains(message.toUtf8() + '\n');
                }, 100000))
                return 1;
        }
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--transfere") == 0) {
        QCoreApplication app(argc, argv);
        ui_serveur::memo_erreurs memo;
        // Each try gives up at once while the depositors hold the deposit's lock.
        return essais::attend([&] { return memo.lb_erreurs_maj_demande(); }, 100000) ? 0 : 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

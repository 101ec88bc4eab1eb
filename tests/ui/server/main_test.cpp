// The tests run with an application object. Run as "--deposant <n> <tag> [<folder>]" the binary is
// another instance of the program that appends n records to the error deposit through the server's
// own function (with a folder, it says there "<tag>.moitie" halfway and waits for "suite" before
// appending the rest); as "--transfere" it is another instance whose error list moves the deposit
// into the memo once.
#include "quorvane/server/serveur.h"
#include "quorvane/ui/server/memo_erreurs.h"

#include "quorvane/tests/support/attente.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstring>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--deposant") == 0) {
        QCoreApplication app(argc, argv);
        serveur::serveur_rapport_type = 0;
        const int n = QByteArray(argv[2]).toInt();
        const QString tag = QString::fromLocal8Bit(argv[3]);
        const QString rendez_vous = argc >= 5 ? QString::fromLocal8Bit(argv[4]) : QString();
        for (int k = 1; k <= n; ++k) {
            if (!rendez_vous.isEmpty() && k == n / 2 + 1) {
                QFile moitie(rendez_vous + u'/' + tag + QStringLiteral(".moitie"));
                if (!moitie.open(QIODevice::WriteOnly)
                    || !essais::attend([&] { return QFileInfo::exists(rendez_vous + QStringLiteral("/suite")); }))
                    return 1;
            }
            serveur::serveur_erreur_contextualise_enregistre_si_necessaire(QStringLiteral("%1 record %2").arg(tag).arg(k));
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

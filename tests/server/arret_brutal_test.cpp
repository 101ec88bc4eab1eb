// A server killed at any moment loses no request and never leaves a partial result.
#include "support.h"

#include "quorvane/server/parametre.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/tests/support/transcription_serveur.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <csignal>

using namespace serveur;

namespace {

class HardKill : public test_serveur::ServeurTest {};

QByteArray requete(int n, int lignes)
{
    QByteArray o = "\xC2\xA7Quorvane\r\n" + QByteArray::number(n) + "\r\nP0110";
    for (int i = 0; i < lignes; ++i)
        o += "\r\n" + QByteArray::number(100000000000LL + n * 100 + i);
    return o;
}

QByteArray attendu(int n, int lignes)
{
    classe_objet_transcripteur t;
    essais::prepare_transcripteur(*lit_parametre_transcription(QStringLiteral("P0110")), t);
    QStringList l;
    for (int i = 0; i < lignes; ++i) {
        t.transcrit(QString::number(100000000000LL + n * 100 + i));
        l << t.retour_chaine_resultat;
    }
    return l.join(QStringLiteral("\r\n")).toUtf8();
}

} // namespace

TEST_F(HardKill, KilledWhileWorkingThenRestarted)
{
    cree_arbre();
    constexpr int requetes = 300, lignes = 40;
    for (int n = 1; n <= requetes; ++n)
        ecrit(instructions() + QStringLiteral("/r%1.txt").arg(n), requete(n, lignes));

    const QString aide = QStringLiteral(QUORVANE_BUILD_DIR "/aide_serveur");
    auto lance = [&] {
        auto p = std::make_unique<QProcess>();
        p->setProgram(aide);
        p->start();
        return p;
    };
    // Kill the server at random moments while it works.
    for (int tour = 0; tour < 25 && !contenu(instructions()).isEmpty(); ++tour) {
        auto p = lance();
        ASSERT_TRUE(p->waitForStarted(5000));
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + QRandomGenerator::global()->bounded(60)));
        ::kill(pid_t(p->processId()), SIGKILL);
        p->waitForFinished(5000);
        // No partial result is ever visible.
        for (const QString& nom : contenu(resultats())) {
            if (!nom.startsWith("Result_"))
                continue;
            const int n = nom.mid(7, nom.size() - 11).toInt();
            ASSERT_EQ(lit(resultats() + u'/' + nom), attendu(n, lignes)) << nom.toStdString();
        }
    }
    // A last run finishes what the killed ones left.
    auto p = lance();
    ASSERT_TRUE(p->waitForStarted(5000));
    const bool fini = attend([&] {
        return contenu(instructions()).isEmpty()
            && contenu(resultats()).filter(QRegularExpression("^Result_")).size() == requetes;
    }, 30000);
    ::kill(pid_t(p->processId()), SIGKILL);
    p->waitForFinished(5000);
    ASSERT_TRUE(fini) << contenu(instructions()).size() << " left, "
                      << contenu(resultats()).join(' ').toStdString();
    for (int n = 1; n <= requetes; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(lit(resultats() + QStringLiteral("/Result_%1.txt").arg(n)), attendu(n, lignes));
    }
    EXPECT_EQ(contenu(erreurs()), QStringList());
}

// The examples the client-programming page builds, run for real: each example file dropped into
// a running headless permanent instance, each example command line run by a shell exactly as
// shown, and the results compared.
#include "quorvane/server/instructions.h"
#include "quorvane/server/parametre.h"
#include "quorvane/ui/server/programmation_client.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <functional>
#include "quorvane/tests/support/attente.h"
#include "quorvane/tests/support/session_tenue.h"

#include <gtest/gtest.h>

using namespace ui_serveur;

namespace {

constexpr int attente_ms = 60000;
const QString programme = QStringLiteral(QUORVANE_BUILD_DIR "/quorvane");

using essais::attend;

QByteArray lit(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

bool ecrit(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size();
}

class AllerRetour : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        for (const char* d : {"appdata", "partage", "documents"})
            ASSERT_TRUE(QDir(dossier.path()).mkpath(QString::fromLatin1(d)));
        // The computer-wide origin settings a first run needs (launch code 1, report type 0,
        // five records kept, no echo window).
        QByteArray octets(288, '\0');
        const qint64 valeurs[] = {1, 0, 5, 0, 0};
        for (int i = 0; i < 5; ++i)
            qToBigEndian<qint64>(valeurs[i], octets.data() + 8 * i);
        ASSERT_TRUE(ecrit(partage() + "/.Quorvane_6_server.bin", octets));
    }
    void TearDown() override
    {
        if (permanent.state() != QProcess::NotRunning) {
            lance_argv({"-q"});
            if (!permanent.waitForFinished(attente_ms)) {
                permanent.kill();
                permanent.waitForFinished(attente_ms);
            }
        }
    }

    QString partage() const { return dossier.path() + "/partage"; }
    QString arbre() const { return partage() + "/Quorvane_Server"; }
    QString instructions() const { return arbre() + "/Instructions"; }
    QString resultats() const { return arbre() + "/Results"; }

    QProcessEnvironment environnement() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QUORVANE_APPDATA_DIR", dossier.path() + "/appdata");
        e.insert("QUORVANE_SHARED_DIR", partage());
        e.insert("QUORVANE_DOCUMENTS_DIR", dossier.path() + "/documents");
        e.insert("TMPDIR", dossier.path());
        e.remove("DISPLAY");
        e.remove("WAYLAND_DISPLAY");
        return e;
    }

    void demarre_permanent()
    {
        permanent.setProgram(programme);
        permanent.setArguments({"-o"});
        permanent.setProcessEnvironment(environnement());
        permanent.setWorkingDirectory(dossier.path());
        permanent.setStandardOutputFile(QProcess::nullDevice());
        permanent.setStandardErrorFile(dossier.path() + "/permanent.err");
        permanent.start();
        ASSERT_TRUE(permanent.waitForStarted(attente_ms));
        ASSERT_TRUE(attend([&] { return QFileInfo(instructions()).isDir() && essais::session_tenue(partage()); }));
    }

    struct issue {
        int code = -1;
        QByteArray sortie, erreurs;
    };
    issue termine(QProcess& p) const
    {
        issue r;
        p.closeWriteChannel();
        if (!p.waitForFinished(attente_ms)) {
            p.kill();
            p.waitForFinished(attente_ms);
            return r;
        }
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.sortie = p.readAllStandardOutput();
        r.erreurs = p.readAllStandardError();
        return r;
    }
    issue lance_argv(const QStringList& mots) const
    {
        QProcess p;
        p.setProcessEnvironment(environnement());
        p.setWorkingDirectory(dossier.path());
        p.start(programme, mots);
        return termine(p);
    }
    // The example line as a programmer would paste it after the executable's path in a shell.
    issue lance_shell(const QString& ligne) const
    {
        QProcess p;
        p.setProcessEnvironment(environnement());
        p.setWorkingDirectory(dossier.path());
        p.start("/bin/sh", {"-c", protege_shell(programme) + u' ' + ligne});
        return termine(p);
    }

    // Drops an example file into the watched folder as a client should (hidden name, then
    // rename) and waits for its result.
    QByteArray resultat_du_dossier(const QByteArray& octets, int64_t numero)
    {
        const QString resultat = resultats() + QStringLiteral("/Result_%1.txt").arg(numero);
        QFile::remove(resultat);
        const QString cache = instructions() + QStringLiteral("/_exemple_%1").arg(numero);
        EXPECT_TRUE(ecrit(cache, octets));
        EXPECT_TRUE(QFile::rename(cache, instructions() + QStringLiteral("/exemple_%1.quorvane").arg(numero)));
        EXPECT_TRUE(attend([&] { return QFileInfo(resultat).isFile(); })) << lit(dossier.path() + "/permanent.err").toStdString();
        return lit(resultat);
    }

    QTemporaryDir dossier;
    QProcess permanent;
};

} // namespace

TEST_F(AllerRetour, ExamplesGiveTheSameResultsThroughTheFolderAndTheCommandLine)
{
    demarre_permanent();
    serveur::options_transcription options;
    options.cb_reserves = true;
    const QString tab = QStringLiteral("\t");
    struct cas {
        const char* encodage;
        const char* fin;
        int64_t codage;
        QString donnees;
        int valide; // a datum that transcribes without error, -1 for none
    };
    const cas table[] = {
        {"U8", "10", 1, "590123412345\n\n400638133393\n12", 0},
        {"MR", "13", 10, "a b\"c'd$HOME\\e;|&*?~!#`x`", 0},
        {"WL1", "1310", 10, "Caf\u00E9 au lait\n\n  two  spaces  ", 2},
        {"U8B", "2028", 8, "x" + tab + "y\n\u00A7\u00A71\n(1)", 2},
        {"U16B", "1310", 3, "CODE 39\nabc", 0},
        {"U61", "2029", 10, "\u00E9t\u00E9 \"quoted\"", -1},
        {"U61B", "13", 11, "123456\n12345", 0},
    };
    int64_t numero = 100;
    for (const auto& c : table) {
        SCOPED_TRACE(c.encodage);
        const QString parametre = serveur::serveur_parametre_transcription(c.codage, options);
        const QString texte = verifie_saisies(ligne_exemple::fichier, c.donnees, c.codage, true).issue
                == verification_saisies::verdict::section_seule
            ? QString() : c.donnees;
        ASSERT_FALSE(texte.isEmpty());
        const QStringList donnees = donnees_du_texte(texte);

        // The example file through the watched folder.
        ++numero;
        const fichier_exemple f = fichier_instructions_exemple(c.encodage, c.fin, QString::number(numero), parametre, texte);
        ASSERT_TRUE(f.encodable);
        const QByteArray par_dossier = resultat_du_dossier(f.octets, numero);
        const auto codage = plateforme::codage_depuis_code(QString::fromLatin1(c.encodage));
        ASSERT_TRUE(codage);
        // One line per datum, in the file's encoding, mark and end of line.
        const QString separateur = fin_de_ligne(c.fin);
        const QByteArray marque = codage->bom ? plateforme::marque_ordre(codage->enc) : QByteArray();
        ASSERT_TRUE(par_dossier.startsWith(marque));
        const QString lu = plateforme::decode(par_dossier.mid(marque.size()), codage->enc);
        const QStringList lignes = lu.split(separateur);
        ASSERT_EQ(lignes.size(), donnees.size()) << lu.toStdString();
        for (qsizetype i = 0; i < donnees.size(); ++i)
            EXPECT_EQ(lignes[i].isEmpty(), donnees[i].isEmpty()) << i;
        if (c.valide >= 0) {
            EXPECT_FALSE(lignes[c.valide].startsWith(QLatin1String("Error"))) << lignes[c.valide].toStdString();
        }

        // The -f line, run by a shell exactly as shown: the same bytes.
        const QString ligne_f = ligne_commande_exemple(ligne_exemple::fichier, QString::number(numero + 1000),
                                                       c.encodage, c.fin, parametre, texte);
        const QString resultat_f = resultats() + QStringLiteral("/Result_%1.txt").arg(numero + 1000);
        const issue rf = lance_shell(ligne_f);
        EXPECT_EQ(rf.code, 0) << ligne_f.toStdString() << rf.erreurs.toStdString();
        EXPECT_EQ(lit(resultat_f).toHex(' '), par_dossier.toHex(' ')) << ligne_f.toStdString();

        // The -s line: the same bytes on standard output, by the shell and from the words.
        const QString ligne_s =
            ligne_commande_exemple(ligne_exemple::sortie_standard, "1", c.encodage, c.fin, parametre, texte);
        const issue rs = lance_shell(ligne_s);
        EXPECT_EQ(rs.code, 0) << ligne_s.toStdString();
        EXPECT_EQ(rs.sortie.toHex(' '), par_dossier.toHex(' ')) << ligne_s.toStdString();
        const issue rs2 =
            lance_argv(mots_ligne_commande(ligne_exemple::sortie_standard, "1", c.encodage, c.fin, parametre, texte));
        EXPECT_EQ(rs2.sortie.toHex(' '), par_dossier.toHex(' '));

        // The -p line of the same file saved under an awkward path.
        const QString rep = dossier.path() + "/it's a \"dir\" $HOME;x";
        ASSERT_TRUE(QDir().mkpath(rep));
        // (a backslash before a space and a trailing space belong to the name)
        const QString chemin = rep + "/exemple (1)\\ x.quorvane ";
        ASSERT_TRUE(ecrit(chemin, f.octets));
        const QString resultat = resultats() + QStringLiteral("/Result_%1.txt").arg(numero);
        ASSERT_TRUE(QFile::remove(resultat));
        const QString ligne_p = ligne_chemin_exemple(chemin);
        const issue rp = lance_shell(ligne_p);
        EXPECT_EQ(rp.code, 0) << ligne_p.toStdString() << rp.erreurs.toStdString();
        EXPECT_EQ(lit(resultat).toHex(' '), par_dossier.toHex(' ')) << ligne_p.toStdString();
        EXPECT_TRUE(QFileInfo(chemin).isFile());
    }
    EXPECT_EQ(permanent.state(), QProcess::Running);
}

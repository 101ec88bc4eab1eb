// What waits in a private folder of the removal claim is given back under its name, byte for
// byte; an entry merely named like one is left as it stands.
#include "quorvane/platform/retrait.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = plateforme::fichiers;

namespace {

enum class sorte { dossier_prive, fichier, dossier_ouvert, dossier_etranger, lien };

struct cas {
    const char* nom;
    sorte entree;
    QByteArray demande;     // the name of the file in it
    bool nom_pris;          // another file has that name meanwhile
    int attendu;            // restaure_retrait's answer
};

const QByteArray nom_coupe = QByteArray("x") + QByteArray("\xC3\xA9").repeated(127);

const cas table[] = {
    {.nom = "NameNotInUtf8", .entree = sorte::dossier_prive, .demande = "r\xFF\xFE.txt", .nom_pris = false, .attendu = 0},
    {.nom = "LongNameOfTwoByteCharacters", .entree = sorte::dossier_prive, .demande = nom_coupe, .nom_pris = false, .attendu = 0},
    {.nom = "NameTakenMeanwhile", .entree = sorte::dossier_prive, .demande = "r.txt", .nom_pris = true, .attendu = EEXIST},
    {.nom = "AFileNamedLikeOne", .entree = sorte::fichier, .demande = {}, .nom_pris = false, .attendu = ENOTDIR},
    {.nom = "AFolderOthersMayWrite", .entree = sorte::dossier_ouvert, .demande = "r.txt", .nom_pris = false, .attendu = EPERM},
    {.nom = "AnotherAccountsFolder", .entree = sorte::dossier_etranger, .demande = "r.txt", .nom_pris = false, .attendu = EPERM},
    {.nom = "ALinkToAPrivateFolder", .entree = sorte::lien, .demande = "r.txt", .nom_pris = false, .attendu = ENOTDIR},
};

void ecrit(const QByteArray& chemin, const QByteArray& octets)
{
    const int fd = ::open(chemin.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << chemin.toStdString();
    ASSERT_EQ(::write(fd, octets.constData(), size_t(octets.size())), octets.size());
    ::close(fd);
}

QByteArray lit(const QByteArray& chemin)
{
    const int fd = ::open(chemin.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<absent>";
    QByteArray o(4096, '\0');
    const ssize_t n = ::read(fd, o.data(), size_t(o.size()));
    ::close(fd);
    return o.left(n < 0 ? 0 : n);
}

bool existe(const QByteArray& chemin)
{
    struct stat st;
    return ::lstat(chemin.constData(), &st) == 0;
}

} // namespace

TEST(RemovalClaim, APrivateFolderGivesBackOnlyWhatIsTheServersOwn)
{
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir t;
        ASSERT_TRUE(t.isValid());
        const QByteArray dossier = QFile::encodeName(t.path());
        const QByteArray prive = dossier + "/.qvretrait-abc";
        switch (c.entree) {
        case sorte::dossier_prive:
        case sorte::dossier_ouvert:
            ASSERT_EQ(::mkdir(prive.constData(), 0700), 0);
            ASSERT_EQ(::chmod(prive.constData(), c.entree == sorte::dossier_prive ? 0700 : 0777), 0);
            ecrit(prive + '/' + c.demande, "request");
            break;
        case sorte::dossier_etranger:
            ASSERT_EQ(::mkdir(prive.constData(), 0700), 0);
            ecrit(prive + '/' + c.demande, "request");
            // Only an account that may give its files away makes one.
            if (::chown(prive.constData(), 65534, 65534) != 0)
                continue;
            break;
        case sorte::fichier:
            ecrit(prive, "a client's file");
            break;
        case sorte::lien:
            ASSERT_EQ(::mkdir((dossier + "/ailleurs").constData(), 0700), 0);
            ecrit(dossier + "/ailleurs/" + c.demande, "request");
            ASSERT_EQ(::symlink("ailleurs", prive.constData()), 0);
            break;
        }
        if (c.nom_pris)
            ecrit(dossier + '/' + c.demande, "another");

        EXPECT_EQ(fs::restaure_retrait(prive), c.attendu);
        if (c.attendu == 0) {
            EXPECT_EQ(lit(dossier + '/' + c.demande), "request");
            EXPECT_FALSE(existe(prive)) << "the private folder, empty, goes";
        } else {
            EXPECT_TRUE(existe(prive));
            if (!c.demande.isEmpty() && c.entree != sorte::lien) {
                EXPECT_EQ(lit(prive + '/' + c.demande), "request");
            }
            if (!c.demande.isEmpty()) {
                EXPECT_EQ(lit(dossier + '/' + c.demande), c.nom_pris ? QByteArray("another") : QByteArray("<absent>"));
            }
        }
    }
}

TEST(RemovalClaim, NoFileHeldIsToldApartFromAChangedOne)
{
    QTemporaryDir t;
    ASSERT_TRUE(t.isValid());
    const QString chemin = t.filePath(QStringLiteral("r.txt"));
    ecrit(QFile::encodeName(chemin), "request");
    fs::retrait r;
    EXPECT_EQ(r.prend(chemin, fs::fichier_tenu()), fs::retrait::prise::non_tenu);
    const fs::fichier_tenu tenu = fs::tient(chemin);
    ecrit(QFile::encodeName(chemin), "request, longer");
    EXPECT_EQ(r.prend(chemin, tenu), fs::retrait::prise::changee);
    EXPECT_EQ(lit(QFile::encodeName(chemin)), "request, longer");
}

namespace {

// What happens to a file set aside before the process's stop is simulated (its name taken
// meanwhile, so that it stays in the private folder).
enum class apres_prise { rien, ecrit_dedans, remplace, toujours_au_travail };

struct cas_mis_de_cote {
    const char* nom;
    apres_prise apres;
    bool reconnu;   // fichier_mis_de_cote names it
};

const cas_mis_de_cote table_mis_de_cote[] = {
    {.nom = "TheFileTakenUnchanged", .apres = apres_prise::rien, .reconnu = true},
    {.nom = "WrittenToInThePrivateFolder", .apres = apres_prise::ecrit_dedans, .reconnu = false},
    {.nom = "ReplacedByAnotherFile", .apres = apres_prise::remplace, .reconnu = false},
    {.nom = "AClaimStillAtWork", .apres = apres_prise::toujours_au_travail, .reconnu = false},
};

} // namespace

// A file left in a private folder is told to be the very file taken only when it is the one the
// folder's name records, unchanged; a claim at work and a folder that records nothing are not.
TEST(RemovalClaim, ASetAsideFileIsTheOneTakenOnlyWhenItsFolderRecordsIt)
{
    for (const cas_mis_de_cote& c : table_mis_de_cote) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir t;
        ASSERT_TRUE(t.isValid());
        const QByteArray dossier = QFile::encodeName(t.path());
        const QString chemin = t.filePath(QStringLiteral("r.txt"));
        ecrit(QFile::encodeName(chemin), "request");
        const fs::fichier_tenu tenu = fs::tient(chemin);
        QByteArray prive;
        {
            fs::retrait r;
            ASSERT_EQ(r.prend(chemin, tenu), fs::retrait::prise::prise);
            prive = QFile::encodeName(QFileInfo(r.prive()).path());
            ecrit(QFile::encodeName(chemin), "another request");
            if (c.apres == apres_prise::toujours_au_travail) {
                EXPECT_EQ(fs::fichier_mis_de_cote(prive), QByteArray());
                continue;
            }
        }
        ASSERT_TRUE(existe(prive + "/r.txt"));
        if (c.apres == apres_prise::ecrit_dedans) {
            ecrit(prive + "/r.txt", "request, written anew");
        } else if (c.apres == apres_prise::remplace) {
            // The file taken stays elsewhere: the other one cannot have its inode.
            ASSERT_EQ(::rename((prive + "/r.txt").constData(), (dossier + "/garde").constData()), 0);
            ecrit(dossier + "/autre", "request");
            ASSERT_EQ(::rename((dossier + "/autre").constData(), (prive + "/r.txt").constData()), 0);
        }
        EXPECT_EQ(fs::fichier_mis_de_cote(prive), c.reconnu ? QByteArray("r.txt") : QByteArray());
        EXPECT_EQ(lit(prive + "/r.txt"), c.apres == apres_prise::ecrit_dedans ? QByteArray("request, written anew") : QByteArray("request"));
    }

    // A private folder that records no file (an earlier build's).
    QTemporaryDir t;
    ASSERT_TRUE(t.isValid());
    const QByteArray prive = QFile::encodeName(t.path()) + "/.qvretrait-abc";
    ASSERT_EQ(::mkdir(prive.constData(), 0700), 0);
    ecrit(prive + "/r.txt", "request");
    EXPECT_EQ(fs::fichier_mis_de_cote(prive), QByteArray());
}

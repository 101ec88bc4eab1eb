// A request replaced under its name by a client while the running scan serves it: renamed over
// or written in place, while it is read or once it is read and before it leaves the folder. The
// file that takes the name is answered in its turn; nothing a client wrote is removed unanswered.
#include "support.h"

#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/server/parametre.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/tests/support/transcription_serveur.h"

#include <atomic>
#include <cstdio>

using namespace serveur;

namespace {

// What the scan finds first under the name.
enum class premier { petite, grande, mal_formee, interne };
// When the client replaces it: once the server has taken the length it reads up to (a streamed
// request), or once the file is read, just before it leaves the folder.
enum class moment { pendant_lecture, avant_retrait };
// How: a new file renamed over the name, or the same file truncated and written anew.
enum class maniere { renommee, reecrite };

struct cas {
    const char* nom;
    premier avant;
    moment quand;
    maniere comment;
    // The first request's own result is published too: what was read was a whole file. A file
    // written anew in place may have been read half written: only what it holds in the end is
    // answered.
    bool premier_repondu;
};

constexpr cas table[] = {
    {.nom = "LargeRenamedOverWhileRead", .avant = premier::grande, .quand = moment::pendant_lecture,
     .comment = maniere::renommee, .premier_repondu = true},
    {.nom = "LargeWrittenInPlaceWhileRead", .avant = premier::grande, .quand = moment::pendant_lecture,
     .comment = maniere::reecrite, .premier_repondu = false},
    {.nom = "LargeRenamedOverBeforeRemoval", .avant = premier::grande, .quand = moment::avant_retrait,
     .comment = maniere::renommee, .premier_repondu = true},
    {.nom = "LargeWrittenInPlaceBeforeRemoval", .avant = premier::grande, .quand = moment::avant_retrait,
     .comment = maniere::reecrite, .premier_repondu = false},
    {.nom = "SmallRenamedOverBeforeRemoval", .avant = premier::petite, .quand = moment::avant_retrait,
     .comment = maniere::renommee, .premier_repondu = true},
    {.nom = "SmallWrittenInPlaceBeforeRemoval", .avant = premier::petite, .quand = moment::avant_retrait,
     .comment = maniere::reecrite, .premier_repondu = false},
    {.nom = "MalformedRenamedOverBeforeItsTransfer", .avant = premier::mal_formee, .quand = moment::avant_retrait,
     .comment = maniere::renommee, .premier_repondu = false},
    {.nom = "MalformedWrittenInPlaceBeforeItsTransfer", .avant = premier::mal_formee, .quand = moment::avant_retrait,
     .comment = maniere::reecrite, .premier_repondu = false},
    {.nom = "InternalInstructionRenamedOverBeforeRemoval", .avant = premier::interne, .quand = moment::avant_retrait,
     .comment = maniere::renommee, .premier_repondu = false},
};

constexpr int numero_premier = 7, numero_second = 123;
// Past the part read with the header and past the size served beside the scan.
constexpr int lignes_grande = 100000;

QByteArray transcription(const QByteArray& donnee)
{
    classe_objet_transcripteur t;
    essais::prepare_transcripteur(*lit_parametre_transcription(QStringLiteral("P0110")), t);
    t.transcrit(QString::fromUtf8(donnee));
    return t.retour_chaine_resultat.toUtf8();
}

QByteArray demande_grande(int numero)
{
    QByteArray donnees;
    donnees.reserve(13 * lignes_grande);
    for (int i = 0; i < lignes_grande; ++i)
        donnees += (i ? "\n" : "") + QByteArray("590123412345");
    return test_serveur::fichier_utf8(QByteArray::number(numero), "P0110", donnees);
}

QByteArray contenu_premier(premier p)
{
    switch (p) {
    case premier::petite:
        return test_serveur::fichier_utf8(QByteArray::number(numero_premier), "P0110", "590123412345");
    case premier::grande:
        return demande_grande(numero_premier);
    case premier::mal_formee:
        return "not a request";
    case premier::interne:
        return "QuorvaneMont";
    }
    return {};
}

// The request that takes the name: another process number, another length.
QByteArray contenu_second() { return test_serveur::fichier_utf8(QByteArray::number(numero_second), "P0110", "4006381333931\n123"); }

void PrintTo(const cas& c, std::ostream* os) { *os << c.nom; }

class RequestAside : public test_serveur::ServeurTest {
protected:
    void SetUp() override
    {
        ServeurTest::SetUp();
        cree_arbre();
    }
    void TearDown() override
    {
        serveur::serveur_arrete_scan(30000);
        installe_avant_retrait({});
        plateforme::fichiers::installe_longueur_prise_en_flux({});
        ServeurTest::TearDown();
    }
    QString resultat(int n) const { return resultats() + "/Result_" + QString::number(n) + ".txt"; }
};

class Remplacement : public RequestAside, public ::testing::WithParamInterface<cas> {
protected:

    // The client's replacement of the file at chemin.
    void remplace(const QString& chemin, maniere comment)
    {
        if (comment == maniere::renommee) {
            const QString temporaire = instructions() + "/_nouvelle";
            ecrit(temporaire, contenu_second());
            std::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(chemin).constData());
        } else {
            ecrit(chemin, contenu_second());
        }
        remplacements.fetch_add(1);
    }

    std::atomic<int> remplacements{0};
};

} // namespace

TEST_P(Remplacement, TheFileThatTakesTheNameIsAnswered)
{
    const cas& c = GetParam();
    const QString nom = QStringLiteral("same.txt");
    const QString chemin = instructions() + u'/' + nom;
    // Replaced once, at the chosen point, on whichever thread serves the file.
    std::atomic<bool> fait{false};
    const auto crochet = [&](const QString& vu) {
        if (QFileInfo(vu).fileName() == nom && !fait.exchange(true))
            remplace(chemin, c.comment);
    };
    if (c.quand == moment::pendant_lecture)
        plateforme::fichiers::installe_longueur_prise_en_flux(crochet);
    else
        installe_avant_retrait(crochet);

    const QString temporaire = instructions() + "/_premiere";
    ecrit(temporaire, contenu_premier(c.avant));
    if (c.avant == premier::interne)
        QFile::setPermissions(temporaire, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    serveur_run_en_thread();
    ASSERT_EQ(std::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(chemin).constData()), 0);

    ASSERT_TRUE(attend([&] {
        return remplacements.load() == 1 && existe(resultat(numero_second)) && contenu(instructions()).isEmpty()
            && (!c.premier_repondu || existe(resultat(numero_premier)));
    }, 60000)) << "replaced " << remplacements.load() << " times, left: " << contenu(instructions()).join(' ').toStdString()
               << ", results: " << contenu(resultats()).join(' ').toStdString();
    EXPECT_EQ(lit(resultat(numero_second)), transcription("4006381333931") + '\n' + transcription("123"));
    if (c.premier_repondu) {
        const QByteArray r = lit(resultat(numero_premier));
        const QByteArray ligne = transcription("590123412345");
        EXPECT_TRUE(r.startsWith(ligne));
        EXPECT_EQ(r.count('\n'), c.avant == premier::grande ? lignes_grande - 1 : 0);
    } else {
        EXPECT_FALSE(existe(resultat(numero_premier)));
    }
    EXPECT_EQ(contenu(erreurs()), QStringList());
    EXPECT_FALSE(existe(reglages() + "/Quorvane_Server_New_Errors.txt"));
    EXPECT_FALSE(serveur_en_erreur_bloquante);
}

INSTANTIATE_TEST_SUITE_P(Rows, Remplacement, ::testing::ValuesIn(table),
                         [](const ::testing::TestParamInfo<cas>& i) { return std::string(i.param.nom); });

// A request taken aside to be removed whose name another request took meanwhile stays under its
// private name; once that other request is served and the name is free again, the scan gives it
// its name back and serves it too.
TEST_F(RequestAside, ARequestLeftAsideGetsItsNameBackAndIsServed)
{
    namespace fs = plateforme::fichiers;
    const QString chemin = instructions() + "/same.txt";
    ecrit(chemin, contenu_second());
    const fs::fichier_tenu tenu = fs::tient(chemin);
    ASSERT_TRUE(tenu.tenu());
    QString prive;
    {
        fs::retrait r;
        ASSERT_EQ(r.prend(chemin, tenu), fs::retrait::prise::prise);
        prive = r.prive();
        // The name taken again before the file goes: it is not given back over it.
        ecrit(chemin, contenu_premier(premier::petite));
    }
    ASSERT_TRUE(existe(prive));
    EXPECT_EQ(QFileInfo(prive).fileName(), QStringLiteral("same.txt"));
    EXPECT_TRUE(fs::est_nom_retrait(QFile::encodeName(QFileInfo(prive).dir().dirName())));
    vieillit_instructions();

    serveur_run_en_thread();
    ASSERT_TRUE(attend([&] {
        return existe(resultat(numero_premier)) && existe(resultat(numero_second)) && contenu(instructions()).isEmpty();
    })) << contenu(instructions()).join(' ').toStdString();
    EXPECT_EQ(lit(resultat(numero_premier)), transcription("590123412345"));
    EXPECT_EQ(lit(resultat(numero_second)), transcription("4006381333931") + '\n' + transcription("123"));
    EXPECT_EQ(contenu(erreurs()), QStringList());
}

// A request that a client was still writing in place when the server read it: it grows before
// it leaves the folder. What was read may be half of it, so nothing is published from it; the
// request is read again and answered once, from what it holds in the end.
TEST_F(RequestAside, ARequestWrittenLongerInPlaceBeforeItsRemovalIsAnsweredOnceFromItsFinalContent)
{
    const QString nom = QStringLiteral("grows.txt");
    const QString chemin = instructions() + u'/' + nom;
    const QByteArray fin = test_serveur::fichier_utf8("5", "P0110", "590123412345\n4006381333931");
    std::atomic<bool> fait{false};
    installe_avant_retrait([&](const QString& vu) {
        if (QFileInfo(vu).fileName() == nom && !fait.exchange(true))
            ecrit(chemin, fin);
    });
    const QString temporaire = instructions() + "/_grows";
    ecrit(temporaire, test_serveur::fichier_utf8("5", "P0110", "590123412345"));
    serveur_run_en_thread();
    ASSERT_EQ(std::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(chemin).constData()), 0);

    const QByteArray attendu = transcription("590123412345") + '\n' + transcription("4006381333931");
    ASSERT_TRUE(attend([&] { return existe(resultat(5)); }, 60000));
    EXPECT_EQ(lit(resultat(5)).toStdString(), attendu.toStdString()) << "the first result published";
    ASSERT_TRUE(attend([&] { return fait.load() && contenu(instructions()).isEmpty(); }, 60000))
        << contenu(instructions()).join(' ').toStdString();
    EXPECT_EQ(lit(resultat(5)), attendu);
    EXPECT_EQ(contenu(resultats()).join(u'|').toStdString(), "Result_5.txt");
    EXPECT_EQ(contenu(erreurs()), QStringList());
    EXPECT_FALSE(serveur_en_erreur_bloquante);
}

namespace {

// A request set aside to be removed, whose removal never came: the process was stopped between
// the two. Its name is long: the part of it kept in a private name may end inside a character.
struct nom_long {
    const char* nom;
    QString fichier;
};

const nom_long noms_longs[] = {
    {.nom = "CutInsideATwoByteCharacter", .fichier = u'x' + QString(127, QChar(0xE9))},
    {.nom = "CutInsideAFourByteCharacter", .fichier = QStringLiteral("xyz") + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(63)},
};

void PrintTo(const nom_long& n, std::ostream* os) { *os << n.nom; }

class AsideAtAStop : public RequestAside, public ::testing::WithParamInterface<nom_long> {};

} // namespace

TEST_P(AsideAtAStop, TheRequestGetsItsNameBackAndIsServed)
{
    namespace fs = plateforme::fichiers;
    const QString chemin = instructions() + u'/' + GetParam().fichier;
    ASSERT_EQ(QFile::encodeName(GetParam().fichier).size(), 255);
    ecrit(chemin, contenu_second());
    const fs::fichier_tenu tenu = fs::tient(chemin);
    ASSERT_TRUE(tenu.tenu());
    {
        fs::retrait r;
        ASSERT_EQ(r.prend(chemin, tenu), fs::retrait::prise::prise);
        // Its name taken meanwhile, it is not given back: it stays aside, then the name is
        // free again, as after a stop between the set-aside and the removal.
        ecrit(chemin, "taken");
    }
    ASSERT_TRUE(QFile::remove(chemin));
    vieillit_instructions();

    serveur_run_en_thread();
    ASSERT_TRUE(attend([&] { return existe(resultat(numero_second)) && contenu(instructions()).isEmpty(); }, 60000))
        << contenu(instructions()).join(' ').toStdString();
    EXPECT_EQ(lit(resultat(numero_second)), transcription("4006381333931") + '\n' + transcription("123"));
    EXPECT_EQ(contenu(erreurs()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Rows, AsideAtAStop, ::testing::ValuesIn(noms_longs),
                         [](const ::testing::TestParamInfo<nom_long>& i) { return std::string(i.param.nom); });

// Clients' files whose names look like the names the server sets requests aside under: names
// beginning with "." are a client's own, left where they are and never served.
TEST_F(RequestAside, ClientFilesNamedLikeRequestsSetAsideAreLeftUntouched)
{
    struct imitation {
        QString nom;
        int numero;
    };
    const imitation imitations[] = {
        {.nom = QStringLiteral(".b.txt.qvretrait-abc"), .numero = 6001},
        {.nom = QStringLiteral(".Result_6003.txt.qvretrait-c"), .numero = 6003},
        {.nom = QStringLiteral("...qvretrait-a"), .numero = 6005},
    };
    QStringList noms;
    for (const imitation& i : imitations) {
        ecrit(instructions() + u'/' + i.nom, test_serveur::fichier_utf8(QByteArray::number(i.numero), "P0110", "123"));
        noms << i.nom;
    }
    noms.sort();
    ecrit(instructions() + "/a.txt", test_serveur::fichier_utf8("11", "P0110", "123"));
    vieillit_instructions();
    serveur_run_en_thread();
    ASSERT_TRUE(attend([&] { return existe(resultat(11)); }, 60000));
    // A request renamed into place after a whole pass: the passes that follow it have run.
    const QString temporaire = instructions() + "/_z";
    ecrit(temporaire, test_serveur::fichier_utf8("12", "P0110", "123"));
    ASSERT_EQ(std::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(instructions() + "/z.txt").constData()), 0);
    ASSERT_TRUE(attend([&] { return existe(resultat(12)) && !existe(instructions() + "/z.txt"); }, 60000));

    EXPECT_EQ(contenu(instructions()).join(u'|').toStdString(), noms.join(u'|').toStdString());
    for (const imitation& i : imitations) {
        SCOPED_TRACE(i.nom.toStdString());
        EXPECT_EQ(lit(instructions() + u'/' + i.nom), test_serveur::fichier_utf8(QByteArray::number(i.numero), "P0110", "123"));
    }
    EXPECT_EQ(contenu(resultats()).join(u'|').toStdString(), "Result_11.txt|Result_12.txt");
    EXPECT_EQ(contenu(erreurs()), QStringList());
}

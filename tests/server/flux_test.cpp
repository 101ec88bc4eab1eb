// Large instructions files: their data streamed through the batch engine give the same result
// file as the whole-file path, and a file changed while it is read gives none.
#include "support.h"

#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/server/instructions.h"

#include <random>

using namespace serveur;

namespace {

class Flux : public test_serveur::ServeurTest {
protected:
    void SetUp() override
    {
        ServeurTest::SetUp();
        cree_arbre();
    }
};

// A request of about 3 MB: past the part read with its header, so its data are streamed.
QByteArray grande_requete(plateforme::encodage e, const QByteArray& entete, const QString& sep, int numero)
{
    std::mt19937 alea(5);
    QString corps = sep + QString::number(numero) + sep + "P0100";
    for (int i = 0; i < 150000; ++i) {
        corps += sep;
        for (int k = 0; k < 12; ++k)
            corps += QChar(u'0' + std::uniform_int_distribution<int>(0, 9)(alea));
        if (i % 1000 == 0)
            corps += "é";   // an error line now and then
    }
    return entete + plateforme::encode(corps, e);
}

} // namespace

TEST_F(Flux, StreamedRequestGivesTheWholeFileResult)
{
    using plateforme::encodage;
    struct cas {
        QByteArray entete;
        encodage e;
        const char* sep;
    };
    const cas table[] = {
        {QByteArray::fromHex("EFBBBFC2A7") + "Quorvane", encodage::utf8, "\r\n"},
        {QByteArray::fromHex("FFFE") + plateforme::encode(QStringLiteral("§Quorvane"), encodage::utf16le),
         encodage::utf16le, "\u2028"},
        {QByteArray::fromHex("A4") + "Quorvane", encodage::macroman, "\r"},
    };
    int n = 300;
    for (const auto& c : table) {
        const QByteArray octets = grande_requete(c.e, c.entete, QString::fromUtf8(c.sep), n);
        ASSERT_GT(octets.size(), 1 << 20);   // past the part read with the header
        const analyse_instructions a = analyse_fichier_instructions(octets);
        ASSERT_EQ(a.issue, issue_lecture::lu);
        const QByteArray attendu = compose_resultat(
            transcrit_donnees(a.parametre, a.donnees, a.encodage == encodage::macroman), a.separateur, a.encodage,
            a.code_bom);
        const QString f = instructions() + "/grand" + QString::number(n);
        ecrit(f, octets);
        EXPECT_EQ(serveur_traite_fi_tous(f, origine_scan), QString());
        const QString r = resultats() + "/Result_" + QString::number(n) + ".txt";
        EXPECT_TRUE(lit(r) == attendu) << n;
        ++n;
    }
}

TEST_F(Flux, FileThatGrowsWhileStreamedGivesNoResult)
{
    using plateforme::encodage;
    const QByteArray octets
        = grande_requete(encodage::utf8, QByteArray::fromHex("C2A7") + "Quorvane", QStringLiteral("\n"), 9);
    const QString f = instructions() + "/grandit";
    ecrit(f, octets);
    // The writer appends once the server has taken the length it streams up to, before it reads
    // the rest of the file.
    int ajouts = 0;
    plateforme::fichiers::installe_longueur_prise_en_flux([&](const QString& chemin) {
        if (chemin != f)
            return;
        QFile ajout(f);
        if (ajout.open(QIODevice::Append) && ajout.write("\n1234") == 5)
            ++ajouts;
    });
    struct retire_crochet {
        ~retire_crochet() { plateforme::fichiers::installe_longueur_prise_en_flux({}); }
    } retire;
    const QString texte = serveur_traite_fi_tous(f, origine_scan);
    EXPECT_EQ(ajouts, 1);
    EXPECT_EQ(texte, QString());
    // No result, nothing hidden left behind, and the request stays for a later scan.
    EXPECT_EQ(contenu(resultats()), QStringList());
    EXPECT_TRUE(existe(f));
}

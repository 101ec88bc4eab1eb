// Large instructions files: their data streamed through the batch engine give one result line
// per datum, and a file changed while it is read gives none.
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

// Data whose results EAN-13 (P0100) gives, from the EAN/UPC golden outputs: «123456789012»,
// «12345678901212» with its add-on (Å and Ç beyond ASCII), and «123», too short for error 1,
// whose one-line text is the documented "Error: invalid number of chars".
struct donnee_connue {
    const char* donnee;
    const char16_t* resultat;
};
constexpr donnee_connue connues[] = {
    {"123456789012", u"L*23E5GH=ijabci*"},
    {"12345678901212", u"L*23E5GH=ijabci*WX\u00C5Y\u00C7"},
    {"", u""},
    {"123", u"Error: invalid number of chars"},
};

// A request of about 3 MB (past the part read with its header, so its data are streamed), its
// data drawn from the known ones; `resultat`, when given, receives the result lines' text.
QByteArray grande_requete(plateforme::encodage e, const QByteArray& entete, const QString& sep, int numero,
                          QString* resultat = nullptr)
{
    std::mt19937 alea(5);
    QString corps = sep + QString::number(numero) + sep + "P0100";
    QStringList resultats;
    for (int i = 0; i < 200000; ++i) {
        const donnee_connue& d = connues[std::uniform_int_distribution<std::size_t>(0, std::size(connues) - 1)(alea)];
        corps += sep + QLatin1String(d.donnee);
        resultats << QString::fromUtf16(d.resultat);
    }
    if (resultat)
        *resultat = resultats.join(sep);
    return entete + plateforme::encode(corps, e);
}

} // namespace

TEST_F(Flux, StreamedRequestGivesOneResultLinePerDatum)
{
    using plateforme::encodage;
    struct cas {
        QByteArray entete;
        encodage e;
        const char* sep;
        QByteArray marque;
    };
    const cas table[] = {
        {QByteArray::fromHex("EFBBBFC2A7") + "Quorvane", encodage::utf8, "\r\n", QByteArray::fromHex("EFBBBF")},
        {QByteArray::fromHex("FFFE") + plateforme::encode(QStringLiteral("§Quorvane"), encodage::utf16le),
         encodage::utf16le, "\u2028", QByteArray::fromHex("FFFE")},
        {QByteArray::fromHex("A4") + "Quorvane", encodage::macroman, "\r", {}},
    };
    int n = 300;
    for (const auto& c : table) {
        QString attendu;
        const QByteArray octets = grande_requete(c.e, c.entete, QString::fromUtf8(c.sep), n, &attendu);
        ASSERT_GT(octets.size(), 1 << 20);   // past the part read with the header
        const QString f = instructions() + "/grand" + QString::number(n);
        ecrit(f, octets);
        EXPECT_EQ(serveur_traite_fi_tous(f, origine_scan), QString());
        const QByteArray r = lit(resultats() + "/Result_" + QString::number(n) + ".txt");
        EXPECT_TRUE(r.startsWith(c.marque)) << n;
        EXPECT_TRUE(plateforme::decode(r.mid(c.marque.size()), c.e) == attendu) << n;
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

// Recognising instructions files and the result files the server streams, byte for byte.
#include "quorvane/server/instructions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace serveur;
using plateforme::encodage;

namespace {

QByteArray h(const char* hex) { return QByteArray::fromHex(hex); }

// "§Quorvane" + an end of line + lines, in one encoding.
QByteArray en(encodage e, const QString& texte) { return plateforme::encode(texte, e); }

} // namespace

TEST(InstructionsFile, TheEightHeadersAndTheirEncodings)
{
    // Header bytes as the file layout gives them; the process line "7", the parameter and one datum.
    struct cas {
        const char* nom;
        QByteArray octets;
        encodage e;
        int bom;
        int longueur;
    };
    const QString suite = QStringLiteral("\n7\nP0110\nAB");
    const cas table[] = {
        {"Windows Latin 1", h("A7") + "Quorvane" + en(encodage::windows_latin1, suite), encodage::windows_latin1, 0, 9},
        {"UTF-8", h("C2A7") + "Quorvane" + suite.toUtf8(), encodage::utf8, 0, 10},
        {"UTF-8 BOM", h("EFBBBFC2A7") + "Quorvane" + suite.toUtf8(), encodage::utf8, 3, 13},
        {"UTF-16 LE BOM", h("FFFE") + en(encodage::utf16le, QStringLiteral("§Quorvane") + suite), encodage::utf16le, 2, 20},
        {"UTF-16 LE", en(encodage::utf16le, QStringLiteral("§Quorvane") + suite), encodage::utf16le, 0, 18},
        {"UTF-16 BE BOM", h("FEFF") + en(encodage::utf16be, QStringLiteral("§Quorvane") + suite), encodage::utf16be, -2, 20},
        {"UTF-16 BE", en(encodage::utf16be, QStringLiteral("§Quorvane") + suite), encodage::utf16be, 0, 18},
        {"MacRoman", h("A4") + "Quorvane" + en(encodage::macroman, suite), encodage::macroman, 0, 9},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        const auto a = analyse_entete_instructions(c.octets);
        ASSERT_EQ(a.genre, genre_fichier::instructions);
        EXPECT_EQ(genre_du_fichier(c.octets), genre_fichier::instructions);
        EXPECT_EQ(a.encodage, c.e);
        EXPECT_EQ(a.code_bom, c.bom);
        EXPECT_EQ(a.longueur_entete, c.longueur);
        EXPECT_EQ(a.issue, issue_lecture::lu);
        EXPECT_EQ(a.separateur, QStringLiteral("\n"));
        EXPECT_EQ(a.numero, 7);
        EXPECT_EQ(a.parametre, QStringLiteral("P0110"));
        // The data begin right after the parameter's line.
        EXPECT_EQ(c.octets.sliced(a.debut_donnees), en(c.e, QStringLiteral("AB")));
    }
}

TEST(InstructionsFile, OnlyTheFirstEightBytesCount)
{
    // Windows Latin 1: the ninth byte need not be the last letter of the product word.
    const auto a = analyse_entete_instructions(h("A7") + "QuorvanX\n5\nP0110\n1");
    EXPECT_EQ(a.genre, genre_fichier::instructions);
    EXPECT_EQ(a.numero, 5);
    // UTF-8 with mark: the bytes 8 to 12 are skipped without being compared.
    const auto b = analyse_entete_instructions(h("EFBBBFC2A7") + "QuoXXXXX\r\n5\r\nP0110\r\n1");
    EXPECT_EQ(b.genre, genre_fichier::instructions);
    EXPECT_EQ(b.separateur, QStringLiteral("\r\n"));
}

TEST(InstructionsFile, OtherKinds)
{
    QByteArray etat = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane><a>1</a></quorvane>";
    QByteArray pas_etat = etat;
    pas_etat.replace("<quorvane>", "<quorvant>");
    struct cas { const char* nom; QByteArray octets; genre_fichier g; };
    const cas table[] = {
        {"interne", QByteArray("QuorvaneMont"), genre_fichier::interne},
        {"etat", etat, genre_fichier::etat},
        {"xml d'autre chose", pas_etat, genre_fichier::non_reconnu},
        {"xml court", QByteArray("<?xml ve"), genre_fichier::non_reconnu},
        {"huit zeros", QByteArray(12, '\0'), genre_fichier::zeros},
        {"court, zeros", QByteArray(3, '\0'), genre_fichier::zeros},
        {"vide", QByteArray(), genre_fichier::zeros},
        {"court", QByteArray("\xC2\xA7Qu"), genre_fichier::non_reconnu},
        {"texte", QByteArray("hello world\n1\nP0110\n1"), genre_fichier::non_reconnu},
        {"minuscules", QByteArray("\xC2\xA7quorvane\n1\nP0110\n1"), genre_fichier::non_reconnu},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(genre_du_fichier(c.octets), c.g);
        EXPECT_EQ(analyse_entete_instructions(c.octets).genre, c.g);
    }
}

TEST(InstructionsFile, InternalInstruction)
{
    const auto a = analyse_entete_instructions(QByteArray("QuorvaneEtat/home/u/\xC3\xA9t\xC3\xA9.quorvane"));
    EXPECT_EQ(a.commande, commande_etat);
    EXPECT_EQ(a.argument, QStringLiteral("/home/u/été.quorvane"));
    EXPECT_EQ(analyse_entete_instructions(QByteArray("QuorvaneQuit")).commande, commande_quit);
    EXPECT_EQ(analyse_entete_instructions(QByteArray("QuorvaneMont")).commande, commande_mont);
    EXPECT_EQ(analyse_entete_instructions(QByteArray("QuorvaneErreS x")).commande, commande_erre);
    EXPECT_EQ(analyse_entete_instructions(QByteArray("QuorvaneQui")).commande, 0x51756900u);
}

TEST(InstructionsFile, ProcessNumber)
{
    struct cas { const char* ligne; int64_t n; };
    const cas table[] = {{"12", 12}, {"12abc", 12}, {"12.9", 12}, {" 42", 42}, {"+5", 5}, {"0", 0}, {"-1", 0},
                         {"abc", 0}, {"", 0}, {"9223372036854775807", INT64_MAX}, {"9223372036854775808", -1}};
    for (const auto& c : table) {
        SCOPED_TRACE(c.ligne);
        EXPECT_EQ(lit_numero_processus(QString::fromLatin1(c.ligne)), c.n);
    }
}

// A byte-order mark at the start of the process-number line is data: the line starts with no
// number.
TEST(InstructionsFile, ByteOrderMarkBeforeTheProcessNumberIsData)
{
    const QByteArray utf8("\xC2\xA7Quorvane\n\xEF\xBB\xBF" "12\nP0110\n1");
    EXPECT_EQ(analyse_entete_instructions(utf8).issue, issue_lecture::numero_incorrect);
    QByteArray utf16("\xA7\0Q\0u\0o\0r\0v\0a\0n\0e\0\n\0\xFF\xFE" "1\0" "2\0\n\0P\0" "0\0" "1\0" "1\0" "0\0\n\0" "1\0", 38);
    EXPECT_EQ(analyse_entete_instructions(utf16).issue, issue_lecture::numero_incorrect);
    // Without the mark, the same file is read.
    EXPECT_EQ(analyse_entete_instructions(QByteArray("\xC2\xA7Quorvane\n12\nP0110\n1")).numero, 12);
}

namespace {

// Results as EAN-13 gives them (P0100: no quiet zones; P0110: quiet zones), from the EAN/UPC
// golden outputs: «123456789012», and «12345678901212» with its add-on 12 (two characters
// beyond ASCII, Å and Ç). «123» and «1234» have too few digits: error 1, whose one-line text
// is the documented "Error: invalid number of chars"; a character other than a digit is error 2,
// "Error: invalid char".
constexpr char ean13[] = "L*23E5GH=ijabci*";
constexpr char ean13_reserves[] = "l*23E5GH=ijabci*V";
const QString ean13_extension = QString::fromUtf16(u"L*23E5GH=ijabci*WX\u00C5Y\u00C7");
constexpr char erreur_longueur[] = "Error: invalid number of chars";
constexpr char erreur_caractere[] = "Error: invalid char";
constexpr char erreur_parametre[] = "Error: invalid transcription parameter";

// The result file that the server writes for these bytes, their data read in pieces of
// `morceau` bytes.
QByteArray resultat_en_flux(const QByteArray& octets, int64_t morceau = 3)
{
    QTemporaryDir dossier;
    const analyse_instructions e = analyse_entete_instructions(octets);
    if (e.genre != genre_fichier::instructions || e.issue != issue_lecture::lu || !dossier.isValid())
        return "<not read>";
    const QString chemin = dossier.filePath(QStringLiteral("Result_1.txt"));
    qsizetype pos = e.debut_donnees;
    const bool ecrit = ecrit_resultat_en_flux(chemin, e, [&](char* tampon, int64_t max) -> int64_t {
        const int64_t k = std::min<int64_t>({max, morceau, octets.size() - pos});
        std::memcpy(tampon, octets.constData() + pos, static_cast<std::size_t>(k));
        pos += k;
        return k;
    });
    QFile f(chemin);
    if (!ecrit || !f.open(QIODevice::ReadOnly))
        return "<not written>";
    // Nothing but the result is left beside it.
    if (QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden).size() != 1)
        return "<more than the result>";
    return f.readAll();
}

} // namespace

TEST(InstructionsFile, ResultLines)
{
    const QByteArray u8 = h("C2A7") + "Quorvane\n7\n";
    // Invalid parameters: every non-empty line gets the parameter error, empty lines stay empty.
    for (const char* p : {"P011", "P0010", "P2410", "P0120", "X0110", "PA110", "P011A"}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(resultat_en_flux(u8 + p + "\n123\n\nx"),
                  QByteArray(erreur_parametre) + "\n\n" + erreur_parametre);
    }
    // A valid parameter: each non-empty line is transcribed, to its data to print or its error.
    EXPECT_EQ(resultat_en_flux(u8 + "P0110\n123456789012\n\n123"),
              QByteArray(ean13_reserves) + "\n\n" + erreur_longueur);
}

// The first end of line after the header fixes the separator; the data, split as the server
// reads them, give one result line each (P0110, EAN-13 with quiet zones): 12 digits their data
// to print, «123» the length error, and a datum of 12 characters holding an end of line that does
// not split, or a tab, the character error.
TEST(InstructionsFile, FirstLineEndAndSplitting)
{
    struct cas {
        const char* nom;
        QByteArray octets;
        issue_lecture issue;
        QString separateur;
        QStringList resultats;
    };
    const QString ok = QLatin1String(ean13_reserves);
    const QString court = QLatin1String(erreur_longueur);
    const QString car = QLatin1String(erreur_caractere);
    const QByteArray u8 = h("C2A7") + "Quorvane";
    const QByteArray u16 = h("FFFE") + en(encodage::utf16le, QStringLiteral("§Quorvane"));
    const issue_lecture lu = issue_lecture::lu;
    const cas table[] = {
        // CR LF first: every CR LF, lone CR and lone LF splits.
        {"CRLF", u8 + "\r\n1\r\nP0110\n123456789012\r123\r\n123456789012", lu, "\r\n", {ok, court, ok}},
        // LF first: a CR before a LF stays in the datum.
        {"LF", u8 + "\n1\nP0110\n12345678901\r\n123", lu, "\n", {car, court}},
        {"CR", u8 + "\r1\rP0110\r123456\n789012\r123456789012", lu, "\r", {car, ok}},
        // U+2028 in UTF-8: split only there.
        {"LS", u8 + "\xE2\x80\xA8" "1\xE2\x80\xA8P0110\xE2\x80\xA8" "123456\n789012\xE2\x80\xA8" "123456789012", lu,
         QString(QChar(0x2028)), {car, ok}},
        {"PS UTF-16", u16 + en(encodage::utf16le, QStringLiteral("\u20291\u2029P0110\u2029123456789012\u2029123")), lu,
         QString(QChar(0x2029)), {ok, court}},
        {"CRLF UTF-16", u16 + en(encodage::utf16le, QStringLiteral("\r\n1\r\nP0110\r\n123456789012\r123")), lu,
         "\r\n", {ok, court}},
        // A tab after the header is no end of line, whatever follows.
        {"tab", u8 + "\t\n1\nP0110\nA", issue_lecture::pas_de_fin_de_ligne, {}, {}},
        {"E2 without 80 A8", u8 + "\xE2\x80\xAA" "1\nP0110\nA", issue_lecture::pas_de_fin_de_ligne, {}, {}},
        {"header alone", u8, issue_lecture::pas_de_fin_de_ligne, {}, {}},
        // Blanks and tabs are data; a final separator makes an empty last datum.
        {"blancs", u8 + "\n1\nP0110\n12345678901\t\n\n", lu, "\n", {car, "", ""}},
        {"deux lignes", u8 + "\n1\nP0110", issue_lecture::tronque, {}, {}},
        {"trois lignes", u8 + "\n1\nP0110\n", lu, "\n", {""}},
        {"numero 12abc", u8 + "\n12abc\nP0110\n123", lu, "\n", {court}},
        {"numero 0", u8 + "\n0\nP0110\nX", issue_lecture::numero_incorrect, {}, {}},
        {"numero negatif", u8 + "\n-3\nP0110\nX", issue_lecture::numero_incorrect, {}, {}},
        {"numero lettre", u8 + "\nA12\nP0110\nX", issue_lecture::numero_incorrect, {}, {}},
        {"numero trop grand", u8 + "\n99999999999999999999\nP0110\nX", issue_lecture::numero_incorrect, {}, {}},
        // One limit for files and the command line: nine digits at most.
        {"numero 999999999", u8 + "\n999999999\nP0110\n123", lu, "\n", {court}},
        {"numero 1000000000", u8 + "\n1000000000\nP0110\nX", issue_lecture::numero_incorrect, {}, {}},
        {"numero vide", u8 + "\n", issue_lecture::numero_incorrect, {}, {}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        const auto a = analyse_entete_instructions(c.octets);
        ASSERT_EQ(a.genre, genre_fichier::instructions);
        EXPECT_EQ(a.issue, c.issue);
        if (c.issue != lu)
            continue;
        EXPECT_EQ(a.separateur, c.separateur);
        const QByteArray resultat = resultat_en_flux(c.octets);
        const QByteArray marque = marque_de_code(a.code_bom);
        EXPECT_TRUE(resultat.startsWith(marque));
        EXPECT_EQ(plateforme::decode(resultat.mid(marque.size()), a.encodage), c.resultats.join(c.separateur));
    }
}

TEST(InstructionsFile, ResultFile)
{
    // The data «12345678901212», an empty one and «123456789012», in each encoding with its mark
    // and end of line. Expected bytes as Python's codecs write the texts (utf-8, utf-16-be,
    // utf-16-le, mac_roman, cp1252).
    const QString donnees = QStringLiteral("7|P0100|12345678901212||123456789012");
    struct cas { const char* nom; QByteArray entete; QString sep; encodage e; QByteArray octets; };
    const QByteArray u16le = en(encodage::utf16le, QStringLiteral("§Quorvane"));
    const QByteArray u16be = en(encodage::utf16be, QStringLiteral("§Quorvane"));
    const cas table[] = {
        {"UTF-8 BOM CRLF", h("EFBBBFC2A7") + "Quorvane", "\r\n", encodage::utf8,
         h("EFBBBF") + "L*23E5GH=ijabci*WX\xC3\x85Y\xC3\x87\r\n\r\nL*23E5GH=ijabci*"},
        {"UTF-8 LF", h("C2A7") + "Quorvane", "\n", encodage::utf8,
         "L*23E5GH=ijabci*WX\xC3\x85Y\xC3\x87\n\nL*23E5GH=ijabci*"},
        {"UTF-16 BE without mark CR", u16be, "\r", encodage::utf16be,
         h("004c 002a 0032 0033 0045 0035 0047 0048 003d 0069 006a 0061 0062 0063 0069 002a 0057 0058 00c5 "
           "0059 00c7 000d 000d 004c 002a 0032 0033 0045 0035 0047 0048 003d 0069 006a 0061 0062 0063 0069 002a")},
        {"UTF-16 BE with mark LF", h("FEFF") + u16be, "\n", encodage::utf16be,
         h("feff 004c 002a 0032 0033 0045 0035 0047 0048 003d 0069 006a 0061 0062 0063 0069 002a 0057 0058 "
           "00c5 0059 00c7 000a 000a 004c 002a 0032 0033 0045 0035 0047 0048 003d 0069 006a 0061 0062 0063 "
           "0069 002a")},
        {"UTF-16 LE with mark U+2028", h("FFFE") + u16le, QString(QChar(0x2028)), encodage::utf16le,
         h("fffe 4c00 2a00 3200 3300 4500 3500 4700 4800 3d00 6900 6a00 6100 6200 6300 6900 2a00 5700 5800 "
           "c500 5900 c700 2820 2820 4c00 2a00 3200 3300 4500 3500 4700 4800 3d00 6900 6a00 6100 6200 6300 "
           "6900 2a00")},
        {"MacRoman", h("A4") + "Quorvane", "\n", encodage::macroman,
         "L*23E5GH=ijabci*WX\x81Y\x82\n\nL*23E5GH=ijabci*"},
        {"Windows Latin 1", h("A7") + "Quorvane", "\r\n", encodage::windows_latin1,
         "L*23E5GH=ijabci*WX\xC5Y\xC7\r\n\r\nL*23E5GH=ijabci*"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        QString texte = c.sep + donnees;
        texte.replace(u'|', c.sep);
        EXPECT_EQ(resultat_en_flux(c.entete + en(c.e, texte)).toHex(' '), c.octets.toHex(' '));
    }
    // One empty datum: an empty result.
    EXPECT_EQ(resultat_en_flux(h("C2A7") + "Quorvane\n7\nP0110\n"), QByteArray());
}

// Every header and end of line, the data streamed in pieces of 3 bytes: one result line per
// datum, a lone CR a line end in a CR LF file only, a last datum without an end of line, and a
// sequence cut at the end of a UTF-8 file.
TEST(FichierInstructions, StreamedResultForEveryHeaderAndEndOfLine)
{
    struct entete {
        QByteArray octets;
        encodage e;
        QByteArray marque;
    };
    const entete entetes[] = {
        {h("A7") + "Quorvane", encodage::windows_latin1, {}},
        {h("C2A7") + "Quorvane", encodage::utf8, {}},
        {h("EFBBBFC2A7") + "Quorvane", encodage::utf8, h("EFBBBF")},
        {h("FFFE") + en(encodage::utf16le, QStringLiteral("§Quorvane")), encodage::utf16le, h("FFFE")},
        {en(encodage::utf16le, QStringLiteral("§Quorvane")), encodage::utf16le, {}},
        {h("FEFF") + en(encodage::utf16be, QStringLiteral("§Quorvane")), encodage::utf16be, h("FEFF")},
        {en(encodage::utf16be, QStringLiteral("§Quorvane")), encodage::utf16be, {}},
        {h("A4") + "Quorvane", encodage::macroman, {}},
    };
    const QString refus = QLatin1String(erreur_parametre);
    const QString court = QLatin1String(erreur_longueur);
    for (const auto& t : entetes) {
        const bool un_octet = t.e == encodage::macroman || t.e == encodage::windows_latin1;
        for (const QString& sep : {QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\r\n"),
                                   QString(QChar(0x2028))}) {
            if (un_octet && sep == QString(QChar(0x2028)))
                continue;
            SCOPED_TRACE(testing::Message() << int(t.e) << " " << sep.toUtf8().toHex().toStdString());
            const bool cr = sep == QLatin1String("\r") || sep == QLatin1String("\r\n");
            struct requete {
                const char* parametre;
                QStringList donnees;
                QString suite;            // after the last datum and before the file's end
                QStringList attendues;
            };
            const requete requetes[] = {
                {"P0100", {"123456789012", "", "12345678901212", "123"}, sep + "1234",
                 {ean13, "", ean13_extension, court, court}},
                // An invalid parameter: every datum not empty gets its error, whatever it holds.
                {"P9900", {"5901234123457", "", "(01)09501101530003", "Code é", "x\ty", "€", ""},
                 "\r" + sep + "1234",
                 cr ? QStringList{refus, "", refus, refus, refus, refus, "", "", refus}
                    : QStringList{refus, "", refus, refus, refus, refus, refus, refus}},
            };
            for (const requete& r : requetes) {
                SCOPED_TRACE(r.parametre);
                const QString texte = sep + "7" + sep + r.parametre + sep + r.donnees.join(sep) + r.suite;
                QByteArray octets = t.octets + plateforme::encode(texte, t.e);
                if (t.e == encodage::utf8 && r.suite.startsWith(u'\r'))
                    octets += "\xC3";   // a cut sequence: the last datum is not empty
                const QByteArray resultat = resultat_en_flux(octets);
                EXPECT_EQ(resultat.left(t.marque.size()), t.marque);
                EXPECT_EQ(plateforme::decode(resultat.mid(t.marque.size()), t.e), r.attendues.join(sep));
            }
        }
    }
}

TEST(FichierInstructions, StreamedResultLeavesNothingOnAReadFailure)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const analyse_instructions a = analyse_entete_instructions(h("C2A7") + "Quorvane\n7\nP0110\n");
    const QString chemin = dossier.filePath("Result_7.txt");
    int appels = 0;
    EXPECT_FALSE(ecrit_resultat_en_flux(chemin, a, [&](char* t, int64_t) -> int64_t {
        if (++appels > 1)
            return -1;
        t[0] = '1';
        return 1;
    }));
    EXPECT_TRUE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

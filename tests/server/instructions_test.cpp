// Recognising instructions files and composing result files, byte for byte.
#include "quorvane/server/instructions.h"
#include "quorvane/server/parametre.h"
#include "quorvane/transcription/transcription.h"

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
        const auto a = analyse_fichier_instructions(c.octets);
        ASSERT_EQ(a.genre, genre_fichier::instructions);
        EXPECT_EQ(a.encodage, c.e);
        EXPECT_EQ(a.code_bom, c.bom);
        EXPECT_EQ(a.longueur_entete, c.longueur);
        EXPECT_EQ(a.issue, issue_lecture::lu);
        EXPECT_EQ(a.separateur, QStringLiteral("\n"));
        EXPECT_EQ(a.numero, 7);
        EXPECT_EQ(a.parametre, QStringLiteral("P0110"));
        EXPECT_EQ(a.donnees, QStringList{QStringLiteral("AB")});
    }
}

TEST(InstructionsFile, OnlyTheFirstEightBytesCount)
{
    // Windows Latin 1: the ninth byte need not be the last letter of the product word.
    const auto a = analyse_fichier_instructions(h("A7") + "QuorvanX\n5\nP0110\n1");
    EXPECT_EQ(a.genre, genre_fichier::instructions);
    EXPECT_EQ(a.numero, 5);
    // UTF-8 with mark: the bytes 8 to 12 are skipped without being compared.
    const auto b = analyse_fichier_instructions(h("EFBBBFC2A7") + "QuoXXXXX\r\n5\r\nP0110\r\n1");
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
        EXPECT_EQ(analyse_fichier_instructions(c.octets).genre, c.g);
    }
}

TEST(InstructionsFile, InternalInstruction)
{
    const auto a = analyse_fichier_instructions(QByteArray("QuorvaneEtat/home/u/\xC3\xA9t\xC3\xA9.quorvane"));
    EXPECT_EQ(a.commande, commande_etat);
    EXPECT_EQ(a.argument, QStringLiteral("/home/u/été.quorvane"));
    EXPECT_EQ(analyse_fichier_instructions(QByteArray("QuorvaneQuit")).commande, commande_quit);
    EXPECT_EQ(analyse_fichier_instructions(QByteArray("QuorvaneMont")).commande, commande_mont);
    EXPECT_EQ(analyse_fichier_instructions(QByteArray("QuorvaneErreS x")).commande, commande_erre);
    EXPECT_EQ(analyse_fichier_instructions(QByteArray("QuorvaneQui")).commande, 0x51756900u);
}

TEST(InstructionsFile, FirstLineEndAndSplitting)
{
    struct cas {
        const char* nom;
        QByteArray octets;
        issue_lecture issue;
        QString separateur;
        QStringList donnees;
    };
    const QByteArray u8 = h("C2A7") + "Quorvane";
    const QByteArray u16 = h("FFFE") + en(encodage::utf16le, QStringLiteral("§Quorvane"));
    const cas table[] = {
        // CR LF first: every CR LF, lone CR and lone LF splits.
        {"CRLF", u8 + "\r\n1\r\nP0110\nA\rB\r\nC", issue_lecture::lu, "\r\n", {"A", "B", "C"}},
        // LF first: a CR before a LF stays in the datum.
        {"LF", u8 + "\n1\nP0110\nA\r\nB", issue_lecture::lu, "\n", {"A\r", "B"}},
        {"CR", u8 + "\r1\rP0110\rA\nB\rC", issue_lecture::lu, "\r", {"A\nB", "C"}},
        // U+2028 in UTF-8: split only there.
        {"LS", u8 + "\xE2\x80\xA8" "1\xE2\x80\xA8P0110\xE2\x80\xA8" "A\nB\xE2\x80\xA8" "C", issue_lecture::lu,
         QString(QChar(0x2028)), {"A\nB", "C"}},
        {"PS UTF-16", u16 + en(encodage::utf16le, QStringLiteral("\u20291\u2029P0110\u2029A\u2029B")),
         issue_lecture::lu, QString(QChar(0x2029)), {"A", "B"}},
        {"CRLF UTF-16", u16 + en(encodage::utf16le, QStringLiteral("\r\n1\r\nP0110\r\nA\rB")), issue_lecture::lu,
         "\r\n", {"A", "B"}},
        // A tab after the header is no end of line, whatever follows.
        {"tab", u8 + "\t\n1\nP0110\nA", issue_lecture::pas_de_fin_de_ligne, {}, {}},
        {"E2 without 80 A8", u8 + "\xE2\x80\xAA" "1\nP0110\nA", issue_lecture::pas_de_fin_de_ligne, {}, {}},
        {"header alone", u8, issue_lecture::pas_de_fin_de_ligne, {}, {}},
        // Blanks and tabs are data; a final separator makes an empty last datum.
        {"blancs", u8 + "\n1\nP0110\n a\t\n\n", issue_lecture::lu, "\n", {" a\t", "", ""}},
        {"deux lignes", u8 + "\n1\nP0110", issue_lecture::tronque, "\n", {}},
        {"trois lignes", u8 + "\n1\nP0110\n", issue_lecture::lu, "\n", {""}},
        {"numero 12abc", u8 + "\n12abc\nP0110\nX", issue_lecture::lu, "\n", {"X"}},
        {"numero 0", u8 + "\n0\nP0110\nX", issue_lecture::numero_incorrect, "\n", {}},
        {"numero negatif", u8 + "\n-3\nP0110\nX", issue_lecture::numero_incorrect, "\n", {}},
        {"numero lettre", u8 + "\nA12\nP0110\nX", issue_lecture::numero_incorrect, "\n", {}},
        {"numero trop grand", u8 + "\n99999999999999999999\nP0110\nX", issue_lecture::numero_incorrect, "\n", {}},
        // One limit for files and the command line: nine digits at most.
        {"numero 999999999", u8 + "\n999999999\nP0110\nX", issue_lecture::lu, "\n", {"X"}},
        {"numero 1000000000", u8 + "\n1000000000\nP0110\nX", issue_lecture::numero_incorrect, "\n", {}},
        {"numero vide", u8 + "\n", issue_lecture::numero_incorrect, "\n", {}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        const auto a = analyse_fichier_instructions(c.octets);
        ASSERT_EQ(a.genre, genre_fichier::instructions);
        EXPECT_EQ(a.issue, c.issue);
        if (c.issue == issue_lecture::lu) {
            EXPECT_EQ(a.separateur, c.separateur);
            EXPECT_EQ(a.donnees, c.donnees);
        }
    }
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
    EXPECT_EQ(analyse_fichier_instructions(utf8).issue, issue_lecture::numero_incorrect);
    QByteArray utf16("\xA7\0Q\0u\0o\0r\0v\0a\0n\0e\0\n\0\xFF\xFE" "1\0" "2\0\n\0P\0" "0\0" "1\0" "1\0" "0\0\n\0" "1\0", 38);
    EXPECT_EQ(analyse_fichier_instructions(utf16).issue, issue_lecture::numero_incorrect);
    // Without the mark, the same file is read.
    EXPECT_EQ(analyse_fichier_instructions(QByteArray("\xC2\xA7Quorvane\n12\nP0110\n1")).numero, 12);
}

TEST(InstructionsFile, ResultLines)
{
    // Invalid parameters: every non-empty line gets the parameter error, empty lines stay empty.
    for (const char* p : {"P011", "P0010", "P2410", "P0120", "X0110", "PA110", "P011A"}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(transcrit_donnees(QString::fromLatin1(p), {"123", "", "x"}, false),
                  (QStringList{"Error: invalid transcription parameter", "", "Error: invalid transcription parameter"}));
    }
    // A valid parameter: each non-empty line is what the transcriber gives for it.
    classe_objet_transcripteur t;
    prepare_transcripteur(*lit_parametre_transcription(QStringLiteral("P0110")), t);
    t.transcrit(QStringLiteral("123"));
    const QString attendu = t.retour_chaine_resultat;
    EXPECT_EQ(transcrit_donnees(QStringLiteral("P0110"), {"123", ""}, false), (QStringList{attendu, ""}));
}

TEST(InstructionsFile, ResultFile)
{
    const QStringList lignes{QStringLiteral("é"), QString(), QStringLiteral("b")};
    struct cas { const char* nom; QString sep; encodage e; code_marque bom; QByteArray octets; };
    const cas table[] = {
        {"UTF-8 BOM CRLF", "\r\n", encodage::utf8, code_bom_utf8, h("EFBBBF C3A9 0D0A 0D0A 62")},
        {"UTF-8 LF", "\n", encodage::utf8, code_bom_aucun, h("C3A9 0A 0A 62")},
        {"UTF-16 BE sans marque CR", "\r", encodage::utf16be, code_bom_aucun, h("00E9 000D 000D 0062")},
        {"UTF-16 BE marque", "\n", encodage::utf16be, code_bom_utf16be, h("FEFF 00E9 000A 000A 0062")},
        {"UTF-16 LE marque U+2028", QString(QChar(0x2028)), encodage::utf16le, code_bom_utf16le,
         h("FFFE E900 2820 2820 6200")},
        {"MacRoman", "\n", encodage::macroman, code_bom_aucun, h("8E 0A 0A 62")},
        {"Windows Latin 1", "\r\n", encodage::windows_latin1, code_bom_aucun, h("E9 0D0A 0D0A 62")},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(compose_resultat(lignes, c.sep, c.e, c.bom).toHex(' '), c.octets.toHex(' '));
    }
    EXPECT_EQ(compose_resultat({QString()}, "\n", encodage::utf8, code_bom_aucun), QByteArray());
}

// The result file streamed by the batch engine holds the bytes the whole-file path composes:
// every header, end of line and encoding, with malformed text and no final end of line.
TEST(FichierInstructions, StreamedResultMatchesTheWholeFilePath)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    struct entete {
        QByteArray octets;
        encodage e;
    };
    const entete entetes[] = {
        {h("A7") + "Quorvane", encodage::windows_latin1},
        {h("C2A7") + "Quorvane", encodage::utf8},
        {h("EFBBBFC2A7") + "Quorvane", encodage::utf8},
        {h("FFFE") + en(encodage::utf16le, QStringLiteral("§Quorvane")), encodage::utf16le},
        {en(encodage::utf16le, QStringLiteral("§Quorvane")), encodage::utf16le},
        {h("FEFF") + en(encodage::utf16be, QStringLiteral("§Quorvane")), encodage::utf16be},
        {en(encodage::utf16be, QStringLiteral("§Quorvane")), encodage::utf16be},
        {h("A4") + "Quorvane", encodage::macroman},
    };
    const QStringList donnees = {"5901234123457", "", "(01)09501101530003", "12345678901", "Code é",
                                 "1234567", "x\ty", "123456789012", "€", ""};
    int n = 0;
    for (const auto& t : entetes) {
        const bool un_octet = t.e == encodage::macroman || t.e == encodage::windows_latin1;
        for (const QString& sep : {QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\r\n"),
                                  QString(QChar(0x2028))}) {
            if (un_octet && sep.size() == 1 && sep[0].unicode() == 0x2028)
                continue;
            for (const char* parametre : {"P0110", "P0800", "P1200", "P0300*", "P9900"}) {
                // Lone CRs in a CR LF file, and a last line without an end of line.
                const QString texte = sep + "7" + sep + parametre + sep + donnees.join(sep) + "\r" + sep + "1234";
                QByteArray octets = t.octets + plateforme::encode(texte, t.e);
                if (t.e == encodage::utf8)
                    octets += "\xC3";   // a cut sequence at the end
                const analyse_instructions a = analyse_fichier_instructions(octets);
                ASSERT_EQ(a.issue, issue_lecture::lu);
                const QByteArray attendu = compose_resultat(
                    transcrit_donnees(a.parametre, a.donnees, a.encodage == encodage::macroman), a.separateur,
                    a.encodage, a.code_bom);
                const analyse_instructions e = analyse_entete_instructions(octets);
                ASSERT_EQ(e.parametre, a.parametre);
                ASSERT_EQ(e.numero, a.numero);
                ASSERT_TRUE(e.donnees.isEmpty());
                qsizetype pos = e.debut_donnees;
                const QString chemin = dossier.filePath(QString::number(++n));
                ASSERT_TRUE(ecrit_resultat_en_flux(chemin, e, [&](char* tampon, int64_t max) -> int64_t {
                    const int64_t k = std::min<int64_t>({max, 3, octets.size() - pos});
                    std::memcpy(tampon, octets.constData() + pos, static_cast<std::size_t>(k));
                    pos += k;
                    return k;
                }));
                QFile f(chemin);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_EQ(f.readAll(), attendu) << int(t.e) << " " << parametre << " " << sep.toUtf8().toHex().toStdString();
            }
        }
    }
    // Nothing but the results: no temporary file is left beside them.
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden).size(), n);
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

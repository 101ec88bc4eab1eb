// The preview reads a file as the transcription does: over the reader's fuzz corpus and a table
// of delimiters, quotes and encodings, every preview record is the transcription's record in
// the preview's form (TAB as two no-break spaces, a line end inside quotes as the platform end
// of line, an empty line as one empty field).
#include "outils.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/files/options_fichier.h"
#include "quorvane/platform/codec.h"

#include <QDir>
#include <QFileInfo>

using essai::ecrit_fichier;

namespace {

struct poursuit_toujours : interlocuteur_annuler_poursuivre {
    bool poursuit(const QString&) override { return true; }
};

// A transcription field as the preview shows it.
QString forme_apercu(const QString& champ)
{
    const QString eol = bibliotheque::eol(1);
    QString r;
    for (qsizetype i = 0; i < champ.size(); ++i) {
        const char16_t c = champ[i].unicode();
        if (c == u'\t')
            r += QStringLiteral("\u00A0\u00A0");
        else if (c == u'\r' || c == u'\u2028' || c == u'\u2029')
            r += eol;
        else if (c == u'\n') {
            if (i == 0 || champ[i - 1] != u'\r')
                r += eol;
        } else
            r += champ[i];
    }
    return r;
}

// Reads `fichier` with both readers in step and compares every record.
void compare_lectures(const QString& fichier, plateforme::encodage codage, std::int64_t din, std::int64_t dout)
{
    poursuit_toujours j1, j2;
    ArrayInputStream t(fichier, codage, din, dout, &j1);
    ArrayInputStream a(fichier, codage, din, 0, &j2);
    ASSERT_EQ(t.erreur, a.erreur);
    int n = 0;
    while (!t.EOF_ && !t.erreur) {
        ASSERT_LT(++n, 1000000);
        const QStringList champs_t = t.ReadArray_Transcription();
        const QStringList champs_a = a.ReadArray_ListBox();
        QStringList attendu;
        for (const QString& c : champs_t)
            attendu.append(forme_apercu(c));
        // An empty line is one empty field in the preview; the call that only meets the end of
        // the file gives no field in either.
        if (attendu.isEmpty() && !t.EOF_)
            attendu.append(QString());
        ASSERT_EQ(champs_a, attendu) << "record " << n;
        ASSERT_EQ(a.EOF_, t.EOF_) << "record " << n;
        ASSERT_EQ(a.erreur, t.erreur);
    }
}

// The source rows of the page, in their order.
using options_fichier::lignes_codage_origine;
constexpr std::int64_t delimiteurs_essai[] = {0, 9, 59, 44, 124};

TEST(LecteurApercu, FuzzCorpusReadsAlike)
{
    // Each corpus input as the fuzz target takes it: byte 0 the coding, bytes 1 and 2 the
    // delimiters, the rest the file.
    const QDir corpus(QStringLiteral(QUORVANE_CORPUS_LECTEUR));
    const QFileInfoList entrees = corpus.entryInfoList(QDir::Files, QDir::Name);
    ASSERT_FALSE(entrees.isEmpty());
    QTemporaryDir d;
    for (const QFileInfo& e : entrees) {
        SCOPED_TRACE(e.fileName().toStdString());
        const QByteArray octets = essai::lit_octets(e.filePath());
        ASSERT_GE(octets.size(), 3);
        const auto o = [&](int i) { return static_cast<unsigned char>(octets[i]); };
        const std::int64_t din = delimiteurs_essai[o(1) % 5];
        const std::int64_t dout = o(2) & 0x80 ? din : delimiteurs_essai[o(2) % 5];
        const QString f = ecrit_fichier(d, QStringLiteral("c.txt"), octets.mid(3));
        compare_lectures(f, lignes_codage_origine[o(0) % 5].codage.enc, din, dout);
    }
}

TEST(LecteurApercu, DelimiterQuoteEncodingTableReadsAlike)
{
    QString long_champ;   // a quoted record over the question and across chunks
    for (int i = 0; i < 9000; ++i)
        long_champ += QStringLiteral("ab\tc;,|\"\"\r\n");
    const QString textes[] = {
        QStringLiteral("a;b,c|d\te\n"),
        QStringLiteral("\"a;b\",\"c,d\"|\"e|f\"\t\"g\th\"\r\n"),
        QStringLiteral("\"a\"\"b\";\"\";\"\"\"\"\n"),
        QStringLiteral("\"ab\"c;d\n\"ab\"\n"),
        QStringLiteral("x\n\n\r\n\r\ry\n"),
        QStringLiteral("\"a\r\nb\";\"c\rd\";\"e\nf\"\r\n"),
        QStringLiteral("\"a\r\n\";\"\r\"\r\n"),
        QStringLiteral("ab\"c;d\"e\n"),
        QStringLiteral("\"unclosed;field\nstill\tthe same"),
        QStringLiteral("\t\tx\t;\t\n;;\n,,\n||\n"),
        QStringLiteral("\u00E9;\u00E9\"\u00E9\";\"\u00E9\u00E9\"\u00E9\n"),
        QStringLiteral("a\u2028b\u2029c;\"d\u2028e\u2029\nf\"\n"),
        QStringLiteral("\U0001F600;\"\U0001F600\t\U0001F600\"\n"),
        QStringLiteral("\"") + long_champ + QStringLiteral("\";z\r\nfin"),
        QStringLiteral("a\r"),
        QStringLiteral("\"\""),
        QStringLiteral("\n"),
    };
    QTemporaryDir d;
    for (int k = 0; k < 5; ++k) {
        const plateforme::encodage codage = lignes_codage_origine[k].codage.enc;
        for (bool marque : {false, true}) {
            if (marque && k < 2)
                continue;
            for (const QString& texte : textes) {
                if (!plateforme::encodable(texte, codage))
                    continue;
                QByteArray octets = marque ? plateforme::marque_ordre(codage) : QByteArray();
                octets += plateforme::encode(texte, codage);
                const QString f = ecrit_fichier(d, QStringLiteral("t.txt"), octets);
                for (std::int64_t din : delimiteurs_essai)
                    for (std::int64_t dout : delimiteurs_essai) {
                        SCOPED_TRACE(testing::Message() << QString::fromUtf16(lignes_codage_origine[k].texte).toStdString() << " mark " << marque
                                                        << " din " << din << " dout " << dout << " text "
                                                        << texte.left(40).toStdString());
                        compare_lectures(f, codage, din, dout);
                    }
            }
        }
    }
}

} // namespace

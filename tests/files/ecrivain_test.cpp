// Delimited text writer: record separation, the written form of each kind in each mode,
// the bytes of each encoding, and how the file appears.
#include "outils.h"

#include "quorvane/files/ecrivain.h"
#include "quorvane/files/options_fichier.h"
#include "quorvane/platform/fichiers_surs.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

using ArrayPartageStream::protection_guillemets;
using ArrayPartageStream::type_mot;
using essai::lit_octets;
using essai::T0, essai::T1, essai::T2, essai::T3, essai::T4, essai::T5;

namespace {

constexpr auto jamais = protection_guillemets::jamais;
constexpr auto idem = protection_guillemets::idem_origine;
constexpr auto si_necessaire = protection_guillemets::si_necessaire;
constexpr auto toujours = protection_guillemets::toujours;
constexpr plateforme::codage_texte utf8{plateforme::encodage::utf8, false};

// One record, as the caller fills it.
struct Ligne {
    QStringList champs;     // empty with fin_ligne: WriteFinLigne
    QList<type_mot> types;
    bool fin_ligne = false;
};

TEST(Ecrivain, RecordsAreSeparated)
{
    struct Cas {
        const char* nom;
        QList<Ligne> lignes;
        QByteArray attendu;
    };
    const Cas cas[] = {
        {"no line end after the last record",
         {{{"r1"}, {T1}}, {{"r2"}, {T1}}, {{"r3"}, {T1}}}, "r1\r\nr2\r\nr3"},
        {"an empty record first gives an empty first line",
         {{{}, {}, true}, {{"r1"}, {T1}}, {{"r2"}, {T1}}}, "\r\nr1\r\nr2"},
        {"an empty record between two", {{{"r1"}, {T1}}, {{}, {}, true}, {{"r2"}, {T1}}},
         "r1\r\n\r\nr2"},
        {"a record with no field is empty", {{{"r1"}, {T1}}, {{}, {}}, {{"r2"}, {T1}}},
         "r1\r\n\r\nr2"},
    };
    QTemporaryDir d;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString f = d.filePath("s.txt");
        {
            ArrayOutputStream e(f, utf8, 59, QStringLiteral("\r\n"), si_necessaire);
            for (Ligne l : c.lignes) {
                if (l.fin_ligne)
                    e.WriteFinLigne();
                else
                    e.WriteArray(l.champs, l.types);
            }
            e.Close();
            EXPECT_FALSE(e.erreur);
        }
        EXPECT_EQ(lit_octets(f), c.attendu);
    }
}

TEST(Ecrivain, WrittenFormFollowsModeAndType)
{
    struct Cas {
        const char* nom;
        protection_guillemets mode;
        QStringList champs;
        QList<type_mot> types;
        QByteArray attendu;
        std::int64_t retour;
    };
    const Cas cas[] = {
        {"never: fields needing quotes become the error text", jamais,
         {"a", "b;c", "d", "x\"y"}, {T1, T3, T1, T4},
         "a;Error: quotes needed;d;Error: quotes needed", 2},
        {"never: a quote alone needs nothing", jamais, {"a\"b"}, {T5}, "a\"b", 0},
        {"never: a program value holding the delimiter", jamais, {"ok", "a;b"}, {T1, T5},
         "ok;Error: quotes needed", 2},
        {"never: a program value holding a line break", jamais, {"a\rb"}, {T5},
         "Error: quotes needed", 1},
        {"never: quoted in the source, written bare", jamais, {"abc"}, {T2}, "abc", 0},
        {"idem: quoted source field stays quoted", idem, {"abc"}, {T2}, "\"abc\"", 0},
        {"idem: plain stays plain", idem, {"abc"}, {T1}, "abc", 0},
        {"idem: plain holding the delimiter", idem, {"b;c"}, {T3}, "\"b;c\"", 0},
        {"idem: a needed quote is doubled", idem, {"x\"y"}, {T4}, "\"x\"\"y\"", 0},
        {"if necessary: quote in a program value", si_necessaire, {"a\"b"}, {T5}, "\"a\"\"b\"", 0},
        {"if necessary: empty program value", si_necessaire, {"", "x"}, {T5, T5}, ";x", 0},
        {"if necessary: quoted source field written bare", si_necessaire, {"abc"}, {T2}, "abc", 0},
        {"if necessary: U+2028 inside", si_necessaire, {"a\u2028b"}, {T5}, "\"a\u2028b\"", 0},
        {"if necessary: other delimiter is not quoted", si_necessaire, {"a,b"}, {T5}, "a,b", 0},
        {"ever: every field enclosed", toujours, {"", "x", "a\"b"}, {T0, T1, T4},
         "\"\";\"x\";\"a\"\"b\"", 0},
        {"ever: no field at all", toujours, {}, {}, "\"\"", 0},
        {"ever: a quote in a plain field is doubled too", toujours, {"12\""}, {T1}, "\"12\"\"\"", 0},
        {"ever: program value", toujours, {"a;b"}, {T5}, "\"a;b\"", 0},
        {"never: no field", jamais, {}, {}, "", 0},
    };
    QTemporaryDir d;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString f = d.filePath("f.txt");
        ArrayOutputStream e(f, utf8, 59, QStringLiteral("\n"), c.mode);
        QStringList a_ecrire = c.champs;
        EXPECT_EQ(e.WriteArray(a_ecrire, c.types), c.retour);
        e.Close();
        EXPECT_FALSE(e.erreur);
        EXPECT_EQ(lit_octets(f), c.attendu);
        // The fields passed are replaced by their written form (enclosing quotes of mode
        // "ever" aside).
        if (c.mode != toujours) {
            EXPECT_EQ(a_ecrire.join(QLatin1Char(';')).toUtf8(), c.attendu);
        }
    }
}

TEST(Ecrivain, QuotingOperations)
{
    ArrayOutputStream e(QString(), utf8, 124, QStringLiteral("\n"), si_necessaire);
    struct Cas {
        QString texte;
        bool necessaires;
        QString si_necessaire, inconditionnel, internes;
    };
    const Cas cas[] = {
        {"", false, "", "\"\"", ""},
        {"abc", false, "abc", "\"abc\"", "abc"},
        {"a\"b", false, "\"a\"\"b\"", "\"a\"\"b\"", "a\"\"b"},
        {"a|b", true, "\"a|b\"", "\"a|b\"", "a|b"},
        {"a;b", false, "a;b", "\"a;b\"", "a;b"},
        {"a\nb", true, "\"a\nb\"", "\"a\nb\"", "a\nb"},
        {"a\rb", true, "\"a\rb\"", "\"a\rb\"", "a\rb"},
        {"a\u2029b", true, "\"a\u2029b\"", "\"a\u2029b\"", "a\u2029b"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte.toStdString());
        EXPECT_EQ(e.quotes_necessaires(c.texte), c.necessaires);
        EXPECT_EQ(e.ajoute_quotes_si_necessaire(c.texte), c.si_necessaire);
        EXPECT_EQ(e.ajoute_quotes_inconditionnellement(c.texte), c.inconditionnel);
        EXPECT_EQ(e.ajoute_quotes_internes_si_necessaire(c.texte), c.internes);
    }
}

TEST(Partage, AFieldNeedsQuotesForALineBreakOrOneOfTheSigns)
{
    struct Cas {
        std::u16string_view texte;
        std::u32string_view signes;
        bool demande;
    };
    const Cas cas[] = {
        {u"", U"|", false},
        {u"abc", U"", false},
        {u"a\nb", U"", true},
        {u"a\u2028b", U"", true},
        {u"a|b", U"|", true},
        {u"a\"b", U"|", false},
        {u"a\"b", U"\",;", true},
        {u"a;b", U"\",;", true},
        {u"a\U0001F600b", U"\U0001F600", true},   // a delimiter outside the BMP, as a pair
        {u"a\U0001F601b", U"\U0001F600", false},  // a pair sharing its first unit
    };
    for (const Cas& c : cas) {
        const QString texte = QString::fromUtf16(c.texte.data(), qsizetype(c.texte.size()));
        SCOPED_TRACE(texte.toStdString());
        EXPECT_EQ(ArrayPartageStream::demande_guillemets(texte, c.signes), c.demande);
    }
}

TEST(Ecrivain, BytesOfEachEncoding)
{
    using plateforme::encodage;
    struct Cas {
        const char* nom;
        plateforme::codage_texte codage;
        QByteArray attendu;   // of the record "é€" then the record "z", separated by LF
    };
    // Bytes from the Unicode Consortium mapping tables (ROMAN.TXT, CP1252.TXT) and the UTF-8
    // and UTF-16 encoding forms of the Unicode Standard.
    const Cas cas[] = {
        {"Mac Roman", {encodage::macroman, false}, "\x8E\xDB\nz"},
        {"Windows Latin 1", {encodage::windows_latin1, false}, "\xE9\x80\nz"},
        {"UTF-8", {encodage::utf8, false}, "\xC3\xA9\xE2\x82\xAC\nz"},
        {"UTF-8 with BOM", {encodage::utf8, true}, "\xEF\xBB\xBF\xC3\xA9\xE2\x82\xAC\nz"},
        {"UTF-16", {encodage::utf16le, true}, QByteArray("\xFF\xFE\xE9\x00\xAC\x20\n\x00z\x00", 10)},
        {"UTF-16 without BOM", {encodage::utf16le, false}, QByteArray("\xE9\x00\xAC\x20\n\x00z\x00", 8)},
        {"UTF-16 big-endian", {encodage::utf16be, true}, QByteArray("\xFE\xFF\x00\xE9\x20\xAC\x00\n\x00z", 10)},
        {"UTF-16 big-endian without BOM", {encodage::utf16be, false}, QByteArray("\x00\xE9\x20\xAC\x00\n\x00z", 8)},
    };
    QTemporaryDir d;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString f = d.filePath("e.txt");
        ArrayOutputStream e(f, c.codage, 59, QStringLiteral("\n"), si_necessaire);
        QStringList r1{QStringLiteral("\u00E9\u20AC")}, r2{"z"};
        e.WriteArray(r1, {T1});
        e.WriteArray(r2, {T1});
        e.Close();
        EXPECT_FALSE(e.erreur);
        EXPECT_EQ(lit_octets(f), c.attendu);
    }
    // Every result row of the pop-up is one of them.
    for (const options_fichier::ligne_codage& l : options_fichier::lignes_codage_final)
        EXPECT_TRUE(std::any_of(std::begin(cas), std::end(cas), [&](const Cas& c) { return c.codage == l.codage; }))
            << QString::fromUtf16(l.texte).toStdString();
}

TEST(Ecrivain, MissingTypesLeaveNoEmptyLine)
{
    QTemporaryDir d;
    const QString f = d.filePath("t.txt");
    ArrayOutputStream e(f, utf8, 59, QStringLiteral("\n"), si_necessaire);
    QStringList r1{"r1"}, mauvais{"a", "b"}, r2{"r2"};
    e.WriteArray(r1, {T1});
    EXPECT_EQ(e.WriteArray(mauvais, {T1}), 0);
    EXPECT_TRUE(e.erreur);
    e.WriteArray(r2, {T1});
    e.Close();
    EXPECT_EQ(lit_octets(f), "r1\nr2");
}

TEST(Ecrivain, FileAppearsOnlyCompleteOnClose)
{
    QTemporaryDir d;
    const QString f = essai::ecrit_fichier(d, "sortie.txt", "ancien contenu");
    {
        ArrayOutputStream e(f, utf8, 59, QStringLiteral("\n"), si_necessaire);
        QStringList r{"nouveau"};
        for (int i = 0; i < 20000; ++i)
            e.WriteArray(r = QStringList{"nouveau"}, {T1});
        // Written data is not yet under the file's name; the old file is untouched.
        EXPECT_EQ(lit_octets(f), "ancien contenu");
        e.Close();
        EXPECT_FALSE(e.erreur);
    }
    const QByteArray contenu = lit_octets(f);
    EXPECT_EQ(contenu.size(), 20000 * 8 - 1);
    EXPECT_TRUE(contenu.startsWith("nouveau\nnouveau"));
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"sortie.txt"});
}

TEST(Ecrivain, DestructionWithoutCloseKeepsTheContent)
{
    QTemporaryDir d;
    const QString f = d.filePath("d.txt");
    {
        ArrayOutputStream e(f, utf8, 59, QStringLiteral("\n"), si_necessaire);
        QStringList r{"x"};
        e.WriteArray(r, {T1});
    }
    EXPECT_EQ(lit_octets(f), "x");
}

TEST(Ecrivain, FileRightsFollowTheUmask)
{
    QTemporaryDir d;
    const QString f = d.filePath("droits.txt");
    const mode_t ancien = ::umask(022);
    ArrayOutputStream e(f, utf8, 59, QStringLiteral("\n"), si_necessaire);
    QStringList r{"x"};
    e.WriteArray(r, {T1});
    e.Close();
    ::umask(ancien);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    // A file replaced keeps the permissions it had.
    ASSERT_TRUE(QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ArrayOutputStream e2(f, utf8, 59, QStringLiteral("\n"), si_necessaire);
    e2.WriteArray(r, {T1});
    e2.Close();
    EXPECT_FALSE(e2.erreur);
    ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Ecrivain, CreationFailureIsReported)
{
    QTemporaryDir d;
    ArrayOutputStream e(d.filePath("absent/x.txt"), utf8, 59,
                        QStringLiteral("\n"), si_necessaire);
    EXPECT_TRUE(e.erreur);
    QStringList r{"x"};
    EXPECT_EQ(e.WriteArray(r, {T1}), 0);
    e.WriteFinLigne();
    e.Close();
    EXPECT_TRUE(e.erreur);
    EXPECT_FALSE(QFileInfo::exists(d.filePath("absent/x.txt")));
}

} // namespace

namespace {

TEST(Ecrivain, FailedWriteKeepsTheOldFileAndGivesTheCause)
{
    QTemporaryDir d;
    const QString f = essai::ecrit_fichier(d, "plein.txt", "ancien contenu");
    plateforme::fichiers::installe_panne_ecriture(
        [](const QString& c) { return c.endsWith(QStringLiteral("/plein.txt")) ? ENOSPC : 0; });
    {
        ArrayOutputStream e(f, utf8, 59, QStringLiteral("\n"), si_necessaire);
        QStringList r;
        for (int i = 0; i < 20000; ++i)
            e.WriteArray(r = QStringList{"nouveau"}, {T1});
        e.Close();
        EXPECT_TRUE(e.erreur);
        EXPECT_EQ(e.cause, ENOSPC);
    }
    plateforme::fichiers::installe_panne_ecriture({});
    EXPECT_EQ(lit_octets(f), "ancien contenu");
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plein.txt"});
}

} // namespace

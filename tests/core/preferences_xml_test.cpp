#include "aide_dossiers.h"
#include "quorvane/core/preferences.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace preferences;

namespace {

struct FichiersXml : dossiers_temporaires {
    void SetUp() override
    {
        dossiers_temporaires::SetUp();
        nouveau_dictionnaire();
    }
};

const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

} // namespace

TEST_F(FichiersXml, WrittenBytesAreExact)
{
    ASSERT_EQ(declaration.size(), 38);
    dictionnaire_parametres().insert(QStringLiteral("main_numero_codage"), QStringLiteral("7"));
    dictionnaire_parametres().insert(QStringLiteral("globale_aide"), QStringLiteral("True"));
    dictionnaire_parametres().insert(QString(), QStringLiteral("skipped"));
    const auto xml = cree_xml_depuis_dictionnaire_parametres();
    ASSERT_TRUE(xml);
    EXPECT_EQ(*xml, declaration + "<quorvane><globale_aide>True</globale_aide>"
                                  "<main_numero_codage>7</main_numero_codage></quorvane>");
    EXPECT_EQ(xml->mid(39, 8), QByteArray("quorvane"));

    const QString fichier = tmp.path() + QStringLiteral("/etat.quorvane");
    ASSERT_TRUE(exporte_xml(fichier));
    EXPECT_EQ(lit(fichier), *xml);
}

TEST_F(FichiersXml, EveryValueRoundTrips)
{
    const QString valeurs[] = {
        QString(),
        QStringLiteral("a&b<c>\"'d ]]> e"),
        QStringLiteral("x\ry"),              // a lone CR: raw it would read back as LF
        QStringLiteral("x\r\ny\nz"),
        QStringLiteral("\t lead and trail \t"),
        QStringLiteral(" "),
        QString::fromUtf16(u"GS1 \u001D data \u0001\u0000 end"),  // pasted control characters
        QStringLiteral("\x7F"),              // a lone DEL is a real value once escaped
        QStringLiteral("a\x7F"),
        QStringLiteral("back\\slash \\u0041 \\\\"),
        QString::fromUtf16(u"\\u001D\u001D"),
        QString(QChar(0xD800)) + QStringLiteral("lone surrogate"),
        QString::fromUtf16(u"\uFFFE\uFFFF"),
        QString::fromUcs4(U"\U0001F600 é € ß"),
        QStringLiteral("x").repeated(100000),
    };
    dictionnaire original;
    int i = 0;
    for (const QString& v : valeurs)
        original.insert(QStringLiteral("creer_fichier_ta_%1").arg(i++), v);
    dictionnaire_parametres() = original;
    const QString fichier = tmp.path() + QStringLiteral("/p.prefs");
    ASSERT_TRUE(exporte_xml(fichier));
    nouveau_dictionnaire();
    EXPECT_EQ(importe_xml_depuis_fichier(fichier), original.size());
    const dictionnaire relu = dictionnaire_parametres();
    for (auto it = original.cbegin(); it != original.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(relu.value(it.key()), it.value());
    }
    // Ordinary values are written plainly, only the ones XML cannot carry are escaped.
    const QByteArray octets = lit(fichier);
    EXPECT_TRUE(octets.contains("<creer_fichier_ta_2>x&#13;y</creer_fichier_ta_2>"));
    EXPECT_TRUE(octets.contains("<creer_fichier_ta_9>back\\slash \\u0041 \\\\</creer_fichier_ta_9>"));
}

TEST_F(FichiersXml, ReadingRules)
{
    struct Cas { const char* nom; QByteArray xml; int64_t resultat; dictionnaire attendu; };
    const Cas cas[] = {
        {"empty element and lone DEL", declaration + "<quorvane><a></a><b/><c>\x7F</c></quorvane>", 3,
         {{"a", ""}, {"b", ""}, {"c", ""}}},
        {"later duplicate wins", declaration + "<quorvane><a>1</a><a>2</a></quorvane>", 1, {{"a", "2"}}},
        {"first child node only", declaration + "<quorvane><a>t<x>in</x>u</a><b><x>y</x>z</b><c><![CDATA[c<d]]>e</c>"
                                                "<d><!--note-->v</d></quorvane>", 4,
         {{"a", "t"}, {"b", ""}, {"c", "c<d"}, {"d", "note"}}},
        {"entities and references", declaration + "<quorvane><a>&lt;&amp;&#233;&#x41;</a></quorvane>", 1,
         {{"a", QString::fromUtf8("<&éA")}}},
        {"pretty-printed, no declaration", "<quorvane>\n  <a>1</a>\n  <b>2</b>\n</quorvane>\n", 2, {{"a", "1"}, {"b", "2"}}},
        {"root in another case", declaration + "<Quorvane><a>1</a></Quorvane>", 1, {{"a", "1"}}},
        {"wrong root", declaration + "<kestrum><a>1</a></kestrum>", -1, {}},
        {"no children", declaration + "<quorvane></quorvane>", 0, {}},
        {"only text", declaration + "<quorvane>text</quorvane>", 0, {}},
        {"truncated", declaration + "<quorvane><a>1</a><b>2", 0, {}},
        {"not XML", "Quorvane\x00\x01", 0, {}},
        {"empty", "", 0, {}},
        {"internal entities", "<?xml version=\"1.0\"?><!DOCTYPE quorvane [<!ENTITY a \"aaaaaaaaaa\">"
                              "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><quorvane><x>&b;</x></quorvane>", 0, {}},
        {"external entity", "<?xml version=\"1.0\"?><!DOCTYPE quorvane [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                            "<quorvane><x>&e;</x></quorvane>", 0, {}},
        {"undeclared entity", declaration + "<quorvane><x>&e;</x></quorvane>", 0, {}},
        {"two roots", declaration + "<quorvane><a>1</a></quorvane><quorvane/>", 0, {}},
        {"escaped value", declaration + "<quorvane><a echappe=\"1\">\\u001D\\\\u\\u12</a></quorvane>", 1,
         {{"a", QString::fromUtf16(u"\u001D\\u\\u12")}}},
        {"backslashes without the mark", declaration + "<quorvane><a>\\u001D</a></quorvane>", 1, {{"a", "\\u001D"}}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        nouveau_dictionnaire();
        dictionnaire_parametres().insert(QStringLiteral("deja"), QStringLiteral("la"));
        const int64_t r = importe_xml_depuis_string(QByteArrayView(c.xml));
        dictionnaire attendu = c.attendu;
        attendu.insert(QStringLiteral("deja"), QStringLiteral("la"));  // kept; changed only on success
        EXPECT_EQ(dictionnaire_parametres(), attendu);
        // The result counts the whole dictionary.
        EXPECT_EQ(r, c.resultat > 0 ? attendu.size() : c.resultat);
    }
}

TEST_F(FichiersXml, Utf8TextReadsAsItsCharacters)
{
    nouveau_dictionnaire();
    EXPECT_EQ(importe_xml_depuis_string(QByteArrayView(QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane><a>é</a></quorvane>").toUtf8())), 1);
    EXPECT_EQ(dictionnaire_parametres().value(QStringLiteral("a")), QString::fromUtf8("é"));
}

TEST_F(FichiersXml, UnusableFilesReadAsNothing)
{
    EXPECT_EQ(importe_xml_depuis_fichier(tmp.path() + QStringLiteral("/absent")), 0);
    EXPECT_EQ(importe_xml_depuis_fichier(tmp.path()), 0);  // a folder
    const QString fifo = tmp.path() + QStringLiteral("/fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(importe_xml_depuis_fichier(fifo), 0);  // returns at once, never waits for a writer
    // Over the size limit: refused without being parsed.
    const QString gros = tmp.path() + QStringLiteral("/gros.prefs");
    {
        QFile f(gros);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(declaration + "<quorvane><a>");
        f.write(QByteArray(taille_max_fichier, 'x'));
        f.write("</a></quorvane>");
    }
    EXPECT_EQ(importe_xml_depuis_fichier(gros), 0);
    // Too many keys.
    QByteArray beaucoup = declaration + "<quorvane>";
    for (qsizetype i = 0; i <= nb_max_cles; ++i)
        beaucoup += "<a/>";
    beaucoup += "</quorvane>";
    nouveau_dictionnaire();
    EXPECT_EQ(importe_xml_depuis_string(QByteArrayView(beaucoup)), 0);
}

TEST_F(FichiersXml, ALinkToAPreferencesFileIsReadThroughTheLink)
{
    const QString fichier = tmp.path() + QStringLiteral("/vrai.prefs");
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(declaration + "<quorvane><a>1</a><b>2</b></quorvane>");
    }
    const QString lien = tmp.path() + QStringLiteral("/lien.prefs");
    ASSERT_EQ(::symlink(QFile::encodeName(fichier).constData(), QFile::encodeName(lien).constData()), 0);
    nouveau_dictionnaire();
    EXPECT_EQ(importe_xml_depuis_fichier(lien), 2);
    EXPECT_EQ(dictionnaire_parametres().value(QStringLiteral("b")), QStringLiteral("2"));
}

TEST_F(FichiersXml, AFailedWriteLeavesThePreviousFile)
{
    const QString dossier = tmp.path() + QStringLiteral("/prive");
    QDir().mkpath(dossier);
    const QString fichier = dossier + QStringLiteral("/Quorvane_6_0.prefs");
    dictionnaire_parametres().insert(QStringLiteral("a"), QStringLiteral("ancien"));
    ASSERT_TRUE(exporte_xml(fichier));
    const QByteArray avant = lit(fichier);

    // No room for a temporary file: the write fails and the old file stays whole.
    ASSERT_EQ(::chmod(QFile::encodeName(dossier).constData(), 0500), 0);
    dictionnaire_parametres().insert(QStringLiteral("a"), QStringLiteral("nouveau"));
    const bool ecrit = exporte_xml(fichier);
    ::chmod(QFile::encodeName(dossier).constData(), 0700);
    if (::geteuid() != 0) {
        EXPECT_FALSE(ecrit);
        EXPECT_EQ(lit(fichier), avant);
    }
    // A key that cannot name an element is left out, the rest is written.
    nouveau_dictionnaire();
    dictionnaire_parametres().insert(QStringLiteral("1bad key"), QStringLiteral("x"));
    dictionnaire_parametres().insert(QStringLiteral("bon"), QStringLiteral("y"));
    ASSERT_TRUE(exporte_xml(fichier));
    EXPECT_EQ(lit(fichier), declaration + "<quorvane><bon>y</bon></quorvane>");
}

TEST_F(FichiersXml, NewFilesKeepTheUmask)
{
    for (mode_t masque : {mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(masque);
        const mode_t avant = ::umask(masque);
        const QString fichier = tmp.path() + QStringLiteral("/m%1.prefs").arg(masque);
        dictionnaire_parametres().insert(QStringLiteral("a"), QStringLiteral("1"));
        const bool ok = exporte_xml(fichier);
        ::umask(avant);
        ASSERT_TRUE(ok);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(fichier).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~masque);
    }
}

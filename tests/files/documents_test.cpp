// RTF and CSV documents of the data to print.
#include "quorvane/files/documents.h"

#include <gtest/gtest.h>

namespace {

TEST(SortieRtf, DocumentsOfOneCode)
{
    sortie_rtf a(QStringLiteral("C128Q24C"), 24);
    EXPECT_EQ(a.creer_un_traitement_de_texte(QStringLiteral("ABC")),
              "{\\rtf1\\ansi\n{\\fonttbl{\\f0\\fnil C128Q24C;}}\n\\pard \\f0\\fs48 ABC\n}");
    sortie_rtf b(QStringLiteral("C128Q24C"), 24);
    EXPECT_EQ(b.creer_un_tableur(QStringLiteral("ABC")),
              "{\\rtf1\\ansi\n{\\fonttbl{\\f0\\fnil C128Q24C;}}\n\\trowd \\intbl \\f0\\fs48 ABC\\cell \\row\n}");
    sortie_rtf vide(QStringLiteral("F"), 10);
    EXPECT_EQ(vide.resultat_colonne(), "{\\rtf1\\ansi\n{\\fonttbl{\\f0\\fnil F;}}\n\n}");
}

TEST(SortieRtf, Columns)
{
    struct Ligne { const char* texte; bool erreur; };
    const Ligne lignes[] = {{"X", false}, {"Y", false}, {"E", true}, {"Z", false}};
    sortie_rtf p(QStringLiteral("C128Q24C"), 24), t(QStringLiteral("C128Q24C"), 24);
    for (const Ligne& l : lignes) {
        p.ajoute_ligne_transcrire_colonne_paragraphes(QString::fromUtf8(l.texte), l.erreur);
        t.ajoute_ligne_transcrire_colonne_tableau(QString::fromUtf8(l.texte), l.erreur);
    }
    const QString entete = "{\\rtf1\\ansi\n{\\fonttbl{\\f0\\fnil C128Q24C;}{\\f1\\fswiss Arial;}}\n";
    EXPECT_EQ(p.resultat_colonne(),
              entete + "\\f0\\fs48 X\n\\par Y\n\\par \\f1\\fs22 E\n\\par \\f0\\fs48 Z\n}");
    EXPECT_EQ(t.resultat_colonne(),
              entete + "\\trowd \\intbl \\f0\\fs48 X\\cell \\row\n\\trowd \\intbl Y\\cell \\row\n"
                       "\\trowd \\intbl \\f1\\fs22 E\\cell \\row\n\\trowd \\intbl \\f0\\fs48 Z\\cell \\row\n}");

    sortie_rtf e(QStringLiteral("F"), 12);
    e.ajoute_ligne_transcrire_colonne_paragraphes(QStringLiteral("E1"), true);
    e.ajoute_ligne_transcrire_colonne_paragraphes(QStringLiteral("E2"), true);
    e.ajoute_ligne_transcrire_colonne_paragraphes(QStringLiteral("B"), false);
    EXPECT_TRUE(e.resultat_colonne().endsWith("}\n\\f1\\fs22 E1\n\\par E2\n\\par \\f0\\fs24 B\n}"));

    sortie_rtf c(QStringLiteral("F"), 12);
    c.ajoute_ligne_transcrire_colonne_tableau(QStringLiteral("B"), false);
    EXPECT_FALSE(c.resultat_colonne().contains("Arial"));
}

TEST(SortieRtf, Escaping)
{
    // Escapes as Microsoft's RTF 1.9.1 reference defines them: \'hh for a Windows-1252 byte,
    // \uN (signed 16-bit, one per UTF-16 unit) after \uc0 for the rest.
    struct Cas { const char16_t* texte; const char* attendu; };
    const Cas cas[] = {
        {u"a{b}c\\d", "a\\{b\\}c\\\\d"},
        {u"\u00E9", "\\'E9"},
        {u"\u20AC", "\\'80"},                 // its Windows Latin 1 byte, not its code point
        {u"a\nb\rc\r\nd", "a\\\nb\\\nc\\\nd"},
        {u"\u0141\u0142", "\\uc0 \\u321 \\u322 "},
        {u"\uFB01", "\\uc0 \\u-1279 "},       // above U+7FFF: signed 16-bit
        {u"\U0001F600", "\\uc0 \\u-10179 \\u-8704 "},
        {u"\u00E9\u0141x", "\\'E9\\uc0 \\u321 x"},
        {u"", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.attendu);
        EXPECT_EQ(sortie_rtf::adapte_texte_rtf(QString::fromUtf16(c.texte)), QString::fromUtf8(c.attendu));
    }
}

TEST(SortieCsv, Cell)
{
    // Quoting as RFC 4180 gives it (a field with a delimiter, quote or line break is enclosed,
    // its quotes doubled); the other line breaks are treated as CR LF is.
    struct Cas { const char16_t* texte; const char16_t* attendu; };
    const Cas cas[] = {
        {u"ABC", u"ABC"},
        {u"", u""},
        {u"A,B", u"\"A,B\""},
        {u"A;B", u"\"A;B\""},
        {u"A\"B", u"\"A\"\"B\""},
        {u"A\nB", u"\"A\nB\""},
        {u"A\rB", u"\"A\rB\""},                 // a lone CR splits a cell too
        {u"A\r\nB", u"\"A\r\nB\""},
        {u"A\u2028B", u"\"A\u2028B\""},
        {u"A\u2029B", u"\"A\u2029B\""},
        {u"A\tB|C", u"A\tB|C"},
    };
    sortie_csv s;
    for (const Cas& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.texte).toStdString());
        EXPECT_EQ(s.creer_un_tableur(QString::fromUtf16(c.texte)), QString::fromUtf16(c.attendu));
    }
}

} // namespace

namespace {

const QString tete = "<!DOCTYPE html>\n<html>\n<head>\n<title>Quorvane barcode</title>\n";

TEST(SortieHtml, DocumentsOfOneCode)
{
    sortie_html h(QStringLiteral("C128Q24C"), 24);
    EXPECT_EQ(h.creer_un_traitement_de_texte(QStringLiteral("A&B")),
              tete + "</head>\n<body>\n<p style=\"font-family: C128Q24C; font-size: 24pt\">A&amp;B</p>\n</body>\n</html>");
    EXPECT_EQ(h.creer_un_tableur(QStringLiteral("A&B")),
              tete + "</head>\n<body>\n<table><tr><td style=\"font-family: C128Q24C; font-size: 24pt\">"
                     "A&amp;B</td></tr></table>\n</body>\n</html>");
    EXPECT_FALSE(h.creer_un_tableur(QStringLiteral("x")).contains("<style>"));
}

TEST(SortieHtml, Columns)
{
    const QString style_ok = "<style>\n.ok {font-family: C128Q24C; font-size: 24pt;}\n";
    const QString style_er = ".er {font-family: Arial, sans-serif; font-size: 11pt;}\n";
    sortie_html p(QStringLiteral("C128Q24C"), 24);
    p.ajoute_ligne_transcrire_colonne_paragraphes(QStringLiteral("X"), false);
    p.ajoute_ligne_transcrire_colonne_paragraphes(QStringLiteral("E<"), true);
    EXPECT_EQ(p.resultat_colonne(), tete + style_ok + style_er + "</style>\n</head>\n<body>\n"
                                    "<p class=\"ok\">X</p>\n<p class=\"er\">E&lt;</p>\n</body>\n</html>");

    sortie_html t(QStringLiteral("C128Q24C"), 24);
    t.ajoute_ligne_transcrire_colonne_tableau(QStringLiteral("X"), false);
    t.ajoute_ligne_transcrire_colonne_tableau(QStringLiteral("E"), true);
    EXPECT_EQ(t.resultat_colonne(), tete + style_ok + style_er + "</style>\n</head>\n<body>\n<table>\n"
                                    "<tr><td class=\"ok\">X</td></tr>\n<tr><td class=\"er\">E</td></tr>\n"
                                    "</table>\n</body>\n</html>");

    sortie_html b(QStringLiteral("C128Q24C"), 24);
    b.ajoute_ligne_transcrire_colonne_paragraphes(QStringLiteral("X"), false);
    EXPECT_FALSE(b.resultat_colonne().contains(".er"));

    sortie_html vide(QStringLiteral("C128Q24C"), 24);
    EXPECT_EQ(vide.resultat_colonne(), tete + style_ok + "</style>\n</head>\n<body>\n\n</body>\n</html>");
}

} // namespace

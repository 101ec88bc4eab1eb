#include "quorvane/platform/fins_ligne.h"

#include <gtest/gtest.h>

using namespace plateforme;

TEST(FinsLigne, TagsGiveTheirText)
{
    struct Cas { const char16_t* etiquette; std::optional<QString> texte; };
    const Cas cas[] = {{u"10", QStringLiteral("\n")},          {u"13", QStringLiteral("\r")},
                       {u"1310", QStringLiteral("\r\n")},      {u"2028", QString(QChar(0x2028))},
                       {u"2029", QString(QChar(0x2029))},      {u"11", std::nullopt},
                       {u"", std::nullopt},                    {u"010", std::nullopt},
                       {u"1013", std::nullopt}};
    for (const Cas& c : cas)
        EXPECT_EQ(fin_ligne_de_etiquette(c.etiquette), c.texte) << QString::fromUtf16(c.etiquette).toStdString();
}

TEST(FinsLigne, EachEncodingTakesItsEndsOfLine)
{
    // The empty text and "\n\r" are none of the five; "after" is the end of line kept once the
    // encoding is chosen.
    const QString ls(QChar(0x2028)), ps(QChar(0x2029));
    const QString fins[7] = {QString(), "\n", "\r", "\r\n", ls, ps, "\n\r"};
    struct Cas { encodage e; bool permises[7]; QString apres[7]; };
    const QString crlf = QStringLiteral("\r\n");
    const Cas cas[] = {
        {encodage::macroman, {false, true, true, false, false, false, false},
         {QString(), "\n", "\r", "\n", "\n", "\n", "\n\r"}},
        {encodage::windows_latin1, {false, false, false, true, false, false, false},
         {crlf, crlf, crlf, crlf, crlf, crlf, crlf}},
        {encodage::utf8, {false, true, true, true, true, true, false}, {QString(), "\n", "\r", crlf, ls, ps, "\n\r"}},
        {encodage::utf16le, {false, true, true, true, true, true, false}, {QString(), "\n", "\r", crlf, ls, ps, "\n\r"}},
        {encodage::utf16be, {false, true, true, true, true, true, false}, {QString(), "\n", "\r", crlf, ls, ps, "\n\r"}},
    };
    for (const Cas& c : cas)
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(testing::Message() << int(c.e) << " end of line " << fins[i].toUtf8().toHex().constData());
            EXPECT_EQ(fin_ligne_permise(c.e, fins[i]), c.permises[i]);
            EXPECT_EQ(fin_ligne_apres_codage(c.e, fins[i]), c.apres[i]);
        }
}

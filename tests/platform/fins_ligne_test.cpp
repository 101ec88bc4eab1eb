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
    // Ranks -1 and 5 are outside the five; "after" is the rank kept once the encoding is chosen.
    struct Cas { encodage e; bool permises[7]; int64_t apres[7]; };
    const Cas cas[] = {
        {encodage::macroman, {false, true, true, false, false, false, false}, {-1, 0, 1, 0, 0, 0, 5}},
        {encodage::windows_latin1, {false, false, false, true, false, false, false}, {2, 2, 2, 2, 2, 2, 2}},
        {encodage::utf8, {false, true, true, true, true, true, false}, {-1, 0, 1, 2, 3, 4, 5}},
        {encodage::utf16le, {false, true, true, true, true, true, false}, {-1, 0, 1, 2, 3, 4, 5}},
        {encodage::utf16be, {false, true, true, true, true, true, false}, {-1, 0, 1, 2, 3, 4, 5}},
    };
    for (const Cas& c : cas)
        for (int64_t rang = -1; rang <= nombre_fins_ligne; ++rang) {
            SCOPED_TRACE(testing::Message() << int(c.e) << " rank " << rang);
            EXPECT_EQ(fin_ligne_permise(c.e, rang), c.permises[rang + 1]);
            EXPECT_EQ(fin_ligne_apres_codage(c.e, rang), c.apres[rang + 1]);
        }
}

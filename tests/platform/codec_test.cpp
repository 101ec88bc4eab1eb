#include "quorvane/platform/codec.h"
#include "quorvane/platform/texte.h"

#include <gtest/gtest.h>

#include <vector>

using namespace plateforme;

TEST(Codec, CodesNameEncodingsAndMarks)
{
    struct Cas { const char16_t* code; encodage e; bool bom; };
    const Cas cas[] = {{u"MR", encodage::macroman, false},  {u"WL1", encodage::windows_latin1, false},
                       {u"U8", encodage::utf8, false},      {u"U8B", encodage::utf8, true},
                       {u"U16", encodage::utf16le, false},  {u"U16B", encodage::utf16le, true},
                       {u"U61", encodage::utf16be, false},  {u"U61B", encodage::utf16be, true}};
    for (const auto& c : cas) {
        const auto r = codage_depuis_code(QStringView(c.code));
        ASSERT_TRUE(r) << QString::fromUtf16(c.code).toStdString();
        EXPECT_EQ(r->enc, c.e);
        EXPECT_EQ(r->bom, c.bom);
        EXPECT_EQ(code_du_codage(*r), QString::fromUtf16(c.code));
    }
    EXPECT_FALSE(codage_depuis_code(u"u8"));
    EXPECT_FALSE(codage_depuis_code(u""));
    // Requests give the codes in any case.
    EXPECT_EQ(codage_depuis_code(u"u61b", Qt::CaseInsensitive), (codage_texte{encodage::utf16be, true}));
    EXPECT_FALSE(codage_depuis_code(u"u8x", Qt::CaseInsensitive));
    // A single-byte encoding has no mark: one code for both.
    EXPECT_EQ(code_du_codage({encodage::macroman, true}), QStringLiteral("MR"));
    EXPECT_EQ(code_du_codage({encodage::windows_latin1, true}), QStringLiteral("WL1"));
    // Byte-order marks as the Unicode Standard writes them (U+FEFF in each byte order).
    EXPECT_EQ(encode(u"A", codage_texte{encodage::utf16be, true}), QByteArray("\xFE\xFF\x00\x41", 4));
    EXPECT_EQ(encode(u"A", codage_texte{encodage::utf16le, true}), QByteArray("\xFF\xFE\x41\x00", 4));
}

TEST(Codec, SingleByteTablesRoundTripEveryByte)
{
    for (encodage e : {encodage::macroman, encodage::windows_latin1}) {
        QByteArray tous;
        for (int b = 0; b < 256; ++b)
            tous.append(static_cast<char>(b));
        const QString t = decode(tous, e);
        ASSERT_EQ(t.size(), 256);
        EXPECT_EQ(encode(t, e), tous);
    }
    // Known points, from the Unicode Consortium mapping tables ROMAN.TXT and CP1252.TXT:
    // MacRoman 0xA4 is the section sign, 0xD0 the en dash, 0xCA no-break space.
    EXPECT_EQ(decode("\xA4\xD0\xCA", encodage::macroman), QString::fromUtf16(u"\u00A7\u2013\u00A0"));
    EXPECT_EQ(decode("\x96\x80", encodage::windows_latin1), QString::fromUtf16(u"\u2013\u20AC"));
}

TEST(Codec, UnmappableAndBrokenInputNeverCrash)
{
    EXPECT_EQ(encode(u"a\u4E2Db", encodage::macroman), QByteArray("a?b"));
    EXPECT_FALSE(encodable(u"\u4E2D", encodage::windows_latin1));
    EXPECT_TRUE(encodable(u"\u20AC", encodage::windows_latin1));
    // Odd UTF-16 tail byte and lone surrogate replaced, pairs kept whole.
    EXPECT_EQ(decode(QByteArray("\x41\x00\x42", 3), encodage::utf16le), QString::fromUtf16(u"A\uFFFD"));
    EXPECT_EQ(decode(QByteArray("\x00\xD8\x41\x00", 4), encodage::utf16le), QString::fromUtf16(u"\uFFFDA"));
    const QString paire = QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(decode(encode(paire, encodage::utf16be), encodage::utf16be), paire);
    EXPECT_EQ(decode(QByteArray("\xC3", 1), encodage::utf8), QString::fromUtf16(u"\uFFFD"));
    // A leading mark is kept for the caller to judge (QString::fromUtf16 would drop it here).
    EXPECT_EQ(decode(QByteArray("\xEF\xBB\xBF" "A"), encodage::utf8), QStringView(u"\uFEFFA").toString());
}

TEST(Texte, ComparisonCodesFollowTheDatumEncoding)
{
    const QString s = QString::fromUtf16(u"\u00A7\u00A0\u2013");
    EXPECT_EQ(codes_comparaison(texte_donnee(s, true)), std::u32string({0xA4, 0xCA, 0xD0}));
    EXPECT_EQ(codes_comparaison(texte_donnee(s, false)), std::u32string({0xA7, 0xA0, 0x2013}));
    EXPECT_EQ(points_de_code(QString::fromUcs4(U"a\U0001F600")).size(), 2u);
}

TEST(Codec, AppendingEncodesTheSameBytes)
{
    const QString textes[] = {
        QString(), QStringLiteral("abc"), QString::fromUtf16(u"\u00E9\u20AC\u4E2D"),
        QString::fromUcs4(U"x\U0001F600y"),
        QString::fromUtf16(u"a\xD800" u"b"),   // lone high surrogate
        QString::fromUtf16(u"\xDC00"),         // lone low surrogate
    };
    for (encodage e : {encodage::macroman, encodage::windows_latin1, encodage::utf8,
                       encodage::utf16le, encodage::utf16be}) {
        for (const QString& t : textes) {
            SCOPED_TRACE(t.toStdU16String().size());
            QByteArray sortie("avant");
            encode_a_la_suite(t, e, sortie);
            EXPECT_EQ(sortie, QByteArray("avant") + encode(t, e));
        }
    }
}

// Decoding at the edges: marks kept (UTF-8 too), an odd tail byte replaced as a cut UTF-8 sequence is, lone or misordered surrogates replaced
// one unit each, pairs kept whole, in both UTF-16 byte orders and in UTF-8.
struct CasDecodage {
    const char* nom;
    QByteArray octets;
    encodage e;
    std::u16string attendu;
};

const CasDecodage cas_decodage[] = {
    {"empty", QByteArray(), encodage::utf16le, u""},
    {"one byte", QByteArray("\x41", 1), encodage::utf16be, u"\uFFFD"},
    {"mark kept LE", QByteArray("\xFF\xFE\x41\x00", 4), encodage::utf16le, u"\uFEFFA"},
    {"mark kept BE", QByteArray("\xFE\xFF\x00\x41", 4), encodage::utf16be, u"\uFEFFA"},
    {"swapped mark read as is", QByteArray("\xFE\xFF\x41\x00", 4), encodage::utf16le, u"\uFFFEA"},
    {"odd tail BE", QByteArray("\x00\x41\x00", 3), encodage::utf16be, u"A\uFFFD"},
    {"odd tail LE", QByteArray("\x41\x00\x42", 3), encodage::utf16le, u"A\uFFFD"},
    {"high then odd tail", QByteArray("\x00\xD8\x00", 3), encodage::utf16le, u"\uFFFD\uFFFD"},
    {"high at the end BE", QByteArray("\x00\x41\xD8\x00", 4), encodage::utf16be, u"A\uFFFD"},
    {"lone low LE", QByteArray("\x00\xDC\x41\x00", 4), encodage::utf16le, u"\uFFFDA"},
    {"low before high", QByteArray("\x00\xDC\x00\xD8", 4), encodage::utf16le, u"\uFFFD\uFFFD"},
    {"two highs then a low", QByteArray("\xD8\x00\xD8\x00\xDC\x00", 6), encodage::utf16be, u"\uFFFD\U00010000"},
    {"pair LE", QByteArray("\x3D\xD8\x00\xDE", 4), encodage::utf16le, u"\U0001F600"},
    {"UTF-8 empty", QByteArray(), encodage::utf8, u""},
    {"UTF-8 two-byte", QByteArray("\xC3\xA9"), encodage::utf8, u"\u00E9"},
    {"UTF-8 cut in the middle", QByteArray("a\xE2\x82" "b"), encodage::utf8, u"a\uFFFD\uFFFDb"},
    {"UTF-8 stray byte", QByteArray("\xFF" "a"), encodage::utf8, u"\uFFFDa"},
    {"UTF-8 four-byte", QByteArray("\xF0\x9F\x98\x80"), encodage::utf8, u"\U0001F600"},
    // A piece of a text may begin with U+FEFF: a character, as in UTF-16 (the readers skip the
    // mark of a file themselves).
    {"UTF-8 mark kept", QByteArray("\xEF\xBB\xBF" "a"), encodage::utf8, u"\uFEFFa"},
    {"UTF-8 mark alone kept", QByteArray("\xEF\xBB\xBF"), encodage::utf8, u"\uFEFF"},
    {"single byte empty", QByteArray(), encodage::macroman, u""},
};

TEST(Codec, DecodesTheEdgesOfEachEncoding)
{
    for (const CasDecodage& c : cas_decodage) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(decode(c.octets, c.e), QStringView(c.attendu).toString());
    }
}

TEST(Codec, DecodingIntoAReusedTextGivesTheSameText)
{
    QByteArray tous;
    for (int b = 0; b < 256; ++b)
        tous.append(static_cast<char>(b));
    std::vector<QByteArray> entrees{tous, QByteArray("\xEF\xBB\xBF" "abc\r\n")};
    for (const CasDecodage& c : cas_decodage)
        entrees.push_back(c.octets);
    for (encodage e : {encodage::macroman, encodage::windows_latin1, encodage::utf8,
                       encodage::utf16le, encodage::utf16be}) {
        // The buffer keeps what the last call left: longer, then shorter than the next text.
        QString texte(300, QChar(u'x'));
        for (const QByteArray& o : entrees) {
            SCOPED_TRACE(testing::Message() << "encoding " << int(e) << " bytes " << o.size());
            decode_dans(o, e, texte);
            EXPECT_EQ(texte, decode(o, e));
        }
    }
}

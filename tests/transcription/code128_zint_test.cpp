// Code 128 and GS1-128 against libzint: the same characters and FNC1 reach a reader, with a
// valid check symbol, and where both choose the same sets the bars are identical.
#include "aide_transcription.h"
#include "code128_decodeur.h"

#include "quorvane/transcription/codages.h"
#include "quorvane/transcription/transcription.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <map>

using namespace transcription_bibliotheque;
using aide_transcription::resultat;
using aide_transcription::transcrit;

namespace {

// Module row of a zint symbol ('1' bar, '0' space); empty when zint refuses the data.
std::string modules_zint(int symbologie, const std::string& donnees, int mode = DATA_MODE)
{
    zint_symbol* s = ZBarcode_Create();
    s->symbology = symbologie;
    s->input_mode = mode;
    std::string m;
    const int err = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(donnees.data()),
                                    static_cast<int>(donnees.size()));
    if (err < ZINT_ERROR)
        for (int x = 0; x < s->width; ++x)
            m += (s->encoded_data[0][x >> 3] >> (x & 7)) & 1 ? '1' : '0';
    ZBarcode_Delete(s);
    return m;
}

const std::map<char32_t, std::string>& dessins()
{
    static const std::map<char32_t, std::string> d = [] {
        std::map<char32_t, std::string> m;
        for (const glyphe& g : table_glyphes(famille_police::C128Q))
            m[g.caractere] = g.elements;
        return m;
    }();
    return d;
}

// Our data to print drawn as the font draws it, quiet zones left out.
std::string modules_quorvane(const QString& imprimer)
{
    std::string m;
    for (QChar g : imprimer)
        if (g != QChar(c128::glyphe_reserve))
            m += dessins().at(g.unicode());
    return m;
}

// A zint row read back into our glyphs, so the test reader can check and interpret it.
QString glyphes_depuis_modules(const std::string& m)
{
    std::map<std::string, int64_t> valeurs;
    for (int64_t v = 0; v <= 106; ++v)
        valeurs[dessins().at(c128::glyphe_valeur(v))] = v;
    QString r;
    if (m.size() < 13 + 11 + 11)
        return r;
    const std::size_t symboles = (m.size() - 13) / 11;
    for (std::size_t i = 0; i < symboles; ++i) {
        const auto v = valeurs.find(m.substr(11 * i, 11));
        if (v == valeurs.end())
            return {};
        // The check symbol is the last before the stop: written with its three glyphs.
        r += i + 1 == symboles ? c128_chaine_controle(v->second) : QString(QChar(c128::glyphe_valeur(v->second)));
    }
    if (m.substr(11 * symboles) != dessins().at(c128::glyphe_valeur(106)))
        return {};
    return r + QChar(c128::glyphe_valeur(106));
}

} // namespace

// Data from the documented examples and arbitrary text; the expected symbol is libzint's.
TEST(Code128Zint, SameCharactersAsZint)
{
    const struct {
        int64_t codage;
        const char* donnees;
        int symbologie;
        const char* pour_zint;   // nullptr: the same data
    } table[] = {
        {8, "Code 128", BARCODE_CODE128, nullptr},
        {8, "AB", BARCODE_CODE128, nullptr},
        {8, "Hello World 2026-12-14", BARCODE_CODE128, nullptr},
        {8, "A12345", BARCODE_CODE128, nullptr},
        {8, "AB123456CD", BARCODE_CODE128, nullptr},
        {8, "ab\tcd", BARCODE_CODE128, nullptr},
        {8, "ab\t\tcd", BARCODE_CODE128, nullptr},
        {8, "\t\ta\t", BARCODE_CODE128, nullptr},
        {8, "123456789012345678901234567890", BARCODE_CODE128, nullptr},
        {8, "x\x7f~{|}`", BARCODE_CODE128, nullptr},
        {9, "ABC\t123 _", BARCODE_CODE128, nullptr},
        {10, "Code 128 {b} ~x", BARCODE_CODE128B, nullptr},
        {10, "0123456789", BARCODE_CODE128B, nullptr},
        {11, "1234567890128", BARCODE_CODE128, nullptr},
        {11, "123", BARCODE_CODE128, nullptr},
        {11, "7", BARCODE_CODE128, nullptr},
        {23, "340123400017", BARCODE_CODE128, "3401234000175"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(std::to_string(c.codage) + ": " + c.donnees);
        const resultat t = transcrit(c.codage, plateforme::texte_donnee(QString::fromLatin1(c.donnees)));
        ASSERT_EQ(t.code, 0);
        const std::string z = modules_zint(c.symbologie, c.pour_zint ? c.pour_zint : c.donnees);
        ASSERT_FALSE(z.empty());
        const essai_c128::lecture nous = essai_c128::lis(t.imprimer);
        const essai_c128::lecture eux = essai_c128::lis(glyphes_depuis_modules(z));
        ASSERT_EQ(nous.erreur, "");
        ASSERT_EQ(eux.erreur, "") << z;
        EXPECT_EQ(nous.texte, eux.texte);
        // Set B alone leaves no choice: the bars must be zint's.
        if (c.symbologie == BARCODE_CODE128B) {
            EXPECT_EQ(modules_quorvane(t.imprimer), z);
        }
    }
}

// zint places FNC1 separators by the GS1 rules and checks each identifier's data: our
// symbol must carry exactly what zint's carries. Data from the documented examples and others
// with valid check digits; the expected symbol is libzint's.
TEST(Code128Zint, Gs1AgreesWithZint)
{
    const struct {
        const char* donnees;
        const char* pour_zint;
    } table[] = {
        {"(01)09501101530003(17)140704(10)AB-123", "[01]09501101530003[17]140704[10]AB-123"},
        {"(01)09501101530003(10)ABC(21)XYZ", "[01]09501101530003[10]ABC[21]XYZ"},
        {"(8006)095011015300030102(10)ABC", "[8006]095011015300030102[10]ABC"},
        {"(422)250(10)X", "[422]250[10]X"},
        {"(01)09501101530003(8005)123456(17)140704", "[01]09501101530003[8005]123456[17]140704"},
        {"(10)ABCDEFGHIJKLMNOPQRST(21)X", "[10]ABCDEFGHIJKLMNOPQRST[21]X"},
        {"(12)151231(16)160229", "[12]151231[16]160229"},
        {"(3372)123456(17)140704", "[3372]123456[17]140704"},
        {"(17)140704(3103)001250(15)150101", "[17]140704[3103]001250[15]150101"},
        {"(402)12345678901234560(8001)12345678901234(10)A", "[402]12345678901234560[8001]12345678901234[10]A"},
        {"(00)095011015300000010(21)12ab", "[00]095011015300000010[21]12ab"},
        {"(421)250ABC(10)1", "[421]250ABC[10]1"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.donnees);
        const resultat t = transcrit(12, plateforme::texte_donnee(QString::fromLatin1(c.donnees)));
        ASSERT_EQ(t.code, 0);
        const std::string z = modules_zint(BARCODE_GS1_128, c.pour_zint, GS1_MODE);
        ASSERT_FALSE(z.empty()) << "zint refuses the data";
        const essai_c128::lecture nous = essai_c128::lis(t.imprimer);
        const essai_c128::lecture eux = essai_c128::lis(glyphes_depuis_modules(z));
        ASSERT_EQ(nous.erreur, "");
        ASSERT_EQ(eux.erreur, "");
        EXPECT_EQ(QString::fromUcs4(nous.texte.data(), static_cast<qsizetype>(nous.texte.size())),
                  QString::fromUcs4(eux.texte.data(), static_cast<qsizetype>(eux.texte.size())));
    }
}

// MSI: digits of any number with an optional mod 10 check digit; libzint as oracle.
#include "quorvane/transcription/msi.h"
#include "aide_transcription.h"
#include "quorvane/transcription/codages.h"
#include "quorvane/transcription/transcription.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace transcription_bibliotheque;
using aide_transcription::symbole_zint;
using aide_transcription::verifie;
using aide_transcription::zint;

namespace {

// The «1234567» rows are the documented example (s = 26, check 4); the others are hand-computed:
// "5": 2 × 5 = 10, digit sum 1, check 9; "59": 2 × 9 = 18, digit sum 9, + 5 = 14, check 6.
TEST(Msi, Transcriptions)
{
    constexpr aide_transcription::cas_encodeur cas[] = {
        {"1234567", false, 1, 0, 0, "<12345674>", "12345674", "12345674", "4"},
        {"1234567", true, 1, 0, 0, "ç<12345674>ç", "12345674", "12345674", "4"},
        {"1234567", false, 0, 0, 0, "<1234567>", "1234567", "1234567", ""},
        {"", false, 0, 0, 0, "<>", "", "", ""},
        {"", true, 0, 0, 0, "ç<>ç", "", "", ""},
        {"", false, 1, 0, 0, "<0>", "0", "0", "0"},
        {"5", false, 1, 0, 0, "<59>", "59", "59", "9"},
        {"0", false, 1, 0, 0, "<00>", "00", "00", "0"},
        {"59", false, 1, 0, 0, "<596>", "596", "596", "6"},
        {"59", false, -7, 0, 0, "<596>", "596", "596", "6"},   // any non-zero option, one digit only
        {"12 34", false, 1, 2, 3, "", "", "", ""},
        {"12-34", true, 0, 2, 3, "", "", "", ""},
        {"A", false, 0, 2, 1, "", "", "", ""},
        {"123\uFF14", false, 1, 2, 4, "", "", "", ""},
        {"12\u2013", false, 1, 2, 3, "", "", "", ""},
    };
    for (const auto& c : cas) {
        for (const bool macroman : {false, true}) {
            verifie(15, c, macroman);
        }
    }
}

// Documented examples (MSI «1234567»; APB «123456» and «100014», the first six digits); "5" and
// "59" as above; no digit gives 0.
TEST(Msi, ChecksumOverPartOfTheSequence)
{
    const struct {
        const char32_t* chiffres;
        int64_t dernier;
        const char* attendu;
    } cas[] = {
        {U"1234567", -1, "4"}, {U"1234567", 6, "4"}, {U"1234566", 5, "6"}, {U"123456", 5, "6"},
        {U"1000140", 5, "0"},  {U"", -1, "0"},       {U"5", 0, "9"},       {U"59", -1, "6"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendu);
        EXPECT_EQ(msi_calcule_checksum(std::u32string(c.chiffres), c.dernier), QString(c.attendu));
    }
}

// Luhn's test, written independently: data followed by its check digit must pass it.
bool luhn_valide(const QString& chiffres)
{
    int somme = 0;
    for (qsizetype i = chiffres.size() - 1, j = 0; i >= 0; --i, ++j) {
        int d = chiffres[i].digitValue();
        if (j % 2 == 1) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        somme += d;
    }
    return somme % 10 == 0;
}

QString chiffres_au_hasard(std::mt19937& alea, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'0' + static_cast<char16_t>(alea() % 10));
    return s;
}

TEST(Msi, LongDataExact)
{
    std::mt19937 alea(1315);
    for (const int n : {40, 41, 1000, 1001}) {
        const QString d = chiffres_au_hasard(alea, n);
        SCOPED_TRACE(n);
        QString speciale, imprimer, reelle, legende, checksum;
        int64_t position = 0;
        ASSERT_EQ(QuorvaneBasic(15, plateforme::texte_donnee(d), false, 1, speciale, imprimer, reelle,
                                legende, checksum, position),
                  0);
        EXPECT_EQ(reelle, d + checksum);
        EXPECT_TRUE(luhn_valide(reelle));
    }
}

// The bars of our data to print in an MSI font, wide elements two modules.
std::string modules_msi(const QString& imprimer)
{
    const std::vector<glyphe> table = table_glyphes(famille_police::MsiQ);
    std::string m;
    for (const QChar c : imprimer) {
        const auto g = std::find_if(table.begin(), table.end(),
                                    [&](const glyphe& x) { return x.caractere == c.unicode(); });
        if (g == table.end())
            return "glyph missing";
        for (const char e : g->elements)
            m += std::string(e == 'B' || e == 'S' ? 2 : 1, e == 'B' || e == 'b' ? '1' : '0');
    }
    return m;
}

TEST(Msi, AgreesWithZint)
{
    std::mt19937 alea(47);
    for (int n = 1; n <= 40; ++n) {
        for (int k = 0; k < 5; ++k) {
            const QString d = chiffres_au_hasard(alea, n);
            SCOPED_TRACE(d.toStdString());
            for (const int64_t controle : {0, 1}) {
                QString speciale, imprimer, reelle, legende, checksum;
                int64_t position = 0;
                ASSERT_EQ(QuorvaneBasic(15, plateforme::texte_donnee(d), false, controle, speciale,
                                        imprimer, reelle, legende, checksum, position),
                          0);
                const symbole_zint z = zint(BARCODE_MSI_PLESSEY, controle ? 1 : 0, d);
                ASSERT_EQ(z.code, 0);
                EXPECT_EQ(reelle.toStdString(), z.texte);
                EXPECT_EQ(modules_msi(imprimer), z.modules);
            }
        }
    }
}

TEST(Msi, GlyphTable)
{
    const std::vector<glyphe> table = table_glyphes(famille_police::MsiQ);
    ASSERT_EQ(table.size(), 13u);
    for (const glyphe& g : table) {
        SCOPED_TRACE(static_cast<uint32_t>(g.caractere));
        EXPECT_GE(g.caractere, 0x21u);
        EXPECT_LE(g.caractere, 0xFBu);
        if (g.caractere >= U'0' && g.caractere <= U'9') {
            EXPECT_EQ(g.legende, QString(QChar(char16_t(g.caractere))));
            EXPECT_EQ(g.elements.size(), 8u);   // four bits, a bar and a space each
        } else {
            EXPECT_TRUE(g.legende.isEmpty());
        }
    }
}

} // namespace

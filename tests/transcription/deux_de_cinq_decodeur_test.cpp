// 2 of 5 family read back: a test-side decoder of the data to print, and libzint as an
// independent oracle for the check digits and for the bars the fonts draw.
#include "aide_transcription.h"
#include "quorvane/transcription/codages.h"
#include "quorvane/transcription/transcription.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace transcription_bibliotheque;
using aide_transcription::resultat;
using aide_transcription::symbole_zint;
using aide_transcription::transcrit;
using aide_transcription::zint;

namespace {

// Pair glyphs by pair value 0..99 and lone-digit glyphs by digit, as the font charts list them.
const std::u16string paires =
    u"!\u00E0#$%&\u00E2()*+,-./0123456789:;=?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
    u"\u00C4\u00C5\u00C7\u00C9\u00D1\u00D6\u00DC\u00E1";
const std::u16string seuls = u"\u00E9\u00E8\u00EA\u00EB\u00ED\u00EC\u00EE\u00EF\u00F1\u00F3";

// The digits a data to print carries, or nothing when it is not a well-formed 2 of 5 symbol:
// optional "ç" on both sides, "<", glyphs, ">". `entrelace`: pair glyphs and a lone last digit;
// otherwise each digit is its own glyph.
std::optional<QString> decode(const QString& imprimer, bool entrelace, bool reserves)
{
    QString t = imprimer;
    if (reserves) {
        if (!t.startsWith(u'\u00E7') || !t.endsWith(u'\u00E7') || t.size() < 2)
            return std::nullopt;
        t = t.mid(1, t.size() - 2);
    }
    if (t.size() < 2 || t.front() != u'<' || t.back() != u'>')
        return std::nullopt;
    QString chiffres;
    for (qsizetype i = 1; i + 1 < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (!entrelace) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            chiffres += QChar(c);
            continue;
        }
        if (const auto p = paires.find(c); p != std::u16string::npos) {
            chiffres += QString::number(p / 10) + QString::number(p % 10);
        } else if (const auto s = seuls.find(c); s != std::u16string::npos && i + 2 == t.size()) {
            chiffres += QString::number(s);
        } else {
            return std::nullopt;
        }
    }
    return chiffres;
}

// Digit strings of every length 0 to 40 and some random ones, the same on every run.
std::vector<QString> jeu_de_donnees()
{
    std::vector<QString> jeu = {"0", "9", "00", "99", "123456", "1234567890123", "9999999999999"};
    std::mt19937 alea(2507);
    for (int n = 0; n <= 40; ++n)
        for (int k = 0; k < 4; ++k) {
            QString s;
            for (int i = 0; i < n; ++i)
                s += QChar(u'0' + static_cast<char16_t>(alea() % 10));
            jeu.push_back(s);
        }
    return jeu;
}

TEST(TwoOfFiveDecoder, GlyphsGiveBackTheCodedDigits)
{
    struct cas {
        int64_t codage;
        bool entrelace;
    };
    for (const cas c : {cas{6, false}, cas{7, true}, cas{16, true}}) {
        for (const QString& d : jeu_de_donnees()) {
            for (const bool reserves : {false, true}) {
                for (const int64_t controle : {0, 1}) {
                    SCOPED_TRACE(QString("coding %1 «%2» reserves %3 controle %4")
                                     .arg(c.codage).arg(d).arg(reserves).arg(controle).toStdString());
                    const resultat r = transcrit(c.codage, d, reserves, {}, controle);
                    ASSERT_EQ(r.code, 0);
                    EXPECT_EQ(decode(r.imprimer, c.entrelace, reserves), std::optional(r.reelle));
                    EXPECT_EQ(r.legende, r.reelle);
                    // The data is kept, after an added "0" for interleaved 2 of 5.
                    const QString attendu = r.reelle.size() > d.size() + (controle ? 1 : 0)
                        ? "0" + d + r.checksum : d + r.checksum;
                    EXPECT_EQ(r.reelle, attendu);
                    if (c.codage == 7) {
                        EXPECT_EQ(r.reelle.size() % 2, 0);
                    }
                }
            }
        }
    }
}

TEST(TwoOfFiveDecoder, Itf14AndCipHr)
{
    for (const QString& d : jeu_de_donnees()) {
        if (d.size() == 13) {
            SCOPED_TRACE(d.toStdString());
            const resultat r = transcrit(13, d, true, {}, 1);
            ASSERT_EQ(r.code, 0);
            EXPECT_EQ(decode(r.imprimer, true, false), std::optional(r.reelle));
            EXPECT_EQ(r.reelle, d + r.checksum);
        }
        if (d.size() == 6) {
            SCOPED_TRACE(d.toStdString());
            const resultat r = transcrit(18, d, true, {}, 0);
            if (r.code == 5)
                continue;   // no valid CIP 7 digit for this number
            ASSERT_EQ(r.code, 0);
            EXPECT_EQ(decode(r.imprimer, true, true), std::optional(r.reelle));
            EXPECT_EQ(r.reelle, d + r.checksum);
        }
    }
}

// The bars our data to print draws in a font of the family, wide elements `large` modules.
std::string modules_de(const QString& imprimer, famille_police f, int large)
{
    const std::vector<glyphe> table = table_glyphes(f);
    std::string m;
    for (const QChar c : imprimer) {
        const auto g = std::find_if(table.begin(), table.end(),
                                    [&](const glyphe& x) { return x.caractere == c.unicode(); });
        if (g == table.end())
            return "glyph missing: " + QString(c).toStdString();
        for (const char e : g->elements)
            m += std::string(e == 'B' || e == 'S' ? large : 1, e == 'B' || e == 'b' ? '1' : '0');
    }
    return m;
}

// Check digits agree with libzint on the whole data set.
TEST(TwoOfFiveZint, CheckDigits)
{
    for (const QString& d : jeu_de_donnees()) {
        if (d.isEmpty())
            continue;   // libzint refuses empty data
        SCOPED_TRACE(d.toStdString());
        const resultat ne = transcrit(6, d, false, {}, 1);
        const symbole_zint zne = zint(BARCODE_C25STANDARD, 1, d);
        ASSERT_EQ(zne.code, 0) << zne.texte;
        EXPECT_EQ(ne.reelle.toStdString(), zne.texte);

        // Leading zero and check digit alike.
        for (const int64_t controle : {0, 1}) {
            const resultat e = transcrit(7, d, false, {}, controle);
            const symbole_zint ze = zint(BARCODE_C25INTER, controle ? 1 : 0, d);
            ASSERT_EQ(ze.code, 0) << ze.texte;
            EXPECT_EQ(e.legende.toStdString(), ze.texte);
        }
        if (d.size() == 13) {
            const resultat i = transcrit(13, d, false, {}, 0);
            const symbole_zint zi = zint(BARCODE_ITF14, 0, d);
            ASSERT_EQ(zi.code, 0) << zi.texte;
            EXPECT_EQ(i.reelle.toStdString(), zi.texte);
        }
    }
}

// What our fonts draw for the data to print is the symbol libzint draws for the same data.
TEST(TwoOfFiveZint, FontBars)
{
    for (const QString& d : jeu_de_donnees()) {
        if (d.isEmpty())
            continue;
        SCOPED_TRACE(d.toStdString());
        // Non-interleaved 2 of 5: the bars carry the digits, the spaces are narrow.
        const resultat ne = transcrit(6, d, false, {}, 1);
        EXPECT_EQ(modules_de(ne.imprimer, codage(6)->police, 3), zint(BARCODE_C25IND, 1, d).modules);
        for (const int64_t controle : {0, 1}) {
            const resultat e = transcrit(7, d, false, {}, controle);
            EXPECT_EQ(modules_de(e.imprimer, codage(7)->police, 3),
                      zint(BARCODE_C25INTER, controle ? 1 : 0, d).modules);
        }
        if (d.size() == 13) {
            const resultat i = transcrit(13, d, false, {}, 0);
            EXPECT_EQ(modules_de(i.imprimer, codage(13)->police, 3), zint(BARCODE_ITF14, 0, d).modules);
        }
    }
}

} // namespace

// Every Code 128 coding: the data to print, read back by the test reader, carries the input.
#include "code128_decodeur.h"

#include "quorvane/transcription/transcription.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <atomic>

using namespace transcription_bibliotheque;

namespace {

// What the bars must carry for data typed in the input notation of the Code 128 codings.
std::u32string attendu(const std::u32string& d)
{
    std::u32string r;
    for (std::size_t i = 0; i < d.size(); ++i) {
        const char32_t c = d[i];
        if (c == U'§' && i + 2 < d.size() && d[i + 1] == U'§') {
            constexpr char32_t f[] = {essai_c128::FNC1, essai_c128::FNC2, essai_c128::FNC3,
                                      essai_c128::FNC4, 0, 0, 127};
            r += f[d[i + 2] - U'1'];
            i += 2;
        } else if (c == U'§' && i + 2 < d.size()) {
            r += static_cast<char32_t>((d[i + 1] - U'0') * 10 + (d[i + 2] - U'0'));
            i += 2;
        } else if (c == 0xA0) {
            r += U' ';
        } else {
            r += c;   // "Ü", "Å", "Ä", "Ñ" are the function codes themselves
        }
    }
    return r;
}

QString texte(const std::u32string& s) { return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size())); }

void verifie_aller_retour(int64_t codage, const std::u32string& donnees, const std::u32string& porte)
{
    SCOPED_TRACE("coding " + std::to_string(codage) + ": " + texte(donnees).toStdString());
    for (bool reserves : {false, true}) {
        QString speciale, imprimer, reelle, legende, check;
        int64_t position = 0;
        const int64_t code = QuorvaneBasic(codage, plateforme::texte_donnee(texte(donnees)),
                                           reserves, 0, speciale, imprimer, reelle, legende,
                                           check, position);
        ASSERT_EQ(code, 0) << "at " << position;
        const essai_c128::lecture l = essai_c128::lis(imprimer);
        ASSERT_EQ(l.erreur, "") << imprimer.toStdString();
        EXPECT_EQ(l.reserves, reserves);
        EXPECT_EQ(texte(l.texte), texte(porte));
        if (codage == 9) {
            EXPECT_EQ(l.start, 103);
        } else if (codage == 10) {
            EXPECT_EQ(l.start, 104);
        }
        // Nothing in the data to print that a font or a result file would misread.
        for (QChar g : imprimer)
            EXPECT_TRUE(g.unicode() > 0x20 && g.unicode() != '"' && g.unicode() != '\'' &&
                        g.unicode() != 0x7F && g.unicode() <= 0xFB)
                << int(g.unicode());
    }
}

} // namespace

// Arbitrary data: the expected text is the data itself, read back by the test's own Code 128
// reader; CIP 128's check digit by hand: 3 + 0 + 2 + 4 + 0 + 1 + 3 × (4 + 1 + 3 + 0 + 0 + 7) = 55,
// so 5.
TEST(Code128RoundTrip, MixedData)
{
    const struct {
        int64_t codage;
        std::u32string_view donnees;
    } table[] = {
        {8, U"Code 128"},
        {8, U"Hello World 2026-12-14"},
        {8, U"ab\tcd\x7f" U"12345678EF"},
        {8, U"§§1" U"0109501101530003" U"§§1" U"10ABC"},
        {8, U"\t\t\tabc\t\tDEF\x01ghi"},
        {8, U"123456789012345678901234567890"},
        {8, U"Ü12Ü34Ü5Ü678ÅÄÑx"},
        {8, U"a\u00a0b§07§31Z"},
        {8, U"``{|}~0123"},
        {9, U"ABC 123\t\x1f" U"§00§§2Ñ\"'"},
        {9, U"  __^^@@0123456789"},
        {10, U"Quorvane §§7 {braces} ~ `x` ÜÅÄÑ"},
        {10, U"0123456789abcdefghijklmnopqrstuvwxyz"},
        {11, U"0123456789"},
        {11, U"1Ü2§§13ÜÜ45678"},
        {11, U"98765432109"},
        {23, U"9999999999994"},
    };
    for (const auto& c : table) {
        const std::u32string d(c.donnees);
        verifie_aller_retour(c.codage, d, attendu(d));
    }
    // CIP 128 carries the 13 digits.
    verifie_aller_retour(23, U"340123400017", U"3401234000175");
}

// Random data of each coding's own alphabet, read back through the bars.
TEST(Code128RoundTrip, RandomData)
{
    std::mt19937 alea(128);
    const std::vector<std::u32string> communs = {U"A", U"Z", U"0", U"1", U"5", U"9", U" ", U"-",
                                                 U"Ü", U"Å", U"Ä", U"Ñ", U"§§1", U"§§4"};
    const std::vector<std::u32string> seul_a = {U"\t", U"\x01", U"\x1f", U"§00", U"§27"};
    const std::vector<std::u32string> seul_b = {U"a", U"z", U"`", U"~", U"{"};
    const struct {
        int64_t codage;
        std::vector<std::u32string> alphabet;
    } codages[] = {
        {8, [&] { auto a = communs; a.insert(a.end(), seul_a.begin(), seul_a.end());
                  a.insert(a.end(), seul_b.begin(), seul_b.end()); a.push_back(U"\x7f");
                  a.push_back(U"§§7"); return a; }()},
        {9, [&] { auto a = communs; a.insert(a.end(), seul_a.begin(), seul_a.end()); return a; }()},
        {10, [&] { auto a = communs; a.insert(a.end(), seul_b.begin(), seul_b.end());
                   a.push_back(U"§§7"); return a; }()},
        {11, {U"0", U"1", U"2", U"7", U"9", U"Ü", U"§§1"}},
    };
    for (const auto& c : codages)
        for (int essai = 0; essai < 400; ++essai) {
            std::u32string d;
            const int longueur = std::uniform_int_distribution<int>(0, 24)(alea);
            // Digits come in runs often, to exercise the set C decisions.
            for (int i = 0; i < longueur; ++i) {
                const auto& a = c.alphabet;
                d += a[std::uniform_int_distribution<std::size_t>(0, a.size() - 1)(alea)];
                if (alea() % 3 == 0)
                    d += std::u32string(std::uniform_int_distribution<std::size_t>(1, 6)(alea), U'4');
            }
            verifie_aller_retour(c.codage, d, attendu(d));
            if (HasFatalFailure())
                return;
        }
}

// Encoders share no state: several threads transcribing at once get the results of one.
TEST(Code128RoundTrip, ManyThreads)
{
    const std::vector<std::pair<int64_t, QString>> donnees = {
        {8, QStringLiteral("ab\tcd12345678")}, {9, QStringLiteral("A\tB")},
        {10, QStringLiteral("Code 128")},       {11, QStringLiteral("123\u00DC4")},
        {12, QStringLiteral("(01)0950110153000(10)AB")}, {23, QStringLiteral("123456789012")},
    };
    const auto transcris = [](int64_t codage, const QString& d) {
        QString speciale, imprimer, reelle, legende, check;
        int64_t position = 0;
        QuorvaneBasic(codage, plateforme::texte_donnee(d), true, 0, speciale, imprimer, reelle,
                      legende, check, position);
        return imprimer + u'|' + reelle + u'|' + legende + u'|' + check;
    };
    std::vector<QString> attendus;
    for (const auto& [codage, d] : donnees)
        attendus.push_back(transcris(codage, d));
    std::atomic<int> ecarts{0};
    std::vector<std::thread> fils;
    for (int f = 0; f < 4; ++f)
        fils.emplace_back([&] {
            for (int tour = 0; tour < 300; ++tour)
                for (std::size_t i = 0; i < donnees.size(); ++i)
                    if (transcris(donnees[i].first, donnees[i].second) != attendus[i])
                        ++ecarts;
        });
    for (auto& f : fils)
        f.join();
    EXPECT_EQ(ecarts.load(), 0);
}

// EAN-13, EAN-8, UPC-A, UPC-E and ISBN: check digit, outputs, errors, glyphs; libzint as oracle.
#include "aide_transcription.h"
#include "quorvane/platform/codec.h"
#include "quorvane/transcription/codages.h"
#include "quorvane/transcription/transcription.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <map>
#include <random>
#include <string>

namespace tb = transcription_bibliotheque;
using aide_transcription::resultat;
using aide_transcription::transcrit;
using aide_transcription::u;

namespace {

// The bars and spaces a data to print draws in a family, one '1' or '0' per module.
std::string modules(tb::famille_police famille, const QString& imprimer, bool sans_legende = false)
{
    std::map<char32_t, tb::glyphe> par_caractere;
    for (auto& g : tb::table_glyphes(famille))
        par_caractere[g.caractere] = g;
    std::string r;
    for (char32_t c : plateforme::points_de_code(imprimer)) {
        const auto it = par_caractere.find(c);
        if (it == par_caractere.end())
            return "<glyph missing>";
        if (!(sans_legende && it->second.vide_sans_legende))
            r += it->second.elements;
    }
    return r;
}

std::string sans_marges(const std::string& m)
{
    const auto a = m.find('1');
    const auto b = m.rfind('1');
    return a == std::string::npos ? std::string() : m.substr(a, b - a + 1);
}

// The add-on gap is the only run of 7 spaces or more: UPC-E takes 9 modules here, as UPC-A
// does, where libzint takes 7; both lie in the allowed range, so the gap is compared as one mark.
std::string ecart_marque(const std::string& m)
{
    std::string r;
    std::size_t i = 0;
    while (i < m.size()) {
        std::size_t j = i;
        while (j < m.size() && m[j] == '0')
            ++j;
        if (j - i >= 7) {
            r += '_';
            i = j;
        } else {
            r += m[i++];
        }
    }
    return r;
}

// libzint's row of bars and its human-readable text.
struct zint_sortie {
    int erreur = -1;
    std::string texte, modules;
};
zint_sortie zint_encode(int symbologie, const std::string& donnees)
{
    zint_sortie z;
    zint_symbol* s = ZBarcode_Create();
    s->symbology = symbologie;
    z.erreur = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(donnees.data()),
                               static_cast<int>(donnees.size()));
    if (z.erreur < ZINT_ERROR) {
        z.texte = reinterpret_cast<const char*>(s->text);
        for (int c = 0; c < s->width; ++c)
            z.modules += ((s->encoded_data[0][c >> 3] >> (c & 7)) & 1) ? '1' : '0';
    }
    ZBarcode_Delete(s);
    return z;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The check function

// Hand-computed, weights 3 and 1 from the right (GS1 check digit): «123456789012» 92, check 8;
// «9638507» 86, check 4; «12345678901» 98, check 2; «0000000» 0. AgreesWithZint checks the
// same function against libzint on random bodies.
TEST(EanChecksum, ComputesAndVerifies)
{
    struct ligne {
        const char32_t* caracteres;
        int64_t count;
        int64_t code;
        const char* check;      // expected check ("z": left unchanged)
        int64_t position;       // expected position (77: left unchanged)
    } lignes[] = {
        {U"123456789012", 12, 0, "8", 77},
        {U"1234567890128", 12, 0, "8", 77},
        {U"1234567890127", 12, 4, "z", 13},
        {U"123456789012X", 12, 4, "z", 13},        // a non-digit check is a wrong check
        {U"12345A789012", 12, 2, "z", 6},
        {U"A23456789012", 12, 2, "z", 1},
        {U"12345678901212", 12, 0, "8", 77},       // count + 2: an add-on, no check typed
        {U"123456789012712", 12, 4, "z", 13},      // count + 3: check and 2-digit add-on
        {U"123456789012812345", 12, 0, "8", 77},   // count + 6
        {U"123456789012712345", 12, 4, "z", 13},
        {U"1234567890127123", 12, 0, "8", 77},     // count + 4: item 12 is not a check
        {U"9638507", 7, 0, "4", 77},
        {U"96385074", 7, 0, "4", 77},
        {U"96385075", 7, 4, "z", 8},
        {U"12345678901", 11, 0, "2", 77},
        {U"123456789012", 11, 0, "2", 77},
        {U"123456789013", 11, 4, "z", 12},
        {U"0000000", 7, 0, "0", 77},
        {U"\uFF11" U"23456789012", 12, 2, "z", 1}, // full-width digit
        {U"12", 12, 1, "z", 0},                    // shorter than count: refused, no overrun
    };
    for (const auto& l : lignes) {
        const std::u32string c(l.caracteres);
        SCOPED_TRACE(QString::fromStdU32String(c).toStdString() + " count " + std::to_string(l.count));
        QString check = QStringLiteral("z");
        int64_t position = 77;
        EXPECT_EQ(tb::ean_upc_calcule_verifie_checksum(c, check, position, l.count), l.code);
        EXPECT_EQ(check, u(l.check));
        EXPECT_EQ(position, l.position);
    }
}

TEST(EanChecksum, AgreesWithZint)
{
    std::mt19937 alea(12345);
    struct cas {
        int64_t count;
        int symbologie;
        int index_check;
    } cas_[] = {{12, BARCODE_EANX, 12}, {7, BARCODE_EANX, 7}, {11, BARCODE_UPCA, 11}};
    for (const auto& k : cas_) {
        for (int n = 0; n < 300; ++n) {
            std::string chiffres;
            for (int i = 0; i < k.count; ++i)
                chiffres += static_cast<char>('0' + alea() % 10);
            SCOPED_TRACE(chiffres);
            const auto z = zint_encode(k.symbologie, chiffres);
            ASSERT_LT(z.erreur, ZINT_ERROR);
            const std::u32string c(chiffres.begin(), chiffres.end());
            QString check;
            int64_t position = 0;
            ASSERT_EQ(tb::ean_upc_calcule_verifie_checksum(c, check, position, k.count), 0);
            EXPECT_EQ(check.toStdString(), z.texte.substr(static_cast<std::size_t>(k.index_check), 1));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Encoders: golden outputs

// Documented vectors of the EAN/UPC design (check digits hand-computed as in ComputesAndVerifies;
// ISBN «9781234567897»: 133, check 7); parities from the ISO/IEC 15420 tables, noted per group;
// glyphs from the EanQ/UpcQ glyph table. BarsAndCheckDigitsAgreeWithZint draws random data of
// every coding against libzint.
TEST(EanUpcEncoders, GoldenOutputs)
{
    struct ligne {
        int64_t codage;
        const char* donnees;
        bool reserves;
        const char* speciale;
        const char* imprimer;
        const char* reelle;
        const char* legende;
        const char* check;
    } lignes[] = {
        // EAN-13 «123456789012» → 8; first digit 1 gives parities AABABB.
        {1, "123456789012", false, "", "L*23E5GH=ijabci*", "1234567890128", "1 234567 890128", "8"},
        {1, "1234567890128", false, "", "L*23E5GH=ijabci*", "1234567890128", "1 234567 890128", "8"},
        {1, "123456789012", true, "", "l*23E5GH=ijabci*V", "1234567890128", "1 234567 890128 >", "8"},
        // 2-digit add-on 12: 12 mod 4 = 0, parities AA.
        {1, "12345678901212", false, "", "L*23E5GH=ijabci*WXÅYÇ", "123456789012812",
         "1 234567 890128 12", "8"},
        {1, "123456789012812", true, "", "l*23E5GH=ijabci*WXÅYÇZ", "123456789012812",
         "1 234567 890128 12 >", "8"},
        // 5-digit add-on 12345: 3·(1+3+5) + 9·(2+4) = 81, parities BABAA.
        {1, "12345678901212345", false, "", "L*23E5GH=ijabci*WXãYÇYçYÑYÖ", "123456789012812345",
         "1 234567 890128 12345", "8"},
        // Check option and special option change nothing.
        {1, "123456789012", false, "979", "L*23E5GH=ijabci*", "1234567890128", "1 234567 890128", "8"},
        // EAN-8 «9638507» → 4.
        {2, "9638507", false, "", "U*9638=fahe*", "96385074", "9638 5074", "4"},
        {2, "96385074", true, "", "u*9638=fahe*V", "96385074", "< 9638 5074 >", "4"},
        {2, "963850799", false, "", "U*9638=fahe*WXìYì", "9638507499", "9638 5074 99", "4"},
        // UPC-A «12345678901» → 2.
        {4, "12345678901", false, "", "L*123456=hijabc*", "123456789012", "1 23456 78901 2", "2"},
        {4, "123456789012", true, "", "L*123456=hijabc*m", "123456789012", "1 23456 78901 2", "2"},
        {4, "1234567890112", false, "", "L*123456=hijabc*mXÅYÇ", "12345678901212",
         "1 23456 78901 2 12", "2"},
        {4, "1234567890112", true, "", "L*123456=hijabc*mXÅYÇZ", "12345678901212",
         "1 23456 78901 2 12", "2"},
        // UPC-E «123456» → UPC-A 01234500006, check 5; check 5 gives parities BAABBA.
        {5, "123456", false, "", "K*B23EF6#", "01234565", "0 123456 5", "5"},
        {5, "1234565", true, "", "K*B23EF6#p", "01234565", "0 123456 5", "5"},
        {5, "12345612", false, "", "K*B23EF6#pXÅYÇ", "0123456512", "0 123456 5 12", "5"},
        // ISBN «123456789X» with 978 → 9781234567897; first digit 9 gives parities ABBABA.
        {20, "123456789X", false, "978", "T*7IB2D4=fghijh*", "9781234567897", "9 781234 567897", "7"},
        {20, "123456789", false, "978", "T*7IB2D4=fghijh*", "9781234567897", "9 781234 567897", "7"},
        {20, "ISBN 1-234-56789-x", true, "978", "t*7IB2D4=fghijh*V", "9781234567897",
         "9 781234 567897 >", "7"},
        {20, "isbn978-1234567897", false, "", "T*7IB2D4=fghijh*", "9781234567897", "9 781234 567897", "7"},
        {20, "978 1234567897", false, "979", "", "", "", ""},   // a space is not a separator
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(std::to_string(l.codage) + " «" + l.donnees + "»");
        const auto r = transcrit(l.codage, u(l.donnees), l.reserves, u(l.speciale), 1);
        if (*l.imprimer == 0) {
            // The one refused row: its space is an invalid character, not a separator.
            EXPECT_EQ(r.code, 2);
            EXPECT_EQ(r.position, 4);
            continue;
        }
        ASSERT_EQ(r.code, 0) << r.position;
        EXPECT_EQ(r.imprimer, u(l.imprimer));
        EXPECT_EQ(r.reelle, u(l.reelle));
        EXPECT_EQ(r.legende, u(l.legende));
        EXPECT_EQ(r.checksum, u(l.check));
        EXPECT_EQ(r.position, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Encoders: errors and their positions

// Worked out by hand: error 2 at the first refused character, error 4 at a wrong check digit
// (EAN-13 «123456789012» check 8, EAN-8 «9638507» 4, UPC-A «12345678901» 2, UPC-E «123456» 5,
// ISBN-10 «123456789» X: 210 mod 11 = 1, 11 - 1 = 10).
TEST(EanUpcEncoders, ErrorsAndPositions)
{
    struct ligne {
        int64_t codage;
        const char* donnees;
        bool macroman;
        const char* speciale;
        int64_t code;
        int64_t position;
    } lignes[] = {
        {1, "", false, "", 1, 0},
        {1, "12345678901", false, "", 1, 0},
        {1, "1234567890123456", false, "", 1, 0},        // body + 4
        {1, "1234567890123456789", false, "", 1, 0},
        {1, "12345A789012", false, "", 2, 6},
        {1, "12345 789012", false, "", 2, 6},
        {1, "1234567890127", false, "", 4, 13},
        {1, "123456789012X", false, "", 4, 13},
        {1, "12345678901281A", false, "", 2, 15},        // add-on digit
        {1, "12345678901271A", false, "", 4, 13},        // leftmost fault first
        {1, "1234567890128123A5", false, "", 2, 17},
        {1, "12é456789012", true, "", 2, 3},              // MacRoman data
        {1, "12é456789012", false, "", 2, 3},
        {1, "12٣456789012", false, "", 2, 3},             // digits of other scripts are not digits
        {2, "963850", false, "", 1, 0},
        {2, "96385075", false, "", 4, 8},
        {2, "963850A", false, "", 2, 7},
        {2, "9638507A9", false, "", 2, 8},
        {4, "123456789010", false, "", 4, 12},
        {4, "1234567890", false, "", 1, 0},
        {4, "1234567890A", false, "", 2, 11},
        {5, "12345", false, "", 1, 0},
        {5, "1234560", false, "", 4, 7},
        {5, "12345X", false, "", 2, 6},
        {5, "12345651A", false, "", 2, 9},
        {5, "1234565A", false, "", 2, 8},                // body + 2-character add-on
        {5, "1234566123", false, "", 1, 0},              // body + 4
        {20, "123456789X", false, "977", 3, 5},
        {20, "123456789X", false, "9780", 3, 5},
        {20, "", false, "978", 1, 0},
        {20, "ISBN", false, "978", 1, 0},
        {20, "12345678", false, "978", 1, 0},
        {20, "12345678901", false, "978", 1, 0},
        {20, "12345678901234", false, "978", 1, 0},
        {20, "1234567890", false, "978", 4, 10},
        {20, "1-2345-6789-0", false, "978", 4, 13},
        {20, "123456789A", false, "978", 2, 10},
        {20, "12345X789", false, "978", 2, 6},
        {20, "978123456X897", false, "", 2, 10},         // X only as the tenth of ten
        {20, "ISBN  123456789X", false, "978", 2, 6},     // one space only after ISBN
        {20, "ISBN:123456789X", false, "978", 2, 5},
        {20, "123456789", false, "", 5, 0},              // no header to add
        {20, "9771234567897", false, "978", 5, 0},
        {20, "977123456789", false, "978", 5, 0},
        {20, "9781234567890", false, "978", 4, 13},
        {20, "978-1-234-56789-0", false, "978", 4, 17},
        {20, "978–1–234–56789–0", false, "", 4, 17},    // en dashes dropped
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(std::to_string(l.codage) + " «" + l.donnees + "» " + l.speciale);
        const auto r = transcrit(l.codage, plateforme::texte_donnee(u(l.donnees), l.macroman),
                                 false, u(l.speciale));
        EXPECT_EQ(r.code, l.code);
        EXPECT_EQ(r.position, l.position);
        EXPECT_TRUE(r.imprimer.isEmpty() && r.reelle.isEmpty() && r.legende.isEmpty()
                    && r.checksum.isEmpty());
    }
}

TEST(EanUpcEncoders, IsbnDropsEveryDashForm)
{
    // Hyphen, MacRoman en dash (208), soft hyphen and Windows en dash codes in other data, and
    // the Unicode dashes, compared by code: in MacRoman data a character is its MacRoman code,
    // so only the hyphen and the en dash (208) are dashes there.
    struct ligne {
        QString donnees;
        bool macroman;
    } lignes[] = {
        {u("1-23456789-X"), false},
        {u("1-23456789-X"), true},
        {u("1–23456789–X"), true},                        // en dash, MacRoman 208
        {u("1\u00AD23456789\u00ADX"), false},            // soft hyphen
        {QString(QChar(0x96)) + u("123456789X"), false}, // Windows en dash code
        {u("1\u201223456789\u2014X"), false},
        {u("1\u221223456789\u1680X"), false},
        {u("1\u201323456789\u2212X"), false},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(l.donnees.toStdString());
        const auto r = transcrit(20, plateforme::texte_donnee(l.donnees, l.macroman), false, u("978"));
        EXPECT_EQ(r.code, 0) << r.position;
        EXPECT_EQ(r.reelle, u("9781234567897"));
    }
    // In MacRoman data: the soft hyphen, which it cannot hold; the em dash (209) and the dashes
    // MacRoman lacks are other characters, as for Code 39, Codabar, PZN and APB.
    for (const char16_t c : {u'\u00AD', u'\u2014', u'\u2012', u'\u2212', u'\u1680'}) {
        SCOPED_TRACE(static_cast<int>(c));
        const QString d = u("1") + QChar(c) + u("23456789X");
        const auto r = transcrit(20, plateforme::texte_donnee(d, true), false, u("978"));
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.position, 2);
    }
}

// ---------------------------------------------------------------------------------------------
// Bars: libzint as oracle for check digits and every module

TEST(EanUpcEncoders, BarsAndCheckDigitsAgreeWithZint)
{
    std::mt19937 alea(2024);
    auto chiffres = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>('0' + alea() % 10);
        return s;
    };
    struct cas {
        int64_t codage;
        int corps;
        int symbologie;
        tb::famille_police famille;
        std::size_t index_check;   // of the check digit in zint's text
    } cas_[] = {
        {1, 12, BARCODE_EANX, tb::famille_police::EanQ, 12},
        {2, 7, BARCODE_EANX, tb::famille_police::EanQ, 7},
        {4, 11, BARCODE_UPCA, tb::famille_police::UpcQ, 11},
        {5, 6, BARCODE_UPCE, tb::famille_police::UpcQ, 7},
        {20, 9, BARCODE_EANX, tb::famille_police::EanQ, 12},
    };
    for (const auto& k : cas_) {
        for (int n = 0; n < 200; ++n) {
            std::string corps = chiffres(k.corps);
            const int taille_addon = k.codage == 20 ? 0 : std::array{0, 2, 5}[alea() % 3];
            const std::string addon = chiffres(taille_addon);
            const bool reserves = alea() % 2;
            const std::string pour_zint = (k.codage == 20 ? "978" + corps : corps)
                + (addon.empty() ? "" : "+" + addon);
            SCOPED_TRACE(std::to_string(k.codage) + " " + pour_zint);
            const auto z = zint_encode(k.symbologie, pour_zint);
            // libzint refuses UPC-E bodies that another zero-suppression form would also give.
            if (k.codage == 5 && z.erreur == ZINT_ERROR_INVALID_DATA)
                continue;
            ASSERT_LT(z.erreur, ZINT_ERROR);
            const std::string check = z.texte.substr(k.index_check, 1);
            // Half the time the check digit is typed.
            std::string donnees = k.codage == 20 ? "978" + corps : corps;
            if (alea() % 2)
                donnees += check;
            donnees += addon;
            // ISBN: or the old 10-character form, with the check character libzint accepts.
            if (k.codage == 20 && alea() % 2) {
                for (char c : std::string("0123456789X")) {
                    if (zint_encode(BARCODE_ISBNX, corps + c).erreur < ZINT_ERROR) {
                        donnees = corps + c;
                        break;
                    }
                }
                ASSERT_EQ(donnees.size(), 10u);
            }
            const auto r = transcrit(k.codage, u(donnees.c_str()), reserves, k.codage == 20 ? u("978") : u("x"));
            ASSERT_EQ(r.code, 0) << r.position;
            EXPECT_EQ(r.checksum.toStdString(), check);
            EXPECT_EQ(ecart_marque(sans_marges(modules(k.famille, r.imprimer))), ecart_marque(z.modules));
            if (k.codage != 5) {
                EXPECT_EQ(sans_marges(modules(k.famille, r.imprimer)), z.modules);
            }
            // Every margin and quiet zone lies outside the bars.
            EXPECT_EQ(modules(k.famille, r.imprimer).find('1'), k.famille == tb::famille_police::EanQ
                          ? (k.codage == 2 ? 7u : 11u) : 9u);
        }
    }
}

TEST(EanUpcEncoders, WidthsMatchTheBarcodeGeometry)
{
    // Module counts of the output windows: EAN-13 106 with a caption font, 95 without, 113 with
    // quiet zones; EAN-8 74 / 67 / 81; UPC-A 104, 113 with quiet zones; UPC-E 60, 69 (the 95, 67
    // and 51 modules of ISO/IEC 15420, with the margins of the glyph table).
    struct ligne {
        int64_t codage;
        const char* donnees;
        bool reserves;
        std::size_t legende, sans_legende;
    } lignes[] = {
        {1, "123456789012", false, 106, 95},
        {1, "123456789012", true, 113, 113},
        {20, "9781234567897", false, 106, 95},
        {2, "9638507", false, 74, 67},
        {2, "9638507", true, 81, 81},
        {4, "12345678901", false, 104, 104},
        {4, "12345678901", true, 113, 113},
        {5, "123456", false, 60, 60},
        {5, "123456", true, 69, 69},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(std::to_string(l.codage) + (l.reserves ? " with quiet zones" : ""));
        const auto r = transcrit(l.codage, u(l.donnees), l.reserves);
        ASSERT_EQ(r.code, 0);
        const auto famille = tb::codage(l.codage)->police;
        EXPECT_EQ(modules(famille, r.imprimer).size(), l.legende);
        EXPECT_EQ(modules(famille, r.imprimer, true).size(), l.sans_legende);
    }
}

// ---------------------------------------------------------------------------------------------
// Glyph tables

TEST(EanUpcGlyphs, PrintableInBothSingleByteEncodingsAndWellFormed)
{
    for (auto famille : {tb::famille_police::EanQ, tb::famille_police::UpcQ}) {
        SCOPED_TRACE(tb::nom_famille(famille));
        const auto table = tb::table_glyphes(famille);
        ASSERT_FALSE(table.empty());
        std::map<char32_t, int> vus;
        for (const auto& g : table) {
            const QString c = QString::fromStdU32String(std::u32string(1, g.caractere));
            SCOPED_TRACE(c.toStdString());
            EXPECT_EQ(++vus[g.caractere], 1);
            EXPECT_GE(g.caractere, 0x21u);
            EXPECT_LE(g.caractere, 0xFBu);
            EXPECT_FALSE(QString(" \"',;|\\{}<>&").contains(c));
            EXPECT_TRUE(plateforme::encodable(c, plateforme::encodage::macroman));
            EXPECT_TRUE(plateforme::encodable(c, plateforme::encodage::windows_latin1));
            EXPECT_FALSE(g.elements.empty());
            EXPECT_EQ(g.elements.find_first_not_of("01"), std::string::npos);
        }
        // Every digit kind draws 7 modules with its digit under it.
        for (char32_t premier : {U'0', U'A', U'a'}) {
            for (char32_t d = 0; d < 10; ++d) {
                const auto it = std::find_if(table.begin(), table.end(),
                                             [&](const tb::glyphe& g) { return g.caractere == premier + d; });
                ASSERT_NE(it, table.end());
                EXPECT_EQ(it->elements.size(), 7u);
                EXPECT_EQ(it->legende, QString(QChar(u'0' + d)));
            }
        }
    }
}

TEST(EanUpcGlyphs, AddOnDigitsAreMacRoman80To93)
{
    // Parity A is 0x80..0x89, parity B 0x8A..0x93: 2-digit add-ons 00..03 show each pair.
    struct ligne {
        const char* addon;
        unsigned char premier, second;
    } lignes[] = {{"00", 0x80, 0x80}, {"01", 0x80, 0x8A + 1}, {"02", 0x8A, 0x80 + 2}, {"03", 0x8A, 0x8A + 3},
                  {"99", 0x8A + 9, 0x8A + 9}, {"98", 0x8A + 9, 0x80 + 8}};
    for (const auto& l : lignes) {
        SCOPED_TRACE(l.addon);
        const auto r = transcrit(1, u((std::string("123456789012") + l.addon).c_str()));
        ASSERT_EQ(r.code, 0);
        const QByteArray mr = plateforme::encode(r.imprimer, plateforme::encodage::macroman);
        ASSERT_GE(mr.size(), 3);
        EXPECT_EQ(static_cast<unsigned char>(mr[mr.size() - 3]), l.premier);
        EXPECT_EQ(mr[mr.size() - 2], 'Y');
        EXPECT_EQ(static_cast<unsigned char>(mr[mr.size() - 1]), l.second);
    }
}

TEST(EanUpcGlyphs, CaptionFreeFontsDropOnlyTheCaptionMargins)
{
    const auto ean = tb::table_glyphes(tb::famille_police::EanQ);
    QString vides;
    for (const auto& g : ean)
        if (g.vide_sans_legende)
            vides += QString::fromStdU32String(std::u32string(1, g.caractere));
    EXPECT_EQ(vides, u("KLMNOPQRSTU"));
    for (const auto& g : tb::table_glyphes(tb::famille_police::UpcQ))
        EXPECT_FALSE(g.vide_sans_legende);
}

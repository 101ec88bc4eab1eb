#include "locale_aide.h"
#include "quorvane/core/bibliotheque.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace bibliotheque;

namespace {
std::string s(const QString& q) { return q.toStdString(); }
}

TEST(TexteAides, EndsOfLineAndProductWord)
{
    EXPECT_EQ(eol(0), QString());
    EXPECT_EQ(eol(-1), QString());
    EXPECT_EQ(eol(1), QStringLiteral("\n"));
    EXPECT_EQ(eol(2), QStringLiteral("\n\n"));
    EXPECT_EQ(nom_basique_appli(), QStringLiteral("quorvane"));
}

TEST(TexteAides, DisplayedLinesBreakAtEveryLineEnd)
{
    // CR, CR LF and LF are each one line break; a paragraph (CR CR) stays an empty line.
    const std::pair<const char*, const char*> cas[] = {
        {"", ""},
        {"one line", "one line"},
        {"a\rb", "a\nb"},
        {"a\r\rb", "a\n\nb"},
        {"a\r\nb", "a\nb"},
        {"a\nb", "a\nb"},
        {"a\n\rb", "a\n\nb"},
        {"a\r\n\r\nb\r", "a\n\nb\n"},
        {"list:\r- one;\r- two.", "list:\n- one;\n- two."},
    };
    for (const auto& [texte, attendu] : cas) {
        SCOPED_TRACE(texte);
        EXPECT_EQ(s(lignes_affichees(QString::fromLatin1(texte))), attendu);
    }
}

TEST(TexteAides, MonthNamesAndEnglishDate)
{
    // Month names from the English and French calendars; dates worked by hand.
    struct Cas { int64_t mois; const char16_t* langue; const char* attendu; };
    const Cas cas[] = {{1, u"en", "January"},  {12, u"en", "December"}, {2, u"fr", "février"},
                       {8, u"fr", "août"},     {12, u"fr", "décembre"}, {0, u"en", "erreur"},
                       {13, u"fr", "erreur"},  {5, u"de", ""},          {5, u"EN", ""}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.mois);
        EXPECT_EQ(s(format_mois(c.mois, c.langue)), c.attendu);
    }
    struct Date { int j, m, a; const char* attendu; };
    const Date dates[] = {{1, 1, 2025, "January 1st, 2025"}, {2, 1, 2025, "January 2, 2025"},
                          {31, 1, 2025, "January 31, 2025"}, {21, 3, 2020, "March 21, 2020"},
                          {1, 3, 2020, "March 1st, 2020"}};
    for (const auto& d : dates) {
        SCOPED_TRACE(d.attendu);
        EXPECT_EQ(s(middle_date(QDate(d.a, d.m, d.j))), d.attendu);
        EXPECT_EQ(s(middle_date(QDateTime(QDate(d.a, d.m, d.j), QTime(9, 5, 3)))), d.attendu);
    }
}

TEST(NombreAides, IntegerTestsOnDoubles)
{
    struct Cas { double x; bool entier, quasi; };
    const double inf = std::numeric_limits<double>::infinity();
    const Cas cas[] = {{4.0, true, true},     {4.0000001, false, true}, {2.996, false, true},
                       {3.004, false, true},  {2.994, false, false},    {3.006, false, false},
                       {-1.001, false, true}, {2.5, false, false},      {1e300, true, true},
                       {-1e300, true, true},  {std::nan(""), false, false}, {inf, true, false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(is_that_double_an_integer(c.x), c.entier);
        EXPECT_EQ(is_that_double_a_quasi_integer(c.x), c.quasi);
    }
    // 0.005 away, as written, is outside: both bounds are strict.
    EXPECT_FALSE(is_that_double_a_quasi_integer(3.005));
    EXPECT_FALSE(is_that_double_a_quasi_integer(2.995));
}

TEST(NombreAides, StrFormatRoundsByModeWithoutGrouping)
{
    // Rows worked by hand from the rounding modes that bibliotheque.h describes.
    struct Cas { double x; int64_t n; mode_arrondi mode; const char* attendu; const char* virgule; };
    constexpr auto proche = mode_arrondi::plus_proche, defaut = mode_arrondi::par_defaut,
                   exces = mode_arrondi::par_exces, aucun = mode_arrondi::aucun;
    // A value outside the enumeration is taken as aucun.
    constexpr auto inconnu = static_cast<mode_arrondi>(-1);
    const Cas cas[] = {
        {12.344, 2, proche, "12.34", "12,34"},  {7.25, 1, defaut, "7.2", "7,2"},
        {7.21, 1, exces, "7.3", "7,3"},         {3.6, 0, proche, "4", "4"},
        {3.6, 0, defaut, "3", "3"},             {3.2, 0, exces, "4", "4"},
        {-2.5, 0, defaut, "-3", "-3"},          {3.6, 0, aucun, "", ""},
        {3.6, 0, inconnu, "", ""},              {0.04, 1, proche, "0.0", "0,0"},
        {-0.04, 1, proche, "0.0", "0,0"},       {-12.344, 2, proche, "-12.34", "-12,34"},
        {7.26, 1, defaut, "7.2", "7,2"},        {7.26, 1, inconnu, "7.3", "7,3"},
        {1234567.891, 2, proche, "1234567.89", "1234567,89"},
        {5.0, 3, proche, "5.000", "5,000"},     {59.96, 1, proche, "60.0", "60,0"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.attendu) + " " + std::to_string(c.x));
        {
            locale_temporaire l(QLocale(QLocale::English, QLocale::UnitedStates));
            EXPECT_EQ(s(str_format(c.x, c.n, c.mode)), c.attendu);
        }
        {
            locale_temporaire l(QLocale(QLocale::French, QLocale::France));
            EXPECT_EQ(s(str_format(c.x, c.n, c.mode)), c.virgule);
        }
    }
    // Absurd inputs stay defined.
    EXPECT_EQ(str_format(1e300, 0, mode_arrondi::plus_proche), QString::number(1e300, 'f', 0));
    EXPECT_FALSE(str_format(std::nan(""), 2, mode_arrondi::plus_proche).isEmpty());
}

TEST(NombreAides, LenientReadingNeverUndefined)
{
    const double inf = std::numeric_limits<double>::infinity();
    const int64_t max = std::numeric_limits<int64_t>::max(), min = std::numeric_limits<int64_t>::min();
    struct Cas { const char16_t* texte; double valeur; int64_t entier; };
    const Cas cas[] = {
        {u"12.9", 12.9, 12},       {u"-3.7", -3.7, -3},      {u"abc", 0, 0},
        {u"", 0, 0},               {u"  12", 12, 12},        {u"\t+7", 7, 7},
        {u"12abc", 12, 12},        {u"1,5", 1, 1},           {u".5", 0.5, 0},
        {u"-.5", -0.5, 0},         {u"5.", 5, 5},            {u"1e3", 1000, 1000},
        {u"1e", 1, 1},             {u"1e+", 1, 1},           {u"2E-1", 0.2, 0},
        {u".", 0, 0},              {u"-", 0, 0},             {u"nan", 0, 0},
        {u"inf", 0, 0},            {u"1e400", inf, max},     {u"-1e400", -inf, min},
        {u"1e-400", 0, 0},         {u"1e30", 1e30, max},     {u"-1e30", -1e30, min},
        {u"9223372036854775807", 9223372036854775807.0, max},
        {u"9223372036854775808", 9223372036854775808.0, max},
        {u"-9223372036854775808", -9223372036854775808.0, min},
        {u"-9223372036854775809", -9223372036854775809.0, min},
        {u"99999999999999999999999", 1e23, max},
        {u"9007199254740993", 9007199254740992.0, 9007199254740993LL},
        {u"\u0661\u0662", 0, 0},   // Arabic-Indic digits are not read
    };
    locale_temporaire l(QLocale(QLocale::German, QLocale::Germany));
    for (const auto& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.texte).toStdString());
        EXPECT_DOUBLE_EQ(lecture_souple(c.texte), c.valeur);
        EXPECT_EQ(lecture_souple_entier(c.texte), c.entier);
    }
    EXPECT_EQ(tronque_entier(std::nan("")), 0);
    EXPECT_EQ(tronque_entier(inf), max);
    EXPECT_EQ(tronque_entier(-inf), min);
}

TEST(NombreAides, StringToDoubleTakesCommaOrPoint)
{
    struct Cas { const char16_t* texte; double valeur; };
    const Cas cas[] = {{u"3,5", 3.5}, {u"3.5", 3.5}, {u"1,5", 1.5}, {u"abc", 0}, {u"", 0},
                       {u"203,2", 203.2}, {u"1,234.5", 1.234}, {u"600 dpi", 600}};
    locale_temporaire l(QLocale(QLocale::French, QLocale::France));
    for (const auto& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.texte).toStdString());
        EXPECT_DOUBLE_EQ(string_to_double(c.texte), c.valeur);
    }
}

TEST(TexteAides, HtmlEntities)
{
    struct Cas { QString entree; const char* attendu; };
    const Cas cas[] = {
        {QString(), ""},
        {QStringLiteral("a<b"), "a&lt;b"},
        {QStringLiteral("\"&>'"), "&quot;&amp;&gt;'"},
        {QString::fromUtf8("é"), "&#233;"},
        {QStringLiteral("x\r\ny"), "x<br>y"},
        {QStringLiteral("x\r\ry\nz"), "x<br><br>y<br>z"},
        {QStringLiteral("x\n\ry"), "x<br><br>y"},
        {QString::fromUcs4(U"\U0001F600"), "&#128512;"},
        {QString::fromUtf8("\u20AC1"), "&#8364;1"},
        {QStringLiteral("\x7F"), "\x7F"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendu);
        EXPECT_EQ(s(htmlentities_encode(c.entree)), c.attendu);
    }
}

TEST(TexteAides, ReplaceAllAndFirst)
{
    EXPECT_EQ(ReplaceAll_OK("aXbXc", "X", "--"), QStringLiteral("a--b--c"));
    EXPECT_EQ(Replace_OK("aXbXc", "X", "--"), QStringLiteral("a--bXc"));
    EXPECT_EQ(ReplaceAll_OK("abc", "", "-"), QStringLiteral("abc"));
    EXPECT_EQ(Replace_OK("abc", "", "-"), QStringLiteral("abc"));
    EXPECT_EQ(Replace_OK("abc", "z", "-"), QStringLiteral("abc"));
    EXPECT_EQ(ReplaceAll_OK("aaa", "a", "aa"), QStringLiteral("aaaaaa"));
}

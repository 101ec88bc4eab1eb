#include "quorvane/core/bibliotheque.h"
#include "quorvane/platform/fichiers_surs.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace bibliotheque {

QString eol(int64_t count)
{
    if (count <= 0)
        return {};
    // Messages need a few line breaks, never millions: cap what a bad count could allocate.
    return QString(QLatin1Char('\n')).repeated(static_cast<qsizetype>(std::min<int64_t>(count, 1 << 20)));
}

QString avec_cause(const QString& message, int cause)
{
    if (!cause)
        return message;
    return message + QStringLiteral("\n\nCause: ") + plateforme::fichiers::cause_ecriture(cause) + u'.';
}

QString lignes_affichees(const QString& texte)
{
    if (!texte.contains(u'\r'))
        return texte;
    QString t = texte;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

QString format_mois(int64_t mois, QStringView langue)
{
    static const char16_t* const en[] = {u"January", u"February", u"March",     u"April",
                                         u"May",     u"June",     u"July",      u"August",
                                         u"September", u"October", u"November", u"December"};
    static const char16_t* const fr[] = {u"janvier", u"février", u"mars",      u"avril",
                                         u"mai",     u"juin",    u"juillet",   u"août",
                                         u"septembre", u"octobre", u"novembre", u"décembre"};
    const bool est_en = langue == u"en";
    if (!est_en && langue != u"fr")
        return {};
    if (mois < 1 || mois > 12)
        return QStringLiteral("erreur");
    return QString::fromUtf16((est_en ? en : fr)[mois - 1]);
}

QString middle_date(const QDate& d)
{
    QString s = format_mois(d.month(), u"en") + QLatin1Char(' ') + QString::number(d.day());
    if (d.day() == 1)
        s += QStringLiteral("st");
    return s + QStringLiteral(", ") + QString::number(d.year());
}

QString middle_date(const QDateTime& d) { return middle_date(d.date()); }

bool is_that_double_an_integer(double x) { return x == std::round(x); }

bool is_that_double_a_quasi_integer(double x)
{
    // Rounded as a double: converting a huge value to an integer would be undefined.
    const double r = std::round(x);
    if (r == x)
        return std::isfinite(x);  // beyond 2^52 the bounds below round to x itself
    return r - 0.005 < x && x < r + 0.005;
}

QString nom_basique_appli()
{
    return QStringLiteral("Quorvane").toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
}

namespace {

double arrondit(double v, mode_arrondi mode, bool& valide)
{
    valide = true;
    switch (mode) {
    case mode_arrondi::plus_proche: return std::round(v);
    case mode_arrondi::par_defaut: return std::floor(v);
    case mode_arrondi::par_exces: return std::ceil(v);
    case mode_arrondi::aucun: break;
    }
    valide = false;
    return v;
}

QString sans_moins_zero(QString s)
{
    // "-0", "-0.00": a value that rounds to zero is not negative.
    bool que_zeros = s.startsWith(QLatin1Char('-'));
    for (qsizetype i = 1; que_zeros && i < s.size(); ++i)
        if (s[i].isDigit() && s[i] != QLatin1Char('0'))
            que_zeros = false;
    return que_zeros ? s.mid(1) : s;
}

} // namespace

QString str_format(double x, int64_t n, mode_arrondi mode)
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    if (n == 99)
        return loc.toString(x, 'g', QLocale::FloatingPointShortest);
    if (n == 0) {
        bool valide = false;
        const double a = arrondit(x, mode, valide);
        if (!valide)
            return {};
        return sans_moins_zero(QString::number(a, 'f', 0));
    }
    if (n < 0)
        return {};
    const int decimales = static_cast<int>(std::min<int64_t>(n, 40));
    const double p = std::pow(10.0, decimales);
    bool valide = false;
    const double a = arrondit(p * x, mode, valide);
    const double v = std::isfinite(a) ? a / p : x;
    return sans_moins_zero(loc.toString(v, 'f', decimales));
}

namespace {

bool chiffre(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Length of the number at the start of t (after blanks), and whether it is a plain integer.
struct prefixe {
    qsizetype debut = 0, fin = 0;
    bool entier = true;
};

prefixe prefixe_nombre(QStringView t)
{
    prefixe p;
    qsizetype i = 0;
    while (i < t.size() && (t[i] == QLatin1Char(' ') || t[i] == QLatin1Char('\t')))
        ++i;
    p.debut = i;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    qsizetype n_chiffres = 0;
    while (i < t.size() && chiffre(t[i]))
        ++i, ++n_chiffres;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        qsizetype j = i + 1, n_dec = 0;
        while (j < t.size() && chiffre(t[j]))
            ++j, ++n_dec;
        if (n_chiffres + n_dec > 0) {
            i = j;
            n_chiffres += n_dec;
            p.entier = false;
        }
    }
    if (n_chiffres == 0) {
        p.fin = p.debut;
        return p;
    }
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < t.size() && (t[j] == QLatin1Char('-') || t[j] == QLatin1Char('+')))
            ++j;
        if (j < t.size() && chiffre(t[j])) {
            while (j < t.size() && chiffre(t[j]))
                ++j;
            i = j;
            p.entier = false;
        }
    }
    p.fin = i;
    return p;
}

std::string ascii(QStringView t)
{
    std::string s;
    s.reserve(static_cast<size_t>(t.size()));
    for (QChar c : t)
        s.push_back(static_cast<char>(c.unicode()));
    return s;
}

double lit_double(const std::string& s)
{
    const char* d = s.data();
    const char* f = s.data() + s.size();
    const bool negatif = *d == '-';
    if (*d == '+' || *d == '-')
        ++d;
    double v = 0;
    const auto r = std::from_chars(d, f, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large gives infinity; too small, zero. Tell them apart by the exponent's sign.
        const auto e = s.find_first_of("eE");
        const bool exposant_negatif = e != std::string::npos && e + 1 < s.size() && s[e + 1] == '-';
        v = exposant_negatif ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (r.ec != std::errc()) {
        v = 0;
    }
    return negatif ? -v : v;
}

} // namespace

double lecture_souple(QStringView texte)
{
    const prefixe p = prefixe_nombre(texte);
    if (p.fin == p.debut)
        return 0;
    return lit_double(ascii(texte.mid(p.debut, p.fin - p.debut)));
}

int64_t tronque_entier(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= 9223372036854775808.0)
        return std::numeric_limits<int64_t>::max();
    if (x < -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(x);
}

int64_t lecture_souple_entier(QStringView texte)
{
    const prefixe p = prefixe_nombre(texte);
    if (p.fin == p.debut)
        return 0;
    const std::string s = ascii(texte.mid(p.debut, p.fin - p.debut));
    if (!p.entier)
        return tronque_entier(lit_double(s));
    const char* d = s.data();
    const bool negatif = *d == '-';
    if (*d == '+' || *d == '-')
        ++d;
    // Exact integer reading with saturation.
    uint64_t u = 0;
    const auto r = std::from_chars(d, s.data() + s.size(), u);
    const bool deborde = r.ec == std::errc::result_out_of_range;
    if (negatif) {
        if (deborde || u > uint64_t(1) << 63)
            return std::numeric_limits<int64_t>::min();
        return u == uint64_t(1) << 63 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(u);
    }
    if (deborde || u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(u);
}

double string_to_double(QStringView texte)
{
    return lecture_souple(ReplaceAll_OK(texte.toString(), QStringLiteral(","), QStringLiteral(".")));
}

QString htmlentities_encode(const QString& s)
{
    if (s.isEmpty())
        return {};
    QString r;
    r.reserve(s.size() + s.size() / 4);
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t c = s[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s[i], s[i + 1]);
            ++i;
        }
        switch (c) {
        case U'"': r += QStringLiteral("&quot;"); break;
        case U'&': r += QStringLiteral("&amp;"); break;
        case U'<': r += QStringLiteral("&lt;"); break;
        case U'>': r += QStringLiteral("&gt;"); break;
        default:
            if (c > 127)
                r += QStringLiteral("&#") + QString::number(static_cast<uint32_t>(c)) + QLatin1Char(';');
            else
                r += QChar(static_cast<char16_t>(c));
        }
    }
    QString sortie;
    sortie.reserve(r.size());
    for (qsizetype i = 0; i < r.size(); ++i) {
        if (r[i] == QLatin1Char('\r')) {
            if (i + 1 < r.size() && r[i + 1] == QLatin1Char('\n'))
                ++i;
            sortie += QStringLiteral("<br>");
        } else if (r[i] == QLatin1Char('\n')) {
            sortie += QStringLiteral("<br>");
        } else {
            sortie += r[i];
        }
    }
    return sortie;
}

QString ReplaceAll_OK(const QString& source, const QString& cherche, const QString& remplace)
{
    if (cherche.isEmpty())
        return source;
    QString r = source;
    return r.replace(cherche, remplace, Qt::CaseSensitive);
}

QString Replace_OK(const QString& source, const QString& cherche, const QString& remplace)
{
    if (cherche.isEmpty())
        return source;
    const qsizetype i = source.indexOf(cherche, 0, Qt::CaseSensitive);
    if (i < 0)
        return source;
    QString r = source;
    return r.replace(i, cherche.size(), remplace);
}

bool sur_pour_shell(char32_t c)
{
    if (c >= 0x80)
        return true;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '_': case '-': case '.': case '/': case ':': case ',': case '+': case '=': case '@': case '%':
        return true;
    default:
        return false;
    }
}

QString protege_shell(const QString& mot)
{
    bool sur = !mot.isEmpty() && mot[0] != u'~';
    for (const char32_t c : mot.toUcs4())
        sur = sur && sur_pour_shell(c);
    if (sur)
        return mot;
    QString r = mot;
    r.replace(QLatin1String("'"), QLatin1String("'\\''"));
    return u'\'' + r + u'\'';
}

} // namespace bibliotheque

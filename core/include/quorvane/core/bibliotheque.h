#pragma once
// Small text, number and date helpers used everywhere. Stateless and thread-safe.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace bibliotheque {

// count copies of the end of line ("\n"); "" for count <= 0.
QString eol(int64_t count = 1);
// A write failure's message followed, when a cause was found (an errno), by an empty line and
// "Cause: " with the cause in words ("no space left on the disk", "not allowed to write there").
QString avec_cause(const QString& message, int cause);
// A text as the interface displays it: CR LF, a lone CR and LF each become one line break ("\n").
// Every widget that shows a text of the system goes through it: Qt draws a CR as a space.
QString lignes_affichees(const QString& texte);

// Month name in "en" or "fr"; "erreur" for a month outside 1..12; "" for another language.
QString format_mois(int64_t mois, QStringView langue);
// "March 1st, 2020", "March 2, 2020": only day 1 takes a suffix.
QString middle_date(const QDate& d);
QString middle_date(const QDateTime& d);

// x equals x rounded to the nearest integer.
bool is_that_double_an_integer(double x);
// x lies strictly within 0.005 of the nearest integer.
bool is_that_double_a_quasi_integer(double x);

// "quorvane": root element of the settings files and product word of the update check.
QString nom_basique_appli();

// How str_format rounds: to the nearest, down (floor), up (ceiling), or not at all.
enum class mode_arrondi { plus_proche, par_defaut, par_exces, aucun };
// x rounded to n decimals as text, with the decimal separator of the default locale.
// n = 99: short form; n = 0: rounded to an integer by mode, "" for aucun;
// n > 0: exactly n decimals, the scaled value rounded by mode (no rounding step for aucun).
QString str_format(double x, int64_t n, mode_arrondi mode);

// Lenient reading: the number at the start of the text ("." as decimal point, leading blanks
// skipped, optional sign and exponent); 0 when the text does not begin with a number.
// Never undefined: overflow gives +/-infinity.
double lecture_souple(QStringView texte);
// The same, truncated toward zero to an integer; saturates at the int64 bounds, NaN gives 0.
// An integer text is read exactly (no detour through a double).
int64_t lecture_souple_entier(QStringView texte);
// Truncation toward zero of a double, saturating; NaN gives 0.
int64_t tronque_entier(double x);

// Every "," turned into "." then read leniently: "3,5" and "3.5" both give 3.5.
double string_to_double(QStringView texte);

// HTML entities for " & < > and every code point above 127; line ends (CR LF, CR, LF) -> "<br>".
QString htmlentities_encode(const QString& s);

// Replace every / the first occurrence (case-sensitive). An empty searched text changes nothing.
QString ReplaceAll_OK(const QString& source, const QString& cherche, const QString& remplace);
QString Replace_OK(const QString& source, const QString& cherche, const QString& remplace);

// Characters a POSIX shell reads as they are, outside quotes, anywhere in a word.
bool sur_pour_shell(char32_t c);
// A word as a POSIX shell reads it back unchanged: as is when it holds no character special to
// the shell, else between single quotes (a quote inside written '\'').
QString protege_shell(const QString& mot);

} // namespace bibliotheque

#pragma once
// Every text of the files layer that reaches the operator, in one table.
#include <QString>

namespace textes_fichiers {

inline QString texte(const char16_t* t) { return QString::fromUtf16(t); }

// Writer: the text put in place of a field that needed quotes the mode forbids.
inline constexpr const char16_t* guillemets_necessaires = u"Error: quotes needed";

// Reader: the long-record question, after "<count>", and its two buttons.
inline constexpr const char16_t* ligne_longue =
    u" characters have been read from the input data file without any end of line has been "
    u"found!\n\nThe selected coding for this file does not appear correctly or this file does not "
    u"appear to be structured!";
inline constexpr const char16_t* annuler = u"Cancel";
inline constexpr const char16_t* poursuivre = u"Go on";

// File types as the file dialogs name them.
inline constexpr const char16_t* type_natif = u"Quorvane";
inline constexpr const char16_t* type_texte = u"Generic Text";
inline constexpr const char16_t* type_csv = u"CSV Text";
inline constexpr const char16_t* texte_tabulation = u"Text (delimiter: tab)";
inline constexpr const char16_t* texte_virgule = u"Text (delimiter: comma)";
inline constexpr const char16_t* texte_point_virgule = u"Text (delimiter: colon)";
inline constexpr const char16_t* texte_barre = u"Text (delimiter: vertical bar)";
inline constexpr const char16_t* texte_simple = u"Text";

} // namespace textes_fichiers

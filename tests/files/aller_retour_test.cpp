// Writer then reader: every encoding, delimiter, quote protection and end of line, with the
// awkward fields. What the reader gives back, written again with the kinds it found and the
// protection "idem file to transcribe", is the same file byte for byte.
#include "outils.h"

#include "quorvane/files/ecrivain.h"

using ArrayPartageStream::protection_guillemets;
using ArrayPartageStream::type_mot;

namespace {

using plateforme::encodage;
struct Encodage {
    const char* nom;
    plateforme::codage_texte ecriture;
    encodage lecture;
    bool unicode;   // holds every character
};
constexpr Encodage encodages[] = {
    {"Mac Roman", {encodage::macroman, false}, encodage::macroman, false},
    {"Windows Latin 1", {encodage::windows_latin1, false}, encodage::windows_latin1, false},
    {"UTF-8", {encodage::utf8, false}, encodage::utf8, true},
    {"UTF-8 with BOM", {encodage::utf8, true}, encodage::macroman, true},   // the mark wins over the choice
    {"UTF-16", {encodage::utf16le, true}, encodage::windows_latin1, true},
    {"UTF-16 without BOM", {encodage::utf16le, false}, encodage::utf16le, true},
    {"UTF-16 big-endian", {encodage::utf16be, true}, encodage::utf8, true},
    {"UTF-16 big-endian without BOM", {encodage::utf16be, false}, encodage::utf16be, true},
};
constexpr std::int64_t delimiteurs[] = {9, 59, 44, 124};
constexpr protection_guillemets modes[] = {
    protection_guillemets::jamais, protection_guillemets::idem_origine,
    protection_guillemets::si_necessaire, protection_guillemets::toujours};
const char16_t* const fins_de_ligne[] = {u"\n", u"\r", u"\r\n", u"\u2028", u"\u2029"};

// Fields a program may produce; `bare` ones can be written without quotes.
struct Champ {
    const char16_t* texte;
    bool unicode_seulement;
    bool sans_guillemets;   // never needs quotes whatever the delimiter
};
const Champ champs[] = {
    {u"", false, true},
    {u"plain", false, true},
    {u"with;semi", false, false},
    {u"with,comma", false, false},
    {u"with|bar", false, false},
    {u"with\ttab", false, false},
    {u"quote\"inside", false, true},
    {u"\"leading", false, false},
    {u"trailing\"", false, true},
    {u"\"\"", false, false},
    {u"line\nfeed", false, false},
    {u"cr\rreturn", false, false},
    {u"crlf\r\nboth", false, false},
    {u"\nstarts", false, false},
    {u"ends\r", false, false},
    {u"ls\u2028sep", true, false},
    {u"ps\u2029sep", true, false},
    {u"\u00E9\u20AC\u00FF", false, true},
    {u"\U0001F600 \u4E2D", true, true},
};

// Records of several fields, with empty fields first, last and in the middle.
QList<QStringList> enregistrements_pour(bool unicode, bool tout, std::int64_t delimiteur)
{
    QStringList utiles;
    for (const Champ& c : champs) {
        if (c.unicode_seulement && !unicode)
            continue;
        if (!tout && !c.sans_guillemets)
            continue;
        QString t = QString::fromUtf16(c.texte);
        // In mode "never" a field starting with a quote would read back as quoted.
        if (!tout && t.startsWith(QLatin1Char('"')))
            continue;
        if (!tout && t.contains(QChar(char16_t(delimiteur))))
            continue;
        utiles << t;
    }
    QList<QStringList> r;
    for (const QString& t : utiles)
        r.append({QStringLiteral("k"), t, QString()});
    r.append({QString(), QStringLiteral("x"), QString()});
    r.append(utiles);
    return r;
}

TEST(AllerRetour, EveryCombinationRoundTrips)
{
    QTemporaryDir d;
    int combinaisons = 0;
    for (const Encodage& enc : encodages) {
        for (std::int64_t delim : delimiteurs) {
            for (protection_guillemets mode : modes) {
                for (const char16_t* fin : fins_de_ligne) {
                    const QString eol = QString::fromUtf16(fin);
                    if (!enc.unicode && (eol == u"\u2028" || eol == u"\u2029"))
                        continue;
                    SCOPED_TRACE(testing::Message() << enc.nom << " delimiter " << delim
                                 << " mode " << static_cast<int>(mode) << " eol "
                                 << eol.toUtf8().toHex().constData());
                    ++combinaisons;
                    const bool jamais = mode == protection_guillemets::jamais;
                    const QList<QStringList> source = enregistrements_pour(enc.unicode, !jamais, delim);

                    const QString premier = d.filePath("premier.txt");
                    {
                        ArrayOutputStream e(premier, enc.ecriture, delim, eol, mode);
                        for (QStringList r : source) {
                            const QList<type_mot> types(r.size(), type_mot::a_proteger_si_necessaire);
                            EXPECT_EQ(e.WriteArray(r, types), 0);
                        }
                        e.Close();
                        ASSERT_FALSE(e.erreur);
                    }

                    ArrayInputStream l(premier, enc.lecture, delim, delim);
                    ASSERT_FALSE(l.erreur);
                    const QList<essai::enregistrement> lus = essai::lit_tout(l);
                    EXPECT_FALSE(l.erreur);
                    l.Close();
                    ASSERT_EQ(lus.size(), source.size());
                    for (qsizetype i = 0; i < source.size(); ++i)
                        EXPECT_EQ(lus[i].champs, source[i]) << "record " << i;

                    // Written back as read, with the protection of the source file.
                    if (mode == protection_guillemets::jamais)
                        continue;
                    const QString second = d.filePath("second.txt");
                    {
                        ArrayOutputStream e(second, enc.ecriture, delim, eol,
                                            protection_guillemets::idem_origine);
                        for (essai::enregistrement r : lus)
                            e.WriteArray(r.champs, r.types);
                        e.Close();
                        ASSERT_FALSE(e.erreur);
                    }
                    EXPECT_EQ(essai::lit_octets(second), essai::lit_octets(premier));
                }
            }
        }
    }
    EXPECT_EQ(combinaisons, 8 * 4 * 4 * 5 - 2 * 4 * 4 * 2);
}

} // namespace

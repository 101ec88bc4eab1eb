#include "quorvane/fonts/causes_echec.h"

#include <gtest/gtest.h>

#include <string>

using namespace polices_fonctions;

namespace {

// What a text names that is none of the values: the braces left once every value is filled in.
QString inconnus(const char16_t* texte)
{
    const QString rempli = remplit(QStringView(texte), [](champ) { return QString(); });
    QString restes;
    for (qsizetype i = 0; (i = rempli.indexOf(u'{', i)) >= 0; ++i)
        restes += rempli.mid(i, rempli.indexOf(u'}', i) + 1 - i) + u' ';
    return restes;
}

} // namespace

// Every text of every cause names only values the report has: a name that is none would reach the
// operator as it is written, braces and all.
TEST(CausesEchec, EveryTextNamesOnlyValuesTheReportHas)
{
    // The check itself sees a name that is none of the values, alone or among known ones.
    EXPECT_EQ(inconnus(u"{inconnu}").toStdString(), "{inconnu} ");
    EXPECT_EQ(inconnus(u"{n} fonts in {dossiers}: {nom}").toStdString(), "{dossiers} ");
    for (const texte_cause& t : textes_causes) {
        SCOPED_TRACE("cause " + std::to_string(int(t.c)));
        for (const char16_t* texte : {t.une, t.plusieurs, t.reparation, t.liste}) {
            if (texte) {
                EXPECT_EQ(inconnus(texte).toStdString(), "") << QString::fromUtf16(texte).toStdString();
            }
        }
    }
}

// Rows of the create-file page: the counter arithmetic, the previews, the columns of a run.
#include "quorvane/ui/pages/creer_fichier/sequence.h"

#include "quorvane/tests/support/cas_nommes.h"

#include <gtest/gtest.h>

#include "outils.h"

using namespace creer_fichier;
using ArrayPartageStream::type_mot;

namespace {

struct cas_sequence {
    const char* nom;
    const char16_t* gauche;
    const char16_t* variable;
    const char16_t* droite;
    const char16_t* increment;
    const char16_t* lignes;
    const char16_t* premier;   // first-row preview
    const char16_t* dernier;   // last-row preview
};
using essais::PrintTo;

// Worked examples of the page's description, then the limits of the three digit fields.
constexpr cas_sequence cas[] = {
    {"ConstantsAroundPaddedCounter", u"A", u"007", u"B", u"5", u"3", u"A007B", u"A017B"},
    {"WidthIsAMinimumNeverACut", u"", u"9", u"", u"1", u"12", u"9", u"20"},
    {"AllZeroVariableKeepsItsWidth", u"", u"000", u"", u"1", u"3", u"000", u"002"},
    {"LeadingZerosThenGrowth", u"", u"0098", u"", u"5", u"3", u"0098", u"0108"},
    {"CounterGrowsPastTypedWidth", u"", u"7", u"", u"5", u"3", u"7", u"17"},
    {"OneRowLastIsFirst", u"L", u"042", u"R", u"999", u"1", u"L042R", u"L042R"},
    {"IncrementZeroEmptiesLast", u"A", u"1", u"B", u"0", u"3", u"A1B", u""},
    {"IncrementZeroTypedWithZeros", u"A", u"1", u"B", u"000", u"3", u"A1B", u""},
    {"EmptyIncrementEmptiesLast", u"A", u"1", u"B", u"", u"3", u"A1B", u""},
    {"RowCountZeroEmptiesLast", u"A", u"1", u"B", u"5", u"0", u"A1B", u""},
    {"EmptyVariableEmptiesBoth", u"A", u"", u"B", u"5", u"3", u"", u""},
    {"NineDigitWidthHeldToTheLastOfMostRows", u"", u"000000001", u"", u"1", u"9999999", u"000000001",
     u"009999999"},
    // 999,999,999 + (9,999,999 - 1) x 999: the largest last row, eleven digits.
    {"LargestLastRow", u"", u"999999999", u"", u"999", u"9999999", u"999999999", u"10989998001"},
    {"LargestLastRowWithConstants", u"X-", u"999999999", u"-Y", u"999", u"9999999", u"X-999999999-Y",
     u"X-10989998001-Y"},
};

class Sequence : public testing::TestWithParam<cas_sequence> {};

TEST_P(Sequence, PreviewsOfFirstAndLastRows)
{
    const cas_sequence& c = GetParam();
    modele_creer_fichier m;
    m.increment_change(QStringView(c.increment));
    m.nb_lignes_change(QStringView(c.lignes));
    const apercus a = m.maj_saisie(QString::fromUtf16(c.gauche), QString::fromUtf16(c.variable),
                                   QString::fromUtf16(c.droite));
    EXPECT_EQ(a.tout_premier, QString::fromUtf16(c.premier));
    EXPECT_EQ(a.tout_dernier, QString::fromUtf16(c.dernier));
}

INSTANTIATE_TEST_SUITE_P(Table, Sequence, testing::ValuesIn(cas), essais::nom_du_cas());

TEST(SequenceValues, RunValuesTakenOnlyWhenBothCountsAreSet)
{
    modele_creer_fichier m;
    m.increment_change(u"2");
    m.nb_lignes_change(u"4");
    m.maj_saisie(QStringLiteral("L"), QStringLiteral("0010"), QStringLiteral("R"));
    EXPECT_EQ(m.chaine_gauche_initiale, u"L");
    EXPECT_EQ(m.chaine_droite_initiale, u"R");
    EXPECT_EQ(m.valeur_variable_initiale, 10u);
    EXPECT_EQ(m.nb_chiffres_mini, 4);
    EXPECT_EQ(m.valeur_variable_a_coder, 16u);
    EXPECT_EQ(m.calcul_chaine_a_coder(), u"L0016R");

    // With the increment emptied the last preview goes, and the run values stay as they were.
    m.increment_change(u"");
    const apercus a = m.maj_saisie(QStringLiteral("Z"), QStringLiteral("5"), QStringLiteral("Z"));
    EXPECT_EQ(a.tout_premier, u"Z5Z");
    EXPECT_TRUE(a.tout_dernier.isEmpty());
    EXPECT_EQ(m.chaine_gauche_initiale, u"L");
    EXPECT_EQ(m.valeur_variable_initiale, 10u);
}

TEST(SequenceValues, DigitFieldValues)
{
    EXPECT_EQ(valeur_champ(u""), 0u);
    EXPECT_EQ(valeur_champ(u"000"), 0u);
    EXPECT_EQ(valeur_champ(u"0098"), 98u);
    EXPECT_EQ(valeur_champ(u"999999999"), 999999999u);
    EXPECT_EQ(valeur_champ(u"99999999999999999999999"), UINT64_MAX);
    EXPECT_EQ(valeur_champ(u"12ab"), 12u);

    modele_creer_fichier m;
    m.nb_lignes_change(u"9999999");
    EXPECT_EQ(m.nb_lignes_a_creer, 9999999);
    m.increment_change(u"999");
    EXPECT_EQ(m.increment, 999u);
}

TEST(SequenceValues, PaddedNumbers)
{
    EXPECT_EQ(nombre_complete(0, 0), u"0");
    EXPECT_EQ(nombre_complete(0, 3), u"000");
    EXPECT_EQ(nombre_complete(7, 3), u"007");
    EXPECT_EQ(nombre_complete(1000, 3), u"1000");
    EXPECT_EQ(nombre_complete(UINT64_MAX, 1), u"18446744073709551615");
    QString s = QStringLiteral("ab");
    ajoute_nombre_complete(s, 42, 5);
    EXPECT_EQ(s, u"ab00042");
}

TEST(SequenceValues, EnglishOrdinals)
{
    const std::pair<int64_t, const char16_t*> attendus[] = {
        {1, u"st"},  {2, u"nd"},  {3, u"rd"},  {4, u"th"},   {10, u"th"},  {11, u"th"},  {12, u"th"},
        {13, u"th"}, {21, u"st"}, {22, u"nd"}, {23, u"rd"},  {101, u"st"}, {111, u"th"}, {112, u"th"},
        {113, u"th"}, {1002, u"nd"}, {9999999, u"th"},
    };
    for (const auto& [n, s] : attendus)
        EXPECT_EQ(suffixe_ordinal(n), QStringView(s)) << n;
}

struct cas_colonnes {
    colonnes_demandees choix;
    colonnes_demandees disponibles;
    int64_t code;
    int64_t checksum, reel, legende;
};

TEST(Columns, CodeAndIndexesOfEveryCombination)
{
    const colonnes_demandees tout{true, true, true};
    const cas_colonnes cas_c[] = {
        {{false, false, false}, tout, 0, -1, -1, -1},
        {{true, false, false}, tout, 1, 2, -1, -1},
        {{false, true, false}, tout, 2, -1, 2, -1},
        {{false, false, true}, tout, 3, -1, -1, 2},
        {{true, true, false}, tout, 12, 2, 3, -1},
        {{true, false, true}, tout, 13, 2, -1, 3},
        {{false, true, true}, tout, 23, -1, 2, 3},
        {{true, true, true}, tout, 123, 2, 3, 4},
        // A column asked for that the coding does not produce is not written.
        {{true, true, true}, {true, false, false}, 1, 2, -1, -1},
        {{false, false, true}, {true, true, false}, 0, -1, -1, -1},
        {{true, true, true}, {false, true, true}, 23, -1, 2, 3},
    };
    for (const auto& c : cas_c) {
        const plan_colonnes p = numerote_colonnes(c.choix, c.disponibles);
        SCOPED_TRACE(c.code);
        EXPECT_EQ(p.colonnes_a_ajouter, c.code);
        EXPECT_EQ(p.index_colonne_checksum, c.checksum);
        EXPECT_EQ(p.index_colonne_reel, c.reel);
        EXPECT_EQ(p.index_colonne_legende, c.legende);
        EXPECT_EQ(p.nb_colonnes(), 2 + (c.checksum >= 0) + (c.reel >= 0) + (c.legende >= 0));
    }
}

TEST(Columns, KindsOfTheColumns)
{
    const plan_colonnes p = numerote_colonnes({true, true, true}, {true, true, true});
    // The data to code is protected if necessary for every delimiter, the tab included.
    EXPECT_EQ(types_colonnes(p, type_mot::simple),
              (QList<type_mot>{type_mot::a_proteger_si_necessaire, type_mot::simple, type_mot::simple,
                               type_mot::simple, type_mot::simple}));
    EXPECT_EQ(types_colonnes(p, type_mot::a_proteger_si_necessaire),
              (QList<type_mot>{type_mot::a_proteger_si_necessaire, type_mot::a_proteger_si_necessaire,
                               type_mot::simple, type_mot::a_proteger_si_necessaire,
                               type_mot::a_proteger_si_necessaire}));
    const plan_colonnes legende = numerote_colonnes({false, false, true}, {true, true, true});
    EXPECT_EQ(types_colonnes(legende, type_mot::a_proteger_si_necessaire).size(), 3);
}

} // namespace

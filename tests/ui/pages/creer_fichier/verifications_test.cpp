// Checks made by "Create a file" before a run: their order, the field given the focus and its
// selection, and the refusals of what the output file could not hold.
#include "quorvane/ui/pages/creer_fichier/sequence.h"

#include "quorvane/tests/support/cas_nommes.h"

#include <gtest/gtest.h>

#include "outils.h"

using namespace creer_fichier;
using ArrayPartageStream::protection_guillemets;

namespace {

struct page {
    modele_creer_fichier m;
    saisies textes;
    choix_sortie sortie;

    page(const QString& gauche, const QString& variable, const QString& droite, const QString& increment,
         const QString& lignes)
    {
        textes.gauche = gauche;
        textes.variable = variable;
        textes.droite = droite;
        textes.increment = increment;
        textes.nb_lignes = lignes;
        m.increment_change(increment);
        m.nb_lignes_change(lignes);
        const apercus a = m.maj_saisie(gauche, variable, droite);
        textes.tout_premier = a.tout_premier;
        textes.tout_dernier = a.tout_dernier;
    }
    verdict verifie(int64_t codage, colonnes_demandees disponibles = {})
    {
        return m.verifie_prepare_saisies(textes, sortie, disponibles, transcripteur(codage));
    }
};

struct cas_refus {
    const char* nom;
    const char16_t* gauche;
    const char16_t* variable;
    const char16_t* droite;
    const char16_t* increment;
    const char16_t* lignes;
    int64_t codage;
    const char16_t* message;
    champ_fautif champ;
    int64_t debut;
    int64_t longueur;
};
using essais::PrintTo;

const cas_refus refus[] = {
    // The variable comes first even when the increment and rows are empty too; focus only.
    {"EmptyVariableFirst", u"", u"", u"", u"", u"", ean_13,
     u"Error, entering a initial numeric variable is required!", champ_fautif::tf_variable, 0, 0},
    {"EmptyIncrement", u"123", u"456789012", u"", u"", u"3", ean_13,
     u"Error, entering a non-zero numeric increment is required!", champ_fautif::tf_increment, 0, -1},
    {"ZeroIncrement", u"123", u"456789012", u"", u"000", u"3", ean_13,
     u"Error, entering a non-zero numeric increment is required!", champ_fautif::tf_increment, 0, -1},
    {"EmptyRows", u"123", u"456789012", u"", u"1", u"", ean_13,
     u"Error, entering a non-zero amount of rows to be generated is required!", champ_fautif::tf_nb_lignes, 0, -1},
    {"ZeroRows", u"123", u"456789012", u"", u"1", u"0", ean_13,
     u"Error, entering a non-zero amount of rows to be generated is required!", champ_fautif::tf_nb_lignes, 0, -1},
    // A letter the coding refuses, at the first character: that character is selected.
    {"FirstRowRefusedCharSelected", u"A23", u"456789012", u"", u"1", u"3", ean_13,
     u"Error in the data to code of the first line!\n\nError: invalid char", champ_fautif::tf_tout_premier, 0, 1},
    // The counter gains digits by the last row: too long for EAN-13, no position, all selected.
    {"LastRowTooLong", u"12345", u"999999999", u"", u"999", u"9999999", ean_13,
     u"Error in the data to code of the last line!\n\nError: invalid number of chars",
     champ_fautif::tf_tout_dernier, 0, -1},
};

class Checks : public testing::TestWithParam<cas_refus> {};

TEST_P(Checks, RefusedWithMessageAndFocus)
{
    const cas_refus& c = GetParam();
    page p(QString::fromUtf16(c.gauche), QString::fromUtf16(c.variable), QString::fromUtf16(c.droite),
           QString::fromUtf16(c.increment), QString::fromUtf16(c.lignes));
    const verdict v = p.verifie(c.codage);
    EXPECT_FALSE(v.ok);
    EXPECT_EQ(v.message, QString::fromUtf16(c.message));
    EXPECT_EQ(v.champ, c.champ);
    EXPECT_EQ(v.selection_debut, c.debut);
    EXPECT_EQ(v.selection_longueur, c.longueur);
}

INSTANTIATE_TEST_SUITE_P(Table, Checks, testing::ValuesIn(refus), essais::nom_du_cas());

TEST(ChecksExtra, RefusedCharInTheMiddleIsSelected)
{
    // EAN-13 refuses the letter at position 5.
    page p(QStringLiteral("1234x"), QStringLiteral("5678901"), QString(), QStringLiteral("1"), QStringLiteral("2"));
    const verdict v = p.verifie(ean_13);
    ASSERT_FALSE(v.ok);
    EXPECT_EQ(v.champ, champ_fautif::tf_tout_premier);
    EXPECT_EQ(v.selection_debut, 4);
    EXPECT_EQ(v.selection_longueur, 1);
    EXPECT_EQ(v.message, u"Error in the data to code of the first line!\n\nError: invalid char");
}

TEST(ChecksExtra, AllPassedNumbersTheColumnsAndKeepsTheTranscriber)
{
    page p(QStringLiteral("123"), QStringLiteral("456789012"), QString(), QStringLiteral("1"), QStringLiteral("3"));
    p.m.colonne_checksum = true;
    p.m.colonne_legende = true;
    p.m.colonne_reel = false;
    const verdict v = p.verifie(ean_13, {true, true, true});
    ASSERT_TRUE(v.ok) << v.message.toStdString();
    EXPECT_TRUE(v.message.isEmpty());
    EXPECT_EQ(p.m.colonnes_a_ajouter, 13);
    EXPECT_EQ(p.m.index_colonne_checksum, 2);
    EXPECT_EQ(p.m.index_colonne_reel, -1);
    EXPECT_EQ(p.m.index_colonne_legende, 3);
    EXPECT_EQ(p.m.objet_transcripteur.init_numero_codage, ean_13);
    EXPECT_TRUE(p.m.objet_transcripteur.init_erreurs_simplifiees);

    // A caption asked for while the coding gives none is not written.
    const verdict sans = p.verifie(ean_13, {true, true, false});
    ASSERT_TRUE(sans.ok);
    EXPECT_EQ(p.m.colonnes_a_ajouter, 1);
    EXPECT_EQ(p.m.index_colonne_legende, -1);
}

TEST(ChecksExtra, ConstantHoldingTheDelimiterRefusedWhenQuotesAreNever)
{
    // Every row would hold "Error: quotes needed" in place of its code: refused before writing.
    page p(QStringLiteral("A,"), QStringLiteral("1"), QString(), QStringLiteral("1"), QStringLiteral("3"));
    p.sortie.delimiteur = 44;
    p.sortie.guillemets = protection_guillemets::jamais;
    verdict v = p.verifie(code_128_b);
    ASSERT_FALSE(v.ok);
    EXPECT_EQ(v.champ, champ_fautif::tf_gauche);
    EXPECT_TRUE(v.message.contains(u"left constant"));
    EXPECT_TRUE(v.message.contains(u"\"never\""));

    // The same constant is quoted when the quotes allow it.
    p.sortie.guillemets = protection_guillemets::si_necessaire;
    EXPECT_TRUE(p.verifie(code_128_b).ok);
    // And a comma is harmless in a tab-delimited file.
    p.sortie.guillemets = protection_guillemets::jamais;
    p.sortie.delimiteur = 9;
    EXPECT_TRUE(p.verifie(code_128_b).ok);
}

TEST(ChecksExtra, ConstantHoldingATabRefusedInATabFileWhenQuotesAreNever)
{
    page p(QString(), QStringLiteral("1"), QStringLiteral("\tZ"), QStringLiteral("1"), QStringLiteral("3"));
    p.sortie.delimiteur = 9;
    p.sortie.guillemets = protection_guillemets::jamais;
    const verdict v = p.verifie(code_128);
    ASSERT_FALSE(v.ok) << "Code 128 takes the tab as data";
    EXPECT_EQ(v.champ, champ_fautif::tf_droite);
    EXPECT_TRUE(v.message.contains(u"right constant"));
    p.sortie.guillemets = protection_guillemets::toujours;
    EXPECT_TRUE(p.verifie(code_128).ok);
}

TEST(ChecksExtra, EndOfLineTheEncodingCannotWriteIsRefused)
{
    page p(QStringLiteral("123"), QStringLiteral("456789012"), QString(), QStringLiteral("1"), QStringLiteral("3"));
    p.sortie.fin_ligne = QStringLiteral("\u2028");
    for (const auto& [codage, nom] : {std::pair{plateforme::encodage::macroman, u"\"Mac Roman\""},
                                      std::pair{plateforme::encodage::windows_latin1, u"\"Windows Latin 1\""}}) {
        p.sortie.codage = {codage, false};
        const verdict v = p.verifie(ean_13);
        ASSERT_FALSE(v.ok);
        EXPECT_EQ(v.champ, champ_fautif::popup_fin_ligne);
        EXPECT_TRUE(v.message.contains(QString::fromUtf16(nom))) << v.message.toStdString();
    }
    p.sortie.codage = {plateforme::encodage::utf8, false};
    EXPECT_TRUE(p.verifie(ean_13).ok);
    // A pair the pop-ups would not offer but the encoding writes (Mac Roman, CR LF) is kept.
    p.sortie.codage = {plateforme::encodage::macroman, false};
    p.sortie.fin_ligne = QStringLiteral("\r\n");
    EXPECT_TRUE(p.verifie(ean_13).ok);
}

TEST(ChecksExtra, RememberedValueTooLongForTheVariableIsSaidBeforeTheRun)
{
    // The value after the last row would be 1000000000: the variable field holds nine digits.
    page trop(QString(), QStringLiteral("999999990"), QString(), QStringLiteral("1"), QStringLiteral("10"));
    trop.m.memoriser_derniere_valeur = true;
    const verdict v = trop.verifie(code_128_b);
    ASSERT_FALSE(v.ok);
    EXPECT_EQ(v.champ, champ_fautif::tf_nb_lignes);
    EXPECT_TRUE(v.message.contains(u"1000000000")) << v.message.toStdString();
    EXPECT_TRUE(v.message.contains(u"Remember the last value"));

    // Without remembering, the same run is fine; one row fewer fits the field.
    trop.m.memoriser_derniere_valeur = false;
    EXPECT_TRUE(trop.verifie(code_128_b).ok);
    page juste(QString(), QStringLiteral("999999990"), QString(), QStringLiteral("1"), QStringLiteral("9"));
    juste.m.memoriser_derniere_valeur = true;
    EXPECT_TRUE(juste.verifie(code_128_b).ok);
}

} // namespace

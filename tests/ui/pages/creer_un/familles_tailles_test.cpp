#include "quorvane/ui/pages/creer_un/affichage_tailles.h"
#include "quorvane/ui/pages/creer_un/familles_tailles.h"

#include <QList>
#include <QStringList>

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace creer_un;

namespace {
const QString ean128 = QStringLiteral("Ean128");
const QString c128 = QStringLiteral("C128");

// The caption letter of a row of a coding's caption pop-up ("" for a row it does not have).
QString lettre(int64_t codage, int64_t ligne) { return lignes_popup_legende(codage, 0).donnees.value(ligne).lettre; }

// By row, what a coding's caption pop-up carries.
QList<bool> avec_legende(const lignes_legende& l)
{
    QList<bool> r;
    for (const donnee_legende& d : l.donnees)
        r << d.avec_legende;
    return r;
}
QStringList lettres(const lignes_legende& l)
{
    QStringList r;
    for (const donnee_legende& d : l.donnees)
        r << d.lettre;
    return r;
}
} // namespace

TEST(FamillesTailles, EachFamilyKeepsItsOwnPair)
{
    EXPECT_EQ(famille_du_codage(1, ean128), famille_taille::ean_upc);
    EXPECT_EQ(famille_du_codage(5, ean128), famille_taille::ean_upc);
    EXPECT_EQ(famille_du_codage(20, ean128), famille_taille::ean_upc);
    EXPECT_EQ(famille_du_codage(13, ean128), famille_taille::itf);
    EXPECT_EQ(famille_du_codage(12, ean128), famille_taille::gs1_128);
    EXPECT_EQ(famille_du_codage(12, u"c128"), famille_taille::un_d);   // tags compare without case
    EXPECT_EQ(famille_du_codage(3, ean128), famille_taille::un_d);

    tailles_familles t;
    // ITF: the real size is the nominal size and cannot be written.
    EXPECT_EQ(t.corps_reel(famille_taille::itf), 120.0);
    t.set_corps_reel(famille_taille::itf, 77.7);
    EXPECT_EQ(t, tailles_familles{});
    // GS1-128 keeps whole points.
    t.set_corps_reel(famille_taille::gs1_128, 59.9);
    EXPECT_EQ(t.corps_reel(famille_taille::gs1_128), 59.0);
    t.set_corps_reel(famille_taille::gs1_128, std::nan(""));
    EXPECT_EQ(t.corps_reel(famille_taille::gs1_128), 59.0);
    // Coding 12 in the Code 128 fonts shares the 1D pair; the GS1-128 pair waits untouched.
    t.set_corps_nominal(famille_du_codage(12, c128), 24);
    t.set_corps_reel(famille_du_codage(12, c128), 25.5);
    EXPECT_EQ(t.corps_nominal(famille_du_codage(3, ean128)), 24);
    EXPECT_EQ(t.corps_reel(famille_du_codage(3, ean128)), 25.5);
    EXPECT_EQ(t.corps_nominal(famille_du_codage(12, ean128)), 90);
    EXPECT_EQ(t.corps_reel(famille_du_codage(12, ean128)), 59.0);
    // Code 39 changes leave the EAN/UPC pair as it was.
    EXPECT_EQ(t.corps_nominal_ean_upc, 36);
    EXPECT_EQ(t.corps_reel_ean_upc, 36.0);
}

TEST(FamillesTailles, NominalSizesOffered)
{
    using v = std::vector<int64_t>;
    EXPECT_EQ(corps_nominal_possibles(1, false, ean128), (v{18, 24, 36, 48, 60, 72}));
    EXPECT_EQ(corps_nominal_possibles(20, true, ean128), (v{30, 36, 48, 60, 72, 84}));
    EXPECT_EQ(corps_nominal_possibles(4, false, ean128), corps_nominal_possibles(4, true, ean128));
    EXPECT_EQ(corps_nominal_possibles(12, true, c128), (v{12, 18, 24, 36, 48, 60, 72}));
    EXPECT_EQ(corps_nominal_possibles(12, false, ean128), (v{56, 57, 58, 59, 60, 90}));
    EXPECT_EQ(corps_nominal_possibles(13, true, ean128), (v{75, 84, 96, 108, 120, 132, 144}));
    EXPECT_EQ(corps_nominal_possibles(3, false, ean128).front(), 12);
    EXPECT_EQ(corps_nominal_possibles(3, true, ean128).front(), 24);
    // The height arrows walk the coding's own list, but GS1-128's walk Code 128's, whatever its fonts.
    EXPECT_EQ(corps_nominal_fleches_hauteur(1, false, ean128), corps_nominal_possibles(1, false, ean128));
    EXPECT_EQ(corps_nominal_fleches_hauteur(13, true, ean128), corps_nominal_possibles(13, true, ean128));
    EXPECT_EQ(corps_nominal_fleches_hauteur(12, false, ean128), (v{12, 18, 24, 36, 48, 60, 72}));
    EXPECT_EQ(corps_nominal_fleches_hauteur(12, true, c128), (v{24, 30, 36, 48, 60, 72, 84}));
    // The defaults are offered with the default caption row.
    const tailles_familles t;
    const auto offert = [](const std::vector<int64_t>& l, int64_t n) {
        return std::find(l.begin(), l.end(), n) != l.end();
    };
    EXPECT_TRUE(offert(corps_nominal_possibles(1, true, ean128), t.corps_nominal_ean_upc));
    EXPECT_TRUE(offert(corps_nominal_possibles(13, false, ean128), t.corps_nominal_ITF));
    EXPECT_TRUE(offert(corps_nominal_possibles(12, false, ean128), t.corps_nominal_GS1_128));
    EXPECT_TRUE(offert(corps_nominal_possibles(3, true, ean128), t.corps_nominal_1D));
}

TEST(FamillesTailles, EanUpcCodingsAndTheirSizesOverEveryCoding)
{
    // EAN-13, EAN-8 and ISBN draw with the EAN fonts, UPC-A and UPC-E with the UPC fonts.
    using v = std::vector<int64_t>;
    const v ean_sans_legende{18, 24, 36, 48, 60, 72}, ean_avec_legende{30, 36, 48, 60, 72, 84};
    const v un_d_sans_legende{12, 18, 24, 36, 48, 60, 72}, un_d_avec_legende{24, 30, 36, 48, 60, 72, 84};
    for (int64_t n = -1; n <= 25; ++n) {
        SCOPED_TRACE(n);
        const bool ean = n == 1 || n == 2 || n == 20;
        const bool upc = n == 4 || n == 5;
        EXPECT_EQ(est_ean_upc(n), ean || upc);
        EXPECT_EQ(famille_du_codage(n, ean128) == famille_taille::ean_upc, ean || upc);
        EXPECT_EQ(montre_classe_taille(n), ean);
        if (n == 12 || n == 13)
            continue;
        EXPECT_EQ(corps_nominal_possibles(n, false, ean128),
                  ean ? ean_sans_legende : upc ? ean_avec_legende : un_d_sans_legende);
        EXPECT_EQ(corps_nominal_possibles(n, true, ean128),
                  ean || upc ? ean_avec_legende : un_d_avec_legende);
    }
}

TEST(FamillesTailles, FontNameHeaderOfEveryCoding)
{
    // Index n is coding n; GS1-128 draws with the Code 128 fonts when its tag says so.
    const char* const entetes[] = {"",     "Ean", "Ean",  "C39",  "Upc", "Upc", "S25", "E25",
                                   "C128", "C128", "C128", "C128", "Ean128", "Itf", "Cod", "Msi",
                                   "E25",  "C39", "E25",  "C39",  "Ean", "C39", "Msi", "C128", ""};
    for (int64_t n = 0; n <= 24; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(entete_nom_polices(n, ean128), QString::fromLatin1(entetes[n]));
    }
    EXPECT_EQ(entete_nom_polices(12, c128), "C128");
    EXPECT_EQ(entete_nom_polices(-1, ean128), "");
}

TEST(FamillesTailles, StoredSizesAndCaptionRowAreCheckedBeforeUse)
{
    struct cas {
        const char* nom;
        tailles_familles stockees;
        int64_t legende;
        int64_t codage;
        const char* tag;
        tailles_familles attendues;
        int64_t legende_attendue;
    };
    const tailles_familles d;
    const auto avec = [](tailles_familles t, auto f) {
        f(t);
        return t;
    };
    const cas lignes[] = {
        {"defaults untouched", d, 1, 1, "Ean128", d, 1},
        // The current family: a size offered with the coding's caption row, else the first one.
        {"current off the list", avec(d, [](auto& t) { t.corps_nominal_ean_upc = 84; }), 0, 1, "Ean128",
         avec(d, [](auto& t) { t.corps_nominal_ean_upc = 18; }), 0},
        {"real size 0", avec(d, [](auto& t) { t.corps_reel_ean_upc = 0; }), 1, 1, "Ean128", d, 1},
        {"real size -5", avec(d, [](auto& t) { t.corps_reel_1D = -5; }), 1, 3, "Ean128", d, 1},
        {"real size 1000", avec(d, [](auto& t) { t.corps_reel_1D = 1000; }), 1, 3, "Ean128", d, 1},
        {"real size 999 kept", avec(d, [](auto& t) { t.corps_reel_1D = 999; }), 1, 3, "Ean128",
         avec(d, [](auto& t) { t.corps_reel_1D = 999; }), 1},
        {"Code 39 without caption, 50", avec(d, [](auto& t) { t.corps_nominal_1D = 50; t.corps_reel_1D = 50; }),
         0, 3, "Ean128", avec(d, [](auto& t) { t.corps_nominal_1D = 12; t.corps_reel_1D = 50; }), 0},
        {"Code 39 with caption, 50", avec(d, [](auto& t) { t.corps_nominal_1D = 50; }), 1, 3, "Ean128",
         avec(d, [](auto& t) { t.corps_nominal_1D = 24; }), 1},
        {"current real NaN", avec(d, [](auto& t) { t.corps_reel_1D = std::nan(""); }), 1, 3, "Ean128", d, 1},
        // Only the current family: the others are taken as stored.
        {"other family nominal 0", avec(d, [](auto& t) { t.corps_nominal_1D = 0; t.corps_reel_1D = 0; }),
         1, 1, "Ean128", avec(d, [](auto& t) { t.corps_nominal_1D = 0; t.corps_reel_1D = 0; }), 1},
        {"other family real 1000", avec(d, [](auto& t) { t.corps_reel_ean_upc = 1000; }), 1, 3, "Ean128",
         avec(d, [](auto& t) { t.corps_reel_ean_upc = 1000; }), 1},
        {"other family ITF off the list", avec(d, [](auto& t) { t.corps_nominal_ITF = 100; }), 1, 1,
         "Ean128", avec(d, [](auto& t) { t.corps_nominal_ITF = 100; }), 1},
        {"other family GS1-128", avec(d, [](auto& t) { t.corps_nominal_GS1_128 = 0; t.corps_reel_GS1_128 = -3; }),
         1, 1, "Ean128", avec(d, [](auto& t) { t.corps_nominal_GS1_128 = 0; t.corps_reel_GS1_128 = -3; }), 1},
        {"other family 1D off its sizes", avec(d, [](auto& t) { t.corps_nominal_1D = 50; }), 1, 1, "Ean128",
         avec(d, [](auto& t) { t.corps_nominal_1D = 50; }), 1},
        {"other family kept when it has a font",
         avec(d, [](auto& t) { t.corps_nominal_1D = 12; t.corps_reel_1D = 13.5; }), 1, 1, "Ean128",
         avec(d, [](auto& t) { t.corps_nominal_1D = 12; t.corps_reel_1D = 13.5; }), 1},
        // The caption row is brought into 0..3, and a coding without caption offers row 0's sizes.
        {"caption row above 3", d, 9, 1, "Ean128", d, 3},
        {"caption row below 0", d, -2, 3, "Ean128", d, 0},
        {"coding without caption", avec(d, [](auto& t) { t.corps_nominal_1D = 84; }), 1, 8, "Ean128",
         avec(d, [](auto& t) { t.corps_nominal_1D = 12; }), 1},
        {"GS1-128 in C128 fonts", avec(d, [](auto& t) { t.corps_nominal_1D = 30; }), 1, 12, "C128",
         avec(d, [](auto& t) { t.corps_nominal_1D = 12; }), 1},
        {"ITF current", avec(d, [](auto& t) { t.corps_nominal_ITF = 0; }), 0, 13, "Ean128",
         avec(d, [](auto& t) { t.corps_nominal_ITF = 75; }), 0},
    };
    for (const cas& c : lignes) {
        SCOPED_TRACE(c.nom);
        tailles_familles t = c.stockees;
        int64_t legende = c.legende;
        valide_reglages_importes(t, legende, c.codage, QString::fromLatin1(c.tag));
        EXPECT_EQ(t.corps_nominal_ean_upc, c.attendues.corps_nominal_ean_upc);
        EXPECT_EQ(t.corps_reel_ean_upc, c.attendues.corps_reel_ean_upc);
        EXPECT_EQ(t.corps_nominal_ITF, c.attendues.corps_nominal_ITF);
        EXPECT_EQ(t.corps_nominal_GS1_128, c.attendues.corps_nominal_GS1_128);
        EXPECT_EQ(t.corps_reel_GS1_128, c.attendues.corps_reel_GS1_128);
        EXPECT_EQ(t.corps_nominal_1D, c.attendues.corps_nominal_1D);
        EXPECT_EQ(t.corps_reel_1D, c.attendues.corps_reel_1D);
        EXPECT_EQ(legende, c.legende_attendue);
    }
}

// A family becoming current: onto its fonts, the real size in proportion; the others untouched.
TEST(FamillesTailles, FamilyBecomingCurrentIsBroughtOntoItsFonts)
{
    struct cas {
        const char* nom;
        tailles_familles avant;
        int64_t codage;
        bool avec_legende;
        const char16_t* tag;
        tailles_familles apres;
    };
    const tailles_familles d;
    const auto avec = [](tailles_familles t, auto f) {
        f(t);
        return t;
    };
    const cas lignes[] = {
        {"sizes with a font untouched", avec(d, [](auto& t) { t.corps_nominal_1D = 30; t.corps_reel_1D = 31.5; }),
         3, true, tag_ligne_ean128, avec(d, [](auto& t) { t.corps_nominal_1D = 30; t.corps_reel_1D = 31.5; })},
        {"GS1-128 50 to its first font",
         avec(d, [](auto& t) { t.corps_nominal_GS1_128 = 50; t.corps_reel_GS1_128 = 50; t.corps_nominal_1D = 50; }),
         12, false, tag_ligne_ean128,
         avec(d, [](auto& t) { t.corps_nominal_GS1_128 = 56; t.corps_reel_GS1_128 = 56; t.corps_nominal_1D = 50; })},
        {"GS1-128 0 and real -3", avec(d, [](auto& t) { t.corps_nominal_GS1_128 = 0; t.corps_reel_GS1_128 = -3; }),
         12, false, tag_ligne_ean128,
         avec(d, [](auto& t) { t.corps_nominal_GS1_128 = 56; t.corps_reel_GS1_128 = 56; })},
        {"Code 128 fonts: 30, real in proportion",
         avec(d, [](auto& t) { t.corps_nominal_1D = 30; t.corps_reel_1D = 45; t.corps_nominal_GS1_128 = 50; }),
         12, false, tag_ligne_c128,
         avec(d, [](auto& t) { t.corps_nominal_1D = 12; t.corps_reel_1D = 18; t.corps_nominal_GS1_128 = 50; })},
        {"ITF off the list, left to its sizing", avec(d, [](auto& t) { t.corps_nominal_ITF = 100; }), 13, false,
         tag_ligne_ean128, avec(d, [](auto& t) { t.corps_nominal_ITF = 100; })},
        {"real size below 0, nominal with a font", avec(d, [](auto& t) { t.corps_reel_1D = -5; }), 3, true,
         tag_ligne_ean128, d},
        // The sizing reaches real sizes above 999 itself (84 points at 200 mils).
        {"real size 1680 kept", avec(d, [](auto& t) { t.corps_nominal_1D = 84; t.corps_reel_1D = 1680; }), 3, true,
         tag_ligne_ean128, avec(d, [](auto& t) { t.corps_nominal_1D = 84; t.corps_reel_1D = 1680; })},
        {"real size NaN", avec(d, [](auto& t) { t.corps_reel_ean_upc = std::nan(""); }), 1, true, tag_ligne_ean128, d},
    };
    for (const cas& c : lignes) {
        SCOPED_TRACE(c.nom);
        tailles_familles t = c.avant;
        ramene_famille_courante(t, c.codage, c.avec_legende, c.tag);
        EXPECT_EQ(t, c.apres);
    }
}

TEST(FamillesTailles, CaptionRowsLettersAndFontName)
{
    const lignes_legende ean = lignes_popup_legende(1, 3);
    EXPECT_EQ(ean.textes.size(), 4);
    EXPECT_EQ(ean.textes.at(ean.selection), QStringLiteral("automatic, increased"));
    EXPECT_TRUE(ean.actif);
    // Two-row codings cap the row at 1; a stored row outside the rows never reaches them.
    EXPECT_EQ(lignes_popup_legende(3, 3).selection, 1);
    EXPECT_EQ(lignes_popup_legende(3, 0).selection, 0);
    EXPECT_EQ(lignes_popup_legende(1, 42).selection, 3);
    EXPECT_EQ(lignes_popup_legende(1, -1).selection, 0);
    const lignes_legende upc = lignes_popup_legende(4, 0);
    EXPECT_EQ(upc.textes, (QStringList{QStringLiteral("factice"), QStringLiteral("automatic")}));
    EXPECT_EQ(upc.selection, 1);
    EXPECT_FALSE(upc.actif);
    EXPECT_EQ(lignes_popup_legende(8, 2).textes, QStringList{QStringLiteral("may be added using a classic font")});
    EXPECT_EQ(lignes_popup_legende(21, 1).textes, QStringList{QStringLiteral("must be added using a classic font")});
    EXPECT_EQ(lignes_popup_legende(21, 1).selection, 0);

    EXPECT_EQ(nom_police(entete_nom_polices(11, ean128), 24, lettre(11, 1)), QStringLiteral("C128Q24C"));
    EXPECT_EQ(nom_police(entete_nom_polices(13, ean128), 96, lettre(13, 0)), QStringLiteral("ItfQ96N"));
    EXPECT_EQ(nom_police(entete_nom_polices(4, ean128), 36, lettre(4, 1)), QStringLiteral("UpcQ36L"));
    EXPECT_EQ(lettre(4, 0), QString());
    EXPECT_EQ(nom_police(entete_nom_polices(1, ean128), 48, lettre(1, 3)), QStringLiteral("EanQ48G"));
    EXPECT_EQ(nom_police(entete_nom_polices(12, ean128), 90, lettre(12, 0)), QStringLiteral("Ean128Q90N"));
    EXPECT_EQ(nom_police(entete_nom_polices(12, c128), 36, lettre(12, 0)), QStringLiteral("C128Q36N"));
    EXPECT_EQ(nom_police(entete_nom_polices(14, ean128), 36, lettre(14, 1)), QStringLiteral("CodQ36L"));
}

// Each row carries the letter its font name takes: the caption rows of the page read with the
// family codes and letters by coding.
TEST(FamillesTailles, EachCaptionRowCarriesItsLetter)
{
    struct cas {
        std::vector<int64_t> codages;
        QStringList lettres;
    };
    const cas table[] = {
        {{1, 2, 20}, {"N", "L", "R", "G"}},
        {{3, 6, 7, 14, 15, 16}, {"N", "L"}},
        {{4, 5, 17}, {"", "L"}},
        {{18}, {"N", "L"}},
        {{8, 12, 13, 19, 21, 22}, {"N"}},
        {{9}, {"N", "A"}},
        {{10}, {"N", "B"}},
        {{11, 23}, {"N", "C"}},
    };
    for (const cas& c : table)
        for (int64_t codage : c.codages) {
            SCOPED_TRACE(codage);
            EXPECT_EQ(lettres(lignes_popup_legende(codage, 0)), c.lettres);
        }
}

TEST(FamillesTailles, EachCaptionRowSaysWhetherItGivesACaption)
{
    // The rows that give none are exactly those whose caption says so.
    const QStringList sans = {QStringLiteral("without"), QStringLiteral("may be added using a classic font"),
                              QStringLiteral("must be added using a classic font")};
    for (int64_t c = 1; c <= 23; ++c) {
        SCOPED_TRACE(c);
        const lignes_legende l = lignes_popup_legende(c, 0);
        ASSERT_EQ(l.donnees.size(), l.textes.size());
        for (qsizetype r = 0; r < l.textes.size(); ++r)
            EXPECT_EQ(l.donnees.at(r).avec_legende, !sans.contains(l.textes.at(r))) << l.textes.at(r).toStdString();
    }
    EXPECT_EQ(avec_legende(lignes_popup_legende(1, 0)), (QList<bool>{false, true, true, true}));
    EXPECT_EQ(avec_legende(lignes_popup_legende(3, 1)), (QList<bool>{false, true}));
    EXPECT_EQ(avec_legende(lignes_popup_legende(4, 1)), (QList<bool>{true, true}));
    EXPECT_EQ(avec_legende(lignes_popup_legende(8, 0)), QList<bool>{false});
    EXPECT_EQ(avec_legende(lignes_popup_legende(21, 0)), QList<bool>{false});
}

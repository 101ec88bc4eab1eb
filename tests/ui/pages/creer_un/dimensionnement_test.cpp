#include "quorvane/ui/pages/creer_un/dimensionnement.h"

#include "quorvane/ui/pages/creer_un/affichage_tailles.h"
#include "page_factice.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

using namespace creer_un;
using creer_un_essai::page_factice;

namespace {

constexpr double inchange = -1;   // a largeur_x the sizing did not write
const double nan_ = std::nan("");
constexpr logiciel texte_ = logiciel::traitement_texte;
constexpr logiciel graphique_ = logiciel::graphique;

etat_dimensionnement etat(int64_t codage, const char* tag, int64_t n, double r, double resolution,
                          logiciel l, int64_t statut = 0)
{
    etat_dimensionnement e;
    e.codage = codage;
    e.tag_ean128 = QString::fromLatin1(tag);
    e.entete_nom_polices = entete_nom_polices(codage, e.tag_ean128);
    e.set_corps_nominal(n);
    e.set_corps_reel(r);
    e.resolution = resolution;
    e.logiciel_cible = l;
    e.largeur_x_statut = statut;
    e.largeur_x = inchange;
    return e;
}

// What the page was asked, in a fixed order of kinds.
QString resume(const page_factice& p)
{
    QStringList r;
    for (int i = 0; i < p.questions_multi.size(); ++i)
        r << QStringLiteral("multi");
    for (const QString& c : p.cles_questions)
        r << QStringLiteral("question[") + c + QLatin1Char(']');
    for (const QString& c : p.cles_messages)
        r << QStringLiteral("message[") + c + QLatin1Char(']');
    if (p.bips > 0)
        r << QStringLiteral("beep");
    if (!p.debug.isEmpty())
        r << QStringLiteral("debug");
    if (p.passages_graphique > 0)
        r << QStringLiteral("graphique");
    return r.join(QLatin1Char(' '));
}

// A reason that no caller passes: a value outside the list.
constexpr auto hors_liste = static_cast<raison_dimensionnement>(99);

struct ligne {
    const char* nom;
    etat_dimensionnement avant;
    raison_dimensionnement raison;
    bool ok;                  // answer to a consent question
    const char* multi;        // caption pressed in the multi-button question; nullptr: the keyboard
    bool resultat;
    double reel;              // real size after
    int64_t nominal;          // nominal size after
    double largeur_x;         // X-dimension after (inchange: not written)
    int64_t statut;
    logiciel logiciel_apres;
    const char* dialogues;
    int rafraichi;            // -1 none, 0 without the X-dimension, 1 with it
};

} // namespace

// The worked cases of the sizing review (numbered as there), and the failures of every route.
TEST(Dimensionnement, WorkedCases)
{
    using r = raison_dimensionnement;
    constexpr const char* essai = "Try with a publishing software";
    const ligne lignes[] = {
        // 1: Code 128 at 300 dpi, nominal and real 36, "=": 3 dots, 10 mils.
        {"1 Code 128 init", etat(8, "Ean128", 36, 36, 300, texte_), r::init, true, essai, true, 36, 36, 10, 0,
         texte_, "", 1},
        // 2: Code 39 at 812.8 dpi, word processing: only 7 dots gives a whole size.
        {"2 Code 39 812.8", etat(3, "Ean128", 36, 36, 812.8, texte_), r::codage, true, essai, true,
         31.003937007874022, 36, 8.61220472440945, 0, texte_, "", 1},
        // 3: EAN-13 nominal 18 at 812.8 dpi: no whole size up to 200 mils.
        {"3 resolution, publishing accepted", etat(1, "Ean128", 18, 18, 812.8, texte_), r::resolution, true,
         essai, true, 18.270177165354333, 18, 13.533464566929135, 0, graphique_, "multi graphique", 1},
        {"3 resolution, cancelled", etat(1, "Ean128", 18, 18, 812.8, texte_), r::resolution, true, "Cancel",
         false, 18, 18, inchange, 0, texte_, "multi", -1},
        {"3 resolution, closed from the keyboard", etat(1, "Ean128", 18, 18, 812.8, texte_), r::resolution,
         true, nullptr, true, 18.270177165354333, 18, 13.533464566929135, 0, graphique_, "multi graphique", 1},
        {"3 entier", etat(1, "Ean128", 18, 18.270177165354333, 812.8, texte_), r::entier, true, essai, false,
         18.270177165354333, 18, inchange, 0, texte_, "message[]", -1},
        {"3 codage", etat(1, "Ean128", 18, 18, 812.8, texte_), r::codage, true, essai, false, 18, 18, inchange,
         0, texte_, "debug", -1},
        {"3 precodage", etat(1, "Ean128", 18, 18.5, 812.8, texte_), r::precodage, true, essai, false, 18.5, 18,
         inchange, 0, graphique_, "graphique", -1},
        {"3 hauteur", etat(1, "Ean128", 18, 18.5, 812.8, texte_), r::hauteur, true, essai, false, 18.5, 18,
         inchange, 0, texte_, "message[]", -1},
        // 4: EAN-13 at 200 dpi, graphic, 3 dots (15 mils): "-" to 10 mils asks about the minimum.
        {"4 minus refused", etat(1, "Ean128", 36, 40.5, 200, graphique_), r::moins, false, essai, false, 40.5, 36,
         inchange, 0, graphique_, "question[x_out]", -1},
        {"4 minus accepted", etat(1, "Ean128", 36, 40.5, 200, graphique_), r::moins, true, essai, true, 27, 36, 10,
         -1, graphique_, "question[x_out]", 1},
        {"4 minus again, consent kept", etat(1, "Ean128", 36, 27, 200, graphique_, -1), r::moins, false, essai,
         true, 13.5, 36, 5, -1, graphique_, "", 1},
        // 5: the same with word processing: 13.5 points is skipped, 27 is not above 36.
        {"5 minus word processing", etat(1, "Ean128", 36, 27, 200, texte_, -1), r::moins, true, essai, false, 27,
         36, inchange, -1, texte_, "beep", -1},
        // 6: the EAN/UPC maximum is asked about; Code 39 has none.
        {"6 EAN plus beyond 26 mils", etat(1, "Ean128", 36, 63, 300, graphique_), r::plus, true, essai, true, 72,
         36, 26.666666666666668, 1, graphique_, "question[x_out]", 1},
        {"6 Code 39 plus", etat(3, "Ean128", 36, 360, 300, graphique_), r::plus, false, essai, true, 372, 36,
         103.33333333333333, 0, graphique_, "", 1},
        // 7: start, restore and coding change never ask.
        {"7 init below minimum", etat(1, "Ean128", 36, 27, 200, graphique_), r::init, false, essai, true, 27,
         36, 10, -1, graphique_, "", 1},
        {"7 pref below minimum", etat(1, "Ean128", 36, 27, 200, texte_), r::pref, false, essai, true, 27, 36,
         10, -1, texte_, "", 1},
        {"7 etat below minimum", etat(1, "Ean128", 36, 27, 200, texte_), r::etat, false, essai, true, 27, 36,
         10, -1, texte_, "", 1},
        {"7 codage above maximum", etat(1, "Ean128", 36, 72, 300, graphique_), r::codage, false, essai, true,
         72, 36, 26.666666666666668, 1, graphique_, "", 1},
        // 8: "=" keeps the dot count even for an office software.
        {"8 pref fractional", etat(1, "Ean128", 36, 36, 812.8, texte_), r::pref, true, essai, true,
         36.54035433070867, 36, 13.533464566929135, 0, texte_, "", 1},
        // 9: GS1-128 walk.
        {"9 GS1 plus from 60", etat(12, "Ean128", 60, 60, 300, texte_), r::plus, true, essai, true, 59, 90,
         65.55555555555556 / 2.54, 0, texte_, "", 1},
        {"9 GS1 minus from 90/59", etat(12, "Ean128", 90, 59, 300, texte_), r::moins, true, essai, true, 60, 60,
         60 / 2.54, 0, texte_, "", 1},
        {"9 GS1 plus at 90/108", etat(12, "Ean128", 90, 108, 300, texte_), r::plus, true, essai, false, 108, 90,
         inchange, 0, texte_, "beep", -1},
        {"9 GS1 minus at 56", etat(12, "Ean128", 56, 56, 300, texte_), r::moins, true, essai, false, 56, 56,
         inchange, 0, texte_, "beep", -1},
        {"9 GS1 plus from 59", etat(12, "Ean128", 59, 59, 300, texte_, 1), r::plus, true, essai, true, 60, 60,
         60 / 2.54, 0, texte_, "", 1},
        {"9 GS1 codage", etat(12, "Ean128", 58, 58, 300, texte_), r::codage, true, essai, true, 58, 58,
         40 / 2.54, 0, texte_, "", 1},
        // 10: ITF-14 walk.
        {"10 ITF plus at 144", etat(13, "Ean128", 144, 0, 300, texte_), r::plus, true, essai, false, 144, 144,
         inchange, 0, texte_, "beep", -1},
        {"10 ITF minus at 75", etat(13, "Ean128", 75, 0, 300, texte_), r::moins, true, essai, false, 75, 75,
         inchange, 0, texte_, "beep", -1},
        {"10 ITF off the table plus", etat(13, "Ean128", 100, 0, 300, texte_, -1), r::plus, true, essai, true, 120,
         120, 40, 0, texte_, "", 1},
        {"10 ITF off the table codage", etat(13, "Ean128", 100, 0, 300, texte_), r::codage, true, essai, true,
         120, 120, 40, 0, texte_, "", 1},
        {"10 ITF minus from 96", etat(13, "Ean128", 96, 0, 300, texte_), r::moins, true, essai, true, 84, 84, 28, 0,
         texte_, "", 1},
        // 12: a tie between the candidates takes the smaller size.
        {"12 tie", etat(3, "Ean128", 36, 45, 200, graphique_), r::codage, true, essai, true, 36, 36, 10, 0,
         graphique_, "", 1},
        // 13: "-" when the real size rounds to 0 dots.
        {"13 minus at 0 dots", etat(3, "Ean128", 36, 1, 300, texte_), r::moins, true, essai, false, 1, 36, inchange,
         0, texte_, "beep", -1},
        // 14: an unknown reason.
        {"14 1D formation", etat(3, "Ean128", 36, 33.3, 300, texte_), hors_liste, true, essai, true, 33.3, 36,
         inchange, 0, texte_, "", 0},
        {"14 ITF formation", etat(13, "Ean128", 120, 0, 300, texte_), hors_liste, true, essai, false, 120, 120,
         inchange, 0, texte_, "", -1},
        {"14 GS1 formation", etat(12, "Ean128", 90, 90, 300, texte_), hors_liste, true, essai, false, 90, 90,
         inchange, 0, texte_, "", -1},
        {"14 ITF entier", etat(13, "Ean128", 120, 0, 300, texte_), r::entier, true, essai, false, 120, 120,
         inchange, 0, texte_, "", -1},
        // Reasons with nothing to do.
        {"entier at a whole size", etat(3, "Ean128", 36, 31, 812.8, texte_), r::entier, true, essai, true, 31,
         36, inchange, 0, texte_, "", 0},
        {"precodage at a whole size", etat(3, "Ean128", 36, 31, 812.8, texte_), r::precodage, true, essai, true,
         31, 36, inchange, 0, texte_, "", 0},
        {"init at a whole dot count", etat(8, "Ean128", 36, 36, 300, texte_), r::init, true, essai, true, 36, 36, 10,
         0, texte_, "", 1},
        // "+" and "-" finding nothing: the message by situation.
        {"plus at 200 mils", etat(3, "Ean128", 36, 720, 300, graphique_), r::plus, true, essai, false, 720, 36,
         inchange, 0, graphique_, "message[+_out]", -1},
        {"plus office", etat(1, "Ean128", 18, 18, 812.8, texte_), r::plus, true, essai, false, 18, 18, inchange, 0,
         texte_, "message[+_out]", -1},
        {"plus graphic", etat(3, "Ean128", 36, 36, 4, graphique_), r::plus, true, essai, false, 36, 36, inchange,
         0, graphique_, "message[+_out]", -1},
        {"minus office", etat(1, "Ean128", 18, 40, 812.8, texte_), r::moins, true, essai, false, 40, 18, inchange,
         0, texte_, "message[-_out]", -1},
        {"minus graphic", etat(3, "Ean128", 36, 72, 4, graphique_), r::moins, true, essai, false, 72, 36, inchange,
         0, graphique_, "message[-_out]", -1},
        // "resolution" finding nothing even with a publishing software: the reminder.
        {"resolution graphic", etat(3, "Ean128", 36, 36, 4, graphique_), r::resolution, true, essai, false, 36,
         36, inchange, 0, graphique_, "message[]", -1},
        {"resolution office then graphic", etat(3, "Ean128", 36, 36, 4, texte_), r::resolution, true, essai,
         false, 36, 36, inchange, 0, graphique_, "multi message[] graphique", -1},
        {"resolution accepted then consent refused", etat(1, "Ean128", 18, 9, 812.8, texte_), r::resolution,
         false, essai, false, 9, 18, inchange, 0, graphique_, "multi question[x_out] graphique", -1},
        // A resolution or nominal size of 0 never reaches a division.
        {"resolution 0", etat(3, "Ean128", 36, 36, 0, texte_), r::pref, true, essai, false, 36, 36, inchange, 0,
         texte_, "debug", -1},
        {"resolution negative", etat(1, "Ean128", 36, 36, -300, texte_), r::codage, true, essai, false, 36, 36,
         inchange, 0, texte_, "debug", -1},
        {"resolution not a number", etat(1, "Ean128", 36, 36, nan_, texte_), r::plus, true, essai, false, 36, 36,
         inchange, 0, texte_, "debug", -1},
        {"nominal 0", etat(3, "Ean128", 0, 36, 300, texte_), r::init, true, essai, false, 36, 0, inchange, 0,
         texte_, "debug", -1},
        {"real size not a number", etat(3, "Ean128", 36, nan_, 300, texte_), r::resolution, true, essai, false,
         nan_, 36, inchange, 0, texte_, "debug", -1},
        {"resolution 0, nothing to do", etat(3, "Ean128", 36, 36, 0, texte_), hors_liste, true, essai, true,
         36, 36, inchange, 0, texte_, "", 0},
    };
    for (const ligne& l : lignes) {
        SCOPED_TRACE(l.nom);
        etat_dimensionnement e = l.avant;
        page_factice p;
        p.reponse_ok = l.ok;
        p.reponse_multi = l.multi ? std::optional<QString>(QString::fromUtf8(l.multi)) : std::nullopt;
        moteur_dimensionnement m(e, p);
        EXPECT_EQ(m.maj_dimensionnement(l.raison), l.resultat);
        if (std::isnan(l.reel)) {
            EXPECT_TRUE(std::isnan(e.corps_reel()));
        } else {
            EXPECT_DOUBLE_EQ(e.corps_reel(), l.reel);
        }
        EXPECT_EQ(e.corps_nominal(), l.nominal);
        EXPECT_DOUBLE_EQ(e.largeur_x, l.largeur_x);
        EXPECT_EQ(e.largeur_x_statut, l.statut);
        EXPECT_EQ(e.logiciel_cible, l.logiciel_apres);
        EXPECT_EQ(resume(p), QString::fromLatin1(l.dialogues));
        if (l.rafraichi < 0) {
            EXPECT_TRUE(p.rafraichissements.empty());
        } else {
            EXPECT_EQ(p.rafraichissements, std::vector<bool>{l.rafraichi == 1});
        }
    }
}

TEST(Dimensionnement, FactorsOfTheFixedWalks)
{
    creer_un_essai::locale_temporaire anglais(QLocale(QLocale::English, QLocale::UnitedStates));
    page_factice p;
    etat_dimensionnement e = etat(12, "Ean128", 60, 60, 300, texte_);
    moteur_dimensionnement m(e, p);
    ASSERT_TRUE(m.maj_dimensionnement(raison_dimensionnement::plus));
    EXPECT_EQ(texte_facteur(12, e.facteur_taille), QStringLiteral("65.6"));
    for (int i = 59; i < 108; ++i)
        ASSERT_TRUE(m.maj_dimensionnement(raison_dimensionnement::plus)) << i;
    EXPECT_DOUBLE_EQ(e.facteur_taille, 120);
    EXPECT_FALSE(m.maj_dimensionnement(raison_dimensionnement::plus));
    // ITF-14: X-dimension and magnification by nominal size.
    const int64_t tailles[] = {75, 84, 96, 108, 120, 132, 144};
    const double x[] = {25, 28, 32, 36, 40, 44, 48};
    const double f[] = {62.5, 70, 80, 90, 100, 110, 120};
    e = etat(13, "Ean128", 75, 0, 300, texte_);
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(m.maj_dimensionnement(i == 0 ? raison_dimensionnement::codage : raison_dimensionnement::plus));
        EXPECT_EQ(e.corps_nominal(), tailles[i]);
        EXPECT_EQ(e.largeur_x, x[i]);
        EXPECT_EQ(e.facteur_taille, f[i]);
        EXPECT_EQ(ligne_itf_du_corps(tailles[i]).largeur_x, x[i]);
    }
    EXPECT_EQ(texte_facteur(13, 100), QStringLiteral("100"));
    EXPECT_EQ(texte_facteur(13, 62.5), QStringLiteral("62.5"));
}

// 11: the upper candidate above the maximum is outside until the operator consented to it.
TEST(Dimensionnement, NearestCountRespectsConsent)
{
    page_factice p;
    // EAN-13 at 300 dpi, t = 7.6: 8 dots (26.67 mils) is nearer, 7 dots (23.33) inside.
    etat_dimensionnement e = etat(1, "Ean128", 36, 68.4, 300, graphique_);
    moteur_dimensionnement m(e, p);
    EXPECT_EQ(m.maj_dimensionnement_1D_mini(4, 10.4, 26), 7);
    e.largeur_x_statut = -1;
    EXPECT_EQ(m.maj_dimensionnement_1D_mini(4, 10.4, 26), 7);
    e.largeur_x_statut = 1;
    EXPECT_EQ(m.maj_dimensionnement_1D_mini(4, 10.4, 26), 8);
    // t = 5 exactly with a graphic software: candidates 6 (15 mils) and 5 (12.5 mils).
    e = etat(1, "Ean128", 36, 33.75, 400, graphique_);
    EXPECT_EQ(m.maj_dimensionnement_1D_mini(4, 13, 26), 6);   // the lower one below the minimum
    e.largeur_x_statut = -1;
    EXPECT_EQ(m.maj_dimensionnement_1D_mini(4, 13, 26), 5);   // consented: the nearer
    e.largeur_x_statut = 0;
    EXPECT_EQ(m.maj_dimensionnement_1D_mini(4, 13, 14), 5);   // both outside: the nearer
    // An office software keeps a whole count at a whole size.
    e = etat(3, "Ean128", 36, 36, 300, texte_);
    EXPECT_EQ(m.maj_dimensionnement_1D_mini(3, 7.5, 0), 3);
    // Next acceptable count: a graphic software takes the neighbour, the search stops at 200 mils.
    e = etat(3, "Ean128", 36, 36, 300, graphique_);
    EXPECT_EQ(m.maj_dimensionnement_1D_nb_points_suivant(3, +1, 3), 4);
    EXPECT_EQ(m.maj_dimensionnement_1D_nb_points_suivant(60, +1, 3), 0);
    EXPECT_EQ(m.maj_dimensionnement_1D_nb_points_suivant(1, -1, 3), 0);
    e.logiciel_cible = texte_;
    e.resolution = 812.8;
    EXPECT_EQ(m.maj_dimensionnement_1D_nb_points_suivant(1, +1, 3), 7);
    EXPECT_EQ(m.maj_dimensionnement_1D_nb_points_suivant(7, +1, 3), 0);
}

// 15: the consent question, in millimetres and in mils, rounded away from the limit.
TEST(Dimensionnement, ConsentQuestionText)
{
    creer_un_essai::locale_temporaire anglais(QLocale(QLocale::English, QLocale::UnitedStates));
    page_factice p;
    etat_dimensionnement e = etat(1, "Ean128", 36, 40.5, 200, graphique_);
    moteur_dimensionnement m(e, p);
    const QString fin = QStringLiteral("\n\nWould you overpass this limit to obtain a barcode out of "
                                       "standard and may be not readable with a classic reader");
    EXPECT_EQ(m.texte_accord_operateur_x(raison_dimensionnement::moins, limite_x::mini, 10, 10.4),
              QStringLiteral("This change in size will bring an elementary \"X\" width of 0.254 mm while "
                             "the minimum value is 0.265 mm in this coding.")
                  + fin + QStringLiteral("?"));
    e.unite_largeur_x = unite_x::mil;
    EXPECT_EQ(m.texte_accord_operateur_x(raison_dimensionnement::moins, limite_x::mini, 10, 10.4),
              QStringLiteral("This change in size will bring an elementary \"X\" width of 10.00 mill while "
                             "the minimum value is 10.40 mill in this coding.")
                  + fin + QStringLiteral("?"));
    EXPECT_EQ(m.texte_accord_operateur_x(raison_dimensionnement::resolution, limite_x::maxi, 26.666666666666668, 26),
              QStringLiteral("This change of printing resolution will bring an elementary \"X\" width of "
                             "26.67 mill while the maximum value is 26.00 mill in this coding.")
                  + fin + QStringLiteral("?"));
    e.unite_largeur_x = unite_x::mm;
    EXPECT_EQ(m.texte_accord_operateur_x(raison_dimensionnement::entier, limite_x::maxi, 26.02, 26),
              QStringLiteral("This change to a type of software that supports only integer sizes will "
                             "bring an elementary \"X\" width of 0.661 mm while the maximum value is "
                             "0.660 mm in this coding.")
                  + fin
                  + QStringLiteral(" or cancel the choose of an office software?\n\nA more traditional "
                                   "resolution would probably overcome this limit!"));
    // The question the sizing asks is that text, with the "x_out" key.
    ASSERT_TRUE(m.maj_dimensionnement(raison_dimensionnement::moins));
    ASSERT_EQ(p.questions.size(), 1);
    EXPECT_EQ(p.questions[0], m.texte_accord_operateur_x(raison_dimensionnement::moins, limite_x::mini, 10, 10.4));
    // The "+" message beyond 200 mils quotes the size as displayed.
    e = etat(3, "Ean128", 36, 720, 300, graphique_);
    p = page_factice{};
    EXPECT_FALSE(m.maj_dimensionnement(raison_dimensionnement::plus));
    ASSERT_EQ(p.messages.size(), 1);
    EXPECT_EQ(p.messages[0], QStringLiteral("In practice, any size greater than 720.00 points will be "
                                            "acceptable, the micro-defects then becoming negligible!"));
    EXPECT_EQ(p.bips_messages, 1);
    // Under a decimal comma the numbers follow the locale, the words do not change.
    creer_un_essai::locale_temporaire francais(QLocale(QLocale::French, QLocale::France));
    e = etat(1, "Ean128", 36, 40.5, 200, graphique_);
    EXPECT_TRUE(m.texte_accord_operateur_x(raison_dimensionnement::moins, limite_x::mini, 10, 10.4)
                    .startsWith(QStringLiteral("This change in size will bring an elementary \"X\" width of "
                                               "0,254 mm while the minimum value is 0,265 mm in this coding.")));
}

// 19: the height arrows and caption change keep the dots per module.
TEST(Dimensionnement, HeightChange)
{
    page_factice p;
    etat_dimensionnement e = etat(1, "Ean128", 24, 24, 300, texte_);
    moteur_dimensionnement m(e, p);
    // No caption to "automatic, standard": 24 is at place 1 of 18, 24, ... and goes to 36.
    EXPECT_TRUE(m.change_hauteur(changement_hauteur::NL, true));
    EXPECT_EQ(e.corps_nominal(), 36);
    EXPECT_DOUBLE_EQ(e.corps_reel(), 36);
    EXPECT_EQ(p.rafraichissements, std::vector<bool>{false});
    EXPECT_TRUE(m.change_hauteur(changement_hauteur::LN, false));
    EXPECT_EQ(e.corps_nominal(), 24);
    // A real size made fractional in an office software is sized again ("hauteur").
    e = etat(3, "Ean128", 36, 31, 300, texte_);
    p = page_factice{};
    EXPECT_TRUE(m.change_hauteur(changement_hauteur::plus, false));
    EXPECT_EQ(e.corps_nominal(), 48);
    EXPECT_DOUBLE_EQ(e.corps_reel(), 48);   // 41.33 points resized to 3 dots per module
    EXPECT_DOUBLE_EQ(e.largeur_x, 10);
    EXPECT_TRUE(p.silencieux());
    EXPECT_EQ(p.rafraichissements, (std::vector<bool>{true, false}));
    // Refused: both sizes come back, no refresh.
    e = etat(3, "Ean128", 36, 31, 4, texte_);
    p = page_factice{};
    EXPECT_FALSE(m.change_hauteur(changement_hauteur::plus, false));
    EXPECT_EQ(e.corps_nominal(), 36);
    EXPECT_DOUBLE_EQ(e.corps_reel(), 31);
    EXPECT_EQ(p.messages.size(), 1);
    EXPECT_TRUE(p.rafraichissements.empty());
    // The end of the list, or an unknown move: one beep, nothing else.
    e = etat(3, "Ean128", 72, 72, 300, texte_);
    p = page_factice{};
    EXPECT_FALSE(m.change_hauteur(changement_hauteur::plus, false));
    EXPECT_FALSE(m.change_hauteur(static_cast<changement_hauteur>(99), false));
    EXPECT_EQ(p.bips, 2);
    EXPECT_EQ(e.corps_nominal(), 72);
    EXPECT_TRUE(p.rafraichissements.empty());
    // Coding 12 moves in the Code 128 list; a size off the list starts from its first place.
    e = etat(12, "C128", 30, 30, 300, graphique_);
    EXPECT_TRUE(m.change_hauteur(changement_hauteur::plus, false));
    EXPECT_EQ(e.corps_nominal(), 18);
    EXPECT_DOUBLE_EQ(e.corps_reel(), 18);
}

// After a coding change the family's nominal size follows the caption row now selected: whether
// the row before the change gave a caption, and whether the row now selected does.
TEST(Dimensionnement, CaptionRowAfterCodingChange)
{
    struct cas {
        const char* nom;
        etat_dimensionnement avant;
        bool avait, avec;
        int64_t nominal;
        double reel;
        const char* dialogues;
        int rafraichissements;
    };
    const cas lignes[] = {
        {"size offered: unchanged", etat(3, "Ean128", 36, 33.3, 300, texte_), true, true, 36, 33.3, "", 0},
        {"to UPC-A from no caption, 12 becomes 30", etat(4, "Ean128", 12, 12, 300, graphique_), false, true, 30,
         30, "", 0},
        {"to a caption from none, same place", etat(1, "Ean128", 24, 24, 300, graphique_), false, true, 36, 36,
         "", 0},
        {"to no caption, same place", etat(8, "Ean128", 84, 84, 300, graphique_), true, false, 72, 72, "", 0},
        {"to no caption, EAN 30 becomes 18", etat(1, "Ean128", 30, 30, 300, graphique_), true, false, 18, 18, "",
         0},
        {"office software sized again", etat(8, "Ean128", 84, 80, 300, texte_), true, false, 72, 72, "", 1},
        // The row recorded by another family: a size without caption must still move.
        {"row already captioned", etat(3, "Ean128", 12, 12, 300, graphique_), true, true, 24, 24, "", 0},
        {"row already without caption", etat(19, "Ean128", 84, 84, 300, graphique_), false, false, 72, 72, "", 0},
    };
    for (const cas& c : lignes) {
        SCOPED_TRACE(c.nom);
        etat_dimensionnement e = c.avant;
        page_factice p;
        moteur_dimensionnement(e, p).maj_legende_f_codage(c.avec, c.avait);
        EXPECT_EQ(e.corps_nominal(), c.nominal);
        EXPECT_DOUBLE_EQ(e.corps_reel(), c.reel);
        EXPECT_EQ(resume(p), QString::fromLatin1(c.dialogues));
        EXPECT_EQ(int(p.rafraichissements.size()), c.rafraichissements);
        const auto offertes = corps_nominal_possibles(e.codage, c.avec, e.tag_ean128);
        EXPECT_NE(std::find(offertes.begin(), offertes.end(), e.corps_nominal()), offertes.end());
    }
}

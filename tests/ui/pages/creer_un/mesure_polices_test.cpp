// The sizing agrees with the fonts the project builds: what our fonts really draw at the sizes
// it computes lands on whole printer dots.
#include "quorvane/ui/pages/creer_un/dimensionnement.h"

#include "page_factice.h"
#include "polices_mesurees.h"
#include "quorvane/fonts/catalogue_polices.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using namespace creer_un;
using namespace polices_mesurees;
using creer_un_essai::page_factice;

namespace {

struct motif {
    QString famille;
    transcription t;
};

// The font and a data to print for it, or a skip when the font library was not built.
#define CHARGE(m, police, codage, donnee, speciale)                                                \
    motif m{charge_police(QStringLiteral(police)),                                                \
            transcrit(codage, QStringLiteral(donnee), false, speciale)};                          \
    if (m.famille.isEmpty())                                                                       \
        GTEST_SKIP() << "font library not built";                                                  \
    ASSERT_FALSE(m.t.imprimer.isEmpty())

// Every bar and space is a whole number of modules of `points` dots (within `ecart` dots of
// rasterising); the narrowest is one. Wide/narrow families draw only narrow and wide (three
// modules) elements.
void verifie_modules(const std::vector<int>& b, int points, bool large_etroit, int ecart = 0)
{
    ASSERT_FALSE(b.empty());
    std::set<int> largeurs(b.begin(), b.end());
    EXPECT_NEAR(*largeurs.begin(), points, ecart);
    for (int l : largeurs) {
        const long modules = std::lround(double(l) / points);
        EXPECT_GE(modules, 1) << "element of " << l << " dots, module " << points;
        EXPECT_LE(std::abs(l - modules * points), ecart) << "element of " << l << " dots, module " << points;
        if (large_etroit) {
            EXPECT_TRUE(modules == 1 || modules == 3) << "element of " << l << " dots";
        }
    }
}

} // namespace

// k, the dots per module that the sizing assumes at the nominal size on a 300 dpi printer, is
// what one font of each family draws.
TEST(MesurePolices, DotsPerModuleAtNominalSize)
{
    struct cas {
        int64_t codage;
        const char* police;
        int64_t nominal;   // the size the name carries
        const char* donnee;
        const char* speciale;
        bool large_etroit;
    };
    const cas lignes[] = {
        {1, "EanQ36N", 36, "590123412345", "", false},
        {2, "EanQ48L", 48, "9638507", "", false},
        {4, "UpcQ30L", 30, "03600029145", "", false},
        {8, "C128Q24N", 24, "Quorvane 128", "", false},
        {9, "C128Q36A", 36, "ABC-123", "", false},
        {3, "C39Q36N", 36, "CODE 39", "*", true},
        {14, "CodQ48L", 48, "40156", "AB", true},
        {7, "E25Q36N", 36, "12345678", "", true},
        {6, "S25Q24L", 24, "1234", "", true},
        {15, "MsiQ72N", 72, "1234567", "", true},
    };
    for (const cas& c : lignes) {
        SCOPED_TRACE(c.police);
        motif m{charge_police(QString::fromLatin1(c.police)),
                transcrit(c.codage, QString::fromLatin1(c.donnee), false, c.speciale)};
        if (m.famille.isEmpty())
            GTEST_SKIP() << "font library not built";
        ASSERT_FALSE(m.t.imprimer.isEmpty());
        const auto nominal = double(c.nominal);
        const int k = static_cast<int>(constantes_du_codage(c.codage).k);
        verifie_modules(barres(m.famille, m.t.imprimer, nominal * 300 / 72), k, c.large_etroit);
    }
}

// The real sizes the sizing chooses put every module on its dot count at the chosen resolution.
TEST(MesurePolices, SizedFontsLandOnWholeDots)
{
    struct cas {
        const char* nom;
        int64_t codage;
        const char* police;
        int64_t nominal;   // the size the name carries
        const char* donnee;
        const char* speciale;
        double resolution;
        logiciel l;
        double reel;
        raison_dimensionnement raison;
        int64_t points;   // dots per module expected
    };
    using r = raison_dimensionnement;
    const cas lignes[] = {
        {"Code 39, 812.8 dpi, word processing", 3, "C39Q36N", 36, "CODE 39", "*", 812.8,
         logiciel::traitement_texte, 36, r::codage, 7},
        {"EAN-13, 600 dpi", 1, "EanQ36L", 36, "590123412345", "", 600, logiciel::traitement_texte, 36, r::pref, 8},
        {"Code 128, 1200 dpi, graphic", 8, "C128Q24N", 24, "Quorvane", "", 1200, logiciel::graphique, 30,
         r::codage, 15},
        {"EAN-8, 200 dpi, graphic", 2, "EanQ24N", 24, "9638507", "", 200, logiciel::graphique, 24, r::codage, 3},
        {"2 of 5, 360 dpi, graphic", 7, "E25Q48L", 48, "12345678", "", 360, logiciel::graphique, 48, r::resolution,
         4},
        {"UPC-A, 2400 dpi, spreadsheet", 4, "UpcQ36L", 36, "03600029145", "", 2400, logiciel::tableur, 36, r::pref,
         32},
    };
    for (const cas& c : lignes) {
        SCOPED_TRACE(c.nom);
        motif m{charge_police(QString::fromLatin1(c.police)),
                transcrit(c.codage, QString::fromLatin1(c.donnee), false, c.speciale)};
        if (m.famille.isEmpty())
            GTEST_SKIP() << "font library not built";
        ASSERT_FALSE(m.t.imprimer.isEmpty());
        etat_dimensionnement e;
        e.codage = c.codage;
        e.entete_nom_polices = entete_nom_polices(c.codage, e.tag_ean128);
        e.set_corps_nominal(c.nominal);
        e.set_corps_reel(c.reel);
        e.resolution = c.resolution;
        e.logiciel_cible = c.l;
        page_factice p;
        ASSERT_TRUE(moteur_dimensionnement(e, p).maj_dimensionnement(c.raison));
        EXPECT_DOUBLE_EQ(e.largeur_x * c.resolution / 1000, double(c.points));
        const bool large_etroit = constantes_du_codage(c.codage).k == 3 && c.codage != 8;
        verifie_modules(barres(m.famille, m.t.imprimer, e.corps_reel() * c.resolution / 72), int(c.points),
                        large_etroit);
    }
}

// The fixed walks: the ITF-14 X-dimension table and the GS1-128 magnifications are the modules
// of the ItfQ and Ean128Q fonts.
TEST(MesurePolices, FixedWalksMatchTheirFonts)
{
    CHARGE(itf, "ItfQ75N", 13, "1540014128876", "");
    struct cas {
        int64_t corps;
        double resolution;
    };
    for (const cas& c : {cas{75, 600}, cas{120, 300}, cas{144, 250}}) {
        SCOPED_TRACE(c.corps);
        const QString famille = charge_police(QStringLiteral("ItfQ%1N").arg(c.corps));
        const double points = ligne_itf_du_corps(c.corps).largeur_x * c.resolution / 1000;
        ASSERT_EQ(points, std::round(points));
        // Bearer bars aside, the symbol's elements are narrow and wide modules.
        std::vector<int> b = barres(famille, itf.t.imprimer, double(c.corps) * c.resolution / 72);
        b.erase(std::remove_if(b.begin(), b.end(), [&](int l) { return l > 3 * points; }), b.end());
        verifie_modules(b, int(points), true);
    }

    CHARGE(gs1, "Ean128Q90N", 12, "(01)09501101020917", "");
    for (int64_t corps : {56, 57, 58, 59, 60, 90}) {
        SCOPED_TRACE(corps);
        etat_dimensionnement e;
        e.codage = 12;
        e.entete_nom_polices = QStringLiteral("Ean128");
        e.tailles.corps_nominal_GS1_128 = e.tailles.corps_reel_GS1_128 = corps;
        page_factice p;
        ASSERT_TRUE(moteur_dimensionnement(e, p).maj_dimensionnement(raison_dimensionnement::codage));
        // At 2540 dpi a millimetre is 100 dots, and 100 % is a 1 mm module.
        const QString famille = charge_police(QStringLiteral("Ean128Q%1N").arg(corps));
        // These sizes are fractional pixel sizes: an edge may fall one dot aside.
        verifie_modules(barres(famille, gs1.t.imprimer, double(corps) * 2540 / 72),
                        static_cast<int>(std::lround(e.facteur_taille)), false, 1);
        EXPECT_DOUBLE_EQ(e.largeur_x * 2540 / 1000, e.facteur_taille);
    }
}

#include "quorvane/ui/output/dessin_code_barres.h"

#include "polices_mesurees.h"
#include "quorvane/fonts/catalogue_polices.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace dessin_code_barres;
using namespace polices_mesurees;

namespace {

constexpr double mm_par_pixel_72 = 25.4 / 72;
// The measure truncates to a whole pixel, and the font engine's advances (in 1/64 pixel) fall
// a little short of the design: a measured width lies within this of the exact one.
constexpr double tolerance_mesure = 1.1 * mm_par_pixel_72;
// The module of the EAN/UPC fonts at their nominal size: 4 dots at 300 dpi, in mils, and the
// size factor the create-one page derives from it (13 mils is 100 %).
constexpr double x_ean_nominal = 4 * 1000.0 / 300;
constexpr double facteur_ean_nominal = x_ean_nominal / 0.13;

class Geometrie : public ::testing::Test {
protected:
    void SetUp() override { application(); }
};

} // namespace

TEST_F(Geometrie, MillimetreRules)
{
    struct cas {
        const char* nom;
        entrees_geometrie e;
        double hauteur, largeur;
    };
    // Heights and widths of the output panel's rule table; EAN/UPC widths at a factor of 100 are
    // the module count times 0.3302 mm, the add-ons counted with their 4-module guard.
    const cas lignes[] = {
        {"EAN-13 bare", {.codage = 1, .corps_reel = 36, .facteur_taille = 100, .sortie_nb_lignes = 1},
         12.7, 95 * 0.3302},
        {"EAN-13 caption font",
         {.codage = 1, .corps_reel = 36, .facteur_taille = 100, .avec_legende = true, .sortie_nb_lignes = 1},
         12.7, 35.0012},
        {"EAN-13 quiet zones", {.codage = 1, .facteur_taille = 100, .reserves = true}, 0, 37.3126},
        {"EAN-13 caption, quiet zones",
         {.codage = 1, .facteur_taille = 100, .avec_legende = true, .reserves = true}, 0, 37.3126},
        {"EAN-13 caption, 2-digit add-on",
         {.codage = 1, .facteur_taille = 100, .avec_legende = true, .longueur_complement = 2}, 0,
         133 * 0.3302},
        {"EAN-13 quiet zones, 5-digit add-on",
         {.codage = 1, .facteur_taille = 100, .reserves = true, .longueur_complement = 5}, 0,
         165 * 0.3302},
        {"EAN-13 bare, 2-digit add-on", {.codage = 1, .facteur_taille = 100, .longueur_complement = 2},
         0, 122 * 0.3302},
        {"ISBN as EAN-13", {.codage = 20, .facteur_taille = 100, .avec_legende = true}, 0, 35.0012},
        {"EAN-8 bare", {.codage = 2, .facteur_taille = 100}, 0, 22.1234},
        {"EAN-8 caption font", {.codage = 2, .facteur_taille = 100, .avec_legende = true}, 0, 74 * 0.3302},
        {"EAN-8 quiet zones", {.codage = 2, .facteur_taille = 100, .reserves = true}, 0, 81 * 0.3302},
        {"UPC-A", {.codage = 4, .facteur_taille = 100, .avec_legende = true}, 0, 34.3408},
        {"UPC-A caption ignored", {.codage = 4, .facteur_taille = 100, .avec_legende = false}, 0, 34.3408},
        {"UPC-A quiet zones", {.codage = 4, .facteur_taille = 100, .reserves = true}, 0, 113 * 0.3302},
        {"UPC-A 5-digit add-on, quiet zones",
         {.codage = 4, .facteur_taille = 100, .reserves = true, .longueur_complement = 5}, 0,
         (104 + 9 + 47 + 5) * 0.3302},
        {"UPC-E", {.codage = 5, .facteur_taille = 100, .avec_legende = true}, 0, 19.812},
        {"UPC-E 2-digit add-on", {.codage = 5, .facteur_taille = 100, .longueur_complement = 2}, 0,
         (60 + 9 + 20) * 0.3302},
        {"EAN-13 at 13.33 mils", {.codage = 1, .facteur_taille = facteur_ean_nominal}, 0,
         95 * x_ean_nominal * 0.0254},
        // ITF-14 by its table; a size outside it gives 0 and 0.
        {"ITF-14 96", {.codage = 13, .corps_reel = 96, .facteur_taille = 80}, 35, 125},
        {"ITF-14 144", {.codage = 13, .corps_reel = 144}, 47.8, 182.5},
        {"ITF-14 off the table", {.codage = 13, .corps_reel = 97}, 0, 0},
        // GS1-128 in its own fonts: the height follows the factor, switching at 60.
        {"GS1-128 factor 60", {.codage = 12, .famille_gs1_128 = true, .facteur_taille = 60, .sortie_largeur = 72},
         20, 25.4},
        {"GS1-128 factor 62", {.codage = 12, .famille_gs1_128 = true, .facteur_taille = 62}, 19.716, 0},
        {"GS1-128 factor 100", {.codage = 12, .famille_gs1_128 = true, .facteur_taille = 100}, 31.8, 0},
        // GS1-128 in the Code 128 fonts: a factor left by another family is not read.
        {"GS1-128 in C128Q",
         {.codage = 12, .corps_reel = 36, .facteur_taille = 102.56, .sortie_largeur = 144, .sortie_nb_lignes = 1},
         12.7, 50.8},
        {"Code 39 one line", {.codage = 3, .corps_reel = 24, .sortie_largeur = 100, .sortie_nb_lignes = 1},
         8.466666, 35.277777},
        {"Code 128 two lines",
         {.codage = 8, .corps_reel = 24.5, .sortie_largeur = 300, .sortie_nb_lignes = 2}, 17.286111, 105.833333},
        {"nothing measured", {.codage = 7, .corps_reel = 24}, 0, 0},
    };
    for (const cas& c : lignes) {
        SCOPED_TRACE(c.nom);
        EXPECT_NEAR(calcule_hauteur_cb(c.e), c.hauteur, 1e-5);
        EXPECT_NEAR(calcule_largeur_cb(c.e), c.largeur, 1e-5);
    }
    // The EAN/UPC rule knows no other coding.
    EXPECT_EQ(calcule_largeur_cb_ean_upc({.codage = 3, .facteur_taille = 100, .longueur_complement = 5}), 0);
    EXPECT_EQ(modules_ean_upc(13, true, true, 2), 0);
    // ITF-14 is measured by its table, GS1-128 in its own fonts by its factor, every other
    // coding (EAN/UPC aside) by its em and its width in points.
    for (int64_t n = -1; n <= 25; ++n) {
        SCOPED_TRACE(n);
        if (n == 1 || n == 2 || n == 4 || n == 5 || n == 20)
            continue;
        const entrees_geometrie e{.codage = n, .famille_gs1_128 = true, .corps_reel = 96, .facteur_taille = 100,
                                  .sortie_largeur = 72, .sortie_nb_lignes = 2};
        EXPECT_NEAR(calcule_hauteur_cb(e), n == 13 ? 35 : n == 12 ? 31.8 : 96 * 2 * 25.4 / 72, 1e-9);
        EXPECT_NEAR(calcule_largeur_cb(e), n == 13 ? 125 : 72 * 25.4 / 72, 1e-9);
    }
}

TEST_F(Geometrie, AddOnLengthComesFromTheTranscription)
{
    // Typed lengths that the typed-length rule would misread: hyphens, spaces, the "ISBN" word.
    struct cas {
        int64_t codage;
        const char* donnee;
        const char* speciale;
        int64_t complement;
    };
    const cas lignes[] = {
        {20, "978-0-306-40615-7", "978", 0},   // 17 characters, no add-on
        {20, "ISBN 0-306-40615-2", "978", 0},
        {1, "590123412345", "", 0},
        {1, "5901234123457", "", 0},
        {1, "59012341234512", "", 2},            // body without its check digit, then 2 digits
        {1, "590123412345712", "", 2},
        {1, "590123412345712345", "", 5},
        {2, "9638507", "", 0},
        {2, "963850712", "", 2},
        {2, "9638507412345", "", 5},
        {4, "03600029145", "", 0},
        {4, "03600029145212", "", 2},
        {4, "0360002914512345", "", 5},
        {5, "425261", "", 0},
        {5, "42526112", "", 2},
        {5, "425261412345", "", 5},
    };
    for (const cas& c : lignes) {
        SCOPED_TRACE(c.donnee);
        const transcription t = transcrit(c.codage, QString::fromLatin1(c.donnee), false, c.speciale);
        ASSERT_FALSE(t.imprimer.isEmpty());
        EXPECT_EQ(longueur_complement(c.codage, t.reelle), c.complement);
    }
    EXPECT_EQ(longueur_complement(3, QStringLiteral("1234567890123")), 0);
    EXPECT_EQ(longueur_complement(1, QString()), 0);
}

// The module counts of the width rule are what our EanQ and UpcQ fonts really draw: at 300 dpi
// and the nominal size every module is 4 dots, and the advance of the data to print holds
// exactly the counted modules; at 72 dpi the output's own measure gives the rule's millimetres.
TEST_F(Geometrie, EanUpcWidthsMatchOurFonts)
{
    struct cas {
        int64_t codage;
        const char* donnee;
        bool reserves;
        bool legende;   // a font with a caption
        const char* police;
        int corps;   // the nominal size the name carries
    };
    const cas lignes[] = {
        {1, "590123412345", false, false, "EanQ36N", 36},
        {1, "590123412345", false, true, "EanQ36L", 36},
        {1, "590123412345", true, false, "EanQ36N", 36},
        {1, "590123412345", true, true, "EanQ36R", 36},
        {1, "59012341234512", false, false, "EanQ36N", 36},
        {1, "59012341234512", false, true, "EanQ36G", 36},
        {1, "59012341234512345", true, true, "EanQ36L", 36},
        {1, "59012341234512345", false, true, "EanQ48L", 48},
        {20, "978-0-306-40615-7", false, true, "EanQ36L", 36},
        {2, "9638507", false, false, "EanQ36N", 36},
        {2, "9638507", false, true, "EanQ36L", 36},
        {2, "9638507", true, false, "EanQ24N", 24},
        {2, "963850712", true, true, "EanQ30L", 30},
        {4, "03600029145", false, true, "UpcQ36L", 36},
        {4, "03600029145", true, true, "UpcQ36L", 36},
        {4, "0360002914512", false, true, "UpcQ36L", 36},
        {4, "0360002914512345", true, true, "UpcQ60L", 60},
        {5, "425261", false, true, "UpcQ36L", 36},
        {5, "42526112345", false, true, "UpcQ36L", 36},
        {5, "42526112", true, true, "UpcQ36L", 36},
    };
    for (const cas& c : lignes) {
        SCOPED_TRACE(testing::Message() << c.police << " " << c.donnee << (c.reserves ? " quiet zones" : ""));
        const QString famille = charge_police(QString::fromLatin1(c.police));
        if (famille.isEmpty())
            GTEST_SKIP() << "font library not built";
        const transcription t = transcrit(c.codage, QString::fromLatin1(c.donnee), c.reserves, "978");
        ASSERT_FALSE(t.imprimer.isEmpty());
        const int64_t complement = longueur_complement(c.codage, t.reelle);
        const int64_t modules = modules_ean_upc(c.codage, c.legende, c.reserves, complement);
        const int corps = c.corps;

        // 300 dpi: whole dots, and the laid-out width in modules.
        const int pixels_300 = corps * 300 / 72;
        for (int l : barres(famille, t.imprimer, pixels_300))
            EXPECT_EQ(l % 4, 0) << "bar or space of " << l << " dots";
        EXPECT_EQ(std::lround(avance(famille, t.imprimer, pixels_300) / 4), modules);

        // 72 dpi, through the output's font and measure: within the pixel the measure truncates.
        const mesure_sortie m = dimensionne_sortie(t.imprimer, police_sortie(police_cb, famille, corps));
        entrees_geometrie e{.codage = c.codage, .corps_reel = double(corps), .facteur_taille = facteur_ean_nominal,
                            .avec_legende = c.legende, .reserves = c.reserves,
                            .longueur_complement = complement, .sortie_largeur = m.largeur,
                            .sortie_nb_lignes = m.nb_lignes};
        const double mm = calcule_largeur_cb(e);
        EXPECT_NEAR(double(m.largeur) * mm_par_pixel_72, mm, tolerance_mesure);
        EXPECT_NEAR(mm, double(modules) * x_ean_nominal * 0.0254, 1e-9);
    }
}

// Every other width is the measured pixel width at 72 dpi: with our fonts' module (3 dots at
// 300 dpi at the nominal size, wide bars three narrow ones) it is the module count times
// 0.254 mm, and the height is one em per line.
TEST_F(Geometrie, MeasuredWidthsMatchOurFontsModule)
{
    struct cas {
        int64_t codage;
        const char* donnee;
        const char* police;
        int corps;   // the nominal size the name carries
        const char* speciale;
    };
    const cas lignes[] = {
        {3, "QUORVANE", "C39Q24N", 24, "*"},
        {3, "CODE 39", "C39Q36L", 36, "*"},
        {8, "Hello 128", "C128Q36N", 36, ""},
        {11, "20260914", "C128Q24C", 24, ""},
        {12, "(01)09501101020917", "C128Q36N", 36, ""},
        {14, "40156", "CodQ36N", 36, "AB"},
        {7, "12345678", "E25Q36N", 36, ""},
        {6, "1234", "S25Q24L", 24, ""},
        {15, "1234567", "MsiQ36N", 36, ""},
    };
    for (const cas& c : lignes) {
        SCOPED_TRACE(testing::Message() << c.police << " " << c.donnee);
        const QString famille = charge_police(QString::fromLatin1(c.police));
        if (famille.isEmpty())
            GTEST_SKIP() << "font library not built";
        const transcription t = transcrit(c.codage, QString::fromLatin1(c.donnee), false, c.speciale);
        ASSERT_FALSE(t.imprimer.isEmpty());
        const int corps = c.corps;

        const std::vector<int> b = barres(famille, t.imprimer, corps * 300 / 72);
        ASSERT_FALSE(b.empty());
        for (int l : b)
            EXPECT_TRUE(l % 3 == 0 && l / 3 >= 1) << "bar or space of " << l << " dots";
        const double modules = std::round(avance(famille, t.imprimer, corps * 300 / 72) / 3);

        const mesure_sortie m = dimensionne_sortie(t.imprimer, police_sortie(police_cb, famille, corps));
        const entrees_geometrie e{.codage = c.codage, .corps_reel = double(corps),
                                  .sortie_largeur = m.largeur, .sortie_nb_lignes = m.nb_lignes};
        EXPECT_NEAR(calcule_largeur_cb(e), modules * 0.254, tolerance_mesure);
        EXPECT_NEAR(calcule_hauteur_cb(e), corps * 25.4 / 72, 1e-9);
        EXPECT_EQ(m.nb_lignes, 1);
    }
}

TEST_F(Geometrie, DrawingKind)
{
    EXPECT_EQ(type_dessin_sortie(true, true, true), vide);
    EXPECT_EQ(type_dessin_sortie(true, false, false), vide);
    EXPECT_EQ(type_dessin_sortie(false, false, true), texte);
    EXPECT_EQ(type_dessin_sortie(false, true, true), police_cb);
    EXPECT_EQ(type_dessin_sortie(false, true, false), police_absente);
    // The drag picture is in the barcode font only for an office target drawn in it.
    EXPECT_EQ(type_dessin_dragpict(livraison::traitement_texte, police_cb), police_cb);
    EXPECT_EQ(type_dessin_dragpict(livraison::tableur, police_cb), police_cb);
    EXPECT_EQ(type_dessin_dragpict(livraison::graphique, police_cb), texte);
    EXPECT_EQ(type_dessin_dragpict(livraison::traitement_texte, police_absente), texte);
    EXPECT_EQ(type_dessin_dragpict(livraison::traitement_texte, texte), texte);
}

TEST_F(Geometrie, FontsOfEachKindAtTheRoundedSize)
{
    const QFont f1 = police_sortie(police_cb, QStringLiteral("C39Q36N"), 30.6);
    EXPECT_EQ(f1.family(), QStringLiteral("C39Q36N"));
    EXPECT_EQ(f1.pixelSize(), 31);
    const QFont f3 = police_sortie(police_absente, QStringLiteral("C39Q36N"), 30.4);
    EXPECT_EQ(f3.family(), nom_police_texte());
    EXPECT_EQ(f3.pixelSize(), 30);
    for (auto k : {texte, vide, enum_type_dessin_sortie(7)}) {
        const QFont f = police_sortie(k, QStringLiteral("C39Q36N"), 30.6);
        EXPECT_EQ(f.family(), nom_police_texte());
        EXPECT_EQ(f.pixelSize(), 13);
    }
    // The size the canvas draws and the documents carry: rounded, never truncated.
    struct cas {
        double reel;
        int64_t entier;
    };
    const cas lignes[] = {{374.99999999999994, 375}, {58.996, 59}, {36.9, 37}, {36.4, 36}, {24.5, 25},
                          {31.00393700787402, 31}, {0, 1}, {-5, 1}, {std::nan(""), 1}, {1e300, 4000}};
    for (const cas& c : lignes)
        EXPECT_EQ(corps_entier(c.reel), c.entier) << c.reel;
}

TEST_F(Geometrie, MeasureSplitsLinesAndTruncates)
{
    const QFont f = police_sortie(texte, {}, 0);
    const QString un = QStringLiteral("Quorvane 123");
    const QString deux = un + QStringLiteral("\n") + QStringLiteral("iii");
    const mesure_sortie m1 = dimensionne_sortie(un, f);
    const mesure_sortie m2 = dimensionne_sortie(deux, f);
    EXPECT_EQ(m1.nb_lignes, 1);
    EXPECT_EQ(m2.nb_lignes, 2);
    EXPECT_EQ(m2.largeur, m1.largeur);   // the wider line
    EXPECT_GT(m1.largeur, 0);
    // One truncation for the whole height: two lines are twice one line, or one pixel more.
    EXPECT_GE(m2.hauteur, 2 * m1.hauteur);
    EXPECT_LE(m2.hauteur, 2 * m1.hauteur + 1);
}

TEST_F(Geometrie, DragPictureIsTheTextOnTheHighlight)
{
    const QFont f = police_sortie(texte, {}, 0);
    const QString s = QStringLiteral("HHHH\nHHHH");
    const QImage i = dessine_dragpict(s, f, QColor(0x30, 0x60, 0xC0));
    const mesure_sortie m = dimensionne_sortie(s, f);
    ASSERT_EQ(i.width(), m.largeur);
    ASSERT_EQ(i.height(), m.hauteur);
    // Corners on the highlight, ink in both lines.
    EXPECT_EQ(i.pixelColor(i.width() - 1, i.height() - 1), QColor(0x30, 0x60, 0xC0));
    const auto encre = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < i.width(); ++x)
                if (qGray(i.pixel(x, y)) < 40)
                    return true;
        return false;
    };
    EXPECT_TRUE(encre(0, i.height() / 2));
    EXPECT_TRUE(encre(i.height() / 2, i.height()));
    // Nothing to draw: no picture, and no failure.
    EXPECT_TRUE(dessine_dragpict(QString(), f, Qt::blue).isNull());
}

TEST_F(Geometrie, CappedDragPictureIsTheBeginningOfTheWholeOne)
{
    // Within the cap, the picture is the whole picture's top-left part, pixel for pixel.
    QFont f = police_sortie(texte, {}, 0);
    f.setPixelSize(40);
    QString s;
    for (int i = 0; i < 120; ++i)
        s += QChar(u'A' + i % 26);
    s += QStringLiteral("\n") + s + QStringLiteral("\n") + s;
    const QImage entiere = dessine_dragpict(s, f, Qt::white);
    const QImage plafonnee = dessine_dragpict(s, f, Qt::white, QSize(300, 70));
    ASSERT_GT(entiere.width(), 300);
    ASSERT_GT(entiere.height(), 70);
    ASSERT_EQ(plafonnee.size(), QSize(300, 70));
    EXPECT_EQ(plafonnee, entiere.copy(0, 0, 300, 70));
    // A picture smaller than the cap keeps its size.
    EXPECT_EQ(dessine_dragpict(QStringLiteral("AB"), f, Qt::white, QSize(300, 70)).size(),
              dessine_dragpict(QStringLiteral("AB"), f, Qt::white).size());
}

TEST_F(Geometrie, PressAndDragOrigin)
{
    EXPECT_TRUE(clic_dans_sortie(100, 40, 100, 40));   // the right and bottom edges are inside
    EXPECT_FALSE(clic_dans_sortie(101, 40, 100, 40));
    EXPECT_FALSE(clic_dans_sortie(10, 41, 100, 40));
    struct cas {
        enum_type_dessin_sortie type;
        int64_t x, y, largeur, hauteur, w, h;
        QPoint origine;
    };
    const cas lignes[] = {
        {police_absente, 100, 40, 100, 40, 60, 20, {40, 20}},   // right edge under the mouse
        {police_absente, 0, 0, 100, 40, 60, 20, {0, 0}},
        {police_absente, 50, 10, 100, 40, 60, 20, {20, 5}},
        {police_absente, 33, 7, 100, 40, 60, 21, {13, 3}},      // 13.2, 3.325: truncated
        {police_cb, 80, 30, 100, 40, 60, 20, {0, 0}},
        {texte, 80, 30, 100, 40, 60, 20, {0, 0}},
        // A zero measured size: the corner, not 0 / 0.
        {police_absente, 0, 0, 0, 0, 60, 20, {0, 0}},
        {police_absente, 5, 3, 0, 40, 60, 20, {0, 0}},
        {police_absente, 5, 3, 100, 0, 60, 20, {0, 0}},
    };
    for (const cas& c : lignes)
        EXPECT_EQ(origine_drag(c.type, c.x, c.y, c.largeur, c.hauteur, c.w, c.h), c.origine)
            << c.x << "," << c.y << " in " << c.largeur << "x" << c.hauteur;
}

// The built font library read back: for each family, a data to print drawn with its font is
// decoded by zxing-cpp into the data really coded, or, for the symbologies zxing does not
// read, its bars match libzint's pattern for the same data.
#define ZX_USE_UTF8
#include "quorvane/fonts/bibliotheque_polices.h"
#include "quorvane/fonts/catalogue_polices.h"
#include "quorvane/transcription/transcription.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <ZXing/ReadBarcode.h>
#include <cmath>
#include <gtest/gtest.h>
#include <zint.h>

using namespace polices_fonctions;

namespace {

void application()
{
    static int argc = 1;
    static char nom[] = "test_fonts_bout_en_bout";
    static char* argv[] = {nom, nullptr};
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

// The font `nom` taken from the project's library with the built-in key, loaded into this
// process; its family name, or "" when it cannot be had.
QString charge_police(const QString& nom)
{
    static QTemporaryDir dossier;
    static QHash<QString, QString> chargees;
    if (chargees.contains(nom))
        return chargees[nom];
    auto base = ouvre_bibliotheque(QStringLiteral(QUORVANE_BIBLIOTHEQUE), cle_bibliotheque_defaut(), false);
    if (!base)
        return {};
    const QString fichier = dossier.filePath(nom + QStringLiteral(".ttf"));
    if (!database_polices_extraire(nom, *base, fichier))
        return {};
    const int id = QFontDatabase::addApplicationFont(fichier);
    const QStringList familles = QFontDatabase::applicationFontFamilies(id);
    return chargees[nom] = familles.value(0);
}

struct dessin {
    QImage image;
    int ligne = 0;   // a row across the bars
};

// The text set in the font at `pixels` pixels per em, no hinting, no antialiasing, no
// fallback to another font for a missing glyph.
dessin dessine(const QString& famille, const QString& texte, int pixels, int marge)
{
    QFont f(famille);
    f.setPixelSize(pixels);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    const QFontMetricsF m(f);
    const int largeur = static_cast<int>(std::ceil(m.horizontalAdvance(texte))) + 2 * marge;
    const int hauteur = static_cast<int>(std::ceil(m.ascent() + m.descent())) + 2 * marge;
    dessin d;
    d.image = QImage(largeur, hauteur, QImage::Format_Grayscale8);
    d.image.fill(Qt::white);
    QPainter p(&d.image);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QPointF(marge, marge + m.ascent()), texte);
    p.end();
    d.ligne = marge + static_cast<int>(m.ascent() / 2);
    return d;
}

// Widths of the alternating bars and spaces along a row, first bar to last bar.
std::vector<int> largeurs(const dessin& d)
{
    std::vector<int> r;
    const uchar* ligne = d.image.constScanLine(d.ligne);
    bool barre = false;
    for (int x = 0; x < d.image.width(); ++x) {
        const bool noir = ligne[x] < 128;
        if (r.empty() && !noir)
            continue;
        if (r.empty() || noir != barre)
            r.push_back(0);
        barre = noir;
        ++r.back();
    }
    if (!r.empty() && r.size() % 2 == 0)
        r.pop_back();   // trailing space
    return r;
}

QString transcrit(int64_t codage, const QString& donnee, QString* reelle, const char* speciale = "")
{
    classe_objet_transcripteur t;
    t.init_numero_codage = codage;
    t.chaine_speciale = QString::fromLatin1(speciale);
    t.init_erreurs_simplifiees = true;
    if (!t.transcrit(donnee))
        return {};
    *reelle = t.retour_chaine_reelle;
    return t.retour_chaine_resultat;
}

class BoutEnBout : public ::testing::Test {
protected:
    void SetUp() override { application(); }
};

} // namespace

TEST_F(BoutEnBout, DrawnBarcodesReadBackAsTheDataReallyCoded)
{
    struct cas {
        int64_t codage;
        const char* police;
        int taille;   // the nominal size the name carries
        const char* donnee;
        ZXing::BarcodeFormat format;
        int module;   // dots per module at 300 dpi at the nominal size (0: not a whole number)
        const char* speciale = "";
    };
    using F = ZXing::BarcodeFormat;
    // No expected text is written here: each row passes when zxing-cpp, an independent decoder,
    // reads back the data really coded. Data: well-known example numbers and arbitrary text.
    const std::vector<cas> lignes = {
        {1, "EanQ36N", 36, "590123412345", F::EAN13, 4},
        {1, "EanQ36L", 36, "400638133393", F::EAN13, 4},
        {2, "EanQ36N", 36, "9638507", F::EAN8, 4},
        {1, "EanQ48G", 48, "978020137962", F::EAN13, 4},
        {2, "EanQ30R", 30, "5512345", F::EAN8, 4},
        {4, "UpcQ36L", 36, "03600029145", F::UPCA, 4},
        {5, "UpcQ36L", 36, "425261", F::UPCE, 4},
        {3, "C39Q36N", 36, "CODE 39-TEST", F::Code39, 3, "#"},
        {3, "C39Q36L", 36, "QUORVANE", F::Code39, 3, "*"},
        {8, "C128Q36N", 36, "Hello 128 World", F::Code128, 3},
        {11, "C128Q36N", 36, "12345678", F::Code128, 3},
        {11, "C128Q36C", 36, "20260914", F::Code128, 3},
        {9, "C128Q36A", 36, "ABC-123", F::Code128, 3},
        {10, "C128Q36B", 36, "abc-123", F::Code128, 3},
        {12, "Ean128Q90N", 90, "(01)09501101020917(17)190508", F::Code128, 0},
        {13, "ItfQ120N", 120, "1540014128876", F::ITF, 12},
        {7, "E25Q36N", 36, "12345678", F::ITF, 3},
        {7, "E25Q24L", 24, "00123456", F::ITF, 3},
        {14, "CodQ36N", 36, "40156", F::Codabar, 3, "AB"},
        {14, "CodQ36L", 36, "31117013206", F::Codabar, 3, "CD"},
    };
    for (const cas& c : lignes) {
        SCOPED_TRACE(testing::Message() << "coding " << c.codage << " " << c.police << " " << c.donnee);
        QString reelle;
        const QString imprimer = transcrit(c.codage, QString::fromUtf8(c.donnee), &reelle, c.speciale);
        ASSERT_FALSE(imprimer.isEmpty());
        const QString famille = charge_police(QString::fromLatin1(c.police));
        ASSERT_FALSE(famille.isEmpty());
        const int pixels = c.taille * 300 / 72;
        const dessin d = dessine(famille, imprimer, pixels, 40);

        if (c.module > 0) {   // bars and spaces land on whole printer dots
            for (int l : largeurs(d))
                EXPECT_EQ(l % c.module, 0) << "width " << l;
        }

        ZXing::DecodeHints hints;
        hints.setFormats(c.format);
        hints.setTryHarder(true);
        hints.setReturnCodabarStartEnd(true);
        const ZXing::ImageView vue(d.image.constBits(), d.image.width(), d.image.height(),
                                   ZXing::ImageFormat::Lum, static_cast<int>(d.image.bytesPerLine()));
        const ZXing::Result r = ZXing::ReadBarcode(vue, hints);
        ASSERT_TRUE(r.isValid()) << "not read";
        // A leading FNC1 is the GS1 symbology identifier, the others a group separator.
        QString attendu = reelle;
        if (attendu.startsWith(QStringLiteral("[FNC1]"))) {
            EXPECT_EQ(r.symbologyIdentifier(), "]C1");
            attendu = attendu.mid(6).replace(QStringLiteral("[FNC1]"), QStringLiteral("\x1D"));
        }
        EXPECT_EQ(r.text(), attendu.toStdString());
    }
}

// libzint's wide/narrow sequence of a symbol (narrow = its narrowest element).
std::string sequence_zint(int symbologie, const std::string& donnee)
{
    zint_symbol* s = ZBarcode_Create();
    s->symbology = symbologie;
    std::string r;
    if (ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(donnee.data()),
                        static_cast<int>(donnee.size()))
        < 5) {
        std::vector<int> runs;
        bool precedent = false;
        for (int x = 0; x < s->width; ++x) {
            const bool noir = (s->encoded_data[0][x >> 3] >> (x & 7)) & 1;
            if (runs.empty() || noir != precedent)
                runs.push_back(0);
            precedent = noir;
            ++runs.back();
        }
        const int etroit = *std::min_element(runs.begin(), runs.end());
        for (int w : runs)
            r += w > etroit ? 'W' : 'N';
    }
    ZBarcode_Delete(s);
    return r;
}

TEST_F(BoutEnBout, BarsOfTheSymbologiesZxingDoesNotReadMatchLibzint)
{
    struct cas {
        int64_t codage;
        const char* police;
        int taille;   // the nominal size the name carries
        const char* donnee;
        int symbologie;
    };
    // The expected bars are libzint's for the same data really coded.
    for (const cas c : {cas{6, "S25Q36N", 36, "1234567", BARCODE_C25IND},
                        cas{6, "S25Q24L", 24, "0987654321", BARCODE_C25IND},
                        cas{15, "MsiQ36N", 36, "1234567", BARCODE_MSI_PLESSEY},
                        cas{15, "MsiQ24L", 24, "80523", BARCODE_MSI_PLESSEY}}) {
        SCOPED_TRACE(testing::Message() << c.police << " " << c.donnee);
        QString reelle;
        const QString imprimer = transcrit(c.codage, QString::fromLatin1(c.donnee), &reelle);
        ASSERT_FALSE(imprimer.isEmpty());
        const QString famille = charge_police(QString::fromLatin1(c.police));
        ASSERT_FALSE(famille.isEmpty());
        const int taille = c.taille;
        const dessin d = dessine(famille, imprimer, taille * 300 / 72, 40);
        std::string nous;
        for (int l : largeurs(d)) {
            // Narrow: 3 dots, wide: 9 dots at 300 dpi.
            EXPECT_TRUE(l == 3 || l == 9) << "width " << l;
            nous += l > 3 ? 'W' : 'N';
        }
        EXPECT_EQ(nous, sequence_zint(c.symbologie, reelle.toStdString()));
    }
}

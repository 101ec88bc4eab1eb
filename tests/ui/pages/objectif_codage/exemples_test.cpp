// The sample pictures: every catalogue row has one, and an independent reader (zxing-cpp) reads
// back the data really coded from those of the symbologies it knows.
#define ZX_USE_UTF8
#include "quorvane/ui/pages/objectif_codage/catalogue.h"
#include "quorvane/ui/pages/objectif_codage/images.h"

#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include "aide.h"

#include <QFile>
#include <QRegularExpression>
#include <map>

using namespace objectif_codage;

namespace {

// Decodes every symbol of a picture: the picture is cut into bands, one symbol per band.
std::vector<std::pair<ZXing::BarcodeFormat, QString>> lit(const QImage& image, int bandes)
{
    const QImage gris = image.convertToFormat(QImage::Format_Grayscale8);
    std::vector<std::pair<ZXing::BarcodeFormat, QString>> r;
    const int h = gris.height() / bandes;
    for (int b = 0; b < bandes; ++b) {
        const QImage bande = gris.copy(0, b * h, gris.width(), h);
        ZXing::DecodeHints hints;
        hints.setFormats(ZXing::BarcodeFormat::LinearCodes);
        hints.setTryHarder(true);
        const auto res = ZXing::ReadBarcode(
            {bande.constBits(), bande.width(), bande.height(), ZXing::ImageFormat::Lum,
             static_cast<int>(bande.bytesPerLine())}, hints);
        r.push_back({res.isValid() ? res.format() : ZXing::BarcodeFormat::None,
                     QString::fromStdString(res.text())});
    }
    return r;
}

QString chiffres_lettres(QString t) { return t.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z]"))); }

} // namespace

TEST(SamplePictures, EveryRowHasAPictureThatFitsTheExampleArea)
{
#ifndef QUORVANE_EXEMPLES_CODAGE
    GTEST_SKIP() << "font library not built: no sample pictures";
#endif
    application();
    for (const auto& l : catalogue()) {
        const QImage i = image_exemple(l.image);
        ASSERT_FALSE(i.isNull()) << l.image.toStdString();
        EXPECT_LE(i.width(), 300);
        EXPECT_LE(i.height(), 150);
    }
    EXPECT_TRUE(image_exemple(QStringLiteral("no_such_picture")).isNull());
}

TEST(SamplePictures, ZxingReadsTheSymbologiesItKnows)
{
#ifndef QUORVANE_EXEMPLES_CODAGE
    GTEST_SKIP() << "font library not built: no sample pictures";
#else
    application();
    QFile f(QStringLiteral(QUORVANE_EXEMPLES_CODAGE "/exemples.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::map<QString, std::vector<std::pair<int, QString>>> manifeste;
    for (const QString& ligne : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const auto c = ligne.split(u'\t');
        manifeste[c[0]].push_back({c[1].toInt(), c[2]});
    }
    using F = ZXing::BarcodeFormat;
    // What zxing-cpp reads each coding as; the others (MSI, S code, 2 of 5 not interleaved,
    // CIP HR, APB) it does not know.
    const std::map<int, F> formats = {
        {1, F::EAN13}, {20, F::EAN13}, {2, F::EAN8}, {4, F::UPCA}, {5, F::UPCE}, {3, F::Code39},
        {17, F::Code39}, {19, F::Code39}, {21, F::Code39}, {7, F::ITF}, {13, F::ITF},
        {8, F::Code128}, {9, F::Code128}, {10, F::Code128}, {11, F::Code128}, {12, F::Code128},
        {23, F::Code128}, {14, F::Codabar}};
    int lus = 0;
    for (const auto& [image, symboles] : manifeste) {
        const auto resultats = lit(image_exemple(image), static_cast<int>(symboles.size()));
        for (size_t i = 0; i < symboles.size(); ++i) {
            const auto [codage, reelle] = symboles[i];
            const auto attendu = formats.find(codage);
            if (attendu == formats.end())
                continue;
            SCOPED_TRACE(image.toStdString() + " coding " + std::to_string(codage));
            EXPECT_EQ(resultats[i].first, attendu->second);
            const QString lu = chiffres_lettres(resultats[i].second);
            const QString r = chiffres_lettres(reelle);
            EXPECT_TRUE(!lu.isEmpty() && (r.contains(lu) || lu.contains(r)))
                << "read " << resultats[i].second.toStdString() << " coded " << reelle.toStdString();
            ++lus;
        }
    }
    EXPECT_EQ(lus, 20);  // 19 pictures, "Ean 14" holding two symbols
#endif
}

// The sample pictures: every catalogue row has one, and an independent reader (zxing-cpp) reads
// back the data really coded from those of the symbologies it knows.
#define ZX_USE_UTF8
#include "quorvane/ui/pages/objectif_codage/catalogue_codages.h"
#include "quorvane/ui/pages/objectif_codage/images_exemples.h"

#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include "aide.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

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

// Our own reader of the bars the interleaved 2 of 5 fonts draw (2 of 5 interleaved, S code,
// CIP HR): the start (four narrow elements), then ten elements per glyph (a pair: the bars give
// the first digit and the spaces the second; a lone digit: its bars with narrow spaces), then
// the stop (wide bar, narrow space, narrow bar). Each row across the picture is read; the digits
// most rows agree on, or nothing when no row reads.
std::optional<QString> lit_25_entrelace(const QImage& image)
{
    // Wide elements of each digit: weights 1, 2, 4, 7 and parity (ISO/IEC 16390:2007, the
    // Interleaved 2 of 5 character table).
    static const bool larges[10][5] = {{0, 0, 1, 1, 0}, {1, 0, 0, 0, 1}, {0, 1, 0, 0, 1}, {1, 1, 0, 0, 0},
                                       {0, 0, 1, 0, 1}, {1, 0, 1, 0, 0}, {0, 1, 1, 0, 0}, {0, 0, 0, 1, 1},
                                       {1, 0, 0, 1, 0}, {0, 1, 0, 1, 0}};
    auto chiffre = [](const std::vector<bool>& l, size_t debut) -> int {
        for (int d = 0; d < 10; ++d) {
            bool egal = true;
            for (size_t k = 0; k < 5; ++k)
                egal = egal && larges[d][k] == l[debut + 2 * k];
            if (egal)
                return d;
        }
        return -1;
    };
    const QImage gris = image.convertToFormat(QImage::Format_Grayscale8);
    std::map<QString, int> lectures;
    for (int y = 0; y < gris.height(); ++y) {
        std::vector<int> w;
        const uchar* ligne = gris.constScanLine(y);
        bool barre = false;
        for (int x = 0; x < gris.width(); ++x) {
            const bool noir = ligne[x] < 128;
            if (w.empty() && !noir)
                continue;
            if (w.empty() || noir != barre)
                w.push_back(0);
            barre = noir;
            ++w.back();
        }
        if (!w.empty() && w.size() % 2 == 0)
            w.pop_back();
        if (w.size() < 7)
            continue;
        const auto [mini, maxi] = std::minmax_element(w.begin(), w.end());
        const double seuil = (*mini + *maxi) / 2.0;
        std::vector<bool> l;
        for (int e : w)
            l.push_back(e > seuil);
        const size_t n = l.size();
        if (l[0] || l[1] || l[2] || l[3] || !l[n - 3] || l[n - 2] || l[n - 1] || (n - 7) % 10 != 0)
            continue;
        QString chiffres;
        bool ok = true;
        for (size_t i = 4; ok && i + 3 < n; i += 10) {
            const int a = chiffre(l, i);
            bool espaces_etroits = true;
            for (size_t k = 0; k < 5; ++k)
                espaces_etroits = espaces_etroits && !l[i + 1 + 2 * k];
            const int b = espaces_etroits ? -1 : chiffre(l, i + 1);
            ok = a >= 0 && (espaces_etroits || b >= 0);
            chiffres += QString::number(a);
            if (b >= 0)
                chiffres += QString::number(b);
        }
        if (ok)
            ++lectures[chiffres];
    }
    if (lectures.empty())
        return std::nullopt;
    return std::max_element(lectures.begin(), lectures.end(),
                            [](const auto& x, const auto& y) { return x.second < y.second; })
        ->first;
}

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
    // CIP HR, APB) it does not know: S code and CIP HR are read by our own reader below.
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

TEST(SamplePictures, InterleavedTwoOfFiveFamilyReadsBackWithOurOwnReader)
{
#ifndef QUORVANE_EXEMPLES_CODAGE
    GTEST_SKIP() << "font library not built: no sample pictures";
#else
    application();
    QFile f(QStringLiteral(QUORVANE_EXEMPLES_CODAGE "/exemples.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // 2 of 5 interleaved, S code and CIP HR: one symbol each, drawn with the interleaved fonts.
    const QStringList familles = {QStringLiteral("7"), QStringLiteral("16"), QStringLiteral("18")};
    int lus = 0;
    for (const QString& ligne : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const auto c = ligne.split(u'\t');
        if (c.size() < 3 || !familles.contains(c[1]))
            continue;
        SCOPED_TRACE(c[0].toStdString() + " coding " + c[1].toStdString());
        const auto lu = lit_25_entrelace(image_exemple(c[0]));
        ASSERT_TRUE(lu.has_value()) << "no row of the picture reads as interleaved 2 of 5 bars";
        EXPECT_EQ(*lu, chiffres_lettres(c[2]));
        ++lus;
    }
    EXPECT_EQ(lus, 3);
#endif
}

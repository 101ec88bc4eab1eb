#include "quorvane/ui/tabs/images_onglets.h"

#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

namespace images_onglets {
namespace {

// The pictures' resource names, in the order of the accessors.
constexpr int nombre = 34;
constexpr const char* tous[nombre] = {
    "closeBoxData", "closeBoxMask", "closeBoxMaskOver", "closeBoxMaskClicked",
    "moreTabsData", "moreTabsMask", "moreTabsMaskOver", "moreTabsMaskClicked",
    "leftTabMask", "leftTabMaskS", "leftTabMaskE", "leftTabMaskW",
    "rightTabMask", "rightTabMaskS", "rightTabMaskE", "rightTabMaskW",
    "leftTabOutline", "leftTabOutlineMask", "leftTabOutlineS", "leftTabOutlineMaskS",
    "rightTabOutline", "rightTabOutlineMask", "rightTabOutlineS", "rightTabOutlineMaskS",
    "tabBackground", "tabBackgroundS",
    "tabSeparator", "tabSeparatorS", "tabSeparatorE", "tabSeparatorW",
    "tabTopMostSeparator", "tabTopMostSeparatorS", "tabTopMostSeparatorE", "tabTopMostSeparatorW",
};

// A grey mask becomes black with alpha 255 - grey.
QImage en_alpha(const QImage& gris)
{
    const QImage g = gris.convertToFormat(QImage::Format_Grayscale8);
    QImage a(g.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < g.height(); ++y) {
        const uchar* source = g.constScanLine(y);
        auto* cible = reinterpret_cast<QRgb*>(a.scanLine(y));
        for (int x = 0; x < g.width(); ++x)
            cible[x] = qRgba(0, 0, 0, 255 - source[x]);
    }
    return a;
}

QImage charge(const char* nom)
{
    const QImage brute(QStringLiteral(":/onglets/%1.png").arg(QLatin1String(nom)));
    if (brute.isNull())
        return {};
    if (QByteArray(nom).contains("Mask"))
        return en_alpha(brute);
    return brute.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The cache of one accessor: loaded at the first call that finds the picture.
QImage& cache(int i)
{
    static QImage caches[nombre];
    if (caches[i].isNull())
        caches[i] = charge(tous[i]);
    return caches[i];
}

} // namespace

QImage closeBoxData() { return cache(0); }
QImage closeBoxMask() { return cache(1); }
QImage closeBoxMaskOver() { return cache(2); }
QImage closeBoxMaskClicked() { return cache(3); }
QImage moreTabsData() { return cache(4); }
QImage moreTabsMask() { return cache(5); }
QImage moreTabsMaskOver() { return cache(6); }
QImage moreTabsMaskClicked() { return cache(7); }
QImage leftTabMask() { return cache(8); }
QImage leftTabMaskS() { return cache(9); }
QImage leftTabMaskE() { return cache(10); }
QImage leftTabMaskW() { return cache(11); }
QImage rightTabMask() { return cache(12); }
QImage rightTabMaskS() { return cache(13); }
QImage rightTabMaskE() { return cache(14); }
QImage rightTabMaskW() { return cache(15); }
QImage leftTabOutline() { return cache(16); }
QImage leftTabOutlineMask() { return cache(17); }
QImage leftTabOutlineS() { return cache(18); }
QImage leftTabOutlineMaskS() { return cache(19); }
QImage rightTabOutline() { return cache(20); }
QImage rightTabOutlineMask() { return cache(21); }
QImage rightTabOutlineS() { return cache(22); }
QImage rightTabOutlineMaskS() { return cache(23); }
QImage tabBackground() { return cache(24); }
QImage tabBackgroundS() { return cache(25); }
QImage tabSeparator() { return cache(26); }
QImage tabSeparatorS() { return cache(27); }
QImage tabSeparatorE() { return cache(28); }
QImage tabSeparatorW() { return cache(29); }
QImage tabTopMostSeparator() { return cache(30); }
QImage tabTopMostSeparatorS() { return cache(31); }
QImage tabTopMostSeparatorE() { return cache(32); }
QImage tabTopMostSeparatorW() { return cache(33); }

} // namespace images_onglets

namespace CustomTabGlobals {
namespace {

const QImage aucune;

// Slot 0 serves facings 0, 2 and 3, slot 1 facing 1; -1 for any other facing.
int emplacement(int facing)
{
    if (facing == 1)
        return 1;
    if (facing == 0 || facing == 2 || facing == 3)
        return 0;
    return -1;
}

// Redraws the outline through its mask into the slot's picture, created on first use.
const QImage& compose(QImage& image, const QImage& contour, const QImage& masque)
{
    if (image.isNull())
        image = QImage(contour.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(image.rect(), Qt::transparent);
    p.drawImage(0, 0, contour);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, masque);
    return image;
}

} // namespace

const QImage& leftTabImg(int facing)
{
    static QImage leftTabPic[3];
    const int i = emplacement(facing);
    if (i < 0)
        return aucune;
    using namespace images_onglets;
    return i == 1 ? compose(leftTabPic[1], leftTabOutlineS(), leftTabOutlineMaskS())
                  : compose(leftTabPic[0], leftTabOutline(), leftTabOutlineMask());
}

const QImage& rightTabImg(int facing)
{
    static QImage rightTabPic[3];
    const int i = emplacement(facing);
    if (i < 0)
        return aucune;
    using namespace images_onglets;
    return i == 1 ? compose(rightTabPic[1], rightTabOutlineS(), rightTabOutlineMaskS())
                  : compose(rightTabPic[0], rightTabOutline(), rightTabOutlineMask());
}

QImage scaleToFit(const QImage& picture, int w, int h, int mode, const QColor& colour)
{
    if (picture.isNull() || w <= 0 || h <= 0)
        return {};
    QImage nouvelle(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new image holds whatever the memory held: start transparent.
    nouvelle.fill(Qt::transparent);
    {
        QPainter p(&nouvelle);
        const int pl = picture.width();
        const int ph = picture.height();
        if (w >= pl && h >= ph) {
            p.drawImage(QPointF((w - pl) / 2.0, (h - ph) / 2.0), picture);
        } else {
            const float facteur = static_cast<float>(std::min(double(w) / pl, double(h) / ph));
            const int nl = static_cast<int>(std::trunc(pl * double(facteur)));
            const int nh = static_cast<int>(std::trunc(ph * double(facteur)));
            const int gauche = (w - nl) / 2;
            const int haut = (h - nh) / 2;
            if (mode == 0)
                p.fillRect(nouvelle.rect(), colour);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRect(gauche, haut, nl, nh), picture);
        }
    }
    if (mode == 1) {
        // White is transparent: clear every pure white pixel.
        for (int y = 0; y < h; ++y) {
            auto* ligne = reinterpret_cast<QRgb*>(nouvelle.scanLine(y));
            for (int x = 0; x < w; ++x)
                if (ligne[x] == qRgba(255, 255, 255, 255))
                    ligne[x] = qRgba(0, 0, 0, 0);
        }
    }
    return nouvelle;
}

} // namespace CustomTabGlobals

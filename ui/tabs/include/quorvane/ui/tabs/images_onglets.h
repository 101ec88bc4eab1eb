#pragma once
// The tab bar's pictures, drawn at build time into the program's resources, and the tab-end
// images composed from them. Colour pictures come back opaque; masks come back as alpha
// (black opaque, white transparent, grey partly transparent).
#include <QColor>
#include <QImage>

namespace images_onglets {

// Each accessor loads its picture once and keeps it; a null image while it cannot be loaded.
QImage closeBoxData();
QImage closeBoxMask();
QImage closeBoxMaskOver();
QImage closeBoxMaskClicked();
QImage moreTabsData();
QImage moreTabsMask();
QImage moreTabsMaskOver();
QImage moreTabsMaskClicked();
QImage leftTabMask();
QImage leftTabMaskS();
QImage leftTabMaskE();
QImage leftTabMaskW();
QImage rightTabMask();
QImage rightTabMaskS();
QImage rightTabMaskE();
QImage rightTabMaskW();
QImage leftTabOutline();
QImage leftTabOutlineMask();
QImage leftTabOutlineS();
QImage leftTabOutlineMaskS();
QImage rightTabOutline();
QImage rightTabOutlineMask();
QImage rightTabOutlineS();
QImage rightTabOutlineMaskS();
QImage tabBackground();
QImage tabBackgroundS();
QImage tabSeparator();
QImage tabSeparatorS();
QImage tabSeparatorE();
QImage tabSeparatorW();
QImage tabTopMostSeparator();
QImage tabTopMostSeparatorS();
QImage tabTopMostSeparatorE();
QImage tabTopMostSeparatorW();

} // namespace images_onglets

namespace CustomTabGlobals {

// The tab's left (right) end: its outline laid through the outline's mask. One image for
// facings 0, 2 and 3, another for facing 1, the same object at every call; null otherwise.
const QImage& leftTabImg(int facing);
const QImage& rightTabImg(int facing);

// A new w x h picture holding the picture centred, shrunk to fit when it is larger (factor in
// single precision, sizes truncated). Mode 0 fills the background with the colour when the
// picture is shrunk; mode 1 makes white transparent. Null for a null picture.
QImage scaleToFit(const QImage& picture, int w, int h, int mode, const QColor& colour);

} // namespace CustomTabGlobals

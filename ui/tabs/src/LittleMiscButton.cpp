#include "quorvane/ui/tabs/LittleMiscButton.h"

#include <QPainter>

LittleMiscButton::LittleMiscButton(const QImage& data_, const QImage& mask_, const QImage& over_,
                                   const QImage& down_)
    : data(data_), mask(mask_), over(over_), down(down_)
{
    if (!data.isNull())
        pic = data.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool LittleMiscButton::hit(int px, int py) const
{
    if (!visible || pic.isNull())
        return false;
    return x <= px && px <= x + pic.width() && y <= py && py <= y + pic.height();
}

void LittleMiscButton::paint(QPainter& g, int dx, int dy)
{
    if (!visible || pic.isNull())
        return;
    // The state's mask replaces the picture's mask.
    const QImage& masque = clicked ? down : (toggle ? over : mask);
    {
        QPainter p(&pic);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, data);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, masque);
    }
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    const QRectF ovale(dx + x + 0.5, dy + y + 0.5, pic.width() - 1.0, pic.height() - 1.0);
    g.setPen(QColor(0xBB, 0xBB, 0xBB));
    g.setBrush(QColor(0xEE, 0xEE, 0xEE));
    g.drawEllipse(ovale);
    g.drawImage(dx + x, dy + y, pic);
    g.restore();
}

bool LittleMiscButton::mouseMove(int px, int py)
{
    if (!visible)
        return false;
    const bool avant = toggle;
    toggle = hit(px, py);
    clicked = clicked && toggle;
    return toggle != avant;
}

bool LittleMiscButton::mouseUp(int px, int py)
{
    clicked = false;
    return mouseMove(px, py);
}

bool LittleMiscButton::mouseDown(int px, int py)
{
    if (!visible)
        return false;
    clicked = hit(px, py);
    return clicked;
}

bool LittleMiscButton::mouseDrag(int px, int py) { return mouseDown(px, py); }

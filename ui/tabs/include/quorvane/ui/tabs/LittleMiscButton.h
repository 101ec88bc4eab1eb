#pragma once
// The tab bar's small button (overflow button, close box of a tab): one picture on a light
// oval, whose mask follows its state (at rest, under the pointer, pressed). Its owner places
// it, forwards the mouse to it in its own coordinates and paints it into its drawing.
#include <QImage>

class QPainter;
struct acces_onglets;

class LittleMiscButton {
public:
    // The picture, then its masks at rest, under the pointer and pressed (alpha masks).
    LittleMiscButton(const QImage& data, const QImage& mask, const QImage& over, const QImage& down);

    // Draws the button at (dx + x, dy + y) in its current state.
    void paint(QPainter& g, int dx, int dy);
    // Each answers whether the look changed (move, up) or whether the point is on it (down, drag).
    bool mouseMove(int px, int py);
    bool mouseUp(int px, int py);
    bool mouseDown(int px, int py);
    bool mouseDrag(int px, int py);
    // Whether the point is on the button, both edges included; never when hidden.
    bool hit(int px, int py) const;

    int width() const { return pic.width(); }
    int height() const { return pic.height(); }

    int x = 0;
    int y = 0;
    bool visible = true;

private:
    friend struct acces_onglets;
    QImage data;
    QImage mask;
    QImage over;
    QImage pic;
    bool toggle = false;
    QImage down;
    bool clicked = false;
};

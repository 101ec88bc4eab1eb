#pragma once
// One tab of the drawn tab bar: caption, optional icon and close box, its place in the bar,
// the pictures it is painted from, and its answers to the mouse. The bar owns the tabs.
#include "quorvane/ui/tabs/LittleMiscButton.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <memory>

class QFont;
class QPainter;

class CustomTab {
public:
    // facing: 0 horizontal (bar above its pages), 1 horizontal (below), 2 vertical (bar right
    // of its pages, caption reading downward), 3 vertical (left, reading upward).
    CustomTab(const QString& caption, bool closeBox, int facing);
    CustomTab(const QString& caption, const QImage& icon, bool closeBox, int facing);
    ~CustomTab();
    CustomTab(const CustomTab&) = delete;
    CustomTab& operator=(const CustomTab&) = delete;

    // Draws the tab into the bar's drawing; the current tab is drawn selected.
    void paint(QPainter& g, bool selected);

    // Mouse protocol, points in the bar's coordinates. Down: whether the tab takes the press;
    // drag and move: whether its look changed; up: whether the release completes the press.
    // isClosing (read before mouseUp, which clears it): the press began on the close box.
    bool isClosing() const { return closing; }
    bool mouseMove(int px, int py);
    bool mouseUp(int px, int py);
    bool mouseDown(int px, int py);
    bool mouseDrag(int px, int py);

    int x() const { return locX; }
    void setX(int v) { locX = v; }
    int y() const { return locY; }
    void setY(int v) { locY = v; }
    int index() const { return tabIndex; }
    void setIndex(int v) { tabIndex = v; }
    QString caption() const { return captionStr; }
    void setCaption(const QString& texte);
    QImage icon() const { return iconPic; }
    void setIcon(const QImage& image);
    bool closeBox() const { return closeBoxButton != nullptr; }
    void setCloseBox(bool avec);
    // The tab's size; setting the long axis asks for that length, held between 80 and the
    // tab's optimum length.
    int width() const { return tabPicture.width(); }
    void setWidth(int v);
    int height() const { return tabPicture.height(); }
    void setHeight(int v);

    bool visible = true;
    bool enabled = true;

private:
    friend struct acces_onglets;

    void buildTab(int size, bool force);
    void buildTab(int size) { buildTab(size, false); }
    void buildTab(bool force) { buildTab(0, force); }
    void buildTab() { buildTab(0, false); }
    void buildTabHorizontal(int size, bool force);
    void buildTabVertical(int size, bool force);
    QImage backPattern() const;
    int optimumSize();
    bool hit(int px, int py) const;
    // The requested length held to the tab's limits; the optimum when size <= 0.
    int longueur_demandee(int size);
    // Background, ends, icon and caption on an L x T picture laid out as a horizontal tab.
    void dessine_face(QImage& image, const QFont& police);
    void cree_masque_et_ombre(int largeur, int hauteur);

    QImage iconPic;
    QString captionStr;
    QImage tabPicture;
    int locX = 0;
    bool closing = false;
    bool mouseHit = false;
    QImage hitOverlay;
    QColor couleur_ombre;
    int tabIndex = 0;
    std::unique_ptr<LittleMiscButton> closeBoxButton;
    int facing = 0;
    int locY = 0;
    QImage tabData;
    int constructions = 0;
};

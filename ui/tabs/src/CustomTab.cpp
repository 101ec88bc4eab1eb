#include "quorvane/ui/tabs/CustomTab.h"

#include "polices_onglets.h"
#include "quorvane/ui/tabs/images_onglets.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace images_onglets;

namespace {
constexpr int longueur_minimale = 80;
constexpr int cote_icone = 16;
// The shade's opacity: a grey 0x88 mask.
constexpr int opacite_ombre = 255 - 0x88;

QColor ombre(QRgb rgb) { return QColor(qRed(rgb), qGreen(rgb), qBlue(rgb), opacite_ombre); }

bool horizontal(int facing) { return facing == 0 || facing == 1; }
} // namespace

CustomTab::CustomTab(const QString& caption, bool closeBox, int facing_)
    : CustomTab(caption, QImage(), closeBox, facing_)
{
}

CustomTab::CustomTab(const QString& caption, const QImage& icon, bool closeBox, int facing_)
    : iconPic(icon), captionStr(caption), facing(facing_)
{
    if (closeBox)
        closeBoxButton = std::make_unique<LittleMiscButton>(closeBoxData(), closeBoxMask(),
                                                            closeBoxMaskOver(), closeBoxMaskClicked());
    buildTab();
}

CustomTab::~CustomTab() = default;

void CustomTab::setCaption(const QString& texte)
{
    // Exact comparison: a caption corrected only in letter case must show.
    if (texte == captionStr)
        return;
    captionStr = texte;
    buildTab(true);
}

void CustomTab::setIcon(const QImage& image)
{
    iconPic = image;
    buildTab(true);
}

void CustomTab::setCloseBox(bool avec)
{
    if (avec == closeBox())
        return;
    if (avec)
        closeBoxButton = std::make_unique<LittleMiscButton>(closeBoxData(), closeBoxMask(),
                                                            closeBoxMaskOver(), closeBoxMaskClicked());
    else
        closeBoxButton.reset();
    buildTab();
}

void CustomTab::setWidth(int v)
{
    if (v != width())
        buildTab(v);
}

void CustomTab::setHeight(int v)
{
    if (v != height())
        buildTab(v);
}

bool CustomTab::hit(int px, int py) const
{
    if (!visible || !enabled)
        return false;
    return locX <= px && px <= locX + width() && locY <= py && py <= locY + height();
}

int CustomTab::optimumSize()
{
    int icone = 0;
    if (!iconPic.isNull()) {
        if (iconPic.width() > cote_icone || iconPic.height() > cote_icone)
            iconPic = CustomTabGlobals::scaleToFit(iconPic, cote_icone, cote_icone, 1, QColor(0xFF, 0xFF, 0xFF));
        icone = cote_icone;
    }
    const int boite = closeBoxButton ? closeBoxData().width() : 0;
    const int texte = largeur_texte(captionStr, police_legende_horizontale());
    return leftTabOutline().width() + icone + 7 + boite + rightTabOutline().width() + texte + 1;
}

int CustomTab::longueur_demandee(int size)
{
    const int optimum = optimumSize();
    if (size <= 0)
        return optimum;
    return std::max(longueur_minimale, std::min(size, optimum));
}

void CustomTab::buildTab(int size, bool force)
{
    if (horizontal(facing))
        buildTabHorizontal(size, force);
    else if (facing == 2 || facing == 3)
        buildTabVertical(size, force);
}

QImage CustomTab::backPattern() const
{
    if (facing == 1)
        return tabBackgroundS();
    if (facing == 0 || facing == 2 || facing == 3)
        return tabBackground();
    return {};
}

// tabPicture: opaque but where the end masks cut the tab's outline; hitOverlay: black at the
// shade's opacity.
void CustomTab::cree_masque_et_ombre(int largeur, int hauteur)
{
    tabPicture = QImage(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
    tabPicture.fill(Qt::black);
    {
        QPainter p(&tabPicture);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        switch (facing) {
        case 0:
            p.drawImage(0, 0, leftTabMask());
            p.drawImage(largeur - rightTabMask().width(), 0, rightTabMask());
            break;
        case 1:
            p.drawImage(0, 0, leftTabMaskS());
            p.drawImage(largeur - rightTabMaskS().width(), 0, rightTabMaskS());
            break;
        case 2:
            p.drawImage(0, 0, leftTabMaskE());
            p.drawImage(0, hauteur - rightTabMaskE().height(), rightTabMaskE());
            break;
        case 3:
            p.drawImage(0, 0, rightTabMaskW());
            p.drawImage(0, hauteur - leftTabMaskW().height(), leftTabMaskW());
            break;
        default:
            break;
        }
    }
    hitOverlay = QImage(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
    couleur_ombre = QColor(Qt::black);
    hitOverlay.fill(ombre(couleur_ombre.rgb()));
}

void CustomTab::dessine_face(QImage& image, const QFont& police)
{
    const int L = image.width();
    const int T = image.height();
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 0, L, T), backPattern());
    p.drawImage(0, 0, CustomTabGlobals::leftTabImg(facing));
    const QImage& droite = CustomTabGlobals::rightTabImg(facing);
    p.drawImage(L - droite.width(), T - droite.height(), droite);

    const int gauche = leftTabOutline().width();
    int debut_legende = gauche + 3;
    int place_icone = 0;
    if (!iconPic.isNull()) {
        p.drawImage(QPointF(gauche, (T - iconPic.height()) / 2.0 + 1), iconPic);
        debut_legende = gauche + iconPic.width() + 3;
        place_icone = cote_icone;
    }
    const int place_boite = closeBoxButton ? closeBoxData().width() : 0;
    const int zone = L - (gauche + place_icone + 7 + place_boite + rightTabOutline().width());
    const QFontMetrics mesures(police);
    p.setFont(police);
    p.setPen(Qt::black);
    p.drawText(QPointF(debut_legende, (mesures.ascent() + T) / 2.0),
               mesures.elidedText(captionStr, Qt::ElideRight, std::max(zone, 0)));
}

void CustomTab::buildTabHorizontal(int size, bool force)
{
    const int L = longueur_demandee(size);
    if (!tabPicture.isNull() && tabPicture.width() == L && !force)
        return;
    ++constructions;
    const int T = tabBackground().height();
    cree_masque_et_ombre(L, T);
    tabData = QImage(L, T, QImage::Format_ARGB32_Premultiplied);
    tabData.fill(Qt::transparent);
    dessine_face(tabData, police_legende_horizontale());
    if (closeBoxButton) {
        closeBoxButton->x = L - rightTabOutline().width() - closeBoxData().width();
        closeBoxButton->y = static_cast<int>((T - closeBoxData().height()) / 2.0 + 1);
    }
}

void CustomTab::buildTabVertical(int size, bool force)
{
    const int L = longueur_demandee(size);
    if (!tabPicture.isNull() && tabPicture.height() == L && !force)
        return;
    ++constructions;
    const int T = tabBackground().height();
    cree_masque_et_ombre(T, L);

    // Drawn as a horizontal tab, then turned a quarter turn about its centre.
    QImage travail(L, T, QImage::Format_ARGB32_Premultiplied);
    travail.fill(Qt::transparent);
    dessine_face(travail, police_legende_verticale());

    if (closeBoxButton) {
        const int cb = closeBoxData().width();
        closeBoxButton->x = static_cast<int>((T - cb) / 2.0);
        if (facing == 2) {
            closeBoxButton->y = L - rightTabOutline().width() - cb;
        } else {
            closeBoxButton->x += 1;
            closeBoxButton->y = rightTabOutline().width();
        }
    }

    // The placement leaves a column (facing 2) or two rows (facing 3) uncovered: white, as
    // a new opaque picture starts.
    tabData = QImage(T, L, QImage::Format_ARGB32_Premultiplied);
    tabData.fill(Qt::white);
    QPainter p(&tabData);
    if (facing == 2) {
        p.translate(T / 2.0 - 1, L / 2.0);
        p.rotate(90);
    } else {
        p.translate(T / 2.0, L / 2.0 - 2);
        p.rotate(-90);
    }
    p.drawImage(QPointF(-L / 2.0, -T / 2.0), travail);
}

void CustomTab::paint(QPainter& g, bool selected)
{
    if (!visible || tabPicture.isNull())
        return;
    {
        // Colours from the clean image, the outline kept; then the shade of the tab's state.
        QPainter p(&tabPicture);
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.drawImage(0, 0, tabData);
        if (!selected) {
            if (!mouseHit) {
                couleur_ombre = QColor(0x88, 0x88, 0x88);
                hitOverlay.fill(ombre(couleur_ombre.rgb()));
            }
            p.drawImage(0, 0, hitOverlay);
        }
        if (enabled) {
            if (couleur_ombre != QColor(Qt::black)) {
                couleur_ombre = QColor(Qt::black);
                hitOverlay.fill(ombre(couleur_ombre.rgb()));
            }
        } else {
            couleur_ombre = QColor(Qt::white);
            hitOverlay.fill(ombre(couleur_ombre.rgb()));
            p.drawImage(0, 0, hitOverlay);
        }
    }
    g.drawImage(locX, locY, tabPicture);
    if (closeBoxButton)
        closeBoxButton->paint(g, locX, locY);
    if (!selected)
        return;
    const int lg = g.device() ? g.device()->width() : 0;
    const int hg = g.device() ? g.device()->height() : 0;
    switch (facing) {
    case 0: {
        const QImage s = tabTopMostSeparator();
        g.drawImage(QRect(locX + 1, hg - s.height(), width() - 2, s.height()), s);
        break;
    }
    case 1: {
        const QImage s = tabTopMostSeparatorS();
        g.drawImage(QRect(locX + 1, 0, width() - 2, s.height()), s);
        break;
    }
    case 2: {
        const QImage s = tabTopMostSeparatorE();
        g.drawImage(QRect(0, locY + 1, s.width(), height() - 2), s);
        break;
    }
    case 3: {
        const QImage s = tabTopMostSeparatorW();
        g.drawImage(QRect(lg - s.width(), locY + 1, s.width(), height() - 2), s);
        break;
    }
    default:
        break;
    }
}

bool CustomTab::mouseDown(int px, int py)
{
    // A tab that cannot be seen or is disabled takes no press, close box included.
    if (!visible || !enabled) {
        closing = false;
        return false;
    }
    closing = closeBoxButton ? closeBoxButton->mouseDown(px - locX, py - locY) : false;
    return hit(px, py) || closing;
}

bool CustomTab::mouseDrag(int px, int py)
{
    if (!visible || !enabled)
        return false;
    if (closing && closeBoxButton) {
        if (closeBoxButton->mouseMove(px - locX, py - locY)) {
            closeBoxButton->mouseDrag(px - locX, py - locY);
            return true;
        }
        return false;
    }
    const bool avant = mouseHit;
    mouseHit = hit(px, py);
    return mouseHit != avant;
}

bool CustomTab::mouseMove(int px, int py)
{
    if (!visible || !enabled || !closeBoxButton)
        return false;
    return closeBoxButton->mouseMove(px - locX, py - locY);
}

bool CustomTab::mouseUp(int px, int py)
{
    mouseHit = false;
    if (closeBoxButton && closing) {
        closing = false;
        // Decided at the release point, so closing needs no hover events before the release.
        const bool dessus = closeBoxButton->hit(px - locX, py - locY);
        closeBoxButton->mouseUp(px - locX, py - locY);
        return dessus;
    }
    return hit(px, py);
}

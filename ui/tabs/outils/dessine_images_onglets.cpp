// Draws the 34 pictures of the tab bar into PNG files of the given folder, at build time.
// Colour pictures are RGB; masks are grey pictures (black opaque, white transparent) that the
// bar turns into alpha when it loads them.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cstdio>

namespace {

// Sizes the bar relies on: the thickness of a tab, the ends' length, the strip's thickness.
constexpr int epaisseur_onglet = 21;
constexpr int longueur_bout = 10;
constexpr int epaisseur_bande = 4;
constexpr int largeur_motif = 8;
constexpr int cote_fermeture = 12;
constexpr int cote_autres = 14;

const QColor trait(0x8E, 0x8E, 0x8E);
const QColor page(0xF1, 0xF1, 0xF1);
const QColor haut_onglet(0xFF, 0xFF, 0xFF);
const QColor fond_bouton(0xB4, 0xB4, 0xB4);
const QColor signe_bouton(0x30, 0x30, 0x30);

QString dossier;
int ecrites = 0;

void ecrit(const QImage& image, const char* nom)
{
    const QString chemin = dossier + QLatin1Char('/') + QLatin1String(nom) + QStringLiteral(".png");
    if (!image.save(chemin, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(chemin));
        std::exit(1);
    }
    ++ecrites;
}

QImage couleur(int l, int h, const QColor& c = Qt::white)
{
    QImage i(l, h, QImage::Format_RGB32);
    i.fill(c);
    return i;
}

// A mask drawn by a function that paints in black (opaque) on white (transparent).
template <typename F>
QImage masque(int l, int h, F dessin)
{
    QImage i(l, h, QImage::Format_ARGB32_Premultiplied);
    i.fill(Qt::white);
    {
        QPainter p(&i);
        p.setRenderHint(QPainter::Antialiasing);
        dessin(p);
    }
    return i.convertToFormat(QImage::Format_Grayscale8);
}

QImage tourne(const QImage& i, int degres) { return i.transformed(QTransform().rotate(degres)); }
QImage retourne(const QImage& i) { return i.mirrored(false, true); }
QImage miroir(const QImage& i) { return i.mirrored(true, false); }

// The left end's edge: up from the bottom left corner along a slant, rounding into the top.
QPainterPath bord_gauche()
{
    const double T = epaisseur_onglet;
    const double L = longueur_bout;
    QPainterPath c;
    c.moveTo(0.5, T);
    c.lineTo(L - 3.5, 3.5);
    c.quadTo(L - 2.0, 0.5, L, 0.5);
    return c;
}

void extremites()
{
    const int T = epaisseur_onglet;
    const int L = longueur_bout;
    const QImage coupe = masque(L, T, [&](QPainter& p) {
        QPainterPath d = bord_gauche();
        d.lineTo(L, T);
        d.closeSubpath();
        p.fillPath(d, Qt::black);
    });
    const QImage contour = masque(L, T, [&](QPainter& p) {
        p.setPen(QPen(Qt::black, 1.2));
        p.drawPath(bord_gauche());
    });
    const QImage teinte = couleur(L, T, trait);

    ecrit(coupe, "leftTabMask");
    ecrit(retourne(coupe), "leftTabMaskS");
    ecrit(tourne(coupe, 90), "leftTabMaskE");
    ecrit(tourne(coupe, -90), "leftTabMaskW");
    ecrit(miroir(coupe), "rightTabMask");
    ecrit(retourne(miroir(coupe)), "rightTabMaskS");
    ecrit(tourne(miroir(coupe), 90), "rightTabMaskE");
    ecrit(tourne(miroir(coupe), -90), "rightTabMaskW");

    ecrit(teinte, "leftTabOutline");
    ecrit(contour, "leftTabOutlineMask");
    ecrit(teinte, "leftTabOutlineS");
    ecrit(retourne(contour), "leftTabOutlineMaskS");
    ecrit(teinte, "rightTabOutline");
    ecrit(miroir(contour), "rightTabOutlineMask");
    ecrit(teinte, "rightTabOutlineS");
    ecrit(retourne(miroir(contour)), "rightTabOutlineMaskS");
}

void fonds()
{
    // The tab body: a border line along the outer edge, then white fading into the page colour.
    QImage motif = couleur(largeur_motif, epaisseur_onglet);
    for (int y = 0; y < epaisseur_onglet; ++y) {
        QColor c = trait;
        if (y > 0) {
            const double t = double(y - 1) / (epaisseur_onglet - 2);
            c = QColor::fromRgbF(haut_onglet.redF() + t * (page.redF() - haut_onglet.redF()),
                                 haut_onglet.greenF() + t * (page.greenF() - haut_onglet.greenF()),
                                 haut_onglet.blueF() + t * (page.blueF() - haut_onglet.blueF()));
        }
        for (int x = 0; x < largeur_motif; ++x)
            motif.setPixelColor(x, y, c);
    }
    ecrit(motif, "tabBackground");
    ecrit(retourne(motif), "tabBackgroundS");

    // The strip along the pages: a border line on the tabs' side, then the page colour.
    QImage bande = couleur(largeur_motif, epaisseur_bande, page);
    for (int x = 0; x < largeur_motif; ++x)
        bande.setPixelColor(x, 0, trait);
    ecrit(bande, "tabSeparator");
    ecrit(retourne(bande), "tabSeparatorS");
    ecrit(tourne(bande, 90), "tabSeparatorE");
    ecrit(tourne(bande, -90), "tabSeparatorW");

    // Across the selected tab's open edge: the page colour without the border line.
    const QImage ouverture = couleur(largeur_motif, epaisseur_bande, page);
    ecrit(ouverture, "tabTopMostSeparator");
    ecrit(retourne(ouverture), "tabTopMostSeparatorS");
    ecrit(tourne(ouverture, 90), "tabTopMostSeparatorE");
    ecrit(tourne(ouverture, -90), "tabTopMostSeparatorW");
}

// A small button: a sign over a disk; its masks show the sign faint at rest, the sign and a
// light disk under the pointer, the sign and a full disk when pressed.
template <typename F>
void bouton(int cote, const char* donnees, const char* repos, const char* survol, const char* appui, F signe)
{
    QImage image(cote, cote, QImage::Format_ARGB32_Premultiplied);
    image.fill(fond_bouton);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        signe(p, signe_bouton);
    }
    ecrit(image.convertToFormat(QImage::Format_RGB32), donnees);
    const auto etat = [&](double disque, double trace) {
        return masque(cote, cote, [&](QPainter& p) {
            if (disque > 0) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor::fromRgbF(1 - disque, 1 - disque, 1 - disque));
                p.drawEllipse(QRectF(0.5, 0.5, cote - 1.0, cote - 1.0));
            }
            signe(p, QColor::fromRgbF(1 - trace, 1 - trace, 1 - trace));
        });
    };
    ecrit(etat(0, 0.6), repos);
    ecrit(etat(0.55, 1), survol);
    ecrit(etat(1, 1), appui);
}

void croix(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(8.5, 8.5));
    p.drawLine(QPointF(8.5, 3.5), QPointF(3.5, 8.5));
}

void chevrons(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    for (double x : {3.5, 7.5}) {
        const QPointF trace[] = {{x, 3.5}, {x + 3, 7.0}, {x, 10.5}};
        p.drawPolyline(trace, 3);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dessine_images_onglets <folder>\n");
        return 2;
    }
    dossier = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dossier)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    bouton(cote_fermeture, "closeBoxData", "closeBoxMask", "closeBoxMaskOver", "closeBoxMaskClicked", croix);
    bouton(cote_autres, "moreTabsData", "moreTabsMask", "moreTabsMaskOver", "moreTabsMaskClicked", chevrons);
    extremites();
    fonds();
    if (ecrites != 34) {
        std::fprintf(stderr, "%d pictures written, 34 expected\n", ecrites);
        return 1;
    }
    return 0;
}

// Draws the about page's background ("apropos", 640 x 430) and the application icon
// ("icone_64", 64 x 64) into the folder given, as PNG files compiled into the resources; with a
// second folder, also the icon in the desktop's sizes there, as
// hicolor/<n>x<n>/apps/quorvane.png (the installed application icon).
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// The bars of a barcode-like strip: widths in modules, bar and space alternating.
constexpr int motif[] = {1, 1, 2, 1, 1, 3, 2, 1, 1, 2, 3, 1, 1, 1, 2, 2, 1, 3, 1, 1, 2, 1, 1, 1};

void barres(QPainter& g, const QRectF& r, const QColor& c)
{
    int total = 0;
    for (int m : motif)
        total += m;
    const double module = r.width() / total;
    double x = r.left();
    bool barre = true;
    for (int m : motif) {
        if (barre)
            g.fillRect(QRectF(x, r.top(), m * module, r.height()), c);
        x += m * module;
        barre = !barre;
    }
}

// The icon drawn on a 64-unit grid, at `taille` pixels.
QImage icone(int taille = 64)
{
    QImage img(taille, taille, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    g.scale(taille / 64.0, taille / 64.0);
    QLinearGradient fond(0, 0, 0, 64);
    fond.setColorAt(0, QColor(0xB0, 0x1A, 0x50));
    fond.setColorAt(1, QColor(0x8C, 0x07, 0x36));
    QPainterPath carre;
    carre.addRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    g.fillPath(carre, fond);
    g.fillRect(QRectF(10, 12, 44, 40), Qt::white);
    barres(g, QRectF(13, 15, 38, 28), Qt::black);
    return img;
}

QImage apropos()
{
    QImage img(640, 430, QImage::Format_RGB32);
    QPainter g(&img);
    QLinearGradient fond(0, 0, 640, 430);
    fond.setColorAt(0, QColor(0x30, 0x08, 0x1A));
    fond.setColorAt(1, QColor(0x8C, 0x07, 0x36));
    g.fillRect(img.rect(), fond);
    // Faint bars along the bottom, clear of the text and the link.
    barres(g, QRectF(40, 340, 360, 60), QColor(255, 255, 255, 40));
    g.drawImage(QPoint(20, 20), icone());
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: dessine_images_apropos <folder>\n");
        return 2;
    }
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dossier);
    if (!icone().save(dossier + QStringLiteral("/icone_64.png")) || !apropos().save(dossier + QStringLiteral("/apropos.png"))) {
        std::fprintf(stderr, "dessine_images_apropos: cannot write into %s\n", argv[1]);
        return 1;
    }
    if (argc >= 3) {
        for (const int taille : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QString d = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/hicolor/%1x%1/apps").arg(taille);
            if (!QDir().mkpath(d) || !icone(taille).save(d + QStringLiteral("/quorvane.png"))) {
                std::fprintf(stderr, "dessine_images_apropos: cannot write into %s\n", argv[2]);
                return 1;
            }
        }
    }
    return 0;
}

// Draws the 24 sample pictures of the symbology choice page: a fixed sample datum of each
// coding, transcribed by our encoders and set in our barcode fonts (loaded into this process
// from the built font files), 300 x 150 pixels each. Also writes the resource list and a
// manifest (picture, coding, data really coded) that the tests read back.
//   genere_exemples <font folder> <output folder>
#include "quorvane/transcription/codages.h"
#include "quorvane/transcription/transcription.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

struct symbole {
    int64_t codage;
    const char* donnee;
    const char* speciale;
    int64_t corps;        // nominal size of its font, of the coding's family (the registry's)
    const char* lettre;   // the font's caption letter
    bool legende_texte;   // the font has no caption: draw the caption in a text font
    bool cadre = false;   // bearer frame around the bars (ITF-14)
};

struct exemple {
    const char* image;
    std::vector<symbole> symboles;
};

const std::vector<exemple> exemples = {
    {"ean_13", {{1, "590123412345", "", 36, "L", false}}},
    {"ean_isbn", {{20, "978030640615", "978", 36, "L", false}}},
    {"ean_8", {{2, "9638507", "", 36, "L", false}}},
    {"ean_14", {{13, "1540014128876", "", 96, "N", true, true},
                {12, "(01)15400141288763", "", 60, "N", true}}},
    {"c39", {{3, "CODE 39", "*", 24, "L", false}}},
    {"c39_cip", {{17, "340093000001", "", 24, "L", false}}},
    {"c39_pzn", {{19, "123456", "7", 24, "L", false}}},
    {"c39_ital", {{21, "012345676", "", 24, "L", false}}},
    {"upc_a", {{4, "03600029145", "", 36, "L", false}}},
    {"upc_e", {{5, "0425261", "", 36, "L", false}}},
    {"c25ne", {{6, "123456", "", 24, "L", false}}},
    {"c25e", {{7, "12345678", "", 24, "L", false}}},
    {"c25e_itf", {{13, "1540014128876", "", 96, "N", true, true}}},
    {"cs", {{16, "123456", "", 24, "L", false}}},
    {"cs_ciphr", {{18, "340093", "", 24, "L", false}}},
    {"c128_o", {{8, "Ab 1234", "", 24, "N", true}}},
    {"c128_a", {{9, "AB-12", "", 24, "A", false}}},
    {"c128_b", {{10, "Ab-12", "", 24, "B", false}}},
    {"c128_c", {{11, "12345678", "", 24, "C", false}}},
    {"c128_ean_GS1", {{12, "(01)15400141288763", "", 60, "N", true}}},
    {"c128_cip", {{23, "340093000001", "", 24, "N", true}}},
    {"codabar", {{14, "123456", "AB", 24, "L", false}}},
    {"msi", {{15, "123456", "", 24, "L", false}}},
    {"msi_apb", {{22, "123456", "", 24, "L", false}}},
};

constexpr int largeur = 300, hauteur = 150, marge = 6;

QString famille_de(const QString& dossier, const QString& nom)
{
    const int id = QFontDatabase::addApplicationFont(QDir(dossier).filePath(nom + QStringLiteral(".ttf")));
    return QFontDatabase::applicationFontFamilies(id).value(0);
}

// Sizes are given in points on pictures of 72 dots per inch, so that a fractional pixel size
// keeps the modules whole.
QFont police(const QString& famille, double pixels)
{
    QFont f(famille);
    f.setPointSizeF(pixels);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

QImage image_72(int l, int h)
{
    QImage i(l, h, QImage::Format_RGB32);
    i.setDotsPerMeterX(2835);
    i.setDotsPerMeterY(2835);
    return i;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: genere_exemples <font folder> <output folder>\n");
        return 2;
    }
    const QString dossier_polices = QString::fromLocal8Bit(argv[1]);
    const QDir sortie(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(sortie.path());
    QFont texte(QStringLiteral("DejaVu Sans"));
    texte.setPixelSize(11);

    QString qrc = QStringLiteral("<RCC>\n  <qresource prefix=\"/objectif_codage\">\n");
    QString manifeste;
    for (const exemple& e : exemples) {
        QImage image = image_72(largeur, hauteur);
        image.fill(Qt::white);
        QPainter p(&image);
        const int bande = (hauteur - marge) / static_cast<int>(e.symboles.size());
        int haut = marge / 2;
        for (const symbole& s : e.symboles) {
            classe_objet_transcripteur t;
            t.init_numero_codage = s.codage;
            t.init_demande_reserves = true;
            t.chaine_speciale = QString::fromLatin1(s.speciale);
            if (!t.transcrit(QString::fromLatin1(s.donnee))) {
                std::fprintf(stderr, "%s: %s\n", e.image, qPrintable(t.retour_chaine_resultat));
                return 1;
            }
            const transcription_bibliotheque::famille_police famille_codage =
                transcription_bibliotheque::codage(s.codage)->police;
            const QString nom_police = QLatin1String(transcription_bibliotheque::nom_famille(famille_codage))
                                       + QString::number(s.corps) + QLatin1String(s.lettre);
            const QString famille = famille_de(dossier_polices, nom_police);
            if (famille.isEmpty()) {
                std::fprintf(stderr, "%s: font %s not found\n", e.image, qPrintable(nom_police));
                return 1;
            }
            const QString& imprimer = t.retour_chaine_resultat;
            // As wide as the picture allows, with modules of at most 3 pixels.
            const double module = transcription_bibliotheque::module_em(famille_codage, s.corps);
            QImage mesure = image_72(1, 1);
            const double avance_em = QFontMetricsF(police(famille, 1000), &mesure).horizontalAdvance(imprimer) / 1000.0;
            const int place_legende = s.legende_texte ? 14 : 0;
            const double place = largeur - 2 * marge - (s.cadre ? 56 : 0);
            const double ajuste = std::min(3.0, place * module / avance_em);
            const double pixels = (ajuste >= 2.0 ? std::floor(ajuste) : ajuste) / module;
            const double hauteur_max = bande - place_legende - (s.cadre ? 8 : 2);
            const QFont f = police(famille, pixels);
            const QFontMetricsF m(f, &mesure);
            const double w = m.horizontalAdvance(imprimer);
            const double x = std::floor((largeur - w) / 2);
            // Too tall: keep the width, squeeze the bars vertically.
            const double echelle_v = std::min(1.0, hauteur_max / m.height());
            p.save();
            p.translate(x, haut + (s.cadre ? 4 : 0));
            // The font engine rounds its size to whole pixels: draw at a fixed size and let the
            // painter scale the outlines, so that every module keeps its exact width.
            constexpr double base = 100.0;
            p.scale(pixels / base, echelle_v * pixels / base);
            QFont f_base = police(famille, base);
            f_base.setPixelSize(static_cast<int>(base));
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath chemin;
            chemin.addText(QPointF(0, QFontMetricsF(f_base).ascent()), f_base, imprimer);
            chemin.setFillRule(Qt::WindingFill);
            p.fillPath(chemin, Qt::black);
            p.restore();
            const double h_symbole = m.height() * echelle_v;
            if (s.cadre) {
                QPen pen(Qt::black);
                pen.setWidth(4);
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(x - 26, haut + 2, w + 52, h_symbole + 4));
            }
            if (s.legende_texte) {
                p.setFont(texte);
                p.setPen(Qt::black);
                p.drawText(QRectF(0, haut + h_symbole + (s.cadre ? 8 : 2), largeur, 13),
                           Qt::AlignHCenter | Qt::AlignTop, t.retour_chaine_legende);
            }
            manifeste += QString::fromLatin1(e.image) + u'\t' + QString::number(s.codage) + u'\t'
                         + t.retour_chaine_reelle + u'\n';
            haut += bande;
        }
        p.end();
        const QString fichier = QString::fromLatin1(e.image) + QStringLiteral(".png");
        if (!image.save(sortie.filePath(fichier))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(fichier));
            return 1;
        }
        qrc += QStringLiteral("    <file>") + fichier + QStringLiteral("</file>\n");
    }
    qrc += QStringLiteral("  </qresource>\n</RCC>\n");
    for (const auto& [nom, contenu] : {std::pair{QStringLiteral("exemples.qrc"), qrc},
                                       std::pair{QStringLiteral("exemples.txt"), manifeste}}) {
        QSaveFile f(sortie.filePath(nom));
        if (!f.open(QIODevice::WriteOnly) || f.write(contenu.toUtf8()) < 0 || !f.commit()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(nom));
            return 1;
        }
    }
    return 0;
}

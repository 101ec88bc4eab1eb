#pragma once
// Test helpers: the project's own barcode fonts, taken from the built font library and loaded
// into this process, and what they really draw.
#include "quorvane/fonts/bibliotheque_polices.h"
#include "quorvane/transcription/transcription.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

namespace polices_mesurees {

inline void application()
{
    static int argc = 1;
    static char nom[] = "test_ui";
    static char* argv[] = {nom, nullptr};
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

// The family name of the catalogue font `nom` loaded from the library, or "" when the library
// was not built.
inline QString charge_police(const QString& nom)
{
#ifdef QUORVANE_BIBLIOTHEQUE
    application();
    static QHash<QString, QString> chargees;
    if (chargees.contains(nom))
        return chargees[nom];
    QString famille;
    auto base = polices_fonctions::ouvre_bibliotheque(QStringLiteral(QUORVANE_BIBLIOTHEQUE),
                                                      polices_fonctions::cle_bibliotheque_defaut(), false);
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(nom + QStringLiteral(".ttf"));
    QFile f(fichier);
    if (base && polices_fonctions::database_polices_extraire(nom, *base, fichier) && f.open(QIODevice::ReadOnly)) {
        const int id = QFontDatabase::addApplicationFontFromData(f.readAll());
        famille = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    return chargees[nom] = famille;
#else
    (void)nom;
    return {};
#endif
}

// A picture at 72 dpi, where a point is a pixel: fractional pixel sizes are point sizes.
inline QImage image_72(int largeur, int hauteur, QImage::Format format = QImage::Format_Grayscale8)
{
    QImage i(largeur, hauteur, format);
    i.setDotsPerMeterX(2835);
    i.setDotsPerMeterY(2835);
    return i;
}

inline QFont police(const QString& famille, double pixels, bool lissage = true)
{
    QFont f(famille);
    f.setPointSizeF(pixels);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(lissage ? QFont::NoFontMerging
                               : QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    return f;
}

// Widths in pixels of the alternating bars and spaces, first bar to last bar, of a text set at
// `pixels` pixels per em without antialiasing (a row across the bars, above the caption).
inline std::vector<int> barres(const QString& famille, const QString& texte, double pixels)
{
    const QFont f = police(famille, pixels, false);
    QImage mesure = image_72(1, 1);
    const QFontMetricsF m(f, &mesure);
    const int marge = 8;
    QImage image = image_72(static_cast<int>(std::ceil(m.horizontalAdvance(texte))) + 2 * marge, 8);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QPointF(marge, 7), texte);   // the bars stand above the baseline
    }
    std::vector<int> r;
    const uchar* ligne = image.constScanLine(3);
    bool barre = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool noir = ligne[x] < 128;
        if (r.empty() && !noir)
            continue;
        if (r.empty() || noir != barre)
            r.push_back(0);
        barre = noir;
        ++r.back();
    }
    if (!r.empty() && r.size() % 2 == 0)
        r.pop_back();   // the space after the last bar
    return r;
}

// Advance of a text at `pixels` pixels per em, as laid out.
inline double avance(const QString& famille, const QString& texte, double pixels)
{
    QImage mesure = image_72(1, 1);
    return QFontMetricsF(police(famille, pixels), &mesure).horizontalAdvance(texte);
}

// A transcription with the given options; the data to print, or "" on an error.
struct transcription {
    QString imprimer, reelle;
};
inline transcription transcrit(int64_t codage, const QString& donnee, bool reserves = false,
                               const char* speciale = "")
{
    classe_objet_transcripteur t;
    t.init_numero_codage = codage;
    t.init_demande_reserves = reserves;
    t.chaine_speciale = QString::fromLatin1(speciale);
    t.init_erreurs_simplifiees = true;
    if (!t.transcrit(donnee))
        return {};
    return {t.retour_chaine_resultat, t.retour_chaine_reelle};
}

} // namespace polices_mesurees

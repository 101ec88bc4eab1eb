#include "quorvane/ui/output/dessin_code_barres.h"

#include "quorvane/transcription/codages.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace dessin_code_barres {

namespace {

// 72 dots per inch in dots per metre: the resolution of every picture made here.
constexpr int points_par_metre_72 = 2835;
// Font sizes beyond this make pictures no window can show.
constexpr int64_t corps_maximal = 4000;
constexpr double mm_par_point = 25.4 / 72;

struct ligne_itf {
    double corps, hauteur, largeur;
};
// ITF-14 printed size by nominal size (mm).
constexpr std::array<ligne_itf, 7> table_itf = {{
    {75, 29.4, 99},
    {84, 31.9, 109},
    {96, 35, 125},
    {108, 38.3, 139},
    {120, 41.4, 153.5},
    {132, 44.6, 168},
    {144, 47.8, 182.5},
}};

const ligne_itf* ligne_itf_de(double corps)
{
    for (const ligne_itf& l : table_itf)
        if (l.corps == corps)
            return &l;
    return nullptr;
}

bool de_la_famille(int64_t codage, transcription_bibliotheque::famille_police f)
{
    const auto* c = transcription_bibliotheque::codage(codage);
    return c && c->police == f;
}
bool est_ean(int64_t codage) { return de_la_famille(codage, transcription_bibliotheque::famille_police::EanQ); }
bool est_upc(int64_t codage) { return de_la_famille(codage, transcription_bibliotheque::famille_police::UpcQ); }

QStringList lignes_de(const QString& chaine) { return chaine.split(QLatin1Char('\n')); }

QImage image_72(int largeur, int hauteur)
{
    QImage image(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(points_par_metre_72);
    image.setDotsPerMeterY(points_par_metre_72);
    return image;
}

int64_t tronque(double x)
{
    if (!(x > 0))
        return 0;
    if (x >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int64_t>(x);
}

} // namespace

enum_type_dessin_sortie type_dessin_sortie(bool chaine_vide, bool case_police_cochee, bool police_active)
{
    if (chaine_vide)
        return vide;
    if (!case_police_cochee)
        return texte;
    return police_active ? police_cb : police_absente;
}

QString nom_police_texte() { return QStringLiteral("DejaVu Sans"); }

int64_t corps_entier(double corps_reel)
{
    if (!(corps_reel >= 1))   // NaN, negative, below one
        return 1;
    if (corps_reel >= static_cast<double>(corps_maximal))
        return corps_maximal;
    return std::llround(corps_reel);
}

QFont police_sortie(enum_type_dessin_sortie type, const QString& nom_police, double corps_reel)
{
    QFont f;
    if (type == police_cb) {
        f.setFamily(nom_police);
        f.setPixelSize(static_cast<int>(corps_entier(corps_reel)));
        // A missing barcode glyph must not be drawn from another font.
        f.setStyleStrategy(QFont::NoFontMerging);
    } else {
        f.setFamily(nom_police_texte());
        f.setPixelSize(static_cast<int>(type == police_absente ? corps_entier(corps_reel) : corps_texte));
    }
    // Unhinted outlines keep the advances of the design: bars stay in proportion at every size.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

mesure_sortie dimensionne_sortie(const QString& chaine, const QFont& police)
{
    QImage brouillon = image_72(10, 10);
    const QFontMetricsF m(police, &brouillon);
    mesure_sortie r;
    const QStringList lignes = lignes_de(chaine);
    for (const QString& l : lignes)
        r.largeur = std::max(r.largeur, tronque(m.horizontalAdvance(l)));
    r.nb_lignes = lignes.size();
    r.hauteur = tronque(m.lineSpacing() * static_cast<double>(r.nb_lignes));
    return r;
}

void dessine_chaine(QPainter& p, const QString& chaine, const QFont& police)
{
    p.setFont(police);
    p.setPen(QColor(0, 0, 0));
    const QFontMetricsF m(police, p.device());
    double base = m.ascent();
    for (const QString& l : lignes_de(chaine)) {
        p.drawText(QPointF(0, base), l);
        base += m.lineSpacing();
    }
}

enum_type_dessin_sortie type_dessin_dragpict(livraison type_contenu, enum_type_dessin_sortie type_sortie)
{
    if (type_contenu == livraison::graphique)
        return texte;
    return type_sortie == police_cb ? police_cb : texte;
}

QImage dessine_dragpict(const QString& chaine, const QFont& police, const QColor& surlignage, QSize plafond)
{
    const mesure_sortie m = dimensionne_sortie(chaine, police);
    int64_t largeur = m.largeur;
    int64_t hauteur = m.hauteur;
    if (plafond.isValid()) {
        largeur = std::min<int64_t>(largeur, plafond.width());
        hauteur = std::min<int64_t>(hauteur, plafond.height());
    }
    QImage image = image_72(static_cast<int>(largeur), static_cast<int>(hauteur));
    if (image.isNull())
        return image;
    image.fill(surlignage);
    QPainter p(&image);
    if (!plafond.isValid()) {
        dessine_chaine(p, chaine, police);
        return image;
    }
    // Only what the picture holds: each line up to the first character past its right edge.
    QImage brouillon = image_72(10, 10);
    const QFontMetricsF mf(police, &brouillon);
    QStringList visibles;
    for (const QString& l : lignes_de(chaine)) {
        if (double(visibles.size()) * mf.lineSpacing() > double(hauteur))
            break;
        qreal x = 0;
        qsizetype k = 0;
        while (k < l.size() && x <= double(largeur))
            x += mf.horizontalAdvance(l.at(k++));
        visibles << l.left(k);
    }
    dessine_chaine(p, visibles.join(QLatin1Char('\n')), police);
    return image;
}

bool clic_dans_sortie(int64_t x, int64_t y, int64_t sortie_largeur, int64_t sortie_hauteur)
{
    return x <= sortie_largeur && y <= sortie_hauteur;
}

QPoint origine_drag(enum_type_dessin_sortie type, int64_t x, int64_t y, int64_t sortie_largeur,
                    int64_t sortie_hauteur, int64_t w, int64_t h)
{
    // A zero size would make 0 / 0 here: the picture then starts at the corner.
    if (type != police_absente || sortie_largeur <= 0 || sortie_hauteur <= 0)
        return {0, 0};
    const double gauche = static_cast<double>(x)
        - static_cast<double>(x) / static_cast<double>(sortie_largeur) * static_cast<double>(w);
    const double haut = static_cast<double>(y)
        - static_cast<double>(y) / static_cast<double>(sortie_hauteur) * static_cast<double>(h);
    const auto entier = [](double v) {
        return static_cast<int>(std::clamp(std::trunc(v), -1e9, 1e9));
    };
    return {entier(gauche), entier(haut)};
}

double calcule_largeur_cb_itf(double corps_nominal)
{
    const ligne_itf* l = ligne_itf_de(corps_nominal);
    return l ? l->largeur : 0;
}

double calcule_hauteur_cb_itf(double corps_nominal)
{
    const ligne_itf* l = ligne_itf_de(corps_nominal);
    return l ? l->hauteur : 0;
}

double calcule_hauteur_cb(const entrees_geometrie& e)
{
    if (de_la_famille(e.codage, transcription_bibliotheque::famille_police::ItfQ))
        return calcule_hauteur_cb_itf(e.corps_reel);
    // Only the GS1-128 fonts have the factor their route sets; with the Code 128 fonts the
    // factor is another family's and the height is the em, as for every other coding.
    if (de_la_famille(e.codage, transcription_bibliotheque::famille_police::Ean128Q) && e.famille_gs1_128)
        return e.facteur_taille > 60 ? 31.8 * e.facteur_taille / 100 : 20;
    return e.corps_reel * static_cast<double>(e.sortie_nb_lignes) * 25.4 / 72;
}

double calcule_largeur_cb(const entrees_geometrie& e)
{
    if (de_la_famille(e.codage, transcription_bibliotheque::famille_police::ItfQ))
        return calcule_largeur_cb_itf(e.corps_reel);
    if (est_ean(e.codage) || est_upc(e.codage))
        return calcule_largeur_cb_ean_upc(e);
    return static_cast<double>(e.sortie_largeur) * mm_par_point;
}

int64_t modules_ean_upc(int64_t codage, bool avec_legende, bool reserves, int64_t longueur_complement)
{
    const bool ean = est_ean(codage);
    if (!ean && !est_upc(codage))
        return 0;
    const int64_t a = longueur_complement == 2 || longueur_complement == 5 ? longueur_complement : 0;
    // The symbol; EAN fonts with a caption, and quiet zones, add the left margin digit.
    const bool marge = avec_legende || reserves;
    const transcription_bibliotheque::symbole_ean_upc& s = transcription_bibliotheque::codage(codage)->symbole;
    int64_t m = marge ? s.modules_marge : s.modules;
    // Right quiet zone, or the gap before the add-on.
    if (reserves || a > 0)
        m += ean ? 7 : 9;
    // The add-on: guard 1011, digits of 7 modules, separators 01.
    if (a == 2)
        m += 4 + 7 + 2 + 7;
    else if (a == 5)
        m += 4 + 5 * 7 + 4 * 2;
    // The add-on's right quiet zone.
    if (a > 0 && reserves)
        m += 5;
    return m;
}

double calcule_largeur_cb_ean_upc(const entrees_geometrie& e)
{
    const auto modules = static_cast<double>(
        modules_ean_upc(e.codage, e.avec_legende, e.reserves, e.longueur_complement));
    return e.facteur_taille * modules * 0.003302;
}

int64_t longueur_complement(int64_t codage, const QString& chaine_reelle)
{
    // Digits of the main symbol in the data really coded (UPC-E: "0", six digits, the check digit).
    const auto* c = transcription_bibliotheque::codage(codage);
    if (!c || c->symbole.chiffres == 0)
        return 0;
    const qsizetype a = chaine_reelle.size() - static_cast<qsizetype>(c->symbole.chiffres);
    return a == 2 || a == 5 ? a : 0;
}

} // namespace dessin_code_barres

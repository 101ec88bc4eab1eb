#include "quorvane/ui/pages/creer_un/dimensionnement.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/ui/pages/creer_un/affichage_tailles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace creer_un {

namespace {

bool egal(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The upward search stops beyond this X-dimension (mils).
constexpr double x_plafond = 200;
// Dot counts are kept far below what an int64 holds, so a wild size cannot overflow the
// rounding nor make a walk endless.
constexpr double points_plafond = 1e6;

int64_t arrondi_points(double t)
{
    return static_cast<int64_t>(std::clamp(std::floor(t + 0.5), -points_plafond, points_plafond));
}

constexpr std::array<ligne_itf, 7> table_itf = {{
    {75, 25, 62.5},
    {84, 28, 70},
    {96, 32, 80},
    {108, 36, 90},
    {120, 40, 100},
    {132, 44, 110},
    {144, 48, 120},
}};

const QString deux_lignes = QStringLiteral("\n\n");
const QString resolution_classique =
    QStringLiteral("A more traditional resolution would probably overcome this limit!");
const QString resolution_ou_pao = QStringLiteral(
    "A more traditional resolution or a publishing software would overcome this limit!");

QString texte_rappel_micro_defauts()
{
    return QStringLiteral("The chosen resolution cannot provide barcodes without micro-defects.")
        + deux_lignes
        + QStringLiteral("Reminder: the presence of micro-defects makes a barcode more difficult to "
                         "read, it does not make it systematically impossible. Moreover, in "
                         "principle, if the reading is obtained, it will be error free.")
        + bibliotheque::eol(2) + resolution_classique;
}

} // namespace

QString texte_logiciel(logiciel l)
{
    switch (l) {
    case logiciel::traitement_texte: return QStringLiteral("word processing");
    case logiciel::tableur: return QStringLiteral("spreadsheet");
    case logiciel::graphique: return QStringLiteral("graphic or publishing");
    }
    return {};
}

QString texte_unite_x(unite_x u) { return u == unite_x::mil ? QStringLiteral("mil") : QStringLiteral("mm"); }

QString texte_raison(raison_dimensionnement raison)
{
    switch (raison) {
    case raison_dimensionnement::init: return QStringLiteral("init");
    case raison_dimensionnement::pref: return QStringLiteral("pref");
    case raison_dimensionnement::etat: return QStringLiteral("etat");
    case raison_dimensionnement::codage: return QStringLiteral("codage");
    case raison_dimensionnement::precodage: return QStringLiteral("precodage");
    case raison_dimensionnement::plus: return QStringLiteral("+");
    case raison_dimensionnement::moins: return QStringLiteral("-");
    case raison_dimensionnement::entier: return QStringLiteral("entier");
    case raison_dimensionnement::resolution: return QStringLiteral("resolution");
    case raison_dimensionnement::hauteur: return QStringLiteral("hauteur");
    }
    return {};
}

constantes_1D constantes_du_codage(int64_t codage)
{
    if (est_ean_upc(codage))
        return {4, 10.4, 26};
    return {3, 7.5, 0};
}

ligne_itf ligne_itf_du_corps(int64_t corps_nominal)
{
    for (const ligne_itf& l : table_itf)
        if (l.corps == corps_nominal)
            return l;
    return {corps_nominal, 0, 0};
}

bool moteur_dimensionnement::maj_dimensionnement(raison_dimensionnement raison)
{
    if (egal(e_.entete_nom_polices, u"ITF"))
        return maj_dimensionnement_ITF(raison);
    if (egal(e_.entete_nom_polices, u"Ean128"))
        return maj_dimensionnement_GS1_128(raison);
    return maj_dimensionnement_1D(raison);
}

bool moteur_dimensionnement::maj_dimensionnement_ITF(raison_dimensionnement raison)
{
    int64_t& n = e_.tailles.corps_nominal_ITF;
    const bool hors_table = ligne_itf_du_corps(n).facteur == 0;
    const auto i = std::find_if(table_itf.begin(), table_itf.end(),
                                [&](const ligne_itf& l) { return l.corps == n; });
    if (raison == raison_dimensionnement::plus || raison == raison_dimensionnement::moins) {
        const bool plus = raison == raison_dimensionnement::plus;
        if (hors_table) {
            n = 120;
        } else if (plus ? i + 1 == table_itf.end() : i == table_itf.begin()) {
            page_.bip(1);
            return false;
        } else {
            n = (plus ? i + 1 : i - 1)->corps;
        }
    } else if (raison != raison_dimensionnement::codage && raison != raison_dimensionnement::etat
               && raison != raison_dimensionnement::pref) {
        return false;
    }
    if (ligne_itf_du_corps(n).facteur == 0)
        n = 120;
    const ligne_itf l = ligne_itf_du_corps(n);
    e_.largeur_x = l.largeur_x;
    e_.facteur_taille = l.facteur;
    e_.largeur_x_statut = 0;
    page_.rafraichit(true);
    return true;
}

bool moteur_dimensionnement::maj_dimensionnement_GS1_128(raison_dimensionnement raison)
{
    int64_t& n = e_.tailles.corps_nominal_GS1_128;
    int64_t& r = e_.tailles.corps_reel_GS1_128;
    if (raison == raison_dimensionnement::plus) {
        if (n >= 56 && n <= 59) {
            n = r = n + 1;
        } else if (n == 60) {
            n = 90;
            r = 59;
        } else if (n == 90) {
            if (r >= 108) {
                page_.bip(1);
                return false;
            }
            ++r;
        } else {
            return false;
        }
    } else if (raison == raison_dimensionnement::moins) {
        if (n == 56) {
            page_.bip(1);
            return false;
        }
        if (n >= 57 && n <= 60) {
            n = r = n - 1;
        } else if (n == 90) {
            if (r > 59)
                --r;
            else
                n = r = 60;
        } else {
            return false;
        }
    } else if (raison != raison_dimensionnement::codage && raison != raison_dimensionnement::etat
               && raison != raison_dimensionnement::pref) {
        return false;
    }
    switch (n) {
    case 56: e_.facteur_taille = 25; break;
    case 57: e_.facteur_taille = 30; break;
    case 58: e_.facteur_taille = 40; break;
    case 59: e_.facteur_taille = 50; break;
    case 60: e_.facteur_taille = 60; break;
    case 90: e_.facteur_taille = static_cast<double>(r) * 100 / 90; break;
    default: break;
    }
    // 100 % is an X-dimension of 1 mm.
    e_.largeur_x = e_.facteur_taille / 2.54;
    e_.largeur_x_statut = 0;
    page_.rafraichit(true);
    return true;
}

double moteur_dimensionnement::corps_de(int64_t n, int64_t k) const
{
    return static_cast<double>(n) * static_cast<double>(e_.corps_nominal()) * 300
        / (e_.resolution * static_cast<double>(k));
}

double moteur_dimensionnement::points_de(double corps, int64_t k) const
{
    return static_cast<double>(k) * corps * e_.resolution
        / (static_cast<double>(e_.corps_nominal()) * 300);
}

int64_t moteur_dimensionnement::maj_dimensionnement_1D_nb_points_suivant(int64_t n, int64_t pas,
                                                                         int64_t k) const
{
    for (;;) {
        n += pas;
        if (pas > 0 && static_cast<double>(n) * 1000 / e_.resolution > x_plafond)
            return 0;
        if (n <= 0 || static_cast<double>(n) > points_plafond)
            return 0;
        if (e_.graphique())
            return n;
        if (bibliotheque::is_that_double_a_quasi_integer(corps_de(n, k)))
            return n;
    }
}

int64_t moteur_dimensionnement::maj_dimensionnement_1D_mini(int64_t k, double x_min, double x_max) const
{
    const double r = e_.corps_reel();
    const double t = std::clamp(points_de(r, k), -points_plafond, points_plafond);
    if (bibliotheque::is_that_double_an_integer(t) && !e_.graphique()
        && bibliotheque::is_that_double_a_quasi_integer(r))
        return static_cast<int64_t>(t);
    const auto f = static_cast<int64_t>(std::floor(t));
    const int64_t haut = maj_dimensionnement_1D_nb_points_suivant(f, +1, k);
    const int64_t bas = maj_dimensionnement_1D_nb_points_suivant(f + 1, -1, k);
    const auto x = [&](int64_t n) { return static_cast<double>(n) * 1000 / e_.resolution; };
    const bool haut_dehors = haut != 0 && x_max > 0 && x(haut) > x_max && e_.largeur_x_statut < 1;
    const bool bas_dehors = bas != 0 && x(bas) < x_min && e_.largeur_x_statut >= 0;
    const auto plus_proche = [&] { return corps_de(haut, k) - r < r - corps_de(bas, k) ? haut : bas; };
    if (haut == 0)
        return bas;
    if (bas == 0)
        return haut;
    if (haut_dehors)
        return bas_dehors ? plus_proche() : bas;
    return bas_dehors ? haut : plus_proche();
}

QString moteur_dimensionnement::texte_accord_operateur_x(raison_dimensionnement raison, limite_x limite,
                                                         double x, double valeur_limite) const
{
    const bool maxi = limite == limite_x::maxi;
    using enum bibliotheque::mode_arrondi;
    const auto valeur = [&](double v, bibliotheque::mode_arrondi mode) {
        if (e_.unite_largeur_x == unite_x::mm)
            return bibliotheque::str_format(25.4 * v / 1000, 3, mode) + QStringLiteral(" mm");
        return bibliotheque::str_format(v, 2, mode) + QStringLiteral(" mill");
    };
    QString t = QStringLiteral("This change ");
    if (raison == raison_dimensionnement::resolution)
        t += QStringLiteral("of printing resolution ");
    else if (raison == raison_dimensionnement::entier)
        t += QStringLiteral("to a type of software that supports only integer sizes ");
    else
        t += QStringLiteral("in size ");
    t += QStringLiteral("will bring an elementary \"X\" width of ") + valeur(x, maxi ? par_exces : par_defaut)
        + QStringLiteral(" while the ")
        + (maxi ? QStringLiteral("maximum value ") : QStringLiteral("minimum value "))
        + QStringLiteral("is ") + valeur(valeur_limite, maxi ? par_defaut : par_exces)
        + QStringLiteral(" in this coding.") + bibliotheque::eol(2)
        + QStringLiteral("Would you overpass this limit to obtain a barcode out of standard and may "
                         "be not readable with a classic reader");
    if (raison == raison_dimensionnement::entier)
        t += QStringLiteral(" or cancel the choose of an office software") + QStringLiteral("?")
            + bibliotheque::eol(2) + resolution_classique;
    else
        t += QStringLiteral("?");
    return t;
}

bool moteur_dimensionnement::maj_dimensionnement_1D_accord_operateur_x(raison_dimensionnement raison,
                                                                       limite_x limite, double x,
                                                                       double valeur_limite)
{
    return page_.proposition_ok_annuler(texte_accord_operateur_x(raison, limite, x, valeur_limite),
                                        true, QStringLiteral("x_out"), 0);
}

bool moteur_dimensionnement::applique(int64_t n, int64_t k, double x_min, double x_max,
                                      bool peut_demander, raison_dimensionnement raison, double& x)
{
    x = static_cast<double>(n) * 1000 / e_.resolution;
    int64_t& s = e_.largeur_x_statut;
    if (x < x_min) {
        if (s >= 0) {
            if (peut_demander && !maj_dimensionnement_1D_accord_operateur_x(raison, limite_x::mini, x, x_min))
                return false;
            s = -1;
        }
    } else if (x_max > 0 && x > x_max) {
        if (s < 1) {
            if (peut_demander && !maj_dimensionnement_1D_accord_operateur_x(raison, limite_x::maxi, x, x_max))
                return false;
            s = 1;
        }
    } else {
        s = 0;
    }
    e_.set_corps_reel(corps_de(n, k));
    return true;
}

bool moteur_dimensionnement::echec_mini(raison_dimensionnement raison, const constantes_1D& c, bool& rafraichi)
{
    rafraichi = false;
    if (raison == raison_dimensionnement::hauteur) {
        page_.message(QStringLiteral("In the current resolution, an office software, which only "
                                     "accepts integer sizes, does not allow this height change.")
                          + deux_lignes + resolution_ou_pao,
                      {}, 0);
        return false;
    }
    if (raison == raison_dimensionnement::precodage) {
        e_.logiciel_cible = logiciel::graphique;
        page_.logiciel_devient_graphique();
        return false;
    }
    if (raison == raison_dimensionnement::entier) {
        page_.message(QStringLiteral("The choice of an office software is not here possible because "
                                     "the current resolution requires fractional sizes to obtain "
                                     "barcode without micro-defects.")
                          + bibliotheque::eol(2) + resolution_classique,
                      {}, 0);
        return false;
    }
    if (raison == raison_dimensionnement::resolution) {
        if (e_.graphique()) {
            page_.message(texte_rappel_micro_defauts(), {}, 0);
            return false;
        }
        // Only "Cancel" keeps the office software; the keyboard tries too.
        const bibliotheque::question_boutons<bool> essayer_publication{
            .boutons = {{true, QStringLiteral("Try with a publishing software")}, {false, QStringLiteral("Cancel")}},
            .sans_choix = true};
        const QString question =
            QStringLiteral("The chosen resolution cannot provide barcodes without micro-defects in an "
                           "office software which only accepts integer point sizes.")
            + deux_lignes
            + QStringLiteral("Would you try with a publishing software or cancel the election of a new resolution?");
        if (!essayer_publication.sens_du_rang(page_.proposition_multi_boutons(question, essayer_publication.libelles(), {})))
            return false;
        e_.logiciel_cible = logiciel::graphique;
        page_.logiciel_devient_graphique();
        const int64_t n = maj_dimensionnement_1D_mini(c.k, c.x_min, c.x_max);
        if (n == 0) {
            page_.message(texte_rappel_micro_defauts(), {}, 0);
            return false;
        }
        double x = 0;
        if (!applique(n, c.k, c.x_min, c.x_max, true, raison, x))
            return false;
        e_.largeur_x = x;
        page_.rafraichit(true);
        rafraichi = true;
        return true;
    }
    page_.msgdebug(QStringLiteral("erreur en maj_dimensionnement_1D : comment = ") + texte_raison(raison));
    return false;
}

bool moteur_dimensionnement::maj_dimensionnement_1D(raison_dimensionnement raison)
{
    const constantes_1D c = constantes_du_codage(e_.codage);
    enum class action { aucune, egale, pas, mini };
    action a = action::aucune;
    bool peut_demander = false;
    int64_t pas = 0;
    const bool reel_entier = bibliotheque::is_that_double_an_integer(e_.corps_reel());
    switch (raison) {
    case raison_dimensionnement::init:
    case raison_dimensionnement::etat:
    case raison_dimensionnement::pref: a = action::egale; break;
    case raison_dimensionnement::precodage: a = reel_entier ? action::aucune : action::mini; break;
    case raison_dimensionnement::codage: a = action::mini; break;
    case raison_dimensionnement::plus:
    case raison_dimensionnement::moins:
        a = action::pas;
        peut_demander = true;
        pas = raison == raison_dimensionnement::plus ? 1 : -1;
        break;
    case raison_dimensionnement::entier:
        a = reel_entier ? action::aucune : action::mini;
        peut_demander = a == action::mini;
        break;
    case raison_dimensionnement::resolution:
    case raison_dimensionnement::hauteur:
        a = action::mini;
        peut_demander = true;
        break;
    }

    // Every action divides by the resolution and the nominal size: a resolution or size that a
    // settings file or a control left at 0, negative or not a number is refused here.
    if (a != action::aucune
        && (!(e_.resolution > 0) || !std::isfinite(e_.resolution) || e_.corps_nominal() <= 0
            || !std::isfinite(e_.corps_reel()))) {
        page_.msgdebug(QStringLiteral("erreur en maj_dimensionnement_1D : resolution = ")
                       + QString::number(e_.resolution) + QStringLiteral(", corps_nominal = ")
                       + QString::number(e_.corps_nominal()));
        return false;
    }

    int64_t n = 0;
    switch (a) {
    case action::aucune: break;
    case action::egale:
        n = arrondi_points(points_de(e_.corps_reel(), c.k));
        if (n == 0)
            n = c.k;
        break;
    case action::pas: {
        n = maj_dimensionnement_1D_nb_points_suivant(arrondi_points(points_de(e_.corps_reel(), c.k)),
                                                     pas, c.k);
        if (n != 0)
            break;
        const double r = e_.corps_reel();
        const auto nominal = static_cast<double>(e_.corps_nominal());
        if (pas > 0) {
            QString texte;
            if (r > 10 * nominal)
                texte = QStringLiteral("In practice, any size greater than ")
                    + texte_corps(r, e_.graphique())
                    + QStringLiteral(" points will be acceptable, the micro-defects then becoming "
                                     "negligible!");
            else if (!e_.graphique())
                texte = QStringLiteral("In the current resolution, an office software, which only "
                                       "accepts integer sizes, does not allow to obtain bigger "
                                       "barcodes.")
                    + deux_lignes + resolution_ou_pao;
            else
                texte = QStringLiteral("The current resolution does not allow to obtain bigger barcodes.")
                    + bibliotheque::eol(2) + resolution_classique;
            page_.message(texte, QStringLiteral("+_out"), 1);
        } else if (r <= nominal) {
            page_.bip(1);
        } else if (!e_.graphique()) {
            page_.message(QStringLiteral("In the current resolution, an office software, which only "
                                         "accepts integer sizes, does not allow to obtain smaller "
                                         "barcodes.")
                              + deux_lignes + resolution_ou_pao,
                          QStringLiteral("-_out"), 1);
        } else {
            page_.message(QStringLiteral("The current resolution does not allow to obtain smaller barcodes.")
                              + bibliotheque::eol(2) + resolution_classique,
                          QStringLiteral("-_out"), 1);
        }
        return false;
    }
    case action::mini:
        n = maj_dimensionnement_1D_mini(c.k, c.x_min, c.x_max);
        if (n == 0) {
            bool rafraichi = false;
            return echec_mini(raison, c, rafraichi);
        }
        break;
    }

    double x = 0;
    if (n >= 1 && !applique(n, c.k, c.x_min, c.x_max, peut_demander, raison, x))
        return false;
    const bool x_ecrit = n >= 1 && x > 0;
    if (x_ecrit)
        e_.largeur_x = x;
    page_.rafraichit(x_ecrit);
    return true;
}

bool moteur_dimensionnement::change_hauteur(changement_hauteur quoi, bool avec_legende)
{
    const int64_t codage = e_.codage;
    std::vector<int64_t> l0;
    if (quoi == changement_hauteur::NL)
        l0 = corps_nominal_possibles(codage, false, e_.tag_ean128);
    else if (quoi == changement_hauteur::LN)
        l0 = corps_nominal_possibles(codage, true, e_.tag_ean128);
    else
        l0 = corps_nominal_fleches_hauteur(codage, avec_legende, e_.tag_ean128);
    const int64_t n0 = e_.corps_nominal();
    const auto trouve = std::find(l0.begin(), l0.end(), n0);
    std::size_t i = trouve == l0.end() ? 0 : static_cast<std::size_t>(trouve - l0.begin());

    std::vector<int64_t> l;
    bool deplace = false;
    if (quoi == changement_hauteur::NL || quoi == changement_hauteur::LN) {
        l = corps_nominal_possibles(codage, quoi == changement_hauteur::NL, e_.tag_ean128);
        deplace = i < l.size();
    } else if (quoi == changement_hauteur::plus) {
        l = l0;
        deplace = i + 1 < l.size();
        i += deplace ? 1 : 0;
    } else if (quoi == changement_hauteur::moins) {
        l = l0;
        deplace = i > 0;
        i -= deplace ? 1 : 0;
    }
    if (!deplace) {
        page_.bip(1);
        return false;
    }
    const double r0 = e_.corps_reel();
    const int64_t nouveau = l[i];
    e_.set_corps_nominal(nouveau);
    e_.set_corps_reel(n0 > 0 ? static_cast<double>(nouveau) * r0 / static_cast<double>(n0)
                             : static_cast<double>(nouveau));
    if (!e_.graphique() && !bibliotheque::is_that_double_an_integer(e_.corps_reel())
        && !maj_dimensionnement(raison_dimensionnement::hauteur)) {
        e_.set_corps_reel(r0);
        e_.set_corps_nominal(n0);
        return false;
    }
    page_.rafraichit(false);
    return true;
}

void moteur_dimensionnement::maj_legende_f_codage(bool avec_legende, bool avait_legende)
{
    const int64_t codage = e_.codage;
    const bool ean_upc = est_ean_upc(codage);
    const std::vector<int64_t> offertes = corps_nominal_possibles(codage, avec_legende, e_.tag_ean128);
    const auto offerte = [&](int64_t n) { return std::find(offertes.begin(), offertes.end(), n) != offertes.end(); };
    const int64_t ancienne = e_.corps_nominal();
    // From the sizes without caption to those with one, and back: the same place in the list.
    const auto vers_legende = [&] {
        const int64_t n = e_.corps_nominal();
        const int64_t candidat = n == 12 && ean_upc ? 30 : n + 12;
        e_.set_corps_nominal(offerte(candidat) ? candidat : offertes.front());
    };
    const auto sans_legende = [&] {
        const int64_t n = e_.corps_nominal();
        const int64_t candidat = n == 24 && ean_upc ? 18 : n - 12;
        e_.set_corps_nominal(offerte(candidat) ? candidat : offertes.front());
        if (e_.corps_nominal() == 12 && ean_upc)
            e_.set_corps_nominal(18);
    };
    if (!offerte(ancienne)) {
        if (avec_legende) {
            if (!avait_legende)
                vers_legende();
            if (e_.corps_nominal() == 24 && ean_upc)
                e_.set_corps_nominal(30);
        } else if (avait_legende) {
            sans_legende();
        }
        // The caption row last recorded may belong to another family (the row is shared by all
        // codings): a size still not offered would name a font that does not exist.
        if (!offerte(e_.corps_nominal())) {
            if (avec_legende)
                vers_legende();
            else
                sans_legende();
        }
    }
    const int64_t nouvelle = e_.corps_nominal();
    if (nouvelle != ancienne) {
        e_.set_corps_reel(ancienne > 0 ? e_.corps_reel() * static_cast<double>(nouvelle) / static_cast<double>(ancienne)
                                       : static_cast<double>(nouvelle));
        if (!e_.graphique())
            maj_dimensionnement(raison_dimensionnement::precodage);
    }
}

} // namespace creer_un

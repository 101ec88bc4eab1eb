#include "quorvane/ui/pages/objectif_codage/catalogue_codages.h"

#include "catalogue_donnees.h"

#include <QStringList>
#include <algorithm>
#include <initializer_list>

namespace objectif_codage {
namespace {

QString texte(const char16_t* t) { return QString::fromUtf16(t); }

element_menu feuille(const QString& nom) { return {nom, {}, {}}; }

element_menu branche(const QString& legende, std::vector<element_menu> enfants)
{
    return {legende, {}, std::move(enfants)};
}

element_menu feuilles(const QString& legende, std::initializer_list<const char16_t*> noms)
{
    element_menu e{legende, {}, {}};
    for (const char16_t* n : noms)
        e.enfants.push_back(feuille(texte(n)));
    return e;
}

} // namespace

const std::vector<ligne_catalogue>& catalogue()
{
    static const std::vector<ligne_catalogue> lignes = [] {
        std::vector<ligne_catalogue> v;
        for (const ligne_brute& l : lignes_catalogue)
            v.push_back({texte(l.nom), l.numero, texte(l.usage), texte(l.contenu),
                         QString::fromLatin1(l.image), texte(l.legende), texte(l.web)});
        return v;
    }();
    return lignes;
}

int64_t ligne_du_nom(const QString& nom)
{
    const auto& c = catalogue();
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i].nom == nom)
            return static_cast<int64_t>(i);
    return -1;
}

int64_t ligne_du_numero(int64_t numero)
{
    const auto& c = catalogue();
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i].numero == numero)
            return static_cast<int64_t>(i);
    return -1;
}

QString contenu_du_numero(int64_t numero)
{
    const int64_t l = ligne_du_numero(numero);
    return l >= 0 ? catalogue()[static_cast<size_t>(l)].contenu : QString();
}

int64_t ligne_precedente(int64_t ligne)
{
    const auto n = static_cast<int64_t>(catalogue().size());
    return ligne <= 0 || ligne >= n ? n - 1 : ligne - 1;
}

int64_t ligne_suivante(int64_t ligne)
{
    const auto n = static_cast<int64_t>(catalogue().size());
    return ligne < 0 || ligne >= n - 1 ? 0 : ligne + 1;
}

const std::vector<paire_recherche>& table_recherche()
{
    static const std::vector<paire_recherche> paires = [] {
        std::vector<paire_recherche> v;
        for (const paire_brute& p : paires_recherche)
            v.push_back({texte(p.mot), texte(p.nom)});
        return v;
    }();
    return paires;
}

element_menu sous_menu_nom()
{
    QStringList noms;
    for (const auto& l : catalogue())
        noms << l.nom;
    std::stable_sort(noms.begin(), noms.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    element_menu e{QStringLiteral("choose by name"), {}, {}};
    for (const QString& n : noms)
        e.enfants.push_back(feuille(n));
    return e;
}

element_menu sous_menu_famille()
{
    return branche(QStringLiteral("choose by family"), {
        feuille(QStringLiteral("Codabar")),
        feuilles(QStringLiteral("Code 128"), {u"Code 128 A, B and C optimized", u"Code 128 set A only",
                 u"Code 128 set B only", u"Code 128 set C only", u"Ean 128 - GS1 128", u"CIP 128"}),
        feuilles(QStringLiteral("Codes 2/5"), {u"No interleaved 2 of 5", u"Interleaved 2 of 5",
                 u"ITF 14", u"S Code", u"CIP HR"}),
        feuilles(QStringLiteral("Code 39"), {u"Code 39", u"CIP 39", u"PZN", u"Italian Pharmacode"}),
        feuilles(QStringLiteral("Ean"), {u"Ean 13", u"ISBN", u"Ean 8", u"Ean 128 - GS1 128", u"Ean 14"}),
        feuilles(QStringLiteral("MSI"), {u"MSI", u"APB"}),
        feuilles(QStringLiteral("Upc"), {u"Upc-A", u"Upc-E"}),
    });
}

element_menu sous_menu_usage()
{
    return branche(QStringLiteral("choose by use"), {
        branche(QStringLiteral("management, administration, forms"), {
            feuilles(QStringLiteral("easiest implementation"), {u"Code 39"}),
            feuilles(QStringLiteral("best denseness"), {u"Interleaved 2 of 5"}),
            feuilles(QStringLiteral("high capabilities"), {u"Code 128 A, B and C optimized",
                     u"Code 128 set B only", u"Code 128 set C only"}),
            feuilles(QStringLiteral("old symbologies"), {u"Codabar", u"No interleaved 2 of 5"}),
        }),
        branche(QStringLiteral("retail packaging"), {
            feuilles(QStringLiteral("whole word"), {u"Ean 13"}),
            feuilles(QStringLiteral("whole word, little size"), {u"Ean 8"}),
            feuilles(QStringLiteral("USA and Canada, old standard"), {u"Upc-A"}),
            feuilles(QStringLiteral("USA and Canada, old standard, little size"), {u"Upc-E"}),
        }),
        feuilles(QStringLiteral("french medical orders, secure or not"), {u"Code 128 set C only"}),
        branche(QStringLiteral("pharmaceuticals"), {
            branche(QStringLiteral("french"), {
                feuilles(QStringLiteral("traditional standard CIP 7"), {u"CIP 39", u"CIP HR"}),
                feuilles(QStringLiteral("new standard CIP 128 - UCD 128 - ACL 128"), {u"CIP 128"}),
                feuilles(QStringLiteral("new standard CIP 13 - UCD 13 - ACL 13"), {u"CIP 39", u"CIP 128"}),
                feuilles(QString::fromUtf16(u"labels \"S\u00E9curit\u00E9 Sociale\""),
                         {u"Code 128 A, B and C optimized"}),
            }),
            feuilles(QStringLiteral("german"), {u"PZN"}),
            feuilles(QStringLiteral("italian"), {u"Italian Pharmacode"}),
            feuilles(QStringLiteral("belgian"), {u"APB"}),
            feuilles(QStringLiteral("others"), {u"Ean 13"}),
        }),
        branche(QStringLiteral("french health products"), {
            feuilles(QStringLiteral("ACL 7"), {u"CIP 39", u"CIP HR"}),
            feuilles(QStringLiteral("ACL 128"), {u"CIP 128"}),
            feuilles(QStringLiteral("ACL 13"), {u"CIP 39", u"CIP 128", u"Ean 13"}),
        }),
        branche(QStringLiteral("publishing"), {
            feuilles(QStringLiteral("books"), {u"ISBN"}),
            feuilles(QStringLiteral("periodical publications ISSN"), {u"Ean 13"}),
        }),
        branche(QStringLiteral("logistics, transport, shipping"), {
            feuilles(QStringLiteral("manufactured goods"), {u"Ean 128 - GS1 128", u"Ean 14", u"ITF 14"}),
            feuilles(QStringLiteral("car industry"), {u"Code 39", u"Code 128 set B only"}),
        }),
    });
}

element_menu sous_menu_recherche()
{
    element_menu racine{QStringLiteral("choose by keyword"), {}, {}};
    const auto& paires = table_recherche();
    size_t i = 0;
    while (i < paires.size()) {
        size_t fin = i + 1;
        while (fin < paires.size() && paires[fin].mot == paires[i].mot)
            ++fin;
        if (fin - i == 1) {
            racine.enfants.push_back({paires[i].mot, paires[i].nom, {}});
        } else {
            element_menu e{paires[i].mot, {}, {}};
            for (size_t k = i; k < fin; ++k)
                e.enfants.push_back({paires[k].nom, paires[k].nom, {}});
            racine.enfants.push_back(std::move(e));
        }
        i = fin;
    }
    return racine;
}

element_menu menu_codage()
{
    return branche({}, {sous_menu_nom(), sous_menu_famille(), sous_menu_usage(), sous_menu_recherche()});
}

QString nom_designe(const element_menu& choisi)
{
    if (ligne_du_nom(choisi.legende) >= 0)
        return choisi.legende;
    if (ligne_du_nom(choisi.etiquette) >= 0)
        return choisi.etiquette;
    return {};
}

resultat_validation valide_nom(const QString& nom)
{
    resultat_validation r;
    const int64_t ligne = ligne_du_nom(nom);
    if (ligne < 0)
        return r;  // no row of that name: nothing to commit
    r.numero = catalogue()[static_cast<size_t>(ligne)].numero;
    if (r.numero == numero_ean_14) {
        r.message = QStringLiteral("Ean 14 isn't a coding!\r\rYou must choose :\r- or ITF 14 ;\r"
                                   "- or Ean 128 / GS1 128.");
    } else if (r.numero > 23 || r.numero < 1) {
        r.message = QStringLiteral("Sorry ! This coding isn't processed by this version of this "
                                   "software.\r\rPlease check for a most recent version.");
    } else {
        r.valide = true;
    }
    return r;
}

} // namespace objectif_codage

#include "quorvane/ui/pages/polices/liste_polices.h"

#include "quorvane/fonts/catalogue_polices.h"

#include <array>

using namespace polices_fonctions;

namespace polices_manu {
namespace {

constexpr std::array<ligne_dossier, 23> codages = {{
    {"APB", 7},
    {"CIP 128", 15},
    {"CIP 39", 21},
    {"CIP HR", 28},
    {"Codabar", 6},
    {"Code 128 set A only", 13},
    {"Code 128 set B only", 14},
    {"Code 128 set C only", 15},
    {"Code 128 A, B and C optimized", 36},
    {"Interleaved 2 of 5", 9},
    {"No interleaved 2 of 5", 11},
    {"Code 39", 2},
    {"S Code", 10},
    {"Ean 128 - GS1 128", 37},
    {"Ean 13", 1},
    {"Ean 8", 1},
    {"ISBN", 18},
    {"Italian Pharmacode", 22},
    {"ITF 14", 32},
    {"MSI", 7},
    {"PZN", 22},
    {"Upc-A", 23},
    {"Upc-E", 23},
}};

struct groupes {
    enum_codage tag;
    std::array<ligne_dossier, 4> lignes;
    int nb;
};

constexpr std::array<groupes, 10> table_groupes = {{
    {1,
     {{{"Ean 13 and 8, standard caption", 18},
       {"Ean 13 and 8, light caption", 17},
       {"Ean 13 and 8, bold caption", 19},
       {"Ean 13 and 8, without caption", 20}}},
     4},
    {2, {{{"Code 39, with caption", 21}, {"Code 39, without caption", 22}}}, 2},
    {6, {{{"Codabar, with caption", 24}, {"Codabar, without caption", 25}}}, 2},
    {7, {{{"MSI, with caption", 26}, {"MSI, without caption", 27}}}, 2},
    {9, {{{"Interleaved 2 of 5, with caption", 28}, {"Interleaved 2 of 5, without caption", 29}}}, 2},
    {10, {{{"S Code, with caption", 28}, {"S Code, without caption", 29}}}, 2},
    {11, {{{"No interleaved 2 of 5, with caption", 30}, {"No interleaved 2 of 5, without caption", 31}}}, 2},
    {13, {{{"Code 128 set A only, with caption", 33}, {"Code 128 A, B and C, without caption", 36}}}, 2},
    {14, {{{"Code 128 set B only, with caption", 34}, {"Code 128 A, B and C, without caption", 36}}}, 2},
    {15, {{{"Code 128 set C only, with caption", 35}, {"Code 128 A, B and C, without caption", 36}}}, 2},
}};

// Family and caption letter of each set; the sizes come from the font catalogue.
struct famille_lettre {
    enum_codage tag;
    const char* famille;
    const char* lettre;
};
constexpr std::array<famille_lettre, 21> jeux = {{
    {17, "EanQ", "R"},  {18, "EanQ", "L"},  {19, "EanQ", "G"},  {20, "EanQ", "N"},
    {21, "C39Q", "L"},  {22, "C39Q", "N"},  {23, "UpcQ", "L"},  {24, "CodQ", "L"},
    {25, "CodQ", "N"},  {26, "MsiQ", "L"},  {27, "MsiQ", "N"},  {28, "E25Q", "L"},
    {29, "E25Q", "N"},  {30, "S25Q", "L"},  {31, "S25Q", "N"},  {32, "ItfQ", "N"},
    {33, "C128Q", "A"}, {34, "C128Q", "B"}, {35, "C128Q", "C"}, {36, "C128Q", "N"},
    {37, "Ean128Q", "N"},
}};

constexpr std::array<enum_codage, 21> par_noms = {33, 34, 35, 36, 21, 22, 24, 25, 28, 29, 37,
                                                  19, 18, 20, 17, 32, 26, 27, 30, 31, 23};

QString compte(int64_t n) { return QString::number(n); }

item_menu item(const QString& texte, int64_t tag, bool actif = true)
{
    item_menu i;
    i.texte = texte;
    i.tag = tag;
    i.actif = actif;
    return i;
}

} // namespace

std::span<const ligne_dossier> lignes_codages() { return codages; }

QList<ligne_dossier> groupes_legendes(enum_codage tag)
{
    for (const groupes& g : table_groupes)
        if (g.tag == tag)
            return QList<ligne_dossier>(g.lignes.begin(), g.lignes.begin() + g.nb);
    return {};
}

jeu_polices jeu(enum_codage tag)
{
    jeu_polices j;
    for (const famille_lettre& f : jeux) {
        if (f.tag != tag)
            continue;
        for (const ligne_catalogue& l : catalogue())
            if (QLatin1String(l.famille) == QLatin1String(f.famille)
                && QLatin1String(l.lettre) == QLatin1String(f.lettre)) {
                j.tag = tag;
                j.famille = QLatin1String(f.famille);
                j.lettre = QLatin1String(f.lettre);
                j.tailles = QList<int64_t>(l.tailles.begin(), l.tailles.end());
            }
    }
    return j;
}

std::span<const enum_codage> ordre_par_noms() { return par_noms; }

QString retourne_string_statut(enum_polices_statut statut)
{
    switch (statut) {
    case statut_indetermine: return QStringLiteral("indefinite installation");
    case statut_non_installee: return QStringLiteral("not installed");
    case statut_ordinateur: return QStringLiteral("computer folder");
    case statut_utilisateur: return QStringLiteral("user folder");
    case statut_ordinateur_quorvane: return QStringLiteral("Quorvane computer folder");
    case statut_utilisateur_quorvane: return QStringLiteral("Quorvane user folder");
    case statut_autre_lieu: return QStringLiteral("special installation");
    default: return {};
    }
}

QList<item_menu> compose_menu(int64_t S, int64_t N, int64_t I, int64_t forme,
                              enum_polices_statut statut_courant)
{
    QList<item_menu> r;

    item_menu installer;
    const QString dossier = QStringLiteral(" in the folder");
    if (N == 0)
        installer = item(QStringLiteral("Install selected font(s) in the folder"), -1, false);
    else if (N == 1 && S == 1)
        installer = item(QStringLiteral("Install selected font in the folder"), -1);
    else if (N == 1)
        installer = item(QStringLiteral("Install 1 font out of the ") + compte(S) + QStringLiteral(" selected")
                             + dossier, -1);
    else if (N == S)
        installer = item(QStringLiteral("Install ") + compte(N) + QStringLiteral(" selected fonts") + dossier, -1);
    else
        installer = item(QStringLiteral("Install ") + compte(N) + QStringLiteral(" font") + QStringLiteral("s")
                             + QStringLiteral(" out of the ") + compte(S) + QStringLiteral(" selected") + dossier,
                         -1);
    if (N >= 1)
        installer.sous_menu = {item(QStringLiteral("Quorvane computer"), menu_installer_ordinateur_quorvane),
                               item(QStringLiteral("Quorvane user"), menu_installer_utilisateur_quorvane),
                               item(QStringLiteral("computer"), menu_installer_ordinateur),
                               item(QStringLiteral("user"), menu_installer_utilisateur)};
    r << installer;

    if (I == 0)
        r << item(QStringLiteral("Uninstall selected font(s)"), menu_desinstaller, false);
    else if (I == 1 && S == 1)
        r << item(QStringLiteral("Uninstall selected font"), menu_desinstaller);
    else if (I == 1)
        r << item(QStringLiteral("Uninstall 1 font out of the ") + compte(S) + QStringLiteral(" selected"),
                  menu_desinstaller);
    else if (I == S)
        r << item(QStringLiteral("Uninstall ") + compte(I) + QStringLiteral(" selected fonts"), menu_desinstaller);
    else
        r << item(QStringLiteral("Uninstall ") + compte(I) + QStringLiteral(" font") + QStringLiteral("s")
                      + QStringLiteral(" out of the ") + compte(S) + QStringLiteral(" selected"),
                  menu_desinstaller);

    if (S == 0)
        r << item(QStringLiteral("Record the selected font(s) as file(s)"), menu_enregistrer, false);
    else if (S == 1)
        r << item(QStringLiteral("Record the selected font as file"), menu_enregistrer);
    else
        r << item(QStringLiteral("Record the ") + compte(S) + QStringLiteral(" selected fonts")
                      + QStringLiteral(" as files"),
                  menu_enregistrer);

    if (S == 0)
        r << item(QStringLiteral("Why are the items above disabled?"), menu_pourquoi);
    r << item(QStringLiteral("Uninstall all Quorvane fonts"), menu_desinstaller_tout);
    r << (S >= 1 ? item(QStringLiteral("Unselect all"), menu_deselectionner)
                 : item(QStringLiteral("Unselect all"), -1, false));

    const bool une_vue = forme == menu_forme_contextuelle && statut_courant >= statut_ordinateur
        && statut_courant <= statut_utilisateur_quorvane;
    if (une_vue) {
        switch (statut_courant) {
        case statut_ordinateur: r << item(QStringLiteral("View the folder computer"), menu_voir_ordinateur); break;
        case statut_utilisateur: r << item(QStringLiteral("View the folder user"), menu_voir_utilisateur); break;
        case statut_ordinateur_quorvane:
            r << item(QStringLiteral("View the folder Quorvane computer"), menu_voir_ordinateur_quorvane);
            break;
        default: r << item(QStringLiteral("View the folder Quorvane user"), menu_voir_utilisateur_quorvane); break;
        }
    } else {
        item_menu voir = item(QStringLiteral("View the folder"), -1);
        voir.sous_menu = {item(QStringLiteral("Quorvane computer"), menu_voir_ordinateur_quorvane),
                          item(QStringLiteral("Quorvane user"), menu_voir_utilisateur_quorvane),
                          item(QStringLiteral("computer"), menu_voir_ordinateur),
                          item(QStringLiteral("user"), menu_voir_utilisateur)};
        r << voir;
    }
    return r;
}

QString texte_pourquoi(bool liste_par_noms)
{
    if (liste_par_noms)
        return QStringLiteral("Because you must first select one or more fonts.");
    return QStringLiteral("Because you must first deploy the barcode font list:\n"
                          "- or by clicking the lines beginning with a triangle;\n"
                          "- either by choosing a different display by the menu above this list;\n"
                          "then select one or more fonts.");
}

enum_polices_statut lieu_installation(int64_t tag)
{
    switch (tag) {
    case menu_installer_ordinateur: return statut_ordinateur;
    case menu_installer_ordinateur_quorvane: return statut_ordinateur_quorvane;
    case menu_installer_utilisateur: return statut_utilisateur;
    case menu_installer_utilisateur_quorvane: return statut_utilisateur_quorvane;
    default: return 0;
    }
}

} // namespace polices_manu

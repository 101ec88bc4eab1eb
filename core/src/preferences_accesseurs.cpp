#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/preferences.h"

namespace preferences {
namespace {

dictionnaire& le_dictionnaire()
{
    static dictionnaire d;
    return d;
}

QString cle(const QString& section, const QString& nom) { return section + QLatin1Char('_') + nom; }

// The stored text of a key, taken out of the dictionary; nothing when absent.
std::optional<QString> prend(const QString& k)
{
    auto& d = le_dictionnaire();
    const auto it = d.find(k);
    if (it == d.end())
        return std::nullopt;
    QString v = it.value();
    d.erase(it);
    return v;
}

void compte() { ++nb_preferences_fi_etat_exportees; }

QString texte_booleen(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// "True" / "False"; another text reads as nothing.
std::optional<bool> lit_booleen(const QString& t)
{
    if (t == u"True")
        return true;
    if (t == u"False")
        return false;
    return std::nullopt;
}

void exige_nom(const QString& nom)
{
    if (nom.isEmpty())
        throw objet_absent("control without a name");
}

} // namespace

std::atomic<int64_t> nb_preferences_fi_etat_exportees{0};

dictionnaire& dictionnaire_parametres() { return le_dictionnaire(); }
void nouveau_dictionnaire() { le_dictionnaire() = dictionnaire(); }

void parametre_boolean(bool& v, sens_parametres sens, const QString& section, const QString& nom, bool defaut)
{
    if (sens == sens_parametres::exporte) {
        le_dictionnaire().insert(cle(section, nom), texte_booleen(v));
    } else {
        const auto t = prend(cle(section, nom));
        if (!t) {
            v = defaut;
            return;
        }
        compte();
        if (const auto b = lit_booleen(*t))
            v = *b;
    }
}

void parametre_integer(int64_t& v, sens_parametres sens, const QString& section, const QString& nom)
{
    if (sens == sens_parametres::exporte) {
        le_dictionnaire().insert(cle(section, nom), QString::number(v));
    } else {
        if (const auto t = prend(cle(section, nom))) {
            compte();
            v = bibliotheque::lecture_souple_entier(*t);
        }
    }
}

void parametre_double(double& v, sens_parametres sens, const QString& section, const QString& nom)
{
    if (sens == sens_parametres::exporte) {
        le_dictionnaire().insert(cle(section, nom), QString::number(v, 'g', QLocale::FloatingPointShortest));
    } else {
        if (const auto t = prend(cle(section, nom))) {
            compte();
            v = bibliotheque::lecture_souple(*t);
        }
    }
}

void parametre_tableau_integer(QList<int64_t>& v, sens_parametres sens, const QString& section, const QString& nom)
{
    if (sens == sens_parametres::exporte) {
        QStringList textes;
        for (int64_t e : v)
            textes << QString::number(e);
        le_dictionnaire().insert(cle(section, nom), textes.join(QLatin1Char(',')));
    } else {
        if (const auto t = prend(cle(section, nom))) {
            compte();
            v.clear();
            // An empty text is the empty list (what the export of an empty list writes).
            if (t->isEmpty())
                return;
            for (const QString& e : t->split(QLatin1Char(',')))
                v.append(bibliotheque::lecture_souple_entier(e));
        }
    }
}

void parametre_renomme(const QString& ancienne_section, const QString& ancien_nom, const QString& section,
                       const QString& nom)
{
    if (const auto t = prend(cle(ancienne_section, ancien_nom)))
        le_dictionnaire().insert(cle(section, nom), *t);
}

bool parametre_case(const QString& nom_controle, bool& cochee, sens_parametres sens, const QString& section)
{
    exige_nom(nom_controle);
    if (sens == sens_parametres::exporte) {
        le_dictionnaire().insert(cle(section, nom_controle), texte_booleen(cochee));
    } else {
        if (const auto t = prend(cle(section, nom_controle))) {
            compte();
            if (const auto b = lit_booleen(*t)) {
                cochee = *b;
                return true;
            }
        }
    }
    return false;
}

bool parametre_index_popup(const QString& nom_controle, int64_t nb_lignes, int64_t& index, sens_parametres sens,
                           const QString& section)
{
    exige_nom(nom_controle);
    if (sens == sens_parametres::exporte) {
        le_dictionnaire().insert(cle(section, nom_controle), QString::number(index));
    } else {
        if (const auto t = prend(cle(section, nom_controle))) {
            const int64_t i = bibliotheque::lecture_souple_entier(*t);
            if (i >= 0 && i < nb_lignes) {
                compte();
                index = i;
                return true;
            }
        }
    }
    return false;
}

QString filtre_chiffres(const QString& t)
{
    QString r;
    for (QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += c;
    return r;
}

QString sans_fins_ligne(const QString& t)
{
    QString r = t;
    r.remove(QLatin1Char('\r'));
    r.remove(QLatin1Char('\n'));
    return r;
}

QString fins_ligne_cr(const QString& t)
{
    QString r = t;
    r.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    r.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return r;
}

bool parametre_texte(const QString& nom_controle, QString& texte, sens_parametres sens, const QString& section,
                     filtre_texte filtre, bool zone)
{
    exige_nom(nom_controle);
    if (sens == sens_parametres::exporte) {
        le_dictionnaire().insert(cle(section, nom_controle), texte);
    } else {
        if (const auto t = prend(cle(section, nom_controle))) {
            compte();
            if (t->isEmpty())
                texte.clear();
            else if (filtre == filtre_texte::chiffres)
                texte = filtre_chiffres(*t);
            else
                texte = zone ? fins_ligne_cr(*t) : sans_fins_ligne(*t);
            return true;
        }
    }
    return false;
}

void parametre_popup_resolution(liste_resolution& popup, sens_parametres sens, const QString& section,
                                cycle_parametres quoi)
{
    const QString nom = popup.nom();
    exige_nom(nom);
    if (sens == sens_parametres::exporte) {
        QString t;
        for (int r = 0; r < popup.nombre_lignes() - 1; ++r)
            t += popup.texte_ligne(r) + QLatin1Char(';');
        t += QString::number(popup.ligne_choisie());
        le_dictionnaire().insert(cle(section, nom), t);
        return;
    }
    const auto t = prend(cle(section, nom));
    if (!t)
        return;
    compte();
    QStringList lignes = bibliotheque::ReplaceAll_OK(*t, QStringLiteral(","), QStringLiteral(".")).split(QLatin1Char(';'));
    if (lignes.size() < 2)
        return;
    const int64_t index = bibliotheque::lecture_souple_entier(lignes.takeLast());
    if (index < 0 || index > lignes.size() - 1)
        return;
    // The index designates a saved row: follow that row through the drops.
    QString choisie;
    qsizetype position = -1;
    QStringList restantes;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const double v = bibliotheque::string_to_double(lignes[i]);
        const bool gardee = v >= 72 && v <= 3600;
        if (i == index) {
            if (!gardee)
                return;
            choisie = lignes[i];
            position = restantes.size();
        }
        if (gardee)
            restantes << lignes[i];
    }
    if (quoi == cycle_parametres::init) {
        popup.vide();
        popup.ajoute(restantes);
        popup.ajoute_item_autre();
        popup.choisit(static_cast<int>(position));
        return;
    }
    const int n = popup.nombre_lignes();
    if (n < 2)
        return;
    const double v = bibliotheque::string_to_double(choisie);
    for (int r = n - 2; r >= 0; --r) {
        const double vr = bibliotheque::string_to_double(popup.texte_ligne(r));
        if (vr == v) {
            popup.choisit(r);
            return;
        }
        if (v > vr) {
            popup.insere(r + 1, choisie);
            popup.choisit(r + 1);
            return;
        }
        if (r == 0) {
            popup.insere(0, choisie);
            popup.choisit(0);
            return;
        }
    }
}

} // namespace preferences

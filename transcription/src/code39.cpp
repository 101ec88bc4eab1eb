#include "code39.h"

#include "encodeurs.h"
#include "outils_encodeurs.h"

namespace transcription_bibliotheque {

int64_t c39_code(const plateforme::texte_donnee& donnees, bool reserves, int64_t controle,
                 const QString& chaine_speciale, QString& donnees_a_imprimer,
                 QString& donnees_reelles, QString& legende, QString& checksum,
                 int64_t& position_erreur)
{
    outils::vide_sorties(donnees_a_imprimer, donnees_reelles, legende, checksum);
    if (chaine_speciale != QLatin1String("*") && chaine_speciale != QLatin1String("#")) {
        position_erreur = 5;
        return parametre_invalide;
    }
    const std::u32string codes = plateforme::codes_comparaison(donnees);
    const char32_t espace_insecable = donnees.macroman ? 202 : 160;

    QString glyphes;
    glyphes.reserve(static_cast<qsizetype>(codes.size()) + 1);
    int64_t somme = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const char32_t c = codes[i];
        int valeur = valeur_c39(c);
        if (valeur < 0) {
            if (c == espace_insecable)
                valeur = valeur_c39(U' ');
            else if (forme_tiret(c, donnees.macroman))
                valeur = valeur_c39(U'-');
            else {
                position_erreur = static_cast<int64_t>(i) + 1;
                return caractere_invalide;
            }
        }
        somme += valeur;
        glyphes += QLatin1Char(symboles_c39[static_cast<std::size_t>(valeur)].glyphe);
    }

    QString check;
    if (controle != 0) {
        const symbole_c39& s = symboles_c39[static_cast<std::size_t>(somme % 43)];
        check = QLatin1Char(s.symbole);
        glyphes += QLatin1Char(s.glyphe);
    }

    const bool avec_legende = chaine_speciale == QLatin1String("*");
    donnees_reelles = donnees.texte + check;
    legende = avec_legende ? chaine_speciale + donnees_reelles + chaine_speciale : donnees_reelles;
    donnees_a_imprimer = chaine_speciale + glyphes + chaine_speciale;
    if (reserves)
        donnees_a_imprimer = QLatin1Char('<') + donnees_a_imprimer + QLatin1Char('>');
    checksum = check;
    position_erreur = 0;
    return succes;
}

namespace interne {

int64_t encode_c39(const entree_encodeur& e, sortie_encodeur& s)
{
    return c39_code(e.donnees, e.reserves, e.controle, e.speciale, s.imprimer, s.reelle,
                    s.legende, s.checksum, s.position);
}

int64_t encode_cip39(const entree_encodeur& e, sortie_encodeur& s)
{
    return c39_cip_code(e.donnees, e.reserves, s.imprimer, s.reelle, s.legende, s.checksum,
                        s.position);
}

int64_t encode_pzn(const entree_encodeur& e, sortie_encodeur& s)
{
    return c39_pzn_code(e.donnees, e.reserves, e.speciale, s.imprimer, s.reelle, s.legende,
                        s.checksum, s.position);
}

int64_t encode_pharmacode_it(const entree_encodeur& e, sortie_encodeur& s)
{
    return c39_ital_code(e.donnees, e.reserves, s.imprimer, s.reelle, s.legende, s.position);
}

std::vector<glyphe> glyphes_c39q()
{
    std::vector<glyphe> t;
    t.reserve(symboles_c39.size() + 4);
    for (const symbole_c39& s : symboles_c39)
        t.push_back({static_cast<char32_t>(s.glyphe), std::string(s.elements),
                     QString(QLatin1Char(s.symbole))});
    t.push_back({U'*', std::string(elements_start_stop_c39), QStringLiteral("*")});
    t.push_back({U'#', std::string(elements_start_stop_c39), QString()});
    t.push_back({U'<', std::string(elements_zone_calme_c39), QString()});
    t.push_back({U'>', std::string(elements_zone_calme_c39), QString()});
    return t;
}

} // namespace interne
} // namespace transcription_bibliotheque

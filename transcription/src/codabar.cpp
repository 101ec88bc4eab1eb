#include "codabar.h"

#include "code39.h"
#include "encodeurs.h"
#include "outils_encodeurs.h"

#include <algorithm>

namespace transcription_bibliotheque {
namespace {

int valeur_codabar(char32_t c) { return c < 128 ? valeurs_codabar[c] : -1; }

bool est_lettre_start_stop(char32_t c)
{
    return (c >= U'A' && c <= U'D') || (c >= U'a' && c <= U'd');
}

char32_t majuscule(char32_t lettre) { return lettre >= U'a' ? lettre - U'a' + U'A' : lettre; }

QString texte(const std::u32string& s)
{
    return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

QString codabar_calcule_checksum(const std::u32string& caracteres)
{
    int somme = 0;
    for (const char32_t c : caracteres)
        somme += std::max(valeur_codabar(c), 0);
    const int reste = somme % 16;
    const int valeur = reste == 0 ? 0 : 16 - reste;
    return QString(QLatin1Char(symboles_codabar[static_cast<std::size_t>(valeur)].symbole));
}

int64_t codabar_code(const plateforme::texte_donnee& donnees, bool reserves, int64_t controle,
                     const QString& chaine_speciale, QString& donnees_a_imprimer,
                     QString& donnees_reelles, QString& legende, QString& checksum,
                     int64_t& position_erreur)
{
    outils::vide_sorties(donnees_a_imprimer, donnees_reelles, legende, checksum);

    const std::u32string codes = plateforme::codes_comparaison(donnees);
    std::u32string normalisees;
    normalisees.reserve(codes.size());
    int64_t code = succes;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const char32_t c = codes[i];
        const int valeur = valeur_codabar(c);
        if (valeur >= 0 && static_cast<std::size_t>(valeur) < nombre_donnees_codabar)
            normalisees += c;
        else if (forme_tiret(c, donnees.macroman))
            normalisees += U'-';
        else {
            position_erreur = static_cast<int64_t>(i) + 1;
            code = caractere_invalide;
            break;
        }
    }

    // The start/stop letters are checked even after a data error, and take its place.
    const std::u32string lettres = plateforme::points_de_code(chaine_speciale);
    if (lettres.size() != 2 || !est_lettre_start_stop(lettres[0])
        || !est_lettre_start_stop(lettres[1])) {
        position_erreur = 5;
        return parametre_invalide;
    }
    if (code != succes)
        return code;

    const char32_t start = lettres[0];
    const char32_t stop = lettres[1];
    std::u32string suite = start + normalisees + stop;
    QString check;
    if (controle > 0) {
        check = codabar_calcule_checksum(suite);
        normalisees += check.at(0).unicode();
    }
    const QString imprimer = texte(start + normalisees + stop);
    if (start >= U'a') {
        legende = texte(normalisees);
        donnees_reelles = texte(majuscule(start) + normalisees + majuscule(stop));
    } else {
        legende = imprimer;
        donnees_reelles = imprimer;
    }
    donnees_a_imprimer = reserves ? QLatin1Char('<') + imprimer + QLatin1Char('>') : imprimer;
    checksum = check;
    position_erreur = 0;
    return succes;
}

namespace interne {

int64_t encode_codabar(const entree_encodeur& e, sortie_encodeur& s)
{
    return codabar_code(e.donnees, e.reserves, e.controle, e.speciale, s.imprimer, s.reelle,
                        s.legende, s.checksum, s.position);
}

std::vector<glyphe> glyphes_codq()
{
    std::vector<glyphe> t;
    t.reserve(symboles_codabar.size() + 6);
    for (const symbole_codabar& s : symboles_codabar)
        t.push_back({static_cast<char32_t>(s.symbole), std::string(s.elements),
                     QString(QLatin1Char(s.symbole))});
    // Lower-case start/stop letters: the same bars, no caption.
    for (std::size_t v = nombre_donnees_codabar; v < symboles_codabar.size(); ++v)
        t.push_back({static_cast<char32_t>(symboles_codabar[v].symbole - 'A' + 'a'),
                     std::string(symboles_codabar[v].elements), QString()});
    t.push_back({U'<', std::string(elements_zone_calme_codabar), QString()});
    t.push_back({U'>', std::string(elements_zone_calme_codabar), QString()});
    return t;
}

} // namespace interne
} // namespace transcription_bibliotheque

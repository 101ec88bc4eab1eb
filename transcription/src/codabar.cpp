#include "quorvane/transcription/codabar.h"

#include "quorvane/transcription/code39.h"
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
    donnees_a_imprimer.truncate(0);
    donnees_reelles.truncate(0);
    legende.truncate(0);
    checksum.truncate(0);

    thread_local std::u32string codes_du_fil, normalisees_du_fil, suite_du_fil;
    std::u32string& codes = codes_du_fil;
    std::u32string& normalisees = normalisees_du_fil;
    plateforme::codes_comparaison_dans(donnees, codes);
    normalisees.clear();
    int64_t code = succes;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const char32_t c = codes[i];
        const int valeur = valeur_codabar(c);
        if (valeur >= 0 && static_cast<std::size_t>(valeur) < nombre_donnees_codabar)
            normalisees += c;
        else if (outils::forme_tiret(c, donnees.macroman))
            normalisees += U'-';
        else {
            position_erreur = static_cast<int64_t>(i) + 1;
            code = caractere_invalide;
            break;
        }
    }

    // The start/stop letters are checked even after a data error, and take its place. Both
    // are letters of the BMP, so the special option holds exactly two code units.
    if (chaine_speciale.size() != 2 || !est_lettre_start_stop(chaine_speciale[0].unicode())
        || !est_lettre_start_stop(chaine_speciale[1].unicode())) {
        position_erreur = 5;
        return parametre_invalide;
    }
    if (code != succes)
        return code;

    const char32_t start = chaine_speciale[0].unicode();
    const char32_t stop = chaine_speciale[1].unicode();
    QString check;
    if (controle > 0) {
        std::u32string& suite = suite_du_fil;
        suite.clear();
        suite += start;
        suite += normalisees;
        suite += stop;
        check = codabar_calcule_checksum(suite);
        normalisees += check.at(0).unicode();
    }
    {
        outils::composeur im(donnees_a_imprimer);
        if (reserves)
            im.ajoute(u'<');
        im.ajoute(start);
        for (const char32_t c : normalisees)
            im.ajoute(c);
        im.ajoute(stop);
        if (reserves)
            im.ajoute(u'>');
        im.termine();
    }
    const QStringView sans_reserves = QStringView(donnees_a_imprimer).sliced(reserves ? 1 : 0, normalisees.size() + 2);
    if (start >= U'a') {
        outils::texte_dans(legende, normalisees);
        outils::composeur r(donnees_reelles);
        r.ajoute(majuscule(start));
        for (const char32_t c : normalisees)
            r.ajoute(c);
        r.ajoute(majuscule(stop));
        r.termine();
    } else {
        legende.append(sans_reserves);
        donnees_reelles.append(sans_reserves);
    }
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

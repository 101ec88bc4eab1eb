#include "quorvane/transcription/code39.h"

#include "encodeurs.h"
#include "outils_encodeurs.h"
#include "voie_directe.h"

namespace transcription_bibliotheque {

// With `lue->imprimer_seul` only the data to print are written.
int64_t c39_code(const plateforme::texte_donnee& donnees, bool reserves, int64_t controle,
                 const QString& chaine_speciale, QString& donnees_a_imprimer,
                 QString& donnees_reelles, QString& legende, QString& checksum,
                 int64_t& position_erreur, const donnee_lue* lue)
{
    thread_local std::u32string tampon;
    const auto [codes, imprimer_seul] =
        outils::ouvre_lecture(donnees, lue, tampon, {&donnees_a_imprimer, &donnees_reelles, &legende, &checksum});
    if (chaine_speciale != QLatin1String("*") && chaine_speciale != QLatin1String("#")) {
        position_erreur = 5;
        return parametre_invalide;
    }
    const char32_t espace_insecable = donnees.macroman ? 202 : 160;
    const QChar start_stop = chaine_speciale.front();

    outils::composeur imprimer(donnees_a_imprimer);
    if (reserves)
        imprimer.ajoute(u'<');
    imprimer.ajoute(start_stop);
    int64_t somme = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const char32_t c = codes[i];
        int valeur = valeur_c39(c);
        if (valeur < 0) {
            if (c == espace_insecable)
                valeur = valeur_c39(U' ');
            else if (outils::forme_tiret(c, donnees.macroman))
                valeur = valeur_c39(U'-');
            else {
                donnees_a_imprimer.truncate(0);
                position_erreur = static_cast<int64_t>(i) + 1;
                return caractere_invalide;
            }
        }
        somme += valeur;
        imprimer.ajoute(static_cast<char16_t>(symboles_c39[static_cast<std::size_t>(valeur)].glyphe));
    }

    char16_t check = 0;
    if (controle != 0) {
        const symbole_c39& s = symboles_c39[static_cast<std::size_t>(somme % 43)];
        check = static_cast<char16_t>(s.symbole);
        imprimer.ajoute(static_cast<char16_t>(s.glyphe));
    }
    imprimer.ajoute(start_stop);
    if (reserves)
        imprimer.ajoute(u'>');
    imprimer.termine();
    position_erreur = 0;
    if (imprimer_seul)
        return succes;

    donnees_reelles.append(donnees.texte);
    if (check)
        donnees_reelles.append(QChar(check));
    outils::composeur l(legende);
    if (chaine_speciale == QLatin1String("*")) {
        l.ajoute(start_stop);
        l.ajoute(QStringView(donnees_reelles));
        l.ajoute(start_stop);
    } else {
        l.ajoute(QStringView(donnees_reelles));
    }
    l.termine();
    if (check)
        checksum.append(QChar(check));
    return succes;
}

namespace interne {

int64_t encode_c39(const entree_encodeur& e, sortie_encodeur& s)
{
    const donnee_lue lue{e.codes, e.imprimer_seul};
    return c39_code(e.donnees, e.reserves, e.controle, e.speciale, s.imprimer, s.reelle, s.legende,
                    s.checksum, s.position, &lue);
}

// Every Code 39 glyph is ASCII.
static_assert([] {
    for (const symbole_c39& s : symboles_c39)
        if (static_cast<unsigned char>(s.glyphe) >= 0x80)
            return false;
    return true;
}());

char* c39_direct(const char16_t* t, qsizetype n, bool reserves, bool controle, char16_t start_stop,
                 char* p)
{
    // Only characters coded as themselves: the no-break space and the dashes need the full
    // encoder.
    if (reserves)
        *p++ = '<';
    *p++ = static_cast<char>(start_stop);
    int somme = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = t[i];
        const int valeur = c < 128 ? valeurs_c39[c] : -1;
        if (valeur < 0)
            return nullptr;
        somme += valeur;
        *p++ = symboles_c39[static_cast<std::size_t>(valeur)].glyphe;
    }
    if (controle)
        *p++ = symboles_c39[static_cast<std::size_t>(somme % 43)].glyphe;
    *p++ = static_cast<char>(start_stop);
    if (reserves)
        *p++ = '>';
    return p;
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

#include "quorvane/transcription/msi.h"

#include "encodeurs.h"
#include "outils_encodeurs.h"

#include <array>
#include <string>

namespace transcription_bibliotheque {
namespace {

using namespace outils;

// Digit sum of 2 * d: the contribution of a doubled digit, carries included.
constexpr std::array<int, 10> somme_double = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9};
static_assert(somme_double.size() == 10);

// MSI (Modified Plessey, of MSI Data Corporation; no ISO or AIM standard) and its modulo 10 check.
// Bars and spaces: a 1 bit is a wide bar and a narrow space, a 0 bit a narrow bar and a wide
// space; each digit is its four bits, most significant first.
constexpr const char* elements_bit_1 = "Bs";
constexpr const char* elements_bit_0 = "bS";
constexpr const char* elements_start = "Bs";
constexpr const char* elements_stop = "bSb";
constexpr const char* elements_reserve = "ssssssssss";   // ten narrow spaces

} // namespace

QString msi_calcule_checksum(std::span<const char32_t> chars, int64_t last)
{
    const auto n = static_cast<int64_t>(chars.size());
    if (last == -1 || last >= n)
        last = n - 1;
    int64_t s = 0;
    // From the last digit leftwards: the digits of N (doubled) and the others alternate.
    for (int64_t i = last, j = 0; i >= 0; --i, ++j) {
        const char32_t c = chars[static_cast<std::size_t>(i)];
        if (!est_chiffre(c))
            continue;
        const int d = static_cast<int>(c - U'0');
        s += j % 2 == 0 ? somme_double[static_cast<std::size_t>(d)] : d;
    }
    return QString(QChar(static_cast<char16_t>(U'0' + (10 - s % 10) % 10)));
}

int64_t msi_code(const plateforme::texte_donnee& data, bool reserves, int64_t controle,
                 QString& imprimer, QString& reelle, QString& legende, QString& checksum,
                 int64_t& position)
{
    thread_local std::u32string codes_du_fil;
    std::u32string& codes = codes_du_fil;
    plateforme::codes_comparaison_dans(data, codes);
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (!est_chiffre(codes[i]))
            return echec(caractere_invalide, static_cast<int64_t>(i) + 1, imprimer, reelle,
                         legende, checksum, position);
    checksum = controle != 0 ? msi_calcule_checksum(codes, -1) : QString();
    legende.truncate(0);
    texte_dans(legende, codes);
    legende.append(checksum);
    reelle.truncate(0);
    reelle.append(legende);
    imprimer.truncate(0);
    // Each digit is its own glyph.
    encadre_dans(imprimer, reserves, [&](composeur& c) { c.ajoute(QStringView(reelle)); });
    position = 0;
    return succes;
}

int64_t msi_apb_code(const plateforme::texte_donnee& data, bool reserves, QString& imprimer,
                     QString& reelle, QString& legende, QString& checksum, int64_t& position)
{
    const std::u32string codes = plateforme::codes_comparaison(data);
    std::u32string chiffres;
    int tirets = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const char32_t c = codes[i];
        const auto p = static_cast<int64_t>(i) + 1;
        if (est_chiffre(c)) {
            chiffres.push_back(c);
            continue;
        }
        // One dash form, as the 4th or 5th character, is accepted and dropped.
        if (est_tiret(c, data.macroman) && ++tirets == 1 && (p == 4 || p == 5))
            continue;
        return echec(caractere_invalide, p, imprimer, reelle, legende, checksum, position);
    }
    if (chiffres.size() != 6 && chiffres.size() != 7)
        return echec(nombre_caracteres, 0, imprimer, reelle, legende, checksum, position);
    const QString c = msi_calcule_checksum(chiffres, 5);
    if (chiffres.size() == 6)
        chiffres.push_back(c[0].unicode());
    else if (chiffres[6] != c[0].unicode())
        return echec(controle_faux, static_cast<int64_t>(codes.size()), imprimer, reelle, legende,
                     checksum, position);
    checksum = c;
    reelle = texte_de(chiffres);
    const std::u32string_view v(chiffres);
    legende = texte_de(v.substr(0, 3)) + u'-' + texte_de(v.substr(3, 3));
    imprimer = encadre(reelle, reserves);
    position = 0;
    return succes;
}

namespace interne {

int64_t encode_msi(const entree_encodeur& e, sortie_encodeur& s)
{
    return msi_code(e.donnees, e.reserves, e.controle, s.imprimer, s.reelle, s.legende, s.checksum,
                    s.position);
}

int64_t encode_apb(const entree_encodeur& e, sortie_encodeur& s)
{
    return msi_apb_code(e.donnees, e.reserves, s.imprimer, s.reelle, s.legende, s.checksum,
                        s.position);
}

// MSI fonts: each digit character draws its four bits.
std::vector<glyphe> glyphes_msiq()
{
    std::vector<glyphe> t;
    for (int d = 0; d < 10; ++d) {
        std::string e;
        for (int bit = 3; bit >= 0; --bit)
            e += (d >> bit) & 1 ? elements_bit_1 : elements_bit_0;
        t.push_back({U'0' + static_cast<char32_t>(d), e, QString::number(d)});
    }
    t.push_back({glyphe_start, elements_start, {}});
    t.push_back({glyphe_stop, elements_stop, {}});
    t.push_back({glyphe_reserve, elements_reserve, {}});
    return t;
}

} // namespace interne
} // namespace transcription_bibliotheque

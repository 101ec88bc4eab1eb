#pragma once
// A small Code 128 reader for the tests: data to print -> symbol values -> characters, with
// the mod 103 check verified. Written from the symbol tables, apart from the encoders.
#include "quorvane/transcription/code128.h"

#include <QString>
#include <string>
#include <vector>

namespace essai_c128 {

// Function characters in the decoded text, as the optimiser's character codes.
inline constexpr char32_t FNC1 = 220, FNC2 = 197, FNC3 = 196, FNC4 = 209;

struct lecture {
    std::string erreur;             // empty when the symbol reads well
    int64_t start = 0;
    std::vector<int64_t> valeurs;   // the symbols after the start, check excluded
    int64_t controle = -1;          // the check value read
    bool reserves = false;
    std::u32string texte;           // the characters carried
};

inline int64_t valeur_du_glyphe(char16_t g)
{
    switch (g) {
    case u'ã': return 0;
    case u'é': return 2;
    case u'è': return 7;
    case u'å': return 95;
    case u'Ä': return 96;
    case u'Å': return 97;
    case u'Ç': return 98;
    case u'É': return 99;
    case u'Ñ': return 100;
    case u'Ö': return 101;
    case u'Ü': return 102;
    case u'á': return 103;
    case u'à': return 104;
    case u'â': return 105;
    }
    // Set B digits written by the set C encoder.
    const std::u16string_view chiffres = u"ÊÁËÈÍÎÏÌÓÔ";
    if (const auto i = chiffres.find(g); i != std::u16string_view::npos)
        return 16 + static_cast<int64_t>(i);
    if (g >= 0x21 && g <= 0x7E && g != u'"' && g != u'\'')
        return g - 32;
    return -1;
}

inline bool barre_espace(char16_t g) { return g >= 0xEA && g <= 0xFB && g != 0xF5 && g != 0xF7 && g != 0xF8; }

// The value whose three check glyphs these are, or -1.
inline int64_t valeur_du_triple(const QString& trois)
{
    for (int64_t v = 0; v <= 102; ++v)
        if (transcription_bibliotheque::c128_chaine_controle(v) == trois)
            return v;
    return -1;
}

inline lecture lis(const QString& imprimer)
{
    lecture l;
    QString s = imprimer;
    if (s.startsWith(u'ç')) {
        if (!s.endsWith(u'ç') || s.size() < 2)
            return l.erreur = "unbalanced quiet zones", l;
        l.reserves = true;
        s = s.mid(1, s.size() - 2);
    }
    if (s.size() < 5 || !s.endsWith(u'ä'))
        return l.erreur = "no stop", l;
    l.start = valeur_du_glyphe(s[0].unicode());
    if (l.start < 103)
        return l.erreur = "no start", l;
    l.controle = valeur_du_triple(s.mid(s.size() - 4, 3));
    if (l.controle < 0)
        return l.erreur = "bad check glyphs", l;
    for (qsizetype i = 1; i < s.size() - 4; ++i) {
        int64_t v;
        if (barre_espace(s[i].unicode())) {
            v = valeur_du_triple(s.mid(i, 3));
            i += 2;
        } else {
            v = valeur_du_glyphe(s[i].unicode());
        }
        if (v < 0 || v > 102)
            return l.erreur = "bad glyph at " + std::to_string(i), l;
        l.valeurs.push_back(v);
    }
    int64_t somme = l.start;
    for (std::size_t i = 0; i < l.valeurs.size(); ++i)
        somme += static_cast<int64_t>(i + 1) * l.valeurs[i];
    if (somme % 103 != l.controle)
        return l.erreur = "check value does not match", l;

    char jeu = l.start == 103 ? 'A' : l.start == 104 ? 'B' : 'C';
    bool decale = false;
    for (std::size_t i = 0; i < l.valeurs.size(); ++i) {
        const int64_t v = l.valeurs[i];
        const char ici = decale ? (jeu == 'A' ? 'B' : 'A') : jeu;
        decale = false;
        if (v == 102) {
            l.texte += FNC1;
        } else if (ici == 'C') {
            if (v == 100 || v == 101)
                jeu = v == 100 ? 'B' : 'A';
            else if (v < 100) {
                l.texte += static_cast<char32_t>(U'0' + v / 10);
                l.texte += static_cast<char32_t>(U'0' + v % 10);
            }
        } else if (v == 96) {
            l.texte += FNC3;
        } else if (v == 97) {
            l.texte += FNC2;
        } else if (v == 98) {
            decale = true;
        } else if (v == 99) {
            jeu = 'C';
        } else if (v == 100) {
            if (ici == 'B') l.texte += FNC4; else jeu = 'B';
        } else if (v == 101) {
            if (ici == 'A') l.texte += FNC4; else jeu = 'A';
        } else if (ici == 'A') {
            l.texte += static_cast<char32_t>(v < 64 ? v + 32 : v - 64);
        } else {
            l.texte += static_cast<char32_t>(v + 32);
        }
    }
    return l;
}

} // namespace essai_c128

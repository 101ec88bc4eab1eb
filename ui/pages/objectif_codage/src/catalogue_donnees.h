#pragma once
// The catalogue and keyword texts as constant data.
#include <cstdint>

namespace objectif_codage {

struct ligne_brute {
    const char16_t* nom;
    int64_t numero;
    const char16_t* legende;
    const char16_t* usage;
    const char16_t* contenu;
    const char* image;
    const char16_t* web;
};
extern const ligne_brute lignes_catalogue[24];

struct paire_brute {
    const char16_t* mot;
    const char16_t* nom;
};
extern const paire_brute paires_recherche[153];

} // namespace objectif_codage

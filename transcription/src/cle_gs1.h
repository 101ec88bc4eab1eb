#pragma once
// The GS1 modulo 10 check digit, the one rule of EAN/UPC, ISBN, CIP, ITF-14 and GS1-128 keys.
#include <cstddef>
#include <cstdint>
#include <span>

namespace transcription_bibliotheque {

// The GS1 check digit (GS1 General Specifications, standard check digit calculation; ISO/IEC
// 15420) of the digit codes "0".."9" in `chiffres`: weights 3 and 1 alternately from the right,
// `poids_dernier` (3 by the rule) on the last; the digit brings the sum to a multiple of 10.
// Any other code counts as 0. Inline over a span, whose fixed length the batch engine's EAN-13
// path gives, so that the loop unrolls there.
template <typename C, std::size_t N>
constexpr uint32_t cle_gs1(std::span<const C, N> chiffres, uint32_t poids_dernier = 3)
{
    const auto valeur = [](C c) {
        const uint32_t v = static_cast<uint32_t>(c) - static_cast<uint32_t>(U'0');
        return v <= 9 ? v : 0u;
    };
    // The digits at an even and at an odd distance from the last, summed apart: no branch.
    const std::size_t n = chiffres.size();
    uint32_t distance_paire = 0, distance_impaire = 0;
    std::size_t i = n % 2;
    if (i == 1)
        distance_paire += valeur(chiffres[0]);
    for (; i < n; i += 2) {
        distance_impaire += valeur(chiffres[i]);
        distance_paire += valeur(chiffres[i + 1]);
    }
    const uint32_t somme = distance_paire * poids_dernier + distance_impaire * (4 - poids_dernier);
    return (10 - somme % 10) % 10;
}

// Worked examples: EAN-13 4006381333931, EAN-8 96385074, UPC-A 036000291452.
static_assert(cle_gs1(std::span<const char>("400638133393", 12)) == 1);
static_assert(cle_gs1(std::span<const char>("9638507", 7)) == 4);
static_assert(cle_gs1(std::span<const char>("03600029145", 11)) == 2);
static_assert(cle_gs1(std::span<const char>("", std::size_t{0})) == 0);

} // namespace transcription_bibliotheque

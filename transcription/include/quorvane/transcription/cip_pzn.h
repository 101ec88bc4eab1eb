#pragma once
// Modulo 11 check digit of CIP 7 numbers and of PZN (7 and 8 digits; the PZN rule is the IFA's,
// Informationsstelle für Arzneispezialitäten).
#include <QString>
#include <cstdint>
#include <string>

namespace transcription_bibliotheque {

// `caracteres` holds one comparison code per character; the number starts at index
// `premier_indice` and is `longueur` characters long check digit included (7: CIP 7 and PZN7,
// weights 2 to 7; 8: PZN8, weights 1 to 7). When the sequence ends with the check digit it is
// verified; when it ends one item earlier the computed digit is appended.
// Returns 0 (check set, position untouched), or on error leaves `caracteres` and `check`
// unchanged: 1 at 0 (more than premier_indice + longueur items, or too few to hold the digits),
// 2 at the 1-based index of the first non-digit, 5 at 0 (remainder 10: no valid check digit),
// 4 at premier_indice + longueur (typed check digit differs).
int64_t cip7_pzn_calcule_verifie_checksum(std::u32string& caracteres, QString& check,
                                          int64_t& position_erreur, int64_t premier_indice,
                                          int64_t longueur);

} // namespace transcription_bibliotheque

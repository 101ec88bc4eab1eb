#include "encodeurs.h"

// Placeholder until this family is written: every datum is refused as an invalid coding.
namespace transcription_bibliotheque::interne {

int64_t encode_c128_optimise(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
int64_t encode_c128_a(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
int64_t encode_c128_b(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
int64_t encode_c128_c(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
int64_t encode_gs1_128(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
int64_t encode_cip128(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
std::vector<glyphe> glyphes_c128q() { return {}; }
std::vector<glyphe> glyphes_ean128q() { return {}; }

} // namespace transcription_bibliotheque::interne

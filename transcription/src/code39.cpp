#include "encodeurs.h"

// Placeholder until this family is written: every datum is refused as an invalid coding.
namespace transcription_bibliotheque::interne {

int64_t encode_c39(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
int64_t encode_cip39(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
int64_t encode_pzn(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
int64_t encode_pharmacode_it(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
int64_t encode_codabar(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
std::vector<glyphe> glyphes_c39q() { return {}; }
std::vector<glyphe> glyphes_codq() { return {}; }

} // namespace transcription_bibliotheque::interne

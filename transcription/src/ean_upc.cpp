#include "encodeurs.h"

// Placeholder until this family is written: every datum is refused as an invalid coding.
namespace transcription_bibliotheque::interne {

int64_t encode_ean13(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
int64_t encode_ean8(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
int64_t encode_upca(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
int64_t encode_upce(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
int64_t encode_isbn(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
std::vector<glyphe> glyphes_eanq() { return {}; }
std::vector<glyphe> glyphes_upcq() { return {}; }

} // namespace transcription_bibliotheque::interne

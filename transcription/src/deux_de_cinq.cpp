#include "encodeurs.h"

// Placeholder until this family is written: every datum is refused as an invalid coding.
namespace transcription_bibliotheque::interne {

int64_t encode_25_standard(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
int64_t encode_25_entrelace(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
int64_t encode_itf14(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
int64_t encode_s_code(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
int64_t encode_cip_hr(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
int64_t encode_msi(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
int64_t encode_apb(const entree_encodeur&, sortie_encodeur& s) { s.position = 1; return parametre_invalide; }
std::vector<glyphe> glyphes_e25q() { return {}; }
std::vector<glyphe> glyphes_s25q() { return {}; }
std::vector<glyphe> glyphes_itfq() { return {}; }
std::vector<glyphe> glyphes_msiq() { return {}; }

} // namespace transcription_bibliotheque::interne

#pragma once
// What the dispatcher hands to an encoder, and the encoders of each family.
#include "quorvane/transcription/codages.h"
#include "quorvane/transcription/transcription.h"

#include <string>

namespace transcription_bibliotheque::interne {

struct entree_encodeur {
    const plateforme::texte_donnee& donnees;
    const std::u32string& codes;   // comparison codes of the datum, one per character
    bool reserves;                 // quiet zones
    int64_t controle;              // check option
    QString& speciale;             // special option (GS1-128 writes it)
    bool imprimer_seul = false;    // the caller reads only the data to print (a batch)
};

struct sortie_encodeur {
    QString imprimer;   // data to print
    QString reelle;     // data really coded
    QString legende;    // caption
    QString checksum;   // check characters
    int64_t position = 0;
};

using encodeur = int64_t (*)(const entree_encodeur&, sortie_encodeur&);

// EAN/UPC family (ean_upc.cpp).
int64_t encode_ean13(const entree_encodeur&, sortie_encodeur&);   // coding 1
int64_t encode_ean8(const entree_encodeur&, sortie_encodeur&);    // coding 2
int64_t encode_upca(const entree_encodeur&, sortie_encodeur&);    // coding 4
int64_t encode_upce(const entree_encodeur&, sortie_encodeur&);    // coding 5
int64_t encode_isbn(const entree_encodeur&, sortie_encodeur&);    // coding 20
std::vector<glyphe> glyphes_eanq();
std::vector<glyphe> glyphes_upcq();

// Code 128 family.
int64_t encode_c128_optimise(const entree_encodeur&, sortie_encodeur&);   // coding 8
int64_t encode_c128_a(const entree_encodeur&, sortie_encodeur&);          // coding 9
int64_t encode_c128_b(const entree_encodeur&, sortie_encodeur&);          // coding 10
int64_t encode_c128_c(const entree_encodeur&, sortie_encodeur&);          // coding 11
int64_t encode_gs1_128(const entree_encodeur&, sortie_encodeur&);         // coding 12
int64_t encode_cip128(const entree_encodeur&, sortie_encodeur&);          // coding 23
std::vector<glyphe> glyphes_c128q();
std::vector<glyphe> glyphes_ean128q();

// Code 39 family and Codabar.
int64_t encode_c39(const entree_encodeur&, sortie_encodeur&);             // coding 3
int64_t encode_cip39(const entree_encodeur&, sortie_encodeur&);           // coding 17
int64_t encode_pzn(const entree_encodeur&, sortie_encodeur&);             // coding 19
int64_t encode_pharmacode_it(const entree_encodeur&, sortie_encodeur&);   // coding 21
int64_t encode_codabar(const entree_encodeur&, sortie_encodeur&);         // coding 14
std::vector<glyphe> glyphes_c39q();
std::vector<glyphe> glyphes_codq();

// 2 of 5 family and MSI.
int64_t encode_25_standard(const entree_encodeur&, sortie_encodeur&);     // coding 6
int64_t encode_25_entrelace(const entree_encodeur&, sortie_encodeur&);    // coding 7
int64_t encode_itf14(const entree_encodeur&, sortie_encodeur&);           // coding 13
int64_t encode_s_code(const entree_encodeur&, sortie_encodeur&);          // coding 16
int64_t encode_cip_hr(const entree_encodeur&, sortie_encodeur&);          // coding 18
int64_t encode_msi(const entree_encodeur&, sortie_encodeur&);             // coding 15
int64_t encode_apb(const entree_encodeur&, sortie_encodeur&);             // coding 22
std::vector<glyphe> glyphes_e25q();
std::vector<glyphe> glyphes_s25q();
std::vector<glyphe> glyphes_itfq();
std::vector<glyphe> glyphes_msiq();

// Buffers one thread reuses from datum to datum: the comparison codes and the encoder's outputs
// keep their capacity, so a warm transcription allocates nothing of its own.
struct tampons_transcription {
    std::u32string codes;
    sortie_encodeur sortie;
};

// The dispatcher's work without its copies: the outputs are left in t.sortie (emptied on an
// error, position set). Same codes and texts as QuorvaneBasic.
// With imprimer_seul an encoder may leave the data really coded, caption and check characters
// empty (the batch engine reads only the data to print).
int64_t transcrit_dans(int64_t numero_codage, const plateforme::texte_donnee& donnees, bool reserves,
                       int64_t controle, QString& speciale, tampons_transcription& t,
                       bool imprimer_seul = false);

// ean_upc_calcule_verifie_checksum giving its digit as a code, without a text.
int64_t calcule_verifie_cle_ean(std::span<const char32_t> caracteres, char32_t& cle,
                                int64_t& position_erreur, int64_t count);

} // namespace transcription_bibliotheque::interne

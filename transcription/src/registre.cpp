#include "encodeurs.h"

#include <array>

namespace transcription_bibliotheque {
namespace {

using famille_police::C128Q, famille_police::C39Q, famille_police::CodQ, famille_police::E25Q,
    famille_police::Ean128Q, famille_police::EanQ, famille_police::ItfQ, famille_police::MsiQ,
    famille_police::S25Q, famille_police::UpcQ;

constexpr std::array<info_codage, nombre_codages> codages = {{
    {1, "EAN-13", EanQ},
    {2, "EAN-8", EanQ},
    {3, "Code 39", C39Q},
    {4, "UPC-A", UpcQ},
    {5, "UPC-E", UpcQ},
    {6, "Non-interleaved 2 of 5", S25Q},
    {7, "Interleaved 2 of 5", E25Q},
    {8, "Code 128", C128Q},
    {9, "Code 128 A", C128Q},
    {10, "Code 128 B", C128Q},
    {11, "Code 128 C", C128Q},
    {12, "GS1-128", Ean128Q},
    {13, "ITF-14", ItfQ},
    {14, "Codabar", CodQ},
    {15, "MSI", MsiQ},
    {16, "S code", E25Q},
    {17, "CIP 39", C39Q},
    {18, "CIP HR", E25Q},
    {19, "PZN", C39Q},
    {20, "ISBN", EanQ},
    {21, "Italian Pharmacode", C39Q},
    {22, "APB", MsiQ},
    {23, "CIP 128", C128Q},
}};

constexpr std::array<interne::encodeur, nombre_codages> encodeurs = {
    interne::encode_ean13,         interne::encode_ean8,          interne::encode_c39,
    interne::encode_upca,          interne::encode_upce,          interne::encode_25_standard,
    interne::encode_25_entrelace,  interne::encode_c128_optimise, interne::encode_c128_a,
    interne::encode_c128_b,        interne::encode_c128_c,        interne::encode_gs1_128,
    interne::encode_itf14,         interne::encode_codabar,       interne::encode_msi,
    interne::encode_s_code,        interne::encode_cip39,         interne::encode_cip_hr,
    interne::encode_pzn,           interne::encode_isbn,          interne::encode_pharmacode_it,
    interne::encode_apb,           interne::encode_cip128,
};

} // namespace

const char* nom_famille(famille_police f)
{
    switch (f) {
    case EanQ: return "EanQ";
    case UpcQ: return "UpcQ";
    case C128Q: return "C128Q";
    case Ean128Q: return "Ean128Q";
    case C39Q: return "C39Q";
    case CodQ: return "CodQ";
    case E25Q: return "E25Q";
    case S25Q: return "S25Q";
    case ItfQ: return "ItfQ";
    case MsiQ: return "MsiQ";
    }
    return "";
}

const info_codage* codage(int64_t n)
{
    return n >= 1 && n <= nombre_codages ? &codages[static_cast<std::size_t>(n - 1)] : nullptr;
}

std::vector<glyphe> table_glyphes(famille_police f)
{
    switch (f) {
    case EanQ: return interne::glyphes_eanq();
    case UpcQ: return interne::glyphes_upcq();
    case C128Q: return interne::glyphes_c128q();
    case Ean128Q: return interne::glyphes_ean128q();
    case C39Q: return interne::glyphes_c39q();
    case CodQ: return interne::glyphes_codq();
    case E25Q: return interne::glyphes_e25q();
    case S25Q: return interne::glyphes_s25q();
    case ItfQ: return interne::glyphes_itfq();
    case MsiQ: return interne::glyphes_msiq();
    }
    return {};
}

interne::encodeur interne::encodeur_du_codage(int64_t n)
{
    return n >= 1 && n <= nombre_codages ? encodeurs[static_cast<std::size_t>(n - 1)] : nullptr;
}

} // namespace transcription_bibliotheque

#pragma once
// MSI family: the MSI mod 10 check digit and the encoders of MSI (15) and APB (22).
#include "quorvane/platform/texte.h"

#include <QString>
#include <cstdint>
#include <span>

namespace transcription_bibliotheque {

// MSI mod 10 check digit ("0".."9") of the digit codes chars[0..last]; last -1 means the whole
// sequence, and no digit at all gives "0". Exact for any length (no big integer is formed).
QString msi_calcule_checksum(std::span<const char32_t> chars, int64_t last);

// Encoders. Each returns the transcription error code; on an error the four texts are empty
// and `position` holds the error position, on success it is 0.
int64_t msi_code(const plateforme::texte_donnee& data, bool reserves, int64_t controle,
                 QString& imprimer, QString& reelle, QString& legende, QString& checksum,
                 int64_t& position);
int64_t msi_apb_code(const plateforme::texte_donnee& data, bool reserves, QString& imprimer,
                     QString& reelle, QString& legende, QString& checksum, int64_t& position);

} // namespace transcription_bibliotheque

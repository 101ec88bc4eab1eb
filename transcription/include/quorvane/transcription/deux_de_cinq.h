#pragma once
// 2 of 5 family: the mod 10 check digit, the pair and lone-digit glyphs, and the encoders of
// 2 of 5 (6), interleaved 2 of 5 (7), ITF-14 (13), S code (16) and CIP HR (18).
#include "quorvane/platform/texte.h"

#include <QString>
#include <cstdint>
#include <span>

namespace transcription_bibliotheque {

// Mod 10 check digit (0..9) of the digit codes chars[first..last], both inclusive: weight 3
// on `last`, 1 on the one before, and so on. An empty stretch (last < first) gives 0.
// Callers pass digits ('0'..'9') inside the sequence; anything else counts as 0.
int64_t c25_checksum(std::span<const char32_t> chars, int64_t first, int64_t last);

// Pair glyphs of the digit codes taken two by two from index 0; an odd last digit gives none.
QString c25_entrelace(std::span<const char32_t> chars);

// Lone-digit glyph of the first character of `digit`; empty when it is not '0'..'9'.
QString c25_caractereS(const QString& digit);

// Encoders. Each returns the transcription error code; on an error the four texts are empty
// and `position` holds the error position, on success it is 0.
int64_t c25ne_code(const plateforme::texte_donnee& data, bool reserves, int64_t controle,
                   QString& imprimer, QString& reelle, QString& legende, QString& checksum,
                   int64_t& position);
int64_t c25e_code(const plateforme::texte_donnee& data, bool reserves, int64_t controle,
                  QString& imprimer, QString& reelle, QString& legende, QString& checksum,
                  int64_t& position);
int64_t c25s_code(const plateforme::texte_donnee& data, bool reserves, int64_t controle,
                  QString& imprimer, QString& reelle, QString& legende, QString& checksum,
                  int64_t& position);
int64_t c25e_itf_code(const plateforme::texte_donnee& data, QString& imprimer, QString& reelle,
                      QString& legende, QString& checksum, int64_t& position);
int64_t c25_ciphr_code(const plateforme::texte_donnee& data, bool reserves, QString& imprimer,
                       QString& reelle, QString& legende, QString& checksum, int64_t& position);

} // namespace transcription_bibliotheque

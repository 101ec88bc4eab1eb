#pragma once
// Helpers of the create-file tests: readable QString values in failures, coding numbers of the
// registry and a transcriber set as the page sets it.
#include "quorvane/transcription/transcription.h"

#include <QString>
#include <cstdint>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Coding numbers of the registry.
inline constexpr int64_t ean_13 = 1;
inline constexpr int64_t code_128 = 8;
inline constexpr int64_t code_128_b = 10;

inline classe_objet_transcripteur transcripteur(int64_t codage)
{
    classe_objet_transcripteur t;
    t.init_numero_codage = codage;
    t.init_erreur_si_vierge = false;
    t.init_erreurs_simplifiees = true;
    return t;
}

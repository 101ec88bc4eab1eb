#pragma once
// Field kinds and quote protection shared by the delimited text reader, the writer and the
// pages that copy records from one to the other.
#include <cstdint>

namespace ArrayPartageStream {

// Kind of one field. The numbers are stored and exchanged (the transcription core returns
// 1 or 5 as a plain integer), so they never change.
enum class type_mot : std::int64_t {
    vierge = 0,                     // empty field
    simple = 1,                     // read without enclosing quotes
    entre_guillemets = 2,           // read enclosed in quotes, nothing inside needs them
    simple_avec_delimiteur = 3,     // read without quotes, holds the output delimiter
    guillemets_necessaires = 4,     // read enclosed in quotes, and its content needs them
    a_proteger_si_necessaire = 5,   // made by the program; quoted from its content
};

// Quote protection asked for by the operator (row tag of the quotes pop-up).
enum class protection_guillemets : std::int64_t {
    jamais = 0,          // "never"
    idem_origine = 1,    // "idem file to transcribe"
    si_necessaire = 2,   // "if necessary"
    toujours = 3,        // "ever"
};

// Converts a stored or exchanged number; anything out of range gives `simple` / `si_necessaire`.
type_mot type_mot_depuis_entier(std::int64_t v);
protection_guillemets protection_depuis_entier(std::int64_t v);

} // namespace ArrayPartageStream

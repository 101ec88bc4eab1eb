#pragma once
// Two program-wide integers: the internal-change counter that keeps change handlers quiet while
// the program itself sets controls, and a marker for developers hunting an exception.
#include <atomic>
#include <cstdint>

namespace globales_generiques {

// Raised before the program sets controls itself, lowered after; handlers act only at 0.
extern std::atomic<int64_t> Changement_interne;
// Never written by the delivered program; shown by the unhandled-exception report.
extern std::atomic<int64_t> Stade_debug;

// Raises Changement_interne for the life of the object (updates may nest).
class changement_interne_garde {
public:
    changement_interne_garde() { ++Changement_interne; }
    ~changement_interne_garde() { --Changement_interne; }
    changement_interne_garde(const changement_interne_garde&) = delete;
    changement_interne_garde& operator=(const changement_interne_garde&) = delete;
};

// Whether a change handler should react to the operator (no internal change under way).
inline bool changement_par_operateur() { return Changement_interne.load() == 0; }

} // namespace globales_generiques

#include "captures.h"

namespace captures {

// One line per family of windows.
constexpr famille familles[] = {
    {"widgets", widgets},
    {"onglets", onglets},
    {"fenetre", fenetre},
    {"guidage", guidage},
    {"objectif", objectif},
    {"sortie", sortie},
};

const famille* liste() { return familles; }
int nb_familles() { return static_cast<int>(std::size(familles)); }

} // namespace captures

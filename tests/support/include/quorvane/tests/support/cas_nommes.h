#pragma once
// The rows of a parameterised test's table, each named by its case: a row is a struct whose
// member `nom` (a C++ identifier) names it. The test file brings the printer in beside its rows
// (`using essais::PrintTo;` in their namespace) and names its instances with `essais::nom_du_cas`:
// the test's name, ctest's and what a failure prints ("GetParam() = <nom>") then say which case.
#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

namespace essais {

template <class Cas>
concept cas_nomme = requires(const Cas& c) {
    { c.nom } -> std::convertible_to<const char*>;
};

// What GoogleTest prints for a row: its name.
template <cas_nomme Cas>
void PrintTo(const Cas& c, std::ostream* os)
{
    *os << c.nom;
}

// The name of an instance of INSTANTIATE_TEST_SUITE_P: its row's.
struct nom_du_cas {
    template <cas_nomme Cas>
    std::string operator()(const ::testing::TestParamInfo<Cas>& i) const
    {
        return i.param.nom;
    }
};

} // namespace essais

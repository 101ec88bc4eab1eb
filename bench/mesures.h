#pragma once
// What the benchmarks share to sum up repeated measures.
#include <algorithm>
#include <vector>

// The median of the measures; -1 when there are none.
inline double mediane(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

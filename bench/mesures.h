#pragma once
// What the benchmarks share to sum up repeated measures.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <fstream>

// The median of the measures; -1 when there are none.
inline double mediane(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Prints a series of per-round measures as three counters: `nom` (the median), `nom_min` and
// `nom_max` (its spread). Nothing when the series is empty.
inline void compteurs_etendue(benchmark::State& etat, const std::string& nom, const std::vector<double>& v)
{
    if (v.empty())
        return;
    etat.counters[nom] = mediane(v);
    etat.counters[nom + "_min"] = *std::min_element(v.begin(), v.end());
    etat.counters[nom + "_max"] = *std::max_element(v.begin(), v.end());
}

// Per-round ratios a[i] / b[i] of two series measured round by round; a round where either
// failed (negative, or a zero divisor) is left out.
inline std::vector<double> ratios(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> r;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] >= 0 && b[i] > 0)
            r.push_back(a[i] / b[i]);
    return r;
}

// A whole number from the environment (for shorter runs than the defaults), or `defaut`.
inline long reglage_env(const char* nom, long defaut)
{
    const char* v = std::getenv(nom);
    if (!v || !*v)
        return defaut;
    char* fin = nullptr;
    const long n = std::strtol(v, &fin, 10);
    return fin && *fin == '\0' && n > 0 ? n : defaut;
}

// The one-minute load average of the machine (/proc/loadavg); -1 when it cannot be read.
inline double charge_moyenne()
{
    std::ifstream f("/proc/loadavg");
    double c = -1;
    f >> c;
    return f ? c : -1;
}

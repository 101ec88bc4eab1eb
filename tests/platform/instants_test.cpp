// File times in nanoseconds since the epoch, up to the ends of what they hold.
#include "quorvane/platform/fichiers_surs.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>

using plateforme::fichiers::instant_ns;

TEST(FileTimes, NanosecondsHeldAtTheEndsOfTheirRange)
{
    constexpr int64_t max = std::numeric_limits<int64_t>::max();
    constexpr int64_t min = std::numeric_limits<int64_t>::min();
    const struct {
        const char* cas;
        timespec t;
        int64_t ns;
    } cas[] = {
        {"the epoch", {0, 0}, 0},
        {"a time of today", {1796000000, 123456789}, 1796000000123456789},
        {"before the epoch", {-1, 500000000}, -500000000},
        {"the last whole second held", {9223372035, 999999999}, 9223372035999999999},
        {"the last nanosecond held", {9223372036, 854775807}, max},
        {"one nanosecond past it", {9223372036, 854775808}, max},
        {"the year 2286", {10000000000, 0}, max},
        {"the farthest time", {std::numeric_limits<time_t>::max(), 999999999}, max},
        {"the first nanosecond held", {-9223372037, 145224192}, min},
        {"one nanosecond before it", {-9223372037, 145224191}, min},
        {"the year 1653", {-10000000000, 0}, min},
        {"the earliest time", {std::numeric_limits<time_t>::min(), 0}, min},
    };
    for (const auto& c : cas)
        EXPECT_EQ(instant_ns(c.t), c.ns) << c.cas;
}

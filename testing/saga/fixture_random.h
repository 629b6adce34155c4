#pragma once

#include <cstdint>
#include <random>
#include <span>

namespace tallyvane::testing {

//! The fixture's random source: the same seed gives the same numbers with
//! every compiler and standard library. std::mt19937_64 is specified to the
//! bit, but the standard distributions are not, so the few draws the
//! generator needs are written out here.
class FixtureRandom {
public:
    explicit FixtureRandom(std::uint64_t seed) : engine_(seed) {}

    //! A whole number in [low, high], each equally likely.
    std::int64_t Between(std::int64_t low, std::int64_t high);

    //! True with the given chance, in percent.
    bool Chance(int percent);

    //! One element of a non-empty list.
    template <class T>
    const T& Pick(std::span<const T> items) {
        return items[static_cast<std::size_t>(Between(0, static_cast<std::int64_t>(items.size()) - 1))];
    }

    //! A seed for an independent stream (one per firm), so that changing what
    //! one firm draws leaves the other firms as they were.
    std::uint64_t Fork() { return engine_(); }

private:
    std::mt19937_64 engine_;
};

}  // namespace tallyvane::testing

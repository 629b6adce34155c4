#include "testing/saga/fixture_random.h"

#include <limits>
#include <stdexcept>

namespace tallyvane::testing {

std::int64_t FixtureRandom::Between(std::int64_t low, std::int64_t high) {
    if (high < low) throw std::invalid_argument("FixtureRandom::Between: empty range");
    const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
    if (span == std::numeric_limits<std::uint64_t>::max()) return static_cast<std::int64_t>(engine_());
    const std::uint64_t range = span + 1;
    // Rejection keeps every value equally likely: draws from the incomplete
    // last block of the engine's range are thrown away.
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % range;
    std::uint64_t draw;
    do {
        draw = engine_();
    } while (draw >= limit);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + draw % range);
}

bool FixtureRandom::Chance(int percent) { return Between(0, 99) < percent; }

}  // namespace tallyvane::testing

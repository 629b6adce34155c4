#include "core/common/random_id.h"

#include <mutex>
#include <random>

#include <fmt/format.h>

namespace tallyvane::common {

std::string NewShortId() {
    // One generator seeded from the system's entropy, shared by all threads.
    static std::mutex mutex;
    static std::mt19937_64 generator{std::random_device{}()};
    std::uint64_t value = 0;
    {
        const std::lock_guard lock(mutex);
        value = generator();
    }
    return fmt::format("{:08x}", static_cast<std::uint32_t>(value >> 32));
}

}  // namespace tallyvane::common

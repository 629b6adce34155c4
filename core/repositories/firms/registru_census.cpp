/*
 * Writes a register's size and date range as one log phrase, falling back to a no-dates text
 * unless both ends are present.
 */
#include "core/repositories/firms/registru_census.h"

#include <fmt/format.h>

#include "core/common/ro_culture.h"

namespace tallyvane::repositories {

namespace {

//! Invariant "n0": comma between groups of three digits.
std::string Grouped(std::int64_t n) {
    // Negating after the cast to unsigned keeps the smallest int64_t from overflowing.
    std::string digits = std::to_string(n < 0 ? -static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n));
    // From the right: 1234567 gains commas at 4, then at 1.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
    return n < 0 ? "-" + digits : digits;
}

}  // namespace

std::string RegistruCensus::Describe() const {
    if (first && last)
        return fmt::format("{} rows spanning {}\u2013{}", Grouped(rows), common::RoCulture::ShortDate(*first),
                           common::RoCulture::ShortDate(*last));
    return fmt::format("{} rows (no dated postings)", Grouped(rows));
}

}  // namespace tallyvane::repositories

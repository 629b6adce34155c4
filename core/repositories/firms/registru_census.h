#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tallyvane::repositories {

//! The size and date range of a firm's whole ledger register, for the log
//! line that explains a slow report.
struct RegistruCensus {
    std::int64_t rows = 0;
    std::optional<std::chrono::year_month_day> first;
    std::optional<std::chrono::year_month_day> last;

    //! "12,345 rows spanning 01.01.2023–31.12.2024", or "0 rows (no dated postings)".
    std::string Describe() const;

    bool operator==(const RegistruCensus&) const = default;
};

}  // namespace tallyvane::repositories

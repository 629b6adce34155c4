#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/common/decimal.h"

namespace tallyvane::reports {

//! A date and time with its offset from UTC, as a clock on the wall showed it.
struct DateTimeOffset {
    std::chrono::local_time<std::chrono::nanoseconds> clock{};
    std::chrono::minutes offset{0};
    bool operator==(const DateTimeOffset&) const = default;
};

//! A time of day, as the time since midnight.
struct TimeOfDay {
    std::chrono::nanoseconds since_midnight{0};
    bool operator==(const TimeOfDay&) const = default;
};

struct ReportValue;
using ReportValueList = std::vector<ReportValue>;

//! One value of a report row's column: what the file writer turns into a CSV
//! field and into a workbook cell. Integers of every width travel as int64,
//! single and double precision as double; an empty value is std::monostate.
struct ReportValue {
    using Variant = std::variant<std::monostate, std::string, bool, common::Decimal, std::int64_t, double,
                                 std::chrono::year_month_day, std::chrono::local_time<std::chrono::nanoseconds>,
                                 DateTimeOffset, TimeOfDay, std::chrono::nanoseconds, ReportValueList>;
    Variant value;

    ReportValue() = default;
    ReportValue(std::string text) : value(std::move(text)) {}
    ReportValue(std::string_view text) : value(std::string(text)) {}
    ReportValue(const char* text) : value(std::string(text)) {}
    ReportValue(bool flag) : value(flag) {}
    ReportValue(const common::Decimal& amount) : value(amount) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) ReportValue(T number) : value(static_cast<std::int64_t>(number)) {}
    template <std::floating_point T>
    ReportValue(T number) : value(static_cast<double>(number)) {}
    ReportValue(std::chrono::year_month_day date) : value(date) {}
    template <class Duration>
    ReportValue(std::chrono::local_time<Duration> moment)
        : value(std::chrono::time_point_cast<std::chrono::nanoseconds>(moment)) {}
    ReportValue(DateTimeOffset moment) : value(moment) {}
    ReportValue(TimeOfDay time) : value(time) {}
    template <class Rep, class Period>
    ReportValue(std::chrono::duration<Rep, Period> span)
        : value(std::chrono::duration_cast<std::chrono::nanoseconds>(span)) {}
    ReportValue(ReportValueList list) : value(std::move(list)) {}
    //! An absent optional is an empty value.
    template <class T>
    ReportValue(const std::optional<T>& maybe) : ReportValue(maybe ? ReportValue(*maybe) : ReportValue()) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value); }
    //! The invariant text of the value, as a CSV field shows it before quoting:
    //! "2024-03-05", "2024-03-05 14:30:00", "1234.50", "True", "0.1", "1E+20",
    //! a time span as "[-][d.]hh:mm:ss[.fffffff]", a list joined by "|"; empty for an empty value.
    std::string InvariantText() const;
    bool operator==(const ReportValue&) const = default;
};

}  // namespace tallyvane::reports

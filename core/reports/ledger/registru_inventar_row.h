#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/common/decimal.h"
#include "core/reports/framework/report_columns.h"

namespace tallyvane::reports {

//! One element of the inventory register: a synthetic account of classes 1
//! to 5 with its book value at the end of the period. The printed table adds
//! the ordinal number, the inventory value (equal to the book value), a zero
//! valuation difference and an empty column for its cause.
struct RegistruInventarRow {
    std::string account_code;                 //!< the synthetic account, trimmed
    std::optional<std::string> account_name;  //!< the synthetic account's name
    common::Decimal value;                    //!< the closing balance without its sign
    std::int32_t number = 0;                  //!< printed only: the line's place, from 1

    static const ReportColumns<RegistruInventarRow>& Columns();

    bool operator==(const RegistruInventarRow&) const = default;
};

}  // namespace tallyvane::reports

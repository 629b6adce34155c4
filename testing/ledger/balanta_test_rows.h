#pragma once

// Test support only: trial-balance lines written as one initializer each.

#include <optional>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/ledger/balanta_row.h"

namespace tallyvane::repositories::testing {

//! One line: code, name, type, then the stored amounts in whole lei
//! (prior debit, prior credit, current-year debit, current-year credit,
//! period debit, period credit).
struct Line {
    std::string code;
    std::optional<std::string> name;
    std::optional<std::string> type;
    long prior_debit = 0, prior_credit = 0, year_debit = 0, year_credit = 0, turnover_debit = 0, turnover_credit = 0;
    bool parent = false;
};

inline BalantaRow Row(const Line& line) {
    BalantaRow row;
    row.account_code = line.code;
    row.account_name = line.name;
    row.account_type = line.type;
    row.prior_year_debit_total = line.prior_debit;
    row.prior_year_credit_total = line.prior_credit;
    row.current_year_debit_total = line.year_debit;
    row.current_year_credit_total = line.year_credit;
    row.debit_turnover = line.turnover_debit;
    row.credit_turnover = line.turnover_credit;
    row.is_synthetic_parent = line.parent;
    return row;
}

inline std::vector<BalantaRow> Rows(std::initializer_list<Line> lines) {
    std::vector<BalantaRow> rows;
    for (const Line& line : lines) rows.push_back(Row(line));
    return rows;
}

inline std::vector<common::Decimal> Amounts(std::initializer_list<long> values) {
    return std::vector<common::Decimal>(values.begin(), values.end());
}

}  // namespace tallyvane::repositories::testing

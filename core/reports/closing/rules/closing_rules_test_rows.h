#pragma once

// Test support only: trial-balance lines and contexts the rule tests build.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/decimal.h"
#include "core/reports/closing/rules/closing_check_context.h"

namespace tallyvane::reports::test {

inline common::Decimal Lei(std::string_view text) { return common::Decimal::Parse(text); }

//! A line of a bifunctional account whose year so far moved it to a closing
//! net debit of `net` (a credit balance when negative), all within the span.
inline repositories::BalantaRow Line(std::string code, std::string_view net) {
    repositories::BalantaRow row;
    row.account_code = std::move(code);
    row.account_type = "B";
    const common::Decimal amount = Lei(net);
    (amount >= 0 ? row.current_year_debit_total : row.current_year_credit_total) = amount.Abs();
    row.debit_turnover = row.current_year_debit_total;
    row.credit_turnover = row.current_year_credit_total;
    return row;
}

//! A line with the year's totals and the span's turnover given apart.
inline repositories::BalantaRow Totals(std::string code, std::string_view year_debit, std::string_view year_credit,
                                       std::string_view span_debit = "0", std::string_view span_credit = "0") {
    repositories::BalantaRow row;
    row.account_code = std::move(code);
    row.account_type = "B";
    row.current_year_debit_total = Lei(year_debit);
    row.current_year_credit_total = Lei(year_credit);
    row.debit_turnover = Lei(span_debit);
    row.credit_turnover = Lei(span_credit);
    return row;
}

//! A line that also carries the prior years' totals.
inline repositories::BalantaRow WithPrior(repositories::BalantaRow row, std::string_view debit,
                                          std::string_view credit) {
    row.prior_year_debit_total = Lei(debit);
    row.prior_year_credit_total = Lei(credit);
    return row;
}

//! An empty context over the span.
inline ClosingCheckContext Span(std::chrono::year_month_day from, std::chrono::year_month_day to) {
    ClosingCheckContext context;
    context.from = from;
    context.to = to;
    return context;
}

}  // namespace tallyvane::reports::test

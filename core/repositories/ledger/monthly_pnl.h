#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/ledger/account_month.h"

namespace tallyvane::repositories {

//! The raw material of a firm's month-by-month profit and loss, as the
//! ledger holds it: turnovers and markers, nothing netted. The consumers
//! take an expense account's debits and a revenue account's credits, less
//! the reversals, without the closing legs into 121, and treat the take-over
//! legs (against 891) as a lump that is no month's activity.
struct MonthlyPnl {
    //! Debit and credit turnover of every class 6 and 7 account per month of
    //! the months read, closing (121) and take-over (891) legs included.
    std::vector<AccountMonth> accounts;
    //! Net credit turnover of the 71x accounts per month, legs against 121
    //! or 891 left out; months without such postings are absent.
    std::map<std::chrono::year_month, common::Decimal> variatie_stocuri;
    //! Per account and month, the debits of the class 6 and 7 accounts the
    //! chart marks passive and the credits of those it marks active, legs
    //! against 121 or 891 left out.
    std::vector<AccountMonth> storno;
    //! First posting touching class 6 or 7 with neither 121 nor 891 on either side.
    std::optional<std::chrono::year_month_day> first_posting;
    //! First posting touching class 6 or 7 with 891 on one side.
    std::optional<std::chrono::year_month_day> take_over;
    //! First posting of any kind with both accounts filled.
    std::optional<std::chrono::year_month_day> first_any_posting;
    //! Last posting with both accounts filled.
    std::optional<std::chrono::year_month_day> last_posting;
    //! Years closed on 121 on 31 December that left no class 6 or 7 balance.
    std::set<std::int32_t> years_closed;
    //! First non-zero debit of 601, 602, 603, 604, 606, 607 or 608 not against 121.
    std::optional<std::chrono::year_month_day> first_stock_cost;
    //! First posting with both accounts filled and no 891.
    std::optional<std::chrono::year_month_day> first_any_ordinary;
    //! First posting with both accounts filled and 891 on one side.
    std::optional<std::chrono::year_month_day> first_any_take_over_leg;
    //! Months, over the whole ledger, with a non-zero debit of 607 not against 121 or 891.
    std::set<std::chrono::year_month> goods_cost_months;

    // Read by the library's own analyses; not part of the printed record.

    //! Per account and month of the months read, the class 6 and 7 legs against 891.
    std::vector<AccountMonth> take_over_legs;
    //! Validated sales invoices brought into the books only by the take-over note.
    std::set<std::int32_t> taken_over_sales_invoices;
    //! Validated purchase invoices brought into the books only by the take-over note.
    std::set<std::int32_t> taken_over_purchase_invoices;

    bool operator==(const MonthlyPnl&) const = default;
};

}  // namespace tallyvane::repositories

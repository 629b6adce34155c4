#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/tax/micro_rate_source.h"
#include "core/repositories/tax/micro_regime_source.h"
#include "core/repositories/tax/micro_revenue_row.h"
#include "core/repositories/tax/regime_event.h"

namespace tallyvane::data {
class DbRow;
}

namespace tallyvane::repositories {

//! What the micro-enterprise tax estimate reads from a firm's Saga books, and
//! the small steps it is built from. Stateless; safe from any thread.
class MicroTaxRepository {
public:
    //! The two days are exactly the first and the last day of that calendar
    //! quarter. Throws std::out_of_range for a quarter outside 1 to 4 or a
    //! year outside 1 to 9999.
    static bool IsWholeQuarter(std::int32_t year, std::int32_t quarter, std::chrono::year_month_day first,
                               std::chrono::year_month_day last);
    //! The years, ascending, whose December overlaps the period.
    static std::vector<std::int32_t> DecemberYears(std::chrono::year_month_day first, std::chrono::year_month_day last);
    //! The accounting turnover of revenue rows: the turnover accounts' revenue,
    //! with the (negative) net revenue of 709 reducing it.
    static common::Decimal TurnoverOf(std::span<const MicroRevenueRow> rows);
    //! The earliest change to profit tax dated strictly after `date`.
    static std::optional<std::chrono::year_month_day> NextProfitEvent(const std::vector<RegimeEvent>* events,
                                                                      std::chrono::year_month_day date);
    //! Why a quarter whose regime record says profit tax has no micro rate.
    static MicroRateSource ProfitSource(MicroRegimeSource source);
    //! A fourth quarter of 2021 to 2025 that Saga has not closed and that has a
    //! rate: its bonus for an early payment cannot be estimated.
    static bool OpenBonusQuarter(std::int32_t year, std::int32_t quarter, bool own_closing,
                                 const std::optional<common::Decimal>& rate_percent);
    //! The first percentage in a closing's bonus type, as printed ("3,5%").
    static std::optional<std::string> ParseBonusPercent(const std::optional<std::string_view>& text);
    //! One row of the revenue query: account, name, revenue, closing to 121 and
    //! the fourth-quarter marker of 786.
    static MicroRevenueRow MapRow(const data::DbRow& row);
    //! A revenue row, with 786 split into the part of January to September and
    //! that of October to December (`marker` 1).
    static MicroRevenueRow MakeRow(std::string account_code, std::optional<std::string> account_name,
                                   common::Decimal revenue, common::Decimal closing, std::int32_t marker);
};

}  // namespace tallyvane::repositories

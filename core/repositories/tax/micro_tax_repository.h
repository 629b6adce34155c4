#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/tax/micro_quarter_regime.h"
#include "core/repositories/tax/micro_quarter_tax.h"
#include "core/repositories/tax/micro_rate_source.h"
#include "core/repositories/tax/micro_regime_source.h"
#include "core/repositories/tax/micro_revenue_row.h"
#include "core/repositories/tax/micro_tax_estimate.h"
#include "core/repositories/tax/regime_event.h"
#include "core/repositories/tax/tax_regime.h"
#include "core/repositories/tax/year_quarter.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FbConnection;
class FirmConnectionScope;
class IConnectionProvider;
}  // namespace tallyvane::connection
namespace tallyvane::data {
class DbRow;
}

namespace tallyvane::repositories {

//! What the micro-enterprise tax estimate reads from a firm's Saga books, and
//! the small steps it is built from. Stateless: one repository serves every
//! firm, concurrently. Query failures and cancellation propagate.
class MicroTaxRepository {
public:
    //! The credits Saga's closing of a quarter deducted from the tax.
    struct ClosingCredits {
        common::Decimal bonus;                     //!< BONIF
        common::Decimal sponsorship;               //!< CH_SP
        std::optional<std::string> bonus_percent;  //!< from TIP_BONIF, as printed
        static const ClosingCredits& Empty();
        bool operator==(const ClosingCredits&) const = default;
    };
    //! Saga's quarter closings (INCHIDERI): the micro rate of each closed
    //! quarter (0: closed under profit tax) and the credits of those with a rate.
    struct SagaClosings {
        MicroClosingRates rates;
        std::map<YearQuarter, ClosingCredits> credits;
        static const SagaClosings& Empty();
        bool operator==(const SagaClosings&) const = default;
    };
    //! Everything the micro-enterprise tax report shows of a firm and a period.
    struct MicroTaxResult {
        std::vector<MicroRevenueRow> rows;  //!< in the order of the revenue query
        MicroTaxEstimate estimate;
        //! Credits of 4411 and 4418 in the period; over the micro quarters only when regimes are mixed.
        common::Decimal booked_tax;
        TaxRegime regime = TaxRegime::Unknown;
        std::vector<MicroQuarterRegime> quarter_regimes;
        //! A firm the report declines: nothing read, a zero estimate.
        static MicroTaxResult NotMicro(TaxRegime regime, std::vector<MicroQuarterRegime> quarter_regimes);
    };

    //! The provider must outlive the repository.
    explicit MicroTaxRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The estimate of [from, to]. A firm whose every quarter is under profit
    //! tax while its micro box is not ticked is declined before any revenue is read.
    MicroTaxResult Get(const models::FirmInfo& firm, std::chrono::year_month_day from, std::chrono::year_month_day to,
                       std::stop_token stop, connection::FirmConnectionScope* scope = nullptr) const;

    //! The revenue rows of a range and its exchange add-back.
    static std::pair<std::vector<MicroRevenueRow>, std::optional<common::Decimal>> ReadRows(
        connection::FbConnection& connection, std::chrono::year_month_day from, std::chrono::year_month_day to,
        std::stop_token stop);
    //! The micro base of a range.
    static common::Decimal ReadBase(connection::FbConnection& connection, std::chrono::year_month_day from,
                                    std::chrono::year_month_day to, std::stop_token stop);
    //! The accounting turnover of a range.
    static common::Decimal ReadTurnover(connection::FbConnection& connection, std::chrono::year_month_day from,
                                        std::chrono::year_month_day to, std::stop_token stop);
    //! The day of the firm's first ledger posting; none for an empty ledger.
    static std::optional<std::chrono::year_month_day> ReadFirstPosting(connection::FbConnection& connection,
                                                                       std::stop_token stop);
    //! The favourable exchange differences of the December years of the range,
    //! each from 1 January of its year to the range end; none without a December.
    static std::optional<common::Decimal> ReadFxAddBack(connection::FbConnection& connection,
                                                        std::chrono::year_month_day from,
                                                        std::chrono::year_month_day to, std::stop_token stop);
    //! Saga's quarter closings of the range's years; empty when INCHIDERI lacks a column it needs.
    static SagaClosings ReadClosings(connection::FbConnection& connection, const std::vector<std::string>& probe,
                                     std::chrono::year_month_day from, std::chrono::year_month_day to,
                                     std::stop_token stop);
    //! The optional columns the reads need ("INCHIDERI.BONIF", "SOCIET.COD_CAEN", ...) that the database has.
    static std::vector<std::string> ReadProbe(connection::FbConnection& connection, std::stop_token stop);
    //! One MicroQuarterTax per quarter segment of the span that is estimated.
    static std::vector<MicroQuarterTax> ReadQuarters(connection::FbConnection& connection,
                                                     std::chrono::year_month_day from, std::chrono::year_month_day to,
                                                     const common::Decimal& span_base,
                                                     const std::vector<std::string>& probe,
                                                     const SagaClosings& closings,
                                                     const std::vector<MicroQuarterRegime>& quarter_regimes,
                                                     const std::vector<RegimeEvent>& events, std::stop_token stop);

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

    static const char* const kRevenueSql;
    static const char* const kFxSql;
    static const char* const kBookedTaxSql;

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories

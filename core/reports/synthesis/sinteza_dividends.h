#pragma once

#include <chrono>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "core/common/decimal.h"
#include "core/repositories/ledger/dividends_repository.h"
#include "core/repositories/ledger/monthly_pnl.h"

namespace tallyvane::reports {

//! The dividends of the year to date and of the same span a year earlier,
//! from the ledger legs on 457 (dividends payable), 463 (interim dividends)
//! and 456 (settlements with the associates): declared, distributed as
//! interim dividends, regularised, tax withheld, paid, left at the firm's
//! disposal, and what was booked on 457 without being a dividend; with the
//! 463 balance and the part of this year's interim dividends the year's
//! result does not cover. Static and pure.
class SintezaDividends {
public:
    using Leg = repositories::DividendsRepository::Leg;

    //! The flows of one span.
    struct Figures {
        common::Decimal declarate;
        common::Decimal din_care_regularizate;
        common::Decimal interimare;
        common::Decimal impozit;
        common::Decimal platite;
        common::Decimal lasate_la_dispozitie;
        common::Decimal regularizate;
        common::Decimal excluse;

        std::string ToString() const;
        bool operator==(const Figures&) const = default;
    };

    struct Result {
        std::chrono::year_month_day from;        //!< 1 January of the report year
        std::chrono::year_month_day to;          //!< the report date
        std::chrono::year_month_day prior_from;  //!< 1 January of the year before
        std::chrono::year_month_day prior_to;    //!< the report date a year earlier (a month's end stays one)
        Figures current;
        Figures prior;
        common::Decimal sold_463;       //!< balance of 463 at `to`
        common::Decimal sold_463_prev;  //!< last year's 463 balance less this year's regularisations, never below 0
        common::Decimal net_result_ytd;
        std::optional<std::chrono::year_month_day> data_start;  //!< set by the caller

        //! The 463 balance that stems from this year.
        common::Decimal Sold463Current() const { return sold_463 - sold_463_prev; }
        bool RegularisedThisYear() const { return current.regularizate > 0; }
        bool HasAny() const;
        //! This year's interim dividends the year's result (with the retained
        //! earnings `retained`, absent as 0) does not cover.
        common::Decimal Neacoperite(const std::optional<common::Decimal>& retained) const;
        //! A declared, interim, withheld, paid or left amount prints.
        static bool Flows(const Figures& figures);

        std::string ToString() const;
        bool operator==(const Result&) const = default;
    };

    //! At least half a leu: it prints as something other than "0".
    static bool Printed(const common::Decimal& amount);
    static bool IsAny(std::string_view account, std::span<const std::string_view> prefixes);
    //! The kind of a leg, 0 to 10.
    static int Classify(std::string_view debit, std::string_view credit);
    //! The accounts that hold dividends at `date`: those dividends were
    //! declared, distributed or taken over on, and those moved from them.
    static std::set<std::string> DividendAnalytics(std::span<const Leg> legs, std::chrono::year_month_day date);
    static Figures Span(std::span<const Leg> legs, std::chrono::year_month_day from, std::chrono::year_month_day to);
    static common::Decimal Balance463(std::span<const Leg> legs, std::chrono::year_month_day date);
    static Result Compute(std::span<const Leg> legs, std::chrono::year_month_day report_date,
                          const common::Decimal& net_result_ytd);
    //! When the firm's data starts, from the monthly profit and loss's landmarks.
    static std::optional<std::chrono::year_month_day> DataStartOf(const repositories::MonthlyPnl& pnl);
};

}  // namespace tallyvane::reports

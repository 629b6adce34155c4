#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/decimal.h"
#include "core/reports/synthesis/sinteza_comparison.h"
#include "core/repositories/ledger/balanta_row.h"
#include "core/repositories/ledger/monthly_pnl.h"

namespace tallyvane::reports {

//! The twelve-month performance of the extended synthesis (revenues,
//! expenses, income tax and results of the twelve months ending with the
//! report month, against the same months a year earlier; the expense
//! categories and income tax of the year to date against the year before;
//! the appendix tables of accounts by month), and the revenue, expense and
//! tax rules it shares with the comparison and the ratios: the statutory
//! profit and loss account's totals, with income tax apart and the revenues
//! from reversed provisions and adjustments taken off the expenses. Static and pure.
class SintezaPerformance {
public:
    using MonthKey = std::chrono::year_month;
    //! A synthetic account and its amount.
    using AmountPair = std::pair<std::string, common::Decimal>;

    //! One month of the twelve.
    struct Month {
        int year = 0;
        int month_no = 0;
        std::string label;  //!< "ian 25"
        common::Decimal venituri;
        common::Decimal cheltuieli;
        common::Decimal impozit;
        common::Decimal cifra_afaceri;
        //! Total revenues of the same month a year earlier; none without ordinary data then.
        std::optional<common::Decimal> venituri_an_trecut;
        bool has_data = false;

        common::Decimal Rezultat() const { return venituri - cheltuieli; }
        common::Decimal RezultatNet() const { return Rezultat() - impozit; }

        std::string ToString() const;
        bool operator==(const Month&) const = default;
    };

    //! An expense group of the year to date against the same months a year earlier.
    struct Category {
        std::string code;  //!< two digits: "60"
        std::string name;
        common::Decimal current;
        common::Decimal prior;

        std::string ToString() const;
        bool operator==(const Category&) const = default;
    };

    //! One account of an appendix table, per month.
    struct AccountLine {
        std::string code;
        std::string name;
        std::vector<common::Decimal> months;

        common::Decimal Total() const;
        std::string ToString() const;
        bool operator==(const AccountLine&) const = default;
    };

    //! An appendix table: the lines shown and one line for the others.
    struct AccountTable {
        std::vector<AccountLine> shown;
        int others_count = 0;
        std::vector<common::Decimal> others_months;
        std::vector<common::Decimal> total_months;

        common::Decimal OthersTotal() const;
        common::Decimal Total() const;
        int AccountCount() const { return static_cast<int>(shown.size()) + others_count; }

        std::string ToString() const;
        bool operator==(const AccountTable&) const = default;
    };

    //! The performance block.
    struct Result {
        std::vector<Month> months;  //!< twelve, oldest first
        std::chrono::year_month_day ytd_from;
        std::chrono::year_month_day ytd_to;
        std::vector<Category> categories;
        bool has_prior_ytd = false;
        AccountTable expenses;
        AccountTable revenues;
        common::Decimal impozit_ytd;
        common::Decimal impozit_prior_ytd;
        SintezaComparison::NoComparison prior_why = SintezaComparison::NoComparison::None;
        std::optional<std::chrono::year_month_day> data_start;
        std::optional<std::chrono::year_month_day> first_posting;
        std::optional<std::chrono::year_month_day> take_over;
        // Internal to the synthesis; not printed.
        bool reversals_twelve_months = false;
        bool reversals_appendix = false;
        bool reversals_ytd = false;
        std::optional<std::chrono::year_month_day> take_over_unsplit;
        bool appendix_take_over_unsplit = false;
        bool has_monthly_turnover = false;

        common::Decimal CategoriesCurrent() const;
        common::Decimal CategoriesPrior() const;
        bool PriorCompared() const { return has_prior_ytd && prior_why == SintezaComparison::NoComparison::None; }

        std::string ToString() const;
        bool operator==(const Result&) const = default;
    };

    // ---- the rules ------------------------------------------------------------

    //! The trimmed code up to its first ".".
    static std::string Synthetic(std::string_view code);
    //! At least one leu in whole lei, halves away from zero.
    static bool Prints(const common::Decimal& amount);
    //! A revenue from reversed provisions, adjustments or reactivated
    //! receivables: 786, 754, 7812, 7813, 7814, 7818 (trimmed code).
    static bool IsReversal(std::string_view code);
    //! Credits of the reversal accounts.
    static common::Decimal Reversal(std::span<const repositories::BalantaRow> rows);
    //! Credits of 794: income tax credited back.
    static common::Decimal TaxRevenue(std::span<const repositories::BalantaRow> rows);
    //! The expense accounts by synthetic account: debits, or minus the credits of 609.
    static std::vector<AmountPair> ExpenseAmounts(std::span<const repositories::BalantaRow> rows);
    //! The expense amounts, then the reversal accounts with their credits negated.
    static std::vector<AmountPair> ExpenseAmountsNetted(std::span<const repositories::BalantaRow> rows);
    //! The expense amounts of group 69.
    static common::Decimal TaxExpense(std::span<const repositories::BalantaRow> rows);
    //! Income tax: the tax expense less the tax credited back.
    static common::Decimal Tax(std::span<const repositories::BalantaRow> rows);
    //! Revenues with the stock variation, without tax income and reversals.
    static common::Decimal VenituriTotale(std::span<const repositories::BalantaRow> rows,
                                          const common::Decimal& variatie);
    //! Expenses without income tax, less the reversals.
    static common::Decimal CheltuieliTotale(std::span<const repositories::BalantaRow> rows);
    //! The revenue accounts by synthetic account (reversals and 71x apart),
    //! then the stock variation under "71" when it is not zero.
    static std::vector<AmountPair> RevenueAmounts(std::span<const repositories::BalantaRow> rows,
                                                  const common::Decimal& variatie);
    //! The expense group an account counts in: its first two characters; a
    //! reversal in 65 (754) or 68 (the others).
    static std::string CategoryOf(std::string_view account);
    //! The netted expense amounts by group, income tax left out.
    static std::map<std::string, common::Decimal> ExpenseCategories(std::span<const repositories::BalantaRow> rows);
    //! A reversal amount prints in some month, or in total over the months for some account.
    static bool ReversalPrints(const std::function<std::vector<repositories::BalantaRow>(MonthKey)>& rows_of,
                               std::span<const MonthKey> months);
    //! The accounts by month, at most `limit` ordinary lines shown, the lines
    //! `always_shown` picks after them, the rest summed into the others. The
    //! lines are named by SintezaAccountNames.
    static AccountTable AccountsByMonth(std::span<const MonthKey> months,
                                        const std::function<std::vector<AmountPair>(std::size_t)>& amounts_of,
                                        int limit, const std::function<bool(std::string_view)>& always_shown);

    // ---- the block ------------------------------------------------------------

    //! The first day of the month 23 months before the report end's: the
    //! monthly profit and loss is read from there to the report end.
    static std::chrono::year_month_day FirstMonthToRead(std::chrono::year_month_day report_end);
    //! The block over the monthly profit and loss read from FirstMonthToRead.
    static Result Compute(const repositories::MonthlyPnl& pnl, std::chrono::year_month_day report_end);
};

}  // namespace tallyvane::reports

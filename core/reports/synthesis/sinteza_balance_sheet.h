#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/ledger/balance_sheet_formula_repository.h"
#include "core/repositories/ledger/balanta_row.h"
#include "core/repositories/ledger/monthly_pnl.h"

namespace tallyvane::reports {

//! The firm's balance sheet in the short statutory layout, evaluated from the
//! balance-sheet formulas Saga keeps per firm (or from a built-in set when
//! the firm has none in force): the choice of the set at a date, the formula
//! language, and one column of whole-lei rows with the equity check, the
//! accounts no formula reaches and the rows whose formulas failed.
//!
//! The formulas come from the firm's database, so nothing in them may take
//! the run down: a formula longer than kMaxFormulaLength, nested deeper than
//! kMaxNesting or referring to more than kMaxRowReferences rows fails its row
//! like any syntax error (the row is worth −1 and is listed among the failed
//! rows), and every walk over the row graph keeps its own stack.
//!
//! Compute makes the block the extended synthesis shows: the column at the
//! period end, the one at the previous year end when the trial balance
//! carries the prior years, and the cash row split into the treasury
//! perimeter and the special cash items.
//! Static and pure: any number of threads may evaluate columns at once.
class SintezaBalanceSheet {
public:
    using FbRow = repositories::BalanceSheetFormulaRepository::FbRow;
    using ChartRow = repositories::BalanceSheetFormulaRepository::ChartRow;
    //! (account code trimmed, closing balance debit minus credit).
    using Balance = std::pair<std::string, common::Decimal>;
    //! The value of an account reference: (account text, side text) to an amount.
    using ValueOf = std::function<common::Decimal(std::string_view account, std::string_view side)>;
    //! A row's value by its key; none for a row not defined or not computed yet.
    using RowLookup = std::function<std::optional<common::Decimal>(std::string_view key)>;

    //! A formula (as stored, before cleaning) longer than this fails its row.
    static constexpr std::size_t kMaxFormulaLength = 64 * 1024;
    //! Brackets, "max" groups and signs nested deeper than this fail the formula.
    static constexpr int kMaxNesting = 200;
    //! A sum formula replacing more row references than this fails.
    static constexpr int kMaxRowReferences = 10'000;

    //! The formula set evaluated: its key, or none for the built-in set, and
    //! row key to formula in the order of the formula rows.
    struct Formulas {
        std::optional<std::string> lunaan;
        std::vector<std::pair<std::string, std::string>> rows;

        //! The row's formula; none when the set does not define the row.
        const std::string* Find(std::string_view key) const;

        std::string ToString() const;
        bool operator==(const Formulas&) const = default;
    };

    //! The account part of a reference. `special` marks the two exact-account
    //! forms 4428.XX and 409.XX, which stand for the synthetic account alone.
    struct Token {
        std::string account;
        bool special = false;

        std::string ToString() const;
        bool operator==(const Token&) const = default;
        auto operator<=>(const Token&) const = default;
    };

    //! (value, ok): a failed formula is worth −1, not 0.
    struct Outcome {
        common::Decimal value;
        bool ok = true;

        bool operator==(const Outcome&) const = default;
    };

    //! One balance-sheet column. Rows are whole lei; a row the set does not define counts as 0.
    struct Column {
        std::chrono::year_month_day at;
        common::Decimal active_imobilizate;  //!< row 4
        common::Decimal stocuri;             //!< row 5
        common::Decimal creante;             //!< row 6
        common::Decimal investitii;          //!< row 7
        common::Decimal casa_banci;          //!< row 8
        common::Decimal active_circulante;   //!< row 9
        common::Decimal cheltuieli_avans;    //!< row 10
        common::Decimal datorii_scurt;       //!< row 13
        common::Decimal datorii_lung;        //!< row 16
        common::Decimal provizioane;         //!< row 17
        common::Decimal venituri_avans;      //!< row 18
        common::Decimal rezultat_reportat;   //!< row 41 less row 42
        common::Decimal capitaluri_proprii;  //!< the equity the caller handed in
        //! Equity less the net assets by formulas, exact: what the formulas do not place.
        common::Decimal neincadrate;
        std::vector<std::string> neincadrate_conturi;  //!< accounts with a balance no formula reaches
        std::vector<std::string> failed_rows;          //!< rows whose formula failed or is circular, in row-key order
        std::optional<common::Decimal> rezultat_exercitiu;  //!< the year's result, set by the caller
        std::optional<common::Decimal> ledger121;           //!< set by the caller
        std::optional<common::Decimal> prior_year_on121;    //!< set by the caller

        common::Decimal TotalActive() const { return active_imobilizate + active_circulante + cheltuieli_avans; }
        common::Decimal TotalDatorii() const { return datorii_scurt + datorii_lung; }
        //! Equity less the carried-forward result and the year's result, each in whole lei first.
        common::Decimal OtherEquity() const;

        std::string ToString() const;
        bool operator==(const Column&) const = default;
    };

    //! The cash row split into the money at hand and in the bank (the
    //! treasury perimeter) and the special cash items of CashParts.
    struct CashSplit {
        common::Decimal perimeter;
        std::vector<std::pair<std::string, common::Decimal>>
            parts;        //!< one per cash part, in table order; none without a split
        bool ok = false;  //!< the parts add up to the cash row and every evaluation succeeded

        std::string ToString() const;
        bool operator==(const CashSplit&) const = default;
    };

    //! The balance-sheet block of the extended synthesis.
    struct Result {
        Formulas source;              //!< the formula set evaluated
        Column current;               //!< at the period end
        std::optional<Column> prior;  //!< at the previous 31 December, when the trial balance carries it
        bool prior_year_unbooked =
            false;  //!< set by the caller: the prior year has no profit and loss to take its result from
        CashSplit cash;

        std::string ToString() const;
        bool operator==(const Result&) const = default;
    };

    //! The special cash items and their names: (account prefix, name).
    static const std::array<std::pair<std::string_view, std::string_view>, 6>& CashParts();

    //! The order of row keys: by their leading number, then the rest
    //! ordinally ("6" < "6a" < "6b" < "7" < "10"), keys without digits last.
    struct RowKeyComparer {
        bool operator()(std::string_view left, std::string_view right) const;
    };

    //! The set in force at `date`: the valid key nearest before or at the
    //! date's month; the built-in set when there is none.
    static Formulas Select(std::span<const FbRow> rows, std::chrono::year_month_day date);
    //! Six ASCII digits, month then year, the month 1 to 12: the year and month.
    static std::optional<std::chrono::year_month> TryParseLunaan(std::string_view text);
    static const Formulas& BuiltIn();

    static Token Resolve(std::string_view account);
    static bool Matches(std::string_view code, const Token& token);
    //! The function letter of the chart account the token stands for; none without one.
    static std::optional<std::string> ChartType(const Token& token, std::span<const ChartRow> chart);
    //! The reference's value: the matching balances taken by the account's function and the side.
    static common::Decimal Sold(const Token& token, std::string_view side, std::span<const Balance> balances,
                                std::span<const ChartRow> chart);

    //! The formula with its account references replaced by their values, "0.00".
    static std::string Substitute(std::string_view formula, const ValueOf& value_of);
    static Outcome EvaluateLeaf(std::string_view formula, const ValueOf& value_of);
    static Outcome EvaluateSum(std::string_view formula, const RowLookup& lookup);
    //! The expression's value rounded to two places; (−1, failed) on a syntax
    //! error, an overflow or a division by zero.
    static Outcome Parse(std::string_view text, bool spaces_allowed);

    //! The row keys a formula refers to, in text order.
    static std::vector<std::string> References(std::string_view formula);
    //! The tokens of every account reference of every leaf formula, right to left within a formula.
    static std::vector<Token> TokensOf(const Formulas& formulas);
    //! The seven total rows and every row their sums reach.
    static std::set<std::string> RowsFeedingTheTotals(const Formulas& formulas);
    //! The sum rows a sum row refers to, in order of first appearance.
    using RowGraph = std::vector<std::pair<std::string, std::vector<std::string>>>;
    static RowGraph SumRowGraph(const Formulas& formulas);
    static bool ReachesItself(std::string_view row, const RowGraph& graph);
    //! The row, or a row its sums reach, reads the account or one of its sub-accounts.
    static bool RowReads(const Formulas& formulas, std::string_view row, std::string_view account);

    //! One column at `date` over the closing balances, with the equity handed in.
    static Column Evaluate(const Formulas& formulas, std::span<const ChartRow> chart, std::span<const Balance> balances,
                           std::chrono::year_month_day date, const common::Decimal& equity);

    //! The block over one year's trial balance ending at `to` (its lines with
    //! their prior-year totals): the columns at `to` and at the previous year
    //! end, each with the net assets of the closing checks as its equity.
    static Result Compute(std::span<const repositories::BalantaRow> rows, std::chrono::year_month_day from,
                          std::chrono::year_month_day to, const Formulas& formulas, std::span<const ChartRow> chart);
    //! The cash row (row 8) split; no split when the row adds up other rows.
    static CashSplit SplitCash(const Formulas& formulas, std::span<const ChartRow> chart,
                               std::span<const Balance> balances);
    //! The year's result from the monthly profit and loss; none when nothing was booked in the year.
    static std::optional<common::Decimal> PriorYearResult(const repositories::MonthlyPnl& pnl, int year);
    //! No income or expense account has a month of the year.
    static bool YearUnbooked(const repositories::MonthlyPnl& pnl, int year);

    //! The formula cleaned: carriage returns removed, spaces trimmed at both ends.
    static std::string Clean(std::string_view formula);
    //! A cleaned formula with a lower-case "r" adds up other rows.
    static bool IsSum(std::string_view cleaned) { return cleaned.find('r') != std::string_view::npos; }
};

}  // namespace tallyvane::reports

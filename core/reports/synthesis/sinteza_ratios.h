#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/decimal.h"
#include "core/reports/synthesis/sinteza_balance_sheet.h"
#include "core/repositories/ledger/balanta_row.h"
#include "core/repositories/ledger/monthly_pnl.h"

namespace tallyvane::reports {

//! The financial ratios of the extended synthesis ("Indicatori financiari"):
//! one column for the year to the report date and, when the balance sheet
//! has one for the previous year end, one for the whole previous year. Each
//! ratio is optional: it is left blank when an input it divides by is zero
//! or negative, or when the books of the column are incomplete in a way that
//! would make it misleading, and the column says why. The inputs of a column
//! are gathered from the balance-sheet columns, the trial balance and the
//! monthly profit and loss (BuildColumn). Static and pure; records are
//! immutable once built.
class SintezaRatios {
public:
    using Date = std::chrono::year_month_day;

    //! Treasury advances (542) or interim dividends (463) of at least this
    //! share of the current assets earn a liquidity figure without them.
    static const common::Decimal& MaterialityShare();

    //! What one column's ratios are computed from. Amounts in lei.
    struct Inputs {
        Date from;                 //!< first day of the column
        Date to;                   //!< last day of the column: the balance-sheet date
        int zile = 0;              //!< days counted in the column
        int zile_an = 0;           //!< days of the year of `to`
        bool has_opening = false;  //!< there is an opening position (31 December before), possibly all zero
        common::Decimal active_circulante;
        common::Decimal active_circulante_opening;  //!< 0 without opening
        common::Decimal datorii_scurt;
        common::Decimal datorii_lung;
        common::Decimal capitaluri_proprii;  //!< whole lei
        common::Decimal stocuri;             //!< the stock row less the advances taken out of it
        common::Decimal stocuri_opening;
        common::Decimal avansuri;  //!< advances for stock purchases (4091) the stock row holds
        common::Decimal avansuri_opening;
        common::Decimal rd05;  //!< the balance sheet's stock row as it shows it
        common::Decimal rd05_opening;
        bool produse = false;  //!< work in progress or products in stock at either date
        common::Decimal cifra_afaceri;
        common::Decimal cheltuieli_exploatare;
        common::Decimal rezultat_exploatare;
        common::Decimal cheltuieli_materiale;
        std::vector<Date> unbooked_months;  //!< first days of the months with nothing booked
        bool year_unbooked = false;         //!< the year holds only taken-over balances
        std::vector<Date> stock_unbooked_months;
        std::vector<Date> goods_unbooked_months;
        bool year_over = false;            //!< postings after the year's end, or the year closed
        bool zero_opening = false;         //!< the books start in the year from nothing: a zero opening assumed
        std::optional<Date> last_posting;  //!< set only when it cuts the column short
        std::vector<Date> open_months;     //!< months that do not look closed yet
        common::Decimal avans542;          //!< closing balance of treasury advances
        common::Decimal div463;            //!< closing balance of interim dividends

        //! The days the rotations are taken over: `zile` less the days after a last posting before `to`.
        int ZileRotatii() const;

        std::string ToString() const;
        bool operator==(const Inputs&) const = default;
    };

    //! One column of ratios. A blank ratio is none.
    struct Column {
        Inputs in;
        std::optional<common::Decimal> lichiditate;                //!< current liquidity
        std::optional<common::Decimal> indatorare;                 //!< long-term debts to equity, percent
        std::optional<common::Decimal> rentabilitate_resurse;      //!< operating result to operating expenses, percent
        std::optional<common::Decimal> rentabilitate_vanzari;      //!< operating result to turnover, percent
        std::optional<common::Decimal> zile_stoc;                  //!< days of stock
        std::optional<common::Decimal> rotatii_active_circulante;  //!< rotations of current assets per year
        bool r5_blanked_by_open = false;          //!< days of stock withheld because the period is open
        bool r5_blanked_by_stock_months = false;  //!< withheld for months without material or goods expenses

        common::Decimal StocMediu() const;
        common::Decimal ActiveCirculanteMedii() const;
        bool Annualised() const;
        bool HasOpenMonths() const { return !in.open_months.empty(); }
        bool DateShort() const { return in.last_posting && *in.last_posting < in.to; }
        bool Open() const { return HasOpenMonths() || DateShort(); }
        bool HasUnbookedMonths() const { return !in.unbooked_months.empty(); }
        bool HasStockUnbookedMonths() const {
            return !in.stock_unbooked_months.empty() || !in.goods_unbooked_months.empty();
        }
        bool EquityNotPositive() const { return in.capitaluri_proprii <= common::Decimal(0); }
        //! All debts to equity, percent.
        std::optional<common::Decimal> DatoriiTotalePeCapital() const;
        bool Material542() const;
        std::optional<common::Decimal> LichiditateFara542() const;
        bool Material463() const;
        std::optional<common::Decimal> LichiditateFara463() const;

        std::string ToString() const;
        bool operator==(const Column&) const = default;
    };

    struct Result {
        Column current;
        std::optional<Column> prior;

        //! The current column, then the prior one when there is one.
        std::vector<Column> Columns() const;
        //! Some column holds stock for the stock ratio: the days-of-stock row shows.
        bool ShowsStock() const;
        //! Some column's stock row is not zero (with ShowsStock false: advances only).
        bool Rd05AtAnyDate() const;

        std::string ToString() const;
        bool operator==(const Result&) const = default;
    };

    //! The operating figures of a column's months, whole lei.
    struct Operating {
        common::Decimal cifra_afaceri;
        common::Decimal venituri_exploatare;
        common::Decimal cheltuieli_exploatare;
        common::Decimal cheltuieli_materiale;

        common::Decimal RezultatExploatare() const { return venituri_exploatare - cheltuieli_exploatare; }

        std::string ToString() const;
        bool operator==(const Operating&) const = default;
    };

    //! What the stock row holds besides goods and materials, whole lei.
    struct StockPart {
        common::Decimal products;  //!< work in progress and products (33, 34, 354)
        common::Decimal advances;  //!< advances for stock purchases (4091)

        bool operator==(const StockPart&) const = default;
    };

    //! One date's position: its balance-sheet column and its stock parts from the same trial balance.
    struct Balances {
        SintezaBalanceSheet::Column column;
        StockPart parts;
    };

    // ---- the ratios -------------------------------------------------------------------

    static Column Compute(const Inputs& in);
    //! The closing amount without opening; with it, the mean of both in whole lei.
    static common::Decimal Average(bool has_opening, const common::Decimal& opening, const common::Decimal& closing);
    //! The result with its current column recomputed for a period cut short
    //! by its last posting or holding open months; the result itself when neither touches the column.
    static Result WithOpenPeriod(const Result& result, const std::optional<Date>& last_posting,
                                 std::span<const Date> open_months);

    // ---- the inputs of a column ---------------------------------------------------------

    //! The ratios of [from, to] over the position at `to` and, when given, at the opening.
    static Column BuildColumn(Date from, Date to, const Balances& current, const std::optional<Balances>& opening,
                              bool stock_row_reads_4091, const repositories::MonthlyPnl& pnl, bool year_unbooked);
    static Operating OperatingOver(const repositories::MonthlyPnl& pnl,
                                   std::span<const std::chrono::year_month> months);
    //! Debits of the material and goods expenses less the credits of 609.
    static common::Decimal MaterialFlow(std::span<const repositories::BalantaRow> rows);
    static bool StartsAny(std::string_view trimmed_code, std::span<const std::string_view> prefixes);
    //! Products and 4091 advances at the closing position or, at opening, the prior year's end.
    static StockPart StockParts(std::span<const repositories::BalantaRow> rows, bool at_opening);
    //! The closing balance of the accounts under the prefix, whole lei.
    static common::Decimal ClosingNet(std::span<const repositories::BalantaRow> rows, std::string_view prefix);
    static std::vector<Date> UnbookedMonths(const repositories::MonthlyPnl& pnl, Date from, Date to,
                                            const std::optional<Date>& data_start,
                                            const std::optional<Date>& take_over);
    static std::vector<Date> StockUnbookedMonths(const repositories::MonthlyPnl& pnl, Date from, Date to,
                                                 const std::optional<Date>& data_start,
                                                 const std::optional<Date>& take_over, std::span<const Date> unbooked);
    static std::vector<Date> GoodsUnbookedMonths(const repositories::MonthlyPnl& pnl, Date from, Date to,
                                                 const std::optional<Date>& data_start,
                                                 const std::optional<Date>& take_over, std::span<const Date> unbooked,
                                                 std::span<const Date> stock_unbooked);
    //! The days from `from` (or the first day of the data start's month, when later) to `to`, both counted.
    static int Days(Date from, Date to, const std::optional<Date>& data_start);
    static bool YearOver(const repositories::MonthlyPnl& pnl, int year);
    //! The books begin inside the year of `from` with nothing taken over by `to`.
    static bool StartsFromZero(const repositories::MonthlyPnl& pnl, Date from, Date to);
    static SintezaBalanceSheet::Column ZeroColumn(Date date);
};

}  // namespace tallyvane::reports

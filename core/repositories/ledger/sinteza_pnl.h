#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/ledger/balanta_row.h"

namespace tallyvane::repositories {

//! Profit-and-loss figures of trial-balance lines by the rules of the Romanian
//! chart of accounts: turnover, revenues, expenses and the accounting profit,
//! taken either over the year to date or over the period's own turnover.
//! Before the figures are taken, the lines may be adjusted: reversals posted
//! on the opposite side of a revenue or expense account are taken out of its
//! normal side (`Netted`), and the take-over legs against 891 out of the
//! period's turnover (`LessTakeOver`). Pure functions; the shared column
//! pairs are read-only.
class SintezaPnl {
public:
    //! Which amounts of a line count as its debit and credit side.
    struct Cols {
        std::function<common::Decimal(const BalantaRow&)> debit;
        std::function<common::Decimal(const BalantaRow&)> credit;
    };

    //! Amounts posted on a revenue or expense account outside its ordinary
    //! activity, summed per account: the reversals on the side opposite to
    //! the account's nature, or the take-over legs against 891.
    struct Storno {
        common::Decimal debit;
        common::Decimal credit;

        //! "Storno { Debit = 100, Credit = 0 }".
        std::string ToString() const;
        bool operator==(const Storno&) const = default;
    };

    //! Storno amounts keyed by the trimmed account code (ordinal), in the
    //! order the codes were first added: the order new lines are appended in.
    class StornoMap {
    public:
        using Entry = std::pair<std::string, Storno>;

        //! Adds the amounts to the code's entry (trimmed), made at its first use.
        void Add(std::string_view code, const common::Decimal& debit, const common::Decimal& credit);
        //! The code's entry; none when the code has none.
        const Storno* Find(std::string_view trimmed_code) const;

        bool empty() const noexcept { return entries_.empty(); }
        std::size_t size() const noexcept { return entries_.size(); }
        std::vector<Entry>::const_iterator begin() const noexcept { return entries_.begin(); }
        std::vector<Entry>::const_iterator end() const noexcept { return entries_.end(); }

        bool operator==(const StornoMap& other) const { return entries_ == other.entries_; }

    private:
        std::vector<Entry> entries_;
        std::map<std::string, std::size_t, std::less<>> index_;
    };

    //! Year to date: the current-year totals up to the period end.
    static const Cols& ColsCumulat();
    //! The period's own turnover.
    static const Cols& ColsLuna();

    //! The code without surrounding white space; "" for none.
    static std::string Code(const std::optional<std::string_view>& account_code);
    //! The account's credit is turnover: its trimmed code starts with 701 to
    //! 708 or with 7411. Raw codes with blanks around them are accepted.
    static bool IsCifraAfaceriCredit(std::string_view account_code);
    //! A trade discount granted, which reduces turnover: the trimmed code has at
    //! least three characters and starts with 709.
    static bool IsTradeDiscountGranted(std::string_view account_code);
    //! The turnover: credits of the turnover accounts less debits of 709.
    static common::Decimal CifraAfaceriIn(std::span<const BalantaRow> lines, const Cols& cols);
    //! Turnover from 1 January to the period end.
    static common::Decimal CifraAfaceri(std::span<const BalantaRow> lines);
    //! Turnover of the period alone.
    static common::Decimal CifraAfaceriLuna(std::span<const BalantaRow> lines);
    //! The net movement of customer advances: credits less debits of 419.
    static common::Decimal MiscareAvansuriIn(std::span<const BalantaRow> lines, const Cols& cols);
    //! Turnover plus the movement of customer advances, both year to date.
    static common::Decimal CifraAfaceriTva(std::span<const BalantaRow> lines);
    //! Revenues: credits of class 7 less debits of 709; the 71x accounts,
    //! whose net is the stock variation, never count here.
    static common::Decimal VenituriIn(std::span<const BalantaRow> lines, const Cols& cols);
    //! Expenses: debits of class 6 less credits of 609.
    static common::Decimal CheltuieliIn(std::span<const BalantaRow> lines, const Cols& cols);
    //! Year-to-date revenues plus the stock variation of the same span, less year-to-date expenses.
    static common::Decimal ProfitContabil(std::span<const BalantaRow> lines, const common::Decimal& variatie_stocuri);
    //! The same over the period's turnover.
    static common::Decimal ProfitContabilLuna(std::span<const BalantaRow> lines,
                                              const common::Decimal& variatie_stocuri);

    //! Crosswise: (debit less the storno's credit, credit less the storno's
    //! debit). A reversal debited to a revenue account reduces its credits; one
    //! credited to an expense account reduces its debits.
    static std::pair<common::Decimal, common::Decimal> Net(const common::Decimal& debit, const common::Decimal& credit,
                                                           const Storno& storno);
    //! The lines with the period's reversals netted out of their turnover and
    //! the year's out of their current-year totals; accounts reversed without
    //! a line of their own are appended. Both maps empty: the lines unchanged.
    static std::vector<BalantaRow> Netted(std::vector<BalantaRow> lines, const StornoMap& period,
                                          const StornoMap& year);
    //! The lines with the take-over amounts taken off the same side of the
    //! period's turnover (the year-to-date totals keep them); accounts without
    //! a line are appended with negative turnover. An empty map: the lines unchanged.
    static std::vector<BalantaRow> LessTakeOver(std::vector<BalantaRow> lines, const StornoMap& take_over);
};

}  // namespace tallyvane::repositories

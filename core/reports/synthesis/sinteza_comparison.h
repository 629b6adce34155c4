#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/ledger/balanta_row.h"
#include "core/repositories/ledger/monthly_pnl.h"

namespace tallyvane::reports {

//! The period's profit and loss against the same months one year earlier,
//! and, for a period that does not start in January, the year to date
//! against its twin; with the reason a span cannot be compared when the
//! books do not cover the earlier months alike (they start later, the
//! turnover was taken over in one lump through 891, or months are missing).
//! Its Reader is how the synthesis reads the firm's monthly profit and loss
//! month by month. Static; a Reader is filled by its constructor and only read.
class SintezaComparison {
public:
    using MonthKey = std::chrono::year_month;

    //! The figures of one span.
    struct Figures {
        common::Decimal cifra_afaceri;  //!< net turnover
        common::Decimal venituri;       //!< total revenues, with the stock variation, without tax income and reversals
        common::Decimal cheltuieli;     //!< total expenses, without income tax and reversals
        common::Decimal impozit;        //!< income tax less tax income

        common::Decimal Rezultat() const { return venituri - cheltuieli; }
        common::Decimal RezultatNet() const { return Rezultat() - impozit; }
        //! The amount as a percentage of the turnover, to one place; none
        //! without turnover or when the amount exceeds it either way.
        std::optional<common::Decimal> MarjaPct(const common::Decimal& amount) const;

        std::string ToString() const;
        bool operator==(const Figures&) const = default;
    };

    //! Why a span has no comparison. The numbering is fixed.
    enum class NoComparison {
        None = 0,                //!< compared
        BeforeFirstPosting = 1,  //!< the books start after the earlier span begins, or have no start
        TakeOverLump = 2,        //!< the earlier span is covered only by a take-over note in one lump
        NotBooked = 3,           //!< months of the earlier span lie between the take-over and the first posting
        CurrentNotBooked = 4,    //!< a month of the span has nothing booked yet
    };
    static std::string_view NoComparisonName(NoComparison why);

    //! One compared span.
    struct Span {
        std::chrono::year_month_day from;  //!< a month's first day
        std::chrono::year_month_day to;    //!< a month's last day
        Figures current;
        Figures prior;  //!< the same months one year earlier
        NoComparison why = NoComparison::None;
        //! The month the books began in partway through, when it lies in the earlier span.
        std::optional<std::chrono::year_month_day> partial_first_month;
        //! The first days of the span's months with nothing booked.
        std::vector<std::chrono::year_month_day> unbooked_months;

        std::chrono::year_month_day PriorFrom() const;
        //! The last day of `to`'s month one year earlier.
        std::chrono::year_month_day PriorTo() const;
        bool Compared() const { return why == NoComparison::None; }

        std::string ToString() const;
        bool operator==(const Span&) const = default;
    };

    //! The comparison of a report.
    struct Result {
        Span period;              //!< the period widened to whole months
        std::optional<Span> ytd;  //!< the year to date, when the period does not start in January
        std::optional<std::chrono::year_month_day> first_posting;
        std::optional<std::chrono::year_month_day> take_over;
        //! Reversal amounts print in the compared months: the netting of
        //! reversed provisions and adjustments needs explaining. Not printed.
        bool reversals_compared = false;
        //! Some month of the period holds take-over legs its figures leave out. Not printed.
        bool period_take_over_unsplit = false;

        //! The period, then the year to date when there is one.
        std::vector<Span> Groups() const;
        //! Some span shows income tax now, or before when compared.
        bool HasTax() const;
        std::optional<std::chrono::year_month_day> DataStart() const;

        std::string ToString() const;
        bool operator==(const Result&) const = default;
    };

    //! The firm's monthly profit and loss month by month: each account's
    //! turnover netted of its reversals, the take-over legs kept apart so a
    //! span starting after 1 January can leave them out, and the booked months.
    class Reader {
    public:
        explicit Reader(const repositories::MonthlyPnl& pnl);

        //! The month's rows, one per account, turnover only; none for a month without.
        std::vector<repositories::BalantaRow> NettedRows(MonthKey month) const;
        //! The month's rows as a span starting on `start` sees them: without
        //! the month's take-over legs when the span starts after 1 January of their year.
        std::vector<repositories::BalantaRow> RowsFrom(MonthKey month, std::chrono::year_month_day start) const;
        //! The month holds take-over legs that a span starting on `start` leaves out.
        bool LeavesOut(MonthKey month, std::chrono::year_month_day start) const;
        //! The month has something booked beyond what a span starting on `start` leaves out.
        bool HasOrdinary(MonthKey month, std::chrono::year_month_day start) const;
        //! The month's stock variation, or 0.
        common::Decimal Variatie(MonthKey month) const;
        //! A class 6 or 7 account has a posting in the month.
        bool IsBooked(MonthKey month) const { return booked_.contains(month); }
        //! The month has a stock-variation entry, whatever its amount.
        bool HasVariatie(MonthKey month) const { return variatie_.contains(month); }

        //! The figures of the months, seen from the first day of the earliest.
        Figures FiguresOf(std::span<const MonthKey> months) const;
        Figures FiguresOf(std::span<const MonthKey> months, std::chrono::year_month_day start) const;

    private:
        std::set<MonthKey> booked_;
        std::map<MonthKey, std::vector<repositories::BalantaRow>> rows_;
        std::map<MonthKey, common::Decimal> variatie_;
        std::map<MonthKey, std::vector<repositories::AccountMonth>> take_over_legs_;
        std::set<MonthKey> ordinary_;
    };

    //! The longest period compared: a longer one would overlap the same months a year earlier.
    static constexpr int kMaxMonths = 12;
    //! The whole months from `from`'s to `to`'s are 1 to kMaxMonths: Compute takes the span.
    static bool Covers(std::chrono::year_month_day from, std::chrono::year_month_day to);
    //! The comparison of [from, to]; std::out_of_range on "to" for a span
    //! Covers does not take.
    static Result Compute(const repositories::MonthlyPnl& pnl, std::chrono::year_month_day from,
                          std::chrono::year_month_day to);
    //! The earlier of the first posting's month start and 1 January of the take-over's year.
    static std::optional<std::chrono::year_month_day> DataStartOf(
        const std::optional<std::chrono::year_month_day>& first_posting,
        const std::optional<std::chrono::year_month_day>& take_over);
    static NoComparison WhyNot(std::chrono::year_month_day prior_from, std::chrono::year_month_day prior_to,
                               const std::optional<std::chrono::year_month_day>& data_start,
                               const std::optional<std::chrono::year_month_day>& first_posting,
                               const std::optional<std::chrono::year_month_day>& take_over);
    static std::optional<std::chrono::year_month_day> Partial(
        const Span& span, NoComparison reason, const std::optional<std::chrono::year_month_day>& first_posting);
    //! year × 12 + month − 1.
    static int MonthIndex(std::chrono::year_month_day date);
    static std::chrono::year_month_day EndOfMonth(std::chrono::year_month_day date);
    //! The months from a's to b's; none when a is after b.
    static std::vector<MonthKey> Months(std::chrono::year_month_day a, std::chrono::year_month_day b);
};

}  // namespace tallyvane::reports

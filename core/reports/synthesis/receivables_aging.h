#pragma once

#include <array>
#include <chrono>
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
#include "core/repositories/ledger/open_item_row.h"

namespace tallyvane::reports {

//! What partners owe the firm and what it owes them, for the extended
//! synthesis: the open invoices by days past due in six brackets, the most
//! overdue partners with the others summed, and the clients' collection term
//! and the suppliers' payment term over a window of up to twelve months
//! ending with the report date. The aging and the partner list do not know
//! which side they describe: given client invoices they describe
//! receivables, given supplier invoices payables. Static and pure.
class ReceivablesAging {
public:
    using Date = std::chrono::year_month_day;
    using OpenItemRow = repositories::OpenItemRow;

    //! Upper bounds in days past due of the first five brackets; above the last, the sixth.
    static constexpr std::array<int, 5> kBounds = {30, 60, 90, 120, 180};
    static const std::array<std::string_view, 6>& Labels();

    struct Bracket {
        std::string label;
        common::Decimal amount;  //!< the invoices' amounts
        int count = 0;           //!< the invoices of at least half a leu

        std::string ToString() const;
        bool operator==(const Bracket&) const = default;
    };

    struct Aging {
        Date as_of;                     //!< the date the days past due are counted to
        std::vector<Bracket> brackets;  //!< always six, in the table's order

        common::Decimal Total() const;
        int Count() const;

        std::string ToString() const;
        bool operator==(const Aging&) const = default;
    };

    //! One late partner.
    struct LateClient {
        std::string key;  //!< the group key (GroupKey)
        std::string cod;  //!< the display partner's code
        std::string name;
        std::string cif;
        common::Decimal amount;
        int invoices = 0;     //!< invoices of at least half a leu
        int oldest_days = 0;  //!< the most days past due among the partner's invoices
        //! The partner's analytic balance as the first invoice carrying it gives it.
        std::optional<common::Decimal> balance;

        std::string ToString() const;
        bool operator==(const LateClient&) const = default;
    };

    struct LateClientList {
        std::vector<LateClient> shown;  //!< most overdue first
        int others_count = 0;           //!< partners not listed with at least half a leu
        common::Decimal others_amount;  //!< all partners not listed
        int others_invoices = 0;

        int ClientCount() const { return static_cast<int>(shown.size()) + others_count; }
        common::Decimal Total() const;

        std::string ToString() const;
        bool operator==(const LateClientList&) const = default;
    };

    //! Why a term cannot be given. The numbering is fixed.
    enum class NoFigure {
        None = 0,
        NoFlow = 1,              //!< no turnover (or purchases) over the window
        Unbooked = 2,            //!< a month of the window has nothing booked
        BeforeFirstPosting = 3,  //!< the report date is before the books begin
    };
    static std::string_view NoFigureName(NoFigure why);

    //! A collection or payment term: days of turnover the partners' balance stands for.
    struct Dso {
        Date window_start;  //!< a month's first day
        Date to;
        int months = 0;
        common::Decimal opening;   //!< the partners' balance the day before the window
        common::Decimal closing;   //!< the partners' balance at `to`
        common::Decimal turnover;  //!< net turnover (clients) or purchases (suppliers) over the window
        std::vector<Date> unbooked_months;
        bool year_over = false;  //!< the year of `to` is over in the books
        //! Not printed: the first income or expense posting and the first
        //! taken over, from the monthly profit and loss; the renderer words
        //! the case of a report dated before the books with them.
        std::optional<Date> first_posting;
        std::optional<Date> take_over;

        int Days() const;
        Date OpeningDate() const;
        common::Decimal Average() const;
        NoFigure Why() const;
        //! The average balance exceeds the window's flow: it would be older than the window.
        bool AverageOverBound() const;
        bool ClosingOverBound() const;
        std::optional<common::Decimal> OnAverage() const;
        std::optional<common::Decimal> OnClosing() const;

        std::string ToString() const;
        bool operator==(const Dso&) const = default;
    };

    static int DaysPastDue(const OpenItemRow& invoice, Date as_of);
    //! The amount is at least half a leu either way.
    static bool Printable(const OpenItemRow& invoice);
    static int BracketOf(int days);
    static Aging Compute(std::span<const OpenItemRow> invoices, Date as_of);
    //! The partner's analytic account, trimmed, or "cod:" and its code without one.
    static std::string GroupKey(const OpenItemRow& invoice);
    static LateClientList LateClients(std::span<const OpenItemRow> invoices, Date as_of, int n);

    //! The window: the twelve months ending with the month of `as_of`,
    //! starting no earlier than the first posting's month, never shorter than one month.
    static std::pair<Date, int> Window(Date as_of, const std::optional<Date>& first_posting);
    static std::vector<std::chrono::year_month> Keys(Date window_start, int months);
    //! The months with no income or expense posting and no stock variation.
    static std::vector<Date> Unbooked(const SintezaComparison::Reader& reader,
                                      std::span<const std::chrono::year_month> keys);
    static std::string Code(const repositories::BalantaRow& row);
    //! Debit balances of the client accounts (411), each analytic on its own.
    static common::Decimal ClientBalance(std::span<const repositories::BalantaRow> rows);
    //! Credit balances of the supplier accounts (401), as a positive amount.
    static common::Decimal SupplierBalance(std::span<const repositories::BalantaRow> rows);
    static Dso Collection(Date as_of, const repositories::MonthlyPnl& pnl,
                          std::span<const repositories::BalantaRow> opening_rows,
                          std::span<const repositories::BalantaRow> closing_rows);
    static Dso Payment(Date as_of, const repositories::MonthlyPnl& pnl,
                       std::span<const repositories::BalantaRow> opening_rows,
                       std::span<const repositories::BalantaRow> closing_rows, const common::Decimal& purchases);
};

}  // namespace tallyvane::reports
